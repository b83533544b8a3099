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
// Import... asks the save question as Open does and reads a DXF file into a
// new drawing; Export... writes the drawing as DXF or SVG, chosen by the
// file type or the typed extension, leaving its name and changed state.
LRESULT DoMenuImport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuExport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Writes the current drawing to path as SVG when its extension is .SVG (in
// any case), else as DXF; 1 when written, 0 after telling the user.
int ExportFile(HWND window, const char* path);
// Line Color (IDM_LINECOLOR), Point Color (IDM_POINTCOLOR) and Selection
// Set Color (IDM_SELECTCOLOR); any other command does nothing.
LRESULT DoMenuColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
