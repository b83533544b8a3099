// The LAYER and CHLAYER commands typed: in a script, one word a line or a
// whole command a line, with the saved file holding the layers and the
// elements on them; refused options failing their line with the layer
// command's message; on the command line, the messages in the prompt bar
// and an empty answer opening the dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/script_file.h"
#include "commands/typed_commands.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "tests/command_driver.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Drives the typed commands by two routes and compares what the program then holds with expected
// text. RunLines writes a script file and runs it, while Type submits one line to the main window;
// both pump before returning, so checks come after the work. The results are read from the global
// drawing and the prompt bar through Layers, ElementsOnLayers and Prompt. A test that expects
// dialogs queues handlers in answers_ beforehand, and TearDown fails if one was not used.
class LayerTyped : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    // Snap mode and current layer are globals that outlive a test, so both start from known
    // values.
    ESnapMode = SnapNone;
    CurrentLayer = 0;
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_FALSE(folder_.Path().empty());
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
  }
  void TearDown() override {
    // A test may stop with a command still waiting for a word or with TypedInScript set; both are
    // undone while the main window still exists.
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    CurrentLayer = 0;
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    test_support::StopProgram();
  }

  // Returns RunScript's result; on false, failure holds the line and message. Each call writes the
  // same job.scr, so a second script in a test replaces the first.
  bool RunLines(const std::string& text, ScriptFailure* failure) {
    const std::string path = folder_.File("job.scr");
    file_bytes::Put(path, text);
    const bool done = RunScript(hMainWnd, path.c_str(), true, failure);
    Pump();
    return done;
  }

  TypedResult Type(const std::string& line) {
    TypedResult result = SubmitTypedLine(hMainWnd, line);
    Pump();
    return result;
  }

  // The drawing's layers in table order, each as "NAME flags".
  static std::vector<std::string> Layers() {
    // Layer "0" has no table entry and so is not listed. The system value holds the flags: "WALLS
    // 2" is a locked layer, "DOORS 1" a hidden one, "FURN 4" one that is not plotted.
    std::vector<std::string> layers;
    for (LineTable* entry : drawing->LayerEntries())
      layers.push_back(std::string(entry->GetName()) + " " + std::to_string(entry->GetSystemValue()));
    return layers;
  }

  // Each element's type and the name of its layer.
  static std::vector<std::string> ElementsOnLayers() {
    std::vector<std::string> elements;
    Group* main = drawing->GetCurrFigure();
    // The group itself remembers the position between GetFirstElement and GetNextElement, so walks
    // over one group must not be nested.
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) {
      // A deleted element stays in the list with a mark and would otherwise be counted.
      if (e->GetDelete()) continue;
      char name[MaxLayerName + 1];
      drawing->LayerName(static_cast<DwgElement*>(e)->GetReserved(), name);
      elements.push_back(std::to_string(e->GetType()) + " on " + name);
    }
    return elements;
  }

  // Empty lines keep their place between the bars: "||Layer WALLS added." means that only the
  // third line has text.
  static std::string Prompt() {
    return std::string(GetPromptLine(0)) + "|" + GetPromptLine(1) + "|" + GetPromptLine(2);
  }

  fixtures::TempFolder folder_{"layer_typed_test"};
};

const std::string Line = std::to_string(TypeLine), Circle = std::to_string(TypeCircle),
                  Point = std::to_string(TypePoint);

// The blank lines end LINE and POINT, which would otherwise take the next command as another
// point. Quotes keep a name with a blank as one word, and "walls" finds WALLS. SPARE is made and
// deleted, so it must leave no entry behind.
TEST_F(LayerTyped, AScriptMakesLayersDrawsOnThemHidesOneAndSavesThem) {
  const std::string plan = folder_.File("plan.dwg");
  ScriptFailure failure;
  ASSERT_TRUE(
      RunLines("LAYER NEW WALLS\n"
               "; one word a line\n"
               "LAYER\nNEW\nDOORS\n"
               "LA new \"Furniture 1\"\n"
               "LAYER SET WALLS\nLINE 0,0 100,0\n\n"
               "LAYER\nSET\nDOORS\nCIRCLE 50,50 10\n"
               "LAYER HIDE DOORS\n"
               "LAYER LOCK walls\n"
               "LAYER NOPLOT \"FURNITURE 1\"\n"
               "LAYER\nRENAME\n\"Furniture 1\"\nFURN\n"
               "LAYER SET 0\nPOINT 5,5\n\n"
               "LAYER NEW SPARE\nLAYER DELETE SPARE\n"
               "SAVEAS " +
                   plan + "\n",
               &failure))
      << failure.line << ": " << failure.message;
  // The save reads the file back: what it holds is the drawing now.
  EXPECT_EQ(Layers(), (std::vector<std::string>{"WALLS 2", "DOORS 1", "FURN 4"}));
  EXPECT_EQ(ElementsOnLayers(), (std::vector<std::string>{Line + " on WALLS", Circle + " on DOORS", Point + " on 0"}));
  EXPECT_FALSE(file_bytes::Get(plan).empty());

  // CHLAYER moves the selection.
  ASSERT_TRUE(RunLines("LAYER SHOW DOORS\nSELECT ALL\nCHLAYER FURN\n", &failure)) << failure.message;
  // DOORS had to be shown first, or its circle could not have been selected either. Moving
  // elements keeps their order in the figure.
  EXPECT_EQ(ElementsOnLayers(), (std::vector<std::string>{Line + " on WALLS", Circle + " on FURN", Point + " on FURN"}))
      << "the locked layer's line cannot be selected";
}

