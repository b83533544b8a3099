// Drawing on a surface of two device pixels per pixel of the window, as on a
// high-density screen: the program's coordinates stay those of the window,
// the layer maps them onto the device pixels. Each case draws the same on a
// surface at ratio 1 and at ratio 2 and compares them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/attributes.h"
#include "platform/gdi.h"
#include "platform/qt/gdi_internal.h"
#include "platform/qt/surface.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "tests/test_support.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A surface of 120 x 90 pixels of the window at a ratio, white, with a DC.
struct RatioSurface {
  explicit RatioSurface(double ratio) {
    surface.ratio = ratio;
    surface.image = QImage(qtplat::DeviceSize(QSize(120, 90), ratio), QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    dc = qtplat::CreateSurfaceDC(&surface, false);
  }
  ~RatioSurface() {
    qtplat::FlushSurface(&surface);
    qtplat::DeleteSurfaceDC(dc);
  }
  COLORREF Device(int x, int y) {
    qtplat::FlushSurface(&surface);
    const QRgb p = surface.image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  QImage Pixels() {
    qtplat::FlushSurface(&surface);
    return surface.image.copy();
  }
  // The device pixels of the colour in a row or column.
  int InRow(int y, COLORREF colour) {
    int n = 0;
    for (int x = 0; x < surface.image.width(); ++x) n += Device(x, y) == colour;
    return n;
  }
  int InColumn(int x, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < surface.image.height(); ++y) n += Device(x, y) == colour;
    return n;
  }

  qtplat::Surface surface;
  HDC dc = 0;
};

// The view transform the program sets up: y up, the origin at the foot.
void MapUp(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 32767, 32767);
  SetViewportExt(dc, 32767, -32767);
  SetViewportOrg(dc, 0, 90);
}

TEST(PixelRatio, TheProgramSeesTheWindowsPixelsAtEitherRatio) {
  RatioSurface one(1.0), two(2.0);
  for (RatioSurface* s : {&one, &two}) MapUp(s->dc);
  EXPECT_EQ(GetDeviceCaps(two.dc, HORZRES), 120);
  EXPECT_EQ(GetDeviceCaps(two.dc, VERTRES), 90);
  EXPECT_EQ(GetDeviceCaps(two.dc, LOGPIXELSX), GetDeviceCaps(one.dc, LOGPIXELSX));
  for (POINT logical : {POINT{0, 0}, POINT{37, 11}, POINT{-5, 200}, POINT{119, 89}}) {
    POINT a = logical, b = logical;
    LPtoDP(one.dc, &a, 1);
    LPtoDP(two.dc, &b, 1);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    DPtoLP(one.dc, &a, 1);
    DPtoLP(two.dc, &b, 1);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
  }
  double box1[4], box2[4];
  ASSERT_TRUE(GetSurfaceBox(one.dc, &box1[0], &box1[1], &box1[2], &box1[3]));
  ASSERT_TRUE(GetSurfaceBox(two.dc, &box2[0], &box2[1], &box2[2], &box2[3]));
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(box1[i], box2[i]) << i;
}

