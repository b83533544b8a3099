#include "geometry/cad_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

const double pi = std::acos(-1.0);

namespace {

// The tolerance band of Equal, filled on the first call.
double upperTolerance = 1e-14;
double lowerTolerance = -1e-14;
int16_t toleranceUnset = 1;

void WidenBox(double x, double y, double* xmin, double* ymin, double* xmax, double* ymax) {
  if (*xmin > x) *xmin = x;
  if (*xmax < x) *xmax = x;
  if (*ymin > y) *ymin = y;
  if (*ymax < y) *ymax = y;
}

// Cosine and sine of an axis angle the walk in ArcExtents visits.
struct AxisPoint {
  double cos, sin;
};

// The walk's angles, by the quadrant it starts from and its step, with their
// cosines and sines worked out once. The angles are summed exactly as the walk
// sums them, and the library (not the compiler) gives their cosines and
// sines, so an axis point lands where the walk's own would, to the bit.
using AxisWalks = AxisPoint[5][4];
const AxisWalks& AxisPoints() {
  static const auto walks = [] {
    struct Table {
      AxisWalks walks;
    } table{};
    for (int16_t quadrant = 0; quadrant <= 4; ++quadrant) {
      double a = quadrant * pi / 2.0 + pi / 2.0;
      for (int step = 0; step < 4; ++step, a += pi / 2.0) {
        volatile double angle = a;
        table.walks[quadrant][step] = {std::cos(angle), std::sin(angle)};
      }
    }
    return table;
  }();
  return walks.walks;
}

}  // namespace

double rtd(double radians) { return radians * 180.0 / pi; }

double dtr(double degrees) { return degrees * pi / 180.0; }

double mod2pi(double angle) {
  double twoPi = pi * 2.0;
  return angle - std::floor(angle / twoPi) * twoPi;
}

int LineParms(Location* p1, Location* p2, double* slope, double* intercept) {
  double dx = p2->GetX() - p1->GetX();
  double dy = p2->GetY() - p1->GetY();
  if (dx == 0.0) return 0;
  *slope = dy / dx;
  *intercept = p1->GetY() - p1->GetX() * *slope;
  return 1;
}

int LineLineIntx(int bounded, Location* a1, Location* a2, Location* b1, Location* b2, Location* out) {
  double m1 = 0.0, k1 = 0.0, m2 = 0.0, k2 = 0.0;
  bool aSloped = LineParms(a1, a2, &m1, &k1) != 0;
  bool bSloped = LineParms(b1, b2, &m2, &k2) != 0;
  if (!aSloped && !bSloped) return 0;
  if (aSloped && bSloped && m1 == m2) return 0;
  if (!aSloped) {
    out->SetX(a1->GetX());
    out->SetY(out->GetX() * m2 + k2);
  } else if (!bSloped) {
    out->SetX(b1->GetX());
    out->SetY(out->GetX() * m1 + k1);
  } else {
    out->SetX((k1 - k2) / (m2 - m1));
    out->SetY(out->GetX() * m1 + k1);
  }
  if (!bounded) return 1;
  return PointInBox(out, a1, a2) && PointInBox(out, b1, b2) ? 1 : 0;
}

int PointInBox(Location* p, Location* c1, Location* c2) {
  double x = p->GetX();
  double y = p->GetY();
  if ((x < c1->GetX() && x < c2->GetX()) || (x > c1->GetX() && x > c2->GetX())) return 0;
  if ((y < c1->GetY() && y < c2->GetY()) || (y > c1->GetY() && y > c2->GetY())) return 0;
  return 1;
}

double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double Distance(Location* a, Location* b) { return Distance(a->GetX(), a->GetY(), b->GetX(), b->GetY()); }

double Angle(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  if (dx == 0.0 && dy == 0.0) return 0.0;
  return std::atan2(dy, dx);
}

double Angle(Location* from, Location* to) { return Angle(from->GetX(), from->GetY(), to->GetX(), to->GetY()); }

