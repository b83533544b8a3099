#include "input/object_snap.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "input/typed_answer.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "render/view_index.h"
#include "render/win_gdi.h"

SnapKind OneShotSnap = SnapKindCount;

namespace {

constexpr const char* Keywords[SnapKindCount] = {"END", "MID", "CEN", "QUA", "INT", "PER", "TAN", "NEA", "NOD", "INS"};

// Whether the element's extent meets the box (a text's insertion point is
// tested by distance later: every text is taken).
bool ExtentMeets(const DwgElement* e, const view_index::Box& box) {
  double xmin, ymin, xmax, ymax;
  const Location& at = e->GetPosition();
  switch (e->GetType()) {
    case TypeLine: {
      const Location& end = static_cast<const LineElem*>(e)->GetEndPoint();
      xmin = std::min(at.GetX(), end.GetX());
      xmax = std::max(at.GetX(), end.GetX());
      ymin = std::min(at.GetY(), end.GetY());
      ymax = std::max(at.GetY(), end.GetY());
      break;
    }
    case TypeArc: {
      const auto* arc = static_cast<const ArcElem*>(e);
      ArcExtents(at.GetX(), at.GetY(), arc->GetRadius(), arc->GetStartAngle(), arc->GetEndAngle(), &xmin, &ymin, &xmax,
                 &ymax);
      break;
    }
    case TypeCircle: {
      const double r = static_cast<const CircleElem*>(e)->GetRadius();
      xmin = at.GetX() - r;
      xmax = at.GetX() + r;
      ymin = at.GetY() - r;
      ymax = at.GetY() + r;
      break;
    }
    case TypeText: return true;
    default: xmin = xmax = at.GetX(), ymin = ymax = at.GetY(); break;
  }
  return xmin <= box.xmax && xmax >= box.xmin && ymin <= box.ymax && ymax >= box.ymin;
}

// The elements whose extent meets the square of half-side h about p, found
// through the view index when it holds the figure, else by a walk. An arc's
// extent is its own box: its centre snaps only with the arc near.
void ElementsAround(Drawing* dwg, const Location& p, double h, std::vector<DwgElement*>* out) {
  out->clear();
  Group* figure = dwg->GetCurrFigure();
  if (!figure) return;
  const view_index::Box box{p.GetX() - h, p.GetY() - h, p.GetX() + h, p.GetY() + h};
  if (hMainWnd && dwg == drawing) BuildViewIndex(hMainWnd, dwg);
  if (UseViewIndex && view_index::ElementsNear(dwg, figure, box, out)) {
    // The index lists some more (its boxes hold the pen's reach).
    std::erase_if(*out, [&box](const DwgElement* e) { return e->GetDelete() || !ExtentMeets(e, box); });
    return;
  }
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
    auto* element = static_cast<DwgElement*>(e);
    if (!element->GetDelete() && ExtentMeets(element, box)) out->push_back(element);
  }
}

double Distance2(const Location& a, const Location& b) {
  const double dx = a.GetX() - b.GetX(), dy = a.GetY() - b.GetY();
  return dx * dx + dy * dy;
}

// The best candidate so far: nearest, then the kind listed first.
struct Best {
  SnapCandidate candidate{};
  double distance2 = std::numeric_limits<double>::infinity();
  bool found = false;

  void Offer(const SnapCandidate& c, const Location& pointer) {
    const double d2 = Distance2(c.at, pointer);
    const bool better = found ? d2 < distance2 || (d2 == distance2 && c.kind < candidate.kind) : d2 <= distance2;
    if (better) {
      candidate = c;
      distance2 = d2;
      found = true;
    }
  }
};

// Whether a crossing whose distance² from the pointer is about d2 (as the
// quick test of two lines computes it) may beat the best: nearer by more
// than rounding, or as near as a kind listed after intersections. Crossings
// nearer by no more than rounding than one found already are not computed
// again, so that many lines through one spot stay quick.
bool MayBeat(const Best& best, double d2) {
  constexpr double kRounding = 1e-9;
  if (!best.found) return d2 <= best.distance2 * (1.0 + kRounding);
  if (best.candidate.kind > SnapKindIntersection) return d2 <= best.distance2 * (1.0 + kRounding);
  return d2 < best.distance2 * (1.0 - kRounding);
}

// A segment as its start and direction, for the quick test of crossings.
struct Segment {
  const DwgElement* element;
  double x, y, dx, dy;
};

