#include "commands/draw_menu.h"

#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/user.h"

namespace {

// The text the last Text command took, proposed again the next time.
char TextBuffer[129] = "";
// Whether this Text command's prompt has said that the system font keeps a
// fixed size.
bool TextSizeTold = false;

}  // namespace

LRESULT DoMenuLine(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first end point of line", LineElemInput);
}

LRESULT DoMenuArc(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first end point of arc", ArcElemInput);
}

LRESULT DoMenuCircle(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select center point of circle", CircleElemInput);
}

LRESULT DoMenuPoint(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select point position", PointElemInput); }

LRESULT DoMenuText(HWND, UINT, WPARAM, LPARAM) {
  TextSizeTold = false;
  return StartDrawCommand("Select text alignment point", TextElemInput);
}

LRESULT LineElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  switch (LineInput(0, window, message, lParam, &x1, &y1, &x2, &y2)) {
    case LINE_INPUT_ENDED: return 0;
    case LINE_INPUT_PAIR:
      // The chain goes on from the second point either way.
      if (Equal(Distance(x1, y1, x2, y2), 0.0)) {
        MessageBox(hMainWnd, "Invalid Line - end points must be different!", szCaption, MB_OK | MB_ICONEXCLAMATION);
      } else {
        drawing->AddLine(drawing->LayerForNew(), LineColor, x1, y1, LineType, LineWidth, x2, y2);
      }
      return 1;
    default: return 1;
  }
}

LRESULT ArcElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return ArcElemInput(window, message, lParam, drawing) ? 1 : 0;
}

LRESULT CircleElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return CircleElemInput(window, message, lParam, drawing) ? 1 : 0;
}

LRESULT PointElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  drawing->AddPoint(drawing->LayerForNew(), PointColor, x, y, PointType, PointSize);
  return 1;
}

LRESULT TextElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  // The system font keeps its size on the screen whatever the zoom, which
  // the first text of each Text command in it is told.
  const bool systemFont = CurrentFontIndex == -1;
  const char* prompt =
      systemFont && !TextSizeTold ? "Enter Text String (system font, drawn at a fixed size):" : "Enter Text String:";
  TextSizeTold = TextSizeTold || systemFont;
  if (GetString(window, prompt, TextBuffer) != 1) return 1;
  // The current angles are degrees; elements keep radians.
  drawing->AddText(drawing->LayerForNew(), TextColor, x, y, CurrentFontIndex, TextHgt, dtr(TextAngle), dtr(TextOrient),
                   TextJust, TextBuffer);
  return 1;
}
