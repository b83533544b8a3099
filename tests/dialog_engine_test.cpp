// The dialog manager under the program's dialogs: templates in memory,
// notifications, the dialog keys, text limits, check states and the
// system menu's Close.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/kernel.h"
#include "platform/qt/user_internal.h"
#include "resources/resources.h"
#include "tests/dialog_fixture.h"

namespace {

using testing_hook::ClickButton;

// Runs real modal dialogs and drives them from inside. A test first registers an answer, then
// opens a dialog; the call returns only when the dialog ends, so the answer has to click or close
// its way out. Most tests use a recording dialog procedure that logs each command in a shared
// list, which the tests search for notifications. The nested-dialog and About tests go through the
// program's own procedures instead.
struct Command {
  int id;
  UINT code;
};
// Global because the dialog procedure is a plain function that cannot reach the fixture; SetUp
// empties it so that no test sees another's commands.
std::vector<Command> commands;
// Read while the dialog initialises, so it must be set before Run.
bool grayClose = false;

// Records every command and ends the dialog on OK, Cancel and the
// default button of the cancel-printing box (its Cancel).
BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    if (grayClose) EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  int id = LOWORD(wParam);
  // The control's id comes in wParam and the notification code in the high word of lParam.
  commands.push_back({id, HIWORD(static_cast<uint32_t>(lParam))});
  if (id == IDOK || id == IDCANCEL || id == IDEND) EndDialog(dialog, id);
  return TRUE;
}

class DialogEngine : public ProgramWindow {
 protected:
  void SetUp() override {
    ProgramWindow::SetUp();
    commands.clear();
    grayClose = false;
  }
  // Returns the id given to EndDialog, or -1 if the dialog could not be made. Call Answer first,
  // or nothing ends the dialog.
  int Run(const char* resource) {
    FARPROC proc = MakeProcInstance(RecordingProc, hInst);
    EXPECT_EQ(proc, reinterpret_cast<FARPROC>(RecordingProc));
    int result = DialogBox(hInst, resource, Main(), proc);
    FreeProcInstance(proc);
    return result;
  }
  // The prompt template, or its first size bytes only.
  int RunTemplate(size_t size) {
    // The template is always built whole and then copied in part, so size must not exceed
    // INPUT_TEMPLATE_SIZE.
    std::vector<BYTE> bytes(INPUT_TEMPLATE_SIZE);
    BuildInputTemplate(bytes.data(), "Name:", "value");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
    std::memcpy(GlobalLock(block), bytes.data(), size);
    GlobalUnlock(block);
    int result = DialogBoxIndirect(hInst, block, Main(), reinterpret_cast<FARPROC>(RecordingProc));
    GlobalFree(block);
    return result;
  }
  // Looks at everything recorded since the list was last cleared, in any order.
  static bool Notified(int id, UINT code) {
    for (const Command& c : commands)
      if (c.id == id && c.code == code) return true;
    return false;
  }
};

TEST_F(DialogEngine, DamagedTemplatesAreRefused) {
  // Cut inside the header, inside an item's fixed part, inside a text.
  for (size_t size : {size_t{10}, size_t{20}, size_t{40}}) {
    // Registered even though no dialog should come: it resets the count that Opened reads, and
    // would end a dialog opened by mistake instead of leaving the test hanging.
    Answer([](HWND dialog) { ClickButton(dialog, IDOK); });
    EXPECT_EQ(RunTemplate(size), -1) << size;
    EXPECT_EQ(Opened(), 0) << size;
  }
  Answer([](HWND dialog) { ClickButton(dialog, IDOK); });
  // The uncut template opens by the same route, so the refusals above come from the cut.
  EXPECT_EQ(RunTemplate(INPUT_TEMPLATE_SIZE), IDOK);
  EXPECT_EQ(Run("NO_SUCH_DLG"), -1);
}

