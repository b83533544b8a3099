/*
 * Runs the interactive commands that draw dimensions and leaders, and the dialog that edits their
 * style. A dimension's menu handler resets Now through Start and makes DimensionInput the point
 * input; points go to Collect until AtLastStep holds, then to Place, which computes the geometry,
 * writes the text and adds the parts to the drawing. Last outlives a command, so that Continue and
 * Baseline can go on from an earlier dimension. Leaders gather points in LeaderPoints and are made
 * once their note is known. The style is read from the profile at placing, so a change affects
 * later dimensions, not those already drawn.
 */
#include "commands/dimension_menu.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "commands/profile_numbers.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

constexpr char Section[] = "Draftwright";

// ---- The style in the profile ----

std::string ProfileText(const char* key) {
  // Room for 63 characters and the terminator, well above MaxDimSuffix and its two quotes, so an
  // overlong suffix still arrives long enough to be recognised as such.
  char buffer[64];
  GetProfileString(Section, key, "", buffer, sizeof buffer);
  return buffer;
}

// Falls back when the key cannot be read as a number and also when the number is out of range: 0
// is refused for a size that must be positive and accepted where zeroAllowed, while -1 is refused
// in both cases.
double ProfileNumber(const char* key, double fallback, bool zeroAllowed) {
  double value = 0.0;
  if (!ReadProfileNumber(Section, key, &value)) return fallback;
  return (zeroAllowed ? value >= 0 : value > 0) ? value : fallback;
}

// ---- What the running command holds ----

enum class Kind { Linear, Aligned, Radius, Diameter, Angular, Continue, Baseline };

// The state of one dimension in progress. Start replaces it whole; Restart clears just the points
// and the replacement text, so the kind stays and the user can go on with the same command.
struct Running {
  Kind kind = Kind::Linear;
  // The count tells which step the command is at. For radius, diameter and angular the picks are
  // recorded here for that count, while the geometry comes from the fields below.
  std::vector<Location> points;  // taken so far for this dimension
  Location centre;               // radius and diameter: the curve's
  double radius = 0.0;
  Location lineA1, lineA2, lineB1, lineB2;  // angular: the lines picked
  std::string text;                         // a replacement text, when typed
  bool replaced = false;
};
Running Now;

// The last linear or aligned dimension, which Continue and Baseline go on
// from: its points, direction, where its line runs and where its text is
// (by which it is found in the drawing, while it is there).
struct LinearBase {
  // False until the first linear or aligned dimension is made; the other fields mean nothing
  // before that.
  bool valid = false;
  Location p1, p2;
  // The direction measured along, as a unit vector: NextBaselinePlace turns it by 90 degrees and
  // relies on its length being 1 to step a true distance.
  double dx = 1.0, dy = 0.0;
  Location place;
  // Compared exactly with the texts in the drawing, so it must be the very position given to the
  // text and not one computed again.
  Location textAt;
};
LinearBase Last;
// Where the text of the dimension made last went.
Location MadeTextAt;

std::vector<Location> LeaderPoints;

// Turns plot inches into world units: a text height of 0.125 at a PlotScale of 48 becomes 6. The
// geometry functions take these sizes, while the text attributes in AddDrawn keep the unscaled
// height.
DimSizes WorldSizes(const DimStyle& style) {
  return {style.textHeight * PlotScale, style.arrowSize * PlotScale, style.extOffset * PlotScale,
          style.extBeyond * PlotScale, style.arrow};
}

void Tell(const char* message) { MessageBox(hMainWnd, message, szCaption, MB_OK | MB_ICONEXCLAMATION); }

void Prompt(const char* text) {
  SetPrompt1(text);
  UpdatePrompt();
}

// Adds all the parts in one call with the current line and text attributes. The drawing is marked
// as changed only when they were accepted.
bool AddDrawn(const DrawnParts& parts, const DimStyle& style) {
  const Drawing::PartAttributes attributes{LineColor, LineType,         LineWidth,
                                           TextColor, CurrentFontIndex, style.textHeight};
  if (!drawing->AddParts(parts, attributes)) return false;
  SaveFlag = 1;
  return true;
}

// What a dimension's measured text is: a length after its prefix, or an
// angle in degrees (neither scaled nor with the unit suffix).
enum class Measure { Length, Angle };

