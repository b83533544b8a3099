// The value-entry dialogs answered through their real controls: the prompt
// built in memory, the coordinate dialog and the plot-scale dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "resources/resources.h"
#include "tests/dialog_fixture.h"
#include "tests/scoped_profile.h"

namespace {

using testing_hook::ClickButton;
using testing_hook::DialogItemText;
using testing_hook::TypeIntoField;

using ValueDialogs = ProgramWindow;

// --- The prompt dialog ---------------------------------------------------

TEST_F(ValueDialogs, GetRealShowsAndReadsTheRegionalSeparator) {
  // The profile has to be in place before DoInitNumFmt is told of a settings change, as that call
  // picks up the comma and the three digits. They turn 2.5 into "2,500" on the way out and "3,75"
  // into 3.75 on the way back.
  ScopedProfile profile("[intl]\nsDecimal=,\niDigits=3\n");
  DoInitNumFmt(Main(), WM_WININICHANGE, 0, 0);
  std::string shown;
  // The dialog functions are modal, so the answer is registered before the call that opens the
  // dialog. Checks on live controls belong inside the callback; the returned value can be checked
  // only after it.
  Answer([&](HWND dialog) {
    shown = DialogItemText(dialog, IDC_INPUT_VALUE);
    EXPECT_EQ(DialogItemText(dialog, IDC_INPUT_PROMPT), "Enter Line Width:");
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDC_INPUT_VALUE));
    Screenshot(dialog, "GetString");
    TypeIntoField(dialog, IDC_INPUT_VALUE, "3,75");
    ClickButton(dialog, IDOK);
  });
  double value = 2.5;
  EXPECT_EQ(GetReal(Main(), "Enter Line Width:", &value), 1);
  EXPECT_EQ(shown, "2,500");
  EXPECT_DOUBLE_EQ(value, 3.75);
}

TEST_F(ValueDialogs, GetRealWithoutANumberChangesNothing) {
  UseNumbers('.', 3);
  // None of these entries holds a digit. OK then gives 0, the same result as a cancel, and the
  // caller's 4.25 is left alone. The count of one dialog shows that this prompt does not ask
  // again, unlike the coordinate and plot-scale dialogs.
  for (const char* typed : {"", "abc", "   ", ","}) {
    Answer([&](HWND dialog) {
      TypeIntoField(dialog, IDC_INPUT_VALUE, typed);
      ClickButton(dialog, IDOK);
    });
    double value = 4.25;
    EXPECT_EQ(GetReal(Main(), "Enter Point Size:", &value), 0) << '"' << typed << '"';
    EXPECT_DOUBLE_EQ(value, 4.25) << '"' << typed << '"';
    EXPECT_EQ(Opened(), 1);
  }
}

TEST_F(ValueDialogs, GetIntReadsTheLeadingIntegerAndCancelKeepsTheValue) {
  // Reading stops at the first character that cannot belong to the integer, so "12abc" gives 12,
  // and leading blanks are skipped. A number too large for an int is refused, not cut down to fit.
  // Wherever the result is 0 the value stays 5.
  const struct {
    const char* typed;
    int button;
    int result;
    int value;
  } cases[] = {
      {"12abc", IDOK, 1, 12}, {" -40", IDOK, 1, -40}, {"7", IDCANCEL, 0, 5},
      {"abc", IDOK, 0, 5},    {"", IDOK, 0, 5},       {"99999999999", IDOK, 0, 5},  // beyond an int
  };
  for (const auto& c : cases) {
    std::string shown;
    Answer([&](HWND dialog) {
      shown = DialogItemText(dialog, IDC_INPUT_VALUE);
      TypeIntoField(dialog, IDC_INPUT_VALUE, c.typed);
      ClickButton(dialog, c.button);
    });
    int value = 5;
    EXPECT_EQ(GetInt(Main(), "Enter cursor increment:", &value), c.result) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(shown, "5");
  }
}

