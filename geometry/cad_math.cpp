#include "geometry/cad_math.h"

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