// Writes the dimension's text and adds it; false (after a message) when
// the geometry is refused.
bool MakeDimension(Dimension dim, const char* prefix, const DimStyle& style, Measure measure = Measure::Length) {
  // The fault is examined before the texts are touched, since a refused dimension need not have
  // any. Each message matches a cause that the callers tell apart again through dim.fault.
  switch (dim.fault) {
    case DimFault::None: break;
    case DimFault::SamePoints: Tell("Invalid dimension - the points measured must be apart!"); return false;
    case DimFault::Parallel: Tell("Invalid angle - the lines are parallel!"); return false;
    case DimFault::AtCentre: Tell("Invalid position - it must be away from the centre!"); return false;
  }
  // A copy of the style with the scale taken out, because an angle stays the same whatever scale
  // the lengths are shown at. The decimals still apply.
  DimStyle angle = style;
  angle.scale = 1.0;
  angle.suffix = "\xB0";
  const std::string measured =
      measure == Measure::Angle ? DimValueText(dim.value, angle) : DimValueText(dim.value, style);
  // A typed text replaces the prefix too, so a radius typed as "R5 TYP" does not get a second R.
  dim.parts.texts[0].text = Now.replaced ? Now.text : prefix + measured;
  // Kept for RememberLinear, which must therefore run after this and before another dimension is
  // made.
  MadeTextAt = dim.parts.texts[0].at;
  // False here means the drawing did not take the parts, with dim.fault still None; callers that
  // test the fault treat this apart from bad geometry.
  return AddDrawn(dim.parts, style);
}

double PickTolerance() {
  // The aperture is the full width of the pick box, so the reach from its middle is half of it.
  // The conversion to world units is done in place.
  double h = drawing->GetPickAperture() / 2.0;
  LogicalToWorldDistance(&h);
  return h;
}

// Within the sweep the distance is that to the full circle; outside it, that to the nearer end.
// For a quarter arc of radius 5 from 0 to 90 degrees about the origin, the point (-3, 0) lies
// outside the sweep and gets about 5.83, its distance from the end (0, 5), not the 2 it is from
// the circle.
double DistanceToArc(const ArcElem& arc, Location p) {
  Location c = arc.GetPosition();
  const double r = arc.GetRadius();
  const double a = Angle(&c, &p);
  // Both angles are taken relative to the start and brought into one turn, so an arc that crosses
  // the zero direction, say from 350 to 10 degrees, has a sweep of 20 and not -340.
  const double sweep = mod2pi(arc.GetEndAngle() - arc.GetStartAngle());
  if (mod2pi(a - arc.GetStartAngle()) <= sweep) return std::fabs(Distance(&c, &p) - r);
  Location s(c.GetX() + r * std::cos(arc.GetStartAngle()), c.GetY() + r * std::sin(arc.GetStartAngle()));
  Location e(c.GetX() + r * std::cos(arc.GetEndAngle()), c.GetY() + r * std::sin(arc.GetEndAngle()));
  return std::min(Distance(&s, &p), Distance(&e, &p));
}

// Projects p on the line and holds the foot between the ends. From (0, 0) to (10, 0) with p at
// (13, 4), t is 1.3, held to 1, so the foot is (10, 0) and the distance 5.
double DistanceToSegment(Location a, Location b, Location p) {
  const double vx = b.GetX() - a.GetX(), vy = b.GetY() - a.GetY();
  const double length2 = vx * vx + vy * vy;
  // A segment of no length would divide by zero; t of 0 makes it count as the point a.
  double t = length2 > 0 ? ((p.GetX() - a.GetX()) * vx + (p.GetY() - a.GetY()) * vy) / length2 : 0.0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  Location foot(a.GetX() + t * vx, a.GetY() + t * vy);
  return Distance(&foot, &p);
}

// The nearest element of the figure that takes the kind within the pick
// box's reach of p, with its distance; null when none is.
template <typename Distance>
DwgElement* Nearest(Location p, Distance distanceTo) {
  // The figure keeps the place of the walk itself, so distanceTo must not start another walk over
  // it. Inside this template the name Distance is the callable's type and hides the function.
  Group* figure = drawing->GetCurrFigure();
  DwgElement* best = nullptr;
  // Starting from the tolerance makes one comparison serve both as the reach limit and as the
  // search for the nearest.
  double bestDistance = PickTolerance();
  for (Element* e = figure ? figure->GetFirstElement() : nullptr; e; e = figure->GetNextElement()) {
    if (e->GetDelete()) continue;
    const double d = distanceTo(static_cast<DwgElement*>(e), p);
    // Of elements equally near, the one later in the figure wins.
    if (d <= bestDistance) {
      best = static_cast<DwgElement*>(e);
      bestDistance = d;
    }
  }
  return best;
}