TEST_F(ValueDialogs, EnterConfirmsAndEscapeCancelsFromTheField) {
  const struct {
    UINT key;
    int modifiers;  // Keypad: the keypad's Enter
    int result;
    int value;
  } cases[] = {{VK_RETURN, 0, 1, 9}, {VK_RETURN, testing_hook::Keypad, 1, 9}, {VK_ESCAPE, 0, 0, 3}};
  for (const auto& c : cases) {
    // The field already holds "9" when the key arrives, so Enter must return 9 while Escape must
    // discard it and leave 3.
    Answer([&](HWND dialog) {
      TypeIntoField(dialog, IDC_INPUT_VALUE, "9");
      testing_hook::PressKey(dialog, c.key, c.modifiers);
    });
    int value = 3;
    EXPECT_EQ(GetInt(Main(), "Enter cursor increment:", &value), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
}

TEST_F(ValueDialogs, TypingReplacesTheValueTheDialogOpensWith) {
  Answer([&](HWND dialog) {
    // Single key presses are used to show that the opening text is selected. If it were not, the 8
    // would join the 5 and give 58 or 85.
    testing_hook::PressKey(dialog, '8', testing_hook::NoModifier, "8");
    testing_hook::PressKey(dialog, VK_RETURN);
  });
  int value = 5;
  EXPECT_EQ(GetInt(Main(), "Enter cursor increment:", &value), 1);
  EXPECT_EQ(value, 8);

  UseNumbers('.', 3);
  Answer([&](HWND dialog) {
    testing_hook::PressKey(dialog, '2', testing_hook::NoModifier, "2");
    // Tab must also select the text of the field it enters. Otherwise the 3 would be added to the
    // "0.000" already there, giving 30 or 0.0003 instead of 3.
    testing_hook::PressKey(dialog, VK_TAB);
    testing_hook::PressKey(dialog, '3', testing_hook::NoModifier, "3");
    testing_hook::PressKey(dialog, VK_RETURN);
  });
  Location location;
  EXPECT_EQ(GetLocation(Main(), &location), 1);
  EXPECT_DOUBLE_EQ(location.GetX(), 2.0);
  EXPECT_DOUBLE_EQ(location.GetY(), 3.0);
}

TEST_F(ValueDialogs, TabMovesFromTheFieldToTheButtons) {
  Answer([&](HWND dialog) {
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDC_INPUT_VALUE));
    // The tab order is the field, OK, then Cancel. Enter afterwards acts on the button with the
    // focus, not on OK, so the result is 0 and the value stays 3.
    testing_hook::PressKey(dialog, VK_TAB);
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDOK));
    testing_hook::PressKey(dialog, VK_TAB);
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDCANCEL));
    // Enter on the focused Cancel button cancels.
    testing_hook::PressKey(dialog, VK_RETURN);
  });
  int value = 3;
  EXPECT_EQ(GetInt(Main(), "Enter cursor increment:", &value), 0);
  EXPECT_EQ(Opened(), 1);
}

TEST_F(ValueDialogs, TheFieldKeepsAtMost127Characters) {
  Answer([&](HWND dialog) {
    TypeIntoField(dialog, IDC_INPUT_VALUE, std::string(200, 'w'));
    ClickButton(dialog, IDOK);
  });
  // 129 bytes take 128 characters and the terminating zero. The field stops at 127, so even an
  // overlong entry fits.
  char value[129] = "start";
  EXPECT_EQ(GetString(Main(), "Text:", value), 1);
  EXPECT_EQ(std::string(value), std::string(127, 'w'));
}

TEST_F(ValueDialogs, PromptsUpTo128CharactersOnly) {
  Answer([&](HWND dialog) { ClickButton(dialog, IDOK); });
  char value[129] = "v";
  // Leaves other text in the shared buffer to show that the dialog opens with the caller's value.
  // If the old contents were used, "left over" would come back instead of "v".
  std::strcpy(InputBuffer, "left over");
  EXPECT_EQ(GetString(Main(), std::string(128, 'p').c_str(), value), 1);
  EXPECT_EQ(Opened(), 1);
  EXPECT_STREQ(value, "v") << "OK at once returns the value shown";

  // No dialog is expected from the next two calls, but an answer is set all the same, so that one
  // opened by mistake would be closed and counted and would not wait for input.
  Answer([&](HWND dialog) { ClickButton(dialog, IDOK); });
  EXPECT_EQ(GetString(Main(), std::string(129, 'p').c_str(), value), 0);
  // The value has the same limit as the prompt: 129 characters are refused with 0 before a dialog
  // opens, and the text is not touched.
  std::string longValue(129, 'v');
  EXPECT_EQ(GetString(Main(), "Text:", longValue.data()), 0);
  EXPECT_EQ(Opened(), 0) << "a refused prompt showed a dialog";
  EXPECT_EQ(longValue, std::string(129, 'v'));
}

