/*
 * Turns picked points and typed words into line and arc elements for three drawing commands. A
 * menu function resets the shared state Now and starts its command; from then on the input handler
 * is called per message, looks at Now.step to see what is awaited, stores the answer in Now and
 * prompts for the next one. When the last answer is in, the shape goes to AddElements in a single
 * call. As there is only one Now, one of these commands can be in progress at a time, and it must
 * begin through its menu function.
 */
#include "commands/draw_shapes.h"

#include <strings.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/command_steps.h"
#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"

namespace {

// Takes the line attributes as they are at this call, so a change of colour or width between two
// picks applies to the whole shape.
ElementFields LineFields(double x1, double y1, double x2, double y2) {
  ElementFields s;
  s.type = TypeLine;
  s.color = LineColor;
  s.style = LineType;
  s.width = LineWidth;
  s.x = x1;
  s.y = y1;
  s.x2 = x2;
  s.y2 = y2;
  return s;
}

// The unit vector at an angle in degrees, exact along the axes.
void UnitAt(double degrees, double* ux, double* uy) {
  // fmod keeps the sign of its first argument: -90 stays -90 and becomes 270 below, while 360
  // becomes 0.
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  // cos and sin of a rounded pi/2 or pi do not both come out exact, which would leave the sides of
  // an upright shape slightly off the axes.
  if (a == 0.0 || a == 90.0 || a == 180.0 || a == 270.0) {
    *ux = a == 0.0 ? 1.0 : a == 180.0 ? -1.0 : 0.0;
    *uy = a == 90.0 ? 1.0 : a == 270.0 ? -1.0 : 0.0;
    return;
  }
  *ux = std::cos(dtr(a));
  *uy = std::sin(dtr(a));
}

// The input awaited next. First, Second and Third serve the rectangle and the arc; the other four
// serve the polygon.
enum class Step { First, Second, Third, Sides, Centre, Kind, Radius };
struct Shape {
  Step step = Step::First;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  int sides = 0;
  bool inscribed = true;
};
// Holds the answers between messages. For the polygon, x1 and y1 are the centre.
Shape Now;

// Moves the command on to step. A negative band starts no rubber band, and x and y are then
// unused. Returns 1, so the command goes on.
LRESULT NextPoint(HWND window, InputHandler handler, Step step, const char* prompt, int band, double x, double y) {
  Now.step = step;
  if (band >= 0) StartBand(window, band, x, y);
  PromptPoint(handler, prompt);
  return 1;
}

}  // namespace

// ---- Rectangle ----

LRESULT DoMenuRectangle(HWND, UINT, WPARAM, LPARAM) {
  Now = Shape{};
  return StartDrawCommand("Select first corner of rectangle", RectangleInput);
}

LRESULT RectangleInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  constexpr const char* kOpposite = "Select opposite corner of rectangle (@width,height)";
  if (Now.step == Step::First) {
    return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
      Now.x1 = x;
      Now.y1 = y;
      return NextPoint(window, RectangleInput, Step::Second, kOpposite, 1, x, y);
    });
  }
  return OnStagePoint(window, message, lParam, 1, [&](double x, double y) {
    // Equal X or Y would give two sides of no length. The first corner is kept and the band
    // restarted from it, so only the opposite corner is asked again.
    if (x == Now.x1 || y == Now.y1) {
      NextPoint(window, RectangleInput, Step::Second, kOpposite, 1, Now.x1, Now.y1);
      ShowError("The corners of a rectangle must differ in X and in Y.");
      return 1;
    }
    const double x1 = Now.x1, y1 = Now.y1;
    // Runs around the outline, a side starting where the last one ended: corners (0,0) and (4,2)
    // give (0,0)-(4,0), (4,0)-(4,2), (4,2)-(0,2) and (0,2)-(0,0).
    AddElements(drawing, {LineFields(x1, y1, x, y1), LineFields(x, y1, x, y), LineFields(x, y, x1, y),
                          LineFields(x1, y, x1, y1)});
    return NextPoint(window, RectangleInput, Step::First, "Select first corner of rectangle", -1, 0, 0);
  });
}

// ---- Polygon ----

