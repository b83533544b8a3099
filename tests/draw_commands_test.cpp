// The Draw menu's commands and the rubber-band input under them, driven as
// the user drives them: menu commands, pointer clicks and moves, F2, and
// typed points through the real coordinate dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "commands/draw_menu.h"
#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

constexpr double Pi = std::numbers::pi;
// Point: another command outside the Options menu, which ends the running
// input and paints nothing.
constexpr UINT EndingCommand = IDM_POINT;
// The arc and circle commands' handlers (the engines share their names).
constexpr InputHandler ArcHandler = ArcElemInput;
constexpr InputHandler CircleHandler = CircleElemInput;

struct Seg {
  double x1, y1, x2, y2;
};

// A box band, as the selection and zoom-window commands drag it.
LRESULT BoxInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  return LineInput(1, window, message, lParam, &x1, &y1, &x2, &y2) == LINE_INPUT_ENDED ? 0 : 1;
}

class DrawCommands : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    ESnapMode = SnapNone;
    LineColor = 0;
    LineType = 0;
    LineWidth = 0.0;
    TextAngle = TextOrient = 0.0;
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_NE(drawing, nullptr);
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    // One world unit to a logical unit.
    RECT client;
    GetClientRect(hMainWnd, &client);
    width_ = client.right;
    height_ = client.bottom;
    SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);
    ASSERT_DOUBLE_EQ(WinScale, 1.0);
  }

  void TearDown() override {
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    test_support::StopProgram();
    ESnapMode = SnapNone;
  }

  static std::string Number(double v) {
    std::string text = std::to_string(v);
    for (char& c : text)
      if (c == '.') c = sDecChar;
    return text;
  }
  // The coordinate dialog's answers.
  void WillType(double x, double y) {
    answers_.push_back([x, y](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), "Coordinate Input");
      testing_hook::TypeIntoField(dialog, IDC_LOC_X, Number(x));
      testing_hook::TypeIntoField(dialog, IDC_LOC_Y, Number(y));
      EXPECT_TRUE(testing_hook::ClickButton(dialog, IDOK));
    });
  }
  void WillPress(int button) {
    answers_.push_back([button](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), "Coordinate Input");
      EXPECT_TRUE(testing_hook::ClickButton(dialog, button));
    });
  }
  // Right click at a world point, or F2 with the pointer wherever it is.
  void TypeIn(double x, double y) {
    WillType(x, y);
    POINT p = Pixel(0.0, 0.0);
    testing_hook::ClickPointer(hMainWnd, p.x, p.y, true);
    Pump();
  }
  void TypeInWithF2(double x, double y) {
    WillType(x, y);
    testing_hook::PressKey(hMainWnd, VK_F2);
    Pump();
  }
  void PressInDialog(int button) {
    WillPress(button);
    testing_hook::PressKey(hMainWnd, VK_F2);
    Pump();
  }

  template <class Elem>
  std::vector<Elem*> Elements(int type) {
    std::vector<Elem*> found;
    Group* figure = drawing->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      if (e->GetType() == type) found.push_back(static_cast<Elem*>(e));
    return found;
  }
  std::vector<Seg> Lines() {
    std::vector<Seg> lines;
    for (LineElem* l : Elements<LineElem>(TypeLine))
      lines.push_back(
          {l->GetPosition().GetX(), l->GetPosition().GetY(), l->GetEndPoint().GetX(), l->GetEndPoint().GetY()});
    return lines;
  }
  int32_t Count() { return drawing->GetCurrFigure()->NumElements(); }

  std::vector<COLORREF> Surface() { return fixtures::SurfacePixels(width_, height_); }
  COLORREF PixelAt(double x, double y) {
    POINT p = Pixel(x, y);
    return testing_hook::SurfacePixel(hMainWnd, p.x, p.y);
  }
  void Repaint() {
    InvalidateRect(hMainWnd, nullptr, TRUE);
    Pump();
  }
  // Paints at once, also from inside a modal dialog.
  void RepaintNow() {
    InvalidateRect(hMainWnd, nullptr, TRUE);
    UpdateWindow(hMainWnd);
  }

  int width_ = 0, height_ = 0;
};

