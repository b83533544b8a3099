// The view index of the main figure: a redraw of a detail through it paints
// the pixels and leaves the running extents of a walk of every element, in
// every view, after edits, undo, redo and paste, and Zoom Extents ends where
// it ends without it.
#include "render/view_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/mix.h"
#include "clipboard/dwg_mem.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

using view_index::Held;

using fixtures::Frame;
using fixtures::View;
constexpr View kDetail = fixtures::kMixDetail;

class ViewIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::StartProgram("64511 200"));
    ASSERT_NE(drawing, nullptr);
    bench_mix::Fill(drawing, 3000);
    AddAroundTheDetail();
    test_support::PumpProgram();
  }
  void TearDown() override {
    UseViewIndex = true;
    CullOutsideSurface = true;
    test_support::StopProgram();
  }

  // Elements just inside and just outside each edge of the detail as the
  // window shows it: wide pens whose boxes lie outside but reach in, texts
  // at angles and in every justification, points, arcs and circles.
  static void AddAroundTheDetail() {
    SetWorldWindow(kDetail.x1, kDetail.y1, kDetail.x2, kDetail.y2);
    const double x0 = WinXMin, y0 = WinYMin, x1 = WinXMax, y1 = WinYMax;
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 160, 0), blue = RGB(0, 0, 255);
    for (double d : {-6.0, 4.0, 12.0}) {
      ASSERT_EQ(drawing->AddLine(0, red, x0 - d, y0 + 50.0, 0, 16.0, x0 - d, y1 - 50.0), 1);
      ASSERT_EQ(drawing->AddLine(0, green, x1 + d, y0 + 50.0, 2, 16.0, x1 + d, y1 - 50.0), 1);
      ASSERT_EQ(drawing->AddLine(0, blue, x0 + 50.0, y0 - d, 1, 9.0, x1 - 50.0, y0 - d), 1);
      ASSERT_EQ(drawing->AddArc(0, red, cx, y1 + d + 20.0, 0, 10.0, 3.5, 6.0, 20.0), 1);
      ASSERT_EQ(drawing->AddCircle(0, green, x1 + d + 8.0, cy, 0, 6.0, 8.0), 1);
      for (int type = 1; type <= 4; ++type)
        ASSERT_EQ(drawing->AddPoint(0, blue, x0 + 100.0 * type, y1 + d, type, 10.0), 1);
    }
    // A line and texts that bound the drawing, beyond everything else.
    ASSERT_EQ(drawing->AddLine(0, red, -400.0, 5000.0, 0, 0.0, -380.0, 5020.0), 1);
    ASSERT_EQ(drawing->AddText(0, blue, 10500.0, 5000.0, 0, 1.0, 30.0, 0.0, 2, "Far right"), 1);
    ASSERT_EQ(drawing->AddText(0, blue, 5000.0, -300.0, 0, 1.0, 200.0, 0.0, 24, "Far below"), 1);
    const unsigned int justs[] = {0, 2, 6, 8, 10, 14, 24, 26, 30};
    for (int i = 0; i < 9; ++i) {
      const double angle = 40.0 * i;
      ASSERT_EQ(drawing->AddText(0, blue, x0 - 3.0, y0 + 60.0 * (i + 1), 0, 12.0, angle, 0.0, justs[i], "Edge text"),
                1);
      ASSERT_EQ(drawing->AddText(0, red, x1 + 2.0, y1 - 60.0 * (i + 1), -1, 8.0, angle, 0.0, justs[i], "Sys"), 1);
      ASSERT_EQ(drawing->AddText(0, green, x0 + 120.0 * (i + 1), y1 + 4.0, 0, 10.0, -angle, 0.0, justs[i], "Top"), 1);
    }
  }

  static Held IndexHolds() {
    Group* figure = drawing->GetFirstFigure();
    while (figure && !figure->IsName("MAIN")) figure = figure->GetNextGroup();
    return view_index::Holding(drawing, figure);
  }

  // A redraw of the view from the preset extents.
  static Frame Redraw(const View& view) { return fixtures::RedrawFromPresetExtents(view, drawing); }

  // The view as a walk of every element draws it: without the index, and
  // without culling.
  static Frame Walked(const View& view) {
    UseViewIndex = false;
    CullOutsideSurface = false;
    Frame frame = Redraw(view);
    UseViewIndex = true;
    CullOutsideSurface = true;
    return frame;
  }

  // The view redrawn through the index, which the redraw builds (or lays
  // out again) when it has to, and then again through the index as built;
  // each as the walk draws it.
  static void ExpectAsWalked(const View& view, const std::string& what) {
    const Frame walked = Walked(view);
    const Frame building = Redraw(view);
    EXPECT_EQ(IndexHolds(), Held::FigureAndTexts) << what;
    const Frame indexed = Redraw(view);
    EXPECT_TRUE(building.pixels == walked.pixels) << what << ": the redraw that builds the index";
    EXPECT_EQ(building.extents, walked.extents) << what << ": the redraw that builds the index";
    EXPECT_TRUE(indexed.pixels == walked.pixels) << what;
    EXPECT_EQ(indexed.extents, walked.extents) << what;
    EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd)) << what;
  }

  // A selection of elements far to the left of the detail, and one within
  // it; false when nothing is there.
  static bool Select(double x1, double x2) {
    Location c1(x1, 4700.0), c2(x2, 5100.0);
    if (!drawing->SelectElement(&c1, &c2)) return false;
    ShowSelection(hMainWnd, drawing);
    return true;
  }
  static bool SelectFarOff() { return Select(1000.0, 1500.0); }
  static bool SelectInDetail() { return Select(4700.0, 5200.0); }
};

