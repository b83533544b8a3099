// Scripts: files of typed commands, one command or answer a line, run
// through the same interpreter as the command line. A ";" at the start of
// a word starts a comment; a line that holds only a comment is skipped.
#pragma once

#include <string>

#include "platform/types.h"

// The longest line a script may hold, in bytes.
constexpr size_t SCRIPT_LINE_MAX = 4096;

// Where a script stopped: its line (from 1) and why.
struct ScriptFailure {
  int line = 0;
  std::string message;
};

// Runs the script's lines in the window. Message boxes that tell of an
// error do not show: the first one fails its line. With batch set nothing
// shows at all: questions are answered No and a dialog a line would open
// fails it. The first line that fails stops the script with the drawing as
// it was before that line; false then, with failure filled in.
bool RunScript(HWND window, const char* path, bool batch, ScriptFailure* failure);

// File > Run Script once the file is chosen: runs it in the window and
// tells the user of the line that failed.
void RunScriptInWindow(HWND window, const char* path);
