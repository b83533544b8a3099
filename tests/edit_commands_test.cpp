// The Edit menu's commands driven as the user drives them: menu commands,
// box selection with the pointer, points typed in the coordinate dialog,
// values typed in the prompt dialog, and the property dialog's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "clipboard/clip_brd.h"
#include "commands/edit_menu.h"
#include "commands/file_menu.h"
#include "commands/options_menu.h"
#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/dialog_fixture.h"
#include "tests/test_support.h"

namespace {

// The model keeps angles in radians, while the Rotate prompt and the listing use degrees: a text
// angle of Pi / 2 is listed as 90.000.
constexpr double Pi = std::numbers::pi;

// Answers are written before they are needed: a test queues one function per expected dialog in
// answers_, then sends the command or types the point that opens the dialogs. The callback set in
// SetUp passes each dialog to Answer, so the queue must hold the answers in the order in which the
// dialogs open. Texts of message boxes are compared afterwards through messages_.
class EditCommands : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    // These settings are globals, so a value left by one test would reach the next. RotationAngle
    // and ScaleFactor also show in the dialogs: 0.0 and 1.0 are the "0.000" and "1.000" that the
    // first prompts must propose.
    ESnapMode = SnapNone;
    RotationAngle = 0.0;
    ScaleFactor = 1.0;
    LineColor = PointColor = TextColor = 0;
    LineType = PointType = 0;
    LineWidth = 0.0;
    PointSize = 2.0;
    // The proposals expected in the prompts rest on these two: with a point and three digits, 90
    // reads "90.000".
    sDecChar = '.';
    iDecDigits = 3;
    ASSERT_TRUE(test_support::StartProgram());
    // Data copied by an earlier test would otherwise still be there for Paste, and for the check
    // that a failed copy leaves nothing behind.
    testing_hook::ClearClipboard();
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);  // a world unit to a logical unit
  }
  void TearDown() override {
    // Rotate, Scale and Paste stay in force after a point, so a test may end in the middle of one.
    // The input is cancelled while the main window still exists.
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    // A leftover answer means that a dialog the test counted on did not open, which its other
    // checks might miss.
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    test_support::StopProgram();
  }

  // A box drawn with the pointer by the Select command.
  void SelectBox(double x1, double y1, double x2, double y2) {
    Command(IDM_SELECT);
    EXPECT_STREQ(GetPromptLine(0), "Select first corner of selection area.");
    MoveAndClick(x1, y1);
    MoveAndClick(x2, y2);
  }
  // A point typed in the coordinate dialog, opened with the right button;
  // the dialog opens before those the point leads to, whose answers may be
  // queued already.
  void TypePoint(double x, double y) {
    answers_.push_front([x, y](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), "Coordinate Input");
      // std::to_string writes six decimals, so 100 is typed as "100.000000" and a coordinate finer
      // than a millionth would be rounded.
      testing_hook::TypeIntoField(dialog, IDC_LOC_X, std::to_string(x));
      testing_hook::TypeIntoField(dialog, IDC_LOC_Y, std::to_string(y));
      testing_hook::ClickButton(dialog, IDOK);
    });
    // The click at 5, 5 only opens the dialog; the command works with the typed coordinates.
    testing_hook::ClickPointer(hMainWnd, 5, 5, true);
    Pump();
  }
  // The next prompt dialog: its prompt, what it proposes, what is typed.
  void WillEnter(const std::string& prompt, const std::string& proposed, const std::string& typed) {
    // The strings are captured by copy, because the function runs after this call has returned and
    // the temporaries passed to it are gone.
    answers_.push_back([=](HWND dialog) {
      EXPECT_EQ(testing_hook::DialogStaticTexts(dialog), std::vector<std::string>{prompt});
      EXPECT_EQ(testing_hook::DialogItemText(dialog, IDC_INPUT_VALUE), proposed) << prompt;
      testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, typed);
      testing_hook::ClickButton(dialog, IDOK);
    });
  }
  // An entry the dialog refuses: it stays open, and is then cancelled.
  void WillRefuse(const std::string& prompt, const std::string& typed) {
    // Capturing this gives the function access to Pump. The wording of the refusal is not checked
    // here: it lands in messages_, where the tests compare it.
    answers_.push_back([=, this](HWND dialog) {
      EXPECT_EQ(testing_hook::DialogStaticTexts(dialog), std::vector<std::string>{prompt});
      testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, typed);
      testing_hook::ClickButton(dialog, IDOK);
      Pump();  // the refusal comes and goes
      // Focus in the value field shows that the prompt is still open and ready for another entry
      // after the message box.
      EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDC_INPUT_VALUE)) << typed;
      testing_hook::ClickButton(dialog, IDCANCEL);
    });
  }
  // The caption is checked first, so that an answer spent on the wrong dialog is reported by name.
  void WillClick(const std::string& caption, int button) {
    answers_.push_back([=](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), caption);
      EXPECT_TRUE(testing_hook::ClickButton(dialog, button));
    });
  }
  // The property dialog: a property, then OK.
  void WillChooseProperty(int property) {
    // The property codes double as the ids of the dialog's buttons, so the number that names the
    // property also picks it here.
    answers_.push_back([property](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), "Select Property To Change");
      EXPECT_TRUE(testing_hook::ClickButton(dialog, property));
      EXPECT_TRUE(testing_hook::ClickButton(dialog, IDOK));
    });
  }

  // The figure itself remembers the place of GetNextElement, so the walk is finished here and
  // callers get a plain list. Deleted elements are included: they stay in the figure with a flag
  // set, which is why pointers taken before a Delete still work after it.
  std::vector<DwgElement*> Elements() {
    std::vector<DwgElement*> found;
    Group* figure = drawing->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      found.push_back(static_cast<DwgElement*>(e));
    return found;
  }
  // Lines in figure order without the deleted ones, so after a Cut index 0 is the first pasted
  // line, not the cut one that still sits in the figure.
  std::vector<LineElem*> LiveLines() {
    std::vector<LineElem*> lines;
    for (DwgElement* e : Elements())
      if (e->GetType() == TypeLine && !e->GetDelete()) lines.push_back(static_cast<LineElem*>(e));
    return lines;
  }
  // Counts back from the current step. Undo moves GetCurrEdit one step back, so undone steps that
  // wait for Redo are not counted.
  int Steps() {
    int steps = 0;
    for (Group* g = drawing->GetCurrEdit(); g; g = g->GetPrevGroup()) ++steps;
    return steps;
  }
  void AddText(double x, double y, COLORREF color) {
    // Font index -1 is the system font and justification 0 is left and top. A failing ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(drawing->AddText(0, color, x, y, -1, 0.2, 0.0, 0.0, 0, "abc"), 1);
  }
};

