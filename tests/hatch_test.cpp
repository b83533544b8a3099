#include "geometry/hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<HatchEdge> Square(double x0, double y0, double x1, double y1) {
  return {HatchEdge::Line(x0, y0, x1, y0), HatchEdge::Line(x1, y0, x1, y1), HatchEdge::Line(x1, y1, x0, y1),
          HatchEdge::Line(x0, y1, x0, y0)};
}

HatchBoundary Boundary(const std::vector<HatchEdge>& edges) {
  HatchBoundary b;
  Location where;
  EXPECT_EQ(MakeHatchBoundary(edges, 1e-9, &b, &where), BoundaryFault::None);
  return b;
}

std::vector<HatchSegment> Fill(const std::vector<HatchEdge>& edges, double angleDegrees, double spacing,
                               HatchPattern pattern = HatchPattern::Lines) {
  std::vector<HatchSegment> lines;
  EXPECT_EQ(FillHatch(Boundary(edges), HatchFamilies(pattern, dtr(angleDegrees), spacing), 200000, &lines),
            HatchFill::Done);
  return lines;
}

double Length(const std::vector<HatchSegment>& lines) {
  double total = 0;
  for (const HatchSegment& s : lines) total += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
  return total;
}

// The rows of a family along x at heights k * spacing, with the chords an
// independent formula gives for each row, in order.
struct Chord {
  double y, x0, x1;
};

void ExpectRows(const std::vector<HatchSegment>& lines, const std::vector<Chord>& chords, double tolerance) {
  ASSERT_EQ(lines.size(), chords.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].y1, chords[i].y);
    EXPECT_EQ(lines[i].y2, chords[i].y);
    EXPECT_NEAR(lines[i].x1, chords[i].x0, tolerance) << "row " << chords[i].y;
    EXPECT_NEAR(lines[i].x2, chords[i].x1, tolerance) << "row " << chords[i].y;
  }
}

TEST(Hatch, SquareRowsEndExactlyOnItsSides) {
  // Rows at 0.7 never meet the top or bottom side.
  const std::vector<HatchSegment> lines = Fill(Square(-5, -5, 5, 5), 0, 0.7);
  std::vector<Chord> chords;
  for (int k = -7; k <= 7; ++k) chords.push_back({k * 0.7, -5, 5});
  ExpectRows(lines, chords, 0.0);
  EXPECT_DOUBLE_EQ(Length(lines), 150.0);
}

TEST(Hatch, RowsOnASideAreCountedOnceFromBelow) {
  // Rows at 0, 10, ..., 100: the bottom side is a row of the hatch, the top
  // one is not, so that two squares side by side hatch their common side once.
  const std::vector<HatchSegment> lines = Fill(Square(0, 0, 100, 100), 0, 10);
  std::vector<Chord> chords;
  for (int k = 0; k < 10; ++k) chords.push_back({k * 10.0, 0, 100});
  ExpectRows(lines, chords, 0.0);
}

TEST(Hatch, CircleChordsAtAnAngle) {
  const double cx = 3.25, cy = -1.5, r = 4.0, spacing = 0.37, angle = dtr(30.0);
  const std::vector<HatchSegment> lines = Fill({HatchEdge::Circle(cx, cy, r)}, 30.0, spacing);
  // Independently: the rows' offsets across the pattern and the circle's
  // centre in that direction.
  const double across = -cx * std::sin(angle) + cy * std::cos(angle);
  double expected = 0;
  int count = 0;
  for (int k = -100; k <= 100; ++k) {
    const double d = k * spacing - across;
    if (std::fabs(d) < r) {
      expected += 2 * std::sqrt(r * r - d * d);
      ++count;
    }
  }
  EXPECT_EQ(static_cast<int>(lines.size()), count);
  EXPECT_NEAR(Length(lines), expected, 1e-9);
  for (const HatchSegment& s : lines) {
    EXPECT_NEAR(std::hypot(s.x1 - cx, s.y1 - cy), r, 1e-12);
    EXPECT_NEAR(std::hypot(s.x2 - cx, s.y2 - cy), r, 1e-12);
    EXPECT_NEAR(std::atan2(s.y2 - s.y1, s.x2 - s.x1), angle, 1e-12);
  }
}

TEST(Hatch, SquareWithARoundIslandLeavesTheIslandOut) {
  std::vector<HatchEdge> edges = Square(-5, -5, 5, 5);
  edges.push_back(HatchEdge::Circle(0, 0, 2));
  const std::vector<HatchSegment> lines = Fill(edges, 0, 0.7);
  std::vector<Chord> chords;
  for (int k = -7; k <= 7; ++k) {
    const double y = k * 0.7;
    if (std::fabs(y) < 2) {
      const double half = std::sqrt(4 - y * y);
      chords.push_back({y, -5, -half});
      chords.push_back({y, half, 5});
    } else {
      chords.push_back({y, -5, 5});
    }
  }
  ExpectRows(lines, chords, 1e-14);
}