// Views of a detail, closer up, panned at the same scale, across a corner
// of the plan, and of the whole plan; each after the others, so that the
// index built at one scale lays its texts out again at the next.
TEST_F(ViewIndex, RedrawsOfViewsPaintAndMeasureAsTheWalk) {
  const View views[] = {
      kDetail,
      {kDetail.x1 + 333.0, kDetail.y1 - 217.5, kDetail.x2 + 333.0, kDetail.y2 - 217.5},  // panned
      {4900.0, 4900.0, 4960.0, 4940.0},                                                  // close up
      {-3000.0, 8000.0, 3000.0, 12000.0},                                                // past a corner
      {-2000.0, -2000.0, -1000.0, -1500.0},                                              // beside the plan
      kDetail,
  };
  for (const View& view : views) ExpectAsWalked(view, std::to_string(view.x1) + " " + std::to_string(view.y1));
  // A redraw of all of the plan walks the figure, and paints as the walk.
  const View whole{0.0, 0.0, bench_mix::kPlanSize, bench_mix::kPlanSize};
  EXPECT_TRUE(Redraw(whole) == Walked(whole));
}

// Elements whose boxes lie outside the detail, at every distance from it,
// that draw into it all the same, in a colour of their own: lines of every
// length that cross its left and bottom edges, whose boxes' lower left
// corners lie in the cells before the view's; and points and wide lines
// whose boxes lie well outside, but whose markers and pens reach a tenth of
// their size in. The index draws each of them, as the walk does.
TEST_F(ViewIndex, ElementsReachingIntoTheViewFromAnyDistanceAreDrawn) {
  const Frame without = Walked(kDetail);
  SetWorldWindow(kDetail.x1, kDetail.y1, kDetail.x2, kDetail.y2);
  const double x0 = WinXMin, y0 = WinYMin, x1 = WinXMax, y1 = WinYMax;
  const COLORREF magenta = RGB(255, 0, 255);
  // Where along the edge the k-th of n elements crosses it.
  auto along = [](double from, double to, int k, int n) { return from + (to - from) * (k + 0.5) / n; };
  std::vector<double> lengths, sizes;
  for (double length = 4.0; length < 8000.0; length *= 1.15) lengths.push_back(length);
  for (double size = 50.0; size < 8000.0; size *= 1.3) sizes.push_back(size);
  const int lines = static_cast<int>(lengths.size()), reaching = static_cast<int>(sizes.size());
  for (int k = 0; k < lines; ++k) {
    const double l = lengths[k], y = along(y0, y1, k, lines), x = along(x0, x1, k, lines);
    ASSERT_EQ(drawing->AddLine(0, magenta, x0 - 0.9 * l, y, 0, 0.0, x0 + 0.1 * l, y), 1);
    ASSERT_EQ(drawing->AddLine(0, magenta, x, y0 - 0.9 * l, 0, 0.0, x, y0 + 0.1 * l), 1);
  }
  for (int k = 0; k < reaching; ++k) {
    const double size = sizes[k], y = along(y0, y1, k, reaching), x = along(x0, x1, k, reaching);
    ASSERT_EQ(drawing->AddPoint(0, magenta, x0 - 0.4 * size, y, 1, size), 1);
    ASSERT_EQ(drawing->AddPoint(0, magenta, x, y1 + 0.4 * size, 1, size), 1);
    ASSERT_EQ(drawing->AddLine(0, magenta, x1 + 0.4 * size, y - 1.0, 0, size, x1 + 0.4 * size, y + 1.0), 1);
    ASSERT_EQ(drawing->AddLine(0, magenta, x - 1.0, y0 - 0.4 * size, 0, size, x + 1.0, y0 - 0.4 * size), 1);
  }
  test_support::PumpProgram();
  EXPECT_FALSE(Walked(kDetail).pixels == without.pixels) << "the elements draw into the view";
  ExpectAsWalked(kDetail, "elements reaching in");
}