void ExpectLine(const Seg& got, const Seg& want) {
  EXPECT_DOUBLE_EQ(got.x1, want.x1);
  EXPECT_DOUBLE_EQ(got.y1, want.y1);
  EXPECT_DOUBLE_EQ(got.x2, want.x2);
  EXPECT_DOUBLE_EQ(got.y2, want.y2);
}

// --- Lines ---------------------------------------------------------------

TEST_F(DrawCommands, LineCommandShowsItsPromptsAndChainsClickedLines) {
  LineColor = 0x000000FF;
  LineType = 2;
  LineWidth = 0.5;
  Command(IDM_LINE);
  EXPECT_STREQ(GetPromptLine(0), "Select first end point of line");
  EXPECT_STREQ(GetPromptLine(1), "MOUSE: position cursor, press left button. Right button for manual entry.");
  EXPECT_STREQ(GetPromptLine(2), "KEYBOARD: position with arrow keys, press Enter. F2 for manual entry.");

  MoveAndClick(40, 50);
  EXPECT_STREQ(GetPromptLine(0), "Select second point");
  MoveAndClick(120, 60);
  MoveAndClick(130, 150);
  ASSERT_EQ(Lines().size(), 2u);
  ExpectLine(Lines()[0], {40, 50, 120, 60});
  ExpectLine(Lines()[1], {120, 60, 130, 150});
  EXPECT_STREQ(GetPromptLine(0), "Select second point");

  MoveAndClick(30, 140);
  ASSERT_EQ(Lines().size(), 3u);
  ExpectLine(Lines()[2], {130, 150, 30, 140});
  LineElem* line = Elements<LineElem>(TypeLine)[2];
  EXPECT_EQ(line->GetColor(), 0x000000FFu);
  EXPECT_EQ(line->GetLineType(), 2);
  EXPECT_DOUBLE_EQ(line->GetLineWidth(), 0.5);
  EXPECT_EQ(SpcMouse, LineElemInput) << "the command stays active";
}

TEST_F(DrawCommands, SecondClickBeforeThePointerMovesDoesNothing) {
  Command(IDM_LINE);
  MoveAndClick(40, 50);
  Click(40, 50);
  Click(40, 50);
  EXPECT_EQ(Count(), 0);
  MoveAndClick(90, 50);
  ASSERT_EQ(Lines().size(), 1u);
  ExpectLine(Lines()[0], {40, 50, 90, 50});
}

// Arrow keys move the pointer by the cursor step and Enter clicks: the
// second end lies four steps right and two up from the first.
TEST_F(DrawCommands, TheKeyboardCursorPlacesPointsWithEnter) {
  CursorInc = 5;
  Command(IDM_LINE);
  Move(100, 100);
  const POINT start = Pixel(100, 100);
  const int keys[] = {VK_RETURN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_UP, VK_UP, VK_RETURN};
  for (int key : keys) {
    testing_hook::PressKey(hMainWnd, key);
    Pump();
  }
  POINT end{start.x + 20, start.y - 10};
  HDC dc = GetDC(hMainWnd);
  DPtoLP(dc, &end, 1);
  ReleaseDC(hMainWnd, dc);
  double x = end.x, y = end.y;
  LPtoWP(&x, &y);
  ASSERT_EQ(Lines().size(), 1u);
  ExpectLine(Lines()[0], {100, 100, x, y});
  EXPECT_GT(y, 100.0);
}

TEST_F(DrawCommands, LineWithCoincidentEndsIsRefusedAndTheChainGoesOn) {
  Command(IDM_LINE);
  TypeIn(10, 10);
  TypeIn(10, 10);
  EXPECT_EQ(messages_, std::vector<std::string>{"Invalid Line - end points must be different!"});
  EXPECT_EQ(Count(), 0);
  TypeIn(20, 10);
  ASSERT_EQ(Lines().size(), 1u);
  ExpectLine(Lines()[0], {10, 10, 20, 10});
}