TEST_F(LayerTyped, ARefusedOptionFailsItsLineWithTheLayerCommandsMessage) {
  const std::string start = "LAYER NEW WALLS\nLAYER SET WALLS\nLINE 0,0 10,0\n\nLAYER SET 0\n";  // five lines
  struct Case {
    std::string lines;
    std::string message;
  } cases[] = {
      {"LAYER NEW walls\n", "There is a layer walls already."},
      {"LAYER NEW ABCDEFGHIJKLMNOPQRSTU\n", "A layer's name has at most 20 characters."},
      {"LAYER HIDE NOPE\n", "There is no layer NOPE."},
      {"LAYER\nHIDE\n0\n", "Layer 0 is always shown, unlocked and plotted."},
      {"LAYER SHOW WALLS\n", "Layer WALLS is shown already."},
      {"LAYER RENAME 0 GROUND\n", "Layer 0 cannot be renamed."},
      {"LAYER RENAME WALLS\n0\n", "There is a layer 0 already."},
      {"LAYER FROB WALLS\n",
       "Enter NEW, SET, HIDE, SHOW, LOCK, UNLOCK, NOPLOT, PLOT, RENAME, DELETE or LIST, not FROB"},
      // A script answers the question No.
      {"LAYER DELETE WALLS\n", "Layer WALLS was kept."},
      {"CHLAYER WALLS\n", "Select the elements to move first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // SetUp has already started the program, so each case stops it first and begins with a new
    // drawing. TearDown stops the last one.
    test_support::StopProgram();
    ASSERT_TRUE(test_support::StartProgram());
    ScriptFailure failure;
    EXPECT_FALSE(RunLines(start + c.lines, &failure));
    EXPECT_GE(failure.line, 6);
    EXPECT_EQ(failure.message, c.message);
    // The refused command must have changed nothing: WALLS keeps flags 0 and its line.
    EXPECT_EQ(Layers(), std::vector<std::string>{"WALLS 0"});
    EXPECT_EQ(ElementsOnLayers(), std::vector<std::string>{Line + " on WALLS"});
  }
}

TEST_F(LayerTyped, OnTheCommandLineEachOutcomeShowsInThePromptBar) {
  EXPECT_TRUE(Type("LAYER NEW WALLS").ok);
  EXPECT_EQ(Prompt(), "||Layer WALLS added.");
  EXPECT_TRUE(Type("LAYER").ok);
  EXPECT_EQ(Prompt(), "LAYER: NEW, SET, HIDE, SHOW, LOCK, UNLOCK, NOPLOT, PLOT, RENAME, DELETE or LIST||");
  EXPECT_TRUE(Type("HIDE").ok);
  EXPECT_EQ(Prompt(), "LAYER HIDE: enter the layer's name||");
  // The third line completes one command begun two lines earlier; each line is ok while the
  // command waits for its next word.
  EXPECT_TRUE(Type("WALLS").ok);
  EXPECT_EQ(Prompt(), "||Layer WALLS is hidden.");
  EXPECT_FALSE(Type("LAYER HIDE WALLS").ok);
  EXPECT_EQ(GetPromptLine(2), std::string("Layer WALLS is hidden already."));
  EXPECT_FALSE(TypedCommandRunning()) << "a refused option ends the command";
  // LIST: a layer a line, as many as the bar holds.
  EXPECT_TRUE(Type("LAYER LIST").ok);
  EXPECT_EQ(Prompt(), "0: shown; 0 elements; current|WALLS: hidden; 0 elements|");
  EXPECT_TRUE(Type("LAYER NEW A").ok);
  EXPECT_TRUE(Type("LAYER NEW B").ok);
  EXPECT_TRUE(Type("LAYER LIST").ok);
  // With "0", WALLS, A and B there are four layers for three lines: two are listed and the last
  // line counts the other 4 - 2 = 2.
  EXPECT_EQ(Prompt(),
            "0: shown; 0 elements; current|WALLS: hidden; 0 elements|and 2 more: Options > Layers... lists them all");
}

TEST_F(LayerTyped, AnEmptyAnswerInTheWindowOpensTheDialogAndInAScriptLeavesTheCommand) {
  std::vector<std::string> titles;
  // The handlers are used in order. Each adds its title before choosing a button, so the first
  // sees size 1 and presses IDOK, the second sees 2 and presses IDCANCEL.
  for (int i = 0; i < 2; ++i)
    answers_.push_back([&](HWND dialog) {
      titles.push_back(testing_hook::WindowText(dialog));
      // The Layers dialog closes with its Close button, Change Layer with Cancel.
      EXPECT_TRUE(testing_hook::ClickButton(dialog, titles.size() == 1 ? IDOK : IDCANCEL));
    });
  EXPECT_TRUE(Type("LAYER NEW WALLS").ok);
  EXPECT_TRUE(Type("LAYER").ok);
  EXPECT_TRUE(Type("").ok);
  // CHLAYER refuses to start without a selection, so there must be an element to select.
  ASSERT_TRUE(drawing->AddLine(0, 0, 0, 0, 0, 0.0, 10, 0));
  EXPECT_TRUE(Type("SELECT ALL").ok);
  EXPECT_TRUE(Type("CHLAYER").ok);
  EXPECT_TRUE(Type("").ok);
  EXPECT_EQ(titles, (std::vector<std::string>{"Layers", "Change Layer"}));
  EXPECT_FALSE(TypedCommandRunning());

  // Set by hand, the flag makes the same typed lines count as script lines. Both queued handlers
  // are used up, so no dialog is expected from here on.
  TypedInScript = true;
  EXPECT_TRUE(Type("LAYER").ok);
  EXPECT_TRUE(Type("").ok);
  EXPECT_FALSE(TypedCommandRunning());
}

}  // namespace
