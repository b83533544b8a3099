// Large drawings: what the screen shows after edits of a large selection,
// after undo and after redraws of a detail (the pixels a full redraw of the
// same drawing paints, and every one of them on the screen), and the store
// after an open that did not fit in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/mix.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

constexpr int kElements = 3000;

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::StartProgram("64511 200"));
    ASSERT_NE(drawing, nullptr);
    bench_mix::Fill(drawing, kElements);
    SetWorldWindow(0.0, 0.0, bench_mix::kPlanSize, bench_mix::kPlanSize);
    ReDraw(hMainWnd, drawing);
    test_support::PumpProgram();
  }
  void TearDown() override { test_support::StopProgram(); }

  // The surface as a full redraw of the drawing paints it now.
  static std::vector<COLORREF> Redrawn() {
    ReDraw(hMainWnd, drawing);
    return fixtures::ClientPixels();
  }

  static void SelectAll() {
    Location c1(-100.0, -100.0), c2(bench_mix::kPlanSize + 100.0, bench_mix::kPlanSize + 100.0);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
    ShowSelection(hMainWnd, drawing);
  }
};

// Each edit redraws thousands of elements one at a time; the screen shows
// all of them. Where nothing is erased (or everything erased is drawn
// again in place) the surface is also what a full redraw gives; a rotation,
// a scale or a colour change erases some of what it has already drawn, as
// it always has.
TEST_F(Screen, EditsOfALargeSelectionAllReachTheScreen) {
  struct Edit {
    const char* name;
    std::function<void()> run;
    bool asRedrawn;
  };
  const Edit edits[] = {
      {"select", [] { SelectAll(); }, true},
      {"clear", [] { drawing->ClearSelection(); }, true},
      {"rotate", [] { drawing->RotateSelection(5000.0, 5000.0, 30.0); }, false},
      {"scale", [] { drawing->ScaleSelection(5000.0, 5000.0, 0.5); }, false},
      {"line colour", [] { drawing->ChangeColor(PropLineColor, RGB(0, 0, 255)); }, false},
      {"clear after the edits", [] { drawing->ClearSelection(); }, false},
  };
  for (const Edit& edit : edits) {
    if (std::string(edit.name) != "select" && std::string(edit.name) != "clear" && !drawing->SelectionAvail())
      SelectAll();
    edit.run();
    EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd)) << edit.name;
    if (!edit.asRedrawn) continue;
    const std::vector<COLORREF> edited = fixtures::ClientPixels();
    EXPECT_TRUE(edited == Redrawn()) << edit.name;
  }
}

TEST_F(Screen, UndoOfADeleteShowsTheDrawingAgain) {
  const std::vector<COLORREF> before = fixtures::ClientPixels();
  SelectAll();
  DeleteSelection(hMainWnd, drawing);
  test_support::PumpProgram();
  EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
  EXPECT_FALSE(fixtures::ClientPixels() == before);
  ASSERT_EQ(drawing->Undo(), 1);
  test_support::PumpProgram();
  EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
  EXPECT_TRUE(fixtures::ClientPixels() == before);
}

int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

// The pixels that differ and lie off the client area's edges: a redraw
// frames the view in the DC's pen, which the repaint of erased boxes does
// not draw again where an erase took it. The pixels are device pixels, as
// ClientPixels reads them; the edges are the window's pixels along it.
int DifferingInside(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  RECT client;
  GetClientRect(hMainWnd, &client);
  const double ratio = testing_hook::SurfacePixelRatio(hMainWnd);
  const int columns = static_cast<int>(std::ceil(client.right * ratio));
  const int rows = static_cast<int>(std::ceil(client.bottom * ratio));
  const int edge = static_cast<int>(std::ceil(ratio));
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int x = static_cast<int>(i % columns), y = static_cast<int>(i / columns);
    const bool onEdge = x < edge || y < edge || x >= columns - edge || y >= rows - edge;
    count += a[i] != b[i] && !onEdge;
  }
  return count;
}

