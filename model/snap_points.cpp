/*
 * Turns elements into snap candidates appended to the caller's vector, which is neither cleared
 * nor rid of duplicates here. Points and texts give their position directly; lines, arcs and
 * circles are first reduced to a Shape, and the geometry functions work on that. Crossings take
 * the same route with two Shapes. Points found on a full circle pass through AddOnArc, which keeps
 * those within the sweep.
 */
#include "model/snap_points.h"

#include <utility>

#include "model/drawing.h"

namespace {

// A line as a segment, an arc or a circle as its circle from start through
// sweep (2π for a circle).
struct Shape {
  bool segment = false;
  Location a, b;  // the segment's ends, or the arc's start and end points
  Location centre;
  double radius = 0.0, start = 0.0, sweep = 0.0;
  bool whole = false;  // a circle
};

// Expects a freshly made Shape, because each case writes only the fields it needs: a circle, for
// example, relies on start being 0 already. False means the type has no such form.
bool ShapeOf(const DwgElement* element, Shape* s) {
  switch (element->GetType()) {
    case TypeLine: {
      const auto* line = static_cast<const LineElem*>(element);
      s->segment = true;
      s->a = line->GetPosition();
      s->b = line->GetEndPoint();
      return true;
    }
    case TypeArc: {
      const auto* arc = static_cast<const ArcElem*>(element);
      Location centre = arc->GetPosition();
      double length = 0.0;
      ArcParms(&centre, arc->GetStartAngle(), arc->GetEndAngle(), arc->GetRadius(), &s->a, &s->b, &s->sweep, &length);
      s->centre = centre;
      s->radius = arc->GetRadius();
      s->start = arc->GetStartAngle();
      return true;
    }
    case TypeCircle: {
      const auto* circle = static_cast<const CircleElem*>(element);
      s->centre = circle->GetPosition();
      s->radius = circle->GetRadius();
      // A full turn from 0 lets the quadrant and nearest-point calls take a circle as an arc;
      // whole marks it where ends, a midpoint or an angle test make no sense.
      s->sweep = pi * 2.0;
      s->whole = true;
      return true;
    }
    default: return false;
  }
}

void Add(std::vector<SnapCandidate>* out, const Location& at, SnapKind kind) { out->push_back({at, kind}); }

// The points among n that lie on the shape's arc.
void AddOnArc(std::vector<SnapCandidate>* out, const Shape& s, const Location* points, int n, SnapKind kind) {
  for (int i = 0; i < n; ++i) {
    const Location& p = points[i];
    // Only the direction from the centre is tested, so the points must already lie on the circle.
    if (s.whole || AngleOnArc(Angle(s.centre.GetX(), s.centre.GetY(), p.GetX(), p.GetY()), s.start, s.sweep))
      Add(out, p, kind);
  }
}

void AddSegmentSnaps(const Shape& s, unsigned kinds, const Location& pointer, const Location* from,
                     std::vector<SnapCandidate>* out) {
  if (kinds & SnapBit(SnapKindEnd)) {
    Add(out, s.a, SnapKindEnd);
    Add(out, s.b, SnapKindEnd);
  }
  if (kinds & SnapBit(SnapKindMid))
    Add(out, Location((s.a.GetX() + s.b.GetX()) / 2.0, (s.a.GetY() + s.b.GetY()) / 2.0), SnapKindMid);
  Location foot;
  if ((kinds & SnapBit(SnapKindPerpendicular)) && from && PerpendicularOnSegment(*from, s.a, s.b, &foot))
    Add(out, foot, SnapKindPerpendicular);
  if (kinds & SnapBit(SnapKindNearest)) Add(out, NearestOnSegment(pointer, s.a, s.b), SnapKindNearest);
}

void AddCurveSnaps(const Shape& s, unsigned kinds, const Location& pointer, const Location* from,
                   std::vector<SnapCandidate>* out) {
  if (!s.whole && (kinds & SnapBit(SnapKindEnd))) {
    Add(out, s.a, SnapKindEnd);
    Add(out, s.b, SnapKindEnd);
  }
  if (!s.whole && (kinds & SnapBit(SnapKindMid)))
    Add(out, ArcMidpoint(s.centre, s.radius, s.start, s.sweep), SnapKindMid);
  if (kinds & SnapBit(SnapKindCentre)) Add(out, s.centre, SnapKindCentre);
  // One buffer serves several kinds in turn: Add copies a point out before the next call
  // overwrites it.
  Location points[4];
  if (kinds & SnapBit(SnapKindQuadrant)) {
    const int n = QuadrantsOnArc(s.centre, s.radius, s.start, s.sweep, points);
    for (int i = 0; i < n; ++i) Add(out, points[i], SnapKindQuadrant);
  }
  // The inner call fills points and returns their number before AddOnArc starts reading them.
  if (from && (kinds & SnapBit(SnapKindPerpendicular)))
    AddOnArc(out, s, points, PerpendicularsOnCircle(*from, s.centre, s.radius, points), SnapKindPerpendicular);
  if (from && (kinds & SnapBit(SnapKindTangent)))
    AddOnArc(out, s, points, TangentPoints(*from, s.centre, s.radius, points), SnapKindTangent);
  if ((kinds & SnapBit(SnapKindNearest)) && NearestOnArc(pointer, s.centre, s.radius, s.start, s.sweep, points))
    Add(out, points[0], SnapKindNearest);
}

}  // namespace

