// What each layer flag does to an element on the layer: whether it is drawn,
// selected, snapped to, counted in the extents, and drawn on paper (the plot
// and the SVG export, which plots).
#include <gtest/gtest.h>

#include <string>

#include "exchange/svg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class LayerEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    WinXMin = WinYMin = WinXMax = WinYMax = WinScale = 0.0;
    LogWidth = LogHeight = 1.0;
    const RECT client = fixtures::OpenMainWindow("LAYERFXTEST", 400, 300);
    ASSERT_NE(hMainWnd, 0u);
    SetWorldWindow(0, 0, client.right, client.bottom);  // a world unit to a pixel
    ASSERT_EQ(InitMem(51200, 100), 1);
    dwg = NewDrawing();
    ASSERT_NE(dwg, nullptr);
    ASSERT_FALSE(folder.Path().empty());
  }
  void TearDown() override {
    delete dwg;
    FreeMem();
    fixtures::CloseMainWindow();
  }

  // A red line on a layer of the flags, from (100, 100) to (200, 100), and a
  // blue one on "0" far from it.
  int Layered(int flags) {
    const int layer = dwg->AddLayer("L");
    EXPECT_GT(layer, 0);
    if (flags) {
      EXPECT_EQ(dwg->SetLayerFlags(layer, flags), 1);
    }
    EXPECT_EQ(dwg->AddLine(layer, kRed, 100, 100, PS_SOLID, 0.0, 200, 100), 1);
    EXPECT_EQ(dwg->AddLine(0, kBlue, 20, 250, PS_SOLID, 0.0, 60, 250), 1);
    return layer;
  }
  bool RedOnScreen() {
    ReDraw(hMainWnd, dwg);
    const POINT p = fixtures::WorldToClient(150, 100);
    for (int dy = -1; dy <= 1; ++dy)
      if (testing_hook::SurfacePixel(hMainWnd, p.x, p.y + dy) == kRed) return true;
    return false;
  }
  bool Selected() {
    Location c1(140, 95), c2(160, 105);
    const int picked = dwg->SelectElement(&c1, &c2);
    dwg->ClearSelection();
    return picked == 1;
  }
  bool Snapped() {
    double x = 198, y = 101;
    return dwg->ElemSnap(SnapEnd, &x, &y) == 1 && x == 200 && y == 100;
  }
  bool InExtents() {
    double extents[4];
    MeasureFigureOn(dwg, "MAIN", extents);
    return extents[2] >= 200;  // the blue line ends at 60
  }
  bool InSvg() {
    const std::string path = folder.File("out.svg");
    EXPECT_EQ(SvgWrite(0, path.c_str(), dwg, 100.0), 1);
    const std::string svg = file_bytes::Get(path);
    EXPECT_NE(svg.find("#0000ff"), std::string::npos);
    return svg.find("#ff0000") != std::string::npos;
  }

  Drawing* dwg = nullptr;
  fixtures::TempFolder folder{"layer_effects"};
};

TEST_F(LayerEffects, EachFlagKeepsItsLayersElementsFromWhatItShould) {
  struct Case {
    const char* name;
    int flags;
    bool drawn, selected, snapped, extents, onPaper;
  } cases[] = {
      {"none", 0, true, true, true, true, true},
      {"hidden", LayerFlagHidden, false, false, false, false, false},
      {"locked", LayerFlagLocked, true, false, true, true, true},
      {"not plotted", LayerFlagNoPlot, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete dwg;
    ASSERT_EQ(InitMem(51200, 100), 1);
    dwg = NewDrawing();
    Layered(c.flags);
    EXPECT_EQ(RedOnScreen(), c.drawn);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Snapped(), c.snapped);
    EXPECT_EQ(InExtents(), c.extents);
    EXPECT_EQ(InSvg(), c.onPaper);
  }
}

// An element under a hidden one is snapped to: the hidden one is not asked.
TEST_F(LayerEffects, SnapPassesOverAHiddenElementToTheOneBelow) {
  Layered(LayerFlagHidden);
  ASSERT_EQ(dwg->AddLine(0, kBlue, 150, 100, PS_SOLID, 0.0, 150, 200), 1);
  double x = 151, y = 101;
  ASSERT_EQ(dwg->ElemSnap(SnapEnd, &x, &y), 1);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 100);
}

// Hiding a layer with some of its elements selected leaves no hidden
// element selected; locking likewise.
TEST_F(LayerEffects, HidingOrLockingALayerClearsASelectionOnIt) {
  for (int flags : {LayerFlagHidden, LayerFlagLocked}) {
    SCOPED_TRACE(flags);
    const int layer = dwg->AddLayer(flags == LayerFlagHidden ? "H" : "K");
    ASSERT_EQ(dwg->AddLine(layer, kRed, 100, 150, PS_SOLID, 0.0, 200, 150), 1);
    Location c1(140, 145), c2(160, 155);
    ASSERT_EQ(dwg->SelectElement(&c1, &c2), 1);
    ASSERT_EQ(dwg->SetLayerFlags(layer, flags), 1);
    EXPECT_EQ(dwg->SelectionAvail(), 0);
  }
}

// The layer's elements disappear from the screen when it is hidden and come
// back when it is shown, and Select All On Layer selects just them.
TEST_F(LayerEffects, SelectLayerTakesTheLayersElementsOnly) {
  const int layer = Layered(0);
  ASSERT_EQ(dwg->SelectLayer(layer), 1);
  ASSERT_NE(dwg->GetSelection(), nullptr);
  EXPECT_EQ(dwg->GetSelection()->NumElements(), 1);
  EXPECT_EQ(static_cast<DwgElement*>(dwg->GetSelection()->GetFirstElement())->GetColor(), kRed);
  ASSERT_EQ(dwg->SetLayerFlags(layer, LayerFlagLocked), 1);
  EXPECT_EQ(dwg->SelectLayer(layer), 0);
  EXPECT_EQ(dwg->SelectionAvail(), 0);
}

TEST_F(LayerEffects, UndoingAHideDrawsTheLayerAgain) {
  const int layer = Layered(0);
  ASSERT_TRUE(RedOnScreen());
  ASSERT_EQ(dwg->SetLayerFlags(layer, LayerFlagHidden), 1);
  EXPECT_FALSE(RedOnScreen());
  ASSERT_EQ(dwg->Undo(), 1);
  EXPECT_TRUE(RedOnScreen());
}

}  // namespace