// An edit of every element erases most of what the window shows: the
// window is repainted whole at the next quiet moment, and the erases and
// draws before it skip their rasterising. After the repaint, and after the
// undo of the edit and its repaint, the surface is what a full redraw of
// the drawing paints, and what erasing and drawing each element in turn
// left; the undo shows the drawing as it was, and a redo as edited.
TEST_F(Screen, EditsOfEveryElementEndAsAFullRedrawAndAsEachElementInTurn) {
  struct Edit {
    const char* name;
    std::function<void()> run;
    bool selectedAfterUndo;
  };
  const Edit edits[] = {
      {"rotate", [] { drawing->RotateSelection(5000.0, 5000.0, 30.0); }, true},
      {"scale", [] { drawing->ScaleSelection(5000.0, 5000.0, 0.5); }, true},
      {"move", [] { drawing->MoveSelection(700.0, -300.0); }, true},
      {"delete", [] { DeleteSelection(hMainWnd, drawing); }, false},
      {"line colour, shown as the selection ends",
       [] {
         drawing->ChangeColor(PropLineColor, RGB(0, 0, 255));
         drawing->ClearSelection();
       },
       false},
      {"as the rotate command does",
       [] {
         EraseSelection(hMainWnd, drawing);
         drawing->RotateSelection(5000.0, 4000.0, -75.0);
         ShowSelection(hMainWnd, drawing);
       },
       true},
  };
  struct Run {
    std::vector<COLORREF> beforeRepaint, edited, editedRedrawn, undone, undoneRedrawn, redone, redoneRedrawn;
  };
  auto run = [](const Edit& edit, bool whole) {
    RepaintWholeAfterLargeErases = whole;
    Run r;
    edit.run();
    r.beforeRepaint = fixtures::ClientPixels();
    test_support::PumpProgram();
    r.edited = fixtures::ClientPixels();
    r.editedRedrawn = Redrawn();
    EXPECT_EQ(drawing->Undo(), 1);
    test_support::PumpProgram();
    r.undone = fixtures::ClientPixels();
    r.undoneRedrawn = Redrawn();
    EXPECT_EQ(drawing->Redo(), 1);
    test_support::PumpProgram();
    r.redone = fixtures::ClientPixels();
    r.redoneRedrawn = Redrawn();
    EXPECT_EQ(drawing->Undo(), 1);
    test_support::PumpProgram();
    RepaintWholeAfterLargeErases = true;
    return r;
  };
  const std::vector<COLORREF> unselected = fixtures::ClientPixels();
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    SelectAll();
    test_support::PumpProgram();
    const std::vector<COLORREF> selected = fixtures::ClientPixels();
    const Run inTurn = run(edit, false);
    if (!drawing->SelectionAvail()) SelectAll();
    test_support::PumpProgram();
    ASSERT_TRUE(Redrawn() == selected) << "the drawing is as it was";
    const Run whole = run(edit, true);
    EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
    EXPECT_FALSE(whole.edited == selected);
    EXPECT_TRUE(whole.edited == whole.editedRedrawn);
    EXPECT_TRUE(whole.undone == whole.undoneRedrawn);
    EXPECT_TRUE(whole.undone == (edit.selectedAfterUndo ? selected : unselected));
    EXPECT_TRUE(whole.redone == whole.redoneRedrawn);
    EXPECT_TRUE(whole.redone == whole.edited);
    EXPECT_EQ(DifferingInside(whole.edited, inTurn.edited), 0);
    EXPECT_EQ(DifferingInside(whole.undone, inTurn.undone), 0);
    EXPECT_EQ(DifferingInside(whole.redone, inTurn.redone), 0);
    // Before the repaint the surface still shows nearly what it did: only
    // the first few dozen elements were erased and drawn.
    EXPECT_LT(Differing(whole.beforeRepaint, selected) * 4, Differing(inTurn.beforeRepaint, selected));
    drawing->ClearSelection();
    test_support::PumpProgram();
  }
}