// Typed points are kept exactly whatever the zoom and are never snapped,
// even with a line end right next to them; a typed second point completes
// the pair without any pointer movement. The last view puts the typed points
// outside the logical range, where only their world values count.
TEST_F(DrawCommands, TypedPointsAreExactAtAnyZoomAndNeverSnapped) {
  ASSERT_EQ(drawing->AddLine(0, 0, 12.5 + 1e-3, 3.25, 0, 0.0, 50, 50), 1);
  ESnapMode = SnapEnd;
  const double views[][4] = {
      {0, 0, 400, 300}, {-20, -10, 30, 20}, {-1e4, -1e4, 3e4, 2e4}, {1e6, 1e6, 1e6 + 1, 1e6 + 1}};
  for (const auto& v : views) {
    SCOPED_TRACE(v[0]);
    SetWorldWindow(v[0], v[1], v[2], v[3]);
    const size_t before = Lines().size();
    Command(IDM_LINE);
    TypeIn(12.5, 3.25);
    TypeInWithF2(-4, 0);
    TypeIn(-4, 7.125);
    Command(EndingCommand);
    std::vector<Seg> lines = Lines();
    ASSERT_EQ(lines.size(), before + 2);
    ExpectLine(lines[before], {12.5, 3.25, -4, 0});
    ExpectLine(lines[before + 1], {-4, 0, -4, 7.125});
  }
}

