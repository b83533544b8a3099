/*
 * Joins loose lines, arcs and circles into closed loops and fills them with pattern lines cut to
 * the inside. ChainEnds pairs the ends that lie within tolerance, FollowChain walks the pairs into
 * loops whose neighbouring edges share identical joint points, and Crossing looks for edges that
 * meet anywhere else. FillHatch then passes each family to a Filler, which turns the loops into
 * pieces in the pattern's own frame and sweeps its rows upwards, drawing between alternate
 * crossings. LoopSurrounds uses the same pieces and crossing rule. The identical joints matter
 * throughout: both SamePoint and the row counting in CrossAt depend on them.
 */
#include "geometry/hatch.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Edge = HatchBoundary::Edge;
using Loop = std::vector<Edge>;

// Row and dash numbers are kept exactly within this magnitude.
constexpr double MaxStep = 1e15;

double Dist(const Location& a, const Location& b) { return std::hypot(a.GetX() - b.GetX(), a.GetY() - b.GetY()); }

Location OnCircle(const Location& centre, double radius, double angle) {
  return Location(centre.GetX() + radius * std::cos(angle), centre.GetY() + radius * std::sin(angle));
}

// A circle needs its own case because its start and end are both 0, which would give a sweep of 0.
double Sweep(const HatchEdge& e) { return e.kind == HatchEdge::Kind::Circle ? 2 * pi : mod2pi(e.end - e.start); }

// The cosine and sine of an angle, exact at the quarter turns so that
// pattern lines along the axes keep their coordinates exactly.
void Direction(double angle, double* c, double* s) {
  const double a = mod2pi(angle);
  const double quarters = a / (pi / 2);
  const double nearest = std::nearbyint(quarters);
  // Near a quarter turn the values are set outright, since std::cos(pi / 2) is a tiny number and
  // not 0. The remainder by 4 brings an angle just short of a full turn, whose nearest quarter is
  // 4, back to 0.
  if (std::fabs(quarters - nearest) < 1e-12) {
    const int q = static_cast<int>(nearest) % 4;
    *c = q == 0 ? 1.0 : q == 2 ? -1.0 : 0.0;
    *s = q == 1 ? 1.0 : q == 3 ? -1.0 : 0.0;
    return;
  }
  *c = std::cos(a);
  *s = std::sin(a);
}

// ---- Loops -----------------------------------------------------------------

struct End {
  size_t edge;
  int which;  // 0: a line's a or an arc's start; 1: the other
  Location at;
};

Location EndPoint(const HatchEdge& e, int which) {
  if (e.kind == HatchEdge::Kind::Line) return which == 0 ? e.a : e.b;
  return OnCircle(e.centre, e.radius, which == 0 ? e.start : e.end);
}

// Tests every coordinate whatever the edge's kind. ChainEnds drops edges that fail, because a NaN
// among the ends would break the ordering its sort needs.
bool Finite(const HatchEdge& e) {
  for (double v :
       {e.a.GetX(), e.a.GetY(), e.b.GetX(), e.b.GetY(), e.centre.GetX(), e.centre.GetY(), e.radius, e.start, e.end})
    if (!std::isfinite(v)) return false;
  return true;
}

// Whether the point lies on the arc's span, within tolerance along it.
bool OnSpan(const HatchEdge& e, const Location& p, double tolerance) {
  if (e.kind == HatchEdge::Kind::Circle) return true;
  const double d = mod2pi(std::atan2(p.GetY() - e.centre.GetY(), p.GetX() - e.centre.GetX()) - e.start);
  // The tolerance is a length along the arc, so dividing by the radius makes it an angle; the
  // radius must not be 0. A negative tolerance draws the far end of the span in.
  const double slack = tolerance / e.radius;
  // The second test catches a point just before the start, whose angle from the start comes out a
  // little under 2π instead of a little under 0.
  return d <= Sweep(e) + slack || d >= 2 * pi - slack;
}

// The parameter of p along the line a->b (0 at a, 1 at b).
double Along(const HatchEdge& line, const Location& p) {
  // Projects p on the line, so p may lie off it: for a line from (0, 0) to (4, 0) the point (1, 3)
  // gives 4 / 16 = 0.25. The line must have a length, which ChainEnds sees to.
  const double dx = line.b.GetX() - line.a.GetX(), dy = line.b.GetY() - line.a.GetY();
  return ((p.GetX() - line.a.GetX()) * dx + (p.GetY() - line.a.GetY()) * dy) / (dx * dx + dy * dy);
}

bool OnLine(const HatchEdge& line, const Location& p, double tolerance) {
  const double slack = tolerance / Dist(line.a, line.b);
  const double t = Along(line, p);
  return t >= -slack && t <= 1 + slack;
}

