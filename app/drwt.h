// Start-up, the main window, the dispatch tables and the current drawing
// attributes.
#pragma once

#include "platform/types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
