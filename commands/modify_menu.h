// The Modify menu's Move, Copy, Mirror, Array and Stretch, and their input
// handlers. Each works on the selection; started with nothing selected, it
// asks for a selection box first (a typed command selects objects before
// it starts).
#pragma once

#include "platform/types.h"

LRESULT DoMenuMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuCopyObjects(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuMirror(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuArray(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuStretch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Move, Mirror, Array and Stretch end after one use; Copy places copies
// until it is ended.
LRESULT MoveInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CopyObjectsInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MirrorInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ArrayInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StretchInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// An array holds at most this many copies besides its originals.
constexpr double MaxArrayCopies = 1000000.0;
