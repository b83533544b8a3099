// Hatching: closed loops of lines, arcs and circles, and the pattern lines
// that fill them, clipped exactly at the loops. Loops nested in loops are
// islands: a point is filled when an odd number of loops surround it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "geometry/cad_math.h"

// One piece of a boundary as the elements give it. An arc runs
// counter-clockwise from start to end (radians).
struct HatchEdge {
  enum class Kind { Line, Arc, Circle };
  Kind kind = Kind::Line;
  Location a, b;    // a line's ends
  Location centre;  // an arc's or circle's
  double radius = 0.0, start = 0.0, end = 0.0;

  static HatchEdge Line(double x1, double y1, double x2, double y2);
  static HatchEdge Arc(double cx, double cy, double radius, double start, double end);
  static HatchEdge Circle(double cx, double cy, double radius);
};

// The loops a boundary is made of. Where two edges meet, both use one
// point, so that a pattern line through a corner is counted consistently.
struct HatchBoundary {
  struct Edge {
    HatchEdge shape;
    Location from, to;  // a line's ends, an arc's ends at start and end; unused for a circle
  };
  std::vector<std::vector<Edge>> loops;
};

enum class BoundaryFault { None, Empty, Open, Crossing };

// Chains the edges into closed loops: lines and arcs end to end within
// tolerance, circles alone. Open: an end meets no other (where is that end);
// Crossing: three ends meet, or two edges cross or overlap (where they do).
BoundaryFault MakeHatchBoundary(const std::vector<HatchEdge>& edges, double tolerance, HatchBoundary* boundary,
                                Location* where);

// The area around (x, y) that the edges close: the smallest loop that
// surrounds the point, and as islands the loops inside it. Edges that
// form no loop are passed over. Empty when no loop surrounds the point.
BoundaryFault HatchBoundaryAround(const std::vector<HatchEdge>& edges, double tolerance, double x, double y,
                                  HatchBoundary* boundary, Location* where);

// Whether the point lies inside the loop (a point on it is either).
bool LoopSurrounds(const std::vector<HatchBoundary::Edge>& loop, double x, double y);

// A family of parallel pattern lines: at angle (radians) through the origin
// and every spacing across it; each next line's dashes start shift further
// along. Dashes alternate drawn and left out, starting with drawn; none
// means solid lines.
struct HatchFamily {
  double angle = 0.0;
  double spacing = 1.0;
  double shift = 0.0;
  std::vector<double> dashes;
};

enum class HatchPattern { Lines, Cross, Brick, Ansi31, Ansi37 };

// LINES, CROSS, BRICK, ANSI31, ANSI37 in any letter case.
bool HatchPatternNamed(const std::string& name, HatchPattern* pattern);
const char* HatchPatternName(HatchPattern pattern);
// The families of a pattern turned by angle (radians) at the spacing.
std::vector<HatchFamily> HatchFamilies(HatchPattern pattern, double angle, double spacing);

struct HatchSegment {
  double x1, y1, x2, y2;
};

enum class HatchFill {
  Done,
  TooMany,  // more than maxLines lines: a larger spacing is needed
  TooFine,  // the spacing is not a positive number, or too small for the coordinates
};

// The pattern lines inside the boundary (even-odd), each family in turn,
// row by row. Nothing is left in lines unless the result is Done.
HatchFill FillHatch(const HatchBoundary& boundary, const std::vector<HatchFamily>& families, size_t maxLines,
                    std::vector<HatchSegment>* lines);
