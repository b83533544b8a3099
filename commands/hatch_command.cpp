/*
 * Runs the hatch command as a dialogue: pattern, angle and spacing are typed, then the boundary is
 * given as objects or as a point inside an area. DoMenuHatch installs HatchInput for the mouse and
 * HatchWords for typed answers, and TakeWord moves the stage in Now forward through Ask.
 * HatchSelected and HatchAround build a boundary by their two routes and hand it to
 * HatchBoundaryFound, which adds the lines and ends the command. SpcMouse equal to HatchInput is
 * the shared sign that the command is still running.
 */
#include "commands/hatch_command.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "commands/command_steps.h"
#include "commands/document.h"
#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "geometry/dimensions.h"
#include "geometry/hatch.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/user.h"
#include "render/win_gdi.h"

namespace {

enum class Stage { Pattern, Angle, Spacing, Boundary, Inside };
Stage Now = Stage::Pattern;
// The first corner of a window clicked around the boundary.
WindowClicks Picked;

// What the last hatch used, which an empty answer keeps.
HatchPattern Pattern = HatchPattern::Lines;
// In degrees, as typed and shown. Like Spacing it is overwritten only by an answer that passed its
// checks, so a refused answer leaves the old value in place.
double AngleDegrees = 0.0;
double Spacing = 1.0;

std::string Shown(double value) {
  char text[NUMSTR_SIZE];
  return NumToStr(value, text) ? text : "?";
}

// With a decimal comma the coordinates are parted by a semicolon, so 1.5 and 2 read 1,5;2 and not
// 1,5,2.
std::string ShownPoint(const Location& p) { return Shown(p.GetX()) + (sDecChar == ',' ? ";" : ",") + Shown(p.GetY()); }

// Each change of stage goes through here. A window corner already held is dropped, so a stage
// entered again starts with a first corner.
void Ask(Stage stage) {
  Now = stage;
  Picked.held = false;
  std::string prompt;
  switch (stage) {
    case Stage::Pattern:
      prompt = std::string("Hatch pattern: LINES, CROSS, BRICK, ANSI31 or ANSI37 <") + HatchPatternName(Pattern) + ">";
      break;
    case Stage::Angle: prompt = "Hatch angle in degrees <" + Shown(AngleDegrees) + ">"; break;
    case Stage::Spacing: prompt = "Hatch spacing <" + Shown(Spacing) + ">"; break;
    case Stage::Boundary:
      prompt = "Select the boundary's objects (an empty line ends), or P and a point inside an area";
      break;
    case Stage::Inside: prompt = "Select a point inside the area to hatch"; break;
  }
  SetPrompt1(prompt.c_str());
  SetPrompt2(stage == Stage::Inside ? "MOUSE: position cursor, press left button."
             : stage == Stage::Boundary
                 ? "MOUSE: click two corners of a window around the boundary; an empty line hatches."
                 : "Type the answer on the command line; an empty line keeps the value shown.");
  SetPrompt3("");
  UpdatePrompt();
}

void Tell(HWND window, const std::string& text) {
  MessageBox(window, text.c_str(), szCaption, MB_OK | MB_ICONEXCLAMATION);
}

void EndHatch() {
  SpcMouse = nullptr;
  ClearPrompt();
}

// Within this fraction of the drawing's size, ends meet.
constexpr double JoinFraction = 1e-9;

// The longer side of the box around the current figure, which scales the tolerance for joining
// ends: a line from (0,0) to (200,50) gives 200, so ends within 2e-7 meet. An arc counts as its
// whole circle. With no elements the differences overflow to minus infinity, and with a single
// point they are 0; both cases give 1.0 instead.
double DrawingSize() {
  double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
  auto widen = [&](const Location& p, double r) {
    x0 = std::fmin(x0, p.GetX() - r);
    y0 = std::fmin(y0, p.GetY() - r);
    x1 = std::fmax(x1, p.GetX() + r);
    y1 = std::fmax(y1, p.GetY() + r);
  };
  Group* figure = drawing->GetCurrFigure();
  for (Element* e = figure ? figure->GetFirstElement() : nullptr; e; e = figure->GetNextElement()) {
    if (e->GetDelete()) continue;
    auto* element = static_cast<DwgElement*>(e);
    switch (e->GetType()) {
      case TypeLine:
        widen(element->GetPosition(), 0);
        widen(static_cast<LineElem*>(e)->GetEndPoint(), 0);
        break;
      case TypeArc: widen(element->GetPosition(), static_cast<ArcElem*>(e)->GetRadius()); break;
      case TypeCircle: widen(element->GetPosition(), static_cast<CircleElem*>(e)->GetRadius()); break;
      default: widen(element->GetPosition(), 0); break;
    }
  }
  const double size = std::fmax(x1 - x0, y1 - y0);
  return std::isfinite(size) && size > 0 ? size : 1.0;
}

// The boundary edge an element gives; false for a kind that gives none.
bool EdgeOf(Element* e, HatchEdge* edge) {
  const Location& p = static_cast<DwgElement*>(e)->GetPosition();
  switch (e->GetType()) {
    case TypeLine: {
      const Location& q = static_cast<LineElem*>(e)->GetEndPoint();
      *edge = HatchEdge::Line(p.GetX(), p.GetY(), q.GetX(), q.GetY());
      return true;
    }
    case TypeArc: {
      auto* arc = static_cast<ArcElem*>(e);
      *edge = HatchEdge::Arc(p.GetX(), p.GetY(), arc->GetRadius(), arc->GetStartAngle(), arc->GetEndAngle());
      return true;
    }
    case TypeCircle:
      *edge = HatchEdge::Circle(p.GetX(), p.GetY(), static_cast<CircleElem*>(e)->GetRadius());
      return true;
    default: return false;
  }
}

// Deleted elements and kinds that give no edge are passed over in silence, so a selection may hold
// more than its boundary. A null group gives no edges.
std::vector<HatchEdge> EdgesOf(Group* group) {
  std::vector<HatchEdge> edges;
  HatchEdge edge;
  for (Element* e = group ? group->GetFirstElement() : nullptr; e; e = group->GetNextElement())
    if (!e->GetDelete() && EdgeOf(e, &edge)) edges.push_back(edge);
  return edges;
}

std::string BoundaryMessage(BoundaryFault fault, const Location& where) {
  switch (fault) {
    case BoundaryFault::None: return "";
    case BoundaryFault::Empty: return "No closed boundary: select lines and arcs end to end, or circles.";
    case BoundaryFault::Open: return "Boundary is not closed near " + ShownPoint(where);
    case BoundaryFault::Crossing: return "Boundary intersects itself near " + ShownPoint(where);
  }
  return "";
}

// Fills the boundary and adds its lines; the message when nothing was
// added. Too many lines ask for a larger spacing again.
std::string HatchBoundaryFound(HWND window, const HatchBoundary& boundary) {
  std::vector<HatchSegment> segments;
  WaitCursor();
  const HatchFill fill =
      FillHatch(boundary, HatchFamilies(Pattern, dtr(AngleDegrees), Spacing), MaxHatchLines, &segments);
  RestoreCursor();
  if (fill != HatchFill::Done) {
    // The 200,000 is written out here and must follow MaxHatchLines when that changes. The pattern
    // and angle stand, but the boundary has to be given again after the new spacing.
    const std::string message = fill == HatchFill::TooMany
                                    ? "The hatch would make more than 200,000 lines.\nEnter a larger spacing."
                                    : "The spacing is too small for the drawing.\nEnter a larger spacing.";
    Tell(window, message);
    Ask(Stage::Spacing);
    return message;
  }
  // A fill can succeed and still yield no line, as when a small area lies between two neighbouring
  // lines of the pattern.
  if (segments.empty()) {
    Tell(window, "The pattern's lines miss the area: enter a smaller spacing.");
    Ask(Stage::Spacing);
    return "The pattern's lines miss the area.";
  }
  DrawnParts parts;
  parts.lines.reserve(segments.size());
  for (const HatchSegment& s : segments) parts.lines.push_back({{s.x1, s.y1}, {s.x2, s.y2}});
  WaitCursor();
  // All lines go in with one call and take the current colour, line type and width. When nothing
  // is added the return comes before EndHatch, so the command stays at its stage.
  const int added = drawing->AddParts(parts, {.lineColor = LineColor, .lineType = LineType, .lineWidth = LineWidth});
  RestoreCursor();
  if (!added) return "Memory table overflow.";
  if (drawing->SelectionAvail()) drawing->ClearSelection();
  EndHatch();
  return "";
}

// Handed to AskTypedObjects together with HatchInput. The first test makes it do nothing once the
// hatch has ended or another handler has the mouse.
std::string HatchSelected(HWND window) {
  if (SpcMouse != HatchInput) return "";
  HatchBoundary boundary;
  Location where;
  const BoundaryFault fault =
      MakeHatchBoundary(EdgesOf(drawing->GetSelection()), JoinFraction * DrawingSize(), &boundary, &where);
  if (fault != BoundaryFault::None) {
    const std::string message = BoundaryMessage(fault, where);
    Tell(window, message);
    Ask(Stage::Boundary);
    return message;
  }
  return HatchBoundaryFound(window, boundary);
}

// Searches the edges of the whole current figure, not the selection. On a boundary fault the stage
// stays at Inside, so another point can be tried at once.
std::string HatchAround(HWND window, double x, double y) {
  HatchBoundary boundary;
  Location where;
  const BoundaryFault fault =
      HatchBoundaryAround(EdgesOf(drawing->GetCurrFigure()), JoinFraction * DrawingSize(), x, y, &boundary, &where);
  if (fault != BoundaryFault::None) {
    const std::string message = fault == BoundaryFault::Empty ? "No closed area around " + ShownPoint(Location(x, y))
                                                              : BoundaryMessage(fault, where);
    Tell(window, message);
    return message;
  }
  return HatchBoundaryFound(window, boundary);
}

// A number typed for the angle or spacing; false after saying why.
bool NumberAnswer(const std::string& word, double* value, std::string* error) {
  if (!ReadTypedNumber(word, value)) {
    *error = "Please enter a number.";
    return false;
  }
  return true;
}

bool WantsWords() { return Now != Stage::Inside; }

// An empty result means the word was taken. A refused pattern, angle or spacing returns its
// message before Ask is reached, so the same question stays open.
std::string TakeWord(HWND window, const std::string& word) {
  std::string error;
  double value;
  switch (Now) {
    case Stage::Pattern:
      if (!word.empty() && !HatchPatternNamed(word, &Pattern))
        return "Unknown hatch pattern " + word + ": LINES, CROSS, BRICK, ANSI31 or ANSI37";
      Ask(Stage::Angle);
      return "";
    case Stage::Angle:
      if (!word.empty()) {
        if (!NumberAnswer(word, &value, &error)) return error;
        // Written as a negated test so that a NaN, which fails the comparison, is refused too; the
        // spacing test below works the same way.
        if (!(std::fabs(value) <= 1e6)) return "The angle lies within a million degrees either way.";
        AngleDegrees = value;
      }
      Ask(Stage::Spacing);
      return "";
    case Stage::Spacing:
      if (!word.empty()) {
        if (!NumberAnswer(word, &value, &error)) return error;
        if (!(value > 0)) return "The spacing must be greater than 0.";
        Spacing = value;
      }
      Ask(Stage::Boundary);
      return "";
    case Stage::Boundary: {
      // P is caught before the word can be read as objects; other words, an empty one included, go
      // on to AskTypedObjects.
      if (word == "P" || word == "p") {
        Ask(Stage::Inside);
        return "";
      }
      const TypedResult result = AskTypedObjects(window, HatchInput, HatchSelected, word);
      return result.ok ? "" : result.message;
    }
    case Stage::Inside: return "";
  }
  return "";
}

const TypedWords HatchWords = {HatchInput, WantsWords, TakeWord, nullptr};

}  // namespace

LRESULT DoMenuHatch(HWND, UINT, WPARAM, LPARAM) {
  SpcMouse = HatchInput;
  AskTypedWords(&HatchWords);
  Ask(Stage::Pattern);
  return 0;
}

LRESULT HatchInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_CANCELINPUT) {
    ClearPrompt();
    return 0;
  }
  // The first three stages are answered by typing, so mouse messages are swallowed here without
  // ending the command.
  if (Now != Stage::Inside && Now != Stage::Boundary) return 1;
  if (Now == Stage::Boundary && message == WM_RBUTTONDOWN) return 1;
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  if (Now == Stage::Boundary) {
    // Two clicks are the corners of a window; what it meets is the boundary.
    Picked.Click(window, x, y);
    return 1;
  }
  HatchAround(window, x, y);
  // Adding the lines clears SpcMouse, which gives 0. After a fault, or when the spacing is asked
  // for again, it still holds HatchInput and 1 keeps the command alive.
  return SpcMouse == HatchInput ? 1 : 0;
}
