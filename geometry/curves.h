// The curves that edits cut, join and offset: lines, arcs and circles as
// plain values, their intersections, the points along them, and the arcs
// that round the corner between two of them. Everything is worked out in
// doubles from the curves' own values.
#pragma once

#include <vector>

#include "geometry/cad_math.h"

struct Curve {
  enum Kind { Line, Arc, Circle };
  Kind kind = Line;
  Location a, b;  // a line's start and end
  Location centre;
  double radius = 0.0;
  double start = 0.0, end = 0.0;  // an arc's angles, counter-clockwise

  static Curve MakeLine(Location a, Location b);
  static Curve MakeArc(Location centre, double radius, double start, double end);
  static Curve MakeCircle(Location centre, double radius);
};

// Where along a curve a point lies: a line's parameter (0 at a, 1 at b, the
// foot of the point on the whole line), an arc's angle counter-clockwise
// from its start in [0, 2π), a circle's angle in [0, 2π).
double CurveParameter(const Curve& curve, const Location& p);
// The point at a parameter (the line's, or an angle from the arc's start or
// from the circle's 0).
Location CurveAt(const Curve& curve, double parameter);
// The parameter's range on the curve itself: [0, 1] for a line, [0, sweep]
// for an arc, [0, 2π) for a circle.
double CurveEndParameter(const Curve& curve);
// Whether the parameter lies on the curve, ends included, within a
// tolerance relative to the curve's size.
bool ParameterOnCurve(const Curve& curve, double parameter);
// The distance from p to the curve itself (not its extension).
double DistanceToCurve(const Curve& curve, const Location& p);

// Whether the boxes about the two curves (an arc's that of its circle)
// overlap: curves whose boxes do not cannot cross.
bool CurveBoxesMeet(const Curve& p, const Curve& q);
// The points where the whole curves meet: lines as unbounded lines, arcs
// as their circles; a tangent gives one point. Parallel lines and
// concentric circles meet nowhere.
std::vector<Location> CurveIntersections(const Curve& p, const Curve& q);
// As above, only the points on both curves themselves.
std::vector<Location> CurveCrossings(const Curve& p, const Curve& q);

// The curve moved to the side of the point by distance (a line parallel,
// an arc or circle concentric); through the point when distance is
// negative. Refused when the point gives no side (it lies on the curve's
// line, on a circle's centre or, for a distance, on the arc's circle), or
// an arc or circle would get a radius of 0 or less.
enum class OffsetResult { Done, NoSide, NoRadius };
OffsetResult OffsetCurve(const Curve& curve, double distance, const Location& side, Curve* result);

// A corner rounded between two lines or arcs (circles as arcs of a whole
// turn): the centre of the circle of radius that touches both and the
// touching points. Of the centres possible, the one whose touching points
// lie nearest the two picked points.
struct Rounding {
  Location centre, touch1, touch2;
};
// False when no arc of that radius touches both; for radius 0 the corner
// is the intersection nearest the picks.
bool RoundCorner(const Curve& c1, const Location& pick1, const Curve& c2, const Location& pick2, double radius,
                 Rounding* rounding);

// What is left of a line, arc or circle when the part about the pick
// between the nearest two cuts goes (for a line or arc also from one cut to
// its end): the piece that keeps the curve's start first. Cuts are points
// on the curve; those at its ends do not cut. False when no cut bounds the
// part (a circle needs two).
bool TrimCurve(const Curve& curve, const std::vector<Location>& cuts, const Location& pick, std::vector<Curve>* kept);
// The line or arc with its end nearer the pick carried to the nearest
// crossing with a boundary beyond it; false when there is none (or for a
// circle).
bool ExtendCurve(const Curve& curve, const std::vector<Curve>& boundaries, const Location& pick, Curve* extended);
// What is left when the part between the two points (taken to their feet
// on the curve) goes; the same point twice cuts a line or arc in two. For
// a circle the part counter-clockwise from the first point to the second
// goes. Empty when nothing is left; false when nothing would go.
bool BreakCurve(const Curve& curve, const Location& p1, const Location& p2, std::vector<Curve>* kept);
