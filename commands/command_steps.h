// Steps that the Modify, shape and measuring commands' input handlers are
// made of: selecting objects with a box when nothing is selected, a point
// with a rubber band from the one before, and a typed answer.
#pragma once

#include <string>

#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "platform/types.h"

// The prompt with the two lines on how to answer: on the command line, or
// in a dialog through the right button (or F2). handler asks for ask.
void PromptWord(InputHandler handler, const char* prompt, WordAsk ask = WordAsk::Word);
// The prompt for a point (the MOUSE and KEYBOARD lines), points only.
void PromptPoint(InputHandler handler, const char* prompt);

// An answer from this message: POINT_TAKEN with the word (a typed one, or
// the dialog's for a right click), POINT_ENDED or POINT_WAITING.
int TakeWord(HWND window, UINT message, const char* prompt, std::string* word);
// The answer refused: the command line shows why, the stage stays.
void RefuseWord(const std::string& why);

// One selection box for a command started with nothing selected:
// POINT_TAKEN once something is selected.
int TakeSelection(HWND window, UINT message, LPARAM lParam);

// A rubber band (mode 1 a box, else a line) from (x, y), which is the last
// point; its second point from this message (POINT_TAKEN), the band then
// taken away.
void StartBand(HWND window, int mode, double x, double y);
int TakeBandPoint(HWND window, int mode, UINT message, LPARAM lParam, double* x, double* y);

// A point for the stage, with the band of mode band from the last point
// when band is 0 or 1, or without one when it is -1: act(x, y)'s result once
// a point is taken, 0 when the command ends, else 1.
template <typename Act>
LRESULT OnStagePoint(HWND window, UINT message, LPARAM lParam, int band, Act act) {
  double x, y;
  const int taken =
      band < 0 ? TakePoint(window, message, lParam, &x, &y) : TakeBandPoint(window, band, message, lParam, &x, &y);
  if (taken == POINT_ENDED) return 0;
  if (taken != POINT_TAKEN) return 1;
  return act(x, y);
}

// Reads a whole answer as a number; false for anything else.
bool WordNumber(const std::string& word, double* value);
// Y or N (empty: the default); false for anything else.
bool WordYesNo(const std::string& word, bool empty, bool* yes);

// Objects picked by a window of two clicks: the first holds a corner, the
// second selects what the window meets and shows it.
struct WindowClicks {
  bool held = false;
  Location corner;
  void Click(HWND window, double x, double y);
};

// Shows an error in the prompt bar's third line (a typed command's refusal
// shows there too).
void ShowError(const char* message);
