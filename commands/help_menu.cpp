/*
 * Opens the help file at its index and runs the modal About box.
 */
#include "commands/help_menu.h"

#include "model/attributes.h"
#include "platform/user.h"

char szHelpFileName[257] = "";

static BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT DoMenuHelp(HWND window, UINT, WPARAM, LPARAM) {
  WinHelp(window, szHelpFileName, HELP_INDEX, 0);
  return 0;
}

// The About box: the modal dialog "AboutBox", ended by its Ok button.
LRESULT DoMenuAbout(HWND window, UINT, WPARAM, LPARAM) {
  // The instance procedure must outlive the dialog, so it is freed only after DialogBox returns.
  FARPROC procedure = MakeProcInstance(ABOUTDLGPROC, hInst);
  DialogBox(hInst, "AboutBox", window, procedure);
  FreeProcInstance(procedure);
  return 0;
}

// FALSE leaves a message to the dialog's default handling; only Ok closes the box.
BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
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
