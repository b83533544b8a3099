// The Options menu's aids to precise pointing: Object Snaps... and Grid...,
// and the keys that switch them: F3 (the running snaps), F7 (the grid
// shown), F8 (ortho), F9 (grid snap) and F10 (polar tracking). Like every
// option they leave a running point input alone. The settings are kept in
// the profile's [Draftwright] section.
#pragma once

#include "platform/types.h"

LRESULT DoMenuObjectSnaps(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuGridSettings(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuToggleSnaps(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuToggleGrid(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuToggleOrtho(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuToggleGridSnap(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuTogglePolar(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the settings from the profile at start-up; a value out of range
// keeps its default.
void LoadDrawingAids();
void SaveDrawingAids();