TEST_F(ValueDialogs, TheDialogIsSizedToItsPrompt) {
  // A 20-character prompt: 190 units wide, the field at x 115; the prompt is
  // 100 units wide, which gives the size of a unit in pixels.
  RECT client{}, prompt{}, field{}, ok{};
  // The rectangles are taken while the dialog exists and compared after it has closed. Cancel is
  // enough, since the value entered does not matter here.
  Answer([&](HWND dialog) {
    client = testing_hook::DialogClientRect(dialog);
    prompt = testing_hook::ControlRect(dialog, IDC_INPUT_PROMPT);
    field = testing_hook::ControlRect(dialog, IDC_INPUT_VALUE);
    ok = testing_hook::ControlRect(dialog, IDOK);
    ClickButton(dialog, IDCANCEL);
  });
  int value = 0;
  GetInt(Main(), "Enter the new value:", &value);
  ASSERT_EQ(Opened(), 1);
  // A horizontal dialog unit is a quarter of the base width, so 100 units divided by 25 give the
  // pixels in four units. If the prompt is 200 pixels wide this is 8, and the dialog must be 190 *
  // 8 / 4 = 380 pixels wide with the field at 230.
  const int perFourUnits = (prompt.right - prompt.left) / 25;
  // With a result of 0 the expected sizes below would all be 0 as well and prove nothing, so the
  // test stops here.
  ASSERT_GT(perFourUnits, 0);
  EXPECT_EQ(client.right - client.left, 190 * perFourUnits / 4);
  EXPECT_EQ(field.left, 115 * perFourUnits / 4);
  EXPECT_EQ(field.right - field.left, 65 * perFourUnits / 4);
  EXPECT_EQ(prompt.left, 9 * perFourUnits / 4);
  EXPECT_EQ(ok.left, 26 * perFourUnits / 4);
  EXPECT_LT(ok.top, client.bottom);
}

// --- The coordinate dialog -----------------------------------------------

TEST_F(ValueDialogs, CoordinateDialogStartsAtZeroAndReturnsEachButton) {
  UseNumbers(',', 2);
  // These globals and the location passed in, 7 and 8, all differ from zero. The "0,00" expected
  // in both fields therefore cannot have come from any of them.
  TypedX = 5.0;
  TypedY = 6.0;
  const struct {
    int button;
    int result;
    double x, y;
  } cases[] = {{IDEND, IDEND, 7.0, 8.0}, {IDCANCEL, 2, 7.0, 8.0}, {IDOK, 1, 1.5, -2.0}};
  // The same entries are typed on every pass, but only OK stores them, turning "1,5" and "-2" into
  // 1.5 and -2. The other two buttons leave the location at 7 and 8 and are told apart by their
  // results.
  for (const auto& c : cases) {
    std::string x, y;
    Answer([&](HWND dialog) {
      x = DialogItemText(dialog, IDC_LOC_X);
      y = DialogItemText(dialog, IDC_LOC_Y);
      EXPECT_EQ(testing_hook::WindowText(dialog), "Coordinate Input");
      EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDC_LOC_X));
      if (c.button == IDOK) Screenshot(dialog, "LOC_DLG");
      TypeIntoField(dialog, IDC_LOC_X, "1,5");
      TypeIntoField(dialog, IDC_LOC_Y, "-2");
      ClickButton(dialog, c.button);
    });
    Location location(7.0, 8.0);
    EXPECT_EQ(GetLocation(Main(), &location), c.result);
    EXPECT_EQ(x, "0,00");
    EXPECT_EQ(y, "0,00");
    EXPECT_DOUBLE_EQ(location.GetX(), c.x);
    EXPECT_DOUBLE_EQ(location.GetY(), c.y);
  }
}

TEST_F(ValueDialogs, CoordinateDialogAsksAgainForAFieldThatIsNoNumber) {
  UseNumbers('.', 3);
  std::string warning;
  Answer([&](HWND dialog) {
    // The callback runs for every dialog that opens, the warning included, and that happens while
    // the first run is still busy with the coordinate dialog. The title tells them apart; without
    // this branch the warning would be treated as the coordinate dialog.
    if (testing_hook::WindowText(dialog) != "Coordinate Input") {
      warning = testing_hook::DialogStaticTexts(dialog).back();
      Screenshot(dialog, "LOC_DLG_not_a_number");
      ClickButton(dialog, IDOK);
      return;
    }
    TypeIntoField(dialog, IDC_LOC_X, "abc");
    ClickButton(dialog, IDOK);
    Pump();  // the warning comes and goes; the dialog stays
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(testing_hook::IsControlFocused(dialog, IDC_LOC_X));
    TypeIntoField(dialog, IDC_LOC_X, "4");
    ClickButton(dialog, IDOK);
  });
  Location location(7.0, 8.0);
  EXPECT_EQ(GetLocation(Main(), &location), 1);
  EXPECT_EQ(warning, "Please enter a number.");
  EXPECT_DOUBLE_EQ(location.GetX(), 4.0);
  // Y was never typed, so it comes from the zero the field opened with and not from the 8 in the
  // location.
  EXPECT_DOUBLE_EQ(location.GetY(), 0.0);
}

