/*
 * Takes the user step by step through moving, copying, mirroring, arraying and stretching elements
 * of the drawing. A DoMenu function resets the shared Now and sets the first stage; from then on
 * the matching input handler receives the messages, and Now.step decides how each one is read. The
 * helpers store an answer, set the next stage and its prompt, and return 1 to carry on, until the
 * last answer makes the edit and Finish returns 0. As the five commands share one Now, only one of
 * them can be in progress at a time. Four work on the selection, while Stretch picks elements of
 * the current figure by a window.
 */
#include "commands/modify_menu.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands/command_steps.h"
#include "commands/document.h"
#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "render/win_gdi.h"

namespace {

// The stages the commands go through, each command taking its own run of
// them.
enum class Step {
  // The value a fresh Command holds. Begin leaves it in place when nothing is selected, while
  // Stretch replaces it at once.
  Objects,
  Base,
  Second,
  MirrorFirst,
  MirrorSecond,
  DeleteSource,
  Kind,
  Rows,
  Columns,
  RowSpacing,
  ColumnSpacing,
  Centre,
  Count,
  TotalAngle,
  RotateCopies,
  Corner1,
  Corner2,
};

// What the command in progress has been told so far. What x1 to y2 mean depends on the command:
// Move and Copy keep their base point in x1, y1, Mirror its line in both points, a polar array its
// centre in x1, y1, and Stretch its window's corners in both.
struct Command {
  Step step = Step::Objects;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // points taken so far
  double baseX = 0.0, baseY = 0.0;                // Stretch's base point
  double rows = 1.0, columns = 1.0, rowSpacing = 0.0, columnSpacing = 0.0;
  double count = 0.0, angle = 0.0;  // a polar array's items and degrees
};

// Carries the answers from one message to the next, since each handler call returns before the
// next answer comes. Starting a command overwrites it whole, so nothing of an earlier command
// leaks in.
Command Now;

constexpr const char* kSelectPrompt = "Select objects: first corner of the selection box";
constexpr const char* kMirrorDeletePrompt = "Delete source objects? <N>";
constexpr const char* kArrayKindPrompt = "Enter array type: R (rectangular) or P (polar)";

// Starts a command on the selection, or on a selection box first.
LRESULT Begin(InputHandler handler, Step first, const char* prompt) {
  // The reset must come before the step is set, as it puts the step back to Objects.
  Now = Command{};
  if (drawing->SelectionAvail() == 1) {
    Now.step = first;
    return StartDrawCommand(prompt, handler);
  }
  Now.step = Step::Objects;
  return StartDrawCommand(kSelectPrompt, handler);
}

// The objects stage: on to next once a box has selected something.
LRESULT Objects(HWND window, UINT message, LPARAM lParam, InputHandler handler, Step next, const char* prompt) {
  // The step changes only when a selection was taken; on other messages it stays, so the next
  // message comes back to this stage.
  const int taken = TakeSelection(window, message, lParam);
  if (taken == POINT_ENDED) return 0;
  if (taken == POINT_TAKEN) {
    Now.step = next;
    PromptPoint(handler, prompt);
  }
  return 1;
}

// A typed answer for the stage.
template <typename Act>
LRESULT OnWord(HWND window, UINT message, const char* prompt, Act act) {
  std::string word;
  // Only a finished word reaches act. What act returns becomes the handler's result, so an act
  // that refuses a word must return 1 to keep the command going.
  const int taken = TakeWord(window, message, prompt, &word);
  if (taken == POINT_ENDED) return 0;
  if (taken != POINT_TAKEN) return 1;
  return act(word);
}

// The next stage's point prompt, with the band from (x, y) when band is 0
// or 1.
LRESULT NextPoint(HWND window, InputHandler handler, Step step, const char* prompt, int band, double x, double y) {
  Now.step = step;
  // A band of -1 starts none. Otherwise the same number has to be passed to OnStagePoint by the
  // stage that follows: here 0 is used for points measured from an earlier one and 1 for the
  // window's second corner.
  if (band >= 0) StartBand(window, band, x, y);
  PromptPoint(handler, prompt);
  return 1;
}

// The counterpart of NextPoint for stages answered by typing. The handler must read such a stage
// through OnWord.
LRESULT NextWord(InputHandler handler, Step step, const char* prompt) {
  Now.step = step;
  PromptWord(handler, prompt);
  return 1;
}

// Runs an edit of the selection, the selection shown again afterwards.
template <typename Edit>
void EditSelected(HWND window, Edit edit) {
  // The selection is erased before the edit, while its elements still have the coordinates they
  // were shown with. It is shown again only if the edit left something selected.
  WaitCursor();
  EraseSelection(window, drawing);
  edit();
  if (drawing->SelectionAvail() == 1) ShowSelection(window, drawing);
  RestoreCursor();
}

LRESULT Finish() {
  ClearPrompt();
  return 0;
}

}  // namespace

