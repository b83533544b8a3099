#include "commands/edit_menu.h"

#include "clipboard/clip_brd.h"
#include "commands/command_steps.h"
#include "commands/document.h"
#include "commands/options_menu.h"
#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/prompt.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

// Undo erases and redraws the elements it restores on the main window
// (through hDrawDC, which stays on the window's own DC).
LRESULT DoMenuUndo(HWND, UINT, WPARAM, LPARAM) {
  WaitCursor();
  if (drawing) drawing->Undo();
  RestoreCursor();
  return 0;
}

LRESULT DoMenuRedo(HWND, UINT, WPARAM, LPARAM) {
  WaitCursor();
  if (drawing) drawing->Redo();
  RestoreCursor();
  return 0;
}

double RotationAngle = 0.0;
double ScaleFactor = 1.0;

namespace {

// The property last changed, proposed again by the next Change.
int LastChangeProperty = PropLineColor;

// Runs one change of the selection under the hourglass.
template <typename ChangeOp>
void ChangeSelected(ChangeOp change) {
  WaitCursor();
  change();
  RestoreCursor();
}

// Line and point colours: the colour command puts its choice in the current
// colour, which is given back afterwards; a cancelled dialog changes nothing.
void ChangeColorProperty(HWND window, int property, UINT command, COLORREF* current) {
  const COLORREF saved = *current;
  DoMenuColor(window, WM_COMMAND, command, 0);
  if (!BreakFlag) ChangeSelected([&] { drawing->ChangeColor(property, *current); });
  *current = saved;
}

// Text font: colour, font and height together, as three undo steps; the
// current text attributes are given back afterwards.
void ChangeFontProperty(HWND window) {
  const COLORREF savedColor = TextColor;
  const int savedFont = CurrentFontIndex;
  const double savedHeight = TextHgt;
  ChooseTextFont(window);
  if (!BreakFlag) {
    ChangeSelected([] {
      drawing->ChangeColor(PropTextFont, TextColor);
      drawing->ChangeType(PropTextFont, CurrentFontIndex);
      drawing->ChangeSize(PropTextFont, TextHgt);
    });
  }
  TextColor = savedColor;
  CurrentFontIndex = savedFont;
  TextHgt = savedHeight;
}

// A number in the range asked on a copy of the current value; true when
// one was entered.
bool AskValue(HWND window, const char* prompt, double current, const NumberRange& range, double* value) {
  *value = current;
  return GetReal(window, prompt, value, &range) == 1;
}

void ChangeSelectedProperty(HWND window, int property) {
  double value;
  int type;
  UINT just;
  switch (property) {
    case PropLineColor: ChangeColorProperty(window, property, IDM_LINECOLOR, &LineColor); break;
    case PropLineType:
      type = LineType;
      if (GetLineType(window, &type)) ChangeSelected([&] { drawing->ChangeType(property, type); });
      break;
    case PropLineWidth:
      if (AskValue(window, "Enter Line Width:", LineWidth, NonNegativeNumber, &value))
        ChangeSelected([&] { drawing->ChangeSize(property, value); });
      break;
    case PropTextFont: ChangeFontProperty(window); break;
    case PropTextAngle:
      if (AskValue(window, "Enter Text Angle:", TextAngle, AnyNumber, &value))
        ChangeSelected([&] { drawing->ChangeTextAngle(dtr(value)); });
      break;
    case PropTextOrient:
      if (AskValue(window, "Enter Text Orientation:", TextOrient, AnyNumber, &value))
        ChangeSelected([&] { drawing->ChangeTextOrient(dtr(value)); });
      break;
    case PropTextJust:
      just = TextJust;
      if (GetTextJust(window, &just)) ChangeSelected([&] { drawing->ChangeTextJust(just); });
      break;
    case PropPointColor: ChangeColorProperty(window, property, IDM_POINTCOLOR, &PointColor); break;
    case PropPointType:
      type = PointType;
      if (GetPointType(window, &type)) ChangeSelected([&] { drawing->ChangeType(property, type); });
      break;
    case PropPointSize:
      if (AskValue(window, "Enter Point Size:", PointSize, PositiveNumber, &value))
        ChangeSelected([&] { drawing->ChangeSize(property, value); });
      break;
  }
}

void Complain(const char* message) { MessageBox(hMainWnd, message, szCaption, MB_OK | MB_ICONEXCLAMATION); }

// The selection's rotation or scaling about (x, y), shown in the selection
// colour afterwards.
template <typename Transform>
void TransformSelected(HWND window, Transform transform) {
  WaitCursor();
  EraseSelection(window, drawing);
  transform();
  ShowSelection(window, drawing);
  RestoreCursor();
}

// Cut and Copy: the selection goes to the clipboard with (x, y) as its
// reference point; Cut then deletes it. Both end after the one point.
LRESULT PutOnClipboard(HWND window, bool cut, double x, double y) {
  WaitCursor();
  if (!SelectionToClipB(window, drawing, x, y))
    Complain(cut ? "Could not perform cut operation" : "Could not perform copy operation");
  else if (cut)
    DeleteSelection(window, drawing);
  ClearPrompt();
  RestoreCursor();
  return 0;
}

}  // namespace

