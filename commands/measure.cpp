/*
 * Runs the four measuring commands as small state machines driven by window messages. Each start
 * function sets a prompt and names its input handler, which then receives every point or word
 * until one of them ends the command. A handler's 1 keeps the command waiting for more input and 0
 * finishes it. Distance, Area and Angle carry what they have so far from one message to the next
 * in one shared record; ID needs a single point and keeps nothing. All results leave through one
 * reporting function.
 */
#include "commands/measure.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/command_steps.h"
#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"

namespace {

std::string Last;

std::string Number(double value) {
  char text[NUMSTR_SIZE];
  NumToStr(value, text);
  return text;
}

// The figures shown and kept; the command ends.
LRESULT Report(const std::string& figures) {
  // Only a completed measurement gets here, so a failed or abandoned one leaves the earlier
  // figures in place.
  Last = figures;
  SetPrompt1(figures.c_str());
  SetPrompt2("");
  SetPrompt3("");
  UpdatePrompt();
  if (TypedInScript) std::printf("%s\n", figures.c_str());
  return 0;
}

// An angle in degrees within [0, 360).
double Degrees(double radians) { return rtd(mod2pi(radians)); }

// The default values are the reset: a command that uses this record assigns a fresh one before its
// first prompt, so no corner, line or circle flag of an earlier run carries over.
struct Measuring {
  bool first = true;
  double x = 0.0, y = 0.0;
  std::vector<Location> points;
  bool circle = false;  // AREA: a point on a circle comes next
  LineElem* line = nullptr;
};
Measuring Now;

// The first element of the kind whose pick box around (x, y) it meets.
DwgElement* ElementAt(int type, double x, double y) {
  // Half the aperture, turned into world units, reaches out each way from the point, so the pick
  // box keeps its size on screen at any zoom.
  double h = drawing->GetPickAperture() / 2.0;
  LogicalToWorldDistance(&h);
  Location c1(x - h, y - h), c2(x + h, y + h);
  Group* figure = drawing->GetCurrFigure();
  for (Element* e = figure ? figure->GetFirstElement() : nullptr; e; e = figure->GetNextElement()) {
    auto* element = static_cast<DwgElement*>(e);
    // The type test is what makes the callers' casts to CircleElem and LineElem valid.
    if (element->GetType() == type && element->Select(drawing, &c1, &c2) == 1) return element;
  }
  return nullptr;
}

}  // namespace

const std::string& LastMeasurement() { return Last; }

// ---- Distance ----

LRESULT DoMenuDist(HWND, UINT, WPARAM, LPARAM) {
  Now = Measuring{};
  return StartDrawCommand("Select first point", DistInput);
}

LRESULT DistInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (Now.first) {
    return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
      Now.first = false;
      Now.x = x;
      Now.y = y;
      StartBand(window, 0, x, y);
      PromptPoint(DistInput, "Select second point");
      return 1;
    });
  }
  return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
    // Signed from the first point to the second: (1, 1) to (4, 5) gives deltas 3 and 4 and
    // distance 5, and the reverse order gives -3 and -4.
    const double dx = x - Now.x, dy = y - Now.y;
    return Report("Distance = " + Number(std::hypot(dx, dy)) + ", Delta X = " + Number(dx) +
                  ", Delta Y = " + Number(dy) + ", Angle = " + Number(Degrees(Angle(Now.x, Now.y, x, y))));
  });
}

// ---- ID Point ----

LRESULT DoMenuId(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select point", IdInput); }

LRESULT IdInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnStagePoint(window, message, lParam, -1,
                      [&](double x, double y) { return Report("X = " + Number(x) + ", Y = " + Number(y)); });
}

// ---- Area ----

