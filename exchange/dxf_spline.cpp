// Splines as lines: de Boor's evaluation of a (rational) B-spline, each knot
// span halved until its chords keep close to the curve; a spline given by
// fit points first becomes the B-spline through them.
#include "exchange/dxf_spline.h"

#include <algorithm>
#include <cmath>

namespace dxf_exchange {
namespace {

constexpr int MaxDegree = 25;
constexpr int MaxHalvings = 14;
constexpr double Tolerance = 0.001;    // of the curve's extent
constexpr size_t MaxPoints = 4000000;  // as many as the import takes elements: a damaged spline stops there

bool Finite(const Point2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Knots fit n control points of degree p when there are n + p + 1 of them,
// finite, never decreasing, with a span to draw.
bool KnotsFit(const std::vector<double>& u, size_t n, int p) {
  if (u.size() != n + static_cast<size_t>(p) + 1) return false;
  for (size_t i = 0; i < u.size(); ++i)
    if (!std::isfinite(u[i]) || (i > 0 && u[i] < u[i - 1])) return false;
  return u[static_cast<size_t>(p)] < u[n];
}

std::vector<double> ClampedUniformKnots(size_t n, int p) {
  std::vector<double> u(n + static_cast<size_t>(p) + 1);
  const size_t inner = n - static_cast<size_t>(p);  // spans
  for (size_t i = 0; i < u.size(); ++i) {
    const double k = static_cast<double>(i) - p;
    u[i] = std::clamp(k, 0.0, static_cast<double>(inner)) / static_cast<double>(inner);
  }
  return u;
}

class Curve {
 public:
  Curve(int degree, const std::vector<double>& knots, const std::vector<Point2>& control,
        const std::vector<double>& weights)
      : p(degree), u(knots), c(control), w(weights) {}

  // The point at t in knot span k (u[k] <= t <= u[k + 1]).
  Point2 At(size_t k, double t) const {
    double hx[MaxDegree + 1], hy[MaxDegree + 1], hw[MaxDegree + 1];
    for (int j = 0; j <= p; ++j) {
      const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
      hx[j] = c[i].x * w[i];
      hy[j] = c[i].y * w[i];
      hw[j] = w[i];
    }
    for (int r = 1; r <= p; ++r) {
      for (int j = p; j >= r; --j) {
        const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
        const double span = u[i + static_cast<size_t>(p - r) + 1] - u[i];
        const double a = span > 0 ? (t - u[i]) / span : 0.0;
        hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
        hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
        hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
      }
    }
    return hw[p] != 0 ? Point2{hx[p] / hw[p], hy[p] / hw[p]} : Point2{hx[p], hy[p]};
  }

  // Appends the points after a on the way to b, halving while the middle
  // of the curve strays from the middle of the chord.
  void Refine(size_t k, double ta, Point2 a, double tb, Point2 b, double tolerance, int depth,
              std::vector<Point2>& out) const {
    const double tm = (ta + tb) / 2;
    const Point2 m = At(k, tm);
    if (depth < MaxHalvings && out.size() < MaxPoints &&
        std::hypot(m.x - (a.x + b.x) / 2, m.y - (a.y + b.y) / 2) > tolerance) {
      Refine(k, ta, a, tm, m, tolerance, depth + 1, out);
      Refine(k, tm, m, tb, b, tolerance, depth + 1, out);
      return;
    }
    out.push_back(b);
  }

 private:
  int p;
  const std::vector<double>& u;
  const std::vector<Point2>& c;
  const std::vector<double>& w;
};

// The values of the degree-p basis functions that are not 0 at t in span k.
void BasisFunctions(size_t k, double t, int p, const std::vector<double>& u, double* n) {
  double left[MaxDegree + 1], right[MaxDegree + 1];
  n[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - u[k + 1 - static_cast<size_t>(j)];
    right[j] = u[k + static_cast<size_t>(j)] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double denominator = right[r + 1] + left[j - r];
      const double term = denominator != 0 ? n[r] / denominator : 0.0;
      n[r] = saved + right[r + 1] * term;
      saved = left[j - r] * term;
    }
    n[j] = saved;
  }
}

}  // namespace

std::vector<Point2> SplinePoints(int degree, std::vector<double> knots, const std::vector<Point2>& control,
                                 std::vector<double> weights) {
  const size_t n = control.size();
  if (degree < 1 || degree > MaxDegree || n < static_cast<size_t>(degree) + 1) return {};
  if (!std::all_of(control.begin(), control.end(), Finite)) return {};
  const bool weighted = weights.size() == n &&
                        std::all_of(weights.begin(), weights.end(), [](double v) { return std::isfinite(v) && v > 0; });
  if (!weighted) weights.assign(n, 1.0);
  if (!KnotsFit(knots, n, degree)) knots = ClampedUniformKnots(n, degree);

  // Pieces of each span to start with (twice the degree, fewer for a
  // spline of very many spans), so that no turn hides between two halvings;
  // their points give the curve's size, and half a thousandth of it keeps
  // each chord's middle and the curve's well within a thousandth.
  const Curve curve(degree, knots, control, weights);
  const size_t p = static_cast<size_t>(degree);
  const size_t spans = n - p;
  const int pieces = static_cast<int>(std::clamp<size_t>(MaxPoints / spans, 1, 2 * p));
  struct Piece {
    size_t span;
    double ta, tb;
    Point2 b;
  };
  std::vector<Piece> start;
  const Point2 first = curve.At(p, knots[p]);
  double x0 = first.x, x1 = x0, y0 = first.y, y1 = y0;
  for (size_t k = p; k < n; ++k) {
    if (!(knots[k] < knots[k + 1])) continue;
    for (int i = 0; i < pieces; ++i) {
      const double ta = knots[k] + (knots[k + 1] - knots[k]) * i / pieces;
      const double tb = i + 1 == pieces ? knots[k + 1] : knots[k] + (knots[k + 1] - knots[k]) * (i + 1) / pieces;
      const Point2 b = curve.At(k, tb);
      start.push_back({k, ta, tb, b});
      x0 = std::min(x0, b.x), x1 = std::max(x1, b.x), y0 = std::min(y0, b.y), y1 = std::max(y1, b.y);
    }
  }
  const double tolerance = Tolerance / 2 * std::hypot(x1 - x0, y1 - y0);
  if (!std::isfinite(tolerance)) return {};
  std::vector<Point2> out{first};
  for (const Piece& piece : start) {
    if (out.size() >= MaxPoints) break;
    curve.Refine(piece.span, piece.ta, out.back(), piece.tb, piece.b, tolerance, 0, out);
  }
  return out;
}

std::vector<Point2> FitSplinePoints(const std::vector<Point2>& given, const Point2* tangents) {
  std::vector<Point2> q;
  for (const Point2& point : given) {
    if (!Finite(point)) return {};
    if (q.empty() || point.x != q.back().x || point.y != q.back().y) q.push_back(point);
  }
  if (q.size() < 2) return {};
  const size_t last = q.size() - 1;
  // Chord-length parameters, which are the knots too.
  std::vector<double> chord(q.size(), 0.0);
  for (size_t k = 1; k <= last; ++k) chord[k] = std::hypot(q[k].x - q[k - 1].x, q[k].y - q[k - 1].y);
  double total = 0;
  for (double d : chord) total += d;
  if (!(total > 0) || !std::isfinite(total)) return {};
  std::vector<double> t(q.size(), 0.0);
  for (size_t k = 1; k <= last; ++k) t[k] = t[k - 1] + chord[k] / total;
  t[last] = 1.0;

  // The end directions: the file's, or those that the five points round
  // each end suggest (the chords beyond the ends carried on straight); as
  // long as the curve.
  auto unit = [](Point2 v) {
    const double length = std::hypot(v.x, v.y);
    return length > 0 ? Point2{v.x / length, v.y / length} : Point2{0, 0};
  };
  auto stated = [](const Point2& v) { return Finite(v) && (v.x != 0 || v.y != 0); };
  Point2 start, end;
  if (tangents && stated(tangents[0]) && stated(tangents[1])) {
    start = unit(tangents[0]), end = unit(tangents[1]);
  } else if (last == 1) {
    start = end = unit({q[1].x - q[0].x, q[1].y - q[0].y});
  } else {
    // d(k): the chord into point k, for k from -1 to last + 2.
    std::vector<Point2> chords(last + 4);
    auto d = [&](long k) -> Point2& { return chords[static_cast<size_t>(k + 1)]; };
    const long m = static_cast<long>(last);
    for (long k = 1; k <= m; ++k) d(k) = {q[k].x - q[k - 1].x, q[k].y - q[k - 1].y};
    auto beyond = [](Point2 a, Point2 b) { return Point2{2 * a.x - b.x, 2 * a.y - b.y}; };
    d(0) = beyond(d(1), d(2));
    d(m + 1) = beyond(d(m), d(m - 1));
    d(m + 2) = beyond(d(m + 1), d(m));
    d(-1) = beyond(d(0), d(1));
    auto cross = [](Point2 a, Point2 b) { return std::fabs(a.x * b.y - a.y * b.x); };
    auto direction = [&](long k) {
      const double v1 = cross(d(k - 1), d(k)), v2 = cross(d(k + 1), d(k + 2));
      const double alpha = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
      return unit({(1 - alpha) * d(k).x + alpha * d(k + 1).x, (1 - alpha) * d(k).y + alpha * d(k + 1).y});
    };
    start = direction(0);
    end = direction(m);
  }
  start = {start.x * total, start.y * total}, end = {end.x * total, end.y * total};

  // Cubic, clamped, with a knot at each inner parameter: the control
  // points are the two ends, the two that give the end directions, and
  // those that put the curve through the inner points, a band of one on
  // each side of the diagonal; B-spline collocation needs no pivoting.
  const size_t n = q.size() + 2;
  std::vector<double> u(n + 4, 0.0);
  for (size_t k = 1; k < last; ++k) u[k + 3] = t[k];
  for (size_t i = n; i < u.size(); ++i) u[i] = 1.0;
  constexpr size_t p = 1;  // band width
  constexpr size_t width = 2 * p + 1;
  std::vector<double> band(n * width, 0.0);
  auto at = [&](size_t row, size_t col) -> double& { return band[row * width + (col + p - row)]; };
  std::vector<Point2> control(n);
  at(0, 0) = 1, control[0] = q[0];
  at(1, 0) = -1, at(1, 1) = 1, control[1] = {start.x * u[4] / 3, start.y * u[4] / 3};
  for (size_t k = 1; k < last; ++k) {
    double basis[4];
    BasisFunctions(k + 3, t[k], 3, u, basis);  // at the knot: basis[3] is 0
    for (size_t j = 0; j < 3; ++j) at(k + 1, k + j) = basis[j];
    control[k + 1] = q[k];
  }
  at(n - 2, n - 2) = 1, at(n - 2, n - 1) = -1;
  control[n - 2] = {-end.x * (1 - u[n - 1]) / 3, -end.y * (1 - u[n - 1]) / 3};
  at(n - 1, n - 1) = 1, control[n - 1] = q[last];
  for (size_t i = 0; i < n; ++i) {
    const double pivot = at(i, i);
    if (std::fabs(pivot) < 1e-12) return {};
    for (size_t r = i + 1; r < std::min(n, i + p + 1); ++r) {
      const double factor = at(r, i) / pivot;
      if (factor == 0) continue;
      for (size_t col = i; col < std::min(n, i + p + 1); ++col) at(r, col) -= factor * at(i, col);
      control[r].x -= factor * control[i].x;
      control[r].y -= factor * control[i].y;
    }
  }
  for (size_t i = n; i-- > 0;) {
    for (size_t col = i + 1; col < std::min(n, i + p + 1); ++col) {
      control[i].x -= at(i, col) * control[col].x;
      control[i].y -= at(i, col) * control[col].y;
    }
    control[i].x /= at(i, i);
    control[i].y /= at(i, i);
  }
  return SplinePoints(3, std::move(u), control, {});
}

}  // namespace dxf_exchange