bool OnEdge(const HatchEdge& e, const Location& p, double tolerance) {
  return e.kind == HatchEdge::Kind::Line ? OnLine(e, p, tolerance) : OnSpan(e, p, tolerance);
}

// Where two edges meet besides the joints they share, as candidate points
// (each still to be tested on both edges); a shared joint's other meeting is
// found from the joint itself, which a near tangency leaves exact.
struct Meeting {
  std::vector<Location> points;
  bool overlap = false;  // they run along each other
  Location overlapAt;
};

void LineLine(const HatchEdge& p, const HatchEdge& q, double tolerance, Meeting* m) {
  const double rx = p.b.GetX() - p.a.GetX(), ry = p.b.GetY() - p.a.GetY();
  const double sx = q.b.GetX() - q.a.GetX(), sy = q.b.GetY() - q.a.GetY();
  const double qpx = q.a.GetX() - p.a.GetX(), qpy = q.a.GetY() - p.a.GetY();
  const double cross = rx * sy - ry * sx;
  const double lengthP = std::hypot(rx, ry);
  // cross is the product of both lengths and the sine of the angle between them, so this compares
  // the sine with 1e-12 at any scale of drawing.
  if (std::fabs(cross) <= 1e-12 * lengthP * std::hypot(sx, sy)) {
    if (std::fabs(qpx * ry - qpy * rx) / lengthP > tolerance) return;  // parallel apart
    // q's ends are measured along p and put in rising order; the part from lo to hi is what the
    // two have in common.
    double t0 = Along(p, q.a), t1 = Along(p, q.b);
    if (t0 > t1) std::swap(t0, t1);
    const double lo = std::max(t0, 0.0), hi = std::min(t1, 1.0);
    if ((hi - lo) * lengthP > tolerance) {
      m->overlap = true;
      m->overlapAt = Location(p.a.GetX() + rx * lo, p.a.GetY() + ry * lo);
    } else if (hi >= lo) {
      // A common part no longer than tolerance counts as a touch. Two segments in line that join,
      // such as 0 to 10 and 10 to 15, have lo = hi = 1 and give just their joint, which EdgesMeet
      // then leaves out.
      m->points.emplace_back(p.a.GetX() + rx * lo, p.a.GetY() + ry * lo);
    }
    return;
  }
  // The crossing of the unbounded lines; t may fall outside 0 to 1, as EdgesMeet tests each point
  // on both edges afterwards.
  const double t = (qpx * sy - qpy * sx) / cross;
  m->points.emplace_back(p.a.GetX() + rx * t, p.a.GetY() + ry * t);
}

// joint: the line's end (0 or 1) that lies on the circle, or -1.
void LineCircle(const HatchEdge& line, const HatchEdge& arc, int joint, double tolerance, Meeting* m) {
  const double dx = line.b.GetX() - line.a.GetX(), dy = line.b.GetY() - line.a.GetY();
  const double fx = line.a.GetX() - arc.centre.GetX(), fy = line.a.GetY() - arc.centre.GetY();
  // The crossings solve a t² + 2 b t + c = 0, with t running from 0 to 1 along the line.
  const double a = dx * dx + dy * dy, b = dx * fx + dy * fy;
  auto at = [&](double t) { return Location(line.a.GetX() + dx * t, line.a.GetY() + dy * t); };
  if (joint >= 0) {
    // The two roots add up to -2 b / a and the joint is one of them, 0 or 1, so the other follows
    // without a square root. For the unit circle about the origin and a line from (1, 0) to (-3,
    // 0), a = 16 and b = -4, so joint 0 leaves t = 0.5, the point (-1, 0).
    m->points.push_back(at(-2 * b / a - joint));
    return;
  }
  const double c = fx * fx + fy * fy - arc.radius * arc.radius;
  const double disc = b * b - a * c;
  const double closest = -b / a;
  if (disc < 0) {
    // A line that passes within tolerance touches the circle.
    const Location near = at(closest);
    if (Dist(near, arc.centre) <= arc.radius + tolerance) m->points.push_back(near);
    return;
  }
  const double root = std::sqrt(disc) / a;
  m->points.push_back(at(closest - root));
  m->points.push_back(at(closest + root));
}

