// The Dimension menu's commands typed as a script types them: the texts in
// two regional formats, one undo and one redo step each (the saved file
// the same byte for byte), world sizes at two plot scales, the replacement
// text, bad input that changes nothing, and the style dialog answered
// through its controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dimension_menu.h"
#include "commands/typed_commands.h"
#include "input/num_fmt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

class Dimensions : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    ESnapMode = SnapNone;
    sDecChar = '.';
    iDecDigits = 3;
    PlotScale = 100.0;
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_FALSE(folder_.Path().empty());
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
    TypedInScript = true;
    SetDimStyle(DimStyle{});
  }
  void TearDown() override {
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    sDecChar = '.';
    PlotScale = 100.0;
    SetDimStyle(DimStyle{});
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    test_support::StopProgram();
  }

  void TypeAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      TypedResult result = SubmitTypedLine(hMainWnd, line);
      Pump();
      EXPECT_TRUE(result.ok) << line << ": " << result.message;
    }
  }
  std::vector<DwgElement*> Elements() {
    std::vector<DwgElement*> shown;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      if (!e->GetDelete()) shown.push_back(static_cast<DwgElement*>(e));
    return shown;
  }
  int Count() { return static_cast<int>(Elements().size()); }
  // The last text made, or null.
  TextElem* LastText() {
    TextElem* last = nullptr;
    for (DwgElement* e : Elements())
      if (e->GetType() == TypeText) last = static_cast<TextElem*>(e);
    return last;
  }
  std::string LastTextString() {
    TextElem* text = LastText();
    char buffer[String::MaxLength + 2] = "";
    if (text && text->GetText()) text->GetText()->GetString(buffer);
    return buffer;
  }
  std::string Saved(const std::string& name) {
    const std::string path = folder_.File(name);
    TypeAll({"SAVEAS " + path});
    return file_bytes::Get(path);
  }

  fixtures::TempFolder folder_{"dimension_commands_test"};
};

// Lines typed for the separator: a decimal comma takes ';' between x and y.
std::vector<std::string> InFormat(std::vector<std::string> lines, char separator) {
  if (separator == '.') return lines;
  for (std::string& line : lines) {
    for (char& c : line) c = c == ',' ? ';' : c == '.' ? ',' : c;
  }
  return lines;
}

struct Case {
  const char* name;
  std::vector<std::string> setup;  // elements to measure
  std::vector<std::string> lines;  // the command and its answers
  int made;                        // elements the command makes
  std::string text;                // with '.' as the separator
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"linear", {}, {"DLI", "0,0", "10,0", "5,40"}, 10, "10.00"},
      {"aligned", {}, {"DAL", "0,0", "3,4", "-31.4,24.8"}, 10, "5.00"},
      {"radius", {"CIRCLE 50,50 55,50"}, {"DRA", "55,50", "70,50"}, 5, "R5.00"},
      {"diameter",
       {"CIRCLE 50,50 55,50"},
       {"DDI", "50,55", "50,52"},
       8,
       "\xD8"
       "10.00"},
      {"angular", {"L 100,0 110,0", "", "L 100,0 100,10", ""}, {"DAN", "105,0", "100,5", "130,130"}, 10, "90.00\xB0"},
      {"continue", {"DLI 0,0 10,0 5,40"}, {"DCO", "25,0", ""}, 10, "15.00"},
      {"baseline", {"DLI 0,0 10,0 5,40"}, {"DBA", "30,0", ""}, 10, "30.00"},
      {"leader", {}, {"LE", "0,0", "10,10", "20,10", "", "Note: see detail 3"}, 6, "Note: see detail 3"},
  };
  return cases;
}

// Each command's text in either format, made as one undo step that undoes
// and redoes whole.
TEST_F(Dimensions, EachKindIsOneUndoAndOneRedoStepInEitherFormat) {
  for (const char separator : {'.', ','}) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + " with '" + separator + "'");
      sDecChar = separator;
      SaveFlag = 0;
      TypeAll({"NEW"});
      TypeAll(InFormat(c.setup, separator));
      const int before = Count();
      TypeAll(InFormat(c.lines, separator));
      EXPECT_EQ(Count(), before + c.made);
      std::string text = c.text;
      if (separator == ',' && c.name != std::string("leader"))
        for (char& ch : text) ch = ch == '.' ? ',' : ch;
      EXPECT_EQ(LastTextString(), text);
      TypeAll({"UNDO"});
      EXPECT_EQ(Count(), before);
      TypeAll({"REDO"});
      EXPECT_EQ(Count(), before + c.made);
      EXPECT_EQ(drawing->RedoAvail(), 0);
    }
  }
}

TEST_F(Dimensions, UndoneAndRedoneSavesTheSameBytesAsMadeOnce) {
  TypeAll({"DLI 0,0 10,0 5,40"});
  ASSERT_EQ(Count(), 10);
  TypeAll({"UNDO"});
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(drawing->UndoAvail(), 0) << "the dimension was more than one step";
  TypeAll({"REDO"});
  const std::string redone = Saved("redone.dwg");
  SaveFlag = 0;
  TypeAll({"NEW", "DLI 0,0 10,0 5,40"});
  EXPECT_EQ(Saved("once.dwg"), redone);
}

