/*
 * Keeps the recent drawings in Files and mirrors them in the profile and the File menu. A change
 * is made in Files first; SaveList and ShowList then each write the whole list out again. Loading
 * fills Files from the profile, and a menu choice becomes an index into Files.
 */
#include "commands/recent.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/document.h"
#include "commands/file_menu.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "platform/fileio.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/resources.h"

namespace {

constexpr const char* Section = "Draftwright";

std::vector<std::string> Files;

std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }

void SaveList() {
  for (int i = 0; i < NumRecentFiles; ++i) {
    const std::string key = KeyOf(i);
    // Null removes the key: with two files left, File3 and File4 go, so a dropped entry does not
    // come back at the next load.
    WriteProfileString(Section, key.c_str(), i < static_cast<int>(Files.size()) ? Files[i].c_str() : nullptr);
  }
}

// "&1 PATH", with any & of the path doubled so that it shows as itself.
std::string MenuText(int index, const std::string& path) {
  std::string text = "&" + std::to_string(index + 1) + " ";
  for (char c : PathShownText(path.c_str())) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}

int PositionOf(HMENU menu, UINT id) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemID(menu, i) == id) return i;
  return -1;
}

// Shows the list just above Exit, with a separator between it and Exit.
void ShowList(HWND window) {
  HMENU file = GetSubMenu(GetMenu(window), 0);
  if (!file) return;
  // The list shown before, and the separator after it, go first.
  const int first = PositionOf(file, IDM_RECENT1);
  if (first >= 0) {
    for (int i = 0; i < NumRecentFiles; ++i) DeleteMenu(file, IDM_RECENT1 + i, MF_BYCOMMAND);
    // With the entries gone, the separator has moved up to where the first one was.
    DeleteMenu(file, first, MF_BYPOSITION);
  }
  const int exit = PositionOf(file, IDM_EXIT);
  if (exit < 0 || Files.empty()) return;
  // Each insertion pushes Exit down one: with Exit at 5 and two files, they land at 5 and 6 and
  // the separator at 7.
  for (int i = 0; i < static_cast<int>(Files.size()); ++i)
    InsertMenu(file, exit + i, MF_BYPOSITION | MF_STRING, IDM_RECENT1 + i, MenuText(i, Files[i]).c_str());
  InsertMenu(file, exit + static_cast<int>(Files.size()), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void Forget(const std::string& path) { std::erase(Files, path); }

}  // namespace

void LoadRecentFiles(HWND window) {
  Files.clear();
  for (int i = 0; i < NumRecentFiles; ++i) {
    char path[sizeof szFileName];
    const std::string key = KeyOf(i);
    if (GetProfileString(Section, key.c_str(), "", path, sizeof path) > 0) {
      // A path stored twice keeps its later place: A, B, A loads as B, A.
      Forget(path);
      Files.push_back(path);
    }
  }
  ShowList(window);
}

void RememberRecentFile(HWND window, const char* path) {
  // A batch plot or conversion works in a window never shown: the drawings
  // it reads are not the user's recent ones.
  if (!IsWindowVisible(window)) return;
  // path must not come from RecentFile, since Forget may erase the string it points to before the
  // insertion reads it.
  Forget(path);
  Files.insert(Files.begin(), path);
  if (Files.size() > NumRecentFiles) Files.resize(NumRecentFiles);
  SaveList();
  ShowList(window);
}

const char* RecentFile(int index) {
  return index >= 0 && index < static_cast<int>(Files.size()) ? Files[index].c_str() : nullptr;
}

LRESULT DoMenuRecent(HWND window, UINT, WPARAM wParam, LPARAM) {
  const char* chosen = RecentFile(static_cast<int>(wParam) - IDM_RECENT1);
  if (!chosen) return 0;
  // Copied because chosen points into Files and would dangle if the list changed during the save
  // question or in Forget.
  const std::string path = chosen;
  if (!QuerySaveDrawing(window)) return 0;
  if (access(path.c_str(), F_OK) != 0) {
    OkMessageBox(window, "Cannot open file %s", PathShownText(path.c_str()).c_str());
    Forget(path);
    SaveList();
    ShowList(window);
    return 0;
  }
  DwgOpenFile(window, path.c_str(), 1);
  return 0;
}
