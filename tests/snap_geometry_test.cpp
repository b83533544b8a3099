// The exact points of snaps and curve edits against values worked out by
// hand (right triangles with whole sides, axis-parallel cases), and the
// degenerate cases that must give no point rather than a point that is not
// finite.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "geometry/cad_math.h"

namespace {

// Applied in proportion to the expected coordinate by ExpectPoints, but as it stands in the
// right-angle check of the Tangents test.
constexpr double kRound = 1e-12;  // rounding of square roots and trigonometry

// Coordinates as the tables write them; each test turns them into a Location when it calls the
// geometry.
struct P {
  double x, y;
};

// Points are compared bit for bit when the case says they are exact.
void ExpectPoints(const Location* got, int n, std::initializer_list<P> expected, bool exact, const char* what) {
  // The count comes first, so that got is not read past the points found. A mismatch leaves this
  // helper only: the calling test goes on with its next case.
  ASSERT_EQ(n, static_cast<int>(expected.size())) << what;
  int i = 0;
  for (const P& e : expected) {
    if (exact) {
      // EXPECT_EQ compares with ==, so -0.0 passes for 0.0. A NaN fails here and in the rounded
      // branch alike.
      EXPECT_EQ(got[i].GetX(), e.x) << what << " point " << i;
      EXPECT_EQ(got[i].GetY(), e.y) << what << " point " << i;
    } else {
      // The allowance grows with the size of the coordinate: 1e-12 for an expected 0, about 1e-6
      // for an expected 1e6 + 1.8.
      EXPECT_NEAR(got[i].GetX(), e.x, kRound * (1.0 + std::fabs(e.x))) << what << " point " << i;
      EXPECT_NEAR(got[i].GetY(), e.y, kRound * (1.0 + std::fabs(e.y))) << what << " point " << i;
    }
    ++i;
  }
}

// Each case for the segments and for the whole lines through them.
TEST(SnapGeometry, SegmentsCrossAndLinesMeet) {
  // An empty segments list beside a filled lines list means that the lines meet outside a segment:
  // from (0,0) through (3,4) the height 8 is reached at (6,8), twice the segment's length. The
  // lists' storage lives as long as the local table, so rows are read by reference and not kept
  // beyond it.
  struct Case {
    const char* what;
    P a1, a2, b1, b2;
    std::initializer_list<P> segments, lines;
    bool exact;
  } cases[] = {
      {"axis cross", {0, 0}, {10, 0}, {3, -5}, {3, 5}, {{3, 0}}, {{3, 0}}, true},
      {"diagonals", {0, 0}, {4, 4}, {0, 4}, {4, 0}, {{2, 2}}, {{2, 2}}, false},
      {"far from the origin",
       {1e6, 1e6},
       {1e6 + 10, 1e6},
       {1e6 + 3, 1e6 - 1},
       {1e6 + 3, 1e6 + 7},
       {{1e6 + 3, 1e6}},
       {{1e6 + 3, 1e6}},
       true},
      {"touching at an end", {0, 0}, {10, 0}, {10, -5}, {10, 5}, {{10, 0}}, {{10, 0}}, true},
      {"an end on the other", {0, 0}, {10, 10}, {5, 5}, {9, 1}, {{5, 5}}, {{5, 5}}, true},
      {"crossing beyond an end", {0, 0}, {2, 0}, {3, -5}, {3, 5}, {}, {{3, 0}}, true},
      {"meeting beyond both ends", {1, 0}, {10, 0}, {0, 1}, {0, 10}, {}, {{0, 0}}, true},
      {"slanted beyond an end", {0, 0}, {3, 4}, {0, 8}, {6, 8}, {}, {{6, 8}}, false},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, {}, {}, true},
      {"coincident", {0, 0}, {10, 0}, {2, 0}, {12, 0}, {}, {}, true},
      {"zero length", {3, 0}, {3, 0}, {3, -5}, {3, 5}, {}, {}, true},
  };
  for (const Case& c : cases) {
    const Location a1(c.a1.x, c.a1.y), a2(c.a2.x, c.a2.y), b1(c.b1.x, c.b1.y), b2(c.b2.x, c.b2.y);
    Location out;
    // The geometry call is an argument, so out is filled before ExpectPoints looks at it. One
    // Location serves both calls, and a result of 0 means it is not read.
    ExpectPoints(&out, SegmentsCross(a1, a2, b1, b2, &out), c.segments, c.exact, c.what);
    ExpectPoints(&out, LinesMeet(a1, a2, b1, b2, &out), c.lines, c.exact, c.what);
  }
}

