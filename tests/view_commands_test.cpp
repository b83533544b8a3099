// The View menu's commands, chosen from the menu and given their points as
// the user gives them: typed into the coordinate dialog, or clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "commands/point_input.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/test_support.h"
#include "tests/view_check.h"

namespace {

using view_check::Current;
using view_check::ExpectSameView;
using view_check::View;

// Runs the program and plays its user. A test queues one callback in answers_ for each dialog it
// expects, then sends menu commands; Answer hands the callbacks out in order as the dialogs open.
// Message boxes need no callback, and their texts gather in messages_ for the test to compare.
class ViewCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::StartProgram());
    // PrevViews is global and outlives a test, so its views are zeroed here and Zoom Previous
    // starts with nothing to return to. before_ is read back after SetWorldWindow because the view
    // shown can be larger than the 200 by 150 asked for.
    std::fill(&PrevViews[0][0], &PrevViews[0][0] + 4 * NumPrevViews, 0.0);
    SetWorldWindow(0.0, 0.0, 200.0, 150.0);
    before_ = Current();
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
  }
  void TearDown() override {
    // A test can end while a command still waits for a point, so that command is cancelled before
    // the program stops. An answer left in the queue means an expected dialog never opened.
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers left unused";
    test_support::StopProgram();
  }

  static void Pump() { test_support::PumpProgram(); }
  static void Command(UINT id) {
    SendMessage(hMainWnd, WM_COMMAND, id, 0);
    Pump();
  }

  // Message boxes are recorded and closed; other dialogs take the answers
  // queued for them, in order.
  void Answer(HWND dialog) {
    if (testing_hook::WindowText(dialog) == szCaption) {
      for (const std::string& text : testing_hook::DialogStaticTexts(dialog)) messages_.push_back(text);
      testing_hook::ClickButton(dialog, IDOK);
      return;
    }
    ASSERT_FALSE(answers_.empty()) << "unexpected dialog " << testing_hook::WindowText(dialog);
    // The answer leaves the queue before it runs, because it may click and pump messages, which
    // can bring up another dialog and enter Answer again.
    auto answer = answers_.front();
    answers_.pop_front();
    answer(dialog);
  }
  static std::string Number(double v) {
    char text[64];
    NumToStr(v, text);
    return text;
  }
  // A point typed into the coordinate dialog, which F2 opens.
  void TypePoint(double x, double y) {
    answers_.push_back([x, y](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), "Coordinate Input");
      testing_hook::TypeIntoField(dialog, IDC_LOC_X, Number(x));
      testing_hook::TypeIntoField(dialog, IDC_LOC_Y, Number(y));
      testing_hook::ClickButton(dialog, IDOK);
    });
    // The answer must be queued before this line, since the dialog opens and is answered while the
    // command is being handled.
    Command(IDM_ENTERCOORDS);
  }
  // The answer to the zoom factor's prompt: text typed and OK, or Cancel.
  // An entry the dialog refuses keeps it open; it is then cancelled.
  void WillAnswerFactor(const std::string& text, bool ok = true) {
    answers_.push_back([this, text, ok](HWND dialog) {
      proposed_ = testing_hook::DialogItemText(dialog, IDC_INPUT_VALUE);
      EXPECT_EQ(testing_hook::DialogStaticTexts(dialog), std::vector<std::string>{"Enter Zoom Factor:"});
      testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, text);
      // A refused entry brings up a message box, which Answer records and closes. If messages_ has
      // grown past this count, the factor dialog is still open and has to be cancelled, or the
      // command would not end.
      const size_t told = messages_.size();
      testing_hook::ClickButton(dialog, ok ? IDOK : IDCANCEL);
      Pump();  // a refusal comes and goes
      if (messages_.size() > told) testing_hook::ClickButton(dialog, IDCANCEL);
    });
  }

  View before_;
  std::deque<std::function<void(HWND)>> answers_;
  std::vector<std::string> messages_;
  std::string proposed_;
};

