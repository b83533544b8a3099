/*
 * Measures lines, arcs and circles and edits them by offsetting, rounding, trimming, extending and
 * breaking. CurveParameter turns a point into a position along a curve and CurveAt turns it back;
 * the editing code compares and sorts those positions instead of coordinates. CurveIntersections
 * works on whole lines and whole circles, so a caller that wants points on the drawn piece filters
 * them through ParameterOnCurve, as CurveCrossings does. The edits leave their input curve as it
 * is, write new curves through a pointer and report by their return value whether there was a
 * result.
 */
#include "geometry/curves.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// How far outside its ends a parameter may lie and still count as on the
// curve: a line's parameter, or an angle in radians.
constexpr double kParameterTolerance = 1e-9;

// Positive when b points to the left of a, negative to the right, zero when the two are parallel
// or either is zero.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Counter-clockwise sweep from start to end. Start 3π/2 and end π/2 give -π, plus one turn π.
// Equal angles give a full turn, not an empty arc.
double ArcSweep(const Curve& arc) {
  double sweep = arc.end - arc.start;
  // A rounding residue within 1e-14 of zero counts as zero, so that nearly equal angles become a
  // full turn whichever sign the residue has.
  if (Equal(sweep, 0.0)) sweep = 0.0;
  if (sweep <= 0.0) sweep += pi * 2.0;
  return sweep;
}

// The foot of p on the whole line a-b (b ≠ a); products before quotients,
// so that lines along the axes give exact feet.
Location Foot(const Location& a, const Location& b, const Location& p) {
  const double dx = b.GetX() - a.GetX(), dy = b.GetY() - a.GetY();
  // along / squared is the position of the foot, 0 at a and 1 at b, and it is not clamped. With a
  // (0,0), b (4,0) and p (1,3), along is 4 and squared 16, so x is 4 * 4 / 16 = 1.
  const double along = (p.GetX() - a.GetX()) * dx + (p.GetY() - a.GetY()) * dy;
  const double squared = dx * dx + dy * dy;
  return Location(a.GetX() + dx * along / squared, a.GetY() + dy * along / squared);
}

// Arcs count as round too, so code that branches on this alone treats an arc as its whole circle.
bool Round(const Curve& c) { return c.kind != Curve::Line; }

// The curves at distance from c on either side: two parallel lines, or the
// circles of radius r + distance and r - distance (when above 0).
std::vector<Curve> Offsets(const Curve& c, double distance) {
  if (Round(c)) {
    std::vector<Curve> circles = {Curve::MakeCircle(c.centre, c.radius + distance)};
    // The absolute value keeps the circles that enclose c when distance exceeds its radius. With
    // radius 2 and distance 5, a centre 3 away from c's centre gives a circle that touches c on
    // the opposite side, 3 + 2 = 5 away.
    const double inner = std::fabs(c.radius - distance);
    if (inner > 0.0) circles.push_back(Curve::MakeCircle(c.centre, inner));
    return circles;
  }
  const double dx = c.b.GetX() - c.a.GetX(), dy = c.b.GetY() - c.a.GetY();
  const double length = std::hypot(dx, dy);
  // The left-hand normal of a-b scaled to distance. A zero-length line makes this 0/0, and the
  // offsets then yield no intersection.
  const double nx = -dy * distance / length, ny = dx * distance / length;
  auto moved = [&](double sign) {
    return Curve::MakeLine(Location(c.a.GetX() + sign * nx, c.a.GetY() + sign * ny),
                           Location(c.b.GetX() + sign * nx, c.b.GetY() + sign * ny));
  };
  return {moved(1.0), moved(-1.0)};
}

// Where a circle of the given radius about centre touches c.
Location Touch(const Curve& c, const Location& centre, double radius) {
  if (!Round(c)) return Foot(c.a, c.b, centre);
  const double dx = centre.GetX() - c.centre.GetX(), dy = centre.GetY() - c.centre.GetY();
  const double d = std::hypot(dx, dy);
  const Location near(c.centre.GetX() + dx * c.radius / d, c.centre.GetY() + dy * c.radius / d);
  const Location far(c.centre.GetX() - dx * c.radius / d, c.centre.GetY() - dy * c.radius / d);
  // The touching point lies on the line through both centres, on one side of c or the other. The
  // side whose distance from centre comes closer to radius is the real one; far wins when the new
  // circle encloses c.
  const double toNear = std::fabs(Distance(centre.GetX(), centre.GetY(), near.GetX(), near.GetY()) - radius);
  const double toFar = std::fabs(Distance(centre.GetX(), centre.GetY(), far.GetX(), far.GetY()) - radius);
  return toNear <= toFar ? near : far;
}

