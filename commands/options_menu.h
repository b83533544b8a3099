// The Options menu's commands that go through the common dialogs (the
// colours and the text font), the element snap and typed coordinates. The
// value and property dialogs of the other Options commands are in
// input/win_gui.h.
#pragma once

#include "platform/types.h"

// What the last colour or font command ended with, for Change: 0 when the
// user chose a value, 1 when the dialog was cancelled or the choice declined.
extern int BreakFlag;

// Line Color (IDM_LINECOLOR), Point Color (IDM_POINTCOLOR) and Selection
// Set Color (IDM_SELECTCOLOR); any other command does nothing.
LRESULT DoMenuColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Text Font: the font dialog, then, for a face new drawings do not start
// with, whether they should.
LRESULT DoMenuFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The font dialog alone: the chosen font and colour become the current
// text attributes; 1 when they did (BreakFlag tells the same).
int ChooseTextFont(HWND window);
LRESULT DoMenuElemSnap(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuEnterCoords(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
