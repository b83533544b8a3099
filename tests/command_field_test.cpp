// The command line in the main window, typed into with real key presses:
// what it takes, what keeps its old meaning while it is empty, and the
// recalled lines that survive a restart.
#include "app/command_field.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/scoped_profile.h"
#include "tests/test_support.h"

namespace {

class CommandField : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    ESnapMode = SnapNone;
    ASSERT_TRUE(test_support::StartProgram());
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
  }
  void TearDown() override {
    EndTypedCommand(hMainWnd);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    test_support::StopProgram();
  }

  // Types text as keys: letters and digits by their virtual keys, the rest
  // as the characters of keys that have none.
  void Keys(const std::string& text) {
    for (char c : text) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool named = (upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
      testing_hook::PressKey(hMainWnd, named ? static_cast<UINT>(c == ' ' ? VK_SPACE : upper) : 0, 0,
                             std::string(1, c));
    }
    Pump();
  }
  void Press(UINT key, int modifiers = testing_hook::NoModifier) {
    testing_hook::PressKey(hMainWnd, key, modifiers);
    Pump();
  }
  int Lines() {
    int count = 0;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      count += !e->GetDelete() && e->GetType() == TypeLine;
    return count;
  }
  LineElem* LastLine() {
    LineElem* last = nullptr;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      if (e->GetType() == TypeLine) last = static_cast<LineElem*>(e);
    return last;
  }
};

TEST_F(CommandField, KeysTypeACommandAndItsPointsExactly) {
  Keys("l");
  EXPECT_EQ(CommandFieldText(), "l");
  Press(VK_RETURN);
  EXPECT_EQ(CommandFieldText(), "");
  EXPECT_STREQ(GetPromptLine(0), "Select first end point of line") << "the menu's prompt";
  Keys("0.1,0.2");
  Press(VK_RETURN);
  Keys("@100,0 ");  // Space submits too
  Keys("@0,50");
  Press(VK_RETURN);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(LastLine()->GetEndPoint().GetX(), 0.1 + 100);
  EXPECT_EQ(LastLine()->GetEndPoint().GetY(), 0.2 + 50);
  // Escape ends the chain as it always did.
  Press(VK_ESCAPE);
  EXPECT_EQ(SpcMouse, nullptr);
}

TEST_F(CommandField, WhileItHoldsTextTheKeysEditItAndOtherwiseKeepTheirMeaning) {
  Command(IDM_LINE);
  POINT before;
  GetCursorPos(&before);
  Keys("12x");
  // Backspace (the Change accelerator's character) and Delete edit, the
  // arrows move in the text, not the pointer.
  testing_hook::PressKey(hMainWnd, VK_BACK, 0);
  Pump();
  EXPECT_EQ(CommandFieldText(), "12");
  Press(VK_LEFT);
  Press(VK_DELETE);
  EXPECT_EQ(CommandFieldText(), "1");
  POINT after;
  GetCursorPos(&after);
  EXPECT_EQ(after.x, before.x);
  Press(VK_ESCAPE);
  EXPECT_EQ(CommandFieldText(), "");
  EXPECT_NE(SpcMouse, nullptr) << "Escape on text only clears it";
  Press(VK_ESCAPE);
  EXPECT_EQ(SpcMouse, nullptr);
  // Empty, Backspace is the Change accelerator again: with a selection for
  // Change to work on, its dialog opens.
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  Location c1(-1, -1), c2(11, 1);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  answers_.push_back([](HWND dialog) { EXPECT_TRUE(testing_hook::ClickButton(dialog, IDCANCEL)); });
  testing_hook::PressKey(hMainWnd, VK_BACK, 0);
  Pump();
  EXPECT_TRUE(answers_.empty()) << "Backspace on an empty command line did not open Change";
}

TEST_F(CommandField, SpaceOnAnEmptyLineRepeatsTheLastCommandAndUnknownWordsAreSaid) {
  Keys("circle 5,5 2 ");
  EXPECT_STREQ(GetPromptLine(0), "Select center point of circle") << "the next circle";
  Keys(" ");  // an empty answer ends the command
  EXPECT_EQ(SpcMouse, nullptr);
  Keys(" ");  // and with none running, Space starts the last one again
  EXPECT_STREQ(GetPromptLine(0), "Select center point of circle");
  Press(VK_ESCAPE);
  Keys("frob");
  Press(VK_RETURN);
  EXPECT_STREQ(GetPromptLine(2), "Unknown command: frob");
}

TEST_F(CommandField, RecalledLinesSurviveARestart) {
  ScopedProfile profile("");
  test_support::StopProgram();
  ASSERT_TRUE(test_support::StartProgram());
  Keys("po");
  Press(VK_RETURN);
  for (int i = 0; i < COMMAND_HISTORY_MAX + 5; ++i) {
    Keys(std::to_string(i) + ",0");
    Press(VK_RETURN);
  }
  test_support::StopProgram();
  ASSERT_TRUE(test_support::StartProgram());
  ASSERT_EQ(CommandHistory().size(), static_cast<size_t>(COMMAND_HISTORY_MAX));
  EXPECT_EQ(CommandHistory().back(), "5,0") << "the oldest kept";
  Command(IDM_POINT);
  Press(VK_UP, testing_hook::Control);
  EXPECT_EQ(CommandFieldText(), std::to_string(COMMAND_HISTORY_MAX + 4) + ",0");
  Press(VK_UP, testing_hook::Control);
  Press(VK_UP, testing_hook::Control);
  Press(VK_DOWN, testing_hook::Control);
  EXPECT_EQ(CommandFieldText(), std::to_string(COMMAND_HISTORY_MAX + 3) + ",0");
  Press(VK_RETURN);
  Element* point = drawing->GetCurrFigure()->GetFirstElement();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(static_cast<DwgElement*>(point)->GetPosition().GetX(), COMMAND_HISTORY_MAX + 3.0);
}

}  // namespace