// Copies the centre and radius into Now rather than keeping the element, so placing does not
// depend on the element afterwards. Now is unchanged when nothing is hit.
bool PickCurve(Location p) {
  DwgElement* curve = Nearest(p, [](DwgElement* e, Location at) {
    if (e->GetType() == TypeCircle) {
      Location c = e->GetPosition();
      return std::fabs(Distance(&c, &at) - static_cast<CircleElem*>(e)->GetRadius());
    }
    if (e->GetType() == TypeArc) return DistanceToArc(*static_cast<ArcElem*>(e), at);
    // Infinity is beyond any tolerance, which is how elements of other types are left out.
    return std::numeric_limits<double>::infinity();
  });
  if (!curve) return false;
  Now.centre = curve->GetPosition();
  Now.radius = curve->GetType() == TypeCircle ? static_cast<CircleElem*>(curve)->GetRadius()
                                              : static_cast<ArcElem*>(curve)->GetRadius();
  return true;
}

// Gives the line's two ends through a and b, which are left as they were when no line is in reach.
bool PickLine(Location p, Location* a, Location* b) {
  DwgElement* line = Nearest(p, [](DwgElement* e, Location at) {
    if (e->GetType() != TypeLine) return std::numeric_limits<double>::infinity();
    return DistanceToSegment(e->GetPosition(), static_cast<LineElem*>(e)->GetEndPoint(), at);
  });
  if (!line) return false;
  *a = line->GetPosition();
  *b = static_cast<LineElem*>(line)->GetEndPoint();
  return true;
}

// ---- The steps of each kind ----

const char* FirstPrompt(Kind kind) {
  switch (kind) {
    case Kind::Linear:
    case Kind::Aligned: return "Select first extension line origin";
    case Kind::Radius:
    case Kind::Diameter: return "Select a point on the arc or circle";
    case Kind::Angular: return "Select a point on the first line";
    case Kind::Continue:
    case Kind::Baseline: return "Select second extension line origin (empty line ends)";
  }
  return "";
}

// Whether the next point places the dimension.
bool AtLastStep() {
  switch (Now.kind) {
    case Kind::Linear:
    case Kind::Aligned:
    case Kind::Angular: return Now.points.size() == 2;
    case Kind::Radius:
    case Kind::Diameter: return Now.points.size() == 1;
    case Kind::Continue:
    case Kind::Baseline: return true;
  }
  return false;
}

// Back to the first step of the same kind. The typed text goes too, so it serves one dimension and
// does not carry over to the next in a chain.
void Restart(const char* prompt = nullptr) {
  Now.points.clear();
  Now.replaced = false;
  Now.text.clear();
  Prompt(prompt ? prompt : FirstPrompt(Now.kind));
}

// Call it only after MakeDimension has succeeded, as it takes the text position from MadeTextAt.
void RememberLinear(Location p1, Location p2, double dx, double dy, Location place) {
  Last = {true, p1, p2, dx, dy, place, MadeTextAt};
}

// Whether the last linear dimension is in the drawing still (not undone,
// not in a drawing since replaced).
bool BaseStillThere() {
  // Last is not cleared when the drawing changes, so the figure is searched each time a command
  // depends on it.
  Group* figure = drawing->GetCurrFigure();
  if (!Last.valid || !figure) return false;
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
    if (e->GetDelete() || e->GetType() != TypeText) continue;
    const Location& at = static_cast<DwgElement*>(e)->GetPosition();
    // The coordinates must be equal to the last bit, so a base whose text has been moved no longer
    // counts as being there.
    if (at.GetX() == Last.textAt.GetX() && at.GetY() == Last.textAt.GetY()) return true;
  }
  return false;
}

