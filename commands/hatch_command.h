// Draw > Hatch... and HATCH: a pattern, its angle and spacing, then the
// boundary as objects or as a point inside an area; the pattern's lines
// clipped to the boundary are added as one undo step.
#pragma once

#include <cstddef>

#include "platform/types.h"

LRESULT DoMenuHatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HatchInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The most lines one hatch makes.
constexpr size_t MaxHatchLines = 200000;