// Points are expected in the order met going from a to b, so reversing the secant swaps them. At
// height 3 in a circle of radius 5 the half chord is sqrt(25 - 9) = 4, hence x = -4 and 4. A
// tangent gives its point once, not twice.
TEST(SnapGeometry, SegmentAndLineMeetCircle) {
  struct Case {
    const char* what;
    P a, b, centre;
    double radius;
    std::initializer_list<P> segment, line;
    bool exact;
  } cases[] = {
      {"horizontal secant", {-10, 3}, {10, 3}, {0, 0}, 5, {{-4, 3}, {4, 3}}, {{-4, 3}, {4, 3}}, true},
      {"vertical secant", {3, -10}, {3, 10}, {0, 0}, 5, {{3, -4}, {3, 4}}, {{3, -4}, {3, 4}}, true},
      {"secant reversed", {10, 3}, {-10, 3}, {0, 0}, 5, {{4, 3}, {-4, 3}}, {{4, 3}, {-4, 3}}, true},
      {"diagonal through the centre",
       {-10, -10},
       {10, 10},
       {0, 0},
       std::sqrt(2.0) * 5,
       {{-5, -5}, {5, 5}},
       {{-5, -5}, {5, 5}},
       false},
      {"tangent", {-10, 5}, {10, 5}, {0, 0}, 5, {{0, 5}}, {{0, 5}}, true},
      {"tangent far out",
       {1e6 - 10, 1e6 + 5},
       {1e6 + 10, 1e6 + 5},
       {1e6, 1e6},
       5,
       {{1e6, 1e6 + 5}},
       {{1e6, 1e6 + 5}},
       true},
      {"tangent beyond the end", {-10, 5}, {-5, 5}, {0, 0}, 5, {}, {{0, 5}}, true},
      {"missing", {-10, 6}, {10, 6}, {0, 0}, 5, {}, {}, true},
      {"ending inside", {0, 3}, {10, 3}, {0, 0}, 5, {{4, 3}}, {{-4, 3}, {4, 3}}, true},
      {"wholly inside", {-1, 0}, {1, 0}, {0, 0}, 5, {}, {{-5, 0}, {5, 0}}, true},
      {"zero length on the circle", {5, 0}, {5, 0}, {0, 0}, 5, {}, {}, true},
      {"zero radius", {-10, 0}, {10, 0}, {0, 0}, 0, {}, {}, true},
      {"negative radius", {-10, 0}, {10, 0}, {0, 0}, -5, {}, {}, true},
  };
  for (const Case& c : cases) {
    const Location a(c.a.x, c.a.y), b(c.b.x, c.b.y), centre(c.centre.x, c.centre.y);
    // A straight line meets a circle at two points at most.
    Location out[2];
    ExpectPoints(out, SegmentMeetsCircle(a, b, centre, c.radius, out), c.segment, c.exact, c.what);
    ExpectPoints(out, LineMeetsCircle(a, b, centre, c.radius, out), c.line, c.exact, c.what);
  }
}

TEST(SnapGeometry, CirclesMeet) {
  // The point to the left of the way from c1 to c2 comes first, so exchanging the circles would
  // exchange the points. For radii 5 and 5 at distance 6, the chord is 3 along and reaches sqrt(25
  // - 9) = 4 to each side. Coincident circles share every point and so give none.
  struct Case {
    const char* what;
    P c1;
    double r1;
    P c2;
    double r2;
    std::initializer_list<P> expected;
    bool exact;
  } cases[] = {
      {"side by side", {0, 0}, 5, {6, 0}, 5, {{3, 4}, {3, -4}}, true},
      {"one above the other", {0, 0}, 5, {0, 6}, 5, {{-4, 3}, {4, 3}}, false},
      {"unequal radii", {0, 0}, 5, {4, 0}, 3, {{4, 3}, {4, -3}}, true},
      {"touching outside", {0, 0}, 5, {10, 0}, 5, {{5, 0}}, true},
      {"touching inside", {0, 0}, 5, {2, 0}, 3, {{5, 0}}, true},
      {"touching inside, the small one first", {2, 0}, 3, {0, 0}, 5, {{5, 0}}, true},
      {"touching far out", {1e6, 1e6}, 5, {1e6 + 10, 1e6}, 5, {{1e6 + 5, 1e6}}, true},
      {"apart", {0, 0}, 5, {11, 0}, 5, {}, true},
      {"one inside the other", {0, 0}, 5, {1, 0}, 2, {}, true},
      {"concentric", {0, 0}, 5, {0, 0}, 3, {}, true},
      {"coincident", {1, 1}, 5, {1, 1}, 5, {}, true},
      {"zero radius", {0, 0}, 0, {0, 0}, 5, {}, true},
  };
  for (const Case& c : cases) {
    Location out[2];
    const int n = CirclesMeet({c.c1.x, c.c1.y}, c.r1, {c.c2.x, c.c2.y}, c.r2, out);
    ExpectPoints(out, n, c.expected, c.exact, c.what);
  }
}