// The dimension line of a baseline dimension: a step of twice the text
// height beyond the last one, on its side of the points measured.
Location NextBaselinePlace(const DimSizes& sizes) {
  // The normal to the measured direction; the sign of h tells which side of p1 the last line is
  // on. With direction (1, 0), p1 (0, 0), the line at (5, 3) and a text height of 0.25, h is 3 and
  // the new place (5, 3.5); with the line at (5, -3) it is (5, -3.5).
  const double nx = -Last.dy, ny = Last.dx;
  const double h = (Last.place.GetX() - Last.p1.GetX()) * nx + (Last.place.GetY() - Last.p1.GetY()) * ny;
  const double step = (h < 0 ? -2.0 : 2.0) * sizes.textHeight;
  return {Last.place.GetX() + step * nx, Last.place.GetY() + step * ny};
}

// The point placed last: true when the command goes on.
bool Place(Location at) {
  const DimStyle style = GetDimStyle();
  const DimSizes sizes = WorldSizes(style);
  switch (Now.kind) {
    case Kind::Linear:
    case Kind::Aligned: {
      const Location p1 = Now.points[0], p2 = Now.points[1];
      double dx, dy;
      if (Now.kind == Kind::Linear) {
        LinearDirection(p1, p2, at, &dx, &dy);
      } else {
        // Not zero: Collect has refused a second point equal to the first, which is what makes the
        // divisions below possible.
        const double length = Distance(p1.GetX(), p1.GetY(), p2.GetX(), p2.GetY());
        dx = (p2.GetX() - p1.GetX()) / length;
        dy = (p2.GetY() - p1.GetY()) / length;
      }
      // After a failure the command starts over with new points; after success it ends and the
      // dimension becomes the base for Continue and Baseline.
      if (!MakeDimension(LinearDimension(p1, p2, dx, dy, at, sizes), "", style)) {
        Restart();
        return true;
      }
      RememberLinear(p1, p2, dx, dy, at);
      return false;
    }
    case Kind::Radius:
    case Kind::Diameter: {
      const bool diameter = Now.kind == Kind::Diameter;
      const Dimension dim = RadialDimension(Now.centre, Now.radius, at, diameter, sizes);
      const bool made = MakeDimension(dim, diameter ? "\xD8" : "R", style);
      // The curve is already picked, so just the text position is asked for again. Any other
      // failure ends the command.
      if (!made && dim.fault == DimFault::AtCentre) return true;  // another position
      return false;
    }
    case Kind::Angular: {
      const Dimension dim = AngularDimension(Now.lineA1, Now.lineA2, Now.lineB1, Now.lineB2, at, sizes);
      if (MakeDimension(dim, "", style, Measure::Angle)) return false;
      // A position at the centre can be given again with the same two lines. Parallel lines cannot
      // give an angle at all, so both must be picked anew.
      if (dim.fault != DimFault::AtCentre) Restart();
      return true;
    }
    case Kind::Continue:
    case Kind::Baseline: {
      const bool continued = Now.kind == Kind::Continue;
      // With a last dimension from (0, 0) to (4, 0) and a new point at (7, 0), Continue runs from
      // (4, 0) to (7, 0) on the same line, and Baseline from (0, 0) to (7, 0) one step further
      // out.
      const Location p1 = continued ? Last.p2 : Last.p1;
      const Location place = continued ? Last.place : NextBaselinePlace(sizes);
      // On success this dimension becomes the new base, so chains grow and baselines stack
      // outwards; on failure the old base stays. The command goes on either way until the user
      // ends it.
      if (MakeDimension(LinearDimension(p1, at, Last.dx, Last.dy, place, sizes), "", style))
        RememberLinear(p1, at, Last.dx, Last.dy, place);
      Restart();
      return true;
    }
  }
  return false;
}

// A point before the last one: true when the command goes on.
bool Collect(Location at) {
  switch (Now.kind) {
    case Kind::Linear:
    case Kind::Aligned:
      // Tested for the second point only. Place divides by this distance for an aligned dimension,
      // so a zero length must not get past here.
      if (Now.points.size() == 1 &&
          Equal(Distance(Now.points[0].GetX(), Now.points[0].GetY(), at.GetX(), at.GetY()), 0.0)) {
        Tell("Invalid dimension - the points measured must be apart!");
        Restart();
        return true;
      }
      Now.points.push_back(at);
      Prompt(Now.points.size() == 1 ? "Select second extension line origin" : "Select dimension line position");
      return true;
    case Kind::Radius:
    case Kind::Diameter:
      // A miss adds no point, so the next click repeats the same step.
      if (!PickCurve(at)) {
        Tell("There is no arc or circle at that point.");
        return true;
      }
      Now.points.push_back(at);
      Prompt("Select text position");
      return true;
    case Kind::Angular: {
      // The first pick fills line A and the second line B; the push below comes after a hit, so
      // the count stays in step with the lines filled.
      Location* a = Now.points.empty() ? &Now.lineA1 : &Now.lineB1;
      Location* b = Now.points.empty() ? &Now.lineA2 : &Now.lineB2;
      if (!PickLine(at, a, b)) {
        Tell("There is no line at that point.");
        return true;
      }
      Now.points.push_back(at);
      Prompt(Now.points.size() == 1 ? "Select a point on the second line" : "Select dimension arc position");
      return true;
    }
    case Kind::Continue:
    case Kind::Baseline: return true;
  }
  return true;
}

