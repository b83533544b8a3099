// The Help menu: the help file's index and the About box.
#pragma once

#include "platform/types.h"

// The help file, found at start-up.
extern char szHelpFileName[257];

LRESULT DoMenuHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuAbout(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
