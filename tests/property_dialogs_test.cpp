// The five radio-button dialogs with their previews, and the Options
// commands, answered through their real controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/point_input.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "resources/resources.h"
#include "tests/dialog_fixture.h"
#include "tests/scoped_profile.h"

namespace {

using testing_hook::ClickButton;

using PropertyDialogs = ProgramWindow;

// Gives GetTextJust, which takes a UINT, the signature that the run column of the table needs. The
// alignment is copied back whatever the result is, so the Cancel case can check that the caller's
// value is still the one it started with.
int RunTextJust(UINT window, int* value) {
  UINT alignment = static_cast<UINT>(*value);
  int result = GetTextJust(window, &alignment);
  *value = static_cast<int>(alignment);
  return result;
}

// One row per dialog, filled by position, so a new field has to go into each row at the same
// place. Both table tests use the same rows: one presses OK at once, the other clicks a further
// button first.
struct RadioDialogCase {
  const char* name;
  const char* caption;
  std::vector<std::string> buttons;  // in order, OK and Cancel included
  int (*run)(UINT window, int* value);
  int focus;                 // the control with the focus at the start
  // Need not match a button. The line type row opens with 7 and the point type row with 0; both
  // then show their first button.
  int start;                 // the value the dialog opens with
  std::vector<int> marked;   // the buttons that shows marked
  // Differs from start where the dialog had to fall back on its first button: line type 7 becomes
  // 0, point type 0 becomes 1. Point types thus count from 1 and line types from 0.
  int unchanged;             // stored by OK without a click
  int click;                 // another button
  std::vector<int> clicked;  // marked after that click: only its group changes
  int chosen;                // stored by OK after that click
};

// Text alignment is the sum of two groups: 24 for Baseline plus 6 for Center opens as 30, and a
// click on Right swaps only the 6 for 2, giving 26. In the last two rows the button id is itself
// the stored value, so the same constant stands for focus, mark and result.
const RadioDialogCase radioDialogs[] = {
    {"TextJustDlg",
     "Select Text Alignment",
     {"OK", "Cancel", "Left", "Center", "Right", "Top", "Baseline", "Bottom"},
     RunTextJust,
     IDOK,
     24 + 6,
     {IDC_JUST_CENTER, IDC_JUST_BASELINE},
     30,
     IDC_JUST_RIGHT,
     {IDC_JUST_RIGHT, IDC_JUST_BASELINE},
     24 + 2},
    {"LineTypeDlg",
     "Select Line Type",
     {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "OK", "Cancel"},
     GetLineType,
     IDC_LT_SOLID,  // the focus given to its group goes to its marked button
     7,
     {IDC_LT_SOLID},
     0,
     IDC_LT_DASHDOT,
     {IDC_LT_DASHDOT},
     3},
    {"PointTypeDlg",
     "Select Point Type",
     {"Plus", "X", "Circle", "Box", "OK", "Cancel"},
     GetPointType,
     IDC_PT_PLUS,  // the focus given to its group goes to its marked button
     0,
     {IDC_PT_PLUS},
     1,
     IDC_PT_CIRCLE,
     {IDC_PT_CIRCLE},
     3},
    {"EditTypeDlg",
     "Select Property To Change",
     {"Line Color", "Line Type", "Line Width", "Text Font", "Text Angle", "Text Orientation", "Text Justification",
      "Point Color", "Point Type", "Point Size", "OK", "Cancel"},
     GetEditType,
     PropTextFont,  // the focus given to its group goes to its marked button
     PropTextFont,
     {PropTextFont},
     PropTextFont,
     PropPointSize,
     {PropPointSize},
     PropPointSize},
    {"ElemSnapDlg",
     "Element Snap Mode",
     {"None", "End", "Center", "Point", "OK", "Cancel"},
     GetElemSnap,
     SnapNone,  // the focus given to its group goes to its marked button
     SnapNone,
     {SnapNone},
     SnapNone,
     SnapCenter,
     {SnapCenter},
     SnapCenter},
};

// Every marked button among the ids a dialog can hold.
std::vector<int> MarkedButtons(HWND dialog) {
  std::vector<int> marked;
  // The ids are tried in rising order, so expected lists must be written in that order too. A
  // dialog with only four radio buttons is still asked for all ten ids, and those it lacks have to
  // read as unchecked.
  for (int id = 101; id <= 110; ++id)
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) marked.push_back(id);
  return marked;
}

