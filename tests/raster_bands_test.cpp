// Redraws rasterised on several threads by bands of rows: pixel for pixel
// and in their extents the same as the redraw drawn at once, with any number
// of threads and bands of a few rows that figures cross; and whatever reads
// or draws on the surface while its drawing is deferred sees every pixel
// recorded before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/mix.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

using fixtures::Frame;
using fixtures::View;
constexpr View kWhole{-200.0, -200.0, bench_mix::kPlanSize + 200.0, bench_mix::kPlanSize + 200.0};
constexpr View kDetail = fixtures::kMixDetail;

// Threads and band heights: one thread draws at once; the others by bands
// of a few rows, or of the default height; and the machine's default, which
// draws a walk of small figures at once after its first commands.
struct Bands {
  int threads, height;
};
constexpr Bands kDirect{1, 0};
constexpr Bands kBanded[] = {{2, 3}, {3, 5}, {7, 2}, {7, 0}, {2, 0}, {0, 0}};

std::string Name(const Bands& bands) {
  return std::to_string(bands.threads) + " threads, bands of " + std::to_string(bands.height) + " rows";
}

class RasterBands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::StartProgram("64511 200"));
    ASSERT_NE(drawing, nullptr);
    bench_mix::Fill(drawing, 3000);
    AddEveryKindAround(kDetail);
    test_support::PumpProgram();
  }
  void TearDown() override {
    testing_hook::SetRasterBands(0, 0);
    test_support::StopProgram();
  }

  // Figures of every kind across the view's edges and far beyond them:
  // long lines across the whole window in every pen style and a wide pen,
  // arcs and circles thin, dashed and wide and partly off, points of every
  // type, texts in both fonts at angles and in every justification.
  static void AddEveryKindAround(const View& view) {
    const double x0 = view.x1, y0 = view.y1, x1 = view.x2, y1 = view.y2;
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0, w = x1 - x0, h = y1 - y0;
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(90, 60, 30)};
    for (int style = 0; style <= 4; ++style) {
      const COLORREF c = colors[style % 4];
      const double d = 17.0 * style;
      ASSERT_EQ(drawing->AddLine(0, c, x0 - w, y0 + d, style, 0.0, x1 + w, y1 - d), 1);    // across, off both sides
      ASSERT_EQ(drawing->AddLine(0, c, cx + d, y0 - h, style, 0.0, cx - d, y1 + h), 1);    // steep, off top and bottom
      ASSERT_EQ(drawing->AddLine(0, c, x0 + d, cy, style, 3.0, x1 - d, cy + h / 3.0), 1);  // wide
      ASSERT_EQ(drawing->AddLine(0, c, cx, cy, style, 0.0, cx + 1e7, cy + 3e6), 1);        // far off
      ASSERT_EQ(drawing->AddArc(0, c, cx, cy, style, 0.0, 0.3 * style, 0.3 * style + 4.0, h * 0.45 + d), 1);
      ASSERT_EQ(drawing->AddArc(0, c, x0 + d, y1, style, 6.0, 5.0, 2.0, h * 0.3), 1);  // wide, partly off
      ASSERT_EQ(drawing->AddCircle(0, c, x1, cy - d, style, 0.0, h * 0.4), 1);         // partly off
      ASSERT_EQ(drawing->AddCircle(0, c, cx - d, cy, style, 4.0, 30.0 + d), 1);
      ASSERT_EQ(drawing->AddCircle(0, c, cx, cy, style, 0.0, 1e6), 1);  // around everything
    }
    for (int type = 1; type <= 4; ++type)
      for (double size : {2.0, 9.0, 40.0})
        ASSERT_EQ(drawing->AddPoint(0, colors[type - 1], x0 + 60.0 * type, cy + 4.0 * size, type, size), 1);
    const unsigned int justs[] = {0, 2, 6, 8, 10, 14, 24, 26, 30};
    for (int i = 0; i < 9; ++i) {
      const double angle = 40.0 * i;
      ASSERT_EQ(
          drawing->AddText(0, colors[i % 4], x0 - 3.0, y0 + 60.0 * (i + 1), 0, 12.0, angle, 0.0, justs[i], "Edge text"),
          1);
      ASSERT_EQ(drawing->AddText(0, colors[i % 4], cx, y0 + 70.0 * i, -1, 8.0, angle, 0.0, justs[i], "Sys"), 1);
      ASSERT_EQ(drawing->AddText(0, colors[i % 4], cx - 300.0, y0 + 70.0 * i, 0, 3.0, 0.0, 0.0, justs[i],
                                 "Upright \xe9t\xe9"),
                1);
      ASSERT_EQ(
          drawing->AddText(0, colors[i % 4], x1 + 2.0, y1 - 60.0 * (i + 1), -1, 8.0, -angle, 0.0, justs[i], "Sys"), 1);
    }
  }

  // A redraw of the view from the preset extents, drawn as the bands say.
  static Frame Redraw(const View& view, const Bands& bands) {
    testing_hook::SetRasterBands(bands.threads, bands.height);
    return fixtures::RedrawFromPresetExtents(view, drawing);
  }
};