// The crossings near the pointer. Two segments are first crossed as lines
// with a few products; only a crossing that may beat the best is computed
// exactly.
void OfferIntersections(const std::vector<DwgElement*>& near, const Location& pointer, double aperture, Best* best) {
  std::vector<Segment> segments;
  std::vector<const DwgElement*> curves;
  const double px = pointer.GetX(), py = pointer.GetY();
  for (const DwgElement* e : near) {
    if (!Crossable(e)) continue;
    if (e->GetType() == TypeLine) {
      const auto* line = static_cast<const LineElem*>(e);
      const Location &a = line->GetPosition(), &b = line->GetEndPoint();
      const Location n = NearestOnSegment(pointer, a, b);
      if (Distance2(n, pointer) > aperture * aperture) continue;
      segments.push_back({e, a.GetX(), a.GetY(), b.GetX() - a.GetX(), b.GetY() - a.GetY()});
    } else {
      curves.push_back(e);
    }
  }
  std::vector<SnapCandidate> found;
  const auto offerAll = [&] {
    for (const SnapCandidate& c : found) best->Offer(c, pointer);
    found.clear();
  };
  for (size_t j = 1; j < segments.size(); ++j) {
    const Segment& b = segments[j];
    for (size_t i = 0; i < j; ++i) {
      const Segment& a = segments[i];
      const double den = a.dx * b.dy - a.dy * b.dx;
      if (den == 0.0) continue;
      const double t = ((b.x - a.x) * b.dy - (b.y - a.y) * b.dx) / den;
      const double cx = a.x + t * a.dx - px, cy = a.y + t * a.dy - py;
      if (!MayBeat(*best, cx * cx + cy * cy)) continue;
      AddIntersections(a.element, b.element, &found);
      offerAll();
    }
  }
  for (size_t j = 0; j < curves.size(); ++j) {
    for (const Segment& s : segments) AddIntersections(s.element, curves[j], &found);
    for (size_t i = 0; i < j; ++i) AddIntersections(curves[i], curves[j], &found);
    offerAll();
  }
}

SnapKind SeedKind(int mode) {
  switch (mode) {
    case SnapEnd: return SnapKindEnd;
    case SnapCenter: return SnapKindCentre;
    default: return SnapKindNode;
  }
}

// The unit vector at an angle in degrees; exact along the axes.
void UnitAt(double degrees, double* dx, double* dy) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a == 0.0 || a == 90.0 || a == 180.0 || a == 270.0) {
    *dx = a == 0.0 ? 1.0 : a == 180.0 ? -1.0 : 0.0;
    *dy = a == 90.0 ? 1.0 : a == 270.0 ? -1.0 : 0.0;
    return;
  }
  *dx = std::cos(dtr(a));
  *dy = std::sin(dtr(a));
}

// The point at distance along the unit ray from base; a coordinate the ray
// does not change stays exactly the base's.
Location OnRay(const Location& base, double dx, double dy, double distance) {
  return Location(dx == 0.0 ? base.GetX() : base.GetX() + distance * dx,
                  dy == 0.0 ? base.GetY() : base.GetY() + distance * dy);
}

bool Ortho(const Location& base, const Location& p, AidedPoint* r) {
  const double vx = p.GetX() - base.GetX(), vy = p.GetY() - base.GetY();
  if (vx == 0.0 && vy == 0.0) return false;
  const bool horizontal = std::fabs(vx) >= std::fabs(vy);
  r->at = horizontal ? Location(p.GetX(), base.GetY()) : Location(base.GetX(), p.GetY());
  r->rayDegrees = horizontal ? (vx >= 0 ? 0.0 : 180.0) : (vy >= 0 ? 90.0 : 270.0);
  UnitAt(r->rayDegrees, &r->rayX, &r->rayY);
  r->aid = PointAid::Ortho;
  return true;
}

bool Polar(const Location& base, const Location& p, double aperture, AidedPoint* r) {
  const double vx = p.GetX() - base.GetX(), vy = p.GetY() - base.GetY();
  if (vx == 0.0 && vy == 0.0) return false;
  const double increment = Aids.polarIncrement;
  double degrees = std::round(rtd(std::atan2(vy, vx)) / increment) * increment;
  if (degrees < 0) degrees += 360.0;
  double dx, dy;
  UnitAt(degrees, &dx, &dy);
  const double along = vx * dx + vy * dy;
  if (!(along > 0.0) || std::fabs(vx * dy - vy * dx) > aperture) return false;
  r->at = OnRay(base, dx, dy, along);
  r->rayX = dx;
  r->rayY = dy;
  r->rayDegrees = degrees;
  r->aid = PointAid::Polar;
  return true;
}