TEST_F(ViewCommands, ZoomWindowShowsTheBoxFromItsLowerLeftCornerWhicheverWayItIsDrawn) {
  struct Case {
    double x1, y1, x2, y2;
  } cases[] = {
      {20.0, 30.0, 60.0, 50.0},
      {60.0, 50.0, 20.0, 30.0},
      {10.0, 10.0, 10.0, 50.0},  // a vertical line: no width, but a height
      {10.0, 40.0, 90.0, 40.0},  // a horizontal one
  };
  // The second case gives the first one's corners in reverse, and both must end with left 20 and
  // bottom 30. The window seldom has the box's shape, so the view may reach past the box to the
  // right or at the top, but one of those two edges must meet it.
  for (const Case& c : cases) {
    SetWorldWindow(0.0, 0.0, 200.0, 150.0);
    const View old = Current();
    Command(IDM_ZOOMWINDOW);
    EXPECT_STREQ(GetPromptLine(0), "Select first corner of window");
    TypePoint(c.x1, c.y1);
    TypePoint(c.x2, c.y2);
    const double left = std::min(c.x1, c.x2), bottom = std::min(c.y1, c.y2);
    EXPECT_DOUBLE_EQ(WinXMin, left);
    EXPECT_DOUBLE_EQ(WinYMin, bottom);
    EXPECT_GE(WinXMax + 1e-9, std::max(c.x1, c.x2));
    EXPECT_GE(WinYMax + 1e-9, std::max(c.y1, c.y2));
    // The box fits one way exactly.
    const bool fitsWidth = std::fabs(WinXMax - std::max(c.x1, c.x2)) < 1e-9;
    const bool fitsHeight = std::fabs(WinYMax - std::max(c.y1, c.y2)) < 1e-9;
    EXPECT_TRUE(fitsWidth || fitsHeight) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(SpcMouse, nullptr) << "one box ends the command";
    // The newest saved view sits in slot 0 in the order xmin, ymin, xmax, ymax, so elements 0 and
    // 3 are the old left and top.
    EXPECT_EQ(PrevViews[0][0], old.xmin);
    EXPECT_EQ(PrevViews[0][3], old.ymax);
  }
  EXPECT_TRUE(messages_.empty());
}

// Equal corners give neither a width nor a height to fit. The refusal has to come before the old
// view is saved, or Zoom Previous would offer a step that changes nothing.
TEST_F(ViewCommands, ZoomWindowOfASinglePointIsRefused) {
  Command(IDM_ZOOMWINDOW);
  TypePoint(20.0, 20.0);
  TypePoint(20.0, 20.0);
  EXPECT_EQ(messages_, std::vector<std::string>{"Invalid window!"});
  ExpectSameView(Current(), before_);
  EXPECT_EQ(ZoomPrevAvail(), 0) << "no view was pushed";
  EXPECT_EQ(SpcMouse, nullptr);
}

TEST_F(ViewCommands, ZoomPreviousGoesBackExactlyAndIsGrayedWithNothingToGoBackTo) {
  Command(IDM_ZOOMWINDOW);
  TypePoint(20.0, 30.0);
  TypePoint(61.0, 47.5);
  // Had the zoom left the view alone, finding before_ again after Zoom Previous would prove
  // nothing.
  ASSERT_NE(WinXMin, before_.xmin);
  Command(IDM_ZOOMPREV);
  ExpectSameView(Current(), before_);
  EXPECT_EQ(ZoomPrevAvail(), 0);

  testing_hook::OpenMenu(hMainWnd, 4);
  Pump();
  HMENU view = GetSubMenu(GetMenu(hMainWnd), 5);
  testing_hook::CloseMenus();
  EXPECT_TRUE(GetMenuState(view, IDM_ZOOMPREV, MF_BYCOMMAND) & MF_GRAYED);
  // With nothing to go back to, the view stays.
  Command(IDM_ZOOMPREV);
  ExpectSameView(Current(), before_);
}

