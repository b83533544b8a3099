// The ways to reach the view and the undo chain that users of drafting
// programs reach for without thinking: Escape, the wheel, the middle button
// and Redo, driven through real pointer and key events.
#include "app/navigate.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "clipboard/clip_brd.h"
#include "commands/draw_menu.h"
#include "commands/point_input.h"
#include "files/dwg_file.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"
#include "tests/view_check.h"

namespace {

using view_check::ExpectSameView;
using view_check::View;
constexpr auto CurrentView = view_check::Current;

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_NE(drawing, nullptr);
    // An uneven view, so that nothing comes out right by luck.
    SetWorldWindow(-13.75, 5.25, -13.75 + 0.37 * LogWidth, 5.25 + 0.37 * LogHeight);
    InvalidateRect(hMainWnd, nullptr, TRUE);
    Pump();
  }

  void TearDown() override {
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    test_support::StopProgram();
  }

  bool Pump() { return testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

  // The world point that a pixel of the drawing area shows.
  static void WorldAt(int px, int py, double* x, double* y) {
    POINT p{px, py};
    HDC dc = GetDC(hMainWnd);
    DPtoLP(dc, &p, 1);
    ReleaseDC(hMainWnd, dc);
    *x = p.x;
    *y = p.y;
    LPtoWP(x, y);
  }

  static std::vector<COLORREF> Pixels(int x1, int y1, int x2, int y2) {
    std::vector<COLORREF> pixels;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) pixels.push_back(testing_hook::SurfacePixel(hMainWnd, x, y));
    return pixels;
  }
};

TEST_F(Navigation, EscapeEndsTheRunningCommandWithItsBandErasedExactly) {
  ASSERT_EQ(drawing->AddLine(0, RGB(0, 0, 255), -10, 20, 0, 0.0, 100, 60), 1);
  SendMessage(hMainWnd, WM_COMMAND, IDM_LINE, 0);
  Pump();
  testing_hook::ClickPointer(hMainWnd, 100, 100);
  Pump();
  // The first point's marker stays, as when another command ends the line.
  const std::vector<COLORREF> before = Pixels(60, 60, 260, 220);
  testing_hook::MovePointer(hMainWnd, 220, 180);
  Pump();
  ASSERT_NE(Pixels(60, 60, 260, 220), before) << "no band was drawn";

  testing_hook::PressKey(hMainWnd, VK_ESCAPE);
  Pump();
  EXPECT_EQ(Pixels(60, 60, 260, 220), before);
  EXPECT_EQ(SpcMouse, nullptr);
  for (int line = 0; line < 3; ++line) EXPECT_STREQ(GetPromptLine(line), "") << line;
  // The next click starts nothing.
  testing_hook::ClickPointer(hMainWnd, 150, 150);
  testing_hook::ClickPointer(hMainWnd, 200, 150);
  Pump();
  EXPECT_EQ(Pixels(60, 60, 260, 220), before);
}

TEST_F(Navigation, EscapeWithNoCommandRunningClearsTheSelection) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 20, 0, 0.0, 30, 20), 1);
  Location c1(-20, 10), c2(40, 30);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  testing_hook::PressKey(hMainWnd, VK_ESCAPE);
  Pump();
  EXPECT_EQ(drawing->SelectionAvail(), 0);
}

TEST_F(Navigation, AWheelNotchZoomsAboutThePointUnderThePointer) {
  const struct {
    int notches;
    double scale;
  } cases[] = {{1, 1 / WheelZoomStep}, {-1, WheelZoomStep}, {2, 1 / (WheelZoomStep * WheelZoomStep)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notches);
    const double scale = WinScale;
    double x0, y0;
    WorldAt(213, 157, &x0, &y0);
    testing_hook::TurnWheel(hMainWnd, 213, 157, c.notches);
    Pump();
    EXPECT_NEAR(WinScale, scale * c.scale, 1e-12 * scale);
    double x1, y1;
    WorldAt(213, 157, &x1, &y1);
    EXPECT_LE(std::fabs(x1 - x0), 0.5 * WinScale);
    EXPECT_LE(std::fabs(y1 - y0), 0.5 * WinScale);
  }
}

