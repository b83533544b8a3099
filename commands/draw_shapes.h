// The Draw menu's shapes made of lines and arcs: Rectangle, Polygon and
// Arc 3 Points, each added as one undo step with the current line
// attributes. Rectangle and Arc 3 Points start over after each shape;
// Polygon ends.
#pragma once

#include "platform/types.h"

LRESULT DoMenuRectangle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPolygon(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuArc3P(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT RectangleInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PolygonInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT Arc3PInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The sides a polygon may have.
constexpr int MinPolygonSides = 3;
constexpr int MaxPolygonSides = 1024;