TEST_F(PropertyDialogs, OpenWithTheCurrentValueMarked) {
  for (const RadioDialogCase& c : radioDialogs) {
    std::vector<int> marked;
    // The answer is set up before the dialog opens, because c.run returns only once the dialog has
    // closed. Whatever needs the dialog's window is therefore read inside the callback and
    // compared later through captured variables.
    Answer([&](HWND dialog) {
      EXPECT_EQ(testing_hook::WindowText(dialog), c.caption);
      EXPECT_EQ(testing_hook::DialogButtonTexts(dialog), c.buttons) << c.name;
      marked = MarkedButtons(dialog);
      EXPECT_TRUE(testing_hook::IsControlFocused(dialog, c.focus)) << c.name;
      Screenshot(dialog, c.name);
      ClickButton(dialog, IDOK);
    });
    int value = c.start;
    EXPECT_EQ(c.run(Main(), &value), 1) << c.name;
    EXPECT_EQ(marked, c.marked) << c.name;
    EXPECT_EQ(value, c.unchanged) << c.name;
  }
}

TEST_F(PropertyDialogs, OkStoresTheChosenButtonAndCancelNothing) {
  for (const RadioDialogCase& c : radioDialogs) {
    // Both rounds make the same click and expect the same marks, so the Cancel round shows a
    // choice that was really made on screen and then not stored.
    for (int button : {IDCANCEL, IDOK}) {
      std::vector<int> marked;
      Answer([&](HWND dialog) {
        ClickButton(dialog, c.click);
        // Lets the messages that follow from the click be handled before the marks are read.
        Pump();
        marked = MarkedButtons(dialog);
        ClickButton(dialog, button);
      });
      int value = c.start;
      EXPECT_EQ(c.run(Main(), &value), button == IDOK ? 1 : 0) << c.name;
      EXPECT_EQ(value, button == IDOK ? c.chosen : c.start) << c.name;
      EXPECT_EQ(marked, c.clicked) << c.name;
    }
  }
}

TEST_F(PropertyDialogs, EscapeCancelsAndEnterConfirms) {
  // Dash-Dot-Dot is chosen before either key is pressed. Enter must store it as 4, while Escape
  // must return 0 and leave the type at its starting 0.
  for (int key : {VK_ESCAPE, VK_RETURN}) {
    Answer([&](HWND dialog) {
      ClickButton(dialog, IDC_LT_DASHDOTDOT);
      testing_hook::PressKey(dialog, key);
    });
    int type = 0;
    EXPECT_EQ(GetLineType(Main(), &type), key == VK_RETURN ? 1 : 0);
    EXPECT_EQ(type, key == VK_RETURN ? 4 : 0);
  }
}