TEST(SnapGeometry, Perpendiculars) {
  // The foot must lie on the segment, ends included: from (15,5) it would be (15,0), past the end
  // at 10, and there is no point. From (0,4) onto the diagonal it falls halfway, at (2,2).
  struct Case {
    const char* what;
    P p, a, b;
    std::initializer_list<P> expected;
    bool exact;
  } segments[] = {
      {"onto a horizontal", {5, 5}, {0, 0}, {10, 0}, {{5, 0}}, true},
      {"onto a vertical far out", {1e6 + 7, 1e6 + 2}, {1e6, 1e6}, {1e6, 1e6 + 10}, {{1e6, 1e6 + 2}}, true},
      {"onto a diagonal", {0, 4}, {0, 0}, {4, 4}, {{2, 2}}, false},
      {"at an end", {0, 5}, {0, 0}, {10, 0}, {{0, 0}}, true},
      {"beyond the segment", {15, 5}, {0, 0}, {10, 0}, {}, true},
      {"zero length", {1, 1}, {0, 0}, {0, 0}, {}, true},
  };
  for (const Case& c : segments) {
    Location out;
    const int n = PerpendicularOnSegment({c.p.x, c.p.y}, {c.a.x, c.a.y}, {c.b.x, c.b.y}, &out);
    ExpectPoints(&out, n, c.expected, c.exact, c.what);
  }
  // Both feet lie on the line through the point and the centre, the one on the point's side first.
  // From (6,8), 10 away, the direction is (0.6, 0.8), which gives (3,4) and then (-3,-4).
  Location out[2];
  ExpectPoints(out, PerpendicularsOnCircle({10, 0}, {0, 0}, 5, out), {{5, 0}, {-5, 0}}, true, "on the x axis");
  ExpectPoints(out, PerpendicularsOnCircle({6, 8}, {0, 0}, 5, out), {{3, 4}, {-3, -4}}, false, "slanted");
  ExpectPoints(out, PerpendicularsOnCircle({1, 1}, {0, 0}, 5, out),
               {{5 / std::sqrt(2.0), 5 / std::sqrt(2.0)}, {-5 / std::sqrt(2.0), -5 / std::sqrt(2.0)}}, false,
               "from inside");
  // At the centre there is no direction to follow, so no foot is singled out.
  EXPECT_EQ(PerpendicularsOnCircle({0, 0}, {0, 0}, 5, out), 0) << "from the centre";
  EXPECT_EQ(PerpendicularsOnCircle({10, 0}, {0, 0}, 0, out), 0) << "zero radius";
}

TEST(SnapGeometry, Tangents) {
  Location out[2];
  // 3-4-5: from (5, 0) the tangent touches where the radius is at right
  // angles to it, 1.8 along and 2.4 across.
  ExpectPoints(out, TangentPoints({5, 0}, {0, 0}, 3, out), {{1.8, 2.4}, {1.8, -2.4}}, false, "3-4-5");
  // Checks the points without the expected values: radius times tangent direction is 1.8 * 3.2 -
  // 2.4 * 2.4 = 0. It reads what the 3-4-5 call left in out, so it has to stay ahead of the next
  // call.
  for (int i = 0; i < 2; ++i) {
    const double tx = out[i].GetX(), ty = out[i].GetY();
    EXPECT_NEAR(tx * (5 - tx) + ty * (0 - ty), 0.0, kRound) << "radius at right angles to the tangent";
  }
  ExpectPoints(out, TangentPoints({1e6 + 5, 1e6}, {1e6, 1e6}, 3, out), {{1e6 + 1.8, 1e6 + 2.4}, {1e6 + 1.8, 1e6 - 2.4}},
               false, "3-4-5 far out");
  // On the circle both tangent points fall together and are given once, as the point itself.
  ExpectPoints(out, TangentPoints({3, 0}, {0, 0}, 3, out), {{3, 0}}, true, "on the circle");
  EXPECT_EQ(TangentPoints({1, 0}, {0, 0}, 3, out), 0) << "from inside";
  EXPECT_EQ(TangentPoints({0, 0}, {0, 0}, 3, out), 0) << "from the centre";
  EXPECT_EQ(TangentPoints({5, 0}, {0, 0}, 0, out), 0) << "zero radius";
}