// ---- Move ----

LRESULT DoMenuMove(HWND, UINT, WPARAM, LPARAM) { return Begin(MoveInput, Step::Base, "Select base point"); }

// The default case is the Second stage. It turns the two points into a displacement: base (2, 3)
// and second point (7, 1) move the selection by (5, -2).
LRESULT MoveInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (Now.step) {
    case Step::Objects: return Objects(window, message, lParam, MoveInput, Step::Base, "Select base point");
    case Step::Base:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        Now.x1 = x;
        Now.y1 = y;
        return NextPoint(window, MoveInput, Step::Second, "Select second point", 0, x, y);
      });
    default:
      return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
        EditSelected(window, [&] { drawing->MoveSelection(x - Now.x1, y - Now.y1); });
        return Finish();
      });
  }
}

// ---- Copy ----

LRESULT DoMenuCopyObjects(HWND, UINT, WPARAM, LPARAM) {
  return Begin(CopyObjectsInput, Step::Base, "Select base point");
}

// Each second point places a copy; the band starts from the base again.
LRESULT CopyObjectsInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  constexpr const char* kSecond = "Select second point (Enter ends)";
  switch (Now.step) {
    case Step::Objects: return Objects(window, message, lParam, CopyObjectsInput, Step::Base, "Select base point");
    case Step::Base:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        Now.x1 = x;
        Now.y1 = y;
        return NextPoint(window, CopyObjectsInput, Step::Second, kSecond, 0, x, y);
      });
    default:
      return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
        // Displacements are measured from the base point and not from the last copy: with base (2,
        // 3), the points (5, 3) and (8, 3) place copies 3 and 6 to the right of the originals.
        CopyPlacement placement;
        placement.dx = x - Now.x1;
        placement.dy = y - Now.y1;
        WaitCursor();
        const int copied = CopySelection(drawing, {placement});
        RestoreCursor();
        // A copy count of zero ends the command; otherwise the same stage is set again, so the
        // user can go on placing copies.
        if (!copied) return Finish();
        return NextPoint(window, CopyObjectsInput, Step::Second, kSecond, 0, Now.x1, Now.y1);
      });
  }
}

// ---- Mirror ----

LRESULT DoMenuMirror(HWND, UINT, WPARAM, LPARAM) {
  return Begin(MirrorInput, Step::MirrorFirst, "Select first point of mirror line");
}

