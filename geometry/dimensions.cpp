/*
 * Works out the measured value and the lines, arcs, circles and texts that draw a dimension or
 * leader. Each dimension builder first turns away input that gives no direction, returning a fault
 * and no parts, then places the dimension line and lets AddArrow and TextAbove add heads and an
 * empty text to the same DrawnParts. Those checks must stay ahead of Unit, which divides by the
 * length it is given. Nothing is kept between calls.
 */
#include "geometry/dimensions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Vec {
  double x, y;
};

Vec Sub(Location a, Location b) { return {a.GetX() - b.GetX(), a.GetY() - b.GetY()}; }
Location Along(Location from, Vec v, double t) { return {from.GetX() + t * v.x, from.GetY() + t * v.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec v) { return std::hypot(v.x, v.y); }
Vec Unit(Vec v) {
  const double length = Length(v);
  return {v.x / length, v.y / length};
}
Vec Left(Vec v) { return {-v.y, v.x}; }
Vec Neg(Vec v) { return {-v.x, -v.y}; }
Location Mid(Location a, Location b) { return {(a.GetX() + b.GetX()) / 2.0, (a.GetY() + b.GetY()) / 2.0}; }

// The direction turned, when it must be, to read from the bottom or the
// right, kept as a vector so that axis-aligned texts stay exact.
Vec Readable(Vec d) { return d.x > 0 || (d.x == 0 && d.y > 0) ? d : Neg(d); }

// A text centred above the line through on along d.
TextPart TextAbove(Location on, Vec d, double gap) {
  // The side comes from the turned direction, so the text goes above the line whichever way d ran:
  // (-1, 0) becomes (1, 0), the text moves up by gap and its angle is 0. d must be of unit length
  // for gap to be a true distance.
  const Vec r = Readable(d);
  return {Along(on, Left(r), gap), std::atan2(r.y, r.x), JustBottomCentre, {}};
}

}  // namespace

void AddArrow(DrawnParts* parts, Location tip, double dx, double dy, double size, ArrowKind kind) {
  const Vec w{dx, dy};
  const Vec side = Left(w);
  const Location base = Along(tip, w, -size);
  const Location b1 = Along(base, side, size / 6.0);
  const Location b2 = Along(base, side, -size / 6.0);
  switch (kind) {
    case ArrowKind::Closed:
      parts->lines.push_back({tip, b1});
      parts->lines.push_back({b1, b2});
      parts->lines.push_back({b2, tip});
      break;
    case ArrowKind::Open:
      parts->lines.push_back({tip, b1});
      parts->lines.push_back({tip, b2});
      break;
    case ArrowKind::Tick: {
      // w turned 45 degrees counter-clockwise; the stroke is centred on the tip.
      const Vec t{(w.x - w.y) / std::sqrt(2.0), (w.y + w.x) / std::sqrt(2.0)};
      parts->lines.push_back({Along(tip, t, -size / 2.0), Along(tip, t, size / 2.0)});
      break;
    }
    case ArrowKind::Dot: parts->circles.push_back({tip, size / 2.0}); break;
  }
}

double ReadableAngle(double angle) {
  const double a = mod2pi(angle);
  // 3π/2 is included and becomes π/2, while π/2 itself stays, so both upright directions end at
  // the same angle.
  if (a > pi / 2.0 && a <= 3.0 * pi / 2.0) return a - pi;
  return a > 3.0 * pi / 2.0 ? a - 2.0 * pi : a;
}

void LinearDirection(Location p1, Location p2, Location place, double* dx, double* dy) {
  const auto outside = [](double v, double a, double b) {
    return std::max({0.0, std::min(a, b) - v, v - std::max(a, b)});
  };
  const double beside = outside(place.GetX(), p1.GetX(), p2.GetX());
  const double aboveOrBelow = outside(place.GetY(), p1.GetY(), p2.GetY());
  // For points (0, 0) and (10, 4) the place (14, 6) is 4 beside and 2 above, so vertical; a tie,
  // such as a place within the points' box, gives horizontal.
  const bool vertical = beside > aboveOrBelow;
  *dx = vertical ? 0.0 : 1.0;
  *dy = vertical ? 1.0 : 0.0;
}

