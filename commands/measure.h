// The measuring commands of the Modify menu: Distance, ID Point, Area and
// Angle. They change nothing: each shows its figures in the regional
// number format in the prompt bar's first line, keeps them as the last
// report, and in a script prints them on standard output too.
#pragma once

#include <string>

#include "platform/types.h"

LRESULT DoMenuDist(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuId(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuArea(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuMeasureAngle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT DistInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT IdInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AreaInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MeasureAngleInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The figures the last measuring command reported.
const std::string& LastMeasurement();