// With End snapping a click near a line's end lands exactly on it, and the
// next line starts from that exact point; with no snapping the clicked pixel
// counts.
TEST_F(DrawCommands, ClicksNearALineEndSnapOnlyWithEndMode) {
  const Seg existing{10.3, 20.7, 200.45, 150.2};
  ASSERT_EQ(drawing->AddLine(0, 0, existing.x1, existing.y1, 0, 0.0, existing.x2, existing.y2), 1);
  const struct {
    int mode;
    bool snaps;
  } cases[] = {{101, false}, {102, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ESnapMode = c.mode;
    const size_t before = Lines().size();
    Command(IDM_LINE);
    MoveAndClick(300, 40);
    MoveAndClick(202, 151);
    MoveAndClick(300, 250);
    Command(EndingCommand);
    std::vector<Seg> lines = Lines();
    ASSERT_EQ(lines.size(), before + 2);
    if (c.snaps) {
      ExpectLine(lines[before], {300, 40, existing.x2, existing.y2});
      ExpectLine(lines[before + 1], {existing.x2, existing.y2, 300, 250});
    } else {
      ExpectLine(lines[before], {300, 40, 202, 151});
      ExpectLine(lines[before + 1], {202, 151, 300, 250});
    }
  }
}

TEST_F(DrawCommands, EndInTheDialogEndsTheCommandAndCancelChangesNothing) {
  Command(IDM_LINE);
  MoveAndClick(40, 50);
  Move(100, 80);
  PressInDialog(IDCANCEL);
  EXPECT_EQ(SpcMouse, LineElemInput);
  EXPECT_STREQ(GetPromptLine(0), "Select second point");
  MoveAndClick(100, 90);
  EXPECT_EQ(Lines().size(), 1u);

  PressInDialog(IDEND);
  EXPECT_EQ(SpcMouse, nullptr);
  EXPECT_STREQ(GetPromptLine(0), "");
  EXPECT_STREQ(GetPromptLine(1), "");
  MoveAndClick(150, 90);
  EXPECT_EQ(Lines().size(), 1u) << "no handler takes clicks any more";
}

TEST_F(DrawCommands, AnotherCommandCancelsTheInputButOptionsDoNot) {
  Command(IDM_LINE);
  MoveAndClick(40, 50);
  Move(60, 70);
  answers_.push_back([](HWND dialog) { EXPECT_TRUE(testing_hook::ClickButton(dialog, IDCANCEL)); });
  Command(IDM_CURSORINC);  // cursor increment
  EXPECT_EQ(SpcMouse, LineElemInput);
  MoveAndClick(80, 70);
  EXPECT_EQ(Lines().size(), 1u);

  Command(IDM_ARC);
  EXPECT_EQ(SpcMouse, ArcHandler);
  EXPECT_STREQ(GetPromptLine(0), "Select first end point of arc");
  Command(IDM_LINE);
  MoveAndClick(10, 10);
  MoveAndClick(20, 10);
  ASSERT_EQ(Lines().size(), 2u);
  SCOPED_TRACE("a new command starts from no point");
  ExpectLine(Lines()[1], {10, 10, 20, 10});
}

TEST_F(DrawCommands, EnterCoordinatesWithoutACommandOpensNothing) {
  testing_hook::PressKey(hMainWnd, VK_F2);
  Pump();
  EXPECT_EQ(Count(), 0);
}

// --- Points and texts ----------------------------------------------------

TEST_F(DrawCommands, PointsComeFromClicksSnappedOrFromTypedValues) {
  PointColor = 0x0000FF00;
  PointType = 3;
  PointSize = 4.5;
  ASSERT_EQ(drawing->AddLine(0, 0, 10.3, 20.7, 0, 0.0, 200.45, 150.2), 1);
  Command(IDM_POINT);
  EXPECT_STREQ(GetPromptLine(0), "Select point position");
  MoveAndClick(60, 40);
  ESnapMode = SnapEnd;
  MoveAndClick(12, 19);
  TypeIn(200.25, 150.5);
  PressInDialog(IDCANCEL);
  std::vector<PointElem*> points = Elements<PointElem>(TypePoint);
  ASSERT_EQ(points.size(), 3u);
  const double want[][2] = {{60, 40}, {10.3, 20.7}, {200.25, 150.5}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_DOUBLE_EQ(points[i]->GetPosition().GetX(), want[i][0]) << i;
    EXPECT_DOUBLE_EQ(points[i]->GetPosition().GetY(), want[i][1]) << i;
  }
  EXPECT_EQ(points[0]->GetColor(), 0x0000FF00u);
  EXPECT_EQ(points[0]->GetPointType(), 3);
  EXPECT_DOUBLE_EQ(points[0]->GetPointSize(), 4.5);
  PressInDialog(IDEND);
  EXPECT_EQ(SpcMouse, nullptr);
  EXPECT_STREQ(GetPromptLine(0), "");
}

TEST_F(DrawCommands, TextTakesTheAnglesInRadiansAndRemembersTheLastText) {
  TextAngle = 90.0;
  TextOrient = 45.0;
  std::vector<std::string> proposed;
  // The first text in the system font is told that it keeps a fixed size.
  const char* prompt = "Enter Text String (system font, drawn at a fixed size):";
  auto answerText = [&proposed, &prompt](const char* typed, int button) {
    return [&proposed, &prompt, typed, button](HWND dialog) {
      EXPECT_EQ(testing_hook::DialogStaticTexts(dialog), std::vector<std::string>{prompt});
      prompt = "Enter Text String:";
      proposed.push_back(testing_hook::DialogItemText(dialog, IDC_INPUT_VALUE));
      if (typed) testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, typed);
      EXPECT_TRUE(testing_hook::ClickButton(dialog, button));
    };
  };
  Command(IDM_TEXT);
  EXPECT_STREQ(GetPromptLine(0), "Select text alignment point");
  answers_.push_back(answerText("Hello", IDOK));
  MoveAndClick(50, 60);
  answers_.push_back(answerText("Discarded", IDCANCEL));
  MoveAndClick(70, 60);
  EXPECT_EQ(SpcMouse, TextElemInput) << "Cancel leaves the command active";
  answers_.push_back(answerText(nullptr, IDOK));
  MoveAndClick(90, 60);

  ASSERT_EQ(proposed.size(), 3u);
  EXPECT_EQ(proposed[1], "Hello");
  EXPECT_EQ(proposed[2], "Hello") << "the cancelled text is not kept";
  std::vector<TextElem*> texts = Elements<TextElem>(TypeText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_DOUBLE_EQ(texts[0]->GetPosition().GetX(), 50);
  EXPECT_DOUBLE_EQ(texts[1]->GetPosition().GetX(), 90);
  for (TextElem* text : texts) {
    char buffer[130];
    text->GetText()->GetString(buffer);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_DOUBLE_EQ(text->GetTextAngle(), Pi / 2);
    EXPECT_DOUBLE_EQ(text->GetTextOrient(), Pi / 4);
  }
}

// --- Arcs and circles ----------------------------------------------------

TEST_F(DrawCommands, ArcsFromTypedPoints) {
  const struct {
    double second[2];
    double end;
  } cases[] = {
      {{0, 5}, Pi / 2},        // the quarter from (10, 0) to (0, 10)
      {{-3, -3}, 5 * Pi / 4},  // Angle's -3π/4, kept counter-clockwise
      {{0, 0}, 0.0},           // at the centre: no direction, angle 0
  };
  LineColor = 0x00FF0000;
  Command(IDM_ARC);
  for (const auto& c : cases) {
    TypeIn(10, 0);
    EXPECT_STREQ(GetPromptLine(0), "Select center point of arc");
    TypeIn(0, 0);
    EXPECT_STREQ(GetPromptLine(0), "Select second end point of arc");
    TypeIn(c.second[0], c.second[1]);
    EXPECT_STREQ(GetPromptLine(0), "Select first end point of arc");
  }
  EXPECT_EQ(SpcMouse, ArcHandler);
  std::vector<ArcElem*> arcs = Elements<ArcElem>(TypeArc);
  ASSERT_EQ(arcs.size(), std::size(cases));
  for (size_t i = 0; i < arcs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(arcs[i]->GetPosition().GetX(), 0.0);
    EXPECT_DOUBLE_EQ(arcs[i]->GetPosition().GetY(), 0.0);
    EXPECT_DOUBLE_EQ(arcs[i]->GetRadius(), 10.0);
    EXPECT_DOUBLE_EQ(arcs[i]->GetStartAngle(), 0.0);
    EXPECT_NEAR(arcs[i]->GetEndAngle(), cases[i].end, 1e-12);
    EXPECT_EQ(arcs[i]->GetColor(), 0x00FF0000u);
  }
}

TEST_F(DrawCommands, ArcAndCircleFromClicksAndFromAMix) {
  Command(IDM_ARC);
  MoveAndClick(200, 100);
  MoveAndClick(150, 100);
  Click(150, 130);  // no movement since the centre: nothing
  EXPECT_EQ(Count(), 0);
  Move(150, 120);
  TypeIn(150, 175.5);  // typed over the preview
  ASSERT_EQ(Elements<ArcElem>(TypeArc).size(), 1u);
  ArcElem* arc = Elements<ArcElem>(TypeArc)[0];
  EXPECT_DOUBLE_EQ(arc->GetRadius(), 50.0);
  EXPECT_DOUBLE_EQ(arc->GetEndAngle(), Pi / 2);

  Command(IDM_CIRCLE);
  EXPECT_STREQ(GetPromptLine(0), "Select center point of circle");
  TypeIn(1, 1);
  EXPECT_STREQ(GetPromptLine(0), "Select point on circle");
  Click(1, 1);  // no movement since the centre: nothing
  TypeIn(4, 5);
  EXPECT_STREQ(GetPromptLine(0), "Select center point of circle");
  MoveAndClick(100, 100);
  MoveAndClick(130, 140);
  std::vector<CircleElem*> circles = Elements<CircleElem>(TypeCircle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_DOUBLE_EQ(circles[0]->GetPosition().GetX(), 1.0);
  EXPECT_DOUBLE_EQ(circles[0]->GetRadius(), 5.0);
  EXPECT_DOUBLE_EQ(circles[1]->GetPosition().GetY(), 100.0);
  EXPECT_DOUBLE_EQ(circles[1]->GetRadius(), 50.0);
  EXPECT_EQ(SpcMouse, CircleHandler);
}

TEST_F(DrawCommands, ZeroRadiiAreRefusedWithTheirWarnings) {
  const struct {
    UINT command;
    std::vector<std::vector<double>> points;
    const char* warning;
    const char* prompt;
  } cases[] = {
      {IDM_ARC, {{5, 5}, {5, 5}, {9, 9}}, "Invalid Arc - radius cannot be 0!", "Select first end point of arc"},
      {IDM_CIRCLE, {{5, 5}, {5, 5}}, "Invalid Circle - radius cannot be 0!", "Select center point of circle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    messages_.clear();
    Command(c.command);
    for (const auto& p : c.points) TypeIn(p[0], p[1]);
    EXPECT_EQ(messages_, std::vector<std::string>{c.warning});
    EXPECT_EQ(Count(), 0);
    EXPECT_STREQ(GetPromptLine(0), c.prompt);
    EXPECT_NE(SpcMouse, nullptr);
  }
}

// Clicked arc and circle points snap as line ends do: the element gets the
// snap point exactly, and a point that finds nothing keeps its pixel.
TEST_F(DrawCommands, ClickedArcAndCirclePointsSnap) {
  const double endX = 200.45, endY = 150.2, startX = 10.3, startY = 20.7;
  ASSERT_EQ(drawing->AddLine(0, 0, startX, startY, 0, 0.0, endX, endY), 1);
  ESnapMode = SnapEnd;
  Command(IDM_CIRCLE);
  MoveAndClick(202, 151);
  MoveAndClick(201, 60);
  Command(IDM_ARC);
  MoveAndClick(60, 250);
  MoveAndClick(12, 19);
  MoveAndClick(10, 120);

  std::vector<CircleElem*> circles = Elements<CircleElem>(TypeCircle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->GetPosition().GetX(), endX);
  EXPECT_EQ(circles[0]->GetPosition().GetY(), endY);
  EXPECT_DOUBLE_EQ(circles[0]->GetRadius(), Distance(endX, endY, 201, 60));
  std::vector<ArcElem*> arcs = Elements<ArcElem>(TypeArc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->GetPosition().GetX(), startX);
  EXPECT_EQ(arcs[0]->GetPosition().GetY(), startY);
  EXPECT_DOUBLE_EQ(arcs[0]->GetRadius(), Distance(60, 250, startX, startY));
  EXPECT_DOUBLE_EQ(arcs[0]->GetStartAngle(), Angle(startX, startY, 60, 250));
  EXPECT_DOUBLE_EQ(arcs[0]->GetEndAngle(), Angle(startX, startY, 10, 120));
}

// --- The cursor of snapping -------------------------------------------------

// Every snapping mode shows the pick-box cursor, and it stays while points
// are clicked and snapped; None brings back the cross-hair.
TEST_F(DrawCommands, ElementSnapChoosesTheModeAndThePickBoxCursor) {
  auto choose = [this](int button, int result) {
    answers_.push_back([button, result](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), "Element Snap Mode");
      testing_hook::ClickButton(dialog, button);
      testing_hook::ClickButton(dialog, result);
    });
    Command(IDM_ELEMSNAP);
  };
  const HCURSOR pickBox = LoadCursor(hInst, "DRWTSEL");
  ASSERT_NE(pickBox, 0u);
  ASSERT_EQ(drawing->AddLine(0, 0, 10, 20, 0, 0.0, 200, 150), 1);
  Command(IDM_LINE);
  MoveAndClick(40, 50);
  for (int mode : {SnapEnd, SnapCenter, SnapPoint}) {
    SCOPED_TRACE(mode);
    choose(mode, IDOK);
    EXPECT_EQ(ESnapMode, mode);
    EXPECT_EQ(GetClassWord(hMainWnd, GCW_HCURSOR), pickBox);
    EXPECT_EQ(testing_hook::CursorShapeName(hMainWnd), "bitmap");
    EXPECT_EQ(SpcMouse, LineElemInput) << "an option leaves the input running";
  }
  MoveAndClick(201, 151);  // snaps to the line's end
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(testing_hook::CursorShapeName(hMainWnd), "bitmap");
  choose(SnapNone, IDCANCEL);
  EXPECT_EQ(ESnapMode, SnapPoint);
  EXPECT_EQ(GetClassWord(hMainWnd, GCW_HCURSOR), pickBox);
  choose(SnapNone, IDOK);
  EXPECT_EQ(ESnapMode, SnapNone);
  EXPECT_EQ(GetClassWord(hMainWnd, GCW_HCURSOR), LoadCursor(0, IDC_CROSS));
  EXPECT_EQ(testing_hook::CursorShapeName(hMainWnd), "cross");
}

// --- What the bands and previews leave on the screen ---------------------

// Each figure with its fixed points and a path for its last point that
// crosses the background and passes through the degenerate figures: a band
// of no length, a box of no width or no height, an arc and a circle of
// radius 0 or 1, an arc whose pointer sits on the centre.
struct FigureCase {
  const char* name;
  UINT command;  // 0: the box band
  std::vector<std::vector<double>> fixed;
  std::vector<std::vector<double>> path;
};

class InvertedFigures : public DrawCommands {
 protected:
  // Something on the screen under the figures, so that inverting black and
  // coloured pixels is tested too.
  void DrawBackground() {
    drawing->AddLine(0, 0x000000FF, 20, 20, 0, 3.0, 300, 200);
    drawing->AddCircle(0, 0x0000FF00, 150, 120, 0, 0.0, 60);
    drawing->AddLine(0, 0, 20, 200, 0, 0.0, 300, 20);
  }
  // Moves through several positions and checks that the figure shows at the
  // last one.
  void DragThrough(const std::vector<std::vector<double>>& positions, const std::vector<COLORREF>& before) {
    for (const auto& p : positions) Move(p[0], p[1]);
    EXPECT_NE(Surface(), before) << "the band or preview is not on the screen";
  }
  // Starts the figure's command and places its fixed points.
  void Start(const FigureCase& figure) {
    if (figure.command)
      Command(figure.command);
    else
      SpcMouse = BoxInput;
    for (const auto& p : figure.fixed) MoveAndClick(p[0], p[1]);
  }
};

const FigureCase Figures[] = {
    {"line", IDM_LINE, {{150, 120}}, {{80, 90}, {250, 30}, {150, 120}, {160, 180}, {30, 170}, {230, 160}}},
    {"box", 0, {{150, 120}}, {{80, 90}, {150, 60}, {40, 120}, {150, 120}, {250, 30}, {230, 160}}},
    {"arc", IDM_ARC, {{220, 120}, {150, 120}}, {{150, 200}, {80, 130}, {150, 120}, {150, 40}, {151, 120}, {215, 110}}},
    {"circle", IDM_CIRCLE, {{150, 120}}, {{190, 120}, {160, 200}, {150, 120}, {150, 121}, {60, 60}}},
};

// However the input ends, by another command or by End in the coordinate
// dialog, the figure goes and only the point markers stay.
TEST_F(InvertedFigures, EveryBandAndPreviewErasesExactlyHoweverTheInputEnds) {
  DrawBackground();
  const struct {
    const char* name;
    std::function<void()> end;
    InputHandler next;
  } endings[] = {
      {"another command", [this] { Command(EndingCommand); }, PointElemInput},
      {"End in the dialog", [this] { PressInDialog(IDEND); }, nullptr},
  };
  for (const auto& ending : endings) {
    for (const FigureCase& figure : Figures) {
      SCOPED_TRACE(std::string(figure.name) + ", ended by " + ending.name);
      Start(figure);
      const std::vector<COLORREF> withMarkers = Surface();
      DragThrough(figure.path, withMarkers);
      ending.end();
      EXPECT_EQ(Surface(), withMarkers);
      EXPECT_EQ(SpcMouse, ending.next);
    }
  }
}

TEST_F(InvertedFigures, TheBoxIsAnOutlineAndTheCirclePreviewIsNotFilled) {
  SpcMouse = BoxInput;
  MoveAndClick(100, 100);
  const COLORREF inside = PixelAt(140, 130), edge = PixelAt(100, 130);
  Move(180, 160);
  EXPECT_EQ(PixelAt(140, 130), inside);
  EXPECT_NE(PixelAt(100, 130), edge);
  Command(IDM_CIRCLE);
  MoveAndClick(100, 100);
  const COLORREF centre = PixelAt(100, 110), rim = PixelAt(100, 140);
  Move(140, 100);
  EXPECT_EQ(PixelAt(100, 110), centre);
  EXPECT_NE(PixelAt(100, 140), rim);
}

// Placed points show as small black boxes on the pixel of the point; the
// completing point's box (XOR) leaves the screen as it was. A zero-radius
// arc adds nothing, so only markers and the preview touch the screen.
TEST_F(InvertedFigures, MarkersShowThePlacedPointsButNotTheCompletingOne) {
  Command(IDM_ARC);
  const std::vector<COLORREF> before = Surface();
  MoveAndClick(150, 120);
  const std::vector<COLORREF> after = Surface();
  const POINT at = Pixel(150, 120);
  int changed = 0;
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    EXPECT_EQ(after[i], 0u);
    EXPECT_LE(std::abs(i % width_ - at.x), 1);
    EXPECT_LE(std::abs(i / width_ - at.y), 1);
  }
  EXPECT_GT(changed, 0) << "no marker";
  MoveAndClick(150, 120);  // the centre on the first end: radius 0
  const std::vector<COLORREF> withMarkers = Surface();
  MoveAndClick(220, 160);
  EXPECT_EQ(messages_, std::vector<std::string>{"Invalid Arc - radius cannot be 0!"});
  EXPECT_EQ(Surface(), withMarkers);
}