namespace {

// ArcExtents with the cosine and sine of start, and, when ends is set, those
// of end as given (ends[0] and ends[1]).
void ArcBox(double cx, double cy, double radius, double start, double end, double cosStart, double sinStart,
            const double* ends, double* xmin, double* ymin, double* xmax, double* ymax) {
  double x = cx + radius * cosStart;
  double y = cy + radius * sinStart;
  *xmin = *xmax = x;
  *ymin = *ymax = y;
  const double given = end;
  start = mod2pi(start);
  end = mod2pi(end);
  if (end < start) end += pi * 2.0;
  // The first axis angle strictly above start. start / (π/2) lies in [0, 4]
  // for any finite angle mod2pi can reduce exactly; an angle it cannot (not
  // finite, or too large to have a fraction) is taken as 0 here.
  double quarters = start / (pi / 2.0);
  int16_t quadrant = quarters >= 0.0 && quarters <= 4.0 ? static_cast<int16_t>(quarters) : 0;
  // A sweep below one turn holds at most four axis points; the count also
  // stops the walk when end is no angle of one turn (a damaged drawing).
  const AxisPoint* points = AxisPoints()[quadrant];
  double a = quadrant * pi / 2.0 + pi / 2.0;
  for (int axisPoints = 0; axisPoints < 4 && a < end; ++axisPoints, a += pi / 2.0) {
    WidenBox(cx + radius * points[axisPoints].cos, cy + radius * points[axisPoints].sin, xmin, ymin, xmax, ymax);
  }
  // The end's point comes from its angle within the turn, as the walk's do;
  // an end already within it (to the bit) has the caller's cosine and sine.
  if (ends && std::bit_cast<uint64_t>(end) == std::bit_cast<uint64_t>(given)) {
    WidenBox(cx + radius * ends[0], cy + radius * ends[1], xmin, ymin, xmax, ymax);
  } else {
    WidenBox(cx + radius * std::cos(end), cy + radius * std::sin(end), xmin, ymin, xmax, ymax);
  }
}

}  // namespace

void ArcExtents(double cx, double cy, double radius, double start, double end, double* xmin, double* ymin, double* xmax,
                double* ymax) {
  ArcBox(cx, cy, radius, start, end, std::cos(start), std::sin(start), nullptr, xmin, ymin, xmax, ymax);
}

void ArcExtents(double cx, double cy, double radius, double start, double end, double cosStart, double sinStart,
                double cosEnd, double sinEnd, double* xmin, double* ymin, double* xmax, double* ymax) {
  const double ends[2] = {cosEnd, sinEnd};
  ArcBox(cx, cy, radius, start, end, cosStart, sinStart, ends, xmin, ymin, xmax, ymax);
}

int LineArcIntx(int bounded, Location* centre, double start, double end, double radius, Location* l1, Location* l2,
                Location* i1, Location* i2) {
  Location startPoint, endPoint;
  double sweep = 0.0, length = 0.0;
  ArcParms(centre, start, end, radius, &startPoint, &endPoint, &sweep, &length);

  double cx = centre->GetX();
  double cy = centre->GetY();
  bool vertical = l1->GetX() == l2->GetX();
  double a, b, c;
  double m = 0.0, k = 0.0;
  if (vertical) {
    a = 1.0;
    b = cy * (-2.0);
    c = std::pow(l1->GetX() - cx, 2.0) + cy * cy - radius * radius;
  } else {
    m = (l2->GetY() - l1->GetY()) / (l2->GetX() - l1->GetX());
    k = l1->GetY() - l1->GetX() * m;
    a = m * m + 1.0;
    b = (k - cy) * (m * 2.0) - cx * 2.0;
    c = cx * cx + std::pow(k - cy, 2.0) - radius * radius;
  }
  double d = b * b - a * 4.0 * c;
  if (Equal(d, 0.0)) d = 0.0;

  // A root at parameter t: y = t on the vertical line, else x = t.
  auto place = [&](double t, Location* root) {
    if (vertical) {
      root->SetX(l1->GetX());
      root->SetY(t);
    } else {
      root->SetX(t);
      root->SetY(t * m + k);
    }
  };
  bool first = false, second = false;
  if (d >= 0.0) {
    d = std::sqrt(d);
    place((d - b) / (a * 2.0), i1);
    first = true;
  }
  if (d > 0.0) {
    place(-(d + b) / (a * 2.0), i2);
    second = true;
  }
  if (bounded) {
    auto onBoth = [&](Location* root) {
      return PointOnLine(l1, l2, root) && PointOnArc(centre, &startPoint, root, sweep, radius);
    };
    if (first) first = onBoth(i1);
    if (second) second = onBoth(i2);
  }
  if (second && i1->GetX() == i2->GetX() && i1->GetY() == i2->GetY()) second = false;
  if (second && !first) *i1 = *i2;
  return first && second ? 2 : (first || second ? 1 : 0);
}