TEST(SnapGeometry, NearestPoints) {
  // Unlike a perpendicular, the nearest point always exists: a foot outside the segment moves to
  // the closer end, so x = -4 becomes 0 and 14 becomes 10.
  struct Case {
    const char* what;
    P p, a, b, expected;
  } segments[] = {
      {"above the middle", {4, 3}, {0, 0}, {10, 0}, {4, 0}},
      {"before the start", {-4, 3}, {0, 0}, {10, 0}, {0, 0}},
      {"past the end", {14, 3}, {0, 0}, {10, 0}, {10, 0}},
      {"zero length", {14, 3}, {2, 2}, {2, 2}, {2, 2}},
  };
  for (const Case& c : segments) {
    const Location got = NearestOnSegment({c.p.x, c.p.y}, {c.a.x, c.a.y}, {c.b.x, c.b.y});
    // NearestOnSegment returns the point itself and no count, hence the fixed 1.
    ExpectPoints(&got, 1, {c.expected}, true, c.what);
  }
  // The arc in these cases runs from (5,0) to (0,5).
  const double quarter = std::acos(-1.0) / 2.0;
  Location out;
  ExpectPoints(&out, NearestOnArc({6, 8}, {0, 0}, 5, 0, quarter, &out), {{3, 4}}, false, "on the arc");
  ExpectPoints(&out, NearestOnArc({10, 0}, {0, 0}, 5, 0, quarter, &out), {{5, 0}}, true, "at the start");
  // Straight down is off the arc, so the ends compete: (5,0) is about 11.2 away and (0,5) is 15.
  ExpectPoints(&out, NearestOnArc({0, -10}, {0, 0}, 5, 0, quarter, &out), {{5, 0}}, true, "off the arc: nearer end");
  ExpectPoints(&out, NearestOnArc({-10, 1}, {0, 0}, 5, 0, quarter, &out), {{0, 5}}, false, "off the arc: the end");
  // Every point of the arc is equally near the centre; the start is the one expected.
  ExpectPoints(&out, NearestOnArc({0, 0}, {0, 0}, 5, 0, quarter, &out), {{5, 0}}, true, "from the centre");
  EXPECT_EQ(NearestOnArc({1, 1}, {0, 0}, 0, 0, quarter, &out), 0) << "zero radius";
}

TEST(SnapGeometry, QuadrantsAndMidpoints) {
  const double pi = std::acos(-1.0);
  // The arc is given by start and sweep, not by two angles: 7 * pi / 4 with pi / 2 runs from 315
  // degrees through 0 to 45 and holds (5,0) alone. A whole circle begins and ends at (5,0) but
  // lists it once.
  struct Case {
    const char* what;
    P centre;
    double radius, start, sweep;
    std::initializer_list<P> expected;
  } cases[] = {
      {"whole circle", {0, 0}, 5, 0, 2 * pi, {{5, 0}, {0, 5}, {-5, 0}, {0, -5}}},
      {"whole circle far out",
       {1e6, -1e6},
       10,
       0,
       2 * pi,
       {{1e6 + 10, -1e6}, {1e6, -1e6 + 10}, {1e6 - 10, -1e6}, {1e6, -1e6 - 10}}},
      {"a half from 45 degrees", {0, 0}, 5, pi / 4, pi, {{0, 5}, {-5, 0}}},
      {"across zero", {0, 0}, 5, 7 * pi / 4, pi / 2, {{5, 0}}},
      {"the ends count", {0, 0}, 5, 0, pi / 2, {{5, 0}, {0, 5}}},
      {"between quarters", {0, 0}, 5, pi / 8, pi / 4, {}},
      {"zero radius", {0, 0}, 0, 0, 2 * pi, {}},
  };
  for (const Case& c : cases) {
    Location out[4];
    // Compared exactly, so the points must be the centre plus or minus the radius: 5 * cos(pi / 2)
    // in doubles leaves about 3e-16 instead of 0 and would fail.
    ExpectPoints(out, QuadrantsOnArc({c.centre.x, c.centre.y}, c.radius, c.start, c.sweep, out), c.expected, true,
                 c.what);
  }
  const Location mid = ArcMidpoint({1, 1}, 2, 0, pi);
  ExpectPoints(&mid, 1, {{1, 3}}, false, "arc midpoint");
  // Start plus half the sweep: 270 + 90 = 360 degrees, which is (2,0).
  const Location across = ArcMidpoint({0, 0}, 2, 3 * pi / 2, pi);
  ExpectPoints(&across, 1, {{2, 0}}, false, "arc midpoint across zero");
  // -45 degrees is 315, the arc's very start, so this needs both the whole turn added and the end
  // counted.
  EXPECT_TRUE(AngleOnArc(-pi / 4, 7 * pi / 4, pi / 2)) << "an angle below zero";
  EXPECT_FALSE(AngleOnArc(pi, 0, pi / 2));
}

}  // namespace
