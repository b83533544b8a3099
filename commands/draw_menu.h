// The Draw menu: Line, Arc, Circle, Point and Text, and their input
// handlers.
#pragma once

#include "platform/types.h"

// Starts its command by handing StartDrawCommand a first prompt and the input handler of the same
// name below, and returns its result.
LRESULT DoMenuLine(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuArc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuCircle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPoint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuText(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Returns 0 once the command has ended and 1 while it waits for more input, the convention of the
// other handlers here too.
LRESULT LineElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ArcElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CircleElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PointElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TextElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