// A clicked point that snaps moves onto the snap point's truncated logical
// position: its marker and the band start there, not at the pixel clicked.
TEST_F(InvertedFigures, ASnappedPointsMarkerAndBandSitOnTheSnapPoint) {
  ASSERT_EQ(drawing->AddLine(0, 0, 200.45, 150.2, 0, 0.0, 300.45, 150.2), 1);
  Repaint();
  ESnapMode = SnapEnd;
  Command(IDM_LINE);
  Move(204, 153);
  const std::vector<COLORREF> before = Surface();
  Click(204, 153);
  const std::vector<COLORREF> after = Surface();
  const POINT at = Pixel(200, 150);
  int changed = 0;
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    EXPECT_LE(std::abs(i % width_ - at.x), 1);
    EXPECT_LE(std::abs(i / width_ - at.y), 1);
  }
  EXPECT_GT(changed, 0) << "no marker";
  // A vertical band down from the snap point covers the pixels below it.
  const COLORREF below = PixelAt(200, 120);
  Move(200, 100);
  EXPECT_NE(PixelAt(200, 120), below);
}

// A repaint wipes the band; the engine must then not erase it again (which
// would invert the repainted screen) and must take the next band away
// exactly. The repaint may come between two moves or while the coordinate
// dialog is open (the dialog is then cancelled).
TEST_F(InvertedFigures, ARepaintInTheMiddleForgetsTheBand) {
  DrawBackground();
  std::vector<COLORREF> repainted;
  const struct {
    const char* name;
    std::function<void()> repaint;
  } moments[] = {
      {"between moves",
       [&] {
         Repaint();
         repainted = Surface();
       }},
      {"while the dialog is open",
       [&] {
         answers_.push_back([&](HWND dialog) {
           RepaintNow();
           repainted = Surface();
           EXPECT_TRUE(testing_hook::ClickButton(dialog, IDCANCEL));
         });
         testing_hook::PressKey(hMainWnd, VK_F2);
         Pump();
       }},
  };
  for (const auto& moment : moments) {
    for (const FigureCase& figure : Figures) {
      SCOPED_TRACE(std::string(figure.name) + ", repainted " + moment.name);
      Start(figure);
      Move(100, 60);
      Move(250, 190);
      moment.repaint();
      DragThrough({{60, 180}, {240, 50}}, repainted);
      Command(EndingCommand);
      EXPECT_EQ(Surface(), repainted);
    }
  }
}