namespace {

constexpr const char* kAreaPrompt = "Select the next corner (Enter ends), or C for a circle";

LRESULT AreaOfPolygon() {
  const std::vector<Location>& p = Now.points;
  // Returning 0 here ends the command without figures; the corners taken are not offered again.
  if (p.size() < 3) {
    ShowError("An area needs at least three points.");
    return 0;
  }
  // The shoelace sum, each term from the first point for accuracy.
  double twice = 0.0, perimeter = 0.0;
  const double ox = p[0].GetX(), oy = p[0].GetY();
  for (size_t i = 0; i < p.size(); ++i) {
    const Location& a = p[i];
    // The modulo joins the last corner to the first, so the user need not pick the first one
    // again.
    const Location& b = p[(i + 1) % p.size()];
    twice += (a.GetX() - ox) * (b.GetY() - oy) - (b.GetX() - ox) * (a.GetY() - oy);
    perimeter += Distance(a.GetX(), a.GetY(), b.GetX(), b.GetY());
  }
  // The sum's sign depends on the direction of travel, hence fabs. Corners (10, 10), (14, 10),
  // (14, 13) sum to 12: area 6, perimeter 4 + 3 + 5 = 12.
  return Report("Area = " + Number(std::fabs(twice) / 2.0) + ", Perimeter = " + Number(perimeter));
}

LRESULT AreaOfCircle(double x, double y) {
  auto* circle = static_cast<CircleElem*>(ElementAt(TypeCircle, x, y));
  if (!circle) {
    ShowError("No circle there: select a point on a circle.");
    return 1;
  }
  const double r = circle->GetRadius();
  return Report("Area = " + Number(pi * r * r) + ", Circumference = " + Number(2.0 * pi * r));
}

LRESULT AreaWord(const std::string& word) {
  // While a circle is awaited, an empty line just leaves the command, with nothing reported.
  if (word.empty()) return Now.circle ? (ClearPrompt(), 0) : AreaOfPolygon();
  // C counts only before the first corner; after that it goes the way of any other word and is
  // read as a point.
  if (Now.points.empty() && !Now.circle && strcasecmp(word.c_str(), "C") == 0) {
    Now.circle = true;
    PromptPoint(AreaInput, "Select a point on the circle");
    return 1;
  }
  WordVerdict = WordTaken::IsPoint;
  return 1;
}

}  // namespace

LRESULT DoMenuArea(HWND, UINT, WPARAM, LPARAM) {
  Now = Measuring{};
  StartDrawCommand("Select first corner, or C for a circle", AreaInput);
  AskForWord(AreaInput, WordAsk::WordOrPoint);
  return 0;
}

// Corners come one by one, each with the band from the one before; an
// empty line (or End) closes the polygon.
LRESULT AreaInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_TYPEDWORD) return AreaWord(TypedWord);
  // Tested after typed words, so an empty line still ends the circle stage.
  if (Now.circle) return OnStagePoint(window, message, lParam, -1, AreaOfCircle);
  return OnStagePoint(window, message, lParam, Now.points.empty() ? -1 : 0, [&](double x, double y) {
    Now.points.emplace_back(x, y);
    StartBand(window, 0, x, y);
    PromptWord(AreaInput, kAreaPrompt, WordAsk::WordOrPoint);
    return 1;
  });
}

// ---- Angle between two lines ----

LRESULT DoMenuMeasureAngle(HWND, UINT, WPARAM, LPARAM) {
  Now = Measuring{};
  return StartDrawCommand("Select a point on the first line", MeasureAngleInput);
}

// The angle from the first line's direction to the second's, both taken
// from start to end, as the smaller turn between the lines: 0 to 180.
LRESULT MeasureAngleInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  // The return type is spelled out because the branches return both int and LRESULT, which a
  // lambda cannot deduce.
  return OnStagePoint(window, message, lParam, -1, [&](double x, double y) -> LRESULT {
    auto* line = static_cast<LineElem*>(ElementAt(TypeLine, x, y));
    if (!line) {
      ShowError("No line there: select a point on a line.");
      return 1;
    }
    if (!Now.line) {
      Now.line = line;
      PromptPoint(MeasureAngleInput, "Select a point on the second line");
      return 1;
    }
    const Location& a1 = Now.line->GetPosition();
    const Location& a2 = Now.line->GetEndPoint();
    const Location& b1 = line->GetPosition();
    const Location& b2 = line->GetEndPoint();
    double between = std::fabs(Angle(b1.GetX(), b1.GetY(), b2.GetX(), b2.GetY()) -
                               Angle(a1.GetX(), a1.GetY(), a2.GetX(), a2.GetY()));
    // Directions of 10 and 350 degrees differ by 340, which folds to 20.
    if (between > pi) between = 2.0 * pi - between;
    return Report("Angle = " + Number(rtd(between)));
  });
}