struct Seg {
  double x1, y1, x2, y2;
};

// The ends are compared in order, so a line with swapped ends fails. The tolerance is for
// rotations, where the computed cosine of 90 degrees is about 6e-17 instead of 0.
void ExpectLine(const LineElem* line, const Seg& want) {
  EXPECT_NEAR(line->GetPosition().GetX(), want.x1, 1e-9);
  EXPECT_NEAR(line->GetPosition().GetY(), want.y1, 1e-9);
  EXPECT_NEAR(line->GetEndPoint().GetX(), want.x2, 1e-9);
  EXPECT_NEAR(line->GetEndPoint().GetY(), want.y2, 1e-9);
}

// --- Select, Delete, Clear Selection ---------------------------------------

TEST_F(EditCommands, EachSelectBoxReplacesTheSelectionAndDeleteIsUndoneInOneStep) {
  // After the colour come the first end, the line type, the line width and the second end.
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 150, 100);
  drawing->AddLine(0, 0, 100, 200, 0, 0.0, 150, 200);
  drawing->AddLine(0, 0, 300, 200, 0, 0.0, 350, 200);
  const std::vector<DwgElement*> e = Elements();

  SelectBox(90, 90, 160, 210);
  EXPECT_EQ(SpcMouse, nullptr) << "one box per Select";
  EXPECT_TRUE(e[0]->GetSelect() && e[1]->GetSelect());
  EXPECT_FALSE(e[2]->GetSelect());
  SelectBox(290, 190, 360, 210);
  EXPECT_FALSE(e[0]->GetSelect() || e[1]->GetSelect()) << "the new box replaced the selection";
  EXPECT_TRUE(e[2]->GetSelect());

  SelectBox(90, 90, 360, 210);
  const int steps = Steps();
  Command(IDM_DELETE);
  EXPECT_EQ(LiveLines().size(), 0u);
  EXPECT_EQ(drawing->SelectionAvail(), 0);
  // Three deleted lines share one step, so the single Undo below must bring back all three.
  EXPECT_EQ(Steps(), steps + 1);
  Command(IDM_UNDO);
  EXPECT_EQ(LiveLines().size(), 3u);
  EXPECT_EQ(Steps(), steps);
}

