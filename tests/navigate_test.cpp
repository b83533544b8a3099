// The ways to reach the view and the undo chain that users of drafting
// programs reach for without thinking: Escape, the wheel, the middle button
// and Redo, driven through real pointer and key events.
#include "app/navigate.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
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

// Only a drag that moves the view keeps a view for Zoom Previous.
TEST_F(Navigation, AMiddleClickWithoutMovingKeepsNoPreviousView) {
  const View start = CurrentView();
  testing_hook::DragPointer(hMainWnd, 300, 200, 400, 150);
  Pump();
  const View dragged = CurrentView();
  testing_hook::DragPointer(hMainWnd, 250, 120, 250, 120);
  Pump();
  ExpectSameView(CurrentView(), dragged);
  ASSERT_EQ(ZoomPrev(), 1);
  ExpectSameView(CurrentView(), start);
  EXPECT_EQ(ZoomPrevAvail(), 0) << "the click kept a view of its own";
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

// An edit made after an undo: one that changes nothing leaves the step
// undone to be redone, and opens no step of its own; one that changes
// something makes the step undone unreachable.
TEST_F(Redo, OnlyAnEditThatChangesSomethingDropsTheStepsUndone) {
  auto arc = [] {
    Location c1(9, 16.5), c2(11, 17.5);  // the arc's top, nothing else
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
    ASSERT_EQ(drawing->GetSelection()->GetFirstElement()->GetType(), TypeArc);
  };
  auto point = [] {
    Location c1(3.5, 3.5), c2(4.5, 4.5);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  };
  auto all = [this] { SelectAll(); };
  auto none = [] { drawing->ClearSelection(); };
  const std::vector<unsigned char> noElements = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char* name;
    std::function<void()> select, edit;
    bool changes;
  } cases[] = {
      {"point size of an arc", arc, [] { drawing->ChangeSize(PropPointSize, 5.0); }, false},
      {"point type of an arc", arc, [] { drawing->ChangeType(PropPointType, 2); }, false},
      {"point colour of an arc", arc, [] { drawing->ChangeColor(PropPointColor, RGB(1, 2, 3)); }, false},
      {"text height of an arc", arc, [] { drawing->ChangeSize(PropTextFont, 0.5); }, false},
      {"text font of an arc", arc, [] { drawing->ChangeType(PropTextFont, 0); }, false},
      {"text colour of an arc", arc, [] { drawing->ChangeColor(PropTextFont, RGB(1, 2, 3)); }, false},
      {"text angle of an arc", arc, [] { drawing->ChangeTextAngle(1.0); }, false},
      {"text orientation of an arc", arc, [] { drawing->ChangeTextOrient(1.0); }, false},
      {"text justification of an arc", arc, [] { drawing->ChangeTextJust(6); }, false},
      {"line width of a point", point, [] { drawing->ChangeSize(PropLineWidth, 2.0); }, false},
      {"an arc's line colour to its own", arc, [] { drawing->ChangeColor(PropLineColor, RGB(0, 90, 0)); }, false},
      {"a property no kind has", all, [] { drawing->ChangeSize(999, 2.0); }, false},
      {"rotate without a selection", none, [] { drawing->RotateSelection(0, 0, 45); }, false},
      {"scale without a selection", none, [] { drawing->ScaleSelection(0, 0, 2); }, false},
      {"move without a selection", none, [] { drawing->MoveSelection(1, 1); }, false},
      {"delete without a selection", none, [] { drawing->DeleteSelection(); }, false},
      {"paste of a block without elements", none,
       [&] { ASSERT_EQ(drawing->FromMem(noElements.data(), noElements.size(), 1, 1), 1); }, false},
      {"line colour of an arc", arc, [] { drawing->ChangeColor(PropLineColor, RGB(200, 0, 0)); }, true},
      {"point size of all", all, [] { drawing->ChangeSize(PropPointSize, 5.0); }, true},
      {"move of the arc", arc, [] { drawing->MoveSelection(1, 1); }, true},
      {"delete of the arc", arc, [] { drawing->DeleteSelection(); }, true},
      {"a line drawn", none, [] { ASSERT_EQ(drawing->AddLine(0, 0, 50, 50, 0, 0.0, 60, 60), 1); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    arc();
    drawing->RotateSelection(10, 10, 30);
    const std::string rotated = Saved();
    Command(IDM_UNDO);
    const std::string before = Saved();
    ASSERT_EQ(drawing->RedoAvail(), 1);
    const bool couldUndo = drawing->UndoAvail() != 0;
    const Group* newest = drawing->GetCurrEdit();
    c.select();
    c.edit();
    EXPECT_EQ(drawing->RedoAvail(), c.changes ? 0 : 1);
    if (c.changes) {
      EXPECT_NE(drawing->GetCurrEdit(), newest);
      Command(IDM_UNDO);
      EXPECT_TRUE(Saved() == before);
      continue;
    }
    EXPECT_TRUE(Saved() == before);
    EXPECT_EQ(drawing->UndoAvail() != 0, couldUndo);
    EXPECT_EQ(drawing->GetCurrEdit(), newest) << "no step of its own";
    drawing->ClearSelection();
    Command(IDM_REDO);
    EXPECT_TRUE(Saved() == rotated);
    Command(IDM_UNDO);
  }
}

// Interleavings of selecting, deleting, moving, adding, undoing and
// redoing, over the fixture's elements and a line at (70,70)-(80,80).
struct SelectHistory {
  const char* name;
  std::vector<std::string> steps;
};

const SelectHistory kSelectHistories[] = {
    {"TheLineDeletedUndoneSelectedRedoneUndone", {"select line", "delete", "undo", "select line", "redo", "undo"}},
    {"AllDeletedAndReselectedBetweenUndoAndRedo",
     {"select all", "delete", "undo", "select all", "redo", "undo", "select line", "redo", "undo", "redo", "undo"}},
    {"TheLineBroughtBackWhileOthersAreSelected",
     {"select line", "delete", "select others", "undo", "redo", "undo", "select all", "redo", "undo"}},
    {"AMoveRedoneOntoAnotherSelection", {"select all", "move", "undo", "select line", "redo", "clear", "undo", "redo"}},
    {"AnAdditionUndoneWhileSelectedAndRedone",
     {"add", "select all", "undo", "redo", "select all", "undo", "select line", "redo", "undo"}},
    {"ADeletionUndoneTwiceOverWithMovesBetween",
     {"select all", "move", "select line", "delete", "undo", "undo", "select line", "redo", "redo", "undo", "undo"}},
};

void PrintTo(const SelectHistory& history, std::ostream* out) { *out << history.name; }

class SelectFlags : public Redo, public ::testing::WithParamInterface<SelectHistory> {
 protected:
  void Run(const std::string& step) {
    auto select = [](double x1, double y1, double x2, double y2) {
      Location c1(x1, y1), c2(x2, y2);
      ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
    };
    if (step == "select line") return select(65, 65, 85, 85);
    if (step == "select all") return select(-100, -100, 100, 100);
    if (step == "select others") return select(-100, -100, 60, 60);
    if (step == "delete") return drawing->DeleteSelection();
    if (step == "move") return drawing->MoveSelection(2, 3);
    if (step == "clear") return drawing->ClearSelection();
    if (step == "undo") return Command(IDM_UNDO);
    if (step == "redo") return Command(IDM_REDO);
    if (step == "add") {
      ASSERT_EQ(drawing->AddLine(0, 0, 90, 90, 0, 0.0, 95, 95), 1);
      return;
    }
    FAIL() << "no step " << step;
  }
};

// Whether the select flag is set on exactly the elements the selection
// holds; the first element where it is not is named.
::testing::AssertionResult SelectFlagsMatchTheSelection() {
  std::vector<Element*> selected;
  if (Group* selection = drawing->GetSelection())
    for (Element* e = selection->GetFirstElement(); e; e = selection->GetNextElement()) selected.push_back(e);
  Group* figure = drawing->GetCurrFigure();
  int index = 0;
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement(), ++index) {
    const bool held = std::find(selected.begin(), selected.end(), e) != selected.end();
    if ((e->GetSelect() != 0) != held)
      return ::testing::AssertionFailure()
             << "element " << index << (held ? " held but not flagged" : " flagged but not held");
  }
  return ::testing::AssertionSuccess();
}

TEST_P(SelectFlags, AreSetExactlyOnTheElementsTheSelectionHolds) {
  ASSERT_EQ(drawing->AddLine(0, 0, 70, 70, 0, 0.0, 80, 80), 1);
  for (const std::string& step : GetParam().steps) {
    ASSERT_NO_FATAL_FAILURE(Run(step));
    EXPECT_TRUE(SelectFlagsMatchTheSelection()) << "after " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Histories, SelectFlags, ::testing::ValuesIn(kSelectHistories),
                         [](const auto& history) { return std::string(history.param.name); });

// The sequence a user met: the line, no longer selected, was drawn and
// plotted in the selection colour.
TEST_F(Redo, ALineRedoneAndUndoneOutsideTheSelectionIsDrawnInItsOwnColour) {
  ASSERT_EQ(drawing->AddLine(0, 0, 70, 70, 0, 0.0, 80, 80), 1);
  Location c1(65, 65), c2(85, 85);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  Command(IDM_DELETE);
  Command(IDM_UNDO);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  Command(IDM_REDO);
  Command(IDM_UNDO);
  EXPECT_EQ(drawing->SelectionAvail(), 0);
  ReDraw(hMainWnd, drawing);
  const POINT p = fixtures::WorldToClient(75, 75);
  int grey = 0, black = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const COLORREF pixel = testing_hook::SurfacePixel(hMainWnd, p.x + dx, p.y + dy);
      grey += pixel == SelectColor;
      black += pixel == RGB(0, 0, 0);
    }
  EXPECT_EQ(grey, 0);
  EXPECT_GT(black, 0);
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

// Frames during gestures: the screen shows the last picture moved at once
// and keeps it while the new view is drawn; the next step of the gesture
// stops that drawing, and what is drawn in the end is the view's full
// redraw. The redraws here ask whether to stop every few elements, and the
// next step comes while they draw.
class GestureFrames : public Navigation {
 protected:
  void SetUp() override {
    Navigation::SetUp();
    std::mt19937 random(33);
    auto within = [&](double low, double high) { return low + (high - low) * (random() % 10007) / 10007.0; };
    for (int i = 0; i < 600; ++i) {
      const COLORREF colour = RGB(random() % 200, random() % 200, random() % 200);
      const double x = within(-20, 300), y = within(0, 230);
      if (i % 3 == 0)
        ASSERT_EQ(drawing->AddCircle(0, colour, x, y, 0, 0.0, within(1, 30)), 1);
      else
        ASSERT_EQ(drawing->AddLine(0, colour, x, y, i % 5, 0.0, within(-20, 300), within(0, 230)), 1);
    }
    RedrawPollStride = 16;
    RedrawPollMillis = 0;
    // A redraw of a detail builds the view index, which is not stopped;
    // the index is built here, and the gestures draw through it.
    const View start = CurrentView();
    SetWorldWindow(0, 0, 40, 40);
    FullRedraw();
    SetWorldWindow(start.xmin, start.ymin, start.xmax, start.ymax);
    FullRedraw();
  }
  void TearDown() override {
    testing_hook::OnMessagesPeeked(nullptr);
    RedrawPollStride = 4096;
    RedrawPollMillis = 8;
    Navigation::TearDown();
  }

  // Dispatches until the queue is idle. While a paint runs, step(n) is
  // called at its n-th look at the queue, and the screen must stay as it
  // was when the paint began; after a paint that a step stopped, too.
  // step answers whether it sent a step. Returns the number of paints.
  int PumpWatchingPaints(const std::function<bool(int)>& step) {
    std::vector<uint32_t> frame;
    bool painting = false, stopped = false, stepped = false;
    int looks = 0, paints = 0;
    testing_hook::OnMessagesPeeked([&] {
      if (!painting && !stopped) return;
      EXPECT_EQ(testing_hook::ScreenPixels(hMainWnd), frame) << "the screen changed while the view was drawn";
      stopped = false;
      if (painting) stepped |= step(++looks);
    });
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_PAINT) {
        frame = testing_hook::ScreenPixels(hMainWnd);
        painting = true;
        looks = 0;
        stepped = false;
        DispatchMessage(&msg);
        painting = false;
        ++paints;
        stopped = stepped;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    testing_hook::OnMessagesPeeked(nullptr);
    return paints;
  }

  // The view as a full redraw draws it.
  static std::vector<COLORREF> FullRedraw() {
    InvalidateRect(hMainWnd, nullptr, TRUE);
    UpdateWindow(hMainWnd);
    return fixtures::ClientPixels();
  }

  static void PostDragMove(UINT message, int x, int y) {
    PostMessage(hMainWnd, message, message == WM_MBUTTONUP ? 0 : MK_MBUTTON,
                MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
};

TEST_F(GestureFrames, TheFinishedPictureIsTheFullRedrawWithStepsArrivingWhileItIsDrawn) {
  const struct {
    const char* name;
    std::function<void()> start;
    std::function<void()> next;  // the step that comes while the first is drawn
  } cases[] = {
      {"wheel in", [] { testing_hook::TurnWheel(hMainWnd, 213, 157, 1); },
       [] { testing_hook::TurnWheel(hMainWnd, 300, 90, 1); }},
      {"wheel out", [] { testing_hook::TurnWheel(hMainWnd, 213, 157, -1); },
       [] { testing_hook::TurnWheel(hMainWnd, 100, 200, -2); }},
      {"shift wheel", [] { testing_hook::TurnWheel(hMainWnd, 213, 157, 1, testing_hook::Shift); },
       [] { testing_hook::TurnWheel(hMainWnd, 213, 157, -1, testing_hook::Control); }},
      {"drag",
       [] {
         PostDragMove(WM_MBUTTONDOWN, 300, 200);
         PostDragMove(WM_MOUSEMOVE, 330, 180);
       },
       [] {
         PostDragMove(WM_MOUSEMOVE, 371, 163);
         PostDragMove(WM_MBUTTONUP, 371, 163);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    bool came = false;
    const int paints = PumpWatchingPaints([&](int look) {
      if (look != 3 || came) return false;
      came = true;
      c.next();
      return true;
    });
    ASSERT_TRUE(came) << "the redraw ended before the next step came";
    EXPECT_GE(paints, 2);
    const std::vector<COLORREF> finished = fixtures::ClientPixels();
    EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
    const double extents[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
    EXPECT_EQ(finished, FullRedraw());
    EXPECT_EQ((std::vector<double>{ExtXMin, ExtYMin, ExtXMax, ExtYMax}), (std::vector<double>(extents, extents + 4)));
  }
}

// The frame is the last picture moved: what the picture, zoomed out, does
// not cover is background.
TEST_F(GestureFrames, TheFrameShowsTheLastPictureMovedAtOnce) {
  const std::vector<uint32_t> before = testing_hook::ScreenPixels(hMainWnd);
  std::vector<uint32_t> frame;
  testing_hook::TurnWheel(hMainWnd, 213, 157, -4);  // out: the old picture in the middle
  PumpWatchingPaints([&](int look) {
    if (look == 1) frame = testing_hook::ScreenPixels(hMainWnd);
    return false;
  });
  ASSERT_FALSE(frame.empty()) << "no frame was watched";
  EXPECT_NE(frame, before);
  RECT client;
  GetClientRect(hMainWnd, &client);
  const int width = static_cast<int>(std::lround(client.right * testing_hook::SurfacePixelRatio(hMainWnd)));
  // The top left corner lies outside the old picture, zoomed out by 1.25^4
  // about (213, 157); the pointer's pixel shows what it showed.
  EXPECT_EQ(frame[0], 0xFFFFFFu);
  EXPECT_EQ(frame[static_cast<size_t>(width / 8)], 0xFFFFFFu);
}

}  // namespace
