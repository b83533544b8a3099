// The About box.
#pragma once

#include "platform/types.h"

LRESULT DoMenuAbout(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
