// Recovery copies: while the drawing has unsaved changes, a copy of it is
// written now and then to the state folder, so that a crash, a power cut
// or a killed session loses little. The copy is written a part at a time
// at quiet moments, never over the drawing's own file, and changes neither
// the drawing, SaveFlag, the undo steps nor the view. New, Open, Save and a
// normal exit remove it; the next start offers copies that processes no
// longer running left.
#pragma once

#include <chrono>
#include <string>

#include "platform/types.h"

// When a copy is written: after this many minutes with unsaved changes, or
// after this many changes since the last copy, whichever comes first; 0
// turns that trigger off. Kept in the profile.
struct RecoveryPolicy {
  int minutes = 2;
  int changes = 20;
};
RecoveryPolicy GetRecoveryPolicy();
void SetRecoveryPolicy(const RecoveryPolicy& policy);

// The folder the copies go to: $XDG_STATE_HOME/draftwright/recovery.
std::string RecoveryFolder();
// The path of this process's copy of the drawing open now.
std::string RecoveryCopyPath();

// Starts watching the drawing for the window: a timer that wakes the loop,
// the end of the session by a signal, and an exit by any other way than the
// window's close (the display gone), both of which write the copy first.
void StartRecovery(HWND window);
// The idle procedure's part: notes changes and writes the next part of a
// copy that is due. TRUE when it wrote something.
BOOL RecoveryIdle();
// WM_TIMER: the time has come to look again (the idle procedure does).
LRESULT DoRecoveryTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The drawing the copy holds is gone (New, Open, Save, close): so is the
// copy, and the count of changes starts again.
void ForgetRecoveryCopy();
// Writes the copy whole at once when the drawing has changes it does not
// hold; 1 when the copy holds the drawing afterwards.
int WriteRecoveryCopyNow();

// At start-up: offers each copy a process no longer running left, one by
// one, and opens the one the user takes as an unsaved drawing named as its
// original. Copies not taken stay unless the user has them deleted; one
// that cannot be read is set aside in the folder's "unreadable" folder.
void OfferRecoveryCopies(HWND window);

// Options > Recovery...: asks for the minutes and the changes.
LRESULT DoMenuRecovery(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The clock the minutes are counted by; tests set their own.
using RecoveryClock = std::chrono::steady_clock::time_point (*)();
void SetRecoveryClock(RecoveryClock clock);