Dimension LinearDimension(Location p1, Location p2, double dx, double dy, Location place, const DimSizes& sizes) {
  Dimension dim;
  const Vec d{dx, dy};
  const Vec n = Left(d);
  dim.value = std::fabs(Dot(Sub(p2, p1), d));
  // Points that are apart can still measure nothing, as (0, 0) and (0, 5) do along (1, 0); their
  // feet would coincide and leave no direction for the arrows.
  if (Equal(Distance(&p1, &p2), 0.0) || Equal(dim.value, 0.0)) {
    dim.fault = DimFault::SamePoints;
    return dim;
  }
  const std::array<Location, 2> points{p1, p2};
  std::array<Location, 2> feet;
  for (size_t i = 0; i < 2; ++i) {
    const double h = Dot(Sub(place, points[i]), n);
    feet[i] = Along(points[i], n, h);
    if (std::fabs(h) <= sizes.extOffset) continue;  // the point is on the dimension line, near enough
    // The sign sends both the gap and the overshoot towards the dimension line: with h = 5,
    // extOffset 0.5 and extBeyond 1 the extension runs from 0.5 to 6 along n.
    const double side = h > 0 ? 1.0 : -1.0;
    dim.parts.lines.push_back({Along(points[i], n, side * sizes.extOffset), Along(feet[i], n, side * sizes.extBeyond)});
  }
  dim.parts.lines.push_back({feet[0], feet[1]});
  // Taken from the feet rather than d, so the arrows point outwards whichever point comes first
  // along d.
  const Vec out = Unit(Sub(feet[0], feet[1]));
  AddArrow(&dim.parts, feet[0], out.x, out.y, sizes.arrowSize, sizes.arrow);
  AddArrow(&dim.parts, feet[1], -out.x, -out.y, sizes.arrowSize, sizes.arrow);
  dim.parts.texts.push_back(TextAbove(Mid(feet[0], feet[1]), d, sizes.Gap()));
  return dim;
}

Dimension RadialDimension(Location centre, double radius, Location place, bool diameter, const DimSizes& sizes) {
  Dimension dim;
  const double reach = Distance(&centre, &place);
  if (Equal(reach, 0.0)) {
    dim.fault = DimFault::AtCentre;
    return dim;
  }
  dim.value = diameter ? 2.0 * radius : radius;
  const Vec u = Unit(Sub(place, centre));
  const Location tip = Along(centre, u, radius);
  const Location start = diameter ? Along(centre, u, -radius) : centre;
  // For radius 5 a place 8 from the centre draws the line out to 8, while one 3 away leaves it
  // ending on the curve at 5.
  dim.parts.lines.push_back({start, reach > radius ? place : tip});
  AddArrow(&dim.parts, tip, u.x, u.y, sizes.arrowSize, sizes.arrow);
  if (diameter) AddArrow(&dim.parts, start, -u.x, -u.y, sizes.arrowSize, sizes.arrow);
  dim.parts.texts.push_back(TextAbove(place, u, sizes.Gap()));
  return dim;
}

namespace {

// The extension line along the unit direction u from the vertex c out to
// an arc of radius r, when the line's segment a-b on that ray stops short
// of the arc or starts beyond it.
void AddRayExtension(DrawnParts* parts, Location c, Vec u, Location a, Location b, double r, const DimSizes& sizes) {
  // Signed distances from the vertex along the ray. With the segment from 2 to 6, r = 9, extOffset
  // 0.5 and extBeyond 1 the extension runs from 6.5 to 10; with the segment from 5 to 8 and r = 2,
  // from 4.5 in to 1. The inner end is held at 0 so that it does not pass the vertex.
  const double ta = Dot(Sub(a, c), u), tb = Dot(Sub(b, c), u);
  const double near = std::min(ta, tb), far = std::max(ta, tb);
  if (r > far + sizes.extOffset)
    parts->lines.push_back({Along(c, u, far + sizes.extOffset), Along(c, u, r + sizes.extBeyond)});
  else if (r < near - sizes.extOffset)
    parts->lines.push_back({Along(c, u, near - sizes.extOffset), Along(c, u, std::max(r - sizes.extBeyond, 0.0))});
}

}  // namespace

