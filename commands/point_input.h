// The running command's point input: the active input handler that the main
// window passes its mouse and key messages to, and taking one point.
#pragma once

#include <string>

#include "platform/types.h"

// The active input handler (null when no command collects points). It gets
// the main window's mouse messages and WM_CANCELINPUT / WM_INPUTREDRAWN
// (model/attributes.h); a result of 0 ends the command.
using InputHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern InputHandler SpcMouse;

// Shows the command's prompt with the two lines on how to give a point and
// makes handler the active one. Returns 0.
LRESULT StartDrawCommand(const char* prompt, InputHandler handler);

// Taking one point for a command: TakePoint's results. POINT_ENDED and
// POINT_WAITING are what the command's handler returns.
constexpr int POINT_ENDED = 0;    // cancelled, or End in the coordinate dialog
constexpr int POINT_WAITING = 1;  // no point from this message
constexpr int POINT_TAKEN = 2;    // (x, y) holds the point in world coordinates
// A click (snapped when snapping is on) or a typed point (kept exactly).
int TakePoint(HWND window, UINT message, LPARAM lParam, double* x, double* y);
// As TakePoint, but a click comes back unsnapped as POINT_CLICKED, for a
// command that snaps it itself (SnapClickedPoint) when it is ready to.
constexpr int POINT_CLICKED = 3;
int TakeUnsnappedPoint(HWND window, UINT message, LPARAM lParam, double* x, double* y);
// Snaps a clicked point to the drawing when snapping is on.
void SnapClickedPoint(double* x, double* y);
// Gives the active input handler a typed point (world coordinates, kept
// exactly), as a typed line does; the handler is gone when it ended.
void GiveTypedPoint(HWND window, double x, double y);

// Typed answers other than points (a count, a distance, Y or N, a keyword;
// an empty line is one too) for a command that asks for one at the stage it
// has reached: it calls AskForWord with its handler, and the command line
// then sends it WM_TYPEDWORD with the answer in TypedWord instead of reading
// a point or a command name. The handler sets WordVerdict.
constexpr UINT WM_TYPEDWORD = WM_USER + 4;
enum class WordAsk {
  None,         // points only
  Word,         // an answer, not a point
  WordOrPoint,  // an answer, or a point when the handler takes it for none
};
enum class WordTaken { Taken, Refused, IsPoint };
extern std::string TypedWord;
extern WordTaken WordVerdict;
extern std::string WordRefusal;  // why it was refused
void AskForWord(InputHandler handler, WordAsk ask);
// What the running input asks for besides points.
WordAsk RunningInputAsks();
// Gives the running input a typed answer; the handler is gone when it
// ended. The verdict comes back.
WordTaken GiveTypedWord(HWND window, const std::string& word);