void CircleCircle(const HatchEdge& p, const HatchEdge& q, const Location* joint, double tolerance, Meeting* m) {
  const double dx = q.centre.GetX() - p.centre.GetX(), dy = q.centre.GetY() - p.centre.GetY();
  const double d = std::hypot(dx, dy);
  if (d <= tolerance && std::fabs(p.radius - q.radius) <= tolerance) {
    // One circle: they overlap where a point of one's span lies on the other's.
    for (const HatchEdge* e : {&p, &q}) {
      const HatchEdge& other = e == &p ? q : p;
      for (double f : {0.25, 0.5, 0.75}) {
        const Location inside = OnCircle(e->centre, e->radius, e->start + f * Sweep(*e));
        if (OnSpan(other, inside, -tolerance)) {
          m->overlap = true;
          m->overlapAt = inside;
        }
      }
    }
    return;
  }
  if (d <= tolerance) return;  // concentric
  const double ux = dx / d, uy = dy / d;
  if (joint) {
    // The other meeting is the joint mirrored in the line of centres.
    const double jx = joint->GetX() - p.centre.GetX(), jy = joint->GetY() - p.centre.GetY();
    const double along = jx * ux + jy * uy;
    // Keeps the part along the line of centres and reverses the part across it: with centres (0,
    // 0) and (6, 0) the joint (3, 4) gives (3, -4).
    m->points.emplace_back(p.centre.GetX() + 2 * along * ux - jx, p.centre.GetY() + 2 * along * uy - jy);
    return;
  }
  // Too far apart to touch, or one circle wholly inside the other.
  if (d > p.radius + q.radius + tolerance || d < std::fabs(p.radius - q.radius) - tolerance) return;
  // The distance from p's centre to the chord through both meetings, and h is half that chord: two
  // circles of radius 5 with centres 6 apart give along = 3 and h = 4.
  const double along = (d * d + p.radius * p.radius - q.radius * q.radius) / (2 * d);
  // Circles that touch only within tolerance can make the difference negative; holding it at 0
  // gives one touching point, twice.
  const double h = std::sqrt(std::max(0.0, p.radius * p.radius - along * along));
  const double mx = p.centre.GetX() + along * ux, my = p.centre.GetY() + along * uy;
  m->points.emplace_back(mx - h * uy, my + h * ux);
  m->points.emplace_back(mx + h * uy, my - h * ux);
}

// Exact comparison is enough because FollowChain gives both edges at a joint the same Location.
bool SamePoint(const Location& a, const Location& b) { return a.GetX() == b.GetX() && a.GetY() == b.GetY(); }

// The point where two edges of the boundary meet other than at a joint
// they share; false when they do not.
bool EdgesMeet(const Edge& p, const Edge& q, double tolerance, Location* where) {
  std::vector<Location> joints;
  const bool closedP = p.shape.kind == HatchEdge::Kind::Circle, closedQ = q.shape.kind == HatchEdge::Kind::Circle;
  // A circle's from and to hold its centre, not points on the curve, so they are no joints.
  if (!closedP && !closedQ)
    for (const Location& a : {p.from, p.to})
      for (const Location& b : {q.from, q.to})
        if (SamePoint(a, b)) joints.push_back(a);
  Meeting m;
  const bool lineP = p.shape.kind == HatchEdge::Kind::Line, lineQ = q.shape.kind == HatchEdge::Kind::Line;
  if (lineP && lineQ) {
    LineLine(p.shape, q.shape, tolerance, &m);
  } else if (lineP || lineQ) {
    const Edge& line = lineP ? p : q;
    const Edge& arc = lineP ? q : p;
    int joint = -1;
    // The shortcut through a known joint is for a single one. When a line and an arc close a loop
    // by themselves they share two, and the full solution finds both, to be dropped below as
    // joints.
    if (joints.size() == 1) joint = SamePoint(joints[0], line.from) ? 0 : 1;
    LineCircle(line.shape, arc.shape, joint, tolerance, &m);
  } else {
    CircleCircle(p.shape, q.shape, joints.size() == 1 ? &joints[0] : nullptr, tolerance, &m);
  }
  if (m.overlap) {
    *where = m.overlapAt;
    return true;
  }
  for (const Location& point : m.points) {
    if (!OnEdge(p.shape, point, tolerance) || !OnEdge(q.shape, point, tolerance)) continue;
    // Compared within tolerance, since the computed point can differ slightly from the stored
    // joint.
    const bool atJoint =
        std::any_of(joints.begin(), joints.end(), [&](const Location& j) { return Dist(j, point) <= tolerance; });
    if (!atJoint) {
      *where = point;
      return true;
    }
  }
  return false;
}

struct Box {
  double x0, y0, x1, y1;
};

Box BoxOf(const Edge& e, double tolerance) {
  if (e.shape.kind == HatchEdge::Kind::Line)
    return {std::min(e.from.GetX(), e.to.GetX()) - tolerance, std::min(e.from.GetY(), e.to.GetY()) - tolerance,
            std::max(e.from.GetX(), e.to.GetX()) + tolerance, std::max(e.from.GetY(), e.to.GetY()) + tolerance};
  // An arc gets the box of its whole circle: larger than needed, so it may cost an extra test but
  // hides no meeting.
  const double r = e.shape.radius + tolerance;
  return {e.shape.centre.GetX() - r, e.shape.centre.GetY() - r, e.shape.centre.GetX() + r, e.shape.centre.GetY() + r};
}

