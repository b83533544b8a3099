// The layer commands in the running program: the operations the LAYER
// command and the Layers dialog share, the dialogs answered through their
// controls, and what shows the layers (the screen at once, the listing, the
// status panel), and where new and pasted elements go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/status.h"
#include "commands/document.h"
#include "commands/layers.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/test_support.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class LayerCommands : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    ESnapMode = SnapNone;
    LineColor = kRed;
    CurrentLayer = 0;
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_NE(drawing, nullptr);
    // A question the test answers comes before the driver's own handling
    // of the program's message boxes.
    testing_hook::SetDialogCallback([this](HWND dialog) {
      if (!questions_.empty()) {
        auto answer = questions_.front();
        questions_.pop_front();
        answer(dialog);
      } else {
        Answer(dialog);
      }
    });
    SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);  // a world unit to a logical unit
  }
  void TearDown() override {
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    EXPECT_TRUE(questions_.empty()) << questions_.size() << " answers to questions left unused";
    test_support::StopProgram();
    LineColor = 0;
    CurrentLayer = 0;
  }

  // The next dialog gets this answer.
  void WillAnswer(std::function<void(HWND)> answer) { answers_.push_back(std::move(answer)); }
  void WillClick(int button) {
    questions_.push_back([button](HWND box) { EXPECT_TRUE(testing_hook::ClickButton(box, button)); });
  }

  DwgElement* LineOn(int layer, double y = 100) {
    EXPECT_EQ(drawing->AddLine(layer, kRed, 100, y, 0, 0.0, 200, y), 1);
    Group* main = drawing->GetCurrFigure();
    DwgElement* last = nullptr;
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) last = static_cast<DwgElement*>(e);
    return last;
  }
  bool RedAt(double x, double y) {
    const POINT p = Pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
      if (testing_hook::SurfacePixel(hMainWnd, p.x, p.y + dy) == kRed) return true;
    return false;
  }
  std::deque<std::function<void(HWND)>> questions_;

  void SelectAround(double x, double y) {
    Location c1(x - 5, y - 5), c2(x + 5, y + 5);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  }
};