TEST_F(EditCommands, ClearSelectionLeavesTheElementsUnselected) {
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 150, 100);
  SelectBox(90, 90, 160, 110);
  ASSERT_EQ(drawing->SelectionAvail(), 1);
  Command(IDM_CLEARSEL);
  // The drawing's selection group and the flag in the element are separate states, and both must
  // be reset.
  EXPECT_EQ(drawing->SelectionAvail(), 0);
  EXPECT_FALSE(Elements()[0]->GetSelect());
}

// --- Rotate and Scale ------------------------------------------------------

TEST_F(EditCommands, RotateByNinetyTurnsAQuarterCounterClockwiseAndRemembersTheAngle) {
  drawing->AddLine(0, 0, 200, 100, 0, 0.0, 300, 100);
  SelectBox(190, 90, 310, 110);
  Command(IDM_ROTATE);
  EXPECT_STREQ(GetPromptLine(0), "Select rotation center point");
  // Queued before the point is typed. TypePoint then puts its own answer in front, so the order is
  // coordinate dialog first, angle prompt second.
  WillEnter("Enter Rotation Angle:", "0.000", "90");
  TypePoint(100, 100);
  // About 100, 100 the first end lies at offset (100, 0), which a quarter turn makes (0, 100),
  // giving 100, 200. The second end goes from offset (200, 0) to (0, 200).
  ExpectLine(LiveLines()[0], {100, 200, 100, 300});
  EXPECT_EQ(SpcMouse, RotateInput) << "Rotate stays for further points";
  EXPECT_TRUE(Elements()[0]->GetSelect()) << "the selection stays selected";

  // The next rotation proposes the last angle; Cancel leaves all alone.
  WillEnter("Enter Rotation Angle:", "90.000", "90");
  TypePoint(100, 100);
  // The second quarter turn starts from the turned line: offset (0, 100) becomes (-100, 0), so the
  // first end lands on 0, 100.
  ExpectLine(LiveLines()[0], {0, 100, -100, 100});
  answers_.push_back([](HWND dialog) { testing_hook::ClickButton(dialog, IDCANCEL); });
  TypePoint(100, 100);
  ExpectLine(LiveLines()[0], {0, 100, -100, 100});
  WillRefuse("Enter Rotation Angle:", "abc");
  TypePoint(100, 100);
  ExpectLine(LiveLines()[0], {0, 100, -100, 100});
  EXPECT_EQ(messages_, std::vector<std::string>{"Please enter a number."});
  // Neither the cancelled prompt nor the refused "abc" replaces the angle that was last accepted.
  EXPECT_DOUBLE_EQ(RotationAngle, 90.0);
}

// A clicked centre is snapped only after the angle was given (and the
// selection erased): the snap mode in force then is the one that counts.
TEST_F(EditCommands, RotateAsksTheAngleBeforeItSnapsAClickedCentre) {
  drawing->AddLine(0, 0, 200, 100, 0, 0.0, 300, 100);
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 100, 50);  // not selected: its end is the snap point
  SelectBox(190, 90, 310, 110);
  Command(IDM_ROTATE);
  // A clicked centre needs no coordinate dialog, so the angle prompt is the only dialog to answer.
  answers_.push_back([](HWND dialog) {
    EXPECT_EQ(testing_hook::DialogStaticTexts(dialog), std::vector<std::string>{"Enter Rotation Angle:"});
    // Snapping is switched on while the prompt is open, after the click was made. A centre fixed
    // at the click would still have been taken with SnapNone.
    ESnapMode = SnapEnd;
    testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, "90");
    testing_hook::ClickButton(dialog, IDOK);
  });
  MoveAndClick(103, 102);
  // The click at 103, 102 has to become the line end 100, 100. Turned about the raw click instead,
  // the first end would land on 105, 199.
  ExpectLine(LiveLines()[0], {100, 200, 100, 300});
}