// Every edit of the drawing leaves the index stale; the redraws after it
// paint the drawing as it is. A selection changes only colours, which the
// elements' own draws paint.
TEST_F(ViewIndex, RedrawsAfterEditsPaintAndMeasureAsTheWalk) {
  struct Edit {
    const char* name;
    std::function<void()> run;
  };
  std::vector<unsigned char> copied;
  const Edit edits[] = {
      {"select", [] { ASSERT_TRUE(SelectFarOff()); }},
      {"move in", [] { drawing->MoveSelection(3700.0, 0.0); }},
      {"move far out", [] { drawing->MoveSelection(7000.0, 0.0); }},
      {"rotate in", [] { drawing->RotateSelection(8450.0, 4900.0, 180.0); }},
      {"scale out", [] { drawing->ScaleSelection(5000.0, 4900.0, 20.0); }},
      {"scale in", [] { drawing->ScaleSelection(5000.0, 4900.0, 0.05); }},
      {"line width", [] { drawing->ChangeSize(PropLineWidth, 40.0); }},
      {"text height", [] { drawing->ChangeSize(PropTextFont, 40.0); }},
      {"line colour", [] { drawing->ChangeColor(PropLineColor, RGB(0, 128, 255)); }},
      {"copy and paste",
       [&] {
         copied.assign(SelectionBlockSize(drawing), 0);
         ASSERT_EQ(drawing->SelectionToMem(copied.data(), copied.size(), 4950.0, 4900.0), 1);
         ASSERT_EQ(drawing->FromMem(copied.data(), copied.size(), 5300.0, 4800.0), 1);
       }},
      {"undo the paste", [] { ASSERT_EQ(drawing->Undo(), 1); }},
      {"redo the paste", [] { ASSERT_EQ(drawing->Redo(), 1); }},
      {"delete", [] { DeleteSelection(hMainWnd, drawing); }},
      {"undo the delete", [] { ASSERT_EQ(drawing->Undo(), 1); }},
      {"redo the delete", [] { ASSERT_EQ(drawing->Redo(), 1); }},
      {"undo twice",
       [] {
         ASSERT_EQ(drawing->Undo(), 1);
         ASSERT_EQ(drawing->Undo(), 1);
       }},
      {"delete the outlier",
       [] {
         Location c1(-450.0, 4950.0), c2(-350.0, 5050.0);
         ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
         DeleteSelection(hMainWnd, drawing);
       }},
      {"undo the delete of the outlier", [] { ASSERT_EQ(drawing->Undo(), 1); }},
      {"add a line", [] { ASSERT_EQ(drawing->AddLine(0, RGB(255, 0, 255), 4600, 4600, 0, 3.0, 5700, 5200), 1); }},
      {"clear the selection", [] { drawing->ClearSelection(); }},
  };
  ExpectAsWalked(kDetail, "before the edits");
  for (const Edit& edit : edits) {
    if (!drawing->SelectionAvail()) SelectInDetail();
    edit.run();
    test_support::PumpProgram();
    ExpectAsWalked(kDetail, edit.name);
  }
}

// Zoom Extents from a detail that the index drew measures without drawing
// and ends on the view, the pixels and the extents it reaches without the
// index and without culling.
TEST_F(ViewIndex, ZoomExtentsAfterADetailEndsAsWithoutTheIndex) {
  auto zoom = [](bool index) {
    UseViewIndex = index;
    CullOutsideSurface = index;
    Redraw(kDetail);
    Redraw(kDetail);
    if (index) {
      EXPECT_EQ(IndexHolds(), Held::FigureAndTexts);
    }
    ZoomExtents(hMainWnd, drawing);
    UseViewIndex = CullOutsideSurface = true;
    std::vector<double> state{WinXMin, WinYMin, WinXMax, WinYMax};
    for (double e : fixtures::RunningExtents()) state.push_back(e);
    return std::make_pair(fixtures::ClientPixels(), state);
  };
  const auto walked = zoom(false);
  const auto indexed = zoom(true);
  EXPECT_TRUE(indexed.first == walked.first);
  EXPECT_EQ(indexed.second, walked.second);
  EXPECT_LT(indexed.second[0], 0.0) << "the view holds the whole plan";
}

// A figure that draws another figure through an insert is walked: the index
// never stands in for it, and the redraws paint as the walk.
TEST_F(ViewIndex, AFigureWithAnInsertIsWalked) {
  ASSERT_EQ(drawing->AddFigure("PART"), 1);
  ASSERT_EQ(drawing->SetCurrFigure("PART"), 1);
  ASSERT_EQ(drawing->AddCircle(0, RGB(255, 0, 0), 5000.0, 4800.0, 0, 4.0, 60.0), 1);
  ASSERT_EQ(drawing->SetCurrFigure("MAIN"), 1);
  ASSERT_EQ(drawing->GetCurrFigure()->AddElement(new InsertElem(TypeInsert, 0, 0, 0.0, 0.0, "PART")), 1);
  const Frame walked = Walked(kDetail);
  const Frame first = Redraw(kDetail);
  EXPECT_EQ(IndexHolds(), Held::Never);
  EXPECT_TRUE(first == walked);
  EXPECT_TRUE(Redraw(kDetail) == walked);
}

// A new drawing, or one read in its place, is never drawn from the index of
// the one before, wherever the store puts it.
TEST_F(ViewIndex, ANewDrawingIsNotDrawnFromTheOldIndex) {
  Redraw(kDetail);
  Redraw(kDetail);
  ASSERT_EQ(IndexHolds(), Held::FigureAndTexts);
  delete drawing;
  drawing = NewDrawing();
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(IndexHolds(), Held::Nothing);
  bench_mix::Fill(drawing, 500);
  ExpectAsWalked(kDetail, "the new drawing");
}

}  // namespace