bool Crossing(const HatchBoundary& boundary, double tolerance, Location* where) {
  std::vector<const Edge*> edges;
  std::vector<Box> boxes;
  for (const Loop& loop : boundary.loops)
    for (const Edge& e : loop) {
      // The pointers refer to edges inside boundary, whose loops must stay unchanged during the
      // search.
      edges.push_back(&e);
      boxes.push_back(BoxOf(e, tolerance));
    }
  std::vector<size_t> order(edges.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // With the boxes ordered by left side, the inner loop can stop at the first one that starts
  // beyond the right side of the current box, as all later ones start no further left.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].x0 < boxes[b].x0; });
  for (size_t i = 0; i < order.size(); ++i) {
    const Box& bi = boxes[order[i]];
    for (size_t j = i + 1; j < order.size() && boxes[order[j]].x0 <= bi.x1; ++j) {
      const Box& bj = boxes[order[j]];
      if (bj.y0 > bi.y1 || bj.y1 < bi.y0) continue;
      if (EdgesMeet(*edges[order[i]], *edges[order[j]], tolerance, where)) return true;
    }
  }
  return false;
}

// ---- Rows --------------------------------------------------------------------

// A part of an edge that a pattern row meets at most once, in the frame of
// the pattern (x along the rows, y across them).
struct Piece {
  // In the edge's own order from one end to the other, not sorted; Low and High do that.
  double h0, h1;  // the heights of its ends
  bool arc;
  double x0, x1;     // a line's ends along the rows
  double cx, cy, r;  // an arc's circle
  double side;       // +1: the part right of the centre, -1 left
  double Low() const { return std::min(h0, h1); }
  double High() const { return std::max(h0, h1); }
};

struct Frame {
  // Cosine and sine of the pattern's angle. X and Y turn a point back by that angle: at 90 degrees
  // c = 0 and s = 1, so (2, 5) becomes X = 5, Y = -2.
  double c, s;
  double X(const Location& p) const { return p.GetX() * c + p.GetY() * s; }
  double Y(const Location& p) const { return p.GetY() * c - p.GetX() * s; }
};

void ArcPieces(const Edge& e, const Frame& f, double angle, std::vector<Piece>* pieces) {
  const HatchEdge& arc = e.shape;
  const double cx = f.X(arc.centre), cy = f.Y(arc.centre), r = arc.radius;
  if (arc.kind == HatchEdge::Kind::Circle) {
    // A row can meet a circle twice, so it is split into a right and a left half of equal height.
    pieces->push_back({cy - r, cy + r, true, 0, 0, cx, cy, r, 1.0});
    pieces->push_back({cy - r, cy + r, true, 0, 0, cx, cy, r, -1.0});
    return;
  }
  const double sweep = Sweep(arc);
  // Split where the arc turns across the rows: its top and bottom.
  struct Cut {
    double at, height;
  };
  // The end heights come from the joint points rather than from the circle, so that the
  // neighbouring edge's piece ends at exactly the same height and CrossAt neither misses nor
  // doubles a crossing.
  std::vector<Cut> cuts{{0.0, f.Y(e.from)}};
  // How far past the arc's start its top and bottom in the frame lie, counter-clockwise. Those
  // outside the sweep are left out, as are those at its ends, which would add a piece of no
  // length.
  const double top = mod2pi(angle + pi / 2 - arc.start), bottom = mod2pi(angle + 3 * pi / 2 - arc.start);
  if (top > 0 && top < sweep) cuts.push_back({top, cy + r});
  if (bottom > 0 && bottom < sweep) cuts.push_back({bottom, cy - r});
  std::sort(cuts.begin() + 1, cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
  cuts.push_back({sweep, f.Y(e.to)});
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    // The middle of the part tells which half of the circle it is on. An arc from 0 to π at
    // pattern angle 0 is cut at π/2; the middles π/4 and 3π/4 give sides +1 and -1.
    const double mid = arc.start + (cuts[i].at + cuts[i + 1].at) / 2 - angle;
    pieces->push_back({cuts[i].height, cuts[i + 1].height, true, 0, 0, cx, cy, r, std::cos(mid) >= 0 ? 1.0 : -1.0});
  }
}

void LoopPieces(const Loop& loop, const Frame& f, double angle, std::vector<Piece>* pieces) {
  for (const Edge& e : loop) {
    if (e.shape.kind == HatchEdge::Kind::Line)
      pieces->push_back({f.Y(e.from), f.Y(e.to), false, f.X(e.from), f.X(e.to), 0, 0, 0, 0});
    else
      ArcPieces(e, f, angle, pieces);
  }
}

// Where the row at height y crosses the piece, if it does: the rows are
// counted half-open at the ends so that two pieces meeting on a row count
// as one crossing, or none where the boundary only touches the row.
bool CrossAt(const Piece& p, double y, double* x) {
  // An end exactly on the row counts as below it. Pieces from 0 to 2 and from 2 to 5 give one
  // crossing at y = 2, from the second. A level piece never passes, so the division below has a
  // height other than 0.
  if ((p.h0 > y) == (p.h1 > y)) return false;
  if (!p.arc) {
    *x = p.x0 + (y - p.h0) * (p.x1 - p.x0) / (p.h1 - p.h0);
  } else {
    // Joint points may lie slightly off the arc's circle, so a row near an end can be further than
    // r from the centre; the square root is then held at 0.
    const double dy = y - p.cy;
    *x = p.cx + p.side * std::sqrt(std::max(0.0, p.r * p.r - dy * dy));
  }
  return true;
}

bool ValidFamily(const HatchFamily& f) {
  if (!(std::isfinite(f.spacing) && f.spacing > 0) || !std::isfinite(f.angle) || !std::isfinite(f.shift)) return false;
  double period = 0;
  for (double d : f.dashes) {
    // Written as a negation so that NaN is refused too. Each dash must be above 0 for Span to move
    // forward.
    if (!(std::isfinite(d) && d > 0)) return false;
    period += d;
  }
  return f.dashes.empty() || period > 0;
}

class Filler {
 public:
  // lines must outlive the Filler. The limit counts all that the vector holds, so it covers the
  // families together when one Filler serves them all.
  Filler(size_t maxLines, std::vector<HatchSegment>* lines) : max_(maxLines), lines_(lines) {}

  HatchFill Family(const HatchBoundary& boundary, const HatchFamily& family) {
    if (!ValidFamily(family)) return HatchFill::TooFine;
    Direction(family.angle, &frame_.c, &frame_.s);
    std::vector<Piece> pieces;
    for (const Loop& loop : boundary.loops) LoopPieces(loop, frame_, family.angle, &pieces);
    if (pieces.empty()) return HatchFill::Done;
    double low = pieces[0].Low(), high = pieces[0].High();
    for (const Piece& p : pieces) {
      low = std::min(low, p.Low());
      high = std::max(high, p.High());
    }
    // Rows lie at whole multiples of spacing from the origin, not from the boundary, so separate
    // hatches of one pattern line up. With spacing 2 and heights 3 to 9, first is 2 and last 4:
    // rows at 4, 6 and 8.
    const double first = std::ceil(low / family.spacing), last = std::floor(high / family.spacing);
    // The limit keeps k + 1 distinct from k, without which the row loop would not end; the negated
    // form also stops NaN and infinity.
    if (!(std::fabs(first) <= MaxStep && std::fabs(last) <= MaxStep)) return HatchFill::TooFine;
    // Rows that cross the boundary make a line each but for a few in gaps.
    if (last - first > 100.0 * static_cast<double>(max_) + 100.0) return HatchFill::TooMany;
    // Ordered by lower end so that the rising rows can take pieces up one after another. active
    // points into this vector, which must not change from here on.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.Low() < b.Low(); });
    std::vector<const Piece*> active;
    size_t next = 0;
    std::vector<double> xs;
    for (double k = first; k <= last; ++k) {
      const double y = k * family.spacing;
      while (next < pieces.size() && pieces[next].Low() <= y) active.push_back(&pieces[next++]);
      // Rows only rise, so a piece that ends at or below this one is finished. Equality fits
      // CrossAt, which finds no crossing at a piece's upper end.
      std::erase_if(active, [y](const Piece* p) { return p->High() <= y; });
      xs.clear();
      double x;
      for (const Piece* p : active)
        if (CrossAt(*p, y, &x)) xs.push_back(x);
      std::sort(xs.begin(), xs.end());
      // Every second gap between crossings is inside. An outline from 0 to 10 with a hole from 4
      // to 6 gives 0, 4, 6, 10 and the spans 0 to 4 and 6 to 10; deeper loops alternate in the
      // same way.
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        const HatchFill fill = Span(family, k, y, xs[i], xs[i + 1]);
        if (fill != HatchFill::Done) return fill;
      }
    }
    return HatchFill::Done;
  }

 private:
  HatchFill Add(double y, double x0, double x1) {
    // Spans without length are passed over and do not count towards the limit, as where two pieces
    // meet in a low point on the row.
    if (!(x1 > x0)) return HatchFill::Done;
    if (lines_->size() >= max_) return HatchFill::TooMany;
    const double c = frame_.c, s = frame_.s;
    // Turns the ends from the frame back to world coordinates, the reverse of Frame's X and Y.
    lines_->push_back({x0 * c - y * s, x0 * s + y * c, x1 * c - y * s, x1 * s + y * c});
    return HatchFill::Done;
  }

  // The dashes of row k between x0 and x1.
  HatchFill Span(const HatchFamily& family, double k, double y, double x0, double x1) {
    if (family.dashes.empty()) return Add(y, x0, x1);
    double period = 0;
    for (double d : family.dashes) period += d;
    const double origin = k * family.shift;
    // Starts at the last whole period at or before x0. With dashes 3 and 1, no shift and a span
    // from 5 to 10, turns is 1 and at is 4: the dash 4 to 7 is cut to 5 to 7, and 8 to 11 to 8 to
    // 10.
    const double turns = std::floor((x0 - origin) / period);
    // Beyond this many periods from the origin, adding dashes to at would lose its precision.
    if (!(std::fabs(turns) <= MaxStep) || !(std::fabs((x1 - origin) / period) <= MaxStep)) return HatchFill::TooFine;
    double at = origin + turns * period;
    for (size_t i = 0; at < x1; i = (i + 1) % family.dashes.size()) {
      const double end = at + family.dashes[i];
      // Even entries are drawn, odd ones are the gaps between them.
      if (i % 2 == 0) {
        const HatchFill fill = Add(y, std::max(at, x0), std::min(end, x1));
        if (fill != HatchFill::Done) return fill;
      }
      at = end;
    }
    return HatchFill::Done;
  }

  size_t max_;
  std::vector<HatchSegment>* lines_;
  // Family sets this before it makes pieces, and Add needs the same values to turn the lines back.
  Frame frame_{1.0, 0.0};
};

}  // namespace

