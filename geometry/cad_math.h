// Plane geometry on doubles: angles, distances, intersections, arc
// parameters and extents, point tests, rotation and the tolerance test.
//
// Angles are radians counter-clockwise from the positive x axis; only rtd
// and dtr work with degrees. The order of the arithmetic in every function
// is part of its result: the edge cases (exact zeros, tangents, coincident
// roots) depend on it, so keep it when changing the code.
#pragma once

// A point of the plane.
class Location {
 public:
  Location(double x = 0.0, double y = 0.0) : x_(x), y_(y) {}
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  void SetX(double x) { x_ = x; }
  void SetY(double y) { y_ = y; }

 private:
  double x_;
  double y_;
};

// π, computed once at start-up as acos(-1).
extern const double pi;

double rtd(double radians);
double dtr(double degrees);
// The angle taken into [0, 2π).
double mod2pi(double angle);

// Slope and intercept of the line through p1 and p2; 0 (outputs untouched)
// for a vertical line.
int LineParms(Location* p1, Location* p2, double* slope, double* intercept);
// Intersection of the lines a1-a2 and b1-b2; with bounded set it counts only
// when it lies within both segments' boxes (out is written either way).
int LineLineIntx(int bounded, Location* a1, Location* a2, Location* b1, Location* b2, Location* out);
// 1 when p lies in the closed box with opposite corners c1 and c2.
int PointInBox(Location* p, Location* c1, Location* c2);
double Distance(double x1, double y1, double x2, double y2);
double Distance(Location* a, Location* b);
// Direction from point 1 to point 2 in (-π, π]; 0 for coincident points.
double Angle(double x1, double y1, double x2, double y2);
double Angle(Location* from, Location* to);
// Bounding box of the counter-clockwise arc from start to end.
void ArcExtents(double cx, double cy, double radius, double start, double end, double* xmin, double* ymin, double* xmax,
                double* ymax);
// The same box for a caller that has the cosines and sines of start and end
// already, as drawing the arc needs them too.
void ArcExtents(double cx, double cy, double radius, double start, double end, double cosStart, double sinStart,
                double cosEnd, double sinEnd, double* xmin, double* ymin, double* xmax, double* ymax);
// Intersections (0, 1 or 2, the first in i1) of the segment l1-l2 with the
// arc; equal start and end angles make a full circle.
int LineArcIntx(int bounded, Location* centre, double start, double end, double radius, Location* l1, Location* l2,
                Location* i1, Location* i2);
// End points, sweep in (0, 2π] and length of an arc; always 1.
int ArcParms(Location* centre, double start, double end, double radius, Location* startPoint, Location* endPoint,
             double* sweep, double* length);
int PointOnLine(Location* a, Location* b, Location* p);
int PointOnArc(Location* centre, Location* startPoint, Location* p, double sweep, double radius);
// a equals b within 1e-14, relative to b, or absolute when b is within
// 1e-14 of zero. Not symmetric: Equal(x, 0) is the test for zero.
int Equal(double a, double b);
// Turns (x, y) counter-clockwise about (cx, cy).
void Rotate(double cx, double cy, double angle, double* x, double* y);

// --- Exact points on lines, circles and arcs --------------------------------
//
// For snapping and for the edits that cut and round curves. Lines are
// segments a-b unless a function says whole lines. An
// arc is its circle from start counter-clockwise through sweep (in (0, 2π];
// 2π is the whole circle). Each function writes up to the number of points
// it returns, and returns 0 rather than a point that is not finite: zero-
// length segments, zero or negative radii and coincident centres give no
// point. A line along an axis keeps its constant coordinate exactly.

// Whether the direction angle lies on the arc from start through sweep.
bool AngleOnArc(double angle, double start, double sweep);
// The point of the circle in the direction angle, with the exact quarter
// points at 0, π/2, π and 3π/2 of the same angle.
Location PointAtAngle(const Location& centre, double radius, double angle);
// Where the segments a1-a2 and b1-b2 cross, within both: 0 for parallel or
// coincident segments.
int SegmentsCross(const Location& a1, const Location& a2, const Location& b1, const Location& b2, Location* out);
// Where the whole lines through a1-a2 and b1-b2 meet: 0 for parallel or
// coincident lines.
int LinesMeet(const Location& a1, const Location& a2, const Location& b1, const Location& b2, Location* out);
// Where the segment meets the circle, within the segment: two points, or one
// where the segment touches it.
int SegmentMeetsCircle(const Location& a, const Location& b, const Location& centre, double radius, Location out[2]);
// The same for the whole line through a and b, the points in the order of
// its direction from a to b.
int LineMeetsCircle(const Location& a, const Location& b, const Location& centre, double radius, Location out[2]);
// Where two circles meet: two points, one where they touch, 0 for circles
// apart, one inside the other, or with the same centre.
int CirclesMeet(const Location& c1, double r1, const Location& c2, double r2, Location out[2]);
// The foot of the perpendicular from p to the segment, when it falls within.
int PerpendicularOnSegment(const Location& p, const Location& a, const Location& b, Location* out);
// The feet of the perpendiculars from p to the circle, nearer first: the two
// ends of the diameter through p (none when p is the centre).
int PerpendicularsOnCircle(const Location& p, const Location& centre, double radius, Location out[2]);
// The points where lines from p touch the circle: two from outside, p itself
// when p lies on the circle, none from inside.
int TangentPoints(const Location& p, const Location& centre, double radius, Location out[2]);
// The point of the segment nearest p (an end for a zero-length segment).
Location NearestOnSegment(const Location& p, const Location& a, const Location& b);
// The point of the arc nearest p; p at the centre gives the arc's start.
int NearestOnArc(const Location& p, const Location& centre, double radius, double start, double sweep, Location* out);
// The quarter points (0, 90, 180, 270°) that lie on the arc, in that order.
int QuadrantsOnArc(const Location& centre, double radius, double start, double sweep, Location out[4]);
// The point halfway along the arc.
Location ArcMidpoint(const Location& centre, double radius, double start, double sweep);
