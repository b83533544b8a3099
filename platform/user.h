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

// Message boxes: styles combine one button set and one icon.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONHAND = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;

// Shows a modal message box owned by the window (0 for none) and returns
// IDOK, IDCANCEL, IDYES or IDNO; 0 when it could not be shown.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