HatchEdge HatchEdge::Line(double x1, double y1, double x2, double y2) {
  HatchEdge e;
  e.kind = Kind::Line;
  e.a = Location(x1, y1);
  e.b = Location(x2, y2);
  return e;
}

HatchEdge HatchEdge::Arc(double cx, double cy, double radius, double start, double end) {
  HatchEdge e;
  e.kind = Kind::Arc;
  e.centre = Location(cx, cy);
  e.radius = radius;
  e.start = start;
  e.end = end;
  return e;
}

HatchEdge HatchEdge::Circle(double cx, double cy, double radius) {
  HatchEdge e = Arc(cx, cy, radius, 0.0, 0.0);
  e.kind = Kind::Circle;
  return e;
}

namespace {

// The edges that chain: lines and arcs by their ends (each end with the
// ends within tolerance of it), circles as loops of their own.
struct Ends {
  // Edge i here owns ends 2i and 2i + 1; End::edge is an index into this list.
  std::vector<HatchEdge> open;
  std::vector<End> ends;  // two per open edge: 2i and 2i + 1
  // For each end, the indexes of the other ends near it, entered on both sides. Exactly one entry
  // makes a proper joint, none a loose end, more a branch.
  std::vector<std::vector<size_t>> meets;
};

Ends ChainEnds(const std::vector<HatchEdge>& edges, double tolerance, std::vector<Loop>* circles) {
  Ends g;
  // Taken by copy, because an arc may be changed to a circle below.
  for (HatchEdge e : edges) {
    if (!Finite(e)) continue;
    // Edges no larger than tolerance are dropped: their ends could not be told apart when
    // chaining, and later steps divide by the radius or the length.
    if (e.kind != HatchEdge::Kind::Line && !(e.radius > tolerance)) continue;
    if (e.kind == HatchEdge::Kind::Line && Dist(e.a, e.b) <= tolerance) continue;
    // Equal start and end angles are read as a whole turn, not as an empty arc.
    if (e.kind == HatchEdge::Kind::Arc && Sweep(e) == 0) e.kind = HatchEdge::Kind::Circle;
    if (e.kind == HatchEdge::Kind::Circle)
      circles->push_back({Edge{e, e.centre, e.centre}});
    else
      g.open.push_back(e);
  }
  for (size_t i = 0; i < g.open.size(); ++i)
    for (int w = 0; w < 2; ++w) g.ends.push_back({i, w, EndPoint(g.open[i], w)});
  std::vector<size_t> order(g.ends.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::vector<End>& ends = g.ends;
  // Ordered by x, the search for near ends can stop as soon as the x distance alone exceeds
  // tolerance. The two ends of one line are not paired, but an arc that comes almost full circle
  // may close on itself.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ends[a].at.GetX() < ends[b].at.GetX(); });
  g.meets.resize(ends.size());
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size() && ends[order[j]].at.GetX() - ends[order[i]].at.GetX() <= tolerance; ++j)
      if (Dist(ends[order[i]].at, ends[order[j]].at) <= tolerance &&
          (ends[order[i]].edge != ends[order[j]].edge || g.open[ends[order[i]].edge].kind == HatchEdge::Kind::Arc)) {
        g.meets[order[i]].push_back(order[j]);
        g.meets[order[j]].push_back(order[i]);
      }
  return g;
}

// Follows the chain from the edge round to it again; an edge takes its
// entry point from the edge before it, so that both use one point. False
// (the chain's edges used up all the same) where an end meets no other end
// or more than one.
bool FollowChain(const Ends& g, size_t first, std::vector<bool>* used, Loop* loop) {
  std::vector<std::pair<size_t, int>> chain;  // each edge and the end it is entered by
  bool closed = true;
  int entry = 0;
  // Ends when it comes to an edge already used, which for a proper loop is the first one. An edge
  // is marked as soon as it is reached, so even a branching chain cannot run for ever.
  for (size_t edge = first; !(*used)[edge];) {
    (*used)[edge] = true;
    chain.emplace_back(edge, entry);
    // The walk leaves by the end opposite to the one it entered by.
    const std::vector<size_t>& next = g.meets[2 * edge + static_cast<size_t>(1 - entry)];
    // Only noted, not acted on, so that the rest of the chain is still marked as used and not
    // tried again from its middle.
    if (next.size() != 1 || g.meets[2 * edge + static_cast<size_t>(entry)].size() != 1) closed = false;
    if (next.empty()) break;
    edge = g.ends[next[0]].edge;
    entry = g.ends[next[0]].which;
  }
  if (!closed) return false;
  auto exitPoint = [&](size_t k) { return g.ends[2 * chain[k].first + static_cast<size_t>(1 - chain[k].second)].at; };
  for (size_t k = 0; k < chain.size(); ++k) {
    // The entry point is the exit point of the edge before, with the first edge taking it from the
    // last. If one line ends at (10, 0) and the next begins at (10.001, 0), both get (10, 0). A
    // single closed arc is its own neighbour.
    const Location in = exitPoint((k + chain.size() - 1) % chain.size()), out = exitPoint(k);
    // from stays at the edge's end 0 even when the walk runs backwards, so an arc's from still
    // belongs to its start angle, as ArcPieces expects.
    Edge e{g.open[chain[k].first], chain[k].second == 0 ? in : out, chain[k].second == 0 ? out : in};
    // A line is moved to its joint points so that shape and ends agree; an arc keeps its circle
    // and angles, and its ends may then lie slightly off it.
    if (e.shape.kind == HatchEdge::Kind::Line) {
      e.shape.a = e.from;
      e.shape.b = e.to;
    }
    loop->push_back(e);
  }
  return true;
}

double BoxArea(const Loop& loop) {
  Box box = BoxOf(loop[0], 0.0);
  for (const Edge& e : loop) {
    const Box b = BoxOf(e, 0.0);
    box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
  }
  return (box.x1 - box.x0) * (box.y1 - box.y0);
}

// A point of the loop itself.
Location PointOf(const Loop& loop) {
  const Edge& e = loop[0];
  // A circle's from is its centre, so a point on the curve has to be worked out.
  if (e.shape.kind == HatchEdge::Kind::Circle)
    return Location(e.shape.centre.GetX() + e.shape.radius, e.shape.centre.GetY());
  return e.from;
}

}  // namespace