TEST_F(PropertyDialogs, ArrowKeysChooseWithinTheGroup) {
  std::vector<std::vector<int>> steps;
  Answer([&](HWND dialog) {
    SetFocus(GetDlgItem(dialog, IDC_LT_SOLID));
    for (int key : {VK_DOWN, VK_UP, VK_LEFT}) {
      testing_hook::PressKey(dialog, key);
      Pump();
      steps.push_back(MarkedButtons(dialog));
    }
    // The focus moves along with the mark, so after the wrap both are on the last button of the
    // group.
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDC_LT_DASHDOTDOT));
    testing_hook::PressKey(dialog, VK_RETURN);
  });
  int type = 0;
  EXPECT_EQ(GetLineType(Main(), &type), 1);
  // Down to Dash, Up to Solid again, and Left round the group's start.
  const std::vector<std::vector<int>> expected = {{IDC_LT_DASH}, {IDC_LT_SOLID}, {IDC_LT_DASHDOTDOT}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(type, 4);

  // The second dialog records into the same vector, so the line type steps must go first.
  steps.clear();
  Answer([&](HWND dialog) {
    // The dialog opens with Center marked, but the arrow counts from the focused button: Down from
    // Right wraps to Left, whereas Down from Center would have given Right.
    SetFocus(GetDlgItem(dialog, IDC_JUST_RIGHT));
    testing_hook::PressKey(dialog, VK_DOWN);  // round to Left, Vertical untouched
    Pump();
    steps.push_back(MarkedButtons(dialog));
    SetFocus(GetDlgItem(dialog, IDOK));
    testing_hook::PressKey(dialog, VK_RIGHT);  // among the push buttons: no choice
    Pump();
    steps.push_back(MarkedButtons(dialog));
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDCANCEL));
    // Left and Baseline are marked by now, yet Escape has to drop that choice, so the alignment is
    // still 30 afterwards.
    testing_hook::PressKey(dialog, VK_ESCAPE);
  });
  UINT alignment = 24 + 6;
  EXPECT_EQ(GetTextJust(Main(), &alignment), 0);
  const std::vector<std::vector<int>> justExpected = {{IDC_JUST_LEFT, IDC_JUST_BASELINE},
                                                      {IDC_JUST_LEFT, IDC_JUST_BASELINE}};
  EXPECT_EQ(steps, justExpected);
  EXPECT_EQ(alignment, 30u);
}

// --- Previews ------------------------------------------------------------

// Which pixels of a column of the preview are black.
std::string Column(HWND preview, int x) {
  RECT r;
  GetClientRect(preview, &r);
  std::string column;
  // One character for each pixel from top to bottom, '#' for black and '.' for any other colour,
  // so that a line pattern can be checked with plain string searches.
  for (int y = r.top; y < r.bottom; ++y) column += testing_hook::SurfacePixel(preview, x, y) == 0 ? '#' : '.';
  return column;
}

TEST_F(PropertyDialogs, LinePreviewShowsTheChosenType) {
  std::string solid, dashed, beside;
  HWND preview = 0;
  Answer([&](HWND dialog) {
    preview = GetDlgItem(dialog, IDC_LT_PREVIEW);
    solid = Column(preview, 0);
    ClickButton(dialog, IDC_LT_DASH);
    Pump();
    dashed = Column(preview, 0);
    // The line is expected at the left edge of the preview; a column three pixels further in has
    // to stay free of black, which limits how wide the line may be.
    beside = Column(preview, 3);
    Screenshot(dialog, "LineTypeDlg_dash");
    ClickButton(dialog, IDCANCEL);
  });
  int type = 0;
  GetLineType(Main(), &type);
  // Still 0 if the callback never ran or the dialog has no such control; the checks below would
  // then mean nothing.
  ASSERT_NE(preview, 0u);
  EXPECT_EQ(LinePreview, preview);
  // Needed before the next check, since an empty column would equal a string of zero '#' and pass.
  ASSERT_FALSE(solid.empty());
  EXPECT_EQ(solid, std::string(solid.size(), '#'));
  EXPECT_NE(dashed.find('#'), std::string::npos);
  EXPECT_NE(dashed.find('.'), std::string::npos) << "not dashed: " << dashed;
  // Looks for a second change from black to blank after the first. In "##..##.." the first is at 1
  // and the search from 2 finds the next at 5. If there is none at all, npos + 1 wraps to 0 and
  // the second search fails as well.
  EXPECT_NE(dashed.find("#.", dashed.find("#.") + 1), std::string::npos) << "one gap only: " << dashed;
  EXPECT_EQ(beside, std::string(beside.size(), '.'));
}

// Whether a pixel next to (x, y), or it, is black: lines cross or end within a
// pixel of where the arithmetic puts them.
bool BlackNear(HWND preview, int x, int y) {
  // At the preview's left or top edge this block reaches one pixel outside it. Such pixels must
  // not read as black, or the plus and the circle would seem to have a corner.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (testing_hook::SurfacePixel(preview, x + dx, y + dy) == 0) return true;
  return false;
}

