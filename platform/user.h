// Windowing: windows, the message queue, menus, dialogs, cursors, message
// boxes and help.
#pragma once

#include "platform/types.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// Sets up the layer for this process (the Qt application); called once by
// main() before WinMain, and by tests.
void PlatformStart(int argc, char** argv);
HINSTANCE PlatformInstance();