double Apart(const Location& p, const Location& q) { return Distance(p.GetX(), p.GetY(), q.GetX(), q.GetY()); }

}  // namespace

Curve Curve::MakeLine(Location a, Location b) {
  Curve c;
  c.kind = Line;
  c.a = a;
  c.b = b;
  return c;
}

// The angles are stored as given, without normalising; ArcSweep works out the sweep whenever it is
// needed.
Curve Curve::MakeArc(Location centre, double radius, double start, double end) {
  Curve c;
  c.kind = Arc;
  c.centre = centre;
  c.radius = radius;
  c.start = start;
  c.end = end;
  return c;
}

Curve Curve::MakeCircle(Location centre, double radius) {
  Curve c;
  c.kind = Circle;
  c.centre = centre;
  c.radius = radius;
  return c;
}

// Position of p along the curve: a fraction of the length for a line, radians past start for an
// arc, the plain angle for a circle. It is not limited to the curve: a line can give -0.5 or 2,
// and an arc can give more than its sweep. A zero-length line gives NaN.
double CurveParameter(const Curve& curve, const Location& p) {
  switch (curve.kind) {
    case Curve::Line: {
      const double dx = curve.b.GetX() - curve.a.GetX(), dy = curve.b.GetY() - curve.a.GetY();
      return ((p.GetX() - curve.a.GetX()) * dx + (p.GetY() - curve.a.GetY()) * dy) / (dx * dx + dy * dy);
    }
    case Curve::Arc: return mod2pi(Angle(curve.centre.GetX(), curve.centre.GetY(), p.GetX(), p.GetY()) - curve.start);
    case Curve::Circle: return mod2pi(Angle(curve.centre.GetX(), curve.centre.GetY(), p.GetX(), p.GetY()));
  }
  return 0.0;
}

// Inverse of CurveParameter for points on the curve. Parameters past the ends are accepted and
// continue the line or the circle.
Location CurveAt(const Curve& curve, double parameter) {
  if (curve.kind == Curve::Line) {
    return Location(curve.a.GetX() + (curve.b.GetX() - curve.a.GetX()) * parameter,
                    curve.a.GetY() + (curve.b.GetY() - curve.a.GetY()) * parameter);
  }
  const double angle = curve.kind == Curve::Arc ? curve.start + parameter : parameter;
  return Location(curve.centre.GetX() + curve.radius * std::cos(angle),
                  curve.centre.GetY() + curve.radius * std::sin(angle));
}

double CurveEndParameter(const Curve& curve) {
  switch (curve.kind) {
    case Curve::Line: return 1.0;
    case Curve::Arc: return ArcSweep(curve);
    case Curve::Circle: return pi * 2.0;
  }
  return 0.0;
}

bool ParameterOnCurve(const Curve& curve, double parameter) {
  switch (curve.kind) {
    case Curve::Line: return parameter >= -kParameterTolerance && parameter <= 1.0 + kParameterTolerance;
    case Curve::Arc:
      // A point a hair before the start has a parameter just under 2π, not just under 0, so the
      // second test supplies the tolerance at the start.
      return parameter <= ArcSweep(curve) + kParameterTolerance || parameter >= pi * 2.0 - kParameterTolerance;
    case Curve::Circle: return true;
  }
  return false;
}

double DistanceToCurve(const Curve& curve, const Location& p) {
  if (curve.kind == Curve::Line) {
    const double t = CurveParameter(curve, p);
    // Written as a negation so that the NaN of a zero-length line also ends here and gives the
    // distance to a.
    if (!(t > 0.0)) return Apart(p, curve.a);
    if (!(t < 1.0)) return Apart(p, curve.b);
    return Apart(p, Foot(curve.a, curve.b, p));
  }
  const double onCircle = std::fabs(Apart(p, curve.centre) - curve.radius);
  if (curve.kind == Curve::Circle || ParameterOnCurve(curve, CurveParameter(curve, p))) return onCircle;
  // Beside the sweep the nearest point of the arc is one of its ends.
  return std::fmin(Apart(p, CurveAt(curve, 0.0)), Apart(p, CurveAt(curve, ArcSweep(curve))));
}