// Both points of the line are kept in Now until the last question is answered, as the copy is made
// only then.
LRESULT MirrorInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (Now.step) {
    case Step::Objects:
      return Objects(window, message, lParam, MirrorInput, Step::MirrorFirst, "Select first point of mirror line");
    case Step::MirrorFirst:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        Now.x1 = x;
        Now.y1 = y;
        return NextPoint(window, MirrorInput, Step::MirrorSecond, "Select second point of mirror line", 0, x, y);
      });
    case Step::MirrorSecond:
      return OnStagePoint(window, message, lParam, 0, [&](double x, double y) -> LRESULT {
        // Two equal points give no direction to mirror across. The step is left at MirrorSecond,
        // so the band and prompt start again and the first point is kept.
        if (x == Now.x1 && y == Now.y1) {
          StartBand(window, 0, Now.x1, Now.y1);
          PromptPoint(MirrorInput, "Select second point of mirror line");
          ShowError("The second point of the mirror line must differ from the first.");
          return 1;
        }
        Now.x2 = x;
        Now.y2 = y;
        return NextWord(MirrorInput, Step::DeleteSource, kMirrorDeletePrompt);
      });
    default:
      return OnWord(window, message, kMirrorDeletePrompt, [&](const std::string& word) -> LRESULT {
        bool deleteSource;
        // The false is the default answer and has to agree with the <N> in the prompt.
        if (!WordYesNo(word, false, &deleteSource)) {
          RefuseWord("Please answer Y or N.");
          return 1;
        }
        CopyPlacement placement;
        placement.mirrored = true;
        placement.mx1 = Now.x1;
        placement.my1 = Now.y1;
        placement.mx2 = Now.x2;
        placement.my2 = Now.y2;
        // The source stays as it is shown, or erases itself as it goes.
        WaitCursor();
        CopySelection(drawing, {placement}, deleteSource);
        RestoreCursor();
        return Finish();
      });
  }
}

// ---- Array ----

