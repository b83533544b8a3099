// The curves that edits cut and round: intersections of each pair of kinds
// (exact where the values allow), tangents, and corners between arcs.
#include "geometry/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the curve geometry against points and distances worked out by hand. Inputs are chosen so
// that most answers are whole numbers and can be compared exactly; the rounded corner, whose
// centre is irrational, gets a tolerance instead. The intersection table runs each pair through
// two functions, one treating the curves as extended to full lines and circles, the other keeping
// only points on the curves themselves.
Curve L(double x1, double y1, double x2, double y2) { return Curve::MakeLine(Location(x1, y1), Location(x2, y2)); }

// Turns the points into pairs, which compare by value and in order, so a result with the right
// points in another order fails.
std::vector<std::pair<double, double>> Points(const std::vector<Location>& points) {
  std::vector<std::pair<double, double>> out;
  for (const Location& p : points) out.emplace_back(p.GetX(), p.GetY());
  return out;
}

TEST(Curves, IntersectionsOfEachPairOfKinds) {
  using P = std::vector<std::pair<double, double>>;
  // Radius 5 makes x = 3 meet the circle at y = -4 and 4 exactly, a 3-4-5 triangle.
  const Curve circle = Curve::MakeCircle(Location(0, 0), 5);
  struct Case {
    const char* name;
    Curve p, q;
    P whole;    // CurveIntersections
    P crossed;  // CurveCrossings: on both curves themselves
  } cases[] = {
      {"crossing lines", L(0, 0, 10, 0), L(4, -5, 4, 5), {{4, 0}}, {{4, 0}}},
      {"lines meeting beyond their ends", L(1, 0, 10, 0), L(0, 1, 0, 10), {{0, 0}}, {}},
      {"slanted lines", L(0, 0, 6, 8), L(0, 4, 6, 4), {{3, 4}}, {{3, 4}}},
      {"parallel lines", L(0, 0, 10, 0), L(0, 1, 10, 1), {}, {}},
      {"a line through a circle", L(3, -5, 3, 5), circle, {{3, -4}, {3, 4}}, {{3, -4}, {3, 4}}},
      {"a line touching a circle", L(-10, 5, 10, 5), circle, {{0, 5}}, {{0, 5}}},
      {"a line missing a circle", L(-10, 6, 10, 6), circle, {}, {}},
      {"a line and an arc across 0 degrees",
       L(3, -5, 3, 5),
       Curve::MakeArc(Location(0, 0), 5, 5.5, 0.5),
       {{3, -4}, {3, 4}},
       {}},
      {"a line and an arc crossing it once",
       L(3, -5, 3, 5),
       Curve::MakeArc(Location(0, 0), 5, 0.0, 2.0),
       {{3, -4}, {3, 4}},
       {{3, 4}}},
      {"two circles",
       Curve::MakeCircle(Location(0, 0), 5),
       Curve::MakeCircle(Location(6, 0), 5),
       {{3, 4}, {3, -4}},
       {{3, 4}, {3, -4}}},
      {"two circles touching",
       Curve::MakeCircle(Location(0, 0), 2),
       Curve::MakeCircle(Location(5, 0), 3),
       {{2, 0}},
       {{2, 0}}},
      {"concentric circles", Curve::MakeCircle(Location(1, 1), 2), Curve::MakeCircle(Location(1, 1), 3), {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Points(CurveIntersections(c.p, c.q)), c.whole) << c.name;
    // Angles are in radians. On the circle (3, 4) lies at about 0.93 and (3, -4) at about 5.36, so
    // the arc from 0 to 2 keeps only the first, and the one from 5.5 through 0 to 0.5 keeps
    // neither.
    EXPECT_EQ(Points(CurveCrossings(c.p, c.q)), c.crossed) << c.name;
  }
}

TEST(Curves, DistancesToLinesArcsAndCirclesCountOnlyTheCurveItself) {
  const Curve arc = Curve::MakeArc(Location(0, 0), 5, 0.0, pi / 2.0);
  EXPECT_EQ(DistanceToCurve(L(0, 0, 10, 0), Location(5, 3)), 3.0);
  EXPECT_EQ(DistanceToCurve(L(0, 0, 10, 0), Location(13, 4)), 5.0) << "beyond the end: to the end";
  EXPECT_EQ(DistanceToCurve(arc, Location(0, 8)), 3.0);
  // The full circle would be only about 0.83 away; the arc starts at (5, 0), which is 3 away.
  EXPECT_EQ(DistanceToCurve(arc, Location(5, -3)), 3.0) << "off the arc: to its nearer end";
  EXPECT_EQ(DistanceToCurve(Curve::MakeCircle(Location(0, 0), 5), Location(0, -1)), 4.0);
}

// Corners between two arcs: the touching points lie on both curves and at
// the radius from the centre, and the nearest candidate to the picks wins.
TEST(Curves, CornersBetweenArcsTouchBothAtTheRadius) {
  // The circles leave a gap of 2 between x = 5 and x = 7. A corner of radius 2 outside both has
  // its centre 7 from each, at (6, 3.61) or (6, -3.61).
  const Curve a = Curve::MakeCircle(Location(0, 0), 5), b = Curve::MakeCircle(Location(12, 0), 5);
  Rounding r;
  ASSERT_TRUE(RoundCorner(a, Location(4, 3), b, Location(8, 3), 2.0, &r));
  EXPECT_GT(r.centre.GetY(), 0.0) << "the candidate above, nearer the picks";
  for (const auto& [curve, touch] : {std::pair{a, r.touch1}, std::pair{b, r.touch2}}) {
    EXPECT_NEAR(DistanceToCurve(curve, touch), 0.0, 1e-12);
    EXPECT_NEAR(std::hypot(touch.GetX() - r.centre.GetX(), touch.GetY() - r.centre.GetY()), 2.0, 1e-12);
  }
  EXPECT_FALSE(RoundCorner(a, Location(4, 3), b, Location(8, 3), 0.0, &r)) << "they do not meet: no radius 0";
  EXPECT_FALSE(RoundCorner(L(0, 0, 10, 0), Location(5, 0), L(0, 2, 10, 2), Location(5, 2), 0.0, &r));
}

TEST(Curves, OffsetRefusesNoSideAndNoRadius) {
  Curve out;
  EXPECT_EQ(OffsetCurve(L(0, 0, 10, 0), 1.0, Location(20, 0), &out), OffsetResult::NoSide) << "on the line beyond";
  EXPECT_EQ(OffsetCurve(Curve::MakeCircle(Location(0, 0), 2), 1.0, Location(0, 0), &out), OffsetResult::NoSide);
  // Moving inward by 2 would leave a circle of radius 0.
  EXPECT_EQ(OffsetCurve(Curve::MakeCircle(Location(0, 0), 2), 2.0, Location(1, 0), &out), OffsetResult::NoRadius);
  // The pick is 3 from the centre, outside the arc, so the radius grows from 2 to 3 while both
  // angles stay.
  EXPECT_EQ(OffsetCurve(Curve::MakeArc(Location(0, 0), 2, 0, 1), -1.0, Location(0, 3), &out), OffsetResult::Done);
  EXPECT_EQ(out.radius, 3.0);
  EXPECT_EQ(out.start, 0.0);
  EXPECT_EQ(out.end, 1.0);
}

}  // namespace