// --- The plot-scale dialog -----------------------------------------------

TEST_F(ValueDialogs, PlotScaleInCentimetres) {
  ScopedProfile profile("[intl]\niMeasure=0\n");
  DoInitNumFmt(Main(), WM_WININICHANGE, 0, 0);
  std::string label, shown;
  Answer([&](HWND dialog) {
    label = DialogItemText(dialog, IDC_SCALE_PROMPT);
    shown = DialogItemText(dialog, IDC_SCALE_VALUE);
    Screenshot(dialog, "PlotScale_metric");
    TypeIntoField(dialog, IDC_SCALE_VALUE, "50");
    ClickButton(dialog, IDOK);
  });
  // The scale is kept in inches and shown in centimetres: 254 / 2.54 = 100 in the field, and the
  // 50 typed comes back as 50 * 2.54 = 127.
  double scale = 254.0;
  EXPECT_EQ(GetPlotScale(Main(), 1, &scale), 1);
  EXPECT_EQ(label, "Plot Scale: 1 cm =");
  EXPECT_EQ(shown, "100.000");
  EXPECT_DOUBLE_EQ(scale, 127.0);
}

TEST_F(ValueDialogs, PlotScaleInInches) {
  // An empty profile names no measurement system, and the dialog then works in inches. Nothing is
  // converted: 100 is shown as it is and 48 is stored as 48.
  ScopedProfile profile("");
  DoInitNumFmt(Main(), WM_WININICHANGE, 0, 0);
  std::string label, shown;
  Answer([&](HWND dialog) {
    label = DialogItemText(dialog, IDC_SCALE_PROMPT);
    shown = DialogItemText(dialog, IDC_SCALE_VALUE);
    EXPECT_EQ(testing_hook::WindowText(dialog), "Enter Plot Scale");
    Screenshot(dialog, "PlotScale");
    TypeIntoField(dialog, IDC_SCALE_VALUE, "48");
    ClickButton(dialog, IDOK);
  });
  double scale = 100.0;
  EXPECT_EQ(GetPlotScale(Main(), 1, &scale), 1);
  EXPECT_EQ(label, "Plot Scale:  1inch =");
  EXPECT_EQ(shown, "100.000");
  EXPECT_DOUBLE_EQ(scale, 48.0);
}

