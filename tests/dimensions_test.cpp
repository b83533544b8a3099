// The geometry of each dimension kind and of leaders, against values worked
// out by hand: arrows, extension lines, the dimension line or arc, and the
// text's place, angle and alignment, at two plot scales.
#include "geometry/dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Tight = 1e-12;

// The style's default sizes in plot inches at a plot scale.
DimSizes SizesAt(double plotScale, ArrowKind arrow = ArrowKind::Closed) {
  return {0.125 * plotScale, 0.125 * plotScale, 0.0625 * plotScale, 0.125 * plotScale, arrow};
}

void ExpectPoint(const Location& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.GetX(), x, Tight) << what;
  EXPECT_NEAR(p.GetY(), y, Tight) << what;
}

void ExpectLine(const LinePart& l, double x1, double y1, double x2, double y2, const char* what) {
  ExpectPoint(l.from, x1, y1, what);
  ExpectPoint(l.to, x2, y2, what);
}

class AtScale : public ::testing::TestWithParam<double> {};

// Points (0,0) and (10,0) measured with the line through (5,40): both
// extension lines, the line, a closed arrow at each end pointing out and
// the text centred half its height above.
TEST_P(AtScale, HorizontalLinear) {
  const double s = GetParam();
  const double t = 0.125 * s, off = 0.0625 * s;
  const Dimension dim = LinearDimension({0, 0}, {10, 0}, 1, 0, {5, 40}, SizesAt(s));
  ASSERT_EQ(dim.fault, DimFault::None);
  EXPECT_EQ(dim.value, 10.0);
  ASSERT_EQ(dim.parts.lines.size(), 9u);
  ExpectLine(dim.parts.lines[0], 0, off, 0, 40 + t, "first extension line");
  ExpectLine(dim.parts.lines[1], 10, off, 10, 40 + t, "second extension line");
  ExpectLine(dim.parts.lines[2], 0, 40, 10, 40, "dimension line");
  // The left arrow points to -x: its base a size to the right, a third of
  // the size wide.
  ExpectLine(dim.parts.lines[3], 0, 40, t, 40 - t / 6, "left arrow side");
  ExpectLine(dim.parts.lines[4], t, 40 - t / 6, t, 40 + t / 6, "left arrow base");
  ExpectLine(dim.parts.lines[5], t, 40 + t / 6, 0, 40, "left arrow other side");
  ExpectLine(dim.parts.lines[6], 10, 40, 10 - t, 40 + t / 6, "right arrow side");
  ASSERT_EQ(dim.parts.texts.size(), 1u);
  ExpectPoint(dim.parts.texts[0].at, 5, 40 + t / 2, "text");
  EXPECT_EQ(dim.parts.texts[0].angle, 0.0);
  EXPECT_EQ(dim.parts.texts[0].just, JustBottomCentre);
}

// A vertical dimension to the left of its points reads from the right:
// the text turned a quarter turn, on the left of the line.
TEST_P(AtScale, VerticalLinearReadsFromTheRight) {
  const double s = GetParam();
  const double t = 0.125 * s, off = 0.0625 * s;
  double dx, dy;
  LinearDirection({2, 1}, {3, 9}, {-50, 4}, &dx, &dy);
  ASSERT_EQ(dx, 0.0);
  ASSERT_EQ(dy, 1.0);
  const Dimension dim = LinearDimension({2, 1}, {3, 9}, dx, dy, {-50, 4}, SizesAt(s));
  EXPECT_EQ(dim.value, 8.0);
  ExpectLine(dim.parts.lines[0], 2 - off, 1, -50 - t, 1, "first extension line");
  ExpectLine(dim.parts.lines[1], 3 - off, 9, -50 - t, 9, "second extension line");
  ExpectLine(dim.parts.lines[2], -50, 1, -50, 9, "dimension line");
  ExpectPoint(dim.parts.texts[0].at, -50 - t / 2, 5, "text");
  EXPECT_NEAR(dim.parts.texts[0].angle, Pi / 2, Tight);
}

// Aligned along (0,0)-(3,4): the line 40 units to the left, the text on
// the line's left, which is its upper side, at the slope's angle.
TEST_P(AtScale, Aligned) {
  const double s = GetParam();
  const double t = 0.125 * s;
  const Dimension dim = LinearDimension({0, 0}, {3, 4}, 0.6, 0.8, {-32 + 0.6, 24 + 0.8}, SizesAt(s));
  EXPECT_NEAR(dim.value, 5.0, Tight);
  ExpectLine(dim.parts.lines[2], -32, 24, 3 - 32, 4 + 24, "dimension line");
  ExpectPoint(dim.parts.texts[0].at, 1.5 - 32 - 0.8 * t / 2, 2 + 24 + 0.6 * t / 2, "text");
  EXPECT_NEAR(dim.parts.texts[0].angle, std::atan2(4.0, 3.0), Tight);
}

// Radius from the centre out to a text beyond the circle; diameter across
// it with an arrow on each side.
TEST_P(AtScale, RadiusAndDiameter) {
  const double s = GetParam();
  const double t = 0.125 * s;
  const Dimension radius = RadialDimension({1, 2}, 5, {11, 2}, false, SizesAt(s));
  EXPECT_EQ(radius.value, 5.0);
  ASSERT_EQ(radius.parts.lines.size(), 4u);
  ExpectLine(radius.parts.lines[0], 1, 2, 11, 2, "radius line");
  ExpectLine(radius.parts.lines[1], 6, 2, 6 - t, 2 + t / 6, "arrow on the circle");
  ExpectPoint(radius.parts.texts[0].at, 11, 2 + t / 2, "radius text");

  const Dimension diameter = RadialDimension({1, 2}, 5, {1, 4}, true, SizesAt(s));
  EXPECT_EQ(diameter.value, 10.0);
  ASSERT_EQ(diameter.parts.lines.size(), 7u);
  ExpectLine(diameter.parts.lines[0], 1, -3, 1, 7, "diameter line");
  ExpectPoint(diameter.parts.lines[1].from, 1, 7, "upper arrow tip");
  ExpectPoint(diameter.parts.lines[4].from, 1, -3, "lower arrow tip");
  // A vertical line's text reads from the right, to its left.
  ExpectPoint(diameter.parts.texts[0].at, 1 - t / 2, 4, "diameter text");
}

// The right angle between the axes, in the quarter that holds the arc's
// position; the lines stop short of the arc, so extension lines reach it.
TEST_P(AtScale, AngularInTheQuarterOfThePosition) {
  const double s = GetParam();
  const double t = 0.125 * s, off = 0.0625 * s;
  const Location a1{0, 0}, a2{10, 0}, b1{0, 0}, b2{0, 10};
  const Dimension dim = AngularDimension(a1, a2, b1, b2, {-30, 40}, SizesAt(s));
  ASSERT_EQ(dim.fault, DimFault::None);
  EXPECT_NEAR(dim.value, 90.0, 1e-12);
  ASSERT_EQ(dim.parts.arcs.size(), 1u);
  ExpectPoint(dim.parts.arcs[0].centre, 0, 0, "arc centre");
  EXPECT_NEAR(dim.parts.arcs[0].radius, 50.0, Tight);
  EXPECT_NEAR(dim.parts.arcs[0].start, Pi / 2, Tight);
  EXPECT_NEAR(dim.parts.arcs[0].end, Pi, Tight);
  ASSERT_EQ(dim.parts.lines.size(), 2u + 6u);
  ExpectLine(dim.parts.lines[0], 0, 10 + off, 0, 50 + t, "extension of the upright line");
  ExpectLine(dim.parts.lines[1], -off, 0, -(50 + t), 0, "extension of the level line");
  // The arrow at the start (on the upright line) points clockwise, to +x.
  ExpectPoint(dim.parts.lines[2].from, 0, 50, "first arrow tip");
  EXPECT_NEAR(dim.parts.lines[2].to.GetX(), -t, Tight);
  // The text at 135 degrees outside the arc, its baseline the tangent
  // turned to read from the bottom.
  const double r = 50 + t / 2;
  ExpectPoint(dim.parts.texts[0].at, -r / std::sqrt(2.0), r / std::sqrt(2.0), "text");
  EXPECT_NEAR(dim.parts.texts[0].angle, Pi / 4, Tight);
}

INSTANTIATE_TEST_SUITE_P(PlotScales, AtScale, ::testing::Values(1.0, 48.0));

TEST(Angular, EachQuarterOfTwoCrossingLines) {
  // A level line and one at 30 degrees, crossing at (1,1).
  const Location a1{1, 1}, a2{11, 1};
  const Location b1{1 - std::cos(Pi / 6), 1 - std::sin(Pi / 6)}, b2{1 + 8 * std::cos(Pi / 6), 1 + 8 * std::sin(Pi / 6)};
  struct Case {
    Location place;
    double degrees;
  };
  const Case cases[] = {{{9, 2}, 30}, {{1, 9}, 150}, {{-7, 0}, 30}, {{1, -9}, 150}};
  for (const Case& c : cases) {
    const Dimension dim = AngularDimension(a1, a2, b1, b2, c.place, SizesAt(1));
    ASSERT_EQ(dim.fault, DimFault::None);
    EXPECT_NEAR(dim.value, c.degrees, 1e-9) << c.place.GetX() << "," << c.place.GetY();
  }
}

TEST(Faults, BadPointsAndLinesAreRefused) {
  EXPECT_EQ(LinearDimension({3, 3}, {3, 3}, 1, 0, {3, 9}, SizesAt(1)).fault, DimFault::SamePoints);
  // Apart, but measured along x they are the same.
  EXPECT_EQ(LinearDimension({3, 3}, {3, 8}, 1, 0, {3, 20}, SizesAt(1)).fault, DimFault::SamePoints);
  EXPECT_EQ(AngularDimension({0, 0}, {5, 5}, {0, 1}, {5, 6}, {2, 9}, SizesAt(1)).fault, DimFault::Parallel);
  EXPECT_EQ(AngularDimension({0, 0}, {5, 0}, {0, 0}, {0, 5}, {0, 0}, SizesAt(1)).fault, DimFault::AtCentre);
  EXPECT_EQ(RadialDimension({4, 4}, 2, {4, 4}, false, SizesAt(1)).fault, DimFault::AtCentre);
}

TEST(Arrows, EachKind) {
  DrawnParts open, tick, dot;
  AddArrow(&open, {0, 0}, 0, 1, 6, ArrowKind::Open);
  ASSERT_EQ(open.lines.size(), 2u);
  ExpectLine(open.lines[0], 0, 0, -1, -6, "open side");
  ExpectLine(open.lines[1], 0, 0, 1, -6, "open other side");
  AddArrow(&tick, {0, 0}, 1, 0, 2 * std::sqrt(2.0), ArrowKind::Tick);
  ASSERT_EQ(tick.lines.size(), 1u);
  ExpectLine(tick.lines[0], -1, -1, 1, 1, "tick");
  AddArrow(&dot, {2, 3}, 1, 0, 0.5, ArrowKind::Dot);
  ASSERT_EQ(dot.circles.size(), 1u);
  EXPECT_EQ(dot.circles[0].radius, 0.25);
  ExpectPoint(dot.circles[0].centre, 2, 3, "dot");
}

TEST(Texts, ReadFromTheBottomOrTheRight) {
  const double cases[][2] = {
      {0, 0}, {Pi / 2, Pi / 2}, {Pi, 0}, {3 * Pi / 2, Pi / 2}, {-Pi / 4, -Pi / 4}, {3 * Pi / 4, -Pi / 4}};
  for (const auto& c : cases) EXPECT_NEAR(ReadableAngle(c[0]), c[1], Tight) << c[0];
}

TEST(Leader, ArrowAtTheFirstPointNoteAfterTheLast) {
  const DrawnParts right = LeaderParts({{0, 0}, {10, 10}, {20, 10}}, "Note", SizesAt(8));
  ASSERT_EQ(right.lines.size(), 2u + 3u);
  ExpectLine(right.lines[0], 0, 0, 10, 10, "first segment");
  ExpectPoint(right.lines[2].from, 0, 0, "arrow tip");
  ASSERT_EQ(right.texts.size(), 1u);
  ExpectPoint(right.texts[0].at, 20 + 0.5, 10 - 0.5, "note");
  EXPECT_EQ(right.texts[0].just, JustBottomLeft);
  EXPECT_EQ(right.texts[0].text, "Note");

  const DrawnParts left = LeaderParts({{0, 0}, {-10, 5}}, "Left", SizesAt(8));
  ExpectPoint(left.texts[0].at, -10 - 0.5, 5 - 0.5, "note on the left");
  EXPECT_EQ(left.texts[0].just, JustBottomRight);
  EXPECT_TRUE(LeaderParts({{0, 0}, {1, 1}}, "", SizesAt(1)).texts.empty());
}

}  // namespace
