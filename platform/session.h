// The program's process among the others of the session: its id, whether
// another process still runs, the folder for state kept between runs, and
// the end of the session by a signal.
#pragma once

#include <string>

// This process's id.
long CurrentProcessId();
// False only for a process that is certainly gone: one that runs under
// another user still counts as running.
bool ProcessRunning(long pid);

// The folder for state that outlives a run but is no document or setting:
// $XDG_STATE_HOME, else ~/.local/state.
std::string StateFolder();

// SIGTERM or SIGHUP ends the session: proc runs on the program's thread at
// the next turn of the message loop (or of any loop that pumps messages),
// given the signal's number. Once proc returns the process ends as the
// signal would have ended it.
void OnSessionEnd(void (*proc)(int signal));