namespace {

constexpr const char* kSidesPrompt = "Enter the number of sides (3 to 1024):";
constexpr const char* kKindPrompt = "Enter I (inscribed in a circle) or C (circumscribed about it):";
constexpr const char* kRadiusPrompt = "Enter the radius of the circle, or select a point for the first vertex:";

// The polygon about the centre: the first vertex at angle degrees, at
// distance radius from the centre (the circle's radius, or its apothem
// when circumscribed); exactly on the given point when there is one.
LRESULT AddPolygon(double radius, double degrees, const Location* first) {
  const int n = Now.sides;
  // An apothem of 10 on a hexagon gives 10 / cos(30 degrees), about 11.55, as the distance to the
  // vertices. With at least 3 sides the cosine is 0.5 or more, so the division holds.
  const double vertexRadius = Now.inscribed ? radius : radius / std::cos(pi / n);
  std::vector<Location> vertices;
  for (int k = 0; k < n; ++k) {
    double ux, uy;
    UnitAt(degrees + 360.0 * k / n, &ux, &uy);
    vertices.emplace_back(Now.x1 + vertexRadius * ux, Now.y1 + vertexRadius * uy);
  }
  // Undoes the rounding of the trip through angle and radius. When circumscribed, the point marks
  // only the direction: the vertex lies beyond it.
  if (first && Now.inscribed) vertices[0] = *first;
  std::vector<ElementFields> sides;
  for (int k = 0; k < n; ++k) {
    const Location& a = vertices[k];
    // The remainder brings the last side back to vertex 0 and closes the outline.
    const Location& b = vertices[(k + 1) % n];
    sides.push_back(LineFields(a.GetX(), a.GetY(), b.GetX(), b.GetY()));
  }
  AddElements(drawing, sides);
  ClearPrompt();
  return 0;
}

LRESULT PolygonWord(HWND window, const std::string& word) {
  double value;
  switch (Now.step) {
    case Step::Sides:
      // The range is checked before the cast, so the value fits an int; AddPolygon relies on it.
      if (!WordNumber(word, &value) || value != std::floor(value) || value < MinPolygonSides ||
          value > MaxPolygonSides) {
        RefuseWord("A polygon has a whole number of sides from 3 to 1024.");
        return 1;
      }
      Now.sides = static_cast<int>(value);
      return NextPoint(window, PolygonInput, Step::Centre, "Select center point of polygon", -1, 0, 0);
    case Step::Kind:
      if (strcasecmp(word.c_str(), "I") != 0 && strcasecmp(word.c_str(), "C") != 0) {
        RefuseWord("Please answer I (inscribed) or C (circumscribed).");
        return 1;
      }
      Now.inscribed = strcasecmp(word.c_str(), "I") == 0;
      Now.step = Step::Radius;
      StartBand(window, 0, Now.x1, Now.y1);
      PromptWord(PolygonInput, kRadiusPrompt, WordAsk::WordOrPoint);
      return 1;
    case Step::Radius:
      // This prompt takes either answer, so a word that is no number is marked as a point instead
      // of being refused.
      if (!WordNumber(word, &value)) {
        WordVerdict = WordTaken::IsPoint;
        return 1;
      }
      // Written as a negation so that a NaN is refused too.
      if (!(value > 0.0)) {
        RefuseWord("The radius must be greater than 0.");
        return 1;
      }
      // A typed radius gives no direction, so the first vertex goes straight above the centre.
      return AddPolygon(value, 90.0, nullptr);
    default: return 1;
  }
}

}  // namespace

LRESULT DoMenuPolygon(HWND, UINT, WPARAM, LPARAM) {
  Now = Shape{};
  Now.step = Step::Sides;
  // The first answer is a word, so PromptWord follows StartDrawCommand with the same text.
  StartDrawCommand(kSidesPrompt, PolygonInput);
  PromptWord(PolygonInput, kSidesPrompt);
  return 0;
}