// The whole plan, where the mix's pens are thin, and the detail, where they
// are wide and its texts large; the detail through the view index, built by
// the first redraw of it.
TEST_F(RasterBands, RedrawsPaintAndMeasureAsDrawnAtOnce) {
  for (const View& view : {kWhole, kDetail, kDetail}) {
    const Frame direct = Redraw(view, kDirect);
    for (const Bands& bands : kBanded) {
      const Frame banded = Redraw(view, bands);
      EXPECT_TRUE(banded.pixels == direct.pixels) << Name(bands) << " at " << view.x1;
      EXPECT_EQ(banded.extents, direct.extents) << Name(bands) << " at " << view.x1;
      EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd)) << Name(bands);
    }
  }
}

// A close-up, where one element's figures span the window and texts are
// larger than any glyph mask.
TEST_F(RasterBands, CloseUpsPaintAsDrawnAtOnce) {
  const View views[] = {{4900.0, 4900.0, 4960.0, 4940.0}, {5100.0, 4800.0, 5110.0, 4806.0}};
  for (const View& view : views) {
    const Frame direct = Redraw(view, kDirect);
    for (const Bands& bands : kBanded) EXPECT_TRUE(Redraw(view, bands) == direct) << Name(bands);
  }
}

// What is drawn on the window after a banded redraw, and what erases and
// repaints an element, lands on the pixels the redraw left, as after a
// redraw drawn at once.
TEST_F(RasterBands, DrawsAfterARedrawSeeItsPixels) {
  auto after = [](const Bands& bands) {
    Redraw(kDetail, bands);
    Location c1(4700.0, 4700.0), c2(5300.0, 5100.0);
    EXPECT_TRUE(drawing->SelectElement(&c1, &c2));
    ShowSelection(hMainWnd, drawing);
    std::vector<COLORREF> selected = fixtures::ClientPixels();
    DeleteSelection(hMainWnd, drawing);
    RepaintErased(hMainWnd, drawing);
    test_support::PumpProgram();
    std::vector<COLORREF> repainted = fixtures::ClientPixels();
    drawing->Undo();
    test_support::PumpProgram();
    selected.insert(selected.end(), repainted.begin(), repainted.end());
    return selected;
  };
  const std::vector<COLORREF> direct = after(kDirect);
  for (const Bands& bands : kBanded) EXPECT_TRUE(after(bands) == direct) << Name(bands);
}

// Figures drawn into a deferred window and then read, or drawn over with
// XOR, at once and without ending the deferral.
TEST_F(RasterBands, ReadsAndXorDrawsWhileDeferredSeeEveryPixel) {
  auto draw = [](const Bands& bands) {
    testing_hook::SetRasterBands(bands.threads, bands.height);
    HDC dc = GetDC(hMainWnd);
    const bool deferred = SetDeferredDrawing(dc, TRUE) != 0;
    if (bands.threads > 0) {
      EXPECT_EQ(deferred, bands.threads > 1);
    }
    HPEN pen = CreatePen(PS_DASHDOT, 0, RGB(200, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < 40; ++i) {
      MoveTo(dc, 3 * i, 0);
      LineTo(dc, 300 - 5 * i, 200 + i);
    }
    Ellipse(dc, 10, 10, 150, 120);
    TextOut(dc, 30, 40, "Deferred", 8);
    std::vector<COLORREF> seen{testing_hook::SurfacePixel(hMainWnd, 60, 0)};
    SetROP2(dc, R2_XORPEN);
    Rectangle(dc, 20, 20, 200, 160);
    SetROP2(dc, R2_COPYPEN);
    LineTo(dc, 0, 100);
    std::vector<COLORREF> pixels = fixtures::SurfacePixels(320, 260);
    if (deferred) {
      EXPECT_TRUE(SetDeferredDrawing(dc, FALSE));
    }
    EXPECT_FALSE(SetDeferredDrawing(dc, FALSE));
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(hMainWnd, dc);
    pixels.insert(pixels.end(), seen.begin(), seen.end());
    return pixels;
  };
  const std::vector<COLORREF> direct = draw(kDirect);
  for (const Bands& bands : kBanded) EXPECT_TRUE(draw(bands) == direct) << Name(bands);
}

// The figures drawn into a deferred DC of the cleared window, as the bands
// say, under an anisotropic mapping that they set up, with a solid blue pen
// and a broken red one of the style given: the window's pixels, once the
// screen is checked to show them all.
template <class Figures>
std::vector<COLORREF> DrawnDeferred(const Bands& bands, int brokenStyle, Figures figures) {
  testing_hook::SetRasterBands(bands.threads, bands.height);
  ReDraw(hMainWnd, nullptr);
  test_support::PumpProgram();  // the screen shows the cleared window
  HDC dc = GetDC(hMainWnd);
  SetDeferredDrawing(dc, TRUE);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  HPEN solid = CreatePen(PS_SOLID, 0, RGB(0, 0, 200));
  HPEN broken = CreatePen(brokenStyle, 0, RGB(200, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, solid);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  figures(dc, solid, broken);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(solid);
  DeleteObject(broken);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  SetMapMode(dc, MM_TEXT);
  SetDeferredDrawing(dc, FALSE);
  ReleaseDC(hMainWnd, dc);
  EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd)) << Name(bands);
  return fixtures::SurfacePixels(330, 260);
}

