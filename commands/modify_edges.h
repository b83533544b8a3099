// The Modify menu's commands that cut, join and offset lines, arcs and
// circles: Offset, Trim, Extend, Fillet, Chamfer and Break, with their
// input handlers. Each change is one undo step.
#pragma once

#include "platform/types.h"

// The fillet radius and chamfer distances, kept between uses.
extern double FilletRadius;
extern double ChamferDistance1, ChamferDistance2;

LRESULT DoMenuOffset(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuTrim(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuExtend(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuFillet(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuChamfer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuBreak(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT OffsetInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrimInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ExtendInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FilletInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ChamferInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT BreakInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
