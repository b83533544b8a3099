// The Options commands of the aids to precise pointing, driven as the user
// drives them: the Object Snaps and Grid dialogs through their controls,
// F3, F7, F8, F9 and F10 through the accelerators, the status panel's
// switches, and the settings kept in the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drwt.h"
#include "app/status.h"
#include "commands/draw_menu.h"
#include "commands/point_input.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/scoped_profile.h"
#include "tests/test_support.h"

namespace {

using testing_hook::ClickButton;
using testing_hook::TypeIntoField;

// Runs the whole program in each test, sends it commands, keys and clicks, and checks the global
// Aids that these change. A dialog is answered by a function put in answers_ before the command
// that opens it, and the messages shown meanwhile are compared through messages_. The fixture can
// stop and start the program within a test, which is how settings are shown to come back from the
// profile.
int SnapBox(SnapKind kind) { return IDC_OSNAP_FIRSTKIND + static_cast<int>(kind); }

// Start and Stop are apart from SetUp and TearDown so that a test can restart the program halfway.
class AidsCommands : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    Stop();
    // Aids is global, so it is reset for the tests that run after this one.
    Aids = DrawingAids{};
  }
  void Start() {
    // Clears what an earlier run left in memory; settings found after a restart must then have
    // come from the profile.
    Aids = DrawingAids{};
    ASSERT_TRUE(test_support::StartProgram());
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
  }
  void Stop() {
    // Ends a command that a test left running, such as Line, before the program stops.
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    // An answer left over means that an expected dialog never opened.
    EXPECT_TRUE(answers_.empty());
    test_support::StopProgram();
  }
  void Press(UINT key) {
    testing_hook::PressKey(hMainWnd, key);
    Pump();
  }

  // As a member it outlasts every Stop and Start within one test, while each test gets its own.
  ScopedProfile profile_{""};
};

TEST_F(AidsCommands, TheObjectSnapDialogSetsTheSnapsAndRefusesAnApertureOutOfRange) {
  answers_.push_back([this](HWND dialog) {
    EXPECT_EQ(testing_hook::WindowText(dialog), "Object Snaps");
    EXPECT_EQ(testing_hook::DialogItemText(dialog, IDC_OSNAP_APERTURE), "10");
    ClickButton(dialog, SnapBox(SnapKindMid));
    ClickButton(dialog, SnapBox(SnapKindPerpendicular));
    // The polar buttons stand for 15, 30, 45 and 90 degrees, so one past the first is 30.
    ClickButton(dialog, IDC_OSNAP_POLAR15 + 1);
    // One value above the range, one below it and one that is no number; after each, OK has to
    // leave the dialog open.
    for (const char* wrong : {"60", "1", "x"}) {
      TypeIntoField(dialog, IDC_OSNAP_APERTURE, wrong);
      ClickButton(dialog, IDOK);
      Pump();
      EXPECT_TRUE(IsWindow(dialog)) << wrong;
    }
    TypeIntoField(dialog, IDC_OSNAP_APERTURE, "20");
    ClickButton(dialog, IDOK);
  });
  Command(IDM_OBJECTSNAPS);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Please enter a number from 2 to 50.",
                                                 "Please enter a number from 2 to 50.", "Please enter a number."}));
  EXPECT_EQ(Aids.runningSnaps, SnapBit(SnapKindMid) | SnapBit(SnapKindPerpendicular));
  EXPECT_EQ(Aids.aperture, 20);
  EXPECT_EQ(Aids.polarIncrement, 30);
  // Cancel keeps what was set, whatever the controls showed.
  answers_.push_back([](HWND dialog) {
    ClickButton(dialog, SnapBox(SnapKindEnd));
    ClickButton(dialog, IDCANCEL);
  });
  Command(IDM_OBJECTSNAPS);
  EXPECT_EQ(Aids.runningSnaps, SnapBit(SnapKindMid) | SnapBit(SnapKindPerpendicular));
}

TEST_F(AidsCommands, TheGridDialogRefusesASpacingOutOfRange) {
  answers_.push_back([this](HWND dialog) {
    EXPECT_EQ(testing_hook::WindowText(dialog), "Grid");
    TypeIntoField(dialog, IDC_GRID_X, "0");
    ClickButton(dialog, IDOK);
    Pump();
    EXPECT_TRUE(IsWindow(dialog));
    TypeIntoField(dialog, IDC_GRID_X, "2.5");
    TypeIntoField(dialog, IDC_GRID_Y, "5");
    ClickButton(dialog, IDOK);
  });
  Command(IDM_GRIDSETTINGS);
  // Only the 0 typed for X is refused, hence a single message.
  EXPECT_EQ(messages_, std::vector<std::string>{"Please enter a number from 1e-06 to 1e+09."});
  EXPECT_EQ(Aids.gridX, 2.5);
  EXPECT_EQ(Aids.gridY, 5.0);
}

