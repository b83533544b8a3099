// Start-up, the main window and the dispatch of its messages and commands.
// The commands are in commands/, the document's life in
// commands/document.h, the current attributes in model/attributes.h.
#pragma once

#include "platform/types.h"

// The accelerator table "DRWT" the message loop applies.
extern HACCEL hAccel;

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
// Everything of WinMain up to the message loop; 0 when the program cannot
// start.
int StartApplication(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
// The message loop; returns the quit code.
int RunMessageLoop();
// "%u %u": block size and block count, both or neither.
void ReadCommandLine(const char* commandLine);
// The store when the command line names none.
constexpr unsigned int DefaultBlockSize = 51200;
constexpr unsigned int DefaultBlockCount = 100;

// Passes a window message to the active input handler.
LRESULT DoCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
