// The plane geometry of dimensions and leaders: the lines, arcs, circles and
// texts each kind is drawn with, and the value it measures. Every size is
// in world units and every angle in radians; the text strings are left for
// the caller to write (they depend on the number format).
#pragma once

#include <string>
#include <vector>

#include "geometry/cad_math.h"

struct LinePart {
  Location from, to;
};
struct ArcPart {
  Location centre;
  double radius, start, end;  // counter-clockwise from start to end
};
struct CirclePart {
  Location centre;
  double radius;
};
struct TextPart {
  Location at;        // the insertion point
  double angle;       // of the baseline
  unsigned int just;  // text-alignment flags
  std::string text;
};

// What a dimension or leader is made of.
struct DrawnParts {
  std::vector<LinePart> lines;
  std::vector<ArcPart> arcs;
  std::vector<CirclePart> circles;
  std::vector<TextPart> texts;
};

// Text alignment: centred along the baseline, the box's bottom at the
// insertion point; and left or right with the bottom there.
constexpr unsigned int JustBottomCentre = 6 | 8;
constexpr unsigned int JustBottomLeft = 8;
constexpr unsigned int JustBottomRight = 2 | 8;

enum class ArrowKind : int { Closed = 0, Open = 1, Tick = 2, Dot = 3 };

// A dimension's sizes in world units. The text's box sits gap() above the
// dimension line.
struct DimSizes {
  double textHeight = 1.0;
  double arrowSize = 1.0;
  double extOffset = 0.5;  // from the measured point to the extension line's start
  double extBeyond = 1.0;  // of the extension line past the dimension line
  ArrowKind arrow = ArrowKind::Closed;
  double Gap() const { return textHeight / 2.0; }
};

// The arrow head with its tip at tip pointing along the unit direction
// (dx, dy): a closed triangle of three lines or an open one (size long, a
// third of that wide), a tick of length size at 45 degrees, or a circle of
// diameter size.
void AddArrow(DrawnParts* parts, Location tip, double dx, double dy, double size, ArrowKind kind);

// A text's baseline angle turned to read from the bottom or the right:
// within (-pi/2, pi/2].
double ReadableAngle(double angle);

enum class DimFault {
  None,
  SamePoints,  // the points measured coincide, or measure nothing
  Parallel,    // an angle between parallel lines
  AtCentre,    // a position on the centre or the vertex
};

// A dimension's geometry: the value measured and the parts, whose first
// text is left empty for the caller to write.
struct Dimension {
  DimFault fault = DimFault::None;
  double value = 0.0;
  DrawnParts parts;
};

// The direction a linear dimension of p1 and p2 measures when its line is
// placed through place: vertical (0, 1) when place lies farther beside the
// points than above or below them, else horizontal (1, 0).
void LinearDirection(Location p1, Location p2, Location place, double* dx, double* dy);

// The distance of p1 and p2 along the unit direction (dx, dy), with the
// dimension line along it through place, extension lines from each point
// to it and an arrow at each end pointing out. DIMLINEAR passes the
// direction LinearDirection gives; DIMALIGNED the direction p1 to p2.
Dimension LinearDimension(Location p1, Location p2, double dx, double dy, Location place, const DimSizes& sizes);

// The radius (diameter when diameter) of the circle through the centre,
// along the direction from the centre to place: one arrow on the curve
// (two opposite ones), the text at place on the line.
Dimension RadialDimension(Location centre, double radius, Location place, bool diameter, const DimSizes& sizes);

// The angle between the lines a1-a2 and b1-b2 in the quarter around their
// crossing that holds place, drawn as an arc through place; value in
// degrees.
Dimension AngularDimension(Location a1, Location a2, Location b1, Location b2, Location place, const DimSizes& sizes);

// A leader through points (at least two, neighbours apart): the arrow at
// the first, the note after the last, horizontal, on the side the last
// segment heads to (left-aligned when it heads right or straight up/down).
DrawnParts LeaderParts(const std::vector<Location>& points, const std::string& note, const DimSizes& sizes);