// Chains of lines whose pens turn from solid to dashed and back, and whose
// mapping changes in the middle of a chain: the dashes go on from where the
// solid lines before them ended, as when drawn at once, and what the lines
// drew reaches the screen.
TEST_F(RasterBands, ChainsOfSolidAndDashedLinesDashOnAsDrawnAtOnce) {
  auto draw = [](const Bands& bands) {
    return DrawnDeferred(bands, PS_DASH, [](HDC dc, HPEN solid, HPEN dashed) {
      SetWindowExt(dc, 10, 10);
      SetViewportExt(dc, 13, 13);
      for (int i = 0; i < 12; ++i) {
        SelectObject(dc, solid);
        MoveTo(dc, 5, 10 + 15 * i);
        LineTo(dc, 17 + 3 * i, 10 + 15 * i);  // solid, of a length of its own
        SelectObject(dc, dashed);
        LineTo(dc, 150, 14 + 15 * i);  // dashed on from the solid line's end
        SelectObject(dc, solid);
        LineTo(dc, 160 + i, 20 + 15 * i);
        if (i % 3 == 0) SetWindowOrg(dc, i, -i);  // the solid line's length is that of its own mapping
        SelectObject(dc, dashed);
        LineTo(dc, 230, 10 + 15 * i);
      }
    });
  };
  const std::vector<COLORREF> direct = draw(kDirect);
  for (const Bands& bands : kBanded) EXPECT_TRUE(draw(bands) == direct) << Name(bands);
}

// Arcs and circles alone on a cleared window, thin, solid and dotted,
// through mappings that change between them, partly off the window, of no
// size, and with equal rays (the whole circle): each the same pixels as
// when drawn at once, and what they drew reaches the screen.
TEST_F(RasterBands, ArcsAndCirclesMappedByTheThreadsPaintAsDrawnAtOnce) {
  auto draw = [](const Bands& bands) {
    return DrawnDeferred(bands, PS_DOT, [](HDC dc, HPEN solid, HPEN dotted) {
      SetWindowExt(dc, 10, 10);
      SetViewportExt(dc, 13, -13);
      SetViewportOrg(dc, 0, 250);
      for (int i = 0; i < 10; ++i) {
        SelectObject(dc, i % 2 ? dotted : solid);
        if (i % 4 == 0) SetWindowOrg(dc, 3 * i, -2 * i);
        const int x = 20 + 17 * i, y = 30 + 11 * i, r = 4 + 6 * i;
        Ellipse(dc, x - r, y + r, x + r, y - r);
        Arc(dc, x - r - 5, y + r + 5, x + r + 5, y - r - 5, x + i, y + 10, x - 10, y - i);
        Arc(dc, x - 9, y + 9, x + 9, y - 9, x + 5, y, x + 5, y);        // equal rays: the whole circle
        Arc(dc, 200 - r, 150, 200 + 3 * r, 150 - 2 * r, 0, 0, 400, 0);  // off the right edge
        Ellipse(dc, x, y, x, y + 5);                                    // no width: nothing
      }
    });
  };
  const std::vector<COLORREF> direct = draw(kDirect);
  EXPECT_GT(std::count(direct.begin(), direct.end(), RGB(200, 0, 0)), 100);
  for (const Bands& bands : kBanded) EXPECT_TRUE(draw(bands) == direct) << Name(bands);
}

}  // namespace