LRESULT Start(Kind kind) {
  Now = Running{};
  Now.kind = kind;
  // Checked before any point is asked for, since Place takes the starting point, direction and
  // line position from Last without testing it.
  if ((kind == Kind::Continue || kind == Kind::Baseline) && !BaseStillThere()) {
    Tell("Make a linear or aligned dimension first.");
    return 0;
  }
  return StartDrawCommand(FirstPrompt(kind), DimensionInput);
}

// ---- The style dialog ----

DimStyle Editing;

void ShowField(HWND dialog, int id, double value) {
  char buffer[40];
  // Writes the shortest digits that read back as the same number, without a terminator, so one
  // byte is held back for it. The point is then changed to the regional decimal character, the
  // form the user types.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *(error == std::errc() ? end : buffer) = '\0';
  if (char* point = std::strchr(buffer, '.')) *point = sDecChar;
  SetDlgItemText(dialog, id, buffer);
}

std::string FieldText(HWND dialog, int id) {
  char buffer[64];
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// Reads a field into value: false (after naming it) when it is no number
// within its range.
bool ReadField(HWND dialog, int id, const char* name, bool zeroAllowed, double* value) {
  double read;
  // The caller's value is written only when the text is a number in range; otherwise the focus
  // goes back to the field to be corrected.
  if (ReadTypedNumber(FieldText(dialog, id), &read) && (zeroAllowed ? read >= 0 : read > 0)) {
    *value = read;
    return true;
  }
  std::string message = std::string(name) + (zeroAllowed ? " must be 0 or more." : " must be more than 0.");
  MessageBox(dialog, message.c_str(), szCaption, MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, id));
  return false;
}

bool ReadStyle(HWND dialog, DimStyle* style) {
  double decimals;
  // The chain stops at the first bad field, so the user gets one message at a time. Fields before
  // it are already stored in style, which matters to nobody unless OK later succeeds.
  if (!ReadField(dialog, IDC_DIM_TEXTHGT, "The text height", false, &style->textHeight) ||
      !ReadField(dialog, IDC_DIM_ARROWSIZE, "The arrow size", false, &style->arrowSize) ||
      !ReadField(dialog, IDC_DIM_EXTOFFSET, "The extension line offset", true, &style->extOffset) ||
      !ReadField(dialog, IDC_DIM_EXTBEYOND, "The extension beyond the line", true, &style->extBeyond) ||
      !ReadField(dialog, IDC_DIM_SCALE, "The scale factor", false, &style->scale))
    return false;
  // Range and wholeness are checked on the double before the cast: 3 passes, while 2.5 and 9 are
  // refused.
  if (!ReadTypedNumber(FieldText(dialog, IDC_DIM_DECIMALS), &decimals) || decimals < 0 || decimals > 8 ||
      decimals != std::floor(decimals)) {
    MessageBox(dialog, "The decimal places are a whole number from 0 to 8.", szCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  style->decimals = static_cast<int>(decimals);
  style->suffix = FieldText(dialog, IDC_DIM_SUFFIX);
  if (style->suffix.size() > MaxDimSuffix) {
    MessageBox(dialog, "The unit suffix is at most 16 characters.", szCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The four button ids must be consecutive and in ArrowKind's order, as the offset from the first
  // is cast straight to the enum; WM_INITDIALOG makes the opposite conversion.
  for (int id = IDC_DIM_CLOSED; id <= IDC_DIM_DOT; ++id)
    if (IsDlgButtonChecked(dialog, id)) style->arrow = static_cast<ArrowKind>(id - IDC_DIM_CLOSED);
  return true;
}

BOOL DIMSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowField(dialog, IDC_DIM_TEXTHGT, Editing.textHeight);
      ShowField(dialog, IDC_DIM_ARROWSIZE, Editing.arrowSize);
      ShowField(dialog, IDC_DIM_EXTOFFSET, Editing.extOffset);
      ShowField(dialog, IDC_DIM_EXTBEYOND, Editing.extBeyond);
      ShowField(dialog, IDC_DIM_SCALE, Editing.scale);
      SetDlgItemText(dialog, IDC_DIM_DECIMALS, std::to_string(Editing.decimals).c_str());
      SetDlgItemText(dialog, IDC_DIM_SUFFIX, Editing.suffix.c_str());
      CheckRadioButton(dialog, IDC_DIM_CLOSED, IDC_DIM_DOT, IDC_DIM_CLOSED + static_cast<int>(Editing.arrow));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(static_cast<uint32_t>(wParam));
      if (id >= IDC_DIM_CLOSED && id <= IDC_DIM_DOT) {
        CheckRadioButton(dialog, IDC_DIM_CLOSED, IDC_DIM_DOT, id);
        return TRUE;
      }
      // When a field is refused the dialog stays open. The results 1 and 0 tell DoMenuDimStyle
      // whether to save.
      if (id == IDOK && ReadStyle(dialog, &Editing)) EndDialog(dialog, 1);
      if (id == IDCANCEL) EndDialog(dialog, 0);
      return id == IDOK || id == IDCANCEL;
    }
    default: return FALSE;
  }
}

}  // namespace

