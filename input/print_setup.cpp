/*
 * Runs a modal dialog that picks where plots go. GetPrinterChoice hands the caller's queue list
 * and default name to the dialog procedure through file-level pointers, and the procedure keeps
 * the current selection in Choice. The caller's *choice is written only after OK, so Cancel leaves
 * it as it was.
 */
#include "input/print_setup.h"

#include <algorithm>

#include "model/attributes.h"
#include "platform/user.h"
#include "resources/resources.h"

namespace {

// What the dialog shows and what it has chosen, while it runs.
const std::vector<std::string>* Queues = nullptr;
const std::string* DefaultQueue = nullptr;
int Choice = PdfFileChoice;

int ShownQueues() { return std::min(static_cast<int>(Queues->size()), PrintSetupQueues); }
int ButtonOf(int choice) { return choice == PdfFileChoice ? IDC_SETUP_PDF : IDC_SETUP_QUEUE + choice; }
constexpr int LastButton = IDC_SETUP_QUEUE + PrintSetupQueues - 1;

void ShowQueues(HWND dialog) {
  for (int i = 0; i < PrintSetupQueues; ++i) {
    // With two queues, buttons 0 and 1 get names and the rest are hidden, so no visible button
    // stands for an index past the list.
    if (i >= ShownQueues()) {
      ShowWindow(GetDlgItem(dialog, IDC_SETUP_QUEUE + i), SW_HIDE);
      continue;
    }
    const std::string& name = (*Queues)[static_cast<size_t>(i)];
    SetDlgItemText(dialog, IDC_SETUP_QUEUE + i, (name == *DefaultQueue ? name + " (default)" : name).c_str());
  }
  CheckRadioButton(dialog, IDC_SETUP_PDF, LastButton, ButtonOf(Choice));
  SetFocus(GetDlgItem(dialog, ButtonOf(Choice)));
}

BOOL PRINTSETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    // FALSE keeps the focus that ShowQueues has set; TRUE would let Windows choose the control.
    case WM_INITDIALOG: ShowQueues(dialog); return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(static_cast<uint32_t>(wParam));
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? 1 : 0);
        return TRUE;
      }
      if (id < IDC_SETUP_PDF || id >= IDC_SETUP_QUEUE + ShownQueues()) return FALSE;
      Choice = id == IDC_SETUP_PDF ? PdfFileChoice : id - IDC_SETUP_QUEUE;
      CheckRadioButton(dialog, IDC_SETUP_PDF, LastButton, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

int GetPrinterChoice(HWND window, const std::vector<std::string>& queues, const std::string& defaultQueue,
                     int* choice) {
  Queues = &queues;
  DefaultQueue = &defaultQueue;
  // ShownQueues reads Queues, so that pointer must be set first. With three queues, a choice of 5
  // falls back to PdfFileChoice.
  Choice = *choice >= 0 && *choice < ShownQueues() ? *choice : PdfFileChoice;
  FARPROC procedure = MakeProcInstance(PRINTSETUPDLGPROC, hInst);
  const int chosen = DialogBox(hInst, "PrintSetup", window, procedure);
  FreeProcInstance(procedure);
  if (chosen == 1) *choice = Choice;
  return chosen == 1 ? 1 : 0;
}
