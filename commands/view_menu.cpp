/*
 * Changes which part of the drawing the window shows. Zooms that need no points act at once, while
 * the window zoom and the pan start an input handler that gets each message until LineInput
 * reports a pair of points. Handlers that set a new view call SavePrev first, so that Zoom
 * Previous has the old one to return to, and most then invalidate the window to have it redrawn.
 */
#include "commands/view_menu.h"

#include <algorithm>

#include "commands/document.h"
#include "commands/point_input.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "platform/user.h"
#include "render/win_gdi.h"

LRESULT DoMenuZoomWindow(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first corner of window", ZoomWindowInput);
}

LRESULT DoMenuZoomExtents(HWND window, UINT, WPARAM, LPARAM) {
  SavePrev();
  WaitCursor();
  ZoomExtents(window, drawing);
  RestoreCursor();
  return 0;
}

LRESULT DoMenuZoomPrev(HWND window, UINT, WPARAM, LPARAM) {
  if (ZoomPrev() == 1) InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT DoMenuZoomFact(HWND window, UINT, WPARAM, LPARAM) {
  // The factor last used is proposed again.
  static double lastFactor = 1.0;
  double factor = lastFactor;
  // Any result but 1 leaves before lastFactor and the saved view are touched. Once 2 is accepted,
  // the next call proposes 2.
  if (GetReal(window, "Enter Zoom Factor:", &factor, &PositiveNumber) != 1) return 0;
  lastFactor = factor;
  SavePrev();
  ZoomFactor(factor);
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT DoMenuPan(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first point to define the displacement", PanInput);
}

LRESULT DoMenuRedraw(HWND window, UINT, WPARAM, LPARAM) {
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT ZoomWindowInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  switch (LineInput(1, window, message, lParam, &x1, &y1, &x2, &y2)) {
    case LINE_INPUT_ENDED: return 0;
    case LINE_INPUT_PAIR: break;
    default: return 1;
  }
  // A box with no width still has a height to show, and the other way round;
  // only a single point shows nothing.
  if (x1 != x2 || y1 != y2) {
    SavePrev();
    // The corners may come in any order: (8,1) and (2,5) give the window 2, 1, 8, 5.
    SetWorldWindow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    InvalidateRect(window, nullptr, TRUE);
  } else {
    MessageBox(hMainWnd, "Invalid window!", szCaption, MB_OK | MB_ICONEXCLAMATION);
  }
  // Reached after a refused box too, so a single point also cancels the input.
  LineInput(1, window, WM_CANCELINPUT, lParam, &x1, &y1, &x2, &y2);
  return 0;
}

LRESULT PanInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  switch (LineInput(0, window, message, lParam, &x1, &y1, &x2, &y2)) {
    case LINE_INPUT_ENDED: return 0;
    case LINE_INPUT_PAIR: break;
    default: return 1;
  }
  // The drawing follows the pointer from the first point to the second.
  SavePrev();
  // Second point minus first: from (2,3) to (5,4) passes 3 and 1.
  PanWorldWindow(x2 - x1, y2 - y1);
  InvalidateRect(window, nullptr, TRUE);
  LineInput(1, window, WM_CANCELINPUT, lParam, &x1, &y1, &x2, &y2);
  return 0;
}