TEST_F(PropertyDialogs, PointPreviewDrawsEachMarkerInItsSquare) {
  // Four spots are enough to tell the markers apart: plus and circle differ only at the centre,
  // circle and box only at the corner, and the X is the one that misses the middles of the sides.
  const struct {
    int button;
    bool centre, leftMiddle, topLeft, topMiddle;
  } cases[] = {
      {IDC_PT_PLUS, true, true, false, true},     // plus
      {IDC_PT_X, true, false, true, false},       // X
      {IDC_PT_CIRCLE, false, true, false, true},  // circle
      {IDC_PT_BOX, false, true, true, true},      // box
  };
  for (const auto& c : cases) {
    // The ink bounds start inside out, so the first black pixel sets all four sides. With no black
    // pixel both differences are -10001 and look equal; the four spots then fail instead, as each
    // marker expects at least two of them black.
    RECT r{}, ink{10000, 10000, -1, -1};
    bool centre = false, leftMiddle = false, topLeft = false, topMiddle = false;
    Answer([&](HWND dialog) {
      ClickButton(dialog, c.button);
      Pump();
      HWND preview = GetDlgItem(dialog, IDC_PT_PREVIEW);
      EXPECT_EQ(PointPreview, preview);
      GetClientRect(preview, &r);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          if (testing_hook::SurfacePixel(preview, x, y) == RGB(0, 0, 0))
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
      int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      centre = BlackNear(preview, cx, cy);
      leftMiddle = BlackNear(preview, r.left, cy);
      topLeft = BlackNear(preview, r.left, r.top);
      topMiddle = BlackNear(preview, cx, r.top);
      if (c.button == 103) Screenshot(dialog, "PointTypeDlg_circle");
      ClickButton(dialog, IDCANCEL);
    });
    int type = 1;
    GetPointType(Main(), &type);
    // Also shows that the callback ran: an untouched, all-zero rectangle would pass as square in
    // the next check.
    EXPECT_GT(r.right, 10) << c.button;
    EXPECT_EQ(r.right - r.left, r.bottom - r.top) << "the preview is square";
    EXPECT_EQ(ink.right - ink.left, ink.bottom - ink.top) << c.button << ": the marker is as wide as it is high";
    EXPECT_EQ(centre, c.centre) << c.button;
    EXPECT_EQ(leftMiddle, c.leftMiddle) << c.button;
    EXPECT_EQ(topLeft, c.topLeft) << c.button;
    EXPECT_EQ(topMiddle, c.topMiddle) << c.button;
  }
}

// --- Options commands ----------------------------------------------------

// A point input that counts the cancels it gets.
int cancels = 0;
// Put into SpcMouse as if a point input were under way. A command that ended that input would show
// up as a count above 0 or as another handler in SpcMouse.
LRESULT CountingHandler(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_CANCELINPUT) {
    ++cancels;
    return 0;
  }
  return 1;
}

