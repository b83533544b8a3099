// The View menu: Zoom Window, Zoom Extents, Zoom Previous, Zoom Factor, Pan
// and Redraw, and the input handlers of Zoom Window (a box) and Pan (a line
// from a point to where it moves).
#pragma once

#include "platform/types.h"

LRESULT DoMenuZoomWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuZoomExtents(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuZoomPrev(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuZoomFact(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPan(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuRedraw(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT ZoomWindowInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PanInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