BoundaryFault MakeHatchBoundary(const std::vector<HatchEdge>& edges, double tolerance, HatchBoundary* boundary,
                                Location* where) {
  boundary->loops.clear();
  // Circles close by themselves and go straight into the result; only the open edges need
  // chaining.
  const Ends g = ChainEnds(edges, tolerance, &boundary->loops);
  // Each end must meet exactly one other end.
  for (size_t i = 0; i < g.ends.size(); ++i) {
    if (g.meets[i].size() == 1) continue;
    *where = g.ends[i].at;
    // No partner means a gap and several mean a branch; where is the end concerned.
    return g.meets[i].empty() ? BoundaryFault::Open : BoundaryFault::Crossing;
  }
  std::vector<bool> used(g.open.size(), false);
  for (size_t first = 0; first < g.open.size(); ++first) {
    if (used[first]) continue;
    Loop loop;
    // The result needs no test: each end has exactly one partner by now, so each chain closes.
    FollowChain(g, first, &used, &loop);
    boundary->loops.push_back(std::move(loop));
  }
  // Reached when every edge was dropped as too small or not finite, or none was given; where is
  // left as it was.
  if (boundary->loops.empty()) return BoundaryFault::Empty;
  return Crossing(*boundary, tolerance, where) ? BoundaryFault::Crossing : BoundaryFault::None;
}