// Texts are measured as at ratio 1, so that whatever the program lays out
// by them stays where it is; they are drawn from a font twice the size.
TEST(PixelRatio, TextsMeasureAsAtRatioOneAndDrawFromTheirDeviceSize) {
  RatioSurface one(1.0), two(2.0);
  LOGFONT logfont{};
  logfont.lfHeight = -13;
  std::strcpy(logfont.lfFaceName, "Liberation Sans");
  const HFONT font = CreateFontIndirect(&logfont);
  for (HGDIOBJ f : {font, GetStockObject(SYSTEM_FONT)}) {
    for (RatioSurface* s : {&one, &two}) SelectObject(s->dc, f);
    EXPECT_EQ(GetTextExtent(one.dc, "Wall 12", 7), GetTextExtent(two.dc, "Wall 12", 7));
    TEXTMETRIC m1, m2;
    ASSERT_TRUE(GetTextMetrics(one.dc, &m1));
    ASSERT_TRUE(GetTextMetrics(two.dc, &m2));
    EXPECT_EQ(m1.tmHeight, m2.tmHeight);
    EXPECT_EQ(m1.tmAscent, m2.tmAscent);
    EXPECT_EQ(m1.tmAveCharWidth, m2.tmAveCharWidth);
  }
  for (RatioSurface* s : {&one, &two}) {
    SelectObject(s->dc, font);
    SetBkMode(s->dc, TRANSPARENT);
    TextOut(s->dc, 10, 10, "Wall 12", 7);
  }
  // Sharp, not doubled: some 2 x 2 block of device pixels is not of one
  // colour, and the text's height on the device is about twice its own.
  const QImage pixels = two.Pixels();
  int mixed = 0, top = pixels.height(), bottom = -1;
  for (int y = 0; y + 1 < pixels.height(); y += 2)
    for (int x = 0; x + 1 < pixels.width(); x += 2) {
      const QRgb p = pixels.pixel(x, y);
      mixed += p != pixels.pixel(x + 1, y) || p != pixels.pixel(x, y + 1) || p != pixels.pixel(x + 1, y + 1);
    }
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      if (pixels.pixel(x, y) != 0xFFFFFFFFu) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_GT(mixed, 0) << "every glyph pixel doubled";
  const QImage single = one.Pixels();
  int top1 = single.height(), bottom1 = -1;
  for (int y = 0; y < single.height(); ++y)
    for (int x = 0; x < single.width(); ++x)
      if (single.pixel(x, y) != 0xFFFFFFFFu) top1 = std::min(top1, y), bottom1 = std::max(bottom1, y);
  ASSERT_GE(bottom1, top1);
  EXPECT_NEAR(bottom - top + 1, 2 * (bottom1 - top1 + 1), 3);
  EXPECT_NEAR(top, 2 * top1, 3);
  for (RatioSurface* s : {&one, &two}) SelectObject(s->dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// Pens of width 0 and 1 draw one device pixel wide; a wider pen its width
// times the ratio.
TEST(PixelRatio, ThinPensAreOneDevicePixelWideAndWidePensScale) {
  struct Case {
    int width;
    int rows;  // device rows a horizontal line covers at ratio 2
  } cases[] = {{0, 1}, {1, 1}, {3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    RatioSurface two(2.0);
    const HPEN pen = CreatePen(PS_SOLID, c.width, kBlack);
    SelectObject(two.dc, pen);
    MoveTo(two.dc, 20, 40);
    LineTo(two.dc, 100, 40);
    int rows = 0;
    for (int y = 0; y < two.surface.image.height(); ++y) rows += two.Device(120, y) == kBlack;
    EXPECT_EQ(rows, c.rows);
    if (c.width <= 1) {
      EXPECT_EQ(two.InRow(80, kBlack), 160) << "from device 40 up to, not including, 200";
      EXPECT_EQ(two.Device(40, 80), kBlack);
      EXPECT_EQ(two.Device(199, 80), kBlack);
      EXPECT_EQ(two.Device(200, 80), kWhite);
    }
    SelectObject(two.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

// A one-pixel figure at ratio 2, read at the first device pixel of each
// pixel of the window, is the figure at ratio 1: outlines run on the first
// device pixel of their edges' pixels, as lines do, and the dashes are
// twice as long. Between those pixels lie only the figure's own.
TEST(PixelRatio, OnePixelFiguresAtRatioTwoFollowThoseAtRatioOne) {
  const struct {
    const char* name;
    std::function<void(HDC)> draw;
  } figures[] = {
      {"lines across and down",
       [](HDC dc) {
         MoveTo(dc, 5, 7);
         LineTo(dc, 110, 7);
         LineTo(dc, 110, 80);
       }},
      {"a filled box",
       [](HDC dc) {
         const HBRUSH red = CreateSolidBrush(kRed);
         const HGDIOBJ old = SelectObject(dc, red);
         Rectangle(dc, 10, 12, 70, 50);
         SelectObject(dc, old);
         DeleteObject(red);
       }},
      {"a box without a pen",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         Rectangle(dc, 10, 12, 70, 50);
         SelectObject(dc, GetStockObject(BLACK_PEN));
       }},
      {"a dashed chain",
       [](HDC dc) {
         const HPEN dashed = CreatePen(PS_DASHDOT, 0, kBlack);
         SelectObject(dc, dashed);
         MoveTo(dc, 3, 20);
         LineTo(dc, 90, 20);
         LineTo(dc, 90, 85);
         SelectObject(dc, GetStockObject(BLACK_PEN));
         DeleteObject(dashed);
       }},
      {"a dotted box",
       [](HDC dc) {
         const HPEN dotted = CreatePen(PS_DOT, 0, kBlack);
         SelectObject(dc, dotted);
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 15, 15, 100, 70);
         SelectObject(dc, GetStockObject(BLACK_PEN));
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
         DeleteObject(dotted);
       }},
  };
  for (const auto& figure : figures) {
    SCOPED_TRACE(figure.name);
    RatioSurface one(1.0), two(2.0);
    figure.draw(one.dc);
    figure.draw(two.dc);
    const QImage a = one.Pixels(), b = two.Pixels();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(2 * x, 2 * y);
    EXPECT_EQ(differing, 0);
  }
}

// The outline of a box at ratio 2 is one device pixel wide on every side;
// its fill covers what lies inside.
TEST(PixelRatio, AnOutlinedBoxIsOneDevicePixelWideOnEverySide) {
  RatioSurface two(2.0);
  const HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(two.dc, red);
  Rectangle(two.dc, 10, 12, 70, 50);
  // Device columns 20 and 138 (the first of the box's last pixel, 69).
  EXPECT_EQ(two.InColumn(20, kBlack), 2 * 37 + 1);
  EXPECT_EQ(two.InColumn(138, kBlack), 2 * 37 + 1);
  EXPECT_EQ(two.Device(21, 50), kRed);
  EXPECT_EQ(two.Device(137, 50), kRed);
  EXPECT_EQ(two.Device(139, 50), kWhite);
  EXPECT_EQ(two.InRow(24, kBlack), 2 * 59 + 1);
  EXPECT_EQ(two.InRow(25, kRed), 2 * 59 - 1);
  SelectObject(two.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

// Inverting figures (XOR and NOT-XOR pens, as rubber bands are drawn) give
// back the pixels exactly when drawn twice, at ratio 2 as at 1.
TEST(PixelRatio, InvertingTwiceRestoresEveryDevicePixel) {
  for (int rop : {R2_XORPEN, R2_NOTXORPEN}) {
    for (int width : {0, 3}) {
      SCOPED_TRACE(std::to_string(rop) + " width " + std::to_string(width));
      RatioSurface two(2.0);
      MapUp(two.dc);
      TextOut(two.dc, 5, 60, "Under", 5);
      Ellipse(two.dc, 30, 20, 90, 70);
      const QImage before = two.Pixels();
      // Either way the pen inverts what it covers.
      const HPEN pen = CreatePen(PS_SOLID, width, rop == R2_XORPEN ? kWhite : kBlack);
      SelectObject(two.dc, pen);
      SelectObject(two.dc, GetStockObject(NULL_BRUSH));
      SetROP2(two.dc, rop);
      for (int pass = 0; pass < 2; ++pass) {
        Rectangle(two.dc, 12, 15, 101, 77);
        MoveTo(two.dc, 3, 4);
        LineTo(two.dc, 117, 81);
        Arc(two.dc, 20, 20, 80, 60, 80, 40, 20, 40);
        if (pass == 0) {
          EXPECT_FALSE(two.Pixels() == before);
        }
      }
      EXPECT_TRUE(two.Pixels() == before);
      SetROP2(two.dc, R2_COPYPEN);
      SelectObject(two.dc, GetStockObject(BLACK_PEN));
      SelectObject(two.dc, GetStockObject(WHITE_BRUSH));
      DeleteObject(pen);
    }
  }
}

// The screen tests registered a second time run on a screen of the pixel
// ratio their command line asks for: the main window's surface has it.
TEST(PixelRatio, TheMainWindowHasTheScreensRatio) {
  ASSERT_TRUE(test_support::StartProgram());
  EXPECT_EQ(testing_hook::SurfacePixelRatio(hMainWnd), test_support::RequestedPixelRatio());
  RECT client;
  GetClientRect(hMainWnd, &client);
  EXPECT_GT(client.right, 0);
  EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
  test_support::StopProgram();
}

}  // namespace
