// The program's commands, one row each: the menu id its menu item and
// accelerator send, the name and alias it is typed by on the command line
// (empty while it has none), and its handler. The main window's dispatch
// finds a menu command here, and the command line will find typed names in
// the same rows; a new command is a row here and a handler in its menu's
// file.
#pragma once

#include <span>

#include "platform/types.h"

using CommandHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct CommandRow {
  UINT menuId;
  const char* name;
  const char* alias;
  CommandHandler handler;
};

std::span<const CommandRow> CommandTable();
// The row of a menu id; null when no command has it.
const CommandRow* FindCommand(UINT menuId);