DimStyle GetDimStyle() {
  DimStyle style;
  const DimStyle fallback;
  style.textHeight = ProfileNumber("DimTextHeight", fallback.textHeight, false);
  style.arrowSize = ProfileNumber("DimArrowSize", fallback.arrowSize, false);
  style.extOffset = ProfileNumber("DimExtOffset", fallback.extOffset, true);
  style.extBeyond = ProfileNumber("DimExtBeyond", fallback.extBeyond, true);
  style.scale = ProfileNumber("DimScale", fallback.scale, false);
  // The numbers are those SetDimStyle writes from the enum, so reordering ArrowKind would change
  // the meaning of stored styles. An unknown number reads as Closed.
  const double kind = ProfileNumber("DimArrowKind", 0.0, true);
  style.arrow = kind == 1.0   ? ArrowKind::Open
                : kind == 2.0 ? ArrowKind::Tick
                : kind == 3.0 ? ArrowKind::Dot
                              : ArrowKind::Closed;
  const double decimals = ProfileNumber("DimDecimals", fallback.decimals, true);
  // A fraction or a number above 8 leaves the default already in style.
  if (decimals <= 8 && decimals == std::floor(decimals)) style.decimals = static_cast<int>(decimals);
  // Kept in quotes: a suffix may start with a space, which the profile
  // would drop.
  style.suffix = ProfileText("DimSuffix");
  // Two characters at least, so that a lone quote is not taken as both the opening and the closing
  // one. A stored "\" mm\"" gives " mm", with its space.
  if (style.suffix.size() >= 2 && style.suffix.front() == '"' && style.suffix.back() == '"')
    style.suffix = style.suffix.substr(1, style.suffix.size() - 2);
  // A suffix over the limit is dropped whole rather than cut short.
  if (style.suffix.size() > MaxDimSuffix) style.suffix.clear();
  return style;
}

void SetDimStyle(const DimStyle& style) {
  WriteProfileNumber(Section, "DimTextHeight", style.textHeight);
  WriteProfileNumber(Section, "DimArrowSize", style.arrowSize);
  WriteProfileNumber(Section, "DimExtOffset", style.extOffset);
  WriteProfileNumber(Section, "DimExtBeyond", style.extBeyond);
  WriteProfileNumber(Section, "DimScale", style.scale);
  WriteProfileNumber(Section, "DimArrowKind", static_cast<int>(style.arrow));
  WriteProfileNumber(Section, "DimDecimals", style.decimals);
  WriteProfileString(Section, "DimSuffix", ("\"" + style.suffix + "\"").c_str());
}

std::string DimValueText(double value, const DimStyle& style) {
  // NumToStr takes its decimals from the global regional setting, so that is changed for the one
  // call and put back at once; leaving it changed would alter other numbers. The scale is applied
  // first: 2.5 at a scale of 10 is formatted as 25.
  const int regional = iDecDigits;
  iDecDigits = style.decimals;
  char text[NUMSTR_SIZE];
  NumToStr(value * style.scale, text);
  iDecDigits = regional;
  return text + style.suffix;
}