TEST_F(EditCommands, ScaleAsksAgainForZeroANegativeFactorOrLettersAndKeepsTheLastFactor) {
  drawing->AddLine(0, 0, 110, 100, 0, 0.0, 120, 100);
  SelectBox(105, 95, 125, 105);
  Command(IDM_SCALE);
  EXPECT_STREQ(GetPromptLine(0), "Select scale reference point");
  WillEnter("Enter Scale Factor:", "1.000", "2");
  TypePoint(100, 100);
  // Distances from 100 double: 10 becomes 20 and 20 becomes 40, so the ends lie at 120 and 140.
  ExpectLine(LiveLines()[0], {120, 100, 140, 100});
  const int steps = Steps();
  // Zero and a negative number get one message, letters another. After each refusal the prompt is
  // cancelled, and the line must be where the accepted factor put it.
  for (const char* refused : {"0", "-1.5", "abc"}) {
    WillRefuse("Enter Scale Factor:", refused);
    TypePoint(100, 100);
    ExpectLine(LiveLines()[0], {120, 100, 140, 100});
  }
  EXPECT_EQ(messages_, (std::vector<std::string>{"Please enter a number greater than 0.",
                                                 "Please enter a number greater than 0.", "Please enter a number."}));
  EXPECT_EQ(Steps(), steps) << "a refused factor makes no undo step";
  EXPECT_DOUBLE_EQ(ScaleFactor, 2.0);
  EXPECT_EQ(SpcMouse, ScaleInput);
}

// --- Change ----------------------------------------------------------------

TEST_F(EditCommands, ChangeSetsTheChosenPropertyOfTheElementsThatHaveIt) {
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 150, 100);
  drawing->AddPoint(0, 0, 120, 110, 1, 2.0);
  SelectBox(90, 90, 160, 120);
  const std::vector<DwgElement*> e = Elements();
  auto* line = static_cast<LineElem*>(e[0]);
  auto* point = static_cast<PointElem*>(e[1]);

  // Two dialogs follow one Change command: the choice of property, then the prompt for its value.
  WillChooseProperty(PropLineWidth);
  WillEnter("Enter Line Width:", "0.000", "0.5");
  // The selection holds a line and a point. The point has no line width, so only the line can take
  // the new value.
  Command(IDM_CHANGE);
  EXPECT_DOUBLE_EQ(line->GetLineWidth(), 0.5);
  EXPECT_DOUBLE_EQ(LineWidth, 0.0) << "the current width is not changed";

  WillChooseProperty(PropPointSize);
  // Zero is a valid line width but not a valid point size, so the same kind of prompt refuses it
  // here.
  WillRefuse("Enter Point Size:", "0");
  Command(IDM_CHANGE);
  EXPECT_DOUBLE_EQ(point->GetPointSize(), 2.0) << "a point size must be above 0";
  EXPECT_EQ(messages_, std::vector<std::string>{"Please enter a number greater than 0."});
  messages_.clear();

  WillChooseProperty(PropPointType);
  // The point type is picked from buttons instead of typed; the box button stands for type 4.
  answers_.push_back([](HWND dialog) {
    EXPECT_EQ(testing_hook::WindowText(dialog), "Select Point Type");
    testing_hook::ClickButton(dialog, IDC_PT_BOX);
    testing_hook::ClickButton(dialog, IDOK);
  });
  Command(IDM_CHANGE);
  EXPECT_EQ(point->GetPointType(), 4);
  EXPECT_EQ(line->GetLineType(), 0);
}

TEST_F(EditCommands, ALineColourChangeOnTextsChangesNothing) {
  AddText(100, 100, RGB(0, 0, 255));
  AddText(100, 150, RGB(0, 0, 255));
  SelectBox(50, 50, 400, 250);
  // Without both texts selected, the checks below would pass although nothing was tried.
  ASSERT_EQ(drawing->GetSelection()->NumElements(), 2);
  const int steps = Steps();
  // Red differs from the blue of the texts, so a line colour wrongly given to a text would show.
  LineColor = RGB(255, 0, 0);
  test_support::AcceptCommonDialogsAtOnce();
  WillChooseProperty(PropLineColor);
  Command(IDM_CHANGE);
  for (DwgElement* e : Elements()) EXPECT_EQ(e->GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(Steps(), steps) << "nothing changed, so no undo step";
  EXPECT_EQ(LineColor, RGB(255, 0, 0));
}

TEST_F(EditCommands, ALineColourChangeGivesTheCurrentColourBack) {
  drawing->AddLine(0, RGB(0, 0, 255), 100, 100, 0, 0.0, 150, 100);
  SelectBox(90, 90, 160, 110);
  // The line is blue and the current colour red. The colour dialog is accepted as it opens, so the
  // line's new colour tells which of the two was proposed.
  LineColor = RGB(255, 0, 0);
  test_support::AcceptCommonDialogsAtOnce();
  WillChooseProperty(PropLineColor);
  Command(IDM_CHANGE);
  EXPECT_EQ(Elements()[0]->GetColor(), RGB(255, 0, 0)) << "the colour the dialog proposed";
  // A second round with another current colour shows that the proposal follows LineColor and not
  // the colour used before.
  LineColor = RGB(0, 255, 0);
  WillChooseProperty(PropLineColor);
  Command(IDM_CHANGE);
  EXPECT_EQ(Elements()[0]->GetColor(), RGB(0, 255, 0));
  EXPECT_EQ(LineColor, RGB(0, 255, 0));
}

TEST_F(EditCommands, ACancelledColourDialogInChangeChangesNothing) {
  drawing->AddLine(0, RGB(0, 0, 255), 100, 100, 0, 0.0, 150, 100);
  drawing->AddPoint(0, RGB(0, 0, 255), 120, 110, 1, 2.0);
  SelectBox(90, 90, 160, 120);
  const int steps = Steps();
  LineColor = RGB(255, 0, 0);
  PointColor = RGB(0, 255, 0);
  test_support::CancelCommonDialogsAtOnce();
  // The property dialog itself is answered with OK, so what gets cancelled is the dialog that
  // follows it.
  for (int property : {PropLineColor, PropPointColor, PropTextFont}) {
    WillChooseProperty(property);
    Command(IDM_CHANGE);
  }
  for (DwgElement* e : Elements()) EXPECT_EQ(e->GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(LineColor, RGB(255, 0, 0));
  EXPECT_EQ(PointColor, RGB(0, 255, 0));
  EXPECT_EQ(BreakFlag, 1);
}

TEST_F(EditCommands, ACancelledPropertyDialogChangesNothing) {
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 150, 100);
  SelectBox(90, 90, 160, 110);
  const int steps = Steps();
  WillClick("Select Property To Change", IDCANCEL);
  Command(IDM_CHANGE);
  EXPECT_EQ(Steps(), steps);
}

// --- The menu --------------------------------------------------------------

TEST_F(EditCommands, TheSelectionCommandsNeedASelectionAndPasteNeedsOurData) {
  // Positions in the menu bar count from 0, so 1 is the second menu.
  HMENU edit = GetSubMenu(GetMenu(hMainWnd), 1);
  auto grayed = [&](UINT id) { return (GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  const UINT selectionCommands[] = {IDM_CUT,   IDM_COPY,   IDM_DELETE, IDM_ROTATE,
                                    IDM_SCALE, IDM_CHANGE, IDM_LIST,   IDM_CLEARSEL};
  // The clipboard is deliberately not empty: Paste must look at the kind of data, not only at
  // whether there is some.
  testing_hook::SetClipboardText("some text");
  // The items are grayed or enabled in answer to WM_INITMENU, so it must be sent before their
  // states are read.
  SendMessage(hMainWnd, WM_INITMENU, edit, 0);
  for (UINT id : selectionCommands) EXPECT_TRUE(grayed(id)) << id;
  EXPECT_TRUE(grayed(IDM_PASTE)) << "text is not ours to paste";
  EXPECT_FALSE(grayed(IDM_SELECT));

  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 150, 100);
  SelectBox(90, 90, 160, 110);
  Command(IDM_COPY);
  TypePoint(100, 100);
  // Sent again, because the selection and the clipboard have changed since the states were last
  // set.
  SendMessage(hMainWnd, WM_INITMENU, edit, 0);
  for (UINT id : selectionCommands) EXPECT_FALSE(grayed(id)) << id;
  EXPECT_FALSE(grayed(IDM_PASTE));
}

// --- Cut, Copy, Paste ------------------------------------------------------

TEST_F(EditCommands, CutThenTwoPastesGiveTwoDisplacedCopiesEachItsOwnUndoStep) {
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 130, 140);
  SelectBox(90, 90, 140, 150);
  Command(IDM_CUT);
  EXPECT_STREQ(GetPromptLine(0), "Select cut reference point");
  // The reference point is the line's first end, so each pasted copy has its first end on the
  // alignment point.
  TypePoint(100, 100);
  EXPECT_EQ(SpcMouse, nullptr) << "Cut ends after one point";
  EXPECT_EQ(LiveLines().size(), 0u);
  EXPECT_EQ(drawing->SelectionAvail(), 0);

  // Taken after the cut, so that the difference below counts the pastes alone.
  const int steps = Steps();
  Command(IDM_PASTE);
  EXPECT_STREQ(GetPromptLine(0), "Select paste alignment point");
  TypePoint(200, 150);
  TypePoint(300, 50);
  EXPECT_EQ(SpcMouse, PasteInput) << "Paste stays for further points";
  ASSERT_EQ(LiveLines().size(), 2u);
  // From reference 100, 100 to 200, 150 the copy moves by (100, 50), which takes the second end
  // from 130, 140 to 230, 190.
  ExpectLine(LiveLines()[0], {200, 150, 230, 190});
  ExpectLine(LiveLines()[1], {300, 50, 330, 90});
  EXPECT_FALSE(LiveLines()[0]->GetSelect()) << "pasted elements are not selected";
  EXPECT_EQ(Steps(), steps + 2);
  // One Undo removes only the later paste.
  Command(IDM_UNDO);
  ASSERT_EQ(LiveLines().size(), 1u);
  ExpectLine(LiveLines()[0], {200, 150, 230, 190});
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EditCommands, CopyKeepsTheSelectionAndNewThenPasteBringsItIntoTheNewDrawing) {
  drawing->AddLine(0, 0, 100, 100, 0, 0.0, 130, 140);
  SelectBox(90, 90, 140, 150);
  Command(IDM_COPY);
  EXPECT_STREQ(GetPromptLine(0), "Select copy reference point");
  TypePoint(100, 100);
  EXPECT_EQ(SpcMouse, nullptr);
  EXPECT_EQ(drawing->SelectionAvail(), 1);
  // No dialog answer is queued for the New command that follows.
  SaveFlag = 0;
  Command(IDM_NEW);
  ASSERT_EQ(Elements().size(), 0u);
  // The figure was emptied by New, so the pasted line can only come from data the clipboard holds
  // by itself, not from the old drawing's elements.
  Command(IDM_PASTE);
  TypePoint(0, 0);
  ASSERT_EQ(LiveLines().size(), 1u);
  ExpectLine(LiveLines()[0], {0, 0, 30, 40});
}

TEST_F(EditCommands, ForeignDataUnderOurTypeFailsThePasteWithItsMessage) {
  // The length is given because the string holds a zero byte, where a plain literal would end. The
  // type is ours, so the paste can fail only on the contents.
  testing_hook::SetClipboardBytes("application/x-drwt-vector-graphics", std::string("\x05\x00garbage", 9));
  Command(IDM_PASTE);
  TypePoint(0, 0);
  EXPECT_EQ(messages_, std::vector<std::string>{"Could not perform paste operation"});
  EXPECT_EQ(SpcMouse, nullptr) << "a failed paste ends the command";
  EXPECT_TRUE(Elements().empty());
}

TEST_F(EditCommands, CopyWithoutASelectionReportsItsFailure) {
  // The menu grays Copy and Cut without a selection, but here the commands are run all the same.
  // Their failure is reported once the point has been given.
  Command(IDM_COPY);
  TypePoint(0, 0);
  Command(IDM_CUT);
  TypePoint(0, 0);
  EXPECT_EQ(messages_,
            (std::vector<std::string>{"Could not perform copy operation", "Could not perform cut operation"}));
  // A failed copy or cut must not leave something behind that Paste would accept.
  EXPECT_EQ(ClipBAvail(), 0);
}

// --- List ------------------------------------------------------------------

// The message boxes of a listing, answered in turn.
class Listing : public ProgramWindow {
 protected:
  struct Shown {
    std::string title, text;
  };
  // Answers each box with the next button of answers (OK when they run out).
  std::vector<Shown> List(std::vector<int> answers = {}, const char* screenshot = nullptr) {
    std::vector<Shown> shown;
    // The callback refers to locals of this function, so it may stay in place only while the
    // function runs.
    testing_hook::SetDialogCallback([&](HWND box) {
      const std::vector<std::string> texts = testing_hook::DialogStaticTexts(box);
      // The message is the last static text of the box; a box without one gives an empty string.
      shown.push_back({testing_hook::WindowText(box), texts.empty() ? "" : texts.back()});
      if (screenshot && shown.size() == 1) Screenshot(box, screenshot);
      // The box was added to shown just above, so the first box has index 0 and takes answers[0].
      const size_t i = shown.size() - 1;
      testing_hook::ClickButton(box, i < answers.size() ? answers[i] : IDOK);
    });
    SendMessage(hMainWnd, WM_COMMAND, IDM_LIST, 0);
    Pump();
    // Replaces the callback whose references end with this call; later boxes simply get OK.
    testing_hook::SetDialogCallback([](HWND box) { testing_hook::ClickButton(box, IDOK); });
    return shown;
  }
  void SelectAll() {
    Location c1(-1e6, -1e6), c2(1e6, 1e6);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  }
};

TEST_F(Listing, EachElementKindReportsItsFieldsInColumns) {
  UseNumbers('.', 3);
  drawing->AddLine(0, RGB(255, 0, 128), 0, 0, 1, 0.1, 3, 4);
  // The start angle is given as -Pi / 2 and must be listed within one turn, as 270.000. In the
  // same way the text orientation of -Pi / 4 below is listed as 315.000.
  drawing->AddArc(0, RGB(1, 2, 3), 10, 20, 4, 0.0, -Pi / 2, Pi, 5);
  drawing->AddCircle(0, 0, 1, 2, 2, 0.25, 3);
  drawing->AddPoint(0, RGB(0, 128, 0), 7, 8, 0, 2.5);
  drawing->AddText(0, 0, 5, 6, -1, 0.2, Pi / 2, 0.0, 0, "not listed");
  // The justification combines two parts in one number: 30 is 6 | 24, where 6 centres horizontally
  // and 24 puts the text on its baseline.
  drawing->AddText(0, 0, 5, 6, -1, 0.2, 0.0, -Pi / 4, 30, "abc");
  SelectAll();
  const std::vector<Shown> shown = List({}, "listing_line");
  ASSERT_EQ(shown.size(), 6u);
  // Compared character by character, including tabs, the blanks after each label and the colour
  // parts padded to three places.
  const std::vector<Shown> expected = {
      {"Line Element",
       "Color:      \tRed(255) Green(  0) Blue(128)\n"
       "First End:  \tX(0.000) Y(0.000)\n"
       "Second End: \tX(3.000) Y(4.000)\n"
       "Line Type:   \tDASH\n"
       "Line Width: \t0.100"},
      {"Arc Element",
       "Color:       \tRed(  1) Green(  2) Blue(  3)\n"
       "Arc Center:   \tX(10.000) Y(20.000)\n"
       "Line Type:   \tDASH-DOT-DOT\n"
       "Line Width: \t0.000\n"
       "Start Angle: \t270.000\n"
       "End Angle:   \t180.000\n"
       "Radius:      \t5.000"},
      {"Circle Element",
       "Color:         \tRed(  0) Green(  0) Blue(  0)\n"
       "Circle Center: \tX(1.000) Y(2.000)\n"
       "Line Type:     \tDOT\n"
       "Line Width: \t0.250\n"
       "Radius:        \t3.000"},
      {"Point Element",
       "Color:      \tRed(  0) Green(128) Blue(  0)\n"
       "Position:   \tX(7.000) Y(8.000)\n"
       "Type:       \tPLUS\n"
       "Size:       \t2.500"},
      {"Text Element",
       "Color:       \tRed(  0) Green(  0) Blue(  0)\n"
       "Position:   \tX(5.000) Y(6.000)\n"
       "Height:     \t0.200\n"
       "Angle:       \t90.000\n"
       "Orientation: \t0.000\n"
       "Horizontal Justification: \tLEFT\n"
       "Vertical Justification:   \tTOP\n"
       "Font Name: \tSystem Font\n"},
      {"Text Element",
       "Color:       \tRed(  0) Green(  0) Blue(  0)\n"
       "Position:   \tX(5.000) Y(6.000)\n"
       "Height:     \t0.200\n"
       "Angle:       \t0.000\n"
       "Orientation: \t315.000\n"
       "Horizontal Justification: \tCENTER\n"
       "Vertical Justification:   \tBASELINE\n"
       "Font Name: \tSystem Font\n"},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].title, expected[i].title);
    EXPECT_EQ(shown[i].text, expected[i].text) << expected[i].title;
  }
}

