#include "commands/script_file.h"

#include <cstdio>
#include <vector>

#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/user.h"

namespace {

// What the running script's line has met so far.
struct LineWatch {
  bool batch = false;
  std::string failure;  // the first error message, or a dialog refused
};
LineWatch Watch;

bool IsError(UINT style) {
  const UINT icon = style & 0xF0;
  return icon == MB_ICONEXCLAMATION || icon == MB_ICONSTOP;
}

bool IsQuestion(UINT style) {
  const UINT buttons = style & 0x0F;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
}

int WatchPrompt(const char* text, UINT style) {
  if (!text) {
    if (!Watch.batch) return 0;
    if (Watch.failure.empty()) Watch.failure = "This needs an answer in a dialog, which a script cannot give.";
    return 1;
  }
  if (IsError(style)) {
    if (Watch.failure.empty()) Watch.failure = text;
    return IDOK;
  }
  if (!Watch.batch) return 0;
  return IsQuestion(style) ? IDNO : IDOK;
}

// The file's bytes; false when it cannot be read.
bool ReadFileBytes(const char* path, std::string* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char buffer[65536];
  size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, read);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// A byte no text holds: the control characters other than tab, line feed
// and carriage return (Windows-1252 texts hold all the others).
bool IsBinary(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F; }

// The line without its comment: from a ";" that starts a word (one inside a
// word separates x and y where the comma is the decimal sign) outside
// quotes. Sets *commentOnly when nothing but a comment was there.
std::string WithoutComment(const std::string& line, bool* commentOnly) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] != ';' || quoted || (i > 0 && line[i - 1] != ' ' && line[i - 1] != '\t')) continue;
    const std::string kept = line.substr(0, i);
    *commentOnly = kept.find_first_not_of(" \t") == std::string::npos;
    return kept;
  }
  *commentOnly = false;
  return line;
}

// A failed line leaves the drawing as before it: the undo steps it made
// are taken back.
void TakeBack(Drawing* before, Group* lastStep) {
  if (drawing != before) return;
  while (drawing->GetCurrEdit() != lastStep && drawing->UndoAvail() == 1)
    if (!drawing->Undo()) break;
}

// Runs one line; the reason when it failed.
std::string RunLine(HWND window, const std::string& line) {
  Watch.failure.clear();
  Drawing* before = drawing;
  Group* lastStep = drawing ? drawing->GetCurrEdit() : nullptr;
  const TypedResult result = SubmitTypedLine(window, line);
  std::string failure = !result.ok ? result.message : Watch.failure;
  if (!failure.empty()) TakeBack(before, lastStep);
  return failure;
}

// Each command of a script is one undo step, however many its answers made:
// when a line starts a command, the steps of the one before are joined. A
// line that replaced the drawing (NEW, OPEN, a save's reload) leaves no
// steps before it to join.
struct CommandSteps {
  uint64_t serial = 0;
  Group* mark = nullptr;  // the step before the running command's
  Group* lineStart = nullptr;
  uint64_t started = 0;

  static uint64_t Serial() { return drawing ? drawing->GetSerial() : 0; }
  void BeforeLine() {
    if (Serial() != serial) {
      serial = Serial();
      mark = nullptr;
    }
    lineStart = drawing ? drawing->GetCurrEdit() : nullptr;
    started = TypedCommandsStarted();
  }
  void AfterLine() {
    if (Serial() != serial) {
      serial = Serial();
      mark = nullptr;
    } else if (TypedCommandsStarted() != started) {
      mark = drawing->JoinSteps(mark, lineStart);
    }
  }
  void End() {
    if (drawing && Serial() == serial) drawing->JoinSteps(mark, drawing->GetCurrEdit());
  }
};

bool RunEachLine(HWND window, const std::string& text, ScriptFailure* failure, CommandSteps& steps) {
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& message) {
      *failure = {number, message};
      return false;
    };
    if (line.size() > SCRIPT_LINE_MAX)
      return fail("the line is longer than " + std::to_string(SCRIPT_LINE_MAX) + " bytes");
    for (char c : line)
      if (IsBinary(static_cast<unsigned char>(c))) return fail("this is not a line of text");
    bool commentOnly = false;
    line = WithoutComment(line, &commentOnly);
    if (commentOnly) continue;
    steps.BeforeLine();
    if (std::string message = RunLine(window, line); !message.empty()) return fail(message);
    steps.AfterLine();
  }
  return true;
}

// A command the script left running ends with it.
bool RunLines(HWND window, const std::string& text, ScriptFailure* failure) {
  CommandSteps steps;
  const bool done = RunEachLine(window, text, failure, steps);
  EndTypedCommand(window);
  steps.End();
  return done;
}

}  // namespace

bool RunScript(HWND window, const char* path, bool batch, ScriptFailure* failure) {
  std::string text;
  if (!ReadFileBytes(path, &text)) {
    *failure = {0, "cannot read the script"};
    return false;
  }
  ResetTypedInput();
  TypedInScript = true;
  Watch = LineWatch{batch, {}};
  PlatformWatchPrompts(WatchPrompt);
  const bool done = RunLines(window, text, failure);
  PlatformWatchPrompts(nullptr);
  TypedInScript = false;
  return done;
}

void RunScriptInWindow(HWND window, const char* path) {
  ScriptFailure failure;
  if (RunScript(window, path, false, &failure)) return;
  char message[512];
  std::snprintf(message, sizeof message, "%s:%d: %s", path, failure.line, failure.message.c_str());
  MessageBox(window, message, szCaption, MB_OK | MB_ICONEXCLAMATION);
}
