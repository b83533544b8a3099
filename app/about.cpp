// The About box: the modal dialog "AboutBox", ended by its Ok button.
#include "app/about.h"

#include "app/drwt.h"
#include "platform/user.h"

static BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT DoMenuAbout(HWND window, UINT, WPARAM, LPARAM) {
  FARPROC procedure = MakeProcInstance(ABOUTDLGPROC, hInst);
  // Returns only once EndDialog has ended the dialog, so the procedure instance can be freed right
  // after it.
  DialogBox(hInst, "AboutBox", window, procedure);
  FreeProcInstance(procedure);
  return 0;
}

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    // TRUE lets the dialog manager set the keyboard focus to its default control.
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        EndDialog(dialog, TRUE);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}