namespace {

// A whole number from 1 to the most an array takes.
bool ReadCount(const std::string& word, double* count) {
  double value;
  // The upper limit is one more than MaxArrayCopies because the originals are counted too. The
  // comma expression stores the value only after all checks pass, so a refused word leaves *count
  // as it was.
  return WordNumber(word, &value) && value >= 1.0 && value <= MaxArrayCopies + 1.0 && value == std::floor(value) &&
         (*count = value, true);
}

// Cell (0, 0) is the originals themselves and gets no copy. For 2 rows 10 apart and 3 columns 5
// apart the placements are (5, 0), (10, 0), (0, 10), (5, 10) and (10, 10). Negative spacings build
// the array to the left or downwards.
std::vector<CopyPlacement> RectangularPlacements() {
  std::vector<CopyPlacement> placements;
  for (double r = 0; r < Now.rows; ++r) {
    for (double c = 0; c < Now.columns; ++c) {
      if (r == 0 && c == 0) continue;
      CopyPlacement p;
      p.dx = c * Now.columnSpacing;
      p.dy = r * Now.rowSpacing;
      placements.push_back(p);
    }
  }
  return placements;
}

// The copies turn about the centre in equal steps over the total angle
// (a full turn shares it among all of them); copies that do not turn are
// moved as the first selected element's position turns.
std::vector<CopyPlacement> PolarPlacements(bool rotate) {
  const double total = Now.angle;
  const bool fullTurn = std::fabs(total) == 360.0;
  // Four items over 360 degrees are 90 apart, with copies at 90, 180 and 270, since a copy at 360
  // would land on the originals. Four items over 90 degrees are 30 apart, with copies at 30, 60
  // and 90. The count must be at least 2, or the second form divides by zero; ArrayWord sees to
  // that.
  const double step = total / (fullTurn ? Now.count : Now.count - 1.0);
  const DwgElement* reference = static_cast<DwgElement*>(drawing->GetSelection()->GetFirstElement());
  std::vector<CopyPlacement> placements;
  for (double i = 1; i < Now.count; ++i) {
    CopyPlacement p;
    const double angle = dtr(i * step);
    if (rotate) {
      p.cx = Now.x1;
      p.cy = Now.y1;
      p.angle = angle;
    } else {
      // One displacement serves the whole selection, so its elements keep their places relative to
      // each other. With the centre at (0, 0) and the first element at (10, 0), a turn of 180
      // degrees gives a displacement of (-20, 0). This path needs a selection that is not empty,
      // as reference is read.
      double x = reference->GetPosition().GetX(), y = reference->GetPosition().GetY();
      Rotate(Now.x1, Now.y1, angle, &x, &y);
      p.dx = x - reference->GetPosition().GetX();
      p.dy = y - reference->GetPosition().GetY();
    }
    placements.push_back(p);
  }
  return placements;
}

// The last step of both kinds of array: all copies go to CopySelection in one call, and the result
// ends the command.
LRESULT MakeArray(const std::vector<CopyPlacement>& placements) {
  WaitCursor();
  CopySelection(drawing, placements);
  RestoreCursor();
  return Finish();
}

// Handles one typed word for the current stage. A good answer is stored and leads to the next
// stage; a refused one leaves the step alone, so the next word answers the same question. Cases
// that break share the refusal at the end.
LRESULT ArrayWord(HWND window, const std::string& word) {
  double value;
  switch (Now.step) {
    case Step::Kind:
      if (word == "R" || word == "r") return NextWord(ArrayInput, Step::Rows, "Enter the number of rows:");
      if (word == "P" || word == "p")
        return NextPoint(window, ArrayInput, Step::Centre, "Select center point of array", -1, 0, 0);
      RefuseWord("Please answer R (rectangular) or P (polar).");
      return 1;
    case Step::Rows:
      if (!ReadCount(word, &Now.rows)) break;
      return NextWord(ArrayInput, Step::Columns, "Enter the number of columns:");
    case Step::Columns:
      if (!ReadCount(word, &Now.columns)) break;
      // Each count can pass on its own while the product is too large. The 1 taken off stands for
      // the originals: 1000 by 1000 makes 999,999 copies and passes, 1000 by 1001 makes 1,000,999
      // and is refused.
      if (Now.rows * Now.columns - 1.0 > MaxArrayCopies) {
        RefuseWord("An array makes at most 1,000,000 copies: enter fewer columns.");
        return 1;
      }
      return NextWord(ArrayInput, Step::RowSpacing, "Enter the distance between rows:");
    case Step::RowSpacing:
      if (!WordNumber(word, &Now.rowSpacing)) break;
      return NextWord(ArrayInput, Step::ColumnSpacing, "Enter the distance between columns:");
    case Step::ColumnSpacing:
      if (!WordNumber(word, &Now.columnSpacing)) break;
      return MakeArray(RectangularPlacements());
    case Step::Count:
      // ReadCount accepts 1, but a polar array needs a second item to have a step between items.
      if (!ReadCount(word, &Now.count) || Now.count < 2.0) {
        RefuseWord("Enter a whole number of items from 2 to 1,000,001.");
        return 1;
      }
      return NextWord(ArrayInput, Step::TotalAngle, "Enter the angle to fill in degrees (360 for a full turn):");
    case Step::TotalAngle:
      // Zero would put the copies on top of the originals. A negative angle is allowed and turns
      // the other way.
      if (!WordNumber(word, &value) || value == 0.0 || std::fabs(value) > 360.0) {
        RefuseWord("Enter an angle other than 0, from -360 to 360 degrees.");
        return 1;
      }
      Now.angle = value;
      return NextWord(ArrayInput, Step::RotateCopies, "Rotate the copies? <Y>");
    case Step::RotateCopies: {
      bool rotate;
      if (!WordYesNo(word, true, &rotate)) {
        RefuseWord("Please answer Y or N.");
        return 1;
      }
      return MakeArray(PolarPlacements(rotate));
    }
    default: break;
  }
  // Reached only by the breaks above; the step tells whether a count or a plain number was wanted.
  RefuseWord(Now.step == Step::Rows || Now.step == Step::Columns ? "Enter a whole number from 1 to 1,000,001."
                                                                 : "Please enter a number.");
  return 1;
}

}  // namespace

LRESULT DoMenuArray(HWND, UINT, WPARAM, LPARAM) {
  const LRESULT result = Begin(ArrayInput, Step::Kind, kArrayKindPrompt);
  // Begin prompts for a point, but the array type is a typed word, so the prompt is changed to a
  // word prompt. When a selection box is still needed, the step is Objects and the point prompt
  // stays.
  if (Now.step == Step::Kind) PromptWord(ArrayInput, kArrayKindPrompt);
  return result;
}

