// Symbols from other drawings. File > Insert Drawing... and INSERT place the
// elements of another drawing file's "MAIN" at a point, scaled and turned,
// as elements of the open drawing with its fonts merged as a paste merges
// them, one undo step. File > Save Selection As... and WBLOCK write the
// selection to a new drawing file with a chosen base point at 0,0.
#pragma once

#include "files/dwg_file.h"
#include "platform/types.h"

LRESULT DoMenuInsertDrawing(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT InsertInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSaveSelection(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SaveSelectionInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The symbol's elements scaled by scale about its origin, turned by angle
// (radians, counter-clockwise) about it and moved to (x, y), added to the
// drawing's current figure on the current layer as one undo step, with the
// symbol's fonts merged into the drawing's. 1 when added; 0 after telling
// the user why not (no room in the store, a value out of range), and then
// nothing has changed.
int InsertSymbol(HWND window, Drawing* dwg, const SymbolDrawing& symbol, double x, double y, double scale,
                 double angle);

// Writes the selection to a drawing file at path with (x, y) at 0,0; 1 when
// written, 0 after telling the user why not.
int WriteSelectionAsSymbol(HWND window, Drawing* dwg, const char* path, double x, double y);