TEST_F(Navigation, ZoomPreviousTakesBackAWholeWheelGesture) {
  const View start = CurrentView();
  for (int i = 0; i < 3; ++i) {
    testing_hook::TurnWheel(hMainWnd, 300, 120, 1);
    Pump();
  }
  ASSERT_LT(WinScale, 0.37 / 1.9);
  ASSERT_EQ(ZoomPrev(), 1);
  ExpectSameView(CurrentView(), start);
}

TEST_F(Navigation, ShiftAndControlWithTheWheelPan) {
  const View start = CurrentView();
  const double width = start.xmax - start.xmin, height = start.ymax - start.ymin;
  testing_hook::TurnWheel(hMainWnd, 300, 120, 1, testing_hook::Shift);
  Pump();
  View v = CurrentView();
  EXPECT_NEAR(v.xmin, start.xmin - 0.2 * width, 1e-9 * width);
  EXPECT_DOUBLE_EQ(v.ymin, start.ymin);
  EXPECT_DOUBLE_EQ(v.xmax - v.xmin, width);

  testing_hook::TurnWheel(hMainWnd, 300, 120, -1, testing_hook::Control);
  Pump();
  v = CurrentView();
  EXPECT_NEAR(v.ymin, start.ymin - 0.2 * height, 1e-9 * height);
  EXPECT_NEAR(v.xmin, start.xmin - 0.2 * width, 1e-9 * width);
}

TEST_F(Navigation, AMiddleButtonDragMovesTheDrawingWithThePointer) {
  const View start = CurrentView();
  const double scale = WinScale;
  testing_hook::DragPointer(hMainWnd, 300, 200, 400, 150);
  Pump();
  const View v = CurrentView();
  // The drawing went 100 pixels right and 50 up: the view the other way.
  EXPECT_NEAR(v.xmin, start.xmin - 100 * scale, 1e-9);
  EXPECT_NEAR(v.ymin, start.ymin - 50 * scale, 1e-9);
  EXPECT_DOUBLE_EQ(WinScale, scale);
  ASSERT_EQ(ZoomPrev(), 1);
  ExpectSameView(CurrentView(), start);
}

TEST_F(Navigation, TheWheelKeepsARunningCommandAndItsBandFollows) {
  SendMessage(hMainWnd, WM_COMMAND, IDM_LINE, 0);
  Pump();
  testing_hook::ClickPointer(hMainWnd, 100, 100);
  Pump();
  testing_hook::TurnWheel(hMainWnd, 250, 150, 1);
  Pump();
  EXPECT_EQ(SpcMouse, LineElemInput);
  // The band runs from the first point, now elsewhere on the screen, to the
  // pointer; its end at the pointer is drawn.
  int inked = 0;
  for (int dx = -3; dx <= 3; ++dx) inked += fixtures::ShowsOtherThan(250 + dx, 150, RGB(255, 255, 255));
  EXPECT_GT(inked, 0);
}

// Undo and Redo, compared as saved files, so that every field written
// counts.
class Redo : public Navigation {
 protected:
  void SetUp() override {
    Navigation::SetUp();
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_EQ(drawing->AddLine(0, RGB(10, 20, 30), 1, 2, 1, 0.5, 30, 40), 1);
    ASSERT_EQ(drawing->AddArc(0, RGB(0, 90, 0), 10, 10, 2, 0.0, 0.25, 2.5, 7), 1);
    ASSERT_EQ(drawing->AddCircle(0, 0, -5, 8, 0, 1.0, 3), 1);
    ASSERT_EQ(drawing->AddPoint(0, 0, 4, 4, 3, 2.0), 1);
    ASSERT_EQ(drawing->AddText(0, 0, 12, 3, -1, 0.2, 0.1, 0.3, 0, "abc"), 1);
  }
  void TearDown() override { Navigation::TearDown(); }

  std::string Saved() {
    const std::string path = folder_.File("state.dwg");
    EXPECT_EQ(DwgWrite(hMainWnd, path.c_str(), drawing), 1);
    return file_bytes::Get(path);
  }

  void SelectAll() {
    Location c1(-100, -100), c2(100, 100);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  }

  void Command(UINT id) {
    SendMessage(hMainWnd, WM_COMMAND, id, 0);
    Pump();
  }

