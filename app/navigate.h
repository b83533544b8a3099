// Zooming and panning from the pointer: the wheel zooms about the point
// under the pointer (Shift+wheel pans sideways, Ctrl+wheel up and down),
// and the middle button drags the view. Each gesture stores one previous
// view, so Zoom Previous takes back the whole of it.
#pragma once

#include "platform/types.h"

class Drawing;

// The view grows this much closer for each notch turned forward.
constexpr double WheelZoomStep = 1.25;
// Notches closer together than this in time are one gesture.
constexpr int WheelGestureMillis = 500;

LRESULT DoMouseWheel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMiddleButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Follows the pointer while the middle button drags the view; false when no
// drag is going on, so the move is the running command's.
bool DragView(HWND window, LPARAM lParam);
// Paints the window's view. After a gesture the screen shows the last
// picture moved while the new one is drawn, and a gesture's next step stops
// that drawing, which goes on once the view stays; 1 when the view was
// drawn whole.
int PaintView(HWND window, Drawing* drawing);
// Once the painted view is shown: the running command draws its band again
// where the pointer was at the gesture's last step.
void ViewPainted(HWND window);