// End pressed after a repaint while the dialog was open: the band is gone
// already, so nothing is erased.
TEST_F(InvertedFigures, EndAfterARepaintDuringTheDialogErasesNothing) {
  DrawBackground();
  for (const FigureCase& figure : Figures) {
    SCOPED_TRACE(figure.name);
    Start(figure);
    Move(250, 190);
    std::vector<COLORREF> repainted;
    answers_.push_back([&](HWND dialog) {
      RepaintNow();
      repainted = Surface();
      EXPECT_TRUE(testing_hook::ClickButton(dialog, IDEND));
    });
    testing_hook::PressKey(hMainWnd, VK_F2);
    Pump();
    EXPECT_EQ(Surface(), repainted);
    EXPECT_EQ(SpcMouse, nullptr);
  }
}

// A point typed after a repaint completes the figure; only the element
// itself (and the completing marker, which leaves black alone) is drawn.
TEST_F(InvertedFigures, APointTypedAfterARepaintErasesNothing) {
  Command(IDM_LINE);
  MoveAndClick(40, 50);
  Move(200, 170);
  Repaint();
  const std::vector<COLORREF> repainted = Surface();
  TypeIn(40, 150);
  ASSERT_EQ(Lines().size(), 1u);
  const std::vector<COLORREF> after = Surface();
  const POINT mid = Pixel(120, 110);  // on the wiped band
  EXPECT_EQ(after[mid.y * width_ + mid.x], repainted[mid.y * width_ + mid.x]);
  EXPECT_NE(after, repainted) << "the new line is drawn";
}

}  // namespace