  fixtures::TempFolder folder_{"draftwright-redo"};
};

TEST_F(Redo, EachEditUndoneAndRedoneGivesBackBothStatesExactly) {
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"move", [] { drawing->MoveSelection(5.5, -7.25); }},
      {"rotate", [] { drawing->RotateSelection(3, 4, 33.0); }},
      {"scale", [] { drawing->ScaleSelection(-1, 2, 1.75); }},
      {"colour", [] { drawing->ChangeColor(PropLineColor, RGB(200, 0, 0)); }},
      {"paste",
       [] {
         ASSERT_EQ(SelectionToClipB(hMainWnd, drawing, 0, 0), 1);
         ASSERT_EQ(ClipBToDrawing(hMainWnd, drawing, 40.5, -3.25), 1);
       }},
      {"delete", [] { drawing->DeleteSelection(); }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    SelectAll();
    const std::string before = Saved();
    e.edit();
    const std::string after = Saved();
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
      Command(IDM_UNDO);
      EXPECT_EQ(Saved(), before);
      EXPECT_EQ(drawing->RedoAvail(), 1);
      Command(IDM_REDO);
      EXPECT_EQ(Saved(), after);
    }
    EXPECT_EQ(drawing->RedoAvail(), 0);
    drawing->ClearSelection();
  }
}

TEST_F(Redo, StepsAreRedoneInTurnUntilANewChangeIsMade) {
  const std::string start = Saved();
  SelectAll();
  drawing->MoveSelection(1, 1);
  const std::string moved = Saved();
  drawing->RotateSelection(0, 0, 90);
  const std::string turned = Saved();
  Command(IDM_UNDO);
  Command(IDM_UNDO);
  EXPECT_EQ(Saved(), start);
  Command(IDM_REDO);
  EXPECT_EQ(Saved(), moved);
  Command(IDM_REDO);
  EXPECT_EQ(Saved(), turned);
  EXPECT_EQ(drawing->RedoAvail(), 0);

  Command(IDM_UNDO);
  ASSERT_EQ(drawing->RedoAvail(), 1);
  ASSERT_EQ(drawing->AddLine(0, 0, 50, 50, 0, 0.0, 60, 60), 1);
  EXPECT_EQ(drawing->RedoAvail(), 0);
  Command(IDM_REDO);  // nothing to redo: nothing changes
  Command(IDM_UNDO);
  EXPECT_EQ(Saved(), moved);
}

TEST_F(Redo, RedoOfAnAdditionBringsTheElementBackAndKeepsTheSelectionAsItIs) {
  ASSERT_EQ(drawing->AddLine(0, 0, 70, 70, 0, 0.0, 80, 80), 1);
  const std::string added = Saved();
  Location c1(65, 65), c2(85, 85);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  Command(IDM_UNDO);  // the addition: the line goes, and with it the selection
  EXPECT_EQ(drawing->SelectionAvail(), 0);
  Command(IDM_REDO);
  EXPECT_EQ(Saved(), added);
  EXPECT_EQ(drawing->SelectionAvail(), 0);
  // Nothing is drawn in the selection colour that the selection does not hold.
  ReDraw(hMainWnd, drawing);
  const POINT p = fixtures::WorldToClient(75, 75);
  int grey = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) grey += testing_hook::SurfacePixel(hMainWnd, p.x + dx, p.y + dy) == SelectColor;
  EXPECT_EQ(grey, 0);
}

TEST_F(Redo, TheMenuItemIsGrayedWhenThereIsNothingToRedo) {
  HMENU edit = GetSubMenu(GetMenu(hMainWnd), 1);
  auto grayed = [this, edit] {
    testing_hook::OpenMenu(hMainWnd, 1);
    Pump();
    testing_hook::CloseMenus();
    return (GetMenuState(edit, IDM_REDO, MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  EXPECT_TRUE(grayed());
  Command(IDM_UNDO);
  EXPECT_FALSE(grayed());
  // Ctrl+Y redoes.
  testing_hook::PressKey(hMainWnd, 'Y', testing_hook::Control, "\x19");
  Pump();
  EXPECT_TRUE(grayed());
}

}  // namespace