TEST_F(Listing, TypesJustificationsAndFontsByName) {
  // The odd values test the fallbacks: a point type of 9 is listed as PLUS, a circle's line type
  // of 7 as SOLID, and a font index of 7 that the table lacks as Unknown Font.
  struct Case {
    const char* what;
    std::function<void()> add;
    std::string line;  // a line the report holds
  } cases[] = {
      {"point type 2", [] { drawing->AddPoint(0, 0, 0, 0, 2, 1); }, "Type:       \tX\n"},
      {"point type 3", [] { drawing->AddPoint(0, 0, 0, 0, 3, 1); }, "Type:       \tCIRCLE\n"},
      {"point type 4", [] { drawing->AddPoint(0, 0, 0, 0, 4, 1); }, "Type:       \tBOX\n"},
      {"point type 9", [] { drawing->AddPoint(0, 0, 0, 0, 9, 1); }, "Type:       \tPLUS\n"},
      {"circle solid", [] { drawing->AddCircle(0, 0, 0, 0, 7, 0, 1); }, "Line Type:     \tSOLID\n"},
      {"arc dash-dot", [] { drawing->AddArc(0, 0, 0, 0, 3, 0, 0, 1, 1); }, "Line Type:   \tDASH-DOT\n"},
      {"right bottom", [] { drawing->AddText(0, 0, 0, 0, -1, 0.2, 0, 0, 2 | 8, "a"); },
       "Horizontal Justification: \tRIGHT\nVertical Justification:   \tBOTTOM\n"},
      {"font by name",
       [] {
         LOGFONT font{};
         std::strcpy(font.lfFaceName, "Liberation Serif");
         int index = 0;
         drawing->AddFontTable(&index, &font);
         drawing->AddText(0, 0, 0, 0, 0, 0.2, 0, 0, 0, "a");
       },
       "Font Name: \tLiberation Serif\n"},
      {"font not in the table", [] { drawing->AddText(0, 0, 0, 0, 7, 0.2, 0, 0, 0, "a"); },
       "Font Name: \tUnknown Font\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty drawing. Otherwise SelectAll would also pick up the elements
    // of earlier cases and more than one box would appear.
    SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0);
    c.add();
    SelectAll();
    const std::vector<Shown> shown = List();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_NE(shown[0].text.find(c.line), std::string::npos) << c.what << ":\n" << shown[0].text;
  }
}