int ArcParms(Location* centre, double start, double end, double radius, Location* startPoint, Location* endPoint,
             double* sweep, double* length) {
  startPoint->SetX(centre->GetX() + radius * std::cos(start));
  startPoint->SetY(centre->GetY() + radius * std::sin(start));
  endPoint->SetX(centre->GetX() + radius * std::cos(end));
  endPoint->SetY(centre->GetY() + radius * std::sin(end));
  *sweep = end - start;
  if (Equal(*sweep, 0.0)) *sweep = 0.0;
  if (*sweep <= 0.0) *sweep += pi * 2.0;
  *length = *sweep * radius;
  return 1;
}

int PointOnLine(Location* a, Location* b, Location* p) {
  double e = std::fabs(Distance(a, p) + Distance(b, p) - Distance(a, b));
  return Equal(e, 0.0);
}

int PointOnArc(Location* centre, Location* startPoint, Location* p, double sweep, double radius) {
  if (!Equal(Distance(centre, p), radius)) return 0;
  double a1 = Angle(centre, startPoint);
  double a2 = Angle(centre, p);
  double d = a2 - a1;
  if (d < 0.0) d += pi * 2.0;
  return d <= sweep ? 1 : 0;
}

int Equal(double a, double b) {
  if (toleranceUnset) {
    toleranceUnset = 0;
    upperTolerance = 1.0 / std::pow(10.0, 14.0);
    lowerTolerance = -1.0 / std::pow(10.0, 14.0);
  }
  if (b < lowerTolerance || b > upperTolerance) {
    double r = a / b + (-1.0);
    return lowerTolerance < r && r < upperTolerance ? 1 : 0;
  }
  return lowerTolerance < a && a < upperTolerance ? 1 : 0;
}

void Rotate(double cx, double cy, double angle, double* x, double* y) {
  // Runs of points turn by one angle (a selection, a text's corners): its
  // cosine and sine are kept for the next point, for the same bits only.
  static uint64_t keptAngle = std::bit_cast<uint64_t>(0.0);
  static double c = 1.0, s = 0.0;
  if (std::bit_cast<uint64_t>(angle) != keptAngle) {
    keptAngle = std::bit_cast<uint64_t>(angle);
    c = std::cos(angle);
    s = std::sin(angle);
  }
  double dx = *x - cx;
  double dy = *y - cy;
  *x = cx + (dx * c - dy * s);
  *y = cy + (dx * s + dy * c);
}

// --- Exact points on lines, circles and arcs --------------------------------

namespace {

// Relative slack for roots that rounding puts a hair outside a segment, an
// arc or a tangency.
constexpr double kSlack = 1e-12;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool Positive(double radius) { return std::isfinite(radius) && radius > 0.0; }

bool FinitePoint(const Location& p) { return std::isfinite(p.GetX()) && std::isfinite(p.GetY()); }

bool WithinUnit(double t) { return t >= -kSlack && t <= 1.0 + kSlack; }

// The point at t along a-b. A vertical or horizontal segment keeps its
// constant coordinate exactly, and the ends are the ends themselves.
Location Along(const Location& a, const Location& b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  const double dx = b.GetX() - a.GetX(), dy = b.GetY() - a.GetY();
  const double x = dx == 0.0 ? a.GetX() : a.GetX() + t * dx;
  const double y = dy == 0.0 ? a.GetY() : a.GetY() + t * dy;
  return Location(x, y);
}

// The point at distance from the centre toward (vx, vy), whose length is
// length; an axis direction keeps the centre's other coordinate exactly.
Location Toward(const Location& centre, double vx, double vy, double length, double distance) {
  const double f = distance / length;
  const double x = vx == 0.0 ? centre.GetX() : centre.GetX() + vx * f;
  const double y = vy == 0.0 ? centre.GetY() : centre.GetY() + vy * f;
  return Location(x, y);
}

// Keeps the finite points among n, in order; returns how many.
int KeepFinite(Location* points, int n) {
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (FinitePoint(points[i])) points[kept++] = points[i];
  return kept;
}

}  // namespace

bool AngleOnArc(double angle, double start, double sweep) {
  const double d = mod2pi(angle - start);
  return d <= sweep + kSlack || d >= pi * 2.0 - kSlack;
}

Location PointAtAngle(const Location& centre, double radius, double angle) {
  return Location(centre.GetX() + radius * std::cos(angle), centre.GetY() + radius * std::sin(angle));
}