TEST_F(ValueDialogs, PlotScaleAsksAgainForWhatIsNotAPositiveNumber) {
  // The last row is a valid double until it is converted: 1e308 * 2.54 is above the largest
  // double, about 1.8e308. The check must therefore look at the converted scale as well as at the
  // number typed.
  const struct {
    const char* profile;
    const char* typed;
    const char* refusal;
  } cases[] = {
      {"", "0", "Please enter a number greater than 0."},
      {"", "-3", "Please enter a number greater than 0."},
      {"", "abc", "Please enter a number."},
      {"", "", "Please enter a number."},
      // in centimetres the entry is scaled to inches, beyond a double
      {"[intl]\niMeasure=0\n", "1e308", "Please enter a smaller number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ScopedProfile profile(c.profile);
    std::string refusal;
    bool keptOpen = false;
    Answer([&](HWND dialog) {
      // A box titled with szCaption is the refusal, which has to be closed before the scale dialog
      // can go on. Its text is kept for the comparison after the call.
      if (testing_hook::WindowText(dialog) == szCaption) {
        refusal = testing_hook::DialogStaticTexts(dialog).back();
        ClickButton(dialog, IDOK);
        return;
      }
      TypeIntoField(dialog, IDC_SCALE_VALUE, c.typed);
      ClickButton(dialog, IDOK);
      Pump();
      // Read after Pump, when the refusal has been closed. The dialog must still be open with the
      // focus back in the field. The Cancel that follows is what ends the call, hence the result 2
      // and the scale left at 100.
      keptOpen = IsWindow(dialog) && testing_hook::IsControlFocused(dialog, IDC_SCALE_VALUE);
      ClickButton(dialog, IDCANCEL);
    });
    double scale = 100.0;
    EXPECT_EQ(GetPlotScale(Main(), 1, &scale), 2);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_TRUE(keptOpen);
    EXPECT_DOUBLE_EQ(scale, 100.0);
  }
}

TEST_F(ValueDialogs, PlotScaleCheckBoxesAreGrayedAndInertWithoutOptions) {
  ScopedProfile profile("");
  ReverseTextAngle = 0;
  // IsDlgButtonChecked answers 0, 1 or 2 for these boxes, so a 9 left over means that the callback
  // did not run.
  UINT fit = 9, reverse = 9;
  Answer([&](HWND dialog) {
    ClickButton(dialog, IDFITTOPAGE);
    ClickButton(dialog, IDC_SCALE_REVERSE);
    Pump();
    fit = IsDlgButtonChecked(dialog, IDFITTOPAGE);
    reverse = IsDlgButtonChecked(dialog, IDC_SCALE_REVERSE);
    Screenshot(dialog, "PlotScale_grayed");
    ClickButton(dialog, IDOK);
  });
  double scale = 100.0;
  // The 0 passed here switches the two options off. Both boxes then show the indeterminate state,
  // and clicking them changes neither that state nor ReverseTextAngle. OK returns 1, not the
  // fit-to-page result.
  EXPECT_EQ(GetPlotScale(Main(), 0, &scale), 1);
  EXPECT_EQ(fit, BST_INDETERMINATE);
  EXPECT_EQ(reverse, BST_INDETERMINATE);
  EXPECT_EQ(ReverseTextAngle, 0);
}

TEST_F(ValueDialogs, FitToPageReturns102AndKeepsTheScale) {
  ScopedProfile profile("");
  // Set before the dialog opens, because the reverse box takes its first state from this global: 1
  // shows it checked.
  ReverseTextAngle = 1;
  UINT fitBefore = 9, reverseBefore = 9, fitAfter = 9;
  Answer([&](HWND dialog) {
    fitBefore = IsDlgButtonChecked(dialog, IDFITTOPAGE);
    reverseBefore = IsDlgButtonChecked(dialog, IDC_SCALE_REVERSE);
    // A valid new scale is typed to show that it is ignored. With the fit box checked, OK returns
    // IDFITTOPAGE in place of 1 and the caller's 100 is not replaced by 20.
    TypeIntoField(dialog, IDC_SCALE_VALUE, "20");
    ClickButton(dialog, IDFITTOPAGE);
    Pump();
    fitAfter = IsDlgButtonChecked(dialog, IDFITTOPAGE);
    ClickButton(dialog, IDOK);
  });
  double scale = 100.0;
  EXPECT_EQ(GetPlotScale(Main(), 1, &scale), IDFITTOPAGE);
  EXPECT_DOUBLE_EQ(scale, 100.0);
  EXPECT_EQ(fitBefore, BST_UNCHECKED);
  EXPECT_EQ(reverseBefore, BST_CHECKED);
  EXPECT_EQ(fitAfter, BST_CHECKED);
  // The global outlives the test, so it is put back for the tests that follow. The checks above
  // are EXPECTs, which do not leave the test when they fail, so this line is still reached.
  ReverseTextAngle = 0;
}

TEST_F(ValueDialogs, ReverseTextAnglesChangesAtOnceEvenOnCancel) {
  ScopedProfile profile("");
  ReverseTextAngle = 0;
  UINT shown = 9;
  Answer([&](HWND dialog) {
    // The click itself writes to ReverseTextAngle, without waiting for OK. Cancel therefore
    // returns 2 and keeps the scale, but the global stays at 1.
    ClickButton(dialog, IDC_SCALE_REVERSE);
    Pump();
    shown = IsDlgButtonChecked(dialog, IDC_SCALE_REVERSE);
    ClickButton(dialog, IDCANCEL);
  });
  double scale = 100.0;
  EXPECT_EQ(GetPlotScale(Main(), 1, &scale), 2);
  EXPECT_EQ(ReverseTextAngle, 1);
  EXPECT_EQ(shown, BST_CHECKED);
  ReverseTextAngle = 0;
}

}  // namespace
