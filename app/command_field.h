// The command line: a one-line field below the prompt bar. The main window
// keeps the keyboard and types into it; Enter (or Space outside a text)
// gives the line to the typed-command interpreter. Ctrl+Up and Ctrl+Down
// recall the last 50 lines, kept in the profile's [Draftwright] section.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

extern HWND hCommandWnd;

// The field's control id among the main window's children.
constexpr int COMMAND_FIELD_ID = 90;  // apart from the menu ids
// The lines kept for recall.
constexpr int COMMAND_HISTORY_MAX = 50;

// Loads the accelerator tables "DRWT" and "DRWTTYPING" (the same without
// Backspace, which edits the field while it holds text) and makes hAccel
// the one that applies.
void LoadCommandFieldAccelerators(HINSTANCE instance);
// Creates the field as a child of the main window and reads the recalled
// lines from the profile; non-zero on success.
int InitCommandField(HWND window);
// Places the field along the bottom of a client area of *width x *height
// pixels and takes its height off *height.
void SizeCommandField(int* width, int* height);

// What the field holds.
const std::string& CommandFieldText();
// WM_CHAR of the main window: a printable character is typed into the
// field, or Space submits it.
LRESULT DoChar(HWND window, UINT message, WPARAM character, LPARAM lParam);
// A key pressed in the main window; true when the field took it: Enter,
// Escape, Backspace, Delete and the arrows while it holds text, Ctrl+Up and
// Ctrl+Down always.
bool CommandFieldKey(HWND window, UINT key);
// The lines recalled, newest first.
const std::vector<std::string>& CommandHistory();