// Views in which most elements lie outside, some cross the edges and wide
// pens reach in from beyond them: a culled redraw paints the same pixels
// and leaves the same extents as one that rasterises every element.
TEST_F(Screen, CulledRedrawsPaintAndMeasureAsFullOnes) {
  struct View {
    double x1, y1, x2, y2;
  };
  const View views[] = {
      {4500.0, 4500.0, 5833.0, 5250.0},    // a detail of about 1 %
      {4900.0, 4900.0, 4960.0, 4940.0},    // close up: wide pens, big texts
      {-3000.0, 8000.0, 3000.0, 12000.0},  // past a corner of the plan
      {0.0, 0.0, bench_mix::kPlanSize, bench_mix::kPlanSize},
  };
  for (const View& view : views) {
    auto redraw = [&](bool cull) {
      CullOutsideSurface = cull;
      SetWorldWindow(view.x1, view.y1, view.x2, view.y2);
      ExtXMin = ExtYMin = 1e99;
      ExtXMax = ExtYMax = -1e99;
      ReDraw(hMainWnd, drawing);
      CullOutsideSurface = true;
      return std::make_pair(fixtures::ClientPixels(), std::vector<double>{ExtXMin, ExtYMin, ExtXMax, ExtYMax});
    };
    const auto full = redraw(false);
    const auto culled = redraw(true);
    EXPECT_TRUE(culled.first == full.first) << view.x1 << " " << view.y1;
    EXPECT_EQ(culled.second, full.second) << view.x1 << " " << view.y1;
    EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
  }
}

// A redraw makes each pen once and selects it for each element that uses
// it (the mix needs more pens than the walk keeps, so some are made again):
// the pixels are those of elements drawn one at a time, each with a pen of
// its own.
// Texts alike with their fonts: more turns and heights than the walk keeps.
TEST_F(Screen, SharedPensAndFontsPaintAsTheirOwn) {
  for (int i = 0; i < 24; ++i)
    ASSERT_EQ(drawing->AddText(0, RGB(0, 0, 255), 4800.0 + 20.0 * i, 4700.0, 0, 0.02 + 0.01 * (i % 3), 0.26 * i, 0.0, 0,
                               "turned"),
              1);
  SetWorldWindow(4000.0, 4000.0, 6000.0, 5500.0);  // wide pens show
  const std::vector<COLORREF> shared = Redrawn();
  ReDraw(hMainWnd, nullptr);
  Group* figure = drawing->GetCurrFigure();
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
    DrawElement(drawing, static_cast<DwgElement*>(e));
  EXPECT_TRUE(fixtures::ClientPixels() == shared);
  EXPECT_TRUE(Redrawn() == shared) << "the DC has its own pen again for the white background";
}

// Zoom Extents from a close-up measures without drawing and ends on the
// view and the pixels that it reaches when every element is rasterised.
TEST_F(Screen, ZoomExtentsFromADetailEndsAsWithoutCulling) {
  auto zoom = [](bool cull) {
    CullOutsideSurface = cull;
    SetWorldWindow(4900.0, 4900.0, 4960.0, 4940.0);
    ExtXMin = ExtYMin = 4900.0;
    ExtXMax = ExtYMax = 4960.0;
    ZoomExtents(hMainWnd, drawing);
    CullOutsideSurface = true;
    return std::make_pair(fixtures::ClientPixels(),
                          std::vector<double>{WinXMin, WinYMin, WinXMax, WinYMax, ExtXMin, ExtYMin, ExtXMax, ExtYMax});
  };
  const auto full = zoom(false);
  const auto culled = zoom(true);
  EXPECT_TRUE(culled.first == full.first);
  EXPECT_EQ(culled.second, full.second);
  EXPECT_LT(culled.second[0], 100.0) << "the view holds the whole plan";
}

}  // namespace

namespace {

// A drawing too big for the store is refused before anything is read: the
// store holds only the drawing that was open, which takes elements again.
TEST(StoreAfterAFailedOpen, HoldsOnlyTheNewEmptyDrawing) {
  char folder[] = "/tmp/store_test_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = bench_mix::File(folder, 20000);
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(test_support::StartProgram("8192 40"));
  DwgOpenFile(hMainWnd, path.c_str(), 1);
  ASSERT_EQ(test_support::UnansweredDialogs().size(), 1u);
  EXPECT_EQ(test_support::UnansweredDialogs()[0].rfind(path + " is too big for the memory store.", 0), 0u);
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_LT(MemBytesUsed(), 8192u) << "one block, for the new drawing's groups";
  // The store takes a drawing again.
  EXPECT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0.0, 10, 10), 1);
  test_support::StopProgram();
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace
