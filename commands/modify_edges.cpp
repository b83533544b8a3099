#include "commands/modify_edges.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "geometry/curves.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "render/win_gdi.h"

double FilletRadius = 0.0;
double ChamferDistance1 = 0.0, ChamferDistance2 = 0.0;

namespace {

// --- What every command here shares ------------------------------------------

// Says what is wrong on the prompt bar's third line (and to the command
// line, which fails the line typed); the command waits for another try.
void Complain(const std::string& message) {
  SetPrompt3(message.c_str());
  UpdatePrompt();
  RefuseTypedAnswer(message);
}

// The next question of a running command, with the lines on how to answer.
void Ask(const char* prompt) { StartDrawCommand(prompt, SpcMouse); }

// How far from a point an element may lie and still be picked: half the
// pick box, in world units.
double PickReach() {
  double reach = drawing->GetPickAperture() / 2.0;
  LogicalToWorldDistance(&reach);
  return reach;
}

// A pick of an element: a click as it was (a snap would move it off the
// element onto an end or a centre) or a typed point.
int TakePick(HWND window, UINT message, LPARAM lParam, Location* pick) {
  double x, y;
  const int taken = TakeUnsnappedPoint(window, message, lParam, &x, &y);
  if (taken == POINT_CLICKED) RememberPoint(x, y);
  if (taken != POINT_TAKEN && taken != POINT_CLICKED) return taken;
  *pick = Location(x, y);
  return POINT_TAKEN;
}

int TakeLocation(HWND window, UINT message, LPARAM lParam, Location* point) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken == POINT_TAKEN) *point = Location(x, y);
  return taken;
}

// The line, arc or circle at the pick; null (the user told) when none.
DwgElement* PickedCurve(const Location& pick, Curve* curve) {
  DwgElement* element = NearestCurve(drawing, pick.GetX(), pick.GetY(), PickReach());
  if (!element || !CurveOf(element, curve)) {
    Complain("No line, arc or circle there.");
    return nullptr;
  }
  return element;
}

// The changes as one undo step; the drawing then has unsaved changes.
bool Apply(const std::vector<CurveChange>& changes, std::vector<DwgElement*>* added = nullptr) {
  if (!ReshapeCurves(drawing, changes, added)) return false;
  SaveFlag = 1;
  return true;
}

// An element that takes the kept pieces of itself: the first as its new
// shape (a circle, whose piece is an arc, gives way to it), the rest added.
std::vector<CurveChange> KeepPieces(DwgElement* element, const Curve& curve, const std::vector<Curve>& kept) {
  std::vector<CurveChange> changes;
  if (kept.empty() || curve.kind == Curve::Circle) changes.push_back({CurveChange::Remove, element, curve});
  for (size_t i = 0; i < kept.size(); ++i) {
    const bool reshape = i == 0 && curve.kind != Curve::Circle;
    changes.push_back({reshape ? CurveChange::Reshape : CurveChange::Add, element, kept[i]});
  }
  return changes;
}

// --- The band to the pointer ---------------------------------------------------

// While a command waits for the point that completes its change, a line
// from the point it has to the pointer, drawn inverted so that drawing it
// again takes it away. A repaint wipes it.
struct {
  bool anchored = false, shown = false;
  POINT from{}, to{};
} Band;

// A world or pointer position in the window's 16-bit logical range.
LONG Logical(double v) { return std::isnan(v) ? 0 : static_cast<LONG>(std::clamp(v, -32768.0, 32767.0)); }

void InvertBand(HWND window) {
  HDC dc = GetDC(window);
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, Band.from.x, Band.from.y);
  LineTo(dc, Band.to.x, Band.to.y);
  SelectObject(dc, oldPen);
  SetROP2(dc, oldRop);
  ReleaseDC(window, dc);
}

void HideBand(HWND window) {
  if (Band.shown) InvertBand(window);
  Band.shown = Band.anchored = false;
}

void AnchorBand(HWND window, const Location& at) {
  HideBand(window);
  double x = at.GetX(), y = at.GetY();
  WPtoLP(&x, &y);
  Band.from = {Logical(x), Logical(y)};
  Band.anchored = true;
}

// Follows the pointer; the band goes with the input's end and with a
// repaint.
void FollowWithBand(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_INPUTREDRAWN) Band.shown = false;
  if (message == WM_CANCELINPUT) HideBand(window);
  if (message != WM_MOUSEMOVE || !Band.anchored) return;
  if (Band.shown) InvertBand(window);
  const uint32_t packed = static_cast<uint32_t>(lParam);
  POINT p{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
  HDC dc = GetDC(window);
  DPtoLP(dc, &p, 1);
  ReleaseDC(window, dc);
  Band.to = {Logical(p.x), Logical(p.y)};
  InvertBand(window);
  Band.shown = true;
}

// --- Offset -------------------------------------------------------------------

struct {
  double distance = 0.0;
  bool through = false;
  DwgElement* element = nullptr;  // picked, waiting for its side
  Location pick;
} Offset;
double OffsetDistance = 1.0;
bool OffsetThrough = false;

// A distance above 0, or T for through a point.
bool ReadOffsetAnswer(const char* text) {
  double value = 0.0;
  if (strcasecmp(text, "T") == 0) {
    OffsetThrough = true;
    return true;
  }
  if (!ReadTypedNumber(text, &value)) {
    Complain(std::string("Enter a distance or T, not ") + text);
    return false;
  }
  if (!(value > 0.0)) {
    Complain("The offset distance must be greater than 0.");
    return false;
  }
  OffsetDistance = value;
  OffsetThrough = false;
  return true;
}

void OffsetTo(const Location& side) {
  Curve curve, moved;
  if (!CurveOf(Offset.element, &curve)) {
    Offset.element = nullptr;
    Ask("Select element to offset");
    return;
  }
  switch (OffsetCurve(curve, Offset.through ? -1.0 : Offset.distance, side, &moved)) {
    case OffsetResult::NoSide: Complain("That point gives no side: pick one off the element."); return;
    case OffsetResult::NoRadius: Complain("The offset would leave an arc or circle no radius above 0."); return;
    case OffsetResult::Done: break;
  }
  if (!Apply({{CurveChange::Add, Offset.element, moved}})) return;
  Offset.element = nullptr;
  Ask("Select element to offset");
}

// --- Trim and Extend ------------------------------------------------------------

// The cutting or boundary edges: the selection's lines, arcs and circles,
// or without a selection every one in the figure.
std::vector<DwgElement*> Edges;

void CollectEdges() {
  Edges.clear();
  Group* group = drawing->SelectionAvail() == 1 ? drawing->GetSelection() : drawing->GetCurrFigure();
  if (!group) return;
  Curve curve;
  for (Element* e = group->GetFirstElement(); e; e = group->GetNextElement()) {
    auto* element = static_cast<DwgElement*>(e);
    if (CurveOf(element, &curve)) Edges.push_back(element);
  }
}

bool IsEdge(const DwgElement* element) {
  for (const DwgElement* edge : Edges)
    if (edge == element) return true;
  return false;
}

void TrimAt(const Location& pick) {
  Curve curve;
  DwgElement* element = PickedCurve(pick, &curve);
  if (!element) return;
  std::vector<Location> cuts;
  Curve edge;
  for (DwgElement* e : Edges) {
    if (e == element || !CurveOf(e, &edge) || !CurveBoxesMeet(curve, edge)) continue;
    for (const Location& x : CurveCrossings(curve, edge)) cuts.push_back(x);
  }
  std::vector<Curve> kept;
  if (!TrimCurve(curve, cuts, pick, &kept)) {
    Complain(curve.kind == Curve::Circle ? "A circle is trimmed between two cutting edges that cross it."
                                         : "No cutting edge crosses that element.");
    return;
  }
  std::vector<DwgElement*> added;
  const bool cutting = IsEdge(element);
  if (Apply(KeepPieces(element, curve, kept), &added) && cutting) Edges.insert(Edges.end(), added.begin(), added.end());
}

void ExtendAt(const Location& pick) {
  Curve curve, extended;
  DwgElement* element = PickedCurve(pick, &curve);
  if (!element) return;
  if (curve.kind == Curve::Circle) {
    Complain("A circle has no end to extend.");
    return;
  }
  std::vector<Curve> boundaries;
  Curve boundary;
  for (DwgElement* e : Edges)
    if (e != element && CurveOf(e, &boundary)) boundaries.push_back(boundary);
  if (!ExtendCurve(curve, boundaries, pick, &extended)) {
    Complain("No boundary edge lies beyond that end.");
    return;
  }
  Apply({{CurveChange::Reshape, element, extended}});
}

// --- Fillet and Chamfer ----------------------------------------------------------

// Two picked elements, the first waiting for the second.
struct Pair {
  DwgElement* element = nullptr;
  Location pick;
};
Pair Fillet, Chamfer;

// The part of a curve that a corner at the touching point keeps: the side
// of the pick. For an arc, of the two arcs from the point to either end,
// the one that holds the pick (the shorter when both do). A circle stays
// whole. False when neither does.
bool KeptSide(const Curve& curve, const Location& touch, const Location& pick, Curve* kept) {
  *kept = curve;
  if (curve.kind == Curve::Circle) return true;
  if (curve.kind == Curve::Line) {
    const bool keepsEnd = CurveParameter(curve, pick) > CurveParameter(curve, touch);
    (keepsEnd ? kept->a : kept->b) = touch;
    return !(kept->a.GetX() == kept->b.GetX() && kept->a.GetY() == kept->b.GetY());
  }
  const double at = Angle(curve.centre.GetX(), curve.centre.GetY(), touch.GetX(), touch.GetY());
  const Curve toEnd = Curve::MakeArc(curve.centre, curve.radius, at, curve.end);
  const Curve fromStart = Curve::MakeArc(curve.centre, curve.radius, curve.start, at);
  const bool inToEnd = ParameterOnCurve(toEnd, CurveParameter(toEnd, pick));
  const bool inFromStart = ParameterOnCurve(fromStart, CurveParameter(fromStart, pick));
  if (!inToEnd && !inFromStart) return false;
  if (inToEnd && (!inFromStart || CurveEndParameter(toEnd) <= CurveEndParameter(fromStart)))
    *kept = toEnd;
  else
    *kept = fromStart;
  return true;
}

// The direction in which a kept piece leaves its touching point.
void Leaving(const Curve& piece, const Location& touch, double* dx, double* dy) {
  if (piece.kind == Curve::Line) {
    const Location& other = piece.a.GetX() == touch.GetX() && piece.a.GetY() == touch.GetY() ? piece.b : piece.a;
    *dx = other.GetX() - touch.GetX();
    *dy = other.GetY() - touch.GetY();
    return;
  }
  // Counter-clockwise when the piece starts at the point (KeptSide gives
  // it the point's very angle), else clockwise.
  const double a = Angle(piece.centre.GetX(), piece.centre.GetY(), touch.GetX(), touch.GetY());
  const double sign = piece.start == a ? 1.0 : -1.0;
  *dx = -std::sin(a) * sign;
  *dy = std::cos(a) * sign;
}

// A rounding arc must run away from both kept pieces: toward each piece it
// would double back over it, as a radius too large for the pieces makes it.
bool RunsAway(const Curve& piece, const Location& touch, const Location& other) {
  double dx, dy;
  Leaving(piece, touch, &dx, &dy);
  return dx * (other.GetX() - touch.GetX()) + dy * (other.GetY() - touch.GetY()) < 0.0;
}

// The rounding arc runs on from the first kept piece: it starts at the
// first touching point when it leaves it counter-clockwise, else it ends
// there.
Curve JoiningArc(const Rounding& r, double radius, const Curve& kept1) {
  double dx, dy;
  Leaving(kept1, r.touch1, &dx, &dy);
  const Location& c = r.centre;
  const double a1 = Angle(c.GetX(), c.GetY(), r.touch1.GetX(), r.touch1.GetY());
  const double a2 = Angle(c.GetX(), c.GetY(), r.touch2.GetX(), r.touch2.GetY());
  const bool counterClockwise = -std::sin(a1) * -dx + std::cos(a1) * -dy > 0.0;
  return counterClockwise ? Curve::MakeArc(c, radius, a1, a2) : Curve::MakeArc(c, radius, a2, a1);
}

bool Parallel(const Curve& c1, const Curve& c2) {
  return c1.kind == Curve::Line && c2.kind == Curve::Line && CurveIntersections(c1, c2).empty();
}

// Each join gives the reason it refused the pair; nothing when it made it
// (or the store could not hold it, which was told).
std::string FilletPair(DwgElement* e2, const Location& pick2) {
  Curve c1, c2, kept1, kept2;
  if (!CurveOf(Fillet.element, &c1) || !CurveOf(e2, &c2)) return {};
  if (Parallel(c1, c2)) return "The lines are parallel: they make no corner to fillet.";
  Rounding r;
  const bool rounded = RoundCorner(c1, Fillet.pick, c2, pick2, FilletRadius, &r);
  if (!rounded || !KeptSide(c1, r.touch1, Fillet.pick, &kept1) || !KeptSide(c2, r.touch2, pick2, &kept2) ||
      (FilletRadius > 0.0 && (!RunsAway(kept1, r.touch1, r.touch2) || !RunsAway(kept2, r.touch2, r.touch1))))
    return FilletRadius > 0.0 ? "The radius is too large for these elements." : "The elements do not meet.";
  std::vector<CurveChange> changes;
  if (c1.kind != Curve::Circle) changes.push_back({CurveChange::Reshape, Fillet.element, kept1});
  if (c2.kind != Curve::Circle) changes.push_back({CurveChange::Reshape, e2, kept2});
  if (FilletRadius > 0.0) changes.push_back({CurveChange::Add, Fillet.element, JoiningArc(r, FilletRadius, kept1)});
  Apply(changes);
  return {};
}

// A line cut back (or carried on) from the corner to the point at distance
// along the part the pick keeps; false when the part is shorter.
bool ChamferSide(const Curve& line, const Location& corner, const Location& pick, double distance, Curve* kept,
                 Location* cut) {
  const bool keepsEnd = CurveParameter(line, pick) > CurveParameter(line, corner);
  const Location& far = keepsEnd ? line.b : line.a;
  const double dx = far.GetX() - corner.GetX(), dy = far.GetY() - corner.GetY();
  const double length = std::hypot(dx, dy);
  if (!(distance <= length) || !(length > 0.0)) return false;
  *cut = Location(corner.GetX() + dx * distance / length, corner.GetY() + dy * distance / length);
  *kept = line;
  (keepsEnd ? kept->a : kept->b) = *cut;
  return true;
}

std::string ChamferPair(DwgElement* e2, const Location& pick2) {
  Curve c1, c2, kept1, kept2;
  if (!CurveOf(Chamfer.element, &c1) || !CurveOf(e2, &c2)) return {};
  if (c1.kind != Curve::Line || c2.kind != Curve::Line) return "A chamfer joins two lines.";
  const std::vector<Location> corner = CurveIntersections(c1, c2);
  if (corner.empty()) return "The lines are parallel: they make no corner to chamfer.";
  Location cut1, cut2;
  if (!ChamferSide(c1, corner[0], Chamfer.pick, ChamferDistance1, &kept1, &cut1) ||
      !ChamferSide(c2, corner[0], pick2, ChamferDistance2, &kept2, &cut2))
    return "The chamfer distances are too large for these lines.";
  std::vector<CurveChange> changes = {{CurveChange::Reshape, Chamfer.element, kept1},
                                      {CurveChange::Reshape, e2, kept2}};
  if (cut1.GetX() != cut2.GetX() || cut1.GetY() != cut2.GetY())
    changes.push_back({CurveChange::Add, Chamfer.element, Curve::MakeLine(cut1, cut2)});
  Apply(changes);
  return {};
}

