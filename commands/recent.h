// The File menu's list of the drawings opened or saved last, newest first,
// kept in the profile's [Draftwright] section from one run to the next.
#pragma once

#include "platform/types.h"

constexpr int NumRecentFiles = 4;

// Reads the list from the profile and shows it in the window's File menu.
void LoadRecentFiles(HWND window);
// Puts path at the top of the list (once), saves the list and shows it.
void RememberRecentFile(HWND window, const char* path);
// The list's entry a command chooses; null when there is none.
const char* RecentFile(int index);

// Opens the chosen drawing as Open does; a file that is gone is reported
// and taken off the list.
LRESULT DoMenuRecent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
