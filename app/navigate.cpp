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

// The view of the picture the window keeps: its bottom-left corner and
// scale when it was drawn.
struct KeptView {
  bool kept = false;
  double xmin = 0, ymin = 0, scale = 0;
} Kept;
// The screen shows a frame of the kept picture until the view is drawn whole.
bool FrameShown = false;
// The running command draws its band again at this point once the view is
// drawn whole.
bool BandDue = false;
POINT BandPointer;

// Logical point per window pixel along each axis: logical = (pixel - origin)
// / unit.
struct PixelAxes {
  double originX, originY, unitX, unitY;
};
PixelAxes AxesOf(HWND window) {
  constexpr int kSpan = 4096;
  POINT p[2] = {{0, 0}, {kSpan, kSpan}};
  HDC dc = GetDC(window);
  DPtoLP(dc, p, 2);
  ReleaseDC(window, dc);
  const double unitX = kSpan / double(p[1].x - p[0].x), unitY = kSpan / double(p[1].y - p[0].y);
  return {-p[0].x * unitX, -p[0].y * unitY, unitX, unitY};
}

// Shows the kept picture where the current view puts what it shows: a world
// point at logical L in it is at L * s + t now, with s the ratio of the
// scales, and the pixels follow, as linear in the logical points.
void ShowMovedPicture(HWND window) {
  if (!Kept.kept || !(WinScale > 0)) return;
  const PixelAxes axes = AxesOf(window);
  const double s = Kept.scale / WinScale;
  const double tx = (Kept.xmin - WinXMin) / WinScale, ty = (Kept.ymin - WinYMin) / WinScale;
  const double dx = (1 - s) * axes.originX + axes.unitX * tx, dy = (1 - s) * axes.originY + axes.unitY * ty;
  if (ShowPictureMoved(window, s, dx, dy, RGB(255, 255, 255))) FrameShown = true;
}

// Shows the new view moved from the last picture at once and has it drawn
// exactly when the queue is empty; the running command draws its band again
// where the pointer is once it is.
void ShowNewView(HWND window, POINT pointer) {
  ShowMovedPicture(window);
  InvalidateRect(window, nullptr, TRUE);
  BandDue = true;
  BandPointer = pointer;
}

// Whether a message that moves the view waits: a wheel turn, a middle
// button, the pointer dragging the view, or a new size.
bool ViewChangeWaits(HWND window) {
  MSG message;
  if (PeekMessage(&message, window, Dragging ? WM_MOUSEMOVE : WM_MBUTTONDOWN, WM_MOUSEWHEEL, PM_NOREMOVE)) return true;
  return PeekMessage(&message, window, WM_SIZE, WM_SIZE, PM_NOREMOVE) != FALSE;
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
  ShowMovedPicture(window);
  InvalidateRect(window, nullptr, TRUE);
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

int PaintView(HWND window, Drawing* dwg) {
  if (FrameShown && !ReDrawUnlessStopped(window, dwg, ViewChangeWaits)) {
    InvalidateRect(window, nullptr, TRUE);  // drawn once the view stays
    return 0;
  }
  if (!FrameShown) ReDraw(window, dwg);
  ReleaseScreen(window);
  FrameShown = false;
  Kept = {KeepPicture(window) != FALSE, WinXMin, WinYMin, WinScale};
  return 1;
}

void ViewPainted(HWND window) {
  if (!BandDue) return;
  BandDue = false;
  SendMessage(window, WM_MOUSEMOVE, 0, MAKELONG(static_cast<WORD>(BandPointer.x), static_cast<WORD>(BandPointer.y)));
}