LRESULT ArrayInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (Now.step) {
    case Step::Objects: {
      const LRESULT going = Objects(window, message, lParam, ArrayInput, Step::Kind, kArrayKindPrompt);
      // Objects also ends with a point prompt, so the same change to a word prompt is needed once
      // a selection is taken.
      if (Now.step == Step::Kind) PromptWord(ArrayInput, kArrayKindPrompt);
      return going;
    }
    case Step::Centre:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        Now.x1 = x;
        Now.y1 = y;
        return NextWord(ArrayInput, Step::Count, "Enter the number of items (the originals count as one):");
      });
    default: return OnWord(window, message, "Array", [&](const std::string& word) { return ArrayWord(window, word); });
  }
}

// ---- Stretch ----

namespace {

bool Inside(double x, double y, double xmin, double ymin, double xmax, double ymax) {
  return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
}

// Expects its corners already sorted, with min not above max; otherwise it holds nothing. Points
// on the border count as inside.
struct Window {
  double xmin, ymin, xmax, ymax;
  bool Holds(double x, double y) const { return Inside(x, y, xmin, ymin, xmax, ymax); }
};

// Records new absolute coordinates, not offsets, and changes nothing yet. It relies on the Y
// field's number following directly after the X field's.
void MoveFields(std::vector<FieldChange>* changes, DwgElement* e, int fieldX, const Location& p, double dx, double dy) {
  changes->push_back({e, fieldX, p.GetX() + dx});
  changes->push_back({e, fieldX + 1, p.GetY() + dy});
}

// An arc with one end in the window: that end moves, the other stays, and
// the arc keeps its sweep (its centre and radius follow the new chord).
void StretchArc(std::vector<FieldChange>* changes, ArcElem* arc, bool startMoves, double dx, double dy) {
  Location centre = arc->GetPosition(), start, end;
  double sweep, length;
  ArcParms(&centre, arc->GetStartAngle(), arc->GetEndAngle(), arc->GetRadius(), &start, &end, &sweep, &length);
  if (startMoves)
    start = Location(start.GetX() + dx, start.GetY() + dy);
  else
    end = Location(end.GetX() + dx, end.GetY() + dy);
  const double chord = Distance(&start, &end);
  // A full circle is left alone too, because the sine of half its sweep, used as a divisor below,
  // would be zero.
  if (!(chord > 0.0) || sweep >= 2.0 * pi) return;  // the ends met: left as it was
  const double ux = (end.GetX() - start.GetX()) / chord, uy = (end.GetY() - start.GetY()) / chord;
  // The signed distance from the chord's middle to the centre, to the left when looking from start
  // to end. It is negative for a sweep above pi, which puts the centre on the other side. Example:
  // an arc of radius 1 about (0, 0) from (1, 0) to (0, 1) has its end moved to (-1, 0). The chord
  // is 2 and toCentre 1, so the centre becomes (0, -1) and the radius 1 / sin(45°), about 1.414.
  const double toCentre = chord / 2.0 / std::tan(sweep / 2.0);
  const double cx = (start.GetX() + end.GetX()) / 2.0 - uy * toCentre;
  const double cy = (start.GetY() + end.GetY()) / 2.0 + ux * toCentre;
  changes->push_back({arc, DwgElement::FieldX, cx});
  changes->push_back({arc, DwgElement::FieldY, cy});
  changes->push_back({arc, ArcElem::FieldStartAngle, mod2pi(Angle(cx, cy, start.GetX(), start.GetY()))});
  changes->push_back({arc, ArcElem::FieldEndAngle, mod2pi(Angle(cx, cy, end.GetX(), end.GetY()))});
  changes->push_back({arc, ArcElem::FieldRadius, chord / 2.0 / std::sin(sweep / 2.0)});
}

// Decides by type what the window catches and adds the resulting changes to the list; an element
// it does not catch adds none.
void StretchElement(std::vector<FieldChange>* changes, DwgElement* e, const Window& w, double dx, double dy) {
  const Location& p = e->GetPosition();
  switch (e->GetType()) {
    case TypeLine: {
      const Location& q = static_cast<LineElem*>(e)->GetEndPoint();
      // The ends are tested separately: with one inside, the line stretches, and with both inside
      // it moves as a whole.
      if (w.Holds(p.GetX(), p.GetY())) MoveFields(changes, e, DwgElement::FieldX, p, dx, dy);
      if (w.Holds(q.GetX(), q.GetY())) MoveFields(changes, e, LineElem::FieldEndX, q, dx, dy);
      break;
    }
    case TypeArc: {
      auto* arc = static_cast<ArcElem*>(e);
      Location centre = p, start, end;
      double sweep, length;
      ArcParms(&centre, arc->GetStartAngle(), arc->GetEndAngle(), arc->GetRadius(), &start, &end, &sweep, &length);
      // Only the ends count, not the centre or the curve between them. With both inside, moving
      // the centre alone shifts the whole arc.
      const bool startIn = w.Holds(start.GetX(), start.GetY()), endIn = w.Holds(end.GetX(), end.GetY());
      if (startIn && endIn)
        MoveFields(changes, e, DwgElement::FieldX, p, dx, dy);
      else if (startIn || endIn)
        StretchArc(changes, arc, startIn, dx, dy);
      break;
    }
    case TypeCircle: {
      const double r = static_cast<CircleElem*>(e)->GetRadius();
      // A circle has no end to pull, so it moves only when its bounding square is wholly inside.
      // In a window from (0, 0) to (10, 10), a circle at (5, 5) moves with radius 5 and stays with
      // radius 6.
      if (w.Holds(p.GetX() - r, p.GetY() - r) && w.Holds(p.GetX() + r, p.GetY() + r))
        MoveFields(changes, e, DwgElement::FieldX, p, dx, dy);
      break;
    }
    case TypePoint:
    case TypeText:
      if (w.Holds(p.GetX(), p.GetY())) MoveFields(changes, e, DwgElement::FieldX, p, dx, dy);
      break;
    default: break;
  }
}

void Stretch(HWND window, double dx, double dy) {
  // The corners may have been picked in any order, so they are sorted here.
  const Window w{std::fmin(Now.x1, Now.x2), std::fmin(Now.y1, Now.y2), std::fmax(Now.x1, Now.x2),
                 std::fmax(Now.y1, Now.y2)};
  std::vector<FieldChange> changes;
  Group* figure = drawing->GetCurrFigure();
  // The figure itself keeps the place in this walk, so the loop body must not start another one on
  // it. Changes are gathered first and applied together after the loop.
  for (Element* e = figure ? figure->GetFirstElement() : nullptr; e; e = figure->GetNextElement())
    if (!e->GetDelete()) StretchElement(&changes, static_cast<DwgElement*>(e), w, dx, dy);
  if (changes.empty()) {
    ShowError("No end of an element lies in the window: nothing is stretched.");
    return;
  }
  WaitCursor();
  ChangeFields(drawing, changes);
  if (drawing->SelectionAvail() == 1) ShowSelection(window, drawing);
  RestoreCursor();
}

}  // namespace