// The operations in the order a user might type them, each with its result
// and what its message says.
TEST_F(LayerCommands, OperationsTellWhatTheyDid) {
  struct Step {
    const char* what;
    std::function<int()> run;
    int result;
    const char* message;
  } steps[] = {
      {"new", [] { return LayerNew("Walls"); }, 1, "Layer Walls added."},
      {"new, taken ignoring case", [] { return LayerNew("WALLS"); }, 0, "There is a layer WALLS already."},
      {"new, bad name", [] { return LayerNew(""); }, 0, "A layer needs a name."},
      {"new, 0", [] { return LayerNew("0"); }, 0, "There is a layer 0 already."},
      {"set", [] { return LayerSet("walls"); }, 1, "New elements go on layer walls."},
      {"set, unknown", [] { return LayerSet("Roof"); }, 0, "There is no layer Roof."},
      {"hide", [] { return LayerHide("Walls"); }, 1, "Layer Walls is hidden."},
      {"hide again", [] { return LayerHide("Walls"); }, 0, "Layer Walls is hidden already."},
      {"show", [] { return LayerShow("Walls"); }, 1, "Layer Walls is shown."},
      {"lock", [] { return LayerLock("Walls"); }, 1, "Layer Walls is locked."},
      {"unlock", [] { return LayerUnlock("Walls"); }, 1, "Layer Walls is unlocked."},
      {"no plot", [] { return LayerNoPlot("Walls"); }, 1, "Layer Walls is not plotted."},
      {"plot", [] { return LayerPlot("Walls"); }, 1, "Layer Walls is plotted."},
      {"hide 0", [] { return LayerHide("0"); }, 0, "Layer 0 is always shown, unlocked and plotted."},
      {"rename", [] { return LayerRename("Walls", "Outer"); }, 1, "Layer Walls is now Outer."},
      {"rename 0", [] { return LayerRename("0", "Base"); }, 0, "Layer 0 cannot be renamed."},
      {"delete 0", [] { return LayerDelete("0"); }, 0, "Layer 0 cannot be deleted."},
      {"list", [] { return LayerList(); }, 1, "0: shown; 0 elements\nOuter: shown; 0 elements; current"},
      {"delete", [] { return LayerDelete("Outer"); }, 1, "Layer Outer deleted."},
      {"list after", [] { return LayerList(); }, 1, "0: shown; 0 elements; current"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.run(), step.result);
    EXPECT_STREQ(LayerMessage(), step.message);
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LayerCommands, DeletingALayerWithElementsAsksFirst) {
  ASSERT_EQ(LayerNew("Walls"), 1);
  const int walls = drawing->FindLayerNamed("Walls");
  DwgElement* line = LineOn(walls);
  WillClick(IDNO);
  EXPECT_EQ(LayerDelete("Walls"), 0);
  EXPECT_STREQ(LayerMessage(), "Layer Walls was kept.");
  EXPECT_EQ(line->GetReserved(), walls);
  WillClick(IDYES);
  EXPECT_EQ(LayerDelete("Walls"), 1);
  EXPECT_EQ(line->GetReserved(), 0);
  EXPECT_FALSE(drawing->HasLayers());
}

// Hiding redraws the window without a Redraw; the hidden layer's elements
// are gone from it and come back when it is shown.
TEST_F(LayerCommands, HidingAndShowingALayerRedrawsAtOnce) {
  ASSERT_EQ(LayerNew("Walls"), 1);
  LineOn(drawing->FindLayerNamed("Walls"));
  Pump();
  ASSERT_TRUE(RedAt(150, 100));
  ASSERT_EQ(LayerHide("Walls"), 1);
  Pump();
  EXPECT_FALSE(RedAt(150, 100));
  ASSERT_EQ(LayerShow("Walls"), 1);
  Pump();
  EXPECT_TRUE(RedAt(150, 100));
}

// The Line command puts its lines on the current layer; a paste puts what
// it brings there too, whatever layer it was cut from.
TEST_F(LayerCommands, NewAndPastedElementsGoOnTheCurrentLayer) {
  ASSERT_EQ(LayerNew("Walls"), 1);
  ASSERT_EQ(LayerNew("Doors"), 1);
  const int walls = drawing->FindLayerNamed("Walls"), doors = drawing->FindLayerNamed("Doors");
  ASSERT_EQ(LayerSet("Walls"), 1);
  Command(IDM_LINE);
  MoveAndClick(40, 50);
  MoveAndClick(90, 50);
  DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
  SelectAround(60, 50);
  DwgElement* drawn = static_cast<DwgElement*>(drawing->GetSelection()->GetFirstElement());
  EXPECT_EQ(drawn->GetReserved(), walls);

  std::vector<unsigned char> block(4096);
  ASSERT_EQ(drawing->SelectionToMem(block.data(), block.size(), 40, 50), 1);
  ASSERT_EQ(LayerSet("Doors"), 1);
  ASSERT_EQ(drawing->FromMem(block.data(), block.size(), 40, 150), 1);
  drawing->ClearSelection();
  SelectAround(60, 150);
  EXPECT_EQ(static_cast<DwgElement*>(drawing->GetSelection()->GetFirstElement())->GetReserved(), doors);
}

// The dialog through its controls: a name typed and New, a row chosen and
// Hide, Set Current; the list shows each outcome and the message line says
// what was done.
TEST_F(LayerCommands, LayersDialogRunsTheOperationsOnTheChosenLayer) {
  LineOn(0);
  std::vector<std::string> afterNew, afterHide;
  std::string message;
  WillAnswer([&](HWND dialog) {
    EXPECT_EQ(testing_hook::WindowText(dialog), "Layers");
    EXPECT_EQ(testing_hook::ListBoxItems(dialog, IDC_LAYER_LIST),
              (std::vector<std::string>{"0: shown; 1 element; current"}));
    testing_hook::TypeIntoField(dialog, IDC_LAYER_NAME, "Walls");
    EXPECT_TRUE(testing_hook::ClickButton(dialog, IDC_LAYER_NEW));
    Pump();
    afterNew = testing_hook::ListBoxItems(dialog, IDC_LAYER_LIST);
    EXPECT_TRUE(testing_hook::ClickListItem(dialog, IDC_LAYER_LIST, 1));
    Pump();
    EXPECT_EQ(testing_hook::FieldShownText(dialog, IDC_LAYER_NAME), "Walls") << "the chosen layer's name";
    EXPECT_TRUE(testing_hook::ClickButton(dialog, IDC_LAYER_HIDE));
    Pump();
    EXPECT_TRUE(testing_hook::ClickButton(dialog, IDC_LAYER_CURRENT));
    Pump();
    afterHide = testing_hook::ListBoxItems(dialog, IDC_LAYER_LIST);
    message = testing_hook::DialogItemText(dialog, IDC_LAYER_MESSAGE);
    EXPECT_TRUE(testing_hook::ClickButton(dialog, IDOK));
  });
  Command(IDM_LAYERS);
  EXPECT_EQ(afterNew, (std::vector<std::string>{"0: shown; 1 element; current", "Walls: shown; 0 elements"}));
  EXPECT_EQ(afterHide, (std::vector<std::string>{"0: shown; 1 element", "Walls: hidden; 0 elements; current"}));
  EXPECT_EQ(message, "New elements go on layer Walls.");
  const int walls = drawing->FindLayerNamed("Walls");
  EXPECT_EQ(drawing->LayerForNew(), walls);
  EXPECT_EQ(drawing->LayerFlags(walls), LayerFlagHidden);
  EXPECT_EQ(SaveFlag, 1);
}

TEST_F(LayerCommands, ChangeLayerMovesTheSelectionToTheLayerChosen) {
  ASSERT_EQ(LayerNew("Walls"), 1);
  DwgElement* line = LineOn(0);
  Command(IDM_CHLAYER);
  ASSERT_EQ(messages_.size(), 1u) << "nothing is selected";
  EXPECT_EQ(messages_[0], "Select the elements to move first.");

  SelectAround(150, 100);
  WillAnswer([](HWND dialog) {
    EXPECT_EQ(testing_hook::WindowText(dialog), "Change Layer");
    EXPECT_TRUE(testing_hook::ClickListItem(dialog, IDC_LAYER_LIST, 1));
    EXPECT_TRUE(testing_hook::ClickButton(dialog, IDOK));
  });
  Command(IDM_CHLAYER);
  EXPECT_EQ(line->GetReserved(), drawing->FindLayerNamed("Walls"));
  Command(IDM_UNDO);
  EXPECT_EQ(line->GetReserved(), 0) << "one undo step";
}

// Without layers besides "0" a report is as it has always been; with them
// it ends with the element's layer.
TEST_F(LayerCommands, ListingEndsWithTheLayerOnlyWhenTheDrawingHasLayers) {
  LineOn(0);
  SelectAround(150, 100);
  auto report = [this] {
    std::string text;
    questions_.push_back([&text](HWND box) {
      EXPECT_EQ(testing_hook::WindowText(box), "Line Element");
      for (const std::string& t : testing_hook::DialogStaticTexts(box)) text += t;
      EXPECT_TRUE(testing_hook::ClickButton(box, IDOK));
    });
    drawing->List();
    return text;
  };
  const std::string plain = report();
  ASSERT_NE(plain.find("Line Width:"), std::string::npos);
  EXPECT_EQ(plain.find("Layer:"), std::string::npos);

  ASSERT_EQ(LayerNew("Walls"), 1);
  EXPECT_EQ(report(), plain + "\nLayer: \t0");
  ASSERT_EQ(drawing->ChangeLayer(drawing->FindLayerNamed("Walls")), 1);
  EXPECT_EQ(report(), plain + "\nLayer: \tWalls");
}

// A save keeps the current layer; a new drawing or another opened starts
// on "0".
TEST_F(LayerCommands, CurrentLayerLastsThroughASaveOnly) {
  fixtures::TempFolder folder("layer_commands");
  const std::string path = folder.File("PLAN.DWG");
  ASSERT_EQ(LayerNew("Walls"), 1);
  ASSERT_EQ(LayerSet("Walls"), 1);
  DwgSaveFile(hMainWnd, path.c_str());
  EXPECT_EQ(drawing->LayerForNew(), drawing->FindLayerNamed("Walls"));
  ASSERT_EQ(DwgOpenFile(hMainWnd, path.c_str(), 1), 1);
  EXPECT_EQ(drawing->LayerForNew(), 0);
  ASSERT_EQ(LayerSet("Walls"), 1);
  Command(IDM_NEW);
  EXPECT_EQ(CurrentLayer, 0);
}

TEST_F(LayerCommands, StatusPanelShowsTheCurrentLayer) {
  char text[32];
  FormatStatusLayer(text);
  EXPECT_STREQ(text, "           0");
  ASSERT_EQ(LayerNew("A rather long name"), 1);
  ASSERT_EQ(LayerSet("A rather long name"), 1);
  FormatStatusLayer(text);
  EXPECT_STREQ(text, "A rather lon");
}

}  // namespace