// The keys switch the aids while a command runs, which goes on; ortho and
// polar exclude each other.
TEST_F(AidsCommands, TheFunctionKeysSwitchTheAidsAndLeaveTheCommandRunning) {
  Command(IDM_LINE);
  const InputHandler running = SpcMouse;
  // If no handler were set, the comparison at the end would hold without proving anything.
  ASSERT_NE(running, nullptr);
  Press(VK_F3);
  EXPECT_FALSE(Aids.snapsOn);
  Press(VK_F7);
  EXPECT_TRUE(Aids.gridShown);
  Press(VK_F9);
  EXPECT_TRUE(Aids.gridSnap);
  Press(VK_F8);
  EXPECT_TRUE(Aids.ortho);
  Press(VK_F10);
  EXPECT_TRUE(Aids.polar);
  EXPECT_FALSE(Aids.ortho);
  Press(VK_F8);
  EXPECT_TRUE(Aids.ortho);
  EXPECT_FALSE(Aids.polar);
  EXPECT_EQ(SpcMouse, running);
}

TEST_F(AidsCommands, ClickingASwitchOfTheStatusPanelTogglesIt) {
  RECT client, panel;
  GetClientRect(hMainWnd, &client);
  GetClientRect(hStatusWnd, &panel);
  // The switches' rows, in the panel's fixed-pitch cells: ORTHO starts one
  // cell in on row 13, POLAR seven cells in.
  HDC dc = GetDC(hStatusWnd);
  const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hStatusWnd, dc);
  // The panel lies at the right edge of the main window, and clicks are given in that window's
  // coordinates: widths of 800 and 200 would put the panel's left edge at 600.
  const int left = client.right - panel.right;
  const int y = 13 * metrics.tmHeight + metrics.tmHeight / 2;
  // One cell past the start of each word, so the click falls inside it. With cells 8 wide that is
  // 16 and 64 from the panel's edge.
  const int ortho = left + metrics.tmMaxCharWidth * 2, polar = left + metrics.tmMaxCharWidth * 8;
  Command(IDM_LINE);
  const InputHandler running = SpcMouse;
  testing_hook::ClickPointer(hMainWnd, ortho, y);
  Pump();
  EXPECT_TRUE(Aids.ortho);
  testing_hook::ClickPointer(hMainWnd, polar, y);
  Pump();
  EXPECT_TRUE(Aids.polar);
  EXPECT_FALSE(Aids.ortho);
  EXPECT_EQ(SpcMouse, running) << "a click on the panel is no point";
  // Had the two clicks counted as points, Line would have drawn an element between them.
  EXPECT_TRUE(drawing->GetCurrFigure()->IsEmpty());
}

TEST_F(AidsCommands, TheSettingsAreKeptInTheProfile) {
  answers_.push_back([](HWND dialog) {
    ClickButton(dialog, SnapBox(SnapKindTangent));
    TypeIntoField(dialog, IDC_OSNAP_APERTURE, "7");
    ClickButton(dialog, IDOK);
  });
  Command(IDM_OBJECTSNAPS);
  answers_.push_back([](HWND dialog) {
    TypeIntoField(dialog, IDC_GRID_X, "0.1");
    TypeIntoField(dialog, IDC_GRID_Y, "1e6");
    ClickButton(dialog, IDOK);
  });
  Command(IDM_GRIDSETTINGS);
  Press(VK_F10);
  Press(VK_F9);
  // A copy, since Start resets Aids.
  const DrawingAids set = Aids;
  Stop();
  Start();
  EXPECT_EQ(Aids.runningSnaps, set.runningSnaps);
  EXPECT_EQ(Aids.aperture, 7);
  // Compared exactly, so 0.1 has to survive being written as text and read back.
  EXPECT_EQ(Aids.gridX, 0.1);
  EXPECT_EQ(Aids.gridY, 1e6);
  EXPECT_TRUE(Aids.polar);
  EXPECT_TRUE(Aids.gridSnap);
  EXPECT_FALSE(Aids.gridShown);
  // A profile edited out of range keeps the defaults.
  Stop();
  // Written while the program is stopped, so that the next start reads it. Each value is out of
  // its range or, like the 20 degrees, not among the choices.
  profile_.Rewrite("[Draftwright]\nSnapAperture=99\nGridX=-1\nPolarIncrement=20\nRunningSnaps=99999\n");
  Start();
  EXPECT_EQ(Aids.aperture, 10);
  EXPECT_EQ(Aids.gridX, 10.0);
  EXPECT_EQ(Aids.polarIncrement, 45);
  // The value is dropped whole: keeping just the low ten bits of 99999 would give 671.
  EXPECT_EQ(Aids.runningSnaps, 0u);
}

}  // namespace