void AddElementSnaps(const DwgElement* element, unsigned kinds, const Location& pointer, const Location* from,
                     std::vector<SnapCandidate>* out) {
  if (element->GetDelete()) return;
  switch (element->GetType()) {
    case TypePoint:
      if (kinds & SnapBit(SnapKindNode)) Add(out, element->GetPosition(), SnapKindNode);
      return;
    case TypeText:
      if (kinds & SnapBit(SnapKindInsertion)) Add(out, element->GetPosition(), SnapKindInsertion);
      return;
    default: break;
  }
  Shape s;
  if (!ShapeOf(element, &s)) return;
  if (s.segment) {
    AddSegmentSnaps(s, kinds, pointer, from, out);
  } else {
    AddCurveSnaps(s, kinds, pointer, from, out);
  }
}

// Has to accept the same types as ShapeOf; the deletion test is here because ShapeOf makes none.
bool Crossable(const DwgElement* element) {
  const int type = element->GetType();
  return !element->GetDelete() && (type == TypeLine || type == TypeArc || type == TypeCircle);
}

void AddIntersections(const DwgElement* a, const DwgElement* b, std::vector<SnapCandidate>* out) {
  Shape s, t;
  if (!Crossable(a) || !Crossable(b) || !ShapeOf(a, &s) || !ShapeOf(b, &t)) return;
  // Crossing is symmetric, so a curve and a segment are swapped to leave the segment in s, and the
  // mixed case needs writing only once.
  if (!s.segment && t.segment) std::swap(s, t);
  Location points[2];
  if (s.segment && t.segment) {
    if (SegmentsCross(s.a, s.b, t.a, t.b, points)) Add(out, points[0], SnapKindIntersection);
    return;
  }
  if (s.segment) {
    AddOnArc(out, t, points, SegmentMeetsCircle(s.a, s.b, t.centre, t.radius, points), SnapKindIntersection);
    return;
  }
  // Two curves: the points on both arcs.
  std::vector<SnapCandidate> onFirst;
  // Circles of radius 5 about (0,0) and (6,0) meet at (3,4) and (3,-4). If s is the upper half of
  // the first, only (3,4) reaches onFirst, and it is then tested against t.
  AddOnArc(&onFirst, s, points, CirclesMeet(s.centre, s.radius, t.centre, t.radius, points), SnapKindIntersection);
  for (const SnapCandidate& c : onFirst) AddOnArc(out, t, &c.at, 1, SnapKindIntersection);
}