LRESULT PolygonInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  // A right click goes the way of words while a word alone is awaited; at the centre and radius
  // steps it is left to the point input below.
  if (message == WM_TYPEDWORD || (message == WM_RBUTTONDOWN && Now.step != Step::Centre && Now.step != Step::Radius)) {
    std::string word;
    const int taken = TakeWord(window, message, "Polygon", &word);
    return taken == POINT_TAKEN ? PolygonWord(window, word) : taken;
  }
  if (Now.step == Step::Centre) {
    return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
      Now.x1 = x;
      Now.y1 = y;
      Now.step = Step::Kind;
      PromptWord(PolygonInput, kKindPrompt);
      return 1;
    });
  }
  if (Now.step == Step::Radius) {
    return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
      const double radius = Distance(Now.x1, Now.y1, x, y);
      if (!(radius > 0.0)) {
        StartBand(window, 0, Now.x1, Now.y1);
        ShowError("The radius must be greater than 0.");
        return 1;
      }
      const Location first(x, y);
      return AddPolygon(radius, rtd(Angle(Now.x1, Now.y1, x, y)), &first);
    });
  }
  // Reached while a word is awaited: other messages are ignored, and a cancel ends the command.
  return message == WM_CANCELINPUT ? (ClearPrompt(), 0) : 1;
}

// ---- Arc through three points ----

namespace {

// The arc through a, b and c from a to c; false when they lie on one line.
bool ArcThrough(const Location& a, const Location& b, const Location& c, ElementFields* arc) {
  const double bx = b.GetX() - a.GetX(), by = b.GetY() - a.GetY();
  const double cx = c.GetX() - a.GetX(), cy = c.GetY() - a.GetY();
  // Works relative to a. The sign of d tells the turn: positive when a, b, c run
  // counter-clockwise. For (1,0), (0,1), (-1,0) d is 4, the offset (-1,0), and so the centre (0,0)
  // with radius 1.
  const double d = 2.0 * (bx * cy - by * cx);
  if (d == 0.0) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  const double radius = std::hypot(ux, uy);
  // Points almost in line pass the exact test above but give an enormous or infinite radius; they
  // are refused here.
  if (!std::isfinite(radius) || radius > 1e15 || Equal(radius, 0.0)) return false;
  arc->type = TypeArc;
  arc->color = LineColor;
  arc->style = LineType;
  arc->width = LineWidth;
  arc->x = a.GetX() + ux;
  arc->y = a.GetY() + uy;
  arc->radius = radius;
  const double toA = Angle(arc->x, arc->y, a.GetX(), a.GetY());
  const double toC = Angle(arc->x, arc->y, c.GetX(), c.GetY());
  // Elements run counter-clockwise: a clockwise run from a to c is stored
  // from c to a.
  const bool counterClockwise = d > 0.0;
  // Through (1,0), (0,-1), (-1,0) d is -4, so the arc is stored from pi to 0, the lower half.
  arc->start = mod2pi(counterClockwise ? toA : toC);
  arc->end = mod2pi(counterClockwise ? toC : toA);
  return true;
}

}  // namespace

LRESULT DoMenuArc3P(HWND, UINT, WPARAM, LPARAM) {
  Now = Shape{};
  return StartDrawCommand("Select start point of arc", Arc3PInput);
}

LRESULT Arc3PInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (Now.step) {
    case Step::First:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        Now.x1 = x;
        Now.y1 = y;
        return NextPoint(window, Arc3PInput, Step::Second, "Select second point of arc", 0, x, y);
      });
    case Step::Second:
      return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
        Now.x2 = x;
        Now.y2 = y;
        return NextPoint(window, Arc3PInput, Step::Third, "Select end point of arc", 0, x, y);
      });
    default:
      return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
        ElementFields arc;
        if (!ArcThrough(Location(Now.x1, Now.y1), Location(Now.x2, Now.y2), Location(x, y), &arc)) {
          // The first two points are kept; only the end point is asked again.
          NextPoint(window, Arc3PInput, Step::Third, "Select end point of arc", 0, Now.x2, Now.y2);
          ShowError("The three points lie on one line: no arc passes through them.");
          return 1;
        }
        AddElements(drawing, {arc});
        return NextPoint(window, Arc3PInput, Step::First, "Select start point of arc", -1, 0, 0);
      });
  }
}
