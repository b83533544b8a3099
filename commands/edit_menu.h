// The Edit menu: Undo and Redo, Select, Cut, Copy, Paste, Delete, Rotate,
// Scale, Change, List and Clear Selection, and their input handlers.
#pragma once

#include "platform/types.h"

LRESULT DoMenuUndo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuRedo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSelect(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuCut(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuCopy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPaste(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDelete(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuRotate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuScale(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuList(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuClearSelection(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Select, Cut and Copy end after one point; Paste, Rotate and Scale stay
// for further points.
LRESULT SelectInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CutInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CopyInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PasteInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RotateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScaleInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The last rotation angle (degrees) and scale factor, proposed again.
extern double RotationAngle;
extern double ScaleFactor;