BoundaryFault HatchBoundaryAround(const std::vector<HatchEdge>& edges, double tolerance, double x, double y,
                                  HatchBoundary* boundary, Location* where) {
  boundary->loops.clear();
  std::vector<Loop> loops;
  const Ends g = ChainEnds(edges, tolerance, &loops);
  std::vector<bool> used(g.open.size(), false);
  for (size_t first = 0; first < g.open.size(); ++first) {
    Loop loop;
    // Chains that do not close are passed over here, not reported, so stray lines in the drawing
    // do not keep a loop around the point from being found.
    if (!used[first] && FollowChain(g, first, &used, &loop)) loops.push_back(std::move(loop));
  }
  const Loop* outer = nullptr;
  // Of the loops around the point the one with the smallest box is taken as the innermost. outer
  // points into loops, which must not grow after this.
  for (const Loop& loop : loops)
    if (LoopSurrounds(loop, x, y) && (!outer || BoxArea(loop) < BoxArea(*outer))) outer = &loop;
  if (!outer) return BoundaryFault::Empty;
  boundary->loops.push_back(*outer);
  for (const Loop& loop : loops) {
    // A loop that also holds the point is not an island within outer. For the others one point
    // decides whether they lie inside; those that cut across outer are caught by the Crossing call
    // at the end.
    if (&loop == outer || LoopSurrounds(loop, x, y)) continue;
    const Location p = PointOf(loop);
    if (LoopSurrounds(*outer, p.GetX(), p.GetY())) boundary->loops.push_back(loop);
  }
  return Crossing(*boundary, tolerance, where) ? BoundaryFault::Crossing : BoundaryFault::None;
}