// The element snap of a click is the drawing's own; while the pointer moves
// the same first touched element is found through the view index, which
// lists every element a pick box can touch in figure order.
bool SeedSnap(Drawing* dwg, int mode, AidUse use, double* x, double* y) {
  if (use == AidUse::Click) return dwg->ElemSnap(mode, x, y) == 1;
  double h = dwg->GetPickAperture() / 2.0;
  LogicalToWorldDistance(&h);
  const Location pointer(*x, *y);
  std::vector<DwgElement*> near;
  ElementsAround(dwg, pointer, h, &near);
  Location c1(*x - h, *y - h), c2(*x + h, *y + h);
  for (DwgElement* e : near)
    if (!e->GetDelete() && e->Select(dwg, &c1, &c2) == 1) return e->Snap(mode, x, y) == 1;
  return false;
}

double ApertureWorld() {
  double h = Aids.aperture;
  LogicalToWorldDistance(&h);
  return h;
}

struct Ray {
  bool held = false;
  Location base;
  double dx = 0.0, dy = 0.0;
} HeldBandRay;

}  // namespace

bool SnapKeyword(const char* word, SnapKind* kind) {
  for (int k = 0; k < SnapKindCount; ++k) {
    if (strcasecmp(word, Keywords[k]) == 0) {
      *kind = static_cast<SnapKind>(k);
      return true;
    }
  }
  return false;
}

const char* SnapKeywordOf(SnapKind kind) { return kind < SnapKindCount ? Keywords[kind] : ""; }

bool NearestSnap(Drawing* dwg, unsigned kinds, const Location& pointer, double aperture, const Location* from,
                 SnapCandidate* found) {
  if (!dwg || !kinds || !(aperture >= 0.0) || !std::isfinite(aperture)) return false;
  std::vector<DwgElement*> near;
  ElementsAround(dwg, pointer, aperture, &near);
  Best best;
  best.distance2 = aperture * aperture;
  std::vector<SnapCandidate> candidates;
  for (const DwgElement* e : near) {
    candidates.clear();
    AddElementSnaps(e, kinds, pointer, from, &candidates);
    for (const SnapCandidate& c : candidates) best.Offer(c, pointer);
  }
  if (kinds & SnapBit(SnapKindIntersection)) OfferIntersections(near, pointer, aperture, &best);
  if (!best.found) return false;
  *found = best.candidate;
  return true;
}

AidedPoint AidPoint(Drawing* dwg, int seedMode, const Location& pointer, const Location* base, AidUse use) {
  AidedPoint r;
  r.at = pointer;
  const unsigned kinds = OneShotSnap != SnapKindCount ? SnapBit(OneShotSnap) : Aids.SnapsInForce();
  const double aperture = ApertureWorld();
  // Alone, the element snap shows nothing while the pointer moves, as ever.
  if (use == AidUse::Move && !kinds) seedMode = SnapNone;
  if (dwg && (kinds || seedMode > SnapNone)) {
    Best best;
    double x = pointer.GetX(), y = pointer.GetY();
    if (seedMode > SnapNone && SeedSnap(dwg, seedMode, use, &x, &y))
      best.Offer({Location(x, y), SeedKind(seedMode)}, pointer);
    const Location from(LastPointX, LastPointY);
    SnapCandidate running;
    if (kinds && NearestSnap(dwg, kinds, pointer, aperture, &from, &running)) best.Offer(running, pointer);
    if (best.found) {
      r.at = best.candidate.at;
      r.kind = best.candidate.kind;
      r.aid = PointAid::Snap;
      return r;
    }
  }
  const Location p = Aids.gridSnap ? NearestGridPoint(pointer.GetX(), pointer.GetY()) : pointer;
  if (base && Aids.ortho && Ortho(*base, p, &r)) return r;
  if (base && Aids.polar && Polar(*base, p, aperture, &r)) return r;
  if (Aids.gridSnap) {
    r.at = p;
    r.aid = PointAid::Grid;
  }
  return r;
}

void PointTaken() { OneShotSnap = SnapKindCount; }

Location NearestGridPoint(double x, double y) {
  const auto round = [](double v, double spacing) {
    const double k = std::round(v / spacing);
    // Beyond 2^52 spacings every double is on the grid already.
    return std::isfinite(k) && std::fabs(k) < 0x1p52 ? k * spacing : v;
  };
  return Location(round(x, Aids.gridX), round(y, Aids.gridY));
}

void HoldRay(const Location& base, double dx, double dy) { HeldBandRay = {true, base, dx, dy}; }
void ReleaseRay() { HeldBandRay.held = false; }

bool HeldRay(const Location& base, double* dx, double* dy) {
  if (!HeldBandRay.held || HeldBandRay.base.GetX() != base.GetX() || HeldBandRay.base.GetY() != base.GetY())
    return false;
  *dx = HeldBandRay.dx;
  *dy = HeldBandRay.dy;
  return true;
}