TEST_F(PropertyDialogs, NumberOptionsKeepOnlyAcceptedValues) {
  // The other options are put back to fixed values at the end; the cursor increment goes back to
  // whatever it was before the test.
  int savedInc = CursorInc;
  // A refused entry is named in a message, the dialog stays open with the
  // focus in its field, and Cancel then keeps the old value.
  const struct {
    UINT command;
    const char* prompt;
    // A row sets either real or integer and leaves the other null; the code below picks the
    // variable by testing real. Start and stored are doubles for both kinds, and the integer start
    // is cast back.
    double* real;
    int* integer;
    double start;
    const char* typed;
    double stored;
    const char* refusal;
  } cases[] = {
      {IDM_LINEWIDTH, "Enter Line Width:", &LineWidth, nullptr, 1.5, "-1", 1.5, "Please enter a number of 0 or more."},
      {IDM_LINEWIDTH, "Enter Line Width:", &LineWidth, nullptr, 1.5, "0", 0.0, nullptr},
      {IDM_POINTSIZE, "Enter Point Size:", &PointSize, nullptr, 2.0, "0", 2.0, "Please enter a number greater than 0."},
      {IDM_POINTSIZE, "Enter Point Size:", &PointSize, nullptr, 2.0, "3.5", 3.5, nullptr},
      {IDM_TEXTANGLE, "Enter Text Angle:", &TextAngle, nullptr, 0.0, "370", 370.0, nullptr},
      {IDM_TEXTANGLE, "Enter Text Angle:", &TextAngle, nullptr, 10.0, "x", 10.0, "Please enter a number."},
      {IDM_TEXTORIENT, "Enter Text Orientation:", &TextOrient, nullptr, 0.0, "-45", -45.0, nullptr},
      {IDM_CURSORINC, "Enter cursor increment:", nullptr, &CursorInc, 5, "0", 5,
       "Please enter a number from 1 to 32767."},
      {IDM_CURSORINC, "Enter cursor increment:", nullptr, &CursorInc, 5, "40000", 5,
       "Please enter a number from 1 to 32767."},
      {IDM_CURSORINC, "Enter cursor increment:", nullptr, &CursorInc, 5, "8", 8, nullptr},
  };
  // The typed "3.5" needs '.' as the decimal sign, so the number format is set here rather than
  // left to the surroundings.
  UseNumbers('.', 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prompt) + " " + c.typed);
    if (c.real)
      *c.real = c.start;
    else
      *c.integer = static_cast<int>(c.start);
    cancels = 0;
    SpcMouse = CountingHandler;
    std::string prompt, refusal;
    bool focused = false;
    // This callback answers two kinds of dialog. When OK is refused, the message box opens while
    // the first call is still at work on the value dialog, so the callback is entered again and
    // the caption tells which one it has. The inner call notes the text and closes the message;
    // the outer one then goes on.
    Answer([&](HWND dialog) {
      if (testing_hook::WindowText(dialog) == szCaption) {  // the refusal
        refusal = testing_hook::DialogStaticTexts(dialog).back();
        ClickButton(dialog, IDOK);
        return;
      }
      prompt = testing_hook::DialogItemText(dialog, IDC_INPUT_PROMPT);
      testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, c.typed);
      ClickButton(dialog, IDOK);
      Pump();                       // a refusal comes and goes
      // An accepted value has closed the dialog, so its handle must not be used further. This also
      // leaves focused false, as expected for rows without a refusal.
      if (refusal.empty()) return;  // OK ended the dialog
      focused = IsWindow(dialog) && testing_hook::IsControlFocused(dialog, IDC_INPUT_VALUE);
      ClickButton(dialog, IDCANCEL);
    });
    // SendMessage returns only after the command has finished, dialogs included, so the results
    // can be checked straight away.
    SendMessage(Main(), WM_COMMAND, c.command, 0);
    EXPECT_EQ(prompt, c.prompt);
    EXPECT_EQ(refusal, c.refusal ? c.refusal : "");
    EXPECT_EQ(focused, c.refusal != nullptr) << "a refused entry keeps the dialog, its focus in the field";
    EXPECT_DOUBLE_EQ(c.real ? *c.real : *c.integer, c.stored);
    EXPECT_EQ(cancels, 0) << "an option command ended the point input";
    EXPECT_EQ(SpcMouse, CountingHandler);
  }
  // These are globals of the program and would carry over into later tests.
  LineWidth = 0.0;
  PointSize = 2.0;
  TextAngle = TextOrient = 0.0;
  CursorInc = savedInc;
}

// Every value dialog that needs a number says so for "abc", keeps its
// dialog open with the focus in the field, and Cancel still cancels.
TEST_F(PropertyDialogs, EveryValueDialogAsksForANumberInsteadOfLetters) {
  const struct {
    UINT command;
    int field;
    double* real;
    int* integer;
  } cases[] = {
      {IDM_LINEWIDTH, IDC_INPUT_VALUE, &LineWidth, nullptr},   {IDM_TEXTANGLE, IDC_INPUT_VALUE, &TextAngle, nullptr},
      {IDM_TEXTORIENT, IDC_INPUT_VALUE, &TextOrient, nullptr}, {IDM_POINTSIZE, IDC_INPUT_VALUE, &PointSize, nullptr},
      {IDM_CURSORINC, IDC_INPUT_VALUE, nullptr, &CursorInc},   {IDM_PLOTSCALE, IDC_SCALE_VALUE, &PlotScale, nullptr},
  };
  UseNumbers('.', 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // No start value is set here: whatever the option holds at this point must still be there
    // after Cancel.
    const double before = c.real ? *c.real : *c.integer;
    // A list rather than one string, so that a message shown twice fails the comparison below.
    std::vector<std::string> refusals;
    bool focused = false;
    Answer([&](HWND dialog) {
      if (testing_hook::WindowText(dialog) == szCaption) {
        refusals.push_back(testing_hook::DialogStaticTexts(dialog).back());
        if (c.command == IDM_POINTSIZE) Screenshot(dialog, "value_dialog_not_a_number");
        ClickButton(dialog, IDOK);
        return;
      }
      testing_hook::TypeIntoField(dialog, c.field, "abc");
      ClickButton(dialog, IDOK);
      Pump();
      focused = IsWindow(dialog) && testing_hook::IsControlFocused(dialog, c.field);
      ClickButton(dialog, IDCANCEL);
    });
    SendMessage(Main(), WM_COMMAND, c.command, 0);
    EXPECT_EQ(refusals, std::vector<std::string>{"Please enter a number."});
    EXPECT_TRUE(focused);
    EXPECT_EQ(c.real ? *c.real : *c.integer, before) << "Cancel keeps the value";
  }
}

TEST_F(PropertyDialogs, DialogOptionsStoreTheChoice) {
  const struct {
    UINT command;
    int* value;
    int start;
    int click;
    int stored;
  } cases[] = {
      {IDM_LINETYPE, &LineType, 0, IDC_LT_DASHDOT, 3},
      {IDM_POINTTYPE, &PointType, 1, IDC_PT_BOX, 4},
      {IDM_TEXTJUST, reinterpret_cast<int*>(&TextJust), 0, IDC_JUST_BOTTOM, 8},
  };
  for (const auto& c : cases) {
    *c.value = c.start;
    cancels = 0;
    SpcMouse = CountingHandler;
    Answer([&](HWND dialog) {
      ClickButton(dialog, c.click);
      ClickButton(dialog, IDOK);
    });
    SendMessage(Main(), WM_COMMAND, c.command, 0);
    // Expected to be 1 in each round, so the count has to start afresh with each answer and not
    // run on through the loop.
    EXPECT_EQ(Opened(), 1);
    EXPECT_EQ(*c.value, c.stored) << c.command;
    EXPECT_EQ(cancels, 0);
    *c.value = 0;
  }
  PointType = 0;
}

TEST_F(PropertyDialogs, TrueTypeOnlyTogglesWithItsCheckMark) {
  // Set directly, without the menu, so the check mark is looked at only after a command has run.
  // Two commands cover both directions and bring the setting back to 1.
  TTOnly = 1;
  HMENU menu = GetMenu(Main());
  SendMessage(Main(), WM_COMMAND, IDM_TTONLY, 0);
  EXPECT_EQ(TTOnly, 0);
  EXPECT_EQ(GetMenuState(menu, IDM_TTONLY, MF_BYCOMMAND) & MF_CHECKED, 0u);
  SendMessage(Main(), WM_COMMAND, IDM_TTONLY, 0);
  EXPECT_EQ(TTOnly, 1);
  EXPECT_EQ(GetMenuState(menu, IDM_TTONLY, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(PropertyDialogs, PlotScaleCommandEditsTheScaleOnly) {
  ScopedProfile profile("");
  PlotScale = 100.0;
  // 9 is none of the button states, so the check below fails if the callback never ran.
  UINT fit = 9;
  Answer([&](HWND dialog) {
    fit = IsDlgButtonChecked(dialog, IDFITTOPAGE);
    testing_hook::TypeIntoField(dialog, IDC_SCALE_VALUE, "25");
    ClickButton(dialog, IDOK);
  });
  SendMessage(Main(), WM_COMMAND, IDM_PLOTSCALE, 0);
  // The fit-to-page box is expected in its third state, neither checked nor unchecked, when the
  // dialog is opened for the scale alone.
  EXPECT_EQ(fit, BST_INDETERMINATE);
  EXPECT_DOUBLE_EQ(PlotScale, 25.0);
  PlotScale = 100.0;
}

}  // namespace
