// Typed commands: the interpreter that the command line in the main window
// and scripts hand their lines to. A line is a command name or alias (any
// letter case, looked up in the command table), optionally followed by its
// first answers, or an answer to what the running command asks: a point
// (x,y  @dx,dy  @d<a, or a distance alone), a value, a text, a file name or
// objects to select. Commands reach the very handlers the menus use; typed
// points reach the point input exactly, and typed values answer the value
// dialogs without opening them.
#pragma once

#include <string>

#include "commands/point_input.h"
#include "platform/types.h"

// What became of a line: ok, or why not (also shown in the prompt bar's
// third line). A line that fails changes nothing.
struct TypedResult {
  bool ok = true;
  std::string message;
};

// Where a distance typed alone points: along the line from the last point
// to the pointer (false, the window), or along the positive X axis (true,
// a script).
extern bool TypedInScript;

// A running input that asks for a value rather than a point (a command's
// second distance) sets this to its prompt, and clears it once it has the
// value: the command line then hands it the next typed line as
// WM_TYPEDVALUE, with the line pending for the value dialog it opens.
extern const char* InputAsksValue;
constexpr UINT WM_TYPEDVALUE = WM_USER + 4;

// Takes one line, as typed on the command line or read from a script.
TypedResult SubmitTypedLine(HWND window, const std::string& line);
// Repeats the last command typed, as Space on an empty command line does.
TypedResult RepeatTypedCommand(HWND window);
// True while the running command asks for a text or a file name, where a
// space belongs to the answer.
bool TypedAnswerTakesSpaces();
// True while a command runs or waits for a typed answer.
bool TypedCommandRunning();
// How many commands typed lines have started so far.
uint64_t TypedCommandsStarted();
// Ends the running command and forgets what the command line held for it,
// as Escape does.
void EndTypedCommand(HWND window);
// Forgets the last command and the answers held, and puts the last point
// back at the origin (before a script runs).
void ResetTypedInput();

// A running input that asks for words besides points (a name, a number, a
// file name): while input is the active input handler and wants says so,
// each word typed (an empty line too) goes to take, which returns "" or why
// the word does not do. wholeLine, when given, says whether the answer
// wanted is the whole line (a file name with spaces).
struct TypedWords {
  InputHandler input;
  bool (*wants)();
  std::string (*take)(HWND window, const std::string& word);
  bool (*wholeLine)();
};
void AskTypedWords(const TypedWords* words);
// Asks for objects at the command line ("Select objects", as for a command
// that works on the selection) for the running input; the empty line that
// ends them calls done, which returns "" or why the objects do not do. A
// word given is taken as the first answer.
TypedResult AskTypedObjects(HWND window, InputHandler input, std::string (*done)(HWND window),
                            const std::string& first);

// TEXTHEIGHT: the height of new texts in plot inches (only typed).
LRESULT DoTypedTextHeight(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