// Sizes are plot inches: the text keeps its height in them, and sits half
// of it, in world units, above the line.
TEST_F(Dimensions, SizesFollowThePlotScale) {
  for (const double scale : {100.0, 10.0}) {
    PlotScale = scale;
    TypeAll({"DLI 0,0 10,0 5,40"});
    TextElem* text = LastText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextHgt(), 0.125);
    EXPECT_EQ(text->GetPosition().GetX(), 5.0);
    EXPECT_EQ(text->GetPosition().GetY(), 40.0 + 0.125 * scale / 2);
    EXPECT_EQ(text->GetTextJust(), JustBottomCentre);
    // The first extension line runs from the offset to past the line.
    auto* extension = static_cast<LineElem*>(Elements()[Elements().size() - 10]);
    EXPECT_EQ(extension->GetPosition().GetY(), 0.0625 * scale);
    EXPECT_EQ(extension->GetEndPoint().GetY(), 40.0 + 0.125 * scale);
  }
}

TEST_F(Dimensions, TAtTheLastPromptReplacesTheMeasuredText) {
  TypeAll({"DLI", "0,0", "10,0", "T", "Ten units wide", "5,40"});
  EXPECT_EQ(LastTextString(), "Ten units wide");
  EXPECT_EQ(Count(), 10);
}

TEST_F(Dimensions, BadInputTellsAndChangesNothing) {
  struct Bad {
    std::vector<std::string> setup, lines;
    const char* message;
  };
  const Bad cases[] = {
      {{}, {"DLI", "3,3", "3,3"}, "Invalid dimension - the points measured must be apart!"},
      {{}, {"DLI", "3,3", "3,8", "3,20"}, "Invalid dimension - the points measured must be apart!"},
      {{"L 0,0 10,10", "", "L 0,5 10,15", ""},
       {"DAN", "5,5", "5,10", "2,20"},
       "Invalid angle - the lines are parallel!"},
      {{"L 0,0 10,0", "", "L 0,0 0,10", ""},
       {"DAN", "5,0", "0,5", "0,0"},
       "Invalid position - it must be away from the centre!"},
      {{"CIRCLE 0,0 5,0"}, {"DRA", "50,50"}, "There is no arc or circle at that point."},
      {{"L 0,0 10,0", ""}, {"DCO"}, "Make a linear or aligned dimension first."},
      {{"DLI 0,0 10,0 5,40", "UNDO"}, {"DBA"}, "Make a linear or aligned dimension first."},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.message);
    SaveFlag = 0;
    TypeAll({"NEW"});
    TypeAll(c.setup);
    const int before = Count();
    messages_.clear();
    TypeAll(c.lines);
    EXPECT_EQ(Count(), before);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], c.message);
    EndTypedCommand(hMainWnd);
    // The last step is still the setup's own.
    if (before > 0) {
      TypeAll({"UNDO"});
      EXPECT_EQ(Count(), before - 1);
    }
  }
}

// The dialog's fields become the profile's style, which the next dimension
// takes; a bad field is named and keeps the dialog open.
TEST_F(Dimensions, StyleDialogKeepsItsChoicesInTheProfile) {
  answers_.push_back([](HWND dialog) {
    testing_hook::TypeIntoField(dialog, IDC_DIM_DECIMALS, "3");
    testing_hook::TypeIntoField(dialog, IDC_DIM_SUFFIX, " mm");
    testing_hook::TypeIntoField(dialog, IDC_DIM_SCALE, "2");
    testing_hook::ClickButton(dialog, IDC_DIM_TICK);
    testing_hook::ClickButton(dialog, IDOK);
  });
  Command(IDM_DIMSTYLE);
  const DimStyle style = GetDimStyle();
  EXPECT_EQ(style.decimals, 3);
  EXPECT_EQ(style.suffix, " mm");
  EXPECT_EQ(style.scale, 2.0);
  EXPECT_EQ(style.arrow, ArrowKind::Tick);
  EXPECT_EQ(style.textHeight, 0.125);
  TypeAll({"DLI 0,0 10,0 5,40"});
  EXPECT_EQ(LastTextString(), "20.000 mm");
  EXPECT_EQ(Count(), 2 + 1 + 2 + 1) << "two extension lines, the line, two ticks, the text";

  answers_.push_back([](HWND dialog) {
    testing_hook::TypeIntoField(dialog, IDC_DIM_TEXTHGT, "0");
    testing_hook::ClickButton(dialog, IDOK);
    testing_hook::ClickButton(dialog, IDCANCEL);
  });
  messages_.clear();
  Command(IDM_DIMSTYLE);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "The text height must be more than 0.");
  EXPECT_EQ(GetDimStyle().textHeight, 0.125);
}

}  // namespace