LRESULT DoMenuSelect(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first corner of selection area.", SelectInput);
}
LRESULT DoMenuCut(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select cut reference point", CutInput); }
LRESULT DoMenuCopy(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select copy reference point", CopyInput); }
LRESULT DoMenuPaste(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select paste alignment point", PasteInput); }
LRESULT DoMenuRotate(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select rotation center point", RotateInput);
}
LRESULT DoMenuScale(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select scale reference point", ScaleInput); }

LRESULT DoMenuDelete(HWND window, UINT, WPARAM, LPARAM) {
  WaitCursor();
  DeleteSelection(window, drawing);
  RestoreCursor();
  return 0;
}

LRESULT DoMenuChange(HWND window, UINT, WPARAM, LPARAM) {
  if (GetEditType(window, &LastChangeProperty)) ChangeSelectedProperty(window, LastChangeProperty);
  return 0;
}

LRESULT DoMenuList(HWND, UINT, WPARAM, LPARAM) {
  drawing->List();
  return 0;
}

LRESULT DoMenuClearSelection(HWND, UINT, WPARAM, LPARAM) {
  WaitCursor();
  drawing->ClearSelection();
  RestoreCursor();
  return 0;
}

// One box per Select; it replaces the selection.
LRESULT SelectInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  const int result = LineInput(1, window, message, lParam, &x1, &y1, &x2, &y2);
  if (result == LINE_INPUT_ENDED) return 0;
  if (result != LINE_INPUT_PAIR) return 1;
  WaitCursor();
  Location c1(x1, y1), c2(x2, y2);
  if (drawing->SelectElement(&c1, &c2)) ShowSelection(window, drawing);
  LineInput(1, window, WM_CANCELINPUT, 0, &x1, &y1, &x2, &y2);
  RestoreCursor();
  return 0;
}

LRESULT CutInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnStagePoint(window, message, lParam, -1,
                      [window](double x, double y) { return PutOnClipboard(window, true, x, y); });
}

LRESULT CopyInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnStagePoint(window, message, lParam, -1,
                      [window](double x, double y) { return PutOnClipboard(window, false, x, y); });
}

// Each further point pastes another copy; a failed paste ends the command.
LRESULT PasteInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnStagePoint(window, message, lParam, -1, [window](double x, double y) -> LRESULT {
    WaitCursor();
    const int pasted = ClipBToDrawing(window, drawing, x, y);
    RestoreCursor();
    if (pasted) return 1;
    Complain("Could not perform paste operation");
    ClearPrompt();
    return 0;
  });
}

// A clicked centre is snapped only once the angle is given and the
// selection erased.
LRESULT RotateInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  const int taken = TakeUnsnappedPoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN && taken != POINT_CLICKED) return taken;
  if (GetReal(window, "Enter Rotation Angle:", &RotationAngle, &AnyNumber) == 1) {
    TransformSelected(window, [&] {
      if (taken == POINT_CLICKED) SnapClickedPoint(&x, &y);
      drawing->RotateSelection(x, y, RotationAngle);
    });
  }
  return 1;
}

// Only a factor above 0 is used, and only then kept as the last one.
LRESULT ScaleInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnStagePoint(window, message, lParam, -1, [window](double x, double y) -> LRESULT {
    double factor;
    if (AskValue(window, "Enter Scale Factor:", ScaleFactor, PositiveNumber, &factor)) {
      ScaleFactor = factor;
      TransformSelected(window, [&] { drawing->ScaleSelection(x, y, factor); });
    }
    return 1;
  });
}
