// The program's commands, one row each: the menu id its menu item and
// accelerator send (0 for a command only typed), the name and alias it is
// typed by on the command line (empty while it has none), its handler, and
// what a typed command reads before the handler runs. The main window's
// dispatch finds a menu command here, and the command line finds typed
// names in the same rows; a new command is a row here and a handler in its
// menu's file.
#pragma once

#include <span>

#include "platform/types.h"

using CommandHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What a typed command reads first: nothing; a value (a number, a name or
// r,g,b) or a file name that the dialog its handler opens takes instead of
// opening; the objects it works on when nothing is selected; or the ZOOM
// option. Edges are objects too, but an empty first line takes none, for a
// command that then works against every element. LayerOption: LAYER's
// option word and the names it takes; LayerName: a layer's name (CHLAYER).
enum class Asks { Nothing, Value, Path, Selection, ZoomOption, Edges, LayerOption, LayerName };

struct CommandRow {
  UINT menuId;
  const char* name;
  const char* alias;
  CommandHandler handler;
  Asks asks;
};

std::span<const CommandRow> CommandTable();
// The row of a menu id; null when no command has it.
const CommandRow* FindCommand(UINT menuId);
// The row whose name or alias is word, in any letter case; null when none.
const CommandRow* FindTypedCommand(const char* word);