TEST(Hatch, NestedIslandsAlternate) {
  const std::vector<HatchSegment> lines =
      Fill({HatchEdge::Circle(0, 0, 3), HatchEdge::Circle(0, 0, 2), HatchEdge::Circle(0, 0, 1)}, 0, 0.5);
  double expected = 0;
  for (int k = -5; k <= 5; ++k) {
    const double y = k * 0.5;
    auto half = [y](double r) { return std::fabs(y) < r ? std::sqrt(r * r - y * y) : 0.0; };
    expected += 2 * (half(3) - half(2) + half(1));
  }
  EXPECT_NEAR(Length(lines), expected, 1e-12);
  // Per row from -2.5 to 2.5: the ring only, the rings split where the row
  // touches the middle circle from below, then both rings and the centre.
  EXPECT_EQ(lines.size(), 1u + 2 + 2 + 2 + 3 + 3 + 3 + 2 + 2 + 1 + 1);
}

TEST(Hatch, SlotOfLinesAndArcsJoinedWithinTolerance) {
  // The arcs' ends come from cos and sin, off the lines' ends by rounding.
  const std::vector<HatchEdge> slot = {HatchEdge::Line(0, -1, 10, -1), HatchEdge::Arc(10, 0, 1, -pi / 2, pi / 2),
                                       HatchEdge::Line(10, 1, 0, 1), HatchEdge::Arc(0, 0, 1, pi / 2, 3 * pi / 2)};
  const std::vector<HatchSegment> lines = Fill(slot, 0, 0.3);
  std::vector<Chord> chords;
  for (int k = -3; k <= 3; ++k) {
    const double y = k * 0.3, half = std::sqrt(1 - y * y);
    chords.push_back({y, -half, 10 + half});
  }
  ExpectRows(lines, chords, 1e-14);
}

TEST(Hatch, PatternsCountTheirLines) {
  const std::vector<HatchSegment> cross = Fill(Square(-5, -5, 5, 5), 0, 0.7, HatchPattern::Cross);
  EXPECT_EQ(cross.size(), 30u);
  EXPECT_DOUBLE_EQ(Length(cross), 300.0);
  // Bricks of 2 by 1 in a 10 by 10 square at the origin's corner: 10 courses,
  // and in each course 5 joints (the side at x = 0 counts in every other).
  const std::vector<HatchSegment> brick = Fill(Square(0.5, 0.5, 10.5, 10.5), 0, 1, HatchPattern::Brick);
  size_t joints = 0;
  double jointLength = 0;
  for (const HatchSegment& s : brick)
    if (s.x1 == s.x2) {
      ++joints;
      jointLength += std::fabs(s.y2 - s.y1);
      const double course = std::floor(std::fmin(s.y1, s.y2));
      EXPECT_EQ(static_cast<int>(std::fabs(s.x1) + course) % 2, 0) << s.x1 << "," << s.y1;
    }
  EXPECT_EQ(brick.size() - joints, 10u);  // the courses' lines
  EXPECT_DOUBLE_EQ(jointLength, 10 * 10 / 2.0);
  // ANSI31 is LINES at 45 degrees; ANSI37 crosses it at 135.
  const std::vector<HatchSegment> a31 = Fill(Square(-5, -5, 5, 5), 0, 0.7, HatchPattern::Ansi31);
  const std::vector<HatchSegment> lines45 = Fill(Square(-5, -5, 5, 5), 45, 0.7);
  ASSERT_EQ(a31.size(), lines45.size());
  EXPECT_DOUBLE_EQ(Length(a31), Length(lines45));
  EXPECT_EQ(Fill(Square(-5, -5, 5, 5), 0, 0.7, HatchPattern::Ansi37).size(), 2 * a31.size());
}

TEST(HatchBoundary, FaultsSayWhere) {
  struct Case {
    const char* what;
    std::vector<HatchEdge> edges;
    BoundaryFault fault;
    double x, y;
  } cases[] = {
      {"gap",
       {HatchEdge::Line(0, 0, 10, 0), HatchEdge::Line(10, 0, 10, 10), HatchEdge::Line(10, 10, 0, 10),
        HatchEdge::Line(0, 10, 0, 0.5)},
       BoundaryFault::Open,
       0,
       0},
      {"bow tie",
       {HatchEdge::Line(0, 0, 10, 10), HatchEdge::Line(10, 10, 10, 0), HatchEdge::Line(10, 0, 0, 10),
        HatchEdge::Line(0, 10, 0, 0)},
       BoundaryFault::Crossing,
       5,
       5},
      {"three ends meet",
       {HatchEdge::Line(0, 0, 10, 0), HatchEdge::Line(10, 0, 0, 10), HatchEdge::Line(0, 10, 0, 0),
        HatchEdge::Line(0, 0, -5, -5)},
       BoundaryFault::Crossing,
       0,
       0},
      {"island through the side",
       {HatchEdge::Line(0, 0, 10, 0), HatchEdge::Line(10, 0, 10, 10), HatchEdge::Line(10, 10, 0, 10),
        HatchEdge::Line(0, 10, 0, 0), HatchEdge::Circle(10, 5, 1)},
       BoundaryFault::Crossing,
       10,
       4},
      {"nothing", {}, BoundaryFault::Empty, 0, 0},
  };
  for (const Case& c : cases) {
    HatchBoundary b;
    Location where(-1, -1);
    EXPECT_EQ(MakeHatchBoundary(c.edges, 1e-9, &b, &where), c.fault) << c.what;
    if (c.fault != BoundaryFault::Empty) {
      EXPECT_NEAR(where.GetX(), c.x, 1e-9) << c.what;
      EXPECT_NEAR(where.GetY(), c.y, 1e-9) << c.what;
    }
  }
}