TEST_F(ViewCommands, ZoomFactorScalesAboutTheCentreOnlyForAPositiveFactor) {
  const double cx = (before_.xmin + before_.xmax) / 2.0, cy = (before_.ymin + before_.ymax) / 2.0;
  const double w = before_.xmax - before_.xmin, h = before_.ymax - before_.ymin;
  WillAnswerFactor(Number(0.5));
  Command(IDM_ZOOMFACT);
  EXPECT_DOUBLE_EQ(WinXMax - WinXMin, w / 2.0);
  EXPECT_DOUBLE_EQ(WinYMax - WinYMin, h / 2.0);
  EXPECT_DOUBLE_EQ((WinXMin + WinXMax) / 2.0, cx);
  EXPECT_DOUBLE_EQ((WinYMin + WinYMax) / 2.0, cy);
  EXPECT_EQ(ZoomPrevAvail(), 1);

  // Nothing changes for these, and the last factor is proposed each time;
  // the dialog names what it needs.
  const View zoomed = Current();
  struct Case {
    std::string text;
    bool ok;
    const char* refusal;
  } refused[] = {{Number(0.0), true, "Please enter a number greater than 0."},
                 {Number(-2.0), true, "Please enter a number greater than 0."},
                 {"abc", true, "Please enter a number."},
                 {Number(3.0), false, nullptr}};
  for (const Case& c : refused) {
    // Clearing the list leaves just the message of the present entry. The proposal must stay at
    // 0.5, because neither a refused entry nor 3.0 typed and then cancelled may replace the
    // remembered factor.
    messages_.clear();
    WillAnswerFactor(c.text, c.ok);
    Command(IDM_ZOOMFACT);
    EXPECT_EQ(proposed_, Number(0.5)) << c.text;
    EXPECT_EQ(messages_, c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{}) << c.text;
    ExpectSameView(Current(), zoomed);
  }
  WillAnswerFactor(Number(2.0));
  Command(IDM_ZOOMFACT);
  EXPECT_DOUBLE_EQ(WinXMax - WinXMin, w);
  EXPECT_DOUBLE_EQ((WinXMin + WinXMax) / 2.0, cx);
}

// The displacement is the second point minus the first, here (10, 0). The window moves the
// opposite way, so both x limits drop by 10 and the drawing appears to shift right, while the y
// limits stay.
TEST_F(ViewCommands, PanMovesTheViewByTheDisplacementSoTheDrawingFollows) {
  Command(IDM_PAN);
  EXPECT_STREQ(GetPromptLine(0), "Select first point to define the displacement");
  TypePoint(0.0, 0.0);
  TypePoint(10.0, 0.0);
  EXPECT_DOUBLE_EQ(WinXMin, before_.xmin - 10.0);
  EXPECT_DOUBLE_EQ(WinXMax, before_.xmax - 10.0);
  EXPECT_DOUBLE_EQ(WinYMin, before_.ymin);
  EXPECT_DOUBLE_EQ(WinYMax, before_.ymax);
  EXPECT_EQ(SpcMouse, nullptr);
  Command(IDM_ZOOMPREV);
  ExpectSameView(Current(), before_);
}

TEST_F(ViewCommands, ZoomExtentsShowsEverythingDrawn) {
  // Neither line sets all four limits: the first spans x 100 to 300, the second y 50 to 400. Only
  // their union gives the expected lower left corner (100, 50).
  ASSERT_EQ(drawing->AddLine(0, 0, 100.0, 100.0, 0, 0.0, 300.0, 200.0), 1);
  ASSERT_EQ(drawing->AddLine(0, 0, 150.0, 50.0, 0, 0.0, 250.0, 400.0), 1);
  Command(IDM_ZOOMEXTENTS);
  EXPECT_DOUBLE_EQ(WinXMin, 100.0);
  EXPECT_DOUBLE_EQ(WinYMin, 50.0);
  EXPECT_GE(WinXMax + 1e-9, 300.0);
  EXPECT_GE(WinYMax + 1e-9, 400.0);
  EXPECT_TRUE(std::fabs(WinXMax - 300.0) < 1e-9 || std::fabs(WinYMax - 400.0) < 1e-9);
  Command(IDM_ZOOMPREV);
  ExpectSameView(Current(), before_);
}

TEST_F(ViewCommands, RedrawPaintsTheWindowAfresh) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 75.0, 0, 0.0, 200.0, 75.0), 1);
  Pump();
  // A stray mark that is not part of the drawing.
  HDC dc = GetDC(hMainWnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 10, 10, 40, 40);
  SelectObject(dc, old);
  ReleaseDC(hMainWnd, dc);
  // Rectangle took logical coordinates but SurfacePixel wants device pixels, so a point inside the
  // mark goes through the DC's own mapping. Finding it black first shows that the redraw had
  // something to remove.
  POINT mark{20, 20};
  dc = GetDC(hMainWnd);
  LPtoDP(dc, &mark, 1);
  ReleaseDC(hMainWnd, dc);
  ASSERT_EQ(testing_hook::SurfacePixel(hMainWnd, mark.x, mark.y), RGB(0, 0, 0));
  Command(IDM_REDRAW);
  EXPECT_EQ(testing_hook::SurfacePixel(hMainWnd, mark.x, mark.y), RGB(255, 255, 255));
  ExpectSameView(Current(), before_);
}

}  // namespace