LRESULT DoMenuDimStyle(HWND window, UINT, WPARAM, LPARAM) {
  // Loaded afresh each time, so edits left by a cancelled dialog are not shown again.
  Editing = GetDimStyle();
  FARPROC procedure = MakeProcInstance(DIMSTYLEDLGPROC, hInst);
  const int result = DialogBox(hInst, "DimStyleDlg", window, procedure);
  FreeProcInstance(procedure);
  if (result == 1) SetDimStyle(Editing);
  return 0;
}

LRESULT DoMenuDimLinear(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Linear); }
LRESULT DoMenuDimAligned(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Aligned); }
LRESULT DoMenuDimRadius(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Radius); }
LRESULT DoMenuDimDiameter(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Diameter); }
LRESULT DoMenuDimAngular(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Angular); }
LRESULT DoMenuDimContinue(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Continue); }
LRESULT DoMenuDimBaseline(HWND, UINT, WPARAM, LPARAM) { return Start(Kind::Baseline); }

LRESULT DimensionInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  // Anything but a taken point is passed on as TakePoint returned it. After that, 1 keeps the
  // command going and 0 ends it.
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  const Location at(x, y);
  if (!AtLastStep()) return Collect(at) ? 1 : 0;
  if (Place(at)) return 1;
  ClearPrompt();
  return 0;
}

LRESULT DoMenuLeader(HWND, UINT, WPARAM, LPARAM) {
  LeaderPoints.clear();
  return StartDrawCommand("Select arrow point of leader", LeaderInput);
}

namespace {

// The note after the points: the leader is made with it.
void MakeLeader(const std::string& note) {
  // Checked before anything is drawn, so an overlong note adds neither lines nor text.
  if (note.size() > static_cast<size_t>(String::MaxLength)) {
    Tell("The note is longer than 128 characters.");
    return;
  }
  const DimStyle style = GetDimStyle();
  AddDrawn(LeaderParts(LeaderPoints, note, WorldSizes(style)), style);
  LeaderPoints.clear();
}

}  // namespace

// A click on the last point again ends the points and asks for the note.
LRESULT LeaderInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  Location at(x, y);
  if (!LeaderPoints.empty() && Equal(Distance(&LeaderPoints.back(), &at), 0.0)) {
    // One point cannot make a leader, so a repeated click on it is ignored and the command goes
    // on.
    if (LeaderPoints.size() < 2) return 1;
    char note[String::MaxLength + 2] = "";
    // Any other result makes no leader, but the command ends all the same.
    if (GetString(window, "Enter the note's text:", note) == 1) MakeLeader(note);
    ClearPrompt();
    return 0;
  }
  LeaderPoints.push_back(at);
  Prompt("Select next point of leader (empty line or the same point again ends)");
  return 1;
}

bool InputTakesTextKey(InputHandler input, bool emptyLine, std::string* prompt) {
  // The comparison with the running input keeps points left from an earlier command from counting.
  if (emptyLine && input == LeaderInput && LeaderPoints.size() >= 2) {
    *prompt = "Enter the note's text:";
    return true;
  }
  if (!emptyLine && input == DimensionInput && AtLastStep()) {
    *prompt = "Enter the dimension text:";
    return true;
  }
  return false;
}

void GiveInputText(HWND, const std::string& text) {
  // The note completes the leader, so the input is removed here; a dimension's text is just kept
  // in Now, and the dimension is made when its position is given.
  if (SpcMouse == LeaderInput) {
    MakeLeader(text);
    SpcMouse = nullptr;
    ClearPrompt();
    return;
  }
  if (SpcMouse != DimensionInput) return;
  // An empty text goes back to the measured value.
  Now.replaced = !text.empty();
  Now.text = text;
  if (text.size() > static_cast<size_t>(String::MaxLength)) {
    Tell("The dimension text is longer than 128 characters.");
    // The overlong text is ignored by MakeDimension, and the command still waits for its position.
    Now.replaced = false;
  }
  Prompt(Now.kind == Kind::Radius || Now.kind == Kind::Diameter ? "Select text position"
                                                                : "Select dimension line position");
}