TEST_F(DialogEngine, EditFieldsNotifyOnFocusAndEveryChange) {
  Answer([&](HWND dialog) {
    // Drops what opening the dialog itself recorded, so the focus notification found below comes
    // from SetFocus.
    commands.clear();
    SetFocus(GetDlgItem(dialog, IDC_LOC_Y));
    Pump();
    EXPECT_TRUE(Notified(IDC_LOC_Y, EN_SETFOCUS));
    commands.clear();
    // One field is changed by the program and the other by typing; both must notify.
    SetDlgItemText(dialog, IDC_LOC_X, "set");
    testing_hook::TypeIntoField(dialog, IDC_LOC_Y, "typed");
    Pump();
    EXPECT_TRUE(Notified(IDC_LOC_X, EN_CHANGE));
    EXPECT_TRUE(Notified(IDC_LOC_Y, EN_CHANGE));
    ClickButton(dialog, IDOK);
  });
  EXPECT_EQ(Run("LOC_DLG"), IDOK);
  EXPECT_TRUE(Notified(IDOK, BN_CLICKED));
}

TEST_F(DialogEngine, TextsAreCutToTheCallersBuffer) {
  Answer([&](HWND dialog) {
    SetDlgItemText(dialog, IDC_LOC_X, "123456789");
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // The limit counts the terminating zero: 5 leaves room for four characters, and 1 below for
    // none.
    EXPECT_EQ(GetDlgItemText(dialog, IDC_LOC_X, buffer, 5), 4);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(buffer[5], 'x') << "wrote past the limit";
    EXPECT_EQ(GetDlgItemText(dialog, IDC_LOC_X, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // Windows-1252 text: one byte a character.
    SetDlgItemText(dialog, IDC_LOC_Y, "abc\xe9\x80");
    // Four of the five bytes fit, so the last character is dropped and the one before it stays
    // whole. The field itself keeps all five.
    EXPECT_EQ(GetDlgItemText(dialog, IDC_LOC_Y, buffer, 5), 4);
    EXPECT_STREQ(buffer, "abc\xe9");
    EXPECT_EQ(testing_hook::DialogItemText(dialog, IDC_LOC_Y), "abc\xe9\x80");
    EXPECT_EQ(testing_hook::FieldShownText(dialog, IDC_LOC_Y), "abcé€");
    ClickButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Run("LOC_DLG"), IDCANCEL);
}

TEST_F(DialogEngine, TheDefaultButtonTakesEnter) {
  // The cancel-printing box's one button is its default push button.
  Answer([&](HWND dialog) {
    Screenshot(dialog, "PrintDlgBox");
    testing_hook::PressKey(dialog, VK_RETURN);
  });
  EXPECT_EQ(Run("PrintDlgBox"), IDCANCEL);
  EXPECT_EQ(Opened(), 1);
}

TEST_F(DialogEngine, PlainButtonsShowOnlyTheStateTheProcedureSets) {
  Answer([&](HWND dialog) {
    // Radio buttons of a property dialog.
    CheckRadioButton(dialog, IDC_LT_SOLID, IDC_LT_DASHDOTDOT, IDC_LT_DOT);
    // The click is reported but moves no mark, since RecordingProc sets none; the dot stays
    // checked until CheckRadioButton is called again.
    ClickButton(dialog, IDC_LT_DASHDOTDOT);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LT_DASHDOTDOT), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LT_DOT), BST_CHECKED);
    EXPECT_TRUE(Notified(IDC_LT_DASHDOTDOT, BN_CLICKED));
    CheckRadioButton(dialog, IDC_LT_SOLID, IDC_LT_DASHDOTDOT, IDC_LT_DASHDOTDOT);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LT_DOT), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LT_DASHDOTDOT), BST_CHECKED);
    ClickButton(dialog, IDOK);
  });
  EXPECT_EQ(Run("LineTypeDlg"), IDOK);

  Answer([&](HWND dialog) {
    // Three-state check boxes.
    for (UINT state : {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED}) {
      // A box that switched itself on a click would leave the state just set, so each of the three
      // states is tried.
      CheckDlgButton(dialog, IDFITTOPAGE, state);
      ClickButton(dialog, IDFITTOPAGE);
      Pump();
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDFITTOPAGE), state);
    }
    ClickButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Run("PlotScale"), IDCANCEL);
}

TEST_F(DialogEngine, CloseBoxCancelsUnlessTheSystemMenuGraysIt) {
  for (bool gray : {false, true}) {
    grayClose = gray;
    bool openAfterClose = false;
    Answer([&](HWND dialog) {
      qtplat::FindWindow(dialog)->top->close();
      Pump();
      openAfterClose = IsWindow(dialog) && IsWindowVisible(dialog);
      // With Close grayed the dialog is still running and must be ended here for Run to return.
      // IDEND tells this ending from the IDCANCEL of a real close.
      if (openAfterClose) ClickButton(dialog, IDEND);
    });
    int result = Run("LOC_DLG");
    EXPECT_EQ(openAfterClose, gray);
    EXPECT_EQ(result, gray ? IDEND : IDCANCEL);
  }
}

TEST_F(DialogEngine, OnlyTheTopmostOfNestedModalDialogsTakesInput) {
  // The coordinate dialog over the main window, and its warning over it.
  HWND coordinates = 0;
  // Each flag starts at the value that fails the test, so a step that is never reached cannot pass
  // unnoticed.
  bool mainEnabled = true, underBoxUsable = true, boxUsable = false, usableAgain = false;
  Answer([&](HWND dialog) {
    // The same answer serves both dialogs, told apart by title: it is called again for the warning
    // while its first call, for the coordinate dialog, is still under way.
    if (testing_hook::WindowText(dialog) != "Coordinate Input") {
      underBoxUsable = testing_hook::IsControlEnabled(coordinates, IDOK) || IsWindowEnabled(coordinates);
      boxUsable = ClickButton(dialog, IDOK);
      if (!boxUsable) EndDialog(dialog, IDOK);  // fail rather than hang
      return;
    }
    coordinates = dialog;
    // Both the platform's own flag and the Qt widget's are read; either one still enabled counts
    // as a failure.
    mainEnabled = IsWindowEnabled(Main()) || qtplat::FindWindow(Main())->top->isEnabled();
    // Not a number, so OK brings up the warning instead of ending the dialog.
    testing_hook::TypeIntoField(dialog, IDC_LOC_X, "abc");
    ClickButton(dialog, IDOK);
    Pump();
    usableAgain = testing_hook::IsControlEnabled(dialog, IDEND) && ClickButton(dialog, IDEND);
    if (!usableAgain) EndDialog(dialog, IDEND);
  });
  Location location;
  EXPECT_EQ(GetLocation(Main(), &location), IDEND);
  EXPECT_FALSE(mainEnabled);
  EXPECT_FALSE(underBoxUsable);
  EXPECT_TRUE(boxUsable);
  EXPECT_TRUE(usableAgain) << "the dialog stayed disabled after its warning";
  EXPECT_TRUE(IsWindowEnabled(Main()));
  EXPECT_TRUE(qtplat::FindWindow(Main())->top->isEnabled());
}

TEST_F(DialogEngine, TheAboutBoxEndsWithItsOkButton) {
  std::vector<std::string> texts;
  Answer([&](HWND dialog) {
    // Read before OK, because the controls are gone once the dialog ends.
    texts = testing_hook::DialogStaticTexts(dialog);
    Screenshot(dialog, "AboutBox");
    ClickButton(dialog, IDOK);
  });
  // Returns only after the box has closed, so the texts are filled in by the checks below.
  SendMessage(Main(), WM_COMMAND, IDM_ABOUT, 0);
  EXPECT_EQ(Opened(), 1);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Draftwright");
}

}  // namespace
