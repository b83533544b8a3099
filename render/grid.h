// The grid behind the drawing in the main window: lines in a light colour at
// the grid's spacing from the origin, never closer than MinGridPixels (the
// spacing is then taken five times, as often as needed), so that it never
// floods the view or slows a redraw. It is drawn on the screen only, never
// in a plot or an export.
#pragma once

#include "platform/types.h"

constexpr double MinGridPixels = 5.0;
constexpr COLORREF GridColor = 0x00E0E0E0;

// The spacing the grid is drawn at for a spacing of world units at
// worldPerPixel: spacing × 5^k for the least k that puts the lines at least
// MinGridPixels apart; 0 when there is none (a spacing or scale that is not
// positive and finite).
double GridDrawnSpacing(double spacing, double worldPerPixel);

// Draws the grid when it is shown, over the logical box (x1, y1)-(x2, y2)
// of the window's device context, in the current view.
void DrawGrid(HDC dc, int x1, int y1, int x2, int y2);
