#include "app/navigate.h"

#include <chrono>
#include <cmath>

#include "platform/gdi.h"
#include "platform/user.h"
#include "render/win_gdi.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point LastNotch;
bool WheelTurned = false;

bool Dragging = false;
bool DragMoved = false;  // the drag's view has been kept for Zoom Previous
POINT DragFrom;

// A fifth of the view's width or height a notch when panning by the wheel.
constexpr double WheelPanStep = 0.2;

POINT ClientPoint(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
}

// The world point a pixel of the window's client area shows.
void PixelToWorld(HWND window, POINT pixel, double* x, double* y) {
  HDC dc = GetDC(window);
  DPtoLP(dc, &pixel, 1);
  ReleaseDC(window, dc);
  *x = pixel.x;
  *y = pixel.y;
  LPtoWP(x, y);
}

// Stores the view once at the start of each wheel gesture.
void SaveViewForGesture() {
  const Clock::time_point now = Clock::now();
  if (!WheelTurned || now - LastNotch > std::chrono::milliseconds(WheelGestureMillis)) SavePrev();
  WheelTurned = true;
  LastNotch = now;
}

// Scales the view about (x, y) so that the point stays where it is.
void ZoomAbout(double x, double y, double factor) {
  SetWorldWindow(x - (x - WinXMin) / factor, y - (y - WinYMin) / factor, x + (WinXMax - x) / factor,
                 y + (WinYMax - y) / factor);
}

// Paints the new view at once and lets the running command draw its band
// again where the pointer is.
void ShowNewView(HWND window, POINT pointer) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  SendMessage(window, WM_MOUSEMOVE, 0, MAKELONG(static_cast<WORD>(pointer.x), static_cast<WORD>(pointer.y)));
}

// Moves the view so that the world point under the drag's last position
// comes under the pointer, and paints it. The view before the drag's first
// move is kept for Zoom Previous, so that a click without a move keeps none.
void DragTo(HWND window, POINT to) {
  if (to.x == DragFrom.x && to.y == DragFrom.y) return;
  if (!DragMoved) SavePrev();
  DragMoved = true;
  double x1, y1, x2, y2;
  PixelToWorld(window, DragFrom, &x1, &y1);
  PixelToWorld(window, to, &x2, &y2);
  PanWorldWindow(x2 - x1, y2 - y1);
  DragFrom = to;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

}  // namespace

LRESULT DoMouseWheel(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  const WPARAM keys = LOWORD(static_cast<uint32_t>(wParam));
  const double notches = static_cast<int16_t>(HIWORD(static_cast<uint32_t>(wParam))) / double(WHEEL_DELTA);
  POINT pointer = ClientPoint(lParam);
  ScreenToClient(window, &pointer);
  SaveViewForGesture();
  if (keys & MK_SHIFT) {
    PanWorldWindow(notches * WheelPanStep * (WinXMax - WinXMin), 0.0);
  } else if (keys & MK_CONTROL) {
    PanWorldWindow(0.0, -notches * WheelPanStep * (WinYMax - WinYMin));
  } else {
    double x, y;
    PixelToWorld(window, pointer, &x, &y);
    ZoomAbout(x, y, std::pow(WheelZoomStep, notches));
  }
  ShowNewView(window, pointer);
  return 0;
}

LRESULT DoMiddleButton(HWND window, UINT message, WPARAM, LPARAM lParam) {
  const POINT pointer = ClientPoint(lParam);
  if (message == WM_MBUTTONDOWN) {
    Dragging = true;
    DragMoved = false;
    DragFrom = pointer;
  } else if (Dragging) {
    DragTo(window, pointer);
    Dragging = false;
    if (DragMoved) ShowNewView(window, pointer);
  }
  return 0;
}

bool DragView(HWND window, LPARAM lParam) {
  if (!Dragging) return false;
  DragTo(window, ClientPoint(lParam));
  return true;
}
