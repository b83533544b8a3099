// The status panel along the right edge of the main window: pointer
// position, free memory, element snap mode, font count and current layer,
// and below them the switches SNAP, GRID, ORTHO and POLAR of the aids to
// precise pointing.
#pragma once

#include "platform/types.h"

// Width in characters of the value fields.
constexpr int STATUS_FIELD = 12;

extern HWND hStatusWnd;

// Creates the panel as a child of the main window; non-zero on success.
int InitStatus(HWND window);
// Places the panel at the right of a client area of *width x *height
// pixels (the prompt bar already taken off) and takes its width off *width.
void SizeStatus(int* width, int* height);
void RepaintStatus();
void UpdateStatus();
void UpdateXYStatus(double x, double y);
// A click at (x, y) in the main window's client area: on a switch of the
// panel it sends the switch's command and returns true.
bool StatusClick(HWND window, int x, int y);

// The text shown for a coordinate: right-aligned in STATUS_FIELD
// characters, or "OUT OF RANGE" when it is too large for the panel.
// text holds at least 32 bytes.
void FormatStatusCoord(double value, char* text);
// The free bytes of the drawing's store, right-aligned in STATUS_FIELD
// characters; text holds at least 32 bytes.
void FormatStatusMemory(char* text);
// The current layer's name, right-aligned in STATUS_FIELD characters and
// cut to them; text holds at least 32 bytes.
void FormatStatusLayer(char* text);
// The snap mode's name ("NONE" for any unknown mode).
const char* SnapModeName(int mode);