namespace {

// Where the lines through a1-a2 and b1-b2 meet; within both segments when
// segments is set.
int LinesCross(const Location& a1, const Location& a2, const Location& b1, const Location& b2, bool segments,
               Location* out) {
  const double ax = a2.GetX() - a1.GetX(), ay = a2.GetY() - a1.GetY();
  const double bx = b2.GetX() - b1.GetX(), by = b2.GetY() - b1.GetY();
  const double den = Cross(ax, ay, bx, by);
  const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
  if (!(std::fabs(den) > kSlack * scale)) return 0;  // parallel, coincident or a zero length
  const double ox = b1.GetX() - a1.GetX(), oy = b1.GetY() - a1.GetY();
  const double t = Cross(ox, oy, bx, by) / den;
  const double u = Cross(ox, oy, ax, ay) / den;
  if (segments && (!WithinUnit(t) || !WithinUnit(u))) return 0;
  Location p = Along(a1, a2, t);
  // The other line's constant coordinate, or its end, is exact too.
  const Location q = Along(b1, b2, u);
  const bool atEnd = u == 0.0 || u == 1.0;
  if (bx == 0.0 || atEnd) p.SetX(q.GetX());
  if (by == 0.0 || atEnd) p.SetY(q.GetY());
  *out = p;
  return KeepFinite(out, 1);
}

// Where the line through a-b meets the circle, in the line's direction;
// within the segment when segment is set.
int LineCircle(const Location& a, const Location& b, const Location& centre, double radius, bool segment,
               Location out[2]) {
  if (!Positive(radius)) return 0;
  const double dx = b.GetX() - a.GetX(), dy = b.GetY() - a.GetY();
  const double len2 = dx * dx + dy * dy;
  if (!(len2 > 0.0)) return 0;
  const double t0 = ((centre.GetX() - a.GetX()) * dx + (centre.GetY() - a.GetY()) * dy) / len2;
  const Location foot = Along(a, b, t0);
  const double off = Distance(foot.GetX(), foot.GetY(), centre.GetX(), centre.GetY());
  const double r2 = radius * radius;
  const double h2 = (radius - off) * (radius + off);
  if (h2 < -kSlack * r2) return 0;
  int n = 0;
  if (h2 <= kSlack * r2) {
    if (!segment || WithinUnit(t0)) out[n++] = foot;
    return KeepFinite(out, n);
  }
  const double h = std::sqrt(h2 / len2);
  for (double t : {t0 - h, t0 + h})
    if (!segment || WithinUnit(t)) out[n++] = Along(a, b, t);
  return KeepFinite(out, n);
}

}  // namespace

int SegmentsCross(const Location& a1, const Location& a2, const Location& b1, const Location& b2, Location* out) {
  return LinesCross(a1, a2, b1, b2, true, out);
}

int LinesMeet(const Location& a1, const Location& a2, const Location& b1, const Location& b2, Location* out) {
  return LinesCross(a1, a2, b1, b2, false, out);
}

int SegmentMeetsCircle(const Location& a, const Location& b, const Location& centre, double radius, Location out[2]) {
  return LineCircle(a, b, centre, radius, true, out);
}

int LineMeetsCircle(const Location& a, const Location& b, const Location& centre, double radius, Location out[2]) {
  return LineCircle(a, b, centre, radius, false, out);
}

int CirclesMeet(const Location& c1, double r1, const Location& c2, double r2, Location out[2]) {
  if (!Positive(r1) || !Positive(r2)) return 0;
  const double dx = c2.GetX() - c1.GetX(), dy = c2.GetY() - c1.GetY();
  const double d = std::hypot(dx, dy);
  if (!(d > 0.0) || !std::isfinite(d)) return 0;
  const double sum = r1 + r2, diff = std::fabs(r1 - r2);
  const double slack = kSlack * sum;
  if (std::fabs(d - sum) <= slack) {
    out[0] = Toward(c1, dx, dy, d, r1);
    return KeepFinite(out, 1);
  }
  if (std::fabs(d - diff) <= slack) {
    out[0] = Toward(c1, dx, dy, d, r1 > r2 ? r1 : -r1);
    return KeepFinite(out, 1);
  }
  if (d > sum || d < diff) return 0;
  const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
  const double mx = c1.GetX() + dx * (along / d), my = c1.GetY() + dy * (along / d);
  const double hx = -dy * (h / d), hy = dx * (h / d);
  out[0] = Location(mx + hx, dx == 0.0 ? my : my + hy);
  out[1] = Location(mx - hx, dx == 0.0 ? my : my - hy);
  if (dy == 0.0) {
    out[0].SetX(mx);
    out[1].SetX(mx);
  }
  return KeepFinite(out, 2);
}