// Takes the second of two picks and joins the pair, which ends the
// command; after a refusal the first pick is asked again.
template <typename Join>
LRESULT PairInput(HWND window, UINT message, LPARAM lParam, Pair* pair, const char* first, const char* second,
                  Join join) {
  FollowWithBand(window, message, lParam);
  Location pick;
  const int taken = TakePick(window, message, lParam, &pick);
  if (taken != POINT_TAKEN) return taken;
  Curve curve;
  DwgElement* element = PickedCurve(pick, &curve);
  if (!element) return 1;
  if (!pair->element) {
    *pair = {element, pick};
    Ask(second);
    AnchorBand(window, pick);
    return 1;
  }
  if (element == pair->element) {
    Complain("Pick a second, different element.");
    return 1;
  }
  HideBand(window);
  const std::string refused = join(element, pick);
  pair->element = nullptr;
  if (refused.empty()) {
    ClearPrompt();
    return 0;
  }
  Ask(first);
  Complain(refused);
  return 1;
}

// --- Break ------------------------------------------------------------------------

struct {
  DwgElement* element = nullptr;
  bool first = false;  // the first break point is taken
  Location point;
} Break;

// The point, when it lies on the element within the pick reach.
bool OnElement(const Curve& curve, const Location& point) {
  if (DistanceToCurve(curve, point) <= PickReach()) return true;
  Complain("That break point is not on the element.");
  return false;
}

LRESULT BreakAt(const Curve& curve, const Location& second) {
  std::vector<Curve> kept;
  if (!BreakCurve(curve, Break.point, second, &kept)) {
    Complain(curve.kind == Curve::Circle ? "A circle breaks between two different points."
                                         : "Nothing lies between those points to break.");
    return 1;
  }
  if (!Apply(KeepPieces(Break.element, curve, kept))) return 1;
  ClearPrompt();
  return 0;
}

}  // namespace

// --- Offset -----------------------------------------------------------------------

LRESULT DoMenuOffset(HWND window, UINT, WPARAM, LPARAM) {
  char text[INPUT_TEXT_MAX + 1] = "T";
  if (!OffsetThrough) NumToStr(OffsetDistance, text);
  if (!GetString(window, "Enter offset distance, or T to offset through a point:", text)) return 0;
  if (!ReadOffsetAnswer(text)) return 0;
  Offset = {OffsetDistance, OffsetThrough, nullptr, {}};
  return StartDrawCommand("Select element to offset", OffsetInput);
}

LRESULT OffsetInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  FollowWithBand(window, message, lParam);
  if (!Offset.element) {
    const int taken = TakePick(window, message, lParam, &Offset.pick);
    if (taken != POINT_TAKEN) return taken;
    Curve curve;
    Offset.element = PickedCurve(Offset.pick, &curve);
    if (!Offset.element) return 1;
    Ask(Offset.through ? "Select point to offset through" : "Select side to offset toward");
    AnchorBand(window, Offset.pick);
    return 1;
  }
  Location side;
  const int taken = TakeLocation(window, message, lParam, &side);
  if (taken != POINT_TAKEN) return taken;
  HideBand(window);
  OffsetTo(side);
  if (Offset.element) AnchorBand(window, Offset.pick);
  return 1;
}

// --- Trim and Extend --------------------------------------------------------------

LRESULT DoMenuTrim(HWND, UINT, WPARAM, LPARAM) {
  CollectEdges();
  return StartDrawCommand("Select part of element to trim", TrimInput);
}

namespace {

// A pick for trimming or extending at; the edges go when the command ends.
LRESULT EdgeEditInput(HWND window, UINT message, LPARAM lParam, void (*editAt)(const Location& pick)) {
  Location pick;
  const int taken = TakePick(window, message, lParam, &pick);
  if (taken == POINT_ENDED) Edges.clear();
  if (taken != POINT_TAKEN) return taken;
  editAt(pick);
  return 1;
}

}  // namespace

