/*
 * Turns window messages into the answers a command's input handler waits for: a word, a point or a
 * selection. The Prompt functions set the prompt bar and register the handler with AskForWord; the
 * Take functions are then called with each message and report waiting, taken or ended. Boxes and
 * bands run through LineInput, which keeps its state between calls, so each finished or replaced
 * band is closed with WM_CANCELINPUT before the next one starts.
 */
#include "commands/command_steps.h"

#include <strings.h>

#include "commands/document.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "render/win_gdi.h"

void PromptWord(InputHandler handler, const char* prompt, WordAsk ask) {
  SetPrompt1(prompt);
  SetPrompt2("Type the answer on the command line and press Enter,");
  SetPrompt3("or press the right button (F2) to enter it in a dialog.");
  UpdatePrompt();
  AskForWord(handler, ask);
}

void PromptPoint(InputHandler handler, const char* prompt) {
  SetPrompt1(prompt);
  SetPrompt2("MOUSE: position cursor, press left button. Right button for manual entry.");
  SetPrompt3("KEYBOARD: position with arrow keys, press Enter. F2 for manual entry.");
  UpdatePrompt();
  // WordAsk::None registers the handler without asking for a word, as this stage takes points.
  AskForWord(handler, WordAsk::None);
}

int TakeWord(HWND window, UINT message, const char* prompt, std::string* word) {
  switch (message) {
    case WM_CANCELINPUT: ClearPrompt(); return POINT_ENDED;
    case WM_TYPEDWORD: *word = TypedWord; return POINT_TAKEN;
    case WM_RBUTTONDOWN: {
      char buffer[INPUT_TEXT_MAX + 2] = "";
      // Leaving the dialog without an answer keeps the stage waiting; it doesn't end the command.
      if (GetString(window, prompt, buffer) != 1) return POINT_WAITING;
      *word = buffer;
      return POINT_TAKEN;
    }
    default: return POINT_WAITING;
  }
}

void ShowError(const char* message) {
  SetPrompt3(message);
  UpdatePrompt();
}

// The verdict and the reason go into globals as well as the prompt bar, so the code that delivered
// the typed word can see that it was refused.
void RefuseWord(const std::string& why) {
  WordVerdict = WordTaken::Refused;
  WordRefusal = why;
  ShowError(why.c_str());
}

int TakeSelection(HWND window, UINT message, LPARAM lParam) {
  double x1, y1, x2, y2;
  const int result = LineInput(1, window, message, lParam, &x1, &y1, &x2, &y2);
  if (result == LINE_INPUT_ENDED) return POINT_ENDED;
  if (result != LINE_INPUT_PAIR) return POINT_WAITING;
  LineInput(1, window, WM_CANCELINPUT, 0, &x1, &y1, &x2, &y2);
  Location c1(x1, y1), c2(x2, y2);
  WaitCursor();
  if (drawing->SelectElement(&c1, &c2)) ShowSelection(window, drawing);
  RestoreCursor();
  // Asks for the selection itself, not for SelectElement's result, so objects selected earlier
  // count too.
  if (drawing->SelectionAvail() == 1) return POINT_TAKEN;
  SetPrompt1("Select objects: first corner of the selection box");
  ShowError("Nothing is selected.");
  return POINT_WAITING;
}

// Any band still running in this mode is cancelled first. The start point is then fed in as if it
// had been typed, which is why TypedPointX and TypedPointY must be set before WM_TYPEDPOINT is
// sent.
void StartBand(HWND window, int mode, double x, double y) {
  double x1, y1, x2, y2;
  LineInput(mode, window, WM_CANCELINPUT, 0, &x1, &y1, &x2, &y2);
  TypedPointX = x;
  TypedPointY = y;
  LineInput(mode, window, WM_TYPEDPOINT, 0, &x1, &y1, &x2, &y2);
}

int TakeBandPoint(HWND window, int mode, UINT message, LPARAM lParam, double* x, double* y) {
  double x1, y1;
  switch (LineInput(mode, window, message, lParam, &x1, &y1, x, y)) {
    case LINE_INPUT_ENDED: return POINT_ENDED;
    case LINE_INPUT_PAIR: {
      // The cancelling call gets variables of its own, so x and y keep the point just taken.
      double a, b, c, d;
      LineInput(mode, window, WM_CANCELINPUT, 0, &a, &b, &c, &d);
      return POINT_TAKEN;
    }
    default: return POINT_WAITING;
  }
}

bool WordNumber(const std::string& word, double* value) { return ReadTypedNumber(word, value); }

// Case doesn't matter, but the word must be whole: "yes" and "y" pass, "ye" returns false and
// leaves *yes as it was.
bool WordYesNo(const std::string& word, bool empty, bool* yes) {
  if (word.empty()) {
    *yes = empty;
    return true;
  }
  if (strcasecmp(word.c_str(), "Y") == 0 || strcasecmp(word.c_str(), "YES") == 0) {
    *yes = true;
    return true;
  }
  if (strcasecmp(word.c_str(), "N") == 0 || strcasecmp(word.c_str(), "NO") == 0) {
    *yes = false;
    return true;
  }
  return false;
}

void WindowClicks::Click(HWND window, double x, double y) {
  if (!held) {
    held = true;
    corner = Location(x, y);
    return;
  }
  // Released before selecting, so the next click starts a new window whether or not this one met
  // anything.
  held = false;
  Location other(x, y);
  if (drawing->SelectElement(&corner, &other)) ShowSelection(window, drawing);
}