int PerpendicularOnSegment(const Location& p, const Location& a, const Location& b, Location* out) {
  const double dx = b.GetX() - a.GetX(), dy = b.GetY() - a.GetY();
  const double len2 = dx * dx + dy * dy;
  if (!(len2 > 0.0)) return 0;
  const double t = ((p.GetX() - a.GetX()) * dx + (p.GetY() - a.GetY()) * dy) / len2;
  if (!WithinUnit(t)) return 0;
  *out = Along(a, b, t);
  return KeepFinite(out, 1);
}

int PerpendicularsOnCircle(const Location& p, const Location& centre, double radius, Location out[2]) {
  if (!Positive(radius)) return 0;
  const double vx = p.GetX() - centre.GetX(), vy = p.GetY() - centre.GetY();
  const double d = std::hypot(vx, vy);
  if (!(d > 0.0)) return 0;
  out[0] = Toward(centre, vx, vy, d, radius);
  out[1] = Toward(centre, vx, vy, d, -radius);
  return KeepFinite(out, 2);
}

int TangentPoints(const Location& p, const Location& centre, double radius, Location out[2]) {
  if (!Positive(radius)) return 0;
  const double vx = p.GetX() - centre.GetX(), vy = p.GetY() - centre.GetY();
  const double d = std::hypot(vx, vy);
  if (!std::isfinite(d) || d < radius * (1.0 - kSlack)) return 0;
  if (d <= radius * (1.0 + kSlack)) {
    out[0] = p;
    return 1;
  }
  // From the centre: radius²/d along p's direction, and r·√(d² − r²)/d across.
  const double along = radius / d * (radius / d);
  const double across = radius / d * (std::sqrt((d - radius) * (d + radius)) / d);
  const double cx = centre.GetX(), cy = centre.GetY();
  out[0] = Location(cx + vx * along - vy * across, cy + vy * along + vx * across);
  out[1] = Location(cx + vx * along + vy * across, cy + vy * along - vx * across);
  return KeepFinite(out, 2);
}

Location NearestOnSegment(const Location& p, const Location& a, const Location& b) {
  const double dx = b.GetX() - a.GetX(), dy = b.GetY() - a.GetY();
  const double len2 = dx * dx + dy * dy;
  if (!(len2 > 0.0)) return a;
  const double t = ((p.GetX() - a.GetX()) * dx + (p.GetY() - a.GetY()) * dy) / len2;
  return Along(a, b, std::clamp(t, 0.0, 1.0));
}

int NearestOnArc(const Location& p, const Location& centre, double radius, double start, double sweep, Location* out) {
  if (!Positive(radius)) return 0;
  const double vx = p.GetX() - centre.GetX(), vy = p.GetY() - centre.GetY();
  const double d = std::hypot(vx, vy);
  if (!(d > 0.0)) {
    *out = PointAtAngle(centre, radius, start);
  } else if (AngleOnArc(std::atan2(vy, vx), start, sweep)) {
    *out = Toward(centre, vx, vy, d, radius);
  } else {
    const Location s = PointAtAngle(centre, radius, start), e = PointAtAngle(centre, radius, start + sweep);
    *out = Distance(p.GetX(), p.GetY(), s.GetX(), s.GetY()) <= Distance(p.GetX(), p.GetY(), e.GetX(), e.GetY()) ? s : e;
  }
  return KeepFinite(out, 1);
}

int QuadrantsOnArc(const Location& centre, double radius, double start, double sweep, Location out[4]) {
  if (!Positive(radius)) return 0;
  const double cx = centre.GetX(), cy = centre.GetY();
  const Location quarters[4] = {{cx + radius, cy}, {cx, cy + radius}, {cx - radius, cy}, {cx, cy - radius}};
  int n = 0;
  for (int k = 0; k < 4; ++k)
    if (AngleOnArc(pi / 2.0 * k, start, sweep)) out[n++] = quarters[k];
  return KeepFinite(out, n);
}

Location ArcMidpoint(const Location& centre, double radius, double start, double sweep) {
  return PointAtAngle(centre, radius, start + sweep / 2.0);
}
