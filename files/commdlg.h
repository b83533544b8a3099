// The commands that go through the common dialogs: Open and Save As on the
// File menu, the three colour commands and the text font command on the
// Options menu.
#pragma once

#include "platform/types.h"

// What the last colour or font command ended with, for Change: 0 when the
// user chose a value, 1 when the dialog was cancelled or the choice declined.
extern int BreakFlag;

LRESULT DoMenuOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSaveAs(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Line Color (IDM_LINECOLOR), Point Color (IDM_POINTCOLOR) and Selection
// Set Color (IDM_SELECTCOLOR); any other command does nothing.
LRESULT DoMenuColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