LRESULT TrimInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return EdgeEditInput(window, message, lParam, TrimAt);
}

LRESULT DoMenuExtend(HWND, UINT, WPARAM, LPARAM) {
  CollectEdges();
  return StartDrawCommand("Select end of element to extend", ExtendInput);
}

LRESULT ExtendInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return EdgeEditInput(window, message, lParam, ExtendAt);
}

// --- Fillet and Chamfer -------------------------------------------------------------

LRESULT DoMenuFillet(HWND window, UINT, WPARAM, LPARAM) {
  double radius = FilletRadius;
  if (GetReal(window, "Enter fillet radius:", &radius, &NonNegativeNumber) != 1) return 0;
  FilletRadius = radius;
  Fillet = {};
  return StartDrawCommand("Select first element to fillet", FilletInput);
}

LRESULT FilletInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return PairInput(window, message, lParam, &Fillet, "Select first element to fillet",
                   "Select second element to fillet", FilletPair);
}

namespace {

constexpr const char* kSecondChamferDistance = "Enter second chamfer distance:";

bool AskChamferDistance(HWND window, const char* prompt, double* distance) {
  double value = *distance;
  if (GetReal(window, prompt, &value, &NonNegativeNumber) != 1) return false;
  *distance = value;
  return true;
}

}  // namespace

// A first distance typed on the command line has the second typed too:
// the input asks for it before its picks.
LRESULT DoMenuChamfer(HWND window, UINT, WPARAM, LPARAM) {
  const bool typed = TypedAnswerPending();
  if (!AskChamferDistance(window, "Enter first chamfer distance:", &ChamferDistance1)) return 0;
  Chamfer = {};
  if (typed) {
    InputAsksValue = kSecondChamferDistance;
    return StartDrawCommand(kSecondChamferDistance, ChamferInput);
  }
  if (!AskChamferDistance(window, kSecondChamferDistance, &ChamferDistance2)) return 0;
  return StartDrawCommand("Select first line to chamfer", ChamferInput);
}

LRESULT ChamferInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_CANCELINPUT) InputAsksValue = nullptr;
  if (InputAsksValue && (message == WM_TYPEDVALUE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)) {
    if (AskChamferDistance(window, kSecondChamferDistance, &ChamferDistance2)) {
      InputAsksValue = nullptr;
      Ask("Select first line to chamfer");
    }
    return 1;
  }
  if (InputAsksValue && message != WM_CANCELINPUT) return 1;
  return PairInput(window, message, lParam, &Chamfer, "Select first line to chamfer", "Select second line to chamfer",
                   ChamferPair);
}

// --- Break --------------------------------------------------------------------------

LRESULT DoMenuBreak(HWND, UINT, WPARAM, LPARAM) {
  Break = {};
  return StartDrawCommand("Select element to break", BreakInput);
}

LRESULT BreakInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  FollowWithBand(window, message, lParam);
  Curve curve;
  if (!Break.element) {
    Location pick;
    const int taken = TakePick(window, message, lParam, &pick);
    if (taken != POINT_TAKEN) return taken;
    Break.element = PickedCurve(pick, &curve);
    if (Break.element) Ask("Select first break point");
    return 1;
  }
  Location point;
  const int taken = TakeLocation(window, message, lParam, &point);
  if (taken != POINT_TAKEN) return taken;
  if (!CurveOf(Break.element, &curve)) return 0;
  if (!OnElement(curve, point)) return 1;
  if (!Break.first) {
    Break.first = true;
    Break.point = point;
    Ask("Select second break point (@ for the first)");
    AnchorBand(window, point);
    return 1;
  }
  HideBand(window);
  const LRESULT going = BreakAt(curve, point);
  if (going) AnchorBand(window, Break.point);
  return going;
}