TEST_F(Listing, CancelOnTheSecondOfThreeEndsTheListing) {
  for (double x : {0.0, 10.0, 20.0}) drawing->AddPoint(0, 0, x, 0, 1, 1);
  SelectAll();
  // The third answer stays unused, since Cancel on the second box must keep the third from
  // opening.
  const std::vector<Shown> shown = List({IDOK, IDCANCEL, IDOK});
  EXPECT_EQ(shown.size(), 2u);
}

// Rotate an arc, Undo, then Change > Point Size > OK on it: nothing
// changes, and Redo stays offered.
TEST_F(EditCommands, AChangeThatChangesNothingKeepsRedo) {
  // The arc runs from 0 to 3 radians with radius 40, so its top at 100, 140 lies inside the
  // selection box.
  ASSERT_EQ(drawing->AddArc(0, 0, 100, 100, 0, 0.0, 0.0, 3.0, 40), 1);
  SelectBox(90, 130, 110, 150);
  ASSERT_EQ(drawing->SelectionAvail(), 1);
  drawing->RotateSelection(100, 100, 90);
  Command(IDM_UNDO);
  ASSERT_EQ(drawing->RedoAvail(), 1);
  ASSERT_EQ(drawing->UndoAvail(), 1);  // the arc's addition
  WillChooseProperty(PropPointSize);
  // The prompt appears although an arc has no point size, and it proposes the current PointSize.
  WillEnter("Enter Point Size:", "2.000", "5");
  Command(IDM_CHANGE);
  EXPECT_EQ(drawing->RedoAvail(), 1);
  // Redo must also still work: the quarter turn comes back and the start angle goes from 0 to Pi /
  // 2.
  Command(IDM_REDO);
  EXPECT_NEAR(static_cast<ArcElem*>(Elements()[0])->GetStartAngle(), Pi / 2.0, 1e-12);
}

}  // namespace
