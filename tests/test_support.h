// Shared by every test: the program's windowing is started once, and any
// modal dialog or message box that a test does not answer itself is
// answered with OK (or Cancel when it has no OK) and remembered here.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace test_support {

// Starts the program as WinMain does, up to its message loop, with the
// document globals as a fresh process has them. False when it did not start.
bool StartProgram(const char* commandLine = "");
// Dispatches what the program's queue holds, through its accelerator table.
// True when the program has quit.
bool PumpProgram();
// Closes the program without the save question (its drawing goes with its
// window), then forgets every window and the memory store, so that the next
// test starts from nothing; the default answer to dialogs stays in place.
void StopProgram();

// A test that opens the common dialogs (files, colours, fonts) on purpose
// and only needs them cancelled has them cancelled as soon as they show,
// rather than after the grace that protects the others; until it ends.
void CancelCommonDialogsAtOnce();
// Likewise, but each is answered with OK, taking what it proposes.
void AcceptCommonDialogsAtOnce();

// The static texts of every dialog the default answer closed since the test
// started, one entry per dialog, joined by newlines.
std::vector<std::string>& UnansweredDialogs();

// The screen's device pixels per pixel of a window that the command line
// asked for with --pixel-ratio=N (1 when it asked for none). The tests run
// on an offscreen screen of that ratio.
double RequestedPixelRatio();

}  // namespace test_support