bool LoopSurrounds(const Loop& loop, double x, double y) {
  // No turn, so rows are plain horizontals and y can be used as it is.
  const Frame f{1.0, 0.0};
  std::vector<Piece> pieces;
  LoopPieces(loop, f, 0.0, &pieces);
  bool inside = false;
  double at;
  // Counts the crossings to the right of the point, an odd number meaning inside. For a square
  // from 0 to 10 and the point (5, 5) only the side at 10 counts.
  for (const Piece& p : pieces)
    if (CrossAt(p, y, &at) && at > x) inside = !inside;
  return inside;
}

bool HatchPatternNamed(const std::string& name, HatchPattern* pattern) {
  // A new pattern must be added to this list as well as to the switches below, or its name is not
  // found. On false, pattern is left untouched.
  for (HatchPattern p :
       {HatchPattern::Lines, HatchPattern::Cross, HatchPattern::Brick, HatchPattern::Ansi31, HatchPattern::Ansi37})
    if (strcasecmp(name.c_str(), HatchPatternName(p)) == 0) {
      *pattern = p;
      return true;
    }
  return false;
}

const char* HatchPatternName(HatchPattern pattern) {
  switch (pattern) {
    case HatchPattern::Lines: return "LINES";
    case HatchPattern::Cross: return "CROSS";
    case HatchPattern::Brick: return "BRICK";
    case HatchPattern::Ansi31: return "ANSI31";
    case HatchPattern::Ansi37: return "ANSI37";
  }
  return "";
}

std::vector<HatchFamily> HatchFamilies(HatchPattern pattern, double angle, double spacing) {
  const double quarter = pi / 2, eighth = pi / 4;
  switch (pattern) {
    case HatchPattern::Lines: return {{angle, spacing, 0.0, {}}};
    case HatchPattern::Cross: return {{angle, spacing, 0.0, {}}, {angle + quarter, spacing, 0.0, {}}};
    // Courses of bricks twice as long as high, each course half a brick on.
    case HatchPattern::Brick:
      // The second family draws the upright joints: dash and gap are one spacing each and every
      // row is shifted by one spacing, half a period. With spacing 1, row 0 draws 0 to 1 and 2 to
      // 3, row 1 draws 1 to 2 and 3 to 4.
      return {{angle, spacing, 0.0, {}}, {angle + quarter, spacing, spacing, {spacing, spacing}}};
    case HatchPattern::Ansi31: return {{angle + eighth, spacing, 0.0, {}}};
    case HatchPattern::Ansi37: return {{angle + eighth, spacing, 0.0, {}}, {angle + 3 * eighth, spacing, 0.0, {}}};
  }
  return {};
}

HatchFill FillHatch(const HatchBoundary& boundary, const std::vector<HatchFamily>& families, size_t maxLines,
                    std::vector<HatchSegment>* lines) {
  lines->clear();
  // One Filler for all families, so maxLines limits their total and not each one.
  Filler filler(maxLines, lines);
  for (const HatchFamily& family : families) {
    const HatchFill fill = filler.Family(boundary, family);
    if (fill != HatchFill::Done) {
      // Lines of earlier families go too, so that a failure leaves no half-drawn hatch.
      lines->clear();
      return fill;
    }
  }
  return HatchFill::Done;
}