namespace {

struct Box {
  double xmin, ymin, xmax, ymax;
};

// An arc gets the box of its whole circle. Boxes that meet therefore do not prove that the curves
// cross.
Box BoxOf(const Curve& c) {
  if (Round(c))
    return {c.centre.GetX() - c.radius, c.centre.GetY() - c.radius, c.centre.GetX() + c.radius,
            c.centre.GetY() + c.radius};
  return {std::fmin(c.a.GetX(), c.b.GetX()), std::fmin(c.a.GetY(), c.b.GetY()), std::fmax(c.a.GetX(), c.b.GetX()),
          std::fmax(c.a.GetY(), c.b.GetY())};
}

}  // namespace

// The boxes are widened by the tolerance that counts a point as on a
// curve, so that a crossing at an end is kept.
bool CurveBoxesMeet(const Curve& p, const Curve& q) {
  const Box a = BoxOf(p), b = BoxOf(q);
  const double margin = 1e-9 * std::fmax(std::fmax(a.xmax - a.xmin, a.ymax - a.ymin), 1.0);
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

std::vector<Location> CurveIntersections(const Curve& p, const Curve& q) {
  Location points[2];
  int n;
  if (!Round(p) && !Round(q))
    n = LinesMeet(p.a, p.b, q.a, q.b, points);
  else if (!Round(p))
    n = LineMeetsCircle(p.a, p.b, q.centre, q.radius, points);
  else if (!Round(q))
    n = LineMeetsCircle(q.a, q.b, p.centre, p.radius, points);
  else
    n = CirclesMeet(p.centre, p.radius, q.centre, q.radius, points);
  // At most two points come back; n is 0 for parallel or coincident lines and for concentric
  // circles, which gives an empty vector.
  return std::vector<Location>(points, points + n);
}

std::vector<Location> CurveCrossings(const Curve& p, const Curve& q) {
  std::vector<Location> crossings;
  for (const Location& x : CurveIntersections(p, q))
    if (ParameterOnCurve(p, CurveParameter(p, x)) && ParameterOnCurve(q, CurveParameter(q, x))) crossings.push_back(x);
  return crossings;
}

// A negative distance means the offset passes through side; otherwise side only chooses the
// direction. result is written only when Done is returned.
OffsetResult OffsetCurve(const Curve& curve, double distance, const Location& side, Curve* result) {
  if (Round(curve)) {
    const double toSide = Apart(side, curve.centre);
    // From the centre there is no direction to go, and a point exactly on the circle is neither
    // inside nor outside. With a negative distance the latter is allowed and reproduces the
    // radius.
    if (!(toSide > 0.0) || (distance >= 0.0 && toSide == curve.radius)) return OffsetResult::NoSide;
    const double radius = distance < 0.0          ? toSide
                          : toSide < curve.radius ? curve.radius - distance
                                                  : curve.radius + distance;
    // Offsetting inwards by the radius or more leaves nothing: radius 5 with distance 5 gives 0.
    if (!(radius > 0.0)) return OffsetResult::NoRadius;
    *result = curve;
    // Only the radius changes, so an arc keeps its centre and its angles.
    result->radius = radius;
    return OffsetResult::Done;
  }
  const double dx = curve.b.GetX() - curve.a.GetX(), dy = curve.b.GetY() - curve.a.GetY();
  const double cross = Cross(dx, dy, side.GetX() - curve.a.GetX(), side.GetY() - curve.a.GetY());
  // Zero means side is on the whole line, or that the line has no length. Leaving here also keeps
  // length below from being zero.
  if (cross == 0.0) return OffsetResult::NoSide;
  double vx, vy;
  if (distance < 0.0) {
    const Location foot = Foot(curve.a, curve.b, side);
    vx = side.GetX() - foot.GetX();
    vy = side.GetY() - foot.GetY();
  } else {
    const double length = std::hypot(dx, dy);
    // Picks the normal towards side. For a (0,0), b (4,0) and side (1,3), cross is 12, so distance
    // 2 moves the line by (0, 2).
    const double sign = cross > 0.0 ? 1.0 : -1.0;
    vx = -dy * sign * distance / length;
    vy = dx * sign * distance / length;
  }
  *result = Curve::MakeLine(Location(curve.a.GetX() + vx, curve.a.GetY() + vy),
                            Location(curve.b.GetX() + vx, curve.b.GetY() + vy));
  return OffsetResult::Done;
}

// Tries every circle of the radius that touches both whole curves and keeps the one whose touching
// points lie closest to the picks. rounding stays untouched when false is returned.
bool RoundCorner(const Curve& c1, const Location& pick1, const Curve& c2, const Location& pick2, double radius,
                 Rounding* rounding) {
  double best = std::numeric_limits<double>::infinity();
  auto consider = [&](const Location& centre, const Location& t1, const Location& t2) {
    const double score = Apart(t1, pick1) + Apart(t2, pick2);
    // The negated test also drops a NaN score, which Touch causes when the new centre coincides
    // with that of a round curve. On a tie the earlier candidate stays.
    if (!(score < best)) return;
    best = score;
    rounding->centre = centre;
    rounding->touch1 = t1;
    rounding->touch2 = t2;
  };
  if (radius == 0.0) {
    // Radius 0 is a sharp corner: the intersection serves as centre and as both touching points.
    for (const Location& x : CurveIntersections(c1, c2)) consider(x, x, x);
  } else {
    // A centre at radius from both curves lies on an offset of each, so crossing all pairs of
    // offsets finds every candidate.
    for (const Curve& o1 : Offsets(c1, radius))
      for (const Curve& o2 : Offsets(c2, radius))
        for (const Location& centre : CurveIntersections(o1, o2))
          consider(centre, Touch(c1, centre, radius), Touch(c2, centre, radius));
  }
  return best != std::numeric_limits<double>::infinity();
}

namespace {

// A point of a curve with its parameter along it.
struct Mark {
  double at;
  Location point;
};

double AngleAt(const Curve& c, const Location& p) {
  return Angle(c.centre.GetX(), c.centre.GetY(), p.GetX(), p.GetY());
}

// The piece of a line or arc between two marks (null for its start or end).
Curve Piece(const Curve& c, const Mark* from, const Mark* to) {
  // The mark's own point becomes the new end, not one recomputed from its parameter, so a line
  // piece ends exactly at the cut's coordinates.
  if (c.kind == Curve::Line) return Curve::MakeLine(from ? from->point : c.a, to ? to->point : c.b);
  return Curve::MakeArc(c.centre, c.radius, from ? AngleAt(c, from->point) : c.start,
                        to ? AngleAt(c, to->point) : c.end);
}

// A pick's parameter on a line or arc; one beside an arc goes to its
// nearer end.
double PickParameter(const Curve& c, const Location& pick) {
  const double at = CurveParameter(c, pick);
  if (c.kind != Curve::Arc) return at;
  const double sweep = ArcSweep(c);
  if (at <= sweep) return at;
  // Halfway through the gap divides the two ends. With a sweep of π/2 the middle is 5π/4: a pick
  // at 3π/2 goes to the start, one at π to the end.
  return at > (sweep + pi * 2.0) / 2.0 ? 0.0 : sweep;
}

// Strictly between the ends, so that a cut at an end does not leave a piece of almost no length.
bool Inside(const Curve& c, double at) {
  return at > kParameterTolerance && at < CurveEndParameter(c) - kParameterTolerance;
}

}  // namespace

// Removes the stretch around pick up to the nearest cut on either side; without a cut on one side
// it runs to that end. curve must not be an element of kept, which is emptied before curve is
// read.
bool TrimCurve(const Curve& curve, const std::vector<Location>& cuts, const Location& pick, std::vector<Curve>* kept) {
  kept->clear();
  const double p = PickParameter(curve, pick);
  const Mark* lo = nullptr;
  const Mark* hi = nullptr;
  std::vector<Mark> marks;
  for (const Location& cut : cuts) {
    const double at = CurveParameter(curve, cut);
    if (curve.kind == Curve::Circle || Inside(curve, at)) marks.push_back({at, cut});
  }
  // lo and hi point into marks, so this has to wait until marks is filled; a later push_back could
  // move its elements.
  for (const Mark& m : marks) {
    if (m.at < p && (!lo || m.at > lo->at)) lo = &m;
    if (m.at > p && (!hi || m.at < hi->at)) hi = &m;
  }
  if (curve.kind == Curve::Circle) {
    // Round the turn: below the smallest cut comes the largest.
    const Mark* smallest = nullptr;
    const Mark* largest = nullptr;
    for (const Mark& m : marks) {
      if (!smallest || m.at < smallest->at) smallest = &m;
      if (!largest || m.at > largest->at) largest = &m;
    }
    if (!lo) lo = largest;
    if (!hi) hi = smallest;
    // A circle needs two different cuts; with one, both neighbours are the same mark.
    if (!lo || !hi || lo->at == hi->at) return false;
    // Running from hi counter-clockwise to lo keeps the part without the pick. With cuts at 1 and
    // 5 and a pick at 6, lo is 5 and hi wraps to 1, so the arc from 1 to 5 stays.
    kept->push_back(Curve::MakeArc(curve.centre, curve.radius, AngleAt(curve, hi->point), AngleAt(curve, lo->point)));
    return true;
  }
  if (!lo && !hi) return false;
  if (lo) kept->push_back(Piece(curve, nullptr, lo));
  if (hi) kept->push_back(Piece(curve, hi, nullptr));
  return true;
}

// Lengthens the end nearer pick to the closest crossing with a boundary. The curve is followed as
// a whole line or circle, but the crossing must lie on the boundary itself.
bool ExtendCurve(const Curve& curve, const std::vector<Curve>& boundaries, const Location& pick, Curve* extended) {
  if (curve.kind == Curve::Circle) return false;
  const Location first = CurveAt(curve, 0.0), last = CurveAt(curve, CurveEndParameter(curve));
  const bool atEnd = Apart(pick, last) <= Apart(pick, first);
  // How far beyond the end a crossing lies: along the line's parameter, or
  // the angle past the arc's end (or before its start).
  auto beyond = [&](const Location& x) {
    if (curve.kind == Curve::Line) {
      const double t = CurveParameter(curve, x);
      return atEnd ? t - 1.0 : -t;
    }
    const double a = AngleAt(curve, x);
    const double past = atEnd ? mod2pi(a - curve.end) : mod2pi(curve.start - a);
    // An angle as large as the gap or larger has come round to the arc itself. With an end at π/2
    // and a sweep of π/2 the gap is 3π/2: a crossing at π is π/2 past the end, while one at π/4 is
    // 7π/4 past it and is refused.
    return past < pi * 2.0 - ArcSweep(curve) ? past : -1.0;
  };
  double nearest = std::numeric_limits<double>::infinity();
  Location reached;
  for (const Curve& boundary : boundaries) {
    for (const Location& x : CurveIntersections(curve, boundary)) {
      if (!ParameterOnCurve(boundary, CurveParameter(boundary, x))) continue;
      const double by = beyond(x);
      // The lower bound leaves out a crossing at the present end, which would not extend anything.
      if (by > kParameterTolerance && by < nearest) {
        nearest = by;
        reached = x;
      }
    }
  }
  if (nearest == std::numeric_limits<double>::infinity()) return false;
  *extended = curve;
  if (curve.kind == Curve::Line)
    (atEnd ? extended->b : extended->a) = reached;
  else
    (atEnd ? extended->end : extended->start) = AngleAt(curve, reached);
  return true;
}

// Removes the part between p1 and p2. On a circle their order matters, as the part from p1
// counter-clockwise to p2 goes; on lines and arcs it does not. curve must not be an element of
// kept.
bool BreakCurve(const Curve& curve, const Location& p1, const Location& p2, std::vector<Curve>* kept) {
  kept->clear();
  if (curve.kind == Curve::Circle) {
    const double a1 = mod2pi(AngleAt(curve, p1)), a2 = mod2pi(AngleAt(curve, p2));
    if (a1 == a2) return false;
    kept->push_back(Curve::MakeArc(curve.centre, curve.radius, AngleAt(curve, p2), AngleAt(curve, p1)));
    return true;
  }
  auto mark = [&](const Location& p) {
    // Points beyond an end are clamped to it, so a break may run off the curve.
    const double at = std::fmin(std::fmax(PickParameter(curve, p), 0.0), CurveEndParameter(curve));
    if (curve.kind == Curve::Arc) return Mark{at, p};
    return Mark{at, at <= 0.0 ? curve.a : at >= 1.0 ? curve.b : Foot(curve.a, curve.b, p)};
  };
  Mark lo = mark(p1), hi = mark(p2);
  if (hi.at < lo.at) std::swap(lo, hi);
  const bool keepsStart = Inside(curve, lo.at), keepsEnd = Inside(curve, hi.at);
  // Equal points inside the curve split it into two pieces that meet there; equal points at an end
  // change nothing. A break from end to end returns true with kept empty.
  if (lo.at == hi.at && !keepsStart) return false;
  if (keepsStart) kept->push_back(Piece(curve, nullptr, &lo));
  if (keepsEnd) kept->push_back(Piece(curve, &hi, nullptr));
  return true;
}