Dimension AngularDimension(Location a1, Location a2, Location b1, Location b2, Location place, const DimSizes& sizes) {
  Dimension dim;
  if (Equal(Distance(&a1, &a2), 0.0) || Equal(Distance(&b1, &b2), 0.0)) {
    dim.fault = DimFault::SamePoints;
    return dim;
  }
  Location c;
  if (!LinesMeet(a1, a2, b1, b2, &c)) {
    dim.fault = DimFault::Parallel;
    return dim;
  }
  const Vec da = Unit(Sub(a2, a1)), db = Unit(Sub(b2, b1));
  const double r = Distance(&c, &place);
  if (Equal(r, 0.0)) {
    dim.fault = DimFault::AtCentre;
    return dim;
  }
  // The four rays from the crossing alternate between the lines; place
  // lies between the one just before it and the one just after it.
  const double phi = Angle(c.GetX(), c.GetY(), place.GetX(), place.GetY());
  const double alpha = std::atan2(da.y, da.x), beta = std::atan2(db.y, db.x);
  // Entries 0 and 1 belong to line a, 2 and 3 to line b; the tests against 2 below rely on this
  // order.
  const std::array<double, 4> rays{mod2pi(alpha), mod2pi(alpha + pi), mod2pi(beta), mod2pi(beta + pi)};
  size_t first = 0, last = 0;
  for (size_t k = 1; k < rays.size(); ++k) {
    // mod2pi makes each difference a counter-clockwise turn: with rays at 0, 180, 90 and 270
    // degrees and place at 30, first is the ray at 0 and last the one at 90.
    if (mod2pi(phi - rays[k]) < mod2pi(phi - rays[first])) first = k;
    if (mod2pi(rays[k] - phi) < mod2pi(rays[last] - phi)) last = k;
  }
  const double start = rays[first], end = rays[last];
  const double sweep = mod2pi(end - start);
  dim.value = rtd(sweep);
  dim.parts.arcs.push_back({c, r, start, end});
  const Vec us{std::cos(start), std::sin(start)}, ue{std::cos(end), std::sin(end)};
  AddRayExtension(&dim.parts, c, us, first < 2 ? a1 : b1, first < 2 ? a2 : b2, r, sizes);
  AddRayExtension(&dim.parts, c, ue, last < 2 ? a1 : b1, last < 2 ? a2 : b2, r, sizes);
  // Both heads follow the tangent away from the arc: clockwise at its start, counter-clockwise at
  // its end.
  AddArrow(&dim.parts, Along(c, us, r), us.y, -us.x, sizes.arrowSize, sizes.arrow);
  AddArrow(&dim.parts, Along(c, ue, r), -ue.y, ue.x, sizes.arrowSize, sizes.arrow);
  // Half the sweep on from the start, since the mean of the angles fails when the arc passes 0:
  // from 300 to 30 degrees the middle is 345, the mean 165.
  const double middle = start + sweep / 2.0;
  const Vec um{std::cos(middle), std::sin(middle)};
  dim.parts.texts.push_back(TextAbove(Along(c, um, r), Left(um), sizes.Gap()));
  return dim;
}

DrawnParts LeaderParts(const std::vector<Location>& points, const std::string& note, const DimSizes& sizes) {
  DrawnParts parts;
  if (points.size() < 2) return parts;
  for (size_t i = 1; i < points.size(); ++i) parts.lines.push_back({points[i - 1], points[i]});
  // Runs from the second point to the first, so the head points out of the leader.
  const Vec w = Unit(Sub(points[0], points[1]));
  AddArrow(&parts, points[0], w.x, w.y, sizes.arrowSize, sizes.arrow);
  if (note.empty()) return parts;
  const Location last = points.back();
  const bool right = last.GetX() >= points[points.size() - 2].GetX();
  const double gap = right ? sizes.Gap() : -sizes.Gap();
  // Lowering by half the text height centres the note on the last point: at (10, 4) with height 2,
  // heading right, it is inserted at (11, 3).
  parts.texts.push_back(
      {{last.GetX() + gap, last.GetY() - sizes.textHeight / 2.0}, 0.0, right ? JustBottomLeft : JustBottomRight, note});
  return parts;
}