// Does not go through Begin, as the window finds the elements and no selection is needed.
LRESULT DoMenuStretch(HWND, UINT, WPARAM, LPARAM) {
  Now = Command{};
  Now.step = Step::Corner1;
  return StartDrawCommand("Select first corner of crossing window", StretchInput);
}

LRESULT StretchInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (Now.step) {
    case Step::Corner1:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        Now.x1 = x;
        Now.y1 = y;
        return NextPoint(window, StretchInput, Step::Corner2, "Select opposite corner of crossing window", 1, x, y);
      });
    case Step::Corner2:
      return OnStagePoint(window, message, lParam, 1, [&](double x, double y) {
        Now.x2 = x;
        Now.y2 = y;
        return NextPoint(window, StretchInput, Step::Base, "Select base point", -1, 0, 0);
      });
    case Step::Base:
      return OnStagePoint(window, message, lParam, -1, [&](double x, double y) {
        // The base point has fields of its own because x1 to y2 still hold the window, which
        // Stretch reads at the end.
        Now.baseX = x;
        Now.baseY = y;
        return NextPoint(window, StretchInput, Step::Second, "Select second point", 0, x, y);
      });
    default:
      return OnStagePoint(window, message, lParam, 0, [&](double x, double y) {
        Stretch(window, x - Now.baseX, y - Now.baseY);
        return Finish();
      });
  }
}