TEST(HatchBoundary, EndsWithinToleranceJoinAndOutsideDoNot) {
  std::vector<HatchEdge> edges = Square(0, 0, 10, 10);
  edges[3] = HatchEdge::Line(0, 10, 0, 5e-10);
  HatchBoundary b;
  Location where;
  EXPECT_EQ(MakeHatchBoundary(edges, 1e-9, &b, &where), BoundaryFault::None);
  edges[3] = HatchEdge::Line(0, 10, 0, 2e-9);
  EXPECT_EQ(MakeHatchBoundary(edges, 1e-9, &b, &where), BoundaryFault::Open);
}

TEST(HatchBoundary, PointsInsideLoops) {
  const HatchBoundary b = Boundary(Square(0, 0, 10, 10));
  EXPECT_TRUE(LoopSurrounds(b.loops[0], 5, 5));
  EXPECT_FALSE(LoopSurrounds(b.loops[0], 11, 5));
  EXPECT_FALSE(LoopSurrounds(b.loops[0], -1, 5));
  const HatchBoundary c = Boundary({HatchEdge::Circle(0, 0, 1)});
  EXPECT_TRUE(LoopSurrounds(c.loops[0], 0.5, 0.5));
  EXPECT_FALSE(LoopSurrounds(c.loops[0], 0.8, 0.8));
}

TEST(HatchFill, BadSpacingsAndTooManyLines) {
  const HatchBoundary b = Boundary(Square(0, 0, 100, 100));
  std::vector<HatchSegment> lines;
  for (double spacing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(FillHatch(b, HatchFamilies(HatchPattern::Lines, 0, spacing), 200000, &lines), HatchFill::TooFine)
        << spacing;
  EXPECT_EQ(FillHatch(b, HatchFamilies(HatchPattern::Lines, 0, 1e-300), 200000, &lines), HatchFill::TooFine);
  EXPECT_EQ(FillHatch(b, HatchFamilies(HatchPattern::Lines, 0, 1e-6), 200000, &lines), HatchFill::TooMany);
  // 100 / 0.0005 = 200,000 rows is the most; one row more is too many.
  EXPECT_EQ(FillHatch(b, HatchFamilies(HatchPattern::Lines, 0, 0.0005), 200000, &lines), HatchFill::Done);
  EXPECT_EQ(lines.size(), 200000u);
  EXPECT_EQ(FillHatch(b, HatchFamilies(HatchPattern::Lines, 0, 0.0005), 199999, &lines), HatchFill::TooMany);
  EXPECT_TRUE(lines.empty());
}

}  // namespace

namespace {

TEST(HatchBoundary, AroundAPointTakesTheSmallestLoopAndItsIslands) {
  // Two squares, one inside the other, a circle in the inner one, and a
  // loose line and an open chain that close nothing.
  std::vector<HatchEdge> edges = Square(-10, -10, 10, 10);
  for (const HatchEdge& e : Square(-5, -5, 5, 5)) edges.push_back(e);
  edges.push_back(HatchEdge::Circle(0, 0, 2));
  edges.push_back(HatchEdge::Line(-20, 0, 20, 30));
  edges.push_back(HatchEdge::Line(-3, 3, 3, 3));
  edges.push_back(HatchEdge::Line(3, 3, 3, 4));
  HatchBoundary b;
  Location where;
  ASSERT_EQ(HatchBoundaryAround(edges, 1e-9, 4, 4, &b, &where), BoundaryFault::None);
  ASSERT_EQ(b.loops.size(), 2u);  // the inner square and its island
  std::vector<HatchSegment> lines;
  ASSERT_EQ(FillHatch(b, HatchFamilies(HatchPattern::Lines, 0, 0.7), 1000, &lines), HatchFill::Done);
  double expected = 0;
  for (int k = -7; k <= 7; ++k) {
    const double y = k * 0.7;
    expected += 10 - (std::fabs(y) < 2 ? 2 * std::sqrt(4 - y * y) : 0);
  }
  EXPECT_NEAR(Length(lines), expected, 1e-12);
  // Between the squares: the outer one with the inner one as its island.
  ASSERT_EQ(HatchBoundaryAround(edges, 1e-9, 7, 0, &b, &where), BoundaryFault::None);
  EXPECT_EQ(b.loops.size(), 3u);
  EXPECT_EQ(HatchBoundaryAround(edges, 1e-9, 30, 0, &b, &where), BoundaryFault::Empty);
}

}  // namespace
