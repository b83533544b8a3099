/*
 * Pins down the plane geometry helpers with tables of worked rows: a test loops over its rows,
 * calls the helper and compares the result with the row's numbers, either exactly or within a
 * small bound where sines and cosines take part. Results come back through pointers, so several
 * tests preset the outputs to a value no row expects, which shows whether the call wrote them. Two
 * tests go further and compare bit patterns: arc boxes against a plain trigonometric walk kept
 * here as the reference, and turned points against the formula worked out in place. The tests hold
 * no state in common and can run in any order.
 */
#include "geometry/cad_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "model/drawing.h"

namespace {

// An absolute bound, needed where the exact answer is 0: the cosine of pi / 2 comes out near
// 6e-17, which EXPECT_DOUBLE_EQ would refuse, since its few units in the last place shrink to
// almost nothing around zero.
constexpr double kRound = 1e-12;  // rounding of trigonometry

TEST(Equal, ToleranceIsRelativeToTheSecondArgument) {
  // The last row shows how much the form matters: 1e-15 and 2e-14 are both tiny, but b lies
  // outside the band around zero, so the ratio decides, and 1e-15 / 2e-14 - 1 = -0.95 is far from
  // equal.
  struct Case {
    double a, b;
    int expected;
  } cases[] = {
      {1.0, 1.0 + 1e-15, 1},
      {1.0, 1.0 + 1e-13, 0},
      {1e-15, 0.0, 1},
      {0.0, 1e-15, 1},  // b near zero: absolute test of a
      {1e-13, 0.0, 0},
      {-1.0, -1.0 - 1e-15, 1},
      {1e6, 1e6 + 1e-9, 1},  // relative: 1e-15 of a million
      {1e6, 1e6 + 1e-7, 0},
      // Only b chooses the form: these pairs differ when swapped.
      {5e-15, 1e-14, 1},  // b on the band's edge: absolute
      {1e-14, 5e-15, 0},  // a on the edge is outside the open band
      {0.0, 2e-14, 0},    // relative: 0 / b - 1 = -1
      {1e-15, 2e-14, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Equal(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Angles, ConversionsAndDirections) {
  EXPECT_DOUBLE_EQ(pi, std::acos(-1.0));
  EXPECT_DOUBLE_EQ(rtd(pi), 180.0);
  EXPECT_DOUBLE_EQ(dtr(90.0), pi / 2.0);
  // The direction runs from the first point to the second and lies above -pi and up to pi, so
  // straight down is -pi / 2 and not 3 pi / 2. Two points in the same place have no direction and
  // give 0.
  struct Case {
    double x2, y2, expected;
  } cases[] = {{0, 0, 0.0}, {-1, 0, pi}, {0, -1, -pi / 2.0}, {1, 1, pi / 4.0}, {0, 1, pi / 2.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Angle(0, 0, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
  // -0.0 - -0.0 is +0, and the arc tangent of +0 over -1 is pi; a -0 there would give -pi, the
  // opposite end of the range.
  EXPECT_DOUBLE_EQ(Angle(0.0, -0.0, -1.0, -0.0), pi);  // coordinates subtract to +0
  EXPECT_DOUBLE_EQ(mod2pi(-pi / 2.0), 3.0 * pi / 2.0);
  EXPECT_NEAR(mod2pi(pi * 2.0), 0.0, kRound);
  EXPECT_DOUBLE_EQ(mod2pi(5.0 * pi / 2.0), pi / 2.0);
  // A whole turn back may round to either side of zero, so the test asks for the half-open range
  // and not for a certain value: 2 pi itself must not come out.
  double oneTurnBack = mod2pi(-pi * 2.0);
  EXPECT_GE(oneTurnBack, 0.0);
  EXPECT_LT(oneTurnBack, pi * 2.0);
}

TEST(Distance, BothForms) {
  // The differences are 3 and 4, so the distance is exactly 5.
  Location a(1, 2), b(4, 6);
  EXPECT_DOUBLE_EQ(Distance(1, 2, 4, 6), 5.0);
  EXPECT_DOUBLE_EQ(Distance(&a, &b), 5.0);
}

TEST(PointInBox, ClosedBoxCornersInAnyOrder) {
  Location c1(0, 0), c2(10, 5);
  // The edges belong to the box and no tolerance widens it: y = -1e-300 is already outside,
  // although it could not be told from 0 by eye.
  struct Case {
    double x, y;
    int expected;
  } cases[] = {{5, 2, 1}, {0, 0, 1}, {10, 5, 1}, {10, 2, 1}, {5, 5, 1}, {10.000001, 2, 0}, {5, -1e-300, 0}, {-1, 6, 0}};
  for (const Case& c : cases) {
    Location p(c.x, c.y);
    EXPECT_EQ(PointInBox(&p, &c1, &c2), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(PointInBox(&p, &c2, &c1), c.expected) << c.x << "," << c.y;
    // From (0, 5) to (10, 0) x rises while y falls, so the helper has to sort each axis by itself;
    // swapping the two corners as a whole would not make this box right.
    Location d1(0, 5), d2(10, 0);  // the other diagonal
    EXPECT_EQ(PointInBox(&p, &d1, &d2), c.expected) << c.x << "," << c.y;
  }
}

TEST(LineParms, SlopeInterceptAndVertical) {
  // The slope is (7 - 3) / (3 - 1) = 2 and the intercept 3 - 2 * 1 = 1.
  Location p1(1, 3), p2(3, 7);
  double m = -9, k = -9;
  ASSERT_EQ(LineParms(&p1, &p2, &m, &k), 1);
  EXPECT_DOUBLE_EQ(m, 2.0);
  EXPECT_DOUBLE_EQ(k, 1.0);
  // Both points have x = 2, so the slope would divide by zero; the return value 0 is the caller's
  // sign not to use m and k.
  Location v1(2, 0), v2(2, 5);
  m = k = -9;
  EXPECT_EQ(LineParms(&v1, &v2, &m, &k), 0);
  EXPECT_EQ(m, -9);  // outputs untouched
  EXPECT_EQ(k, -9);
}

TEST(LineLineIntx, SegmentsAndLines) {
  // In the extended rows the lines are y = x and y = 3 - x, which meet at (1.5, 1.5), past the
  // ends (1, 1) and (2, 1). With bounded set the answer is 0 but the point is still handed out, so
  // a caller must go by the return value and not by the point.
  struct Case {
    const char* name;
    Location a1, a2, b1, b2;
    int bounded, expected;
    double x, y;  // checked when expected or when noted by name
  } cases[] = {
      {"vertical crosses horizontal", {2, -1}, {2, 3}, {0, 1}, {5, 1}, 1, 1, 2, 1},
      {"horizontal crosses vertical", {0, 1}, {5, 1}, {2, -1}, {2, 3}, 1, 1, 2, 1},
      {"diagonals", {0, 0}, {4, 4}, {0, 4}, {4, 0}, 1, 1, 2, 2},
      {"crossing only when extended", {0, 0}, {1, 1}, {3, 0}, {2, 1}, 1, 0, 1.5, 1.5},
      {"unbounded takes the lines", {0, 0}, {1, 1}, {3, 0}, {2, 1}, 0, 1, 1.5, 1.5},
      {"meeting at an end point", {0, 0}, {2, 0}, {2, -1}, {2, 1}, 1, 1, 2, 0},
  };
  for (const Case& c : cases) {
    // No row expects -99, so a match below proves that the call wrote the point.
    Location a1 = c.a1, a2 = c.a2, b1 = c.b1, b2 = c.b2, out(-99, -99);
    EXPECT_EQ(LineLineIntx(c.bounded, &a1, &a2, &b1, &b2, &out), c.expected) << c.name;
    EXPECT_DOUBLE_EQ(out.GetX(), c.x) << c.name;  // written either way
    EXPECT_DOUBLE_EQ(out.GetY(), c.y) << c.name;
  }
  // Without a single crossing there is nothing to write, and out keeps its preset. Lines that
  // coincide count as parallel: the last row gives 0 although its segments share the stretch from
  // (1, 1) to (2, 2).
  struct NoCrossing {
    const char* name;
    Location a1, a2, b1, b2;
  } none[] = {
      {"both vertical", {0, 0}, {0, 1}, {0, 0}, {0, 2}},
      {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}},
      {"same line", {0, 0}, {2, 2}, {1, 1}, {3, 3}},
  };
  for (const NoCrossing& c : none) {
    Location a1 = c.a1, a2 = c.a2, b1 = c.b1, b2 = c.b2, out(-99, -99);
    EXPECT_EQ(LineLineIntx(1, &a1, &a2, &b1, &b2, &out), 0) << c.name;
    EXPECT_EQ(out.GetX(), -99) << c.name;
  }
}

TEST(ArcParms, SweepIsInZeroToTwoPi) {
  // The sweep is end less start, lifted by a turn when that is negative: pi / 2 - 3 pi / 2 = -pi
  // becomes pi. Equal angles mean a full circle here, while ArcExtents takes them as a single
  // point.
  struct Case {
    double start, end, sweep;
  } cases[] = {
      {0.0, 0.0, 2.0 * pi},            // equal angles: full circle
      {1.0, 1.0 + 1e-15, 2.0 * pi},    // equal within the tolerance
      {3.0 * pi / 2.0, pi / 2.0, pi},  // across zero
      {0.0, pi / 2.0, pi / 2.0},
  };
  for (const Case& c : cases) {
    // The centre off the origin and a radius other than 1 make a forgotten offset or factor show
    // up in the end points and in the length.
    Location centre(1, 2), s, e;
    double sweep = -1, length = -1;
    EXPECT_EQ(ArcParms(&centre, c.start, c.end, 3.0, &s, &e, &sweep, &length), 1);
    EXPECT_NEAR(sweep, c.sweep, kRound) << c.start << ".." << c.end;
    EXPECT_NEAR(length, c.sweep * 3.0, kRound) << c.start << ".." << c.end;
    EXPECT_NEAR(s.GetX(), 1.0 + 3.0 * std::cos(c.start), kRound);
    EXPECT_NEAR(s.GetY(), 2.0 + 3.0 * std::sin(c.start), kRound);
    EXPECT_NEAR(e.GetX(), 1.0 + 3.0 * std::cos(c.end), kRound);
    EXPECT_NEAR(e.GetY(), 2.0 + 3.0 * std::sin(c.end), kRound);
  }
}

TEST(ArcExtents, AxisPointsInsideTheSweep) {
  // The box is spanned by the two end points and by those axis points the sweep passes. From 0.1
  // to 0.05 it passes 90, 180, 270 and 360 degrees, which gives the whole circle's box. The raw
  // angles -pi / 2 and 5 pi / 2 reduce to 3 pi / 2 and pi / 2 and so repeat the second row.
  struct Case {
    const char* name;
    double start, end;
    double xmin, ymin, xmax, ymax;
  } cases[] = {
      {"first quadrant", 0.0, pi / 2.0, 0, 0, 1, 1},
      {"across zero from below", 3.0 * pi / 2.0, pi / 2.0, 0, -1, 1, 1},
      {"across zero, small", 7.0 * pi / 4.0, pi / 4.0, std::sqrt(0.5), -std::sqrt(0.5), 1, std::sqrt(0.5)},
      {"upper half", 0.0, pi, -1, 0, 1, 1},
      {"lower half", pi, 2.0 * pi, -1, -1, 1, 0},
      {"raw angles outside a turn", -pi / 2.0, 5.0 * pi / 2.0, 0, -1, 1, 1},
      {"equal angles give one point", pi / 4.0, pi / 4.0, std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5),
       std::sqrt(0.5)},
      {"nearly a whole turn", 0.1, 0.05, -1, -1, 1, 1},
  };
  for (const Case& c : cases) {
    double xmin, ymin, xmax, ymax;
    ArcExtents(0.0, 0.0, 1.0, c.start, c.end, &xmin, &ymin, &xmax, &ymax);
    EXPECT_NEAR(xmin, c.xmin, kRound) << c.name;
    EXPECT_NEAR(ymin, c.ymin, kRound) << c.name;
    EXPECT_NEAR(xmax, c.xmax, kRound) << c.name;
    EXPECT_NEAR(ymax, c.ymax, kRound) << c.name;
  }
  double xmin, ymin, xmax, ymax;
  // Angles no turn can hold (a damaged drawing) still give a box at once,
  // within the arc's circle.
  for (double end : {1.1e30, -9.085078154510976e21, 1e300}) {
    // The exact box would rest on how such an angle is reduced, so the rows ask only that it stays
    // within the unit circle.
    ArcExtents(0.0, 0.0, 1.0, 0.0, end, &xmin, &ymin, &xmax, &ymax);
    EXPECT_GE(xmin, -1.0) << end;
    EXPECT_LE(xmax, 1.0) << end;
    EXPECT_GE(ymin, -1.0) << end;
    EXPECT_LE(ymax, 1.0) << end;
  }
  // For NaN the test asks only that the call returns; its outputs are not looked at, and the next
  // call overwrites them.
  ArcExtents(0.0, 0.0, 1.0, std::nan(""), 1.0, &xmin, &ymin, &xmax, &ymax);
  ArcExtents(10.0, 20.0, 2.0, 0.0, pi / 2.0, &xmin, &ymin, &xmax, &ymax);
  EXPECT_NEAR(xmin, 10.0, kRound);
  EXPECT_NEAR(ymin, 20.0, kRound);
  EXPECT_NEAR(xmax, 12.0, kRound);
  EXPECT_NEAR(ymax, 22.0, kRound);
}

// The box as the walk once found it, with the sine and cosine of every axis
// angle worked out afresh: the reference the table of axis points must match.
[[gnu::noinline]] void ArcExtentsByTrig(double cx, double cy, double radius, double start, double end, double box[4]) {
  // Strict comparisons keep the earlier value on a tie, so the first of +0 and -0 stays, and a NaN
  // coordinate changes nothing. Both matter because the boxes are compared bit by bit.
  auto widen = [&](double x, double y) {
    if (box[0] > x) box[0] = x;
    if (box[2] < x) box[2] = x;
    if (box[1] > y) box[1] = y;
    if (box[3] < y) box[3] = y;
  };
  // The start point uses the angle as given, before the reduction below, while the end point uses
  // the reduced one. Moving these lines can change the last bits for angles outside a turn.
  box[0] = box[2] = cx + radius * std::cos(start);
  box[1] = box[3] = cy + radius * std::sin(start);
  start = mod2pi(start);
  end = mod2pi(end);
  // An arc across zero gets its end a turn higher, so the walk only has to go upward: 3 pi / 2 to
  // pi / 2 becomes 3 pi / 2 to 5 pi / 2.
  if (end < start) end += pi * 2.0;
  double quarters = start / (pi / 2.0);
  // The range is tested before the cast because converting NaN or a value too big for int16_t is
  // undefined; such a start walks from quadrant 0.
  int16_t quadrant = quarters >= 0.0 && quarters <= 4.0 ? static_cast<int16_t>(quarters) : 0;
  // The first axis angle after the start: 7 pi / 4 is 3.5 quarters, so quadrant 3, and the walk
  // begins at 2 pi.
  double a = quadrant * pi / 2.0 + pi / 2.0;
  // Less than a turn passes at most four axis points, and the count also ends the walk when end
  // was too large to be reduced.
  for (int axisPoints = 0; axisPoints < 4 && a < end; ++axisPoints, a += pi / 2.0)
    widen(cx + radius * std::cos(a), cy + radius * std::sin(a));
  widen(cx + radius * std::cos(end), cy + radius * std::sin(end));
}

TEST(ArcExtents, SameBoxToTheBitAsWorkingOutEachAxisPoint) {
  const double nan = std::nan(""), inf = INFINITY;
  // Axis angles stand next to their nearest neighbours, both zeros, huge values, NaN and the
  // infinities, the places where a quadrant is most easily picked wrong. With the centres and
  // radii they make 4 * 4 * 34 * 34 = 18496 arcs.
  const double angles[] = {0.0,
                           -0.0,
                           pi / 2.0,
                           pi,
                           3.0 * pi / 2.0,
                           2.0 * pi,
                           -pi / 2.0,
                           -pi,
                           -2.0 * pi,
                           5.0 * pi / 2.0,
                           0.1,
                           1.4,
                           1.6,
                           3.0,
                           3.2,
                           4.6,
                           4.8,
                           6.2,
                           -0.3,
                           -1.7,
                           -4.0,
                           7.0,
                           13.0,
                           -13.0,
                           1e-300,
                           -1e-300,
                           std::nextafter(pi / 2.0, 0.0),
                           std::nextafter(pi, 4.0),
                           1e6,
                           -1e6,
                           1e17,
                           nan,
                           inf,
                           -inf};
  // Centres near the origin keep the tiny cosines of the axis angles in the box.
  const double centres[][2] = {{0.0, 0.0}, {1e-17, -1e-17}, {10.0, 20.0}, {-3.5, 1e5}};
  const double radii[] = {1.0, 2.5, 1e-3, 0.0};
  for (const auto& centre : centres)
    for (double radius : radii)
      for (double start : angles)
        for (double end : angles) {
          double expected[4], box[4], given[4];
          ArcExtentsByTrig(centre[0], centre[1], radius, start, end, expected);
          ArcExtents(centre[0], centre[1], radius, start, end, &box[0], &box[1], &box[2], &box[3]);
          // A caller that has the cosines and sines of both angles gets the same box.
          ArcExtents(centre[0], centre[1], radius, start, end, std::cos(start), std::sin(start), std::cos(end),
                     std::sin(end), &given[0], &given[1], &given[2], &given[3]);
          for (int i = 0; i < 4; ++i) {
            // Plain == would take +0 for -0 and would never accept a NaN as equal to itself; the
            // bit patterns settle both. ASSERT stops at the first wrong side instead of reporting
            // thousands.
            ASSERT_EQ(std::bit_cast<uint64_t>(box[i]), std::bit_cast<uint64_t>(expected[i]))
                << "centre " << centre[0] << "," << centre[1] << " radius " << radius << " start " << start << " end "
                << end << " side " << i;
            ASSERT_EQ(std::bit_cast<uint64_t>(given[i]), std::bit_cast<uint64_t>(expected[i]))
                << "given trig: centre " << centre[0] << "," << centre[1] << " radius " << radius << " start " << start
                << " end " << end << " side " << i;
          }
        }
}

TEST(LineArcIntx, RootsOnTheSegmentAndTheArc) {
  // Start and end both 0 stand for the full circle. With two roots the one with the larger x comes
  // first, or the larger y on a vertical line. When only the second root lies on the arc it moves
  // to i1, so a caller that gets 1 reads i1 alone.
  struct Case {
    const char* name;
    double start, end;
    Location l1, l2;
    int expected;
    Location i1, i2;  // i2 checked only for two roots
  } cases[] = {
      {"tangent: zero discriminant", 0, 0, {-2, 1}, {2, 1}, 1, {0, 1}, {}},
      {"diameter", 0, 0, {-2, 0}, {2, 0}, 2, {1, 0}, {-1, 0}},
      {"vertical diameter", 0, 0, {0, -2}, {0, 2}, 2, {0, 1}, {0, -1}},
      {"vertical tangent", 0, 0, {1, -2}, {1, 2}, 1, {1, 0}, {}},
      {"miss", 0, 0, {-2, 2}, {2, 2}, 0, {}, {}},
      {"segment ends short of the circle", 0, 0, {-0.5, 0}, {0.5, 0}, 0, {}, {}},
      {"segment reaches one side", 0, 0, {0, 0}, {2, 0}, 1, {1, 0}, {}},
      {"chord through the arc's start only", 0, pi / 2.0, {-2, 0}, {2, 0}, 1, {1, 0}, {}},
      {"second root only, moved to i1", pi / 2.0, pi, {-2, 0}, {2, 0}, 1, {-1, 0}, {}},
      {"line misses the arc part", pi / 4.0, 3.0 * pi / 4.0, {-2, 0}, {2, 0}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    Location centre(0, 0), l1 = c.l1, l2 = c.l2, i1(-99, -99), i2(-99, -99);
    int found = LineArcIntx(1, &centre, c.start, c.end, 1.0, &l1, &l2, &i1, &i2);
    EXPECT_EQ(found, c.expected) << c.name;
    // Guarded by the count returned, not the count expected, so a wrong count is not followed by
    // checks of points that were never set.
    if (found >= 1) {
      EXPECT_NEAR(i1.GetX(), c.i1.GetX(), kRound) << c.name;
      EXPECT_NEAR(i1.GetY(), c.i1.GetY(), kRound) << c.name;
    }
    if (found == 2) {
      EXPECT_NEAR(i2.GetX(), c.i2.GetX(), kRound) << c.name;
      EXPECT_NEAR(i2.GetY(), c.i2.GetY(), kRound) << c.name;
    }
  }
  // The tangent root is exact: the discriminant is exactly zero.
  Location centre(0, 0), l1(-2, 1), l2(2, 1), i1, i2;
  ASSERT_EQ(LineArcIntx(1, &centre, 0, 0, 1.0, &l1, &l2, &i1, &i2), 1);
  EXPECT_EQ(i1.GetX(), 0.0);
  EXPECT_EQ(i1.GetY(), 1.0);
  // Unbounded, both roots of the line count even beyond the segment.
  Location s1(-0.5, 0), s2(0.5, 0);
  EXPECT_EQ(LineArcIntx(0, &centre, 0, 0, 1.0, &s1, &s2, &i1, &i2), 2);
}

TEST(PointTests, OnLineAndOnArc) {
  Location a(0, 0), b(4, 0);
  // (5, 0) lies on the line through a and b but past b, so it does not count, and 1e-6 off the
  // line is already too far.
  struct LineCase {
    double x, y;
    int expected;
  } lineCases[] = {{2, 0, 1}, {0, 0, 1}, {4, 0, 1}, {5, 0, 0}, {2, 1e-6, 0}};
  for (const LineCase& c : lineCases) {
    Location p(c.x, c.y);
    EXPECT_EQ(PointOnLine(&a, &b, &p), c.expected) << c.x << "," << c.y;
  }
  Location centre(0, 0), start(1, 0);
  // The sweep is measured counter-clockwise from the start point at (1, 0): (0, -1) lies at 3 pi /
  // 2, beyond a sweep of pi but within a full turn. The start point itself counts, and a point 0.1
  // off the radius does not.
  struct ArcCase {
    double x, y, sweep;
    int expected;
  } arcCases[] = {
      {0, 1, pi / 2.0, 1}, {-1, 0, pi / 2.0, 0}, {-1, 0, pi, 1}, {0, -1, pi, 0},
      {0, -1, 2 * pi, 1},  {0, 1.1, pi, 0},      {1, 0, 0.1, 1},
  };
  for (const ArcCase& c : arcCases) {
    Location p(c.x, c.y);
    EXPECT_EQ(PointOnArc(&centre, &start, &p, c.sweep, 1.0), c.expected) << c.x << "," << c.y << " " << c.sweep;
  }
}

TEST(Rotate, CounterClockwiseAboutACentre) {
  double x = 1, y = 0;
  Rotate(0, 0, pi / 2.0, &x, &y);
  EXPECT_NEAR(x, 0.0, kRound);
  EXPECT_NEAR(y, 1.0, kRound);
  x = 3, y = 1;
  // The offset from the centre is (1, 0); half a turn makes it (-1, 0), which lands on (1, 1).
  Rotate(2, 1, pi, &x, &y);
  EXPECT_NEAR(x, 1.0, kRound);
  EXPECT_NEAR(y, 1.0, kRound);
  x = 5, y = 5;
  Rotate(5, 5, 1.234, &x, &y);  // the centre stays exactly where it is
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(y, 5.0);
}

// A run of points turned by one angle, then by others, by a zero of either
// sign and by NaN: each comes out bit for bit as the angle's own cosine and
// sine give it.
TEST(Rotate, EachPointAsItsAngleGivesIt) {
  const double nan = std::nan("");
  // Repeated angles and returns to 0.7 would show a sine or cosine wrongly kept from an earlier
  // call. -0.0 and 0.0 compare equal, yet their sines differ in sign, and NaN does not even equal
  // itself.
  const double angles[] = {0.0, 0.7, 0.7, 0.7, -2.5, 0.7, -0.0, -0.0, 0.0, nan, nan, 1e300, 0.7};
  double x0 = -3.25, y0 = 1e-3;
  for (double angle : angles) {
    volatile double fresh = angle;  // the reference's trigonometry is done now, not folded
    const double c = std::cos(fresh), s = std::sin(fresh);
    const double dx = x0 - 1.5, dy = y0 - -0.0;
    // Adding a centre of -0.0 leaves the sign of a zero sum as it is, where +0.0 would turn -0
    // into +0; a formula put together in another order could differ in these bits.
    const double wantX = 1.5 + (dx * c - dy * s), wantY = -0.0 + (dx * s + dy * c);
    double x = x0, y = y0;
    Rotate(1.5, -0.0, angle, &x, &y);
    EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(wantX)) << angle;
    EXPECT_EQ(std::bit_cast<uint64_t>(y), std::bit_cast<uint64_t>(wantY)) << angle;
    // Each point is derived from the last, so the inputs vary. x == x fails just for NaN, and then
    // the first coordinates return, or NaN would spread through the remaining rounds.
    x0 = x == x ? -x * 0.5 : -3.25;
    y0 = y == y ? y + 1.0 : 1e-3;
  }
}

}  // namespace
