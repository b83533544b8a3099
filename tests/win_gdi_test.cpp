// The view transform, the drawing primitives and the elements' drawing,
// read back from the pixels of the surfaces they paint.
#include "render/win_gdi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "commands/file_menu.h"
#include "geometry/cad_math.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/gdi.h"
#include "platform/qt/surface.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "resources/resources.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The view state as the program starts.
void ResetView() {
  // These globals outlive a test, so a view left by one would be refitted by the next
  // SetCoordTrans. With all of them at zero there is no earlier view to carry over.
  WinXMin = WinYMin = WinXMax = WinYMax = WinScale = 0.0;
  LogWidth = LogHeight = 1.0;
  // Empty extents are kept inside out, with the minimum above the maximum, so the first point to
  // widen them sets all four sides. Tests that look for 1e99 and -1e99 are checking that nothing
  // was added.
  ExtXMin = ExtYMin = 1e99;
  ExtXMax = ExtYMax = -1e99;
  for (auto& view : PrevViews)
    for (double& v : view) v = 0.0;
}

// The device pixel on which a primitive puts a world point.
QPoint DevicePixel(HDC dc, double x, double y) {
  // World coordinates become logical ones first, then the cast cuts the fraction toward zero, and
  // LPtoDP applies the DC's mapping, including its upward y axis. Tests should find their pixels
  // through this path and not work them out from the window size.
  WPtoLP(&x, &y);
  POINT p{static_cast<int>(x), static_cast<int>(y)};
  LPtoDP(dc, &p, 1);
  return QPoint(p.x, p.y);
}

// The same on the main window, and the colour it has there.
QPoint MainWindowPixel(double x, double y) {
  HDC dc = GetDC(hMainWnd);
  QPoint p = DevicePixel(dc, x, y);
  ReleaseDC(hMainWnd, dc);
  return p;
}
COLORREF MainWindowColor(double x, double y) {
  QPoint p = MainWindowPixel(x, y);
  return testing_hook::SurfacePixel(hMainWnd, p.x(), p.y());
}

// A surface of its own with a DC mapped by SetCoordTrans.
class ViewTest : public ::testing::Test {
 protected:
  // The view is reset before Resize, because Resize calls SetCoordTrans, which refits whatever
  // view the globals hold.
  void SetUp() override {
    ResetView();
    Resize(640, 480);
  }
  void TearDown() override {
    // Painting may still be pending on the surface, so it is flushed while its DC exists, and only
    // then is the DC deleted. Resize keeps the same order before it replaces the image.
    qtplat::FlushSurface(&surface);
    qtplat::DeleteSurfaceDC(dc);
  }
  void Resize(int width, int height, int dpiX = 96, int dpiY = 96) {
    if (dc) {
      qtplat::FlushSurface(&surface);
      qtplat::DeleteSurfaceDC(dc);
    }
    // The image is at least one pixel each way so that there is something to paint on, while
    // SetCoordTrans below still gets the size asked for. That lets a test pass a height of 0.
    surface.image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    // The image stores its resolution in dots per metre, and an inch is 0.0254 m: 96 dpi gives 96
    // / 0.0254 = 3779.5, rounded to 3780.
    surface.image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
    surface.image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
    dc = qtplat::CreateSurfaceDC(&surface, true);
    SetCoordTrans(dc, width, height);
  }
  COLORREF Pixel(int x, int y) {
    // Drawing may be waiting to reach the image, so each read flushes first; without it a test
    // could see the pixels from before its last call.
    qtplat::FlushSurface(&surface);
    QRgb p = surface.image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  int Count(COLORREF color, QRect area) {
    int n = 0;
    // QRect's bottom and right are the last row and column inside the rectangle, hence the <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += Pixel(x, y) == color;
    return n;
  }
  QRect Ink() {
    // The rectangle starts null, and uniting it with a pixel's 1 by 1 rectangle gives that pixel,
    // so the result is the tight bounding box of the ink. On a blank surface it stays empty.
    QRect ink;
    for (int y = 0; y < surface.image.height(); ++y)
      for (int x = 0; x < surface.image.width(); ++x)
        if (Pixel(x, y) != kWhite) ink |= QRect(x, y, 1, 1);
    return ink;
  }
  QPoint Device(double x, double y) { return DevicePixel(dc, x, y); }
  void ExpectWindow(double xmin, double ymin, double xmax, double ymax) {
    double a, b, c, d;
    GetWorldWindow(&a, &b, &c, &d);
    EXPECT_NEAR(a, xmin, 1e-9);
    EXPECT_NEAR(b, ymin, 1e-9);
    EXPECT_NEAR(c, xmax, 1e-9);
    EXPECT_NEAR(d, ymax, 1e-9);
  }

  qtplat::Surface surface;
  HDC dc = 0;
};

// The finer axis sets the logical unit, and the coarser one gets more logical units than pixels.
// With y twice as fine, 640 pixels across become 1280 units, so logical (200, 100) lands at x =
// 200 * 640 / 1280 = 100 and y = 480 - 100 = 380.
TEST_F(ViewTest, SetCoordTransSizesTheLogicalSurfaceByResolution) {
  struct Case {
    const char* name;
    int dpiX, dpiY;
    double logWidth, logHeight;
    int viewportX, viewportY;
    POINT logical, device;  // a logical point and where it lands
  };
  const Case cases[] = {
      {"equal resolution", 96, 96, 640, 480, 32767, -32767, {100, 0}, {100, 480}},
      {"twice as fine in y", 96, 192, 1280, 480, 16383, -32767, {200, 100}, {100, 380}},
      {"twice as fine in x", 192, 96, 640, 960, 32767, -16383, {100, 200}, {100, 380}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resize(640, 480, c.dpiX, c.dpiY);
    EXPECT_DOUBLE_EQ(LogWidth, c.logWidth);
    EXPECT_DOUBLE_EQ(LogHeight, c.logHeight);
    POINT p = c.logical;
    LPtoDP(dc, &p, 1);
    EXPECT_NEAR(p.x, c.device.x, 1);
    EXPECT_NEAR(p.y, c.device.y, 1);
    // Setting an extent reports the one in force; the DC is made anew for
    // the next case.
    EXPECT_EQ(SetViewportExt(dc, 1, 1),
              static_cast<DWORD>(MAKELONG(static_cast<WORD>(c.viewportX), static_cast<WORD>(c.viewportY))));
  }
}

// The scale is the larger of width / 640 and height / 480, so the whole box fits. For 100 by 100
// that is 100 / 480, and the view widens to 133.3. For 320 by 20 it is 320 / 640 = 0.5, and the
// top moves to 5 + 480 * 0.5 = 245.
TEST_F(ViewTest, SetWorldWindowShowsTheWholeBoxAnchoredAtItsCorner) {
  SetWorldWindow(0, 0, 100, 100);
  EXPECT_DOUBLE_EQ(WinScale, 100.0 / 480.0);
  ExpectWindow(0, 0, 640 * 100.0 / 480.0, 100);
  SetWorldWindow(-10, 5, 310, 25);  // wide: the width decides
  EXPECT_DOUBLE_EQ(WinScale, 0.5);
  ExpectWindow(-10, 5, 310, 245);
}

TEST_F(ViewTest, ConversionsRoundTripWithoutRounding) {
  SetWorldWindow(10, 20, 110, 120);
  struct Case {
    double wx, wy, lx, ly;
  };
  // One logical unit is 100 / 480 of a world unit here, so world x 110 lies (110 - 10) / s = 480
  // units from the left. The third case lands on a third of a unit, which a conversion that
  // rounded to whole units would lose.
  const double s = 100.0 / 480.0;
  const Case cases[] = {{10, 20, 0, 0}, {110, 120, 480, 480}, {10 + s / 3, 20, 1.0 / 3, 0}, {0, 0, -10 / s, -20 / s}};
  for (const Case& c : cases) {
    double x = c.wx, y = c.wy;
    WPtoLP(&x, &y);
    EXPECT_NEAR(x, c.lx, 1e-9);
    EXPECT_NEAR(y, c.ly, 1e-9);
    LPtoWP(&x, &y);
    EXPECT_NEAR(x, c.wx, 1e-9);
    EXPECT_NEAR(y, c.wy, 1e-9);
  }
  double d = 50.0;
  WDtoLD(&d);
  EXPECT_DOUBLE_EQ(d, 240.0);
  LDtoWD(&d);
  EXPECT_DOUBLE_EQ(d, 50.0);
}

// What gets refitted is the view as shown, not the box once asked for. It was 133.3 wide and 100
// high; on 320 by 480 the scales are 133.3 / 320 = 0.417 and 100 / 480 = 0.208, and the larger one
// wins.
TEST_F(ViewTest, ResizingRefitsTheViewKeepingItsBottomLeftCorner) {
  SetWorldWindow(5, 5, 105, 105);
  Resize(320, 480);
  EXPECT_DOUBLE_EQ(WinXMin, 5);
  EXPECT_DOUBLE_EQ(WinYMin, 5);
  EXPECT_NEAR(WinScale, (640 * 100.0 / 480.0) / 320, 1e-12);
}

// A height of 0 gives no scale to work with, so the view must pass through unchanged and still be
// there when the surface gets its size back.
TEST_F(ViewTest, ASurfaceShrunkToNothingKeepsTheView) {
  SetWorldWindow(0, 0, 100, 100);
  Resize(640, 0);
  ExpectWindow(0, 0, 640 * 100.0 / 480.0, 100);
  Resize(640, 480);
  ExpectWindow(0, 0, 640 * 100.0 / 480.0, 100);
}

// The centre of the view is (320, 240). Factor 2 doubles the half sizes to 640 and 480, giving
// -320 to 960 by -240 to 720; factor 0.5 gives 160 to 480 by 120 to 360.
TEST_F(ViewTest, ZoomFactorScalesAboutTheCentre) {
  for (double factor : {2.0, 0.5}) {
    SCOPED_TRACE(factor);
    SetWorldWindow(0, 0, 640, 480);
    ZoomFactor(factor);
    ExpectWindow(320 - 320 * factor, 240 - 240 * factor, 320 + 320 * factor, 240 + 240 * factor);
  }
}

TEST_F(ViewTest, PanMovesTheViewAgainstTheDisplacement) {
  SetWorldWindow(0, 0, 640, 480);
  PanWorldWindow(10, -5);
  ExpectWindow(-10, 5, 630, 485);
  EXPECT_DOUBLE_EQ(WinScale, 1.0);
}

// WinXMin serves as each view's label. Eleven views are saved and ten are kept, so going back
// yields 11 down to 2, and view 1 has dropped off the end. Once the list is empty, ZoomPrev
// returns 0 and leaves view 2 in place.
TEST_F(ViewTest, TenPreviousViewsComeBackNewestFirst) {
  EXPECT_EQ(ZoomPrevAvail(), 0);
  EXPECT_EQ(ZoomPrev(), 0);
  for (int i = 1; i <= 11; ++i) {
    SetWorldWindow(i, 0, i + 640, 480);
    SavePrev();
  }
  EXPECT_EQ(ZoomPrevAvail(), 1);
  // An unrelated view is set before going back, so that the first ZoomPrev has to change the view
  // to pass.
  SetWorldWindow(0, 0, 1, 1);
  for (int i = 11; i >= 2; --i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(ZoomPrev(), 1);
    EXPECT_DOUBLE_EQ(WinXMin, i);  // the first view was pushed out
  }
  EXPECT_EQ(ZoomPrevAvail(), 0);
  EXPECT_EQ(ZoomPrev(), 0);
  EXPECT_DOUBLE_EQ(WinXMin, 2);
}

// The saved view is 640 by 480 world units, but the surface is now 320 pixels wide. Showing all of
// it needs a scale of 640 / 320 = 2, and the 480 pixels of height then cover 960 units.
TEST_F(ViewTest, ZoomPrevRefitsToThePresentSurface) {
  SetWorldWindow(0, 0, 640, 480);
  SavePrev();
  Resize(320, 480);
  ZoomPrev();
  EXPECT_DOUBLE_EQ(WinScale, 2.0);
  ExpectWindow(0, 0, 640, 960);
}

TEST_F(ViewTest, ExtentsGrowWithEveryPoint) {
  UpdateExtents(3, -4);
  UpdateExtents(-1, 7);
  EXPECT_DOUBLE_EQ(ExtXMin, -1);
  EXPECT_DOUBLE_EQ(ExtYMin, -4);
  EXPECT_DOUBLE_EQ(ExtXMax, 3);
  EXPECT_DOUBLE_EQ(ExtYMax, 7);
}

// A solid pen's width in pixels is the world width over the scale: 5 / 0.1 = 50, or 5 / 0.5 = 10
// for the inside-frame style. A result below one unit is raised to 1, and the dashed pen stays at
// 1 whatever its width.
TEST_F(ViewTest, ScaledPensFollowTheZoomButDashesStayThin) {
  struct Case {
    const char* name;
    int style;
    double width, scale;
    int thickness;
  };
  const Case cases[] = {
      {"solid width 5 at 0.1 per unit", PS_SOLID, 5.0, 0.1, 50},
      {"solid width 5 at 1 per unit", PS_SOLID, 5.0, 1.0, 5},
      {"below a unit", PS_SOLID, 0.5, 1.0, 1},
      {"dashed width 5", PS_DASH, 5.0, 0.1, 1},
      {"inside frame width 5", PS_INSIDEFRAME, 5.0, 0.5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    SetWorldWindow(0, 0, 640 * c.scale, 480 * c.scale);
    HPEN pen = CreateScaledPen(c.style, c.width, kBlack);
    HGDIOBJ old = SelectObject(dc, pen);
    // The ends are multiplied by the scale, so the line covers the same pixels in each case and
    // only its thickness differs.
    DrawLine(dc, 10 * c.scale, 240 * c.scale, 630 * c.scale, 240 * c.scale);
    SelectObject(dc, old);
    DeleteObject(pen);
    EXPECT_EQ(Ink().height(), c.thickness);
  }
}

// At 100 pixels per unit, an end at 1e7 is 1e9 logical units away, far beyond what a 16-bit GDI
// coordinate holds. Clamping x and y separately would tilt the line, so the expected pixels sit on
// its true course: on the diagonal, for example, x = 10 pairs with y = 480 - 10 = 470.
TEST_F(ViewTest, LinesZoomedFarKeepTheirDirectionAndVisiblePart) {
  SetWorldWindow(0, 0, 6.4, 4.8);  // 100 pixels per world unit
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    QPoint onLine[3];
  };
  const Case cases[] = {
      {"horizontal", -1e7, 2.4, 1e7, 2.4, {{0, 240}, {320, 240}, {639, 240}}},
      {"diagonal", -1e6, -1e6, 1e6, 1e6, {{10, 470}, {240, 240}, {470, 10}}},
      {"from inside to far off", 3.2, 2.4, 3.2 + 1e9, 2.4 - 1e9, {{330, 250}, {400, 320}, {460, 380}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    DrawLine(dc, c.x1, c.y1, c.x2, c.y2);
    for (QPoint p : c.onLine) EXPECT_EQ(Pixel(p.x(), p.y()), kBlack) << p.x() << "," << p.y();
  }
}

// On a surface wider than the logical range, elements inside the view may
// still leave the range: a walk of the figure cuts them as the elements
// drawn alone do.
TEST_F(ViewTest, AWalkOfAViewWiderThanTheRangeCutsWhatLeavesIt) {
  Resize(33000, 12);
  ASSERT_EQ(SetWorldWindow(0, 0, 33000, 12), 1);
  // InitMem comes before NewDrawing, and FreeMem at the end comes after the drawing is deleted, so
  // the drawing does not outlive the memory manager's set-up.
  ASSERT_EQ(InitMem(51200, 100), 1);
  Drawing* dwg = NewDrawing();
  ASSERT_NE(dwg, nullptr);
  Group* figure = dwg->GetCurrFigure();
  figure->AddElement(new LineElem(TypeLine, 0, kBlack, 32600, 3, PS_SOLID, 0.0, 32950, 3));
  figure->AddElement(new LineElem(TypeLine, 0, kBlack, 32950, 9, PS_SOLID, 0.0, 100, 8));
  figure->AddElement(new CircleElem(TypeCircle, 0, kBlack, 32760, 6, PS_SOLID, 0.0, 4));
  figure->AddElement(new LineElem(TypeLine, 0, kBlack, 10, 2, PS_SOLID, 0.0, 400, 10));
  auto paint = [&](bool walk) {
    surface.image.fill(Qt::white);
    // Elements draw through the global hDrawDC and take no DC argument, so it is pointed at the
    // test's surface for both ways of painting and cleared afterwards.
    hDrawDC = dc;
    if (walk) {
      DrawFigureOn(dwg, "MAIN");
    } else {
      for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
        static_cast<DwgElement*>(e)->Draw(dwg);
    }
    hDrawDC = 0;
    qtplat::FlushSurface(&surface);
    return surface.image.copy();
  };
  const QImage walked = paint(true), alone = paint(false);
  EXPECT_TRUE(walked == alone);
  // At one unit to a pixel, the 16-bit range ends at 32767 while the surface runs to 33000. The
  // first line goes from 32600 to 32950, so 32700 must be inked and 32900 blank.
  const QPoint beyond = Device(32900, 3), within = Device(32700, 3);
  EXPECT_EQ(Pixel(beyond.x(), beyond.y()), kWhite) << "the line is cut at the range's end";
  EXPECT_EQ(Pixel(within.x(), within.y()), kBlack);
  delete dwg;
  FreeMem();
}

// Each call carries a NaN or an infinity in a different argument. The line from -inf to inf at y =
// 1 would cross the view if it were cut to the window, but it has to be dropped like the others.
TEST_F(ViewTest, ValuesThatAreNotNumbersDrawNothing) {
  SetWorldWindow(0, 0, 6.4, 4.8);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  DrawLine(dc, nan, 1, 2, 2);
  DrawLine(dc, -inf, 1, inf, 1);
  DrawArc(dc, 1, 1, nan, 0, 1);
  DrawArc(dc, 3, 2, 1, nan, 1);
  DrawArc(dc, 3, 2, 1, 0, inf);
  DrawCircle(dc, inf, 1, 1);
  DrawPoint(dc, 1, nan, 1, 1);
  DrawText(dc, nan, 1, "x");
  EXPECT_TRUE(Ink().isEmpty());
}

TEST_F(ViewTest, CirclesAndArcsLeavingTheRangeDrawTheirVisiblePart) {
  SetWorldWindow(0, 0, 6.4, 4.8);
  // With its centre r below the middle of the view, the circle's top touches (3.2, 2.4). Over the
  // 3.2 units to either side it sinks by 3.2 * 3.2 / (2 * 1e6), about 0.000005 units, so it shows
  // as a level row near pixel 240.
  const double r = 1e6;  // a circle through the view's centre, nearly flat there
  struct Case {
    const char* name;
    bool arc;
    double start, end;
    bool leftHalf, rightHalf;
  };
  const double top = std::numbers::pi / 2;
  // An angle of 0.01 on this radius spans 10000 units, far past the view's edge. Angles just below
  // a quarter turn lie to the right of the top, so an arc that ends at the top fills only the
  // right half.
  const Case cases[] = {
      {"circle", false, 0, 0, true, true},
      {"arc over the whole view", true, top - 0.01, top + 0.01, true, true},
      {"arc ending at the centre", true, top - 0.01, top, false, true},
      {"arc elsewhere", true, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    if (c.arc) {
      DrawArc(dc, 3.2, 2.4 - r, r, c.start, c.end);
    } else {
      DrawCircle(dc, 3.2, 2.4 - r, r);
    }
    // The area is 200 pixels wide and 10 high, leaving room for the row to sit slightly off 240.
    // More than 190 black pixels means the line runs through without a gap.
    EXPECT_EQ(Count(kBlack, QRect(20, 235, 200, 10)) > 190, c.leftHalf);
    EXPECT_EQ(Count(kBlack, QRect(420, 235, 200, 10)) > 190, c.rightHalf);
    EXPECT_EQ(Count(kBlack, QRect(0, 0, 640, 200)), 0);
  }
}

// From angle 0 to a quarter turn, the arc covers the upper right quadrant: x from 320 to 420, and
// world y from 240 to 340, which is device row 240 up to 140. A clockwise arc would fill the other
// three quadrants.
TEST_F(ViewTest, ArcsRunCounterClockwiseFromStartToEnd) {
  SetWorldWindow(0, 0, 640, 480);
  DrawArc(dc, 320, 240, 100, 0, std::numbers::pi / 2);
  QRect ink = Ink();
  EXPECT_NEAR(ink.left(), 320, 1);
  EXPECT_NEAR(ink.right(), 420, 1);
  EXPECT_NEAR(ink.top(), 140, 1);
  EXPECT_NEAR(ink.bottom(), 240, 1);
}

TEST_F(ViewTest, PointMarkersByType) {
  SetWorldWindow(0, 0, 640, 480);
  struct Case {
    const char* name;
    int type;
    QPoint ink[2], blank[2];  // device pixels relative to the point
  };
  // A size of 20 reaches 10 pixels from the point. Offsets are in device pixels, so positive y is
  // downward. For the circle, (-10, 0) is on the line, while (-9, -9) is about 12.7 away and must
  // stay blank.
  const Case cases[] = {
      {"plus", 1, {{-8, 0}, {0, 8}}, {{-8, -8}, {8, 8}}},
      {"outside the types is a plus", 7, {{-8, 0}, {0, 8}}, {{-8, -8}, {8, 8}}},
      {"X", 2, {{-8, -8}, {6, 6}}, {{-8, 0}, {0, 8}}},
      {"circle", 3, {{-10, 0}, {0, -10}}, {{0, 0}, {-9, -9}}},
      {"box", 4, {{-10, -10}, {-10, 5}}, {{0, 0}, {-5, -5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    DrawPoint(dc, 320, 240, c.type, 20.0);
    QPoint at = Device(320, 240);
    for (QPoint p : c.ink) EXPECT_EQ(Pixel(at.x() + p.x(), at.y() + p.y()), kBlack) << p.x() << "," << p.y();
    for (QPoint p : c.blank) EXPECT_EQ(Pixel(at.x() + p.x(), at.y() + p.y()), kWhite) << p.x() << "," << p.y();
  }
}

// A size of zero does not make the point vanish: the ink is exactly two by two pixels, reaching
// one pixel up and left of the point's own pixel.
TEST_F(ViewTest, APointOfNoSizeIsATwoUnitDot) {
  SetWorldWindow(0, 0, 640, 480);
  DrawPoint(dc, 320, 240, 1, 0.0);
  QPoint at = Device(320, 240);
  EXPECT_EQ(Ink(), QRect(at.x() - 1, at.y() - 1, 2, 2));
}

// ---------------------------------------------------------------------------
// Elements drawn on a window of the main window's kind (a DC of its own), one
// world unit to a pixel, read back from the window's surface.

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = 0x00C0C0C0;
// Angles are in radians, so this is 90 degrees.
constexpr double kQuarter = std::numbers::pi / 2;

// Each test gets an empty drawing in dwg and a window where world and pixel distances agree.
// Adding an element draws it at once, so tests read pixels straight after an Add call. An element
// marked with SetDelete is left out of later redraws, which is how the loops clear one case before
// the next.
class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetView();
    const RECT client = fixtures::OpenMainWindow("RENDERTEST", 700, 560);
    ASSERT_NE(hMainWnd, 0u);
    width = client.right;
    height = client.bottom;
    ASSERT_GE(width, 400);
    ASSERT_GE(height, 300);
    SetWorldWindow(0, 0, width, height);
    ASSERT_EQ(InitMem(51200, 100), 1);
    dwg = NewDrawing();
    ASSERT_NE(dwg, nullptr);
    // This first redraw paints the area white, so Ink starts out empty.
    ReDraw(hMainWnd, dwg);
  }
  void TearDown() override {
    delete dwg;
    FreeMem();
    fixtures::CloseMainWindow();
    // Some tests change these two globals, so they are put back here for whatever runs next.
    PlotScale = 100.0;
    ReverseTextAngle = 0;
  }

  QPoint Device(double x, double y) { return MainWindowPixel(x, y); }
  COLORREF At(double x, double y) { return MainWindowColor(x, y); }
  // The pixels that are not white, leaving out the frame ReDraw draws on the
  // area's edges.
  QRect Ink() {
    QRect ink;
    for (int y = 1; y < height - 1; ++y)
      for (int x = 1; x < width - 1; ++x)
        if (testing_hook::SurfacePixel(hMainWnd, x, y) != kWhite) ink |= QRect(x, y, 1, 1);
    return ink;
  }
  // Called just before an Add, this leaves the extents holding the box of the added element alone,
  // which is how the tests measure a text.
  void ResetExtents() {
    ExtXMin = ExtYMin = 1e99;
    ExtXMax = ExtYMax = -1e99;
  }
  int Select(double x1, double y1, double x2, double y2) {
    Location a(x1, y1), b(x2, y2);
    return dwg->SelectElement(&a, &b);
  }
  int AddFont(const char* face) {
    LOGFONT font{};
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, face);
    // The proposed index is the next unused one. It is passed by address and read back after the
    // call, and fonts moves on only when AddFontTable reports 1.
    int index = fonts;
    if (dwg->AddFontTable(&index, &font) == 1) ++fonts;
    return index;
  }
  TextElem* LastText() {
    Group* figure = dwg->GetCurrFigure();
    TextElem* last = nullptr;
    // GetNextElement takes no argument, so the figure itself keeps the place of the walk. Starting
    // another walk of the same figure inside this loop would disturb it.
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      if (e->GetType() == TypeText) last = static_cast<TextElem*>(e);
    return last;
  }

  int width = 0, height = 0;
  Drawing* dwg = nullptr;
  int fonts = 0;  // entries of the font table
};

TEST_F(Rendering, ASelectedLineIsLightGreyUntilTheSelectionIsCleared) {
  dwg->AddLine(0, kRed, 100, 100, PS_SOLID, 0.0, 300, 100);
  EXPECT_EQ(At(200, 100), kRed);
  // The box touches only the middle of the line, yet x = 120, well outside it, must turn grey too:
  // a selection takes whole elements.
  ASSERT_EQ(Select(190, 90, 210, 110), 1);
  ShowSelection(hMainWnd, dwg);
  EXPECT_EQ(At(200, 100), kGrey);
  EXPECT_EQ(At(120, 100), kGrey);
  dwg->ClearSelection();
  EXPECT_EQ(At(200, 100), kRed);
  EXPECT_EQ(At(120, 100), kRed);
}

TEST_F(Rendering, LineWidthsFollowTheZoomButDashedLinesStayOnePixelWide) {
  // At 0.1 units to a pixel, a width of 5 becomes 50 pixels and the line from x 10 to 30 runs 200
  // pixels. The solid case allows one pixel of rounding either way.
  SetWorldWindow(0, 0, width * 0.1, height * 0.1);  // 0.1 world units to a pixel
  struct Case {
    const char* name;
    int type;
    int minThickness, maxThickness;  // pixels
  };
  const Case cases[] = {
      {"solid, width 5: 50 units", PS_SOLID, 49, 51},
      {"dashed, width 5: one pixel", PS_DASH, 1, 1},
      {"dash-dot, width 5: one pixel", PS_DASHDOT, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReDraw(hMainWnd, dwg);
    dwg->AddLine(0, kBlack, 10, 20, c.type, 5.0, 30, 20);
    QRect ink = Ink();
    EXPECT_GE(ink.height(), c.minThickness);
    EXPECT_LE(ink.height(), c.maxThickness);
    EXPECT_GE(ink.width(), 200) << "the line itself runs 200 pixels";
    Group* figure = dwg->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) e->SetDelete();
  }
}

TEST_F(Rendering, ErasingALineLeavesAGapInTheLineItCrossedUntilTheNextRedraw) {
  dwg->AddLine(0, kBlack, 100, 200, PS_SOLID, 0.0, 300, 200);
  dwg->AddLine(0, kBlue, 200, 100, PS_DASH, 0.0, 200, 300);
  ASSERT_EQ(At(200, 200), kBlue);
  // The box spans y 110 to 120, away from the horizontal line at y 200, so only the dashed
  // vertical line is picked.
  ASSERT_EQ(Select(195, 110, 205, 120), 1);  // the vertical line only
  // Erasing paints the element's own pixels white and does not repair what lay beneath, so the
  // black line loses its pixel at (200, 200). An ink height of 1 shows that nothing of the
  // vertical line remains.
  EraseSelection(hMainWnd, dwg);
  EXPECT_EQ(At(200, 200), kWhite) << "the gap where the lines crossed";
  EXPECT_EQ(Ink().height(), 1) << "only the horizontal line is left";
  EXPECT_EQ(At(150, 200), kBlack);
  EXPECT_EQ(At(250, 200), kBlack);

  DeleteSelection(hMainWnd, dwg);
  ReDraw(hMainWnd, dwg);
  EXPECT_EQ(At(200, 200), kBlack) << "the redraw closes the gap";
  EXPECT_EQ(Ink().height(), 1) << "the deleted line is not drawn";
}

TEST_F(Rendering, EveryElementKindErasesWhatItDrew) {
  const int font = AddFont("Arial");
  dwg->AddLine(0, kBlack, 50, 50, PS_SOLID, 7.0, 250, 120);
  dwg->AddArc(0, kRed, 200, 200, PS_DOT, 0.0, 0.5, 4.0, 60);
  dwg->AddCircle(0, kBlue, 320, 150, PS_SOLID, 3.0, 40);
  dwg->AddPoint(0, kBlack, 100, 250, 4, 12.0);
  dwg->AddText(0, kBlack, 250, 60, font, 0.2, 0.3, 0.0, TA_LEFT | TA_BASELINE, "Erased");
  dwg->AddText(0, kBlack, 60, 280, -1, 0.2, 0.0, 0.0, TA_LEFT | TA_TOP, "System");
  ASSERT_FALSE(Ink().isEmpty());
  Group* figure = dwg->GetCurrFigure();
  // Erase draws through hDrawDC and does not fetch a DC itself, so the test has to supply the main
  // window's DC around the walk.
  hDrawDC = GetDC(hMainWnd);
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) static_cast<DwgElement*>(e)->Erase(dwg);
  ReleaseDC(hMainWnd, hDrawDC);
  EXPECT_TRUE(Ink().isEmpty()) << "left over: " << Ink().x() << "," << Ink().y() << " " << Ink().width() << "x"
                               << Ink().height();
}

TEST_F(Rendering, UndoingAnAdditionErasesTheElementOutsideAnyEntryPoint) {
  // Undo and the property changes erase through hDrawDC without taking the
  // DC themselves: after any entry point it is still the main window's.
  dwg->AddLine(0, kBlack, 100, 100, PS_SOLID, 0.0, 300, 100);
  ASSERT_EQ(At(200, 100), kBlack);
  ASSERT_EQ(dwg->Undo(), 1);
  EXPECT_EQ(At(200, 100), kWhite);
}

TEST_F(Rendering, ReDrawPaintsTheAreaWhiteAndDrawsTheMainFigure) {
  dwg->AddLine(0, kBlack, 100, 100, PS_SOLID, 0.0, 300, 100);
  HDC dc = GetDC(hMainWnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, height, width, 0);  // a smear ReDraw must paint over
  SelectObject(dc, old);
  ReleaseDC(hMainWnd, dc);
  ReDraw(hMainWnd, dwg);
  EXPECT_EQ(At(200, 100), kBlack);
  EXPECT_EQ(Ink().height(), 1);
}

// A redraw widens the extents by each element's two box corners; a corner
// with a coordinate that is not finite is left out, and finite ones count
// however large they are.
TEST_F(Rendering, ARedrawWidensTheExtentsByTheFiniteCornersOfEachBox) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    std::vector<double> extents;
  };
  // In the second case the corner (inf, 5) is dropped and (3, 4) alone becomes the whole box. In
  // the last, -1.7e308 added to itself overflows to -inf, so a finiteness check made on the sum of
  // the coordinates would wrongly drop a finite corner.
  const Case cases[] = {
      {"finite ends", 30, 80, 10, 40, {10, 40, 30, 80}},
      {"one end at infinity: the finite corner counts", inf, 5, 3, 4, {3, 4, 3, 4}},
      {"both corners touch infinity", -inf, 5, 3, inf, {1e99, 1e99, -1e99, -1e99}},
      {"a NaN end leaves both corners out", nan, 1, 2, 2, {1e99, 1e99, -1e99, -1e99}},
      {"huge finite ends whose sum overflows", -1.7e308, -1.7e308, 1e300, 1e300, {-1.7e308, -1.7e308, 1e300, 1e300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete dwg;
    dwg = NewDrawing();
    ASSERT_NE(dwg, nullptr);
    ASSERT_EQ(dwg->AddLine(0, kBlack, c.x1, c.y1, PS_SOLID, 0.0, c.x2, c.y2), 1);
    // Adding the line has already drawn it and widened the extents, so they are emptied again to
    // measure the redraw alone.
    ExtXMin = ExtYMin = 1e99;
    ExtXMax = ExtYMax = -1e99;
    ReDraw(hMainWnd, dwg);
    EXPECT_EQ((std::vector<double>{ExtXMin, ExtYMin, ExtXMax, ExtYMax}), c.extents);
  }
}

// The ends of the arc are (70, 50) and (30, 50), and its top is (50, 70). A box made from the ends
// alone would have no height; the full one is 40 by 20, so the view starts at (30, 50) and its
// width of 40 sets the scale.
TEST_F(Rendering, ZoomExtentsTakesInTheWholeBulgeOfAnArc) {
  dwg->AddArc(0, kBlack, 50, 50, PS_SOLID, 0.0, 0.0, std::numbers::pi, 20);  // upper half: ends at y 50
  ZoomExtents(hMainWnd, dwg);
  EXPECT_DOUBLE_EQ(ExtYMin, 50);
  EXPECT_NEAR(ExtYMax, 70, 1e-9);
  EXPECT_DOUBLE_EQ(WinXMin, 30);
  EXPECT_DOUBLE_EQ(WinYMin, 50);
  EXPECT_GE(WinYMax, 70);
  EXPECT_NEAR(WinXMax, 70, 1e-9) << "the width decides on a landscape area";
  QRect ink = Ink();
  EXPECT_NEAR(ink.top(), Device(50, 70).y(), 1);
  EXPECT_NEAR(ink.left(), 0, 2);
  EXPECT_NEAR(ink.right(), width - 1, 2);
}

// A line that counts how often it is drawn.
int countedDraws = 0;
class CountedLine : public LineElem {
 public:
  CountedLine(double x1, double y1, double x2, double y2) : LineElem(TypeLine, 0, 0, x1, y1, 0, 0.0, x2, y2) {}
  // The count goes up for each call, including measuring passes and calls on a line already marked
  // deleted, so it equals elements times passes.
  void Draw(Drawing* drawing) override {
    ++countedDraws;
    LineElem::Draw(drawing);
  }
};

// Zoom Extents measures the drawing in the view of the last extents (a pass
// that rasterises nothing); when they moved, once more in the view of what it
// measured, to see that they stay; then it redraws once.
TEST_F(Rendering, ZoomExtentsMeasuresUntilTheViewStaysAndRedrawsOnce) {
  auto add = [&](double x1, double y1, double x2, double y2) {
    auto* line = new CountedLine(x1, y1, x2, y2);
    dwg->GetCurrFigure()->AddElement(line);
    return line;
  };
  add(10, 10, 60, 40);
  CountedLine* far = add(500, 10, 900, 40);
  ReDraw(hMainWnd, dwg);

  countedDraws = 0;
  ZoomExtents(hMainWnd, dwg);
  // Two elements times two passes, one to measure and one to redraw. The ReDraw above had left the
  // right extents, so measuring did not move them.
  EXPECT_EQ(countedDraws, 4);
  EXPECT_DOUBLE_EQ(WinXMin, 10);
  EXPECT_NEAR(WinXMax, 900, 1e-9);

  countedDraws = 0;
  ZoomExtents(hMainWnd, dwg);
  EXPECT_EQ(countedDraws, 4) << "unchanged drawing";
  EXPECT_DOUBLE_EQ(WinXMin, 10);

  // The deleted line is still visited by each pass, so 6 is two elements times three passes:
  // measure, measure again in the shrunken view, redraw.
  far->SetDelete();
  countedDraws = 0;
  ZoomExtents(hMainWnd, dwg);
  EXPECT_EQ(countedDraws, 6) << "the extents shrank";
  EXPECT_DOUBLE_EQ(WinXMin, 10);
  EXPECT_NEAR(WinXMax, 60, 1e-9);
}

// A system-font text keeps its screen size, so its world extents depend on
// the view they were drawn in: Zoom Extents ends on the same view whether the
// last redraw was far out, far in or at the start, and a second one keeps it.
TEST_F(Rendering, ZoomExtentsEndsOnTheSameViewFromAnyView) {
  dwg->AddLine(0, kBlack, 10, 10, PS_SOLID, 0.0, 60, 40);
  dwg->AddText(0, kBlack, 60, 40, -1, 0.2, 0.0, 0.0, TA_LEFT | TA_BOTTOM, "System font text");
  struct Start {
    const char* name;
    double factor;  // applied eleven times, each view redrawn
  } starts[] = {{"the first view", 1.0}, {"zoomed far out", 2.0}, {"zoomed far in", 0.5}};
  std::vector<std::vector<double>> views;
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    SetWorldWindow(0, 0, width, height);
    ResetExtents();
    for (int i = 0; i < 11; ++i) {
      ZoomFactor(start.factor);
      ReDraw(hMainWnd, dwg);
    }
    // The window is put back but the extents are not, so Zoom Extents starts from a box measured
    // far out or far in. Eleven steps of factor 2 make the view 2048 times as large.
    SetWorldWindow(0, 0, width, height);
    ZoomExtents(hMainWnd, dwg);
    views.push_back({WinXMin, WinYMin, WinXMax, WinYMax});
    // Pixel rounding lets a text's measured box shift a little, so sides may differ by two logical
    // units, expressed here in world units through the scale.
    const double unit = WinScale;
    ZoomExtents(hMainWnd, dwg);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(views.back()[i], (std::vector<double>{WinXMin, WinYMin, WinXMax, WinYMax})[i], 2 * unit)
          << "a second Zoom Extents moved side " << i;
    EXPECT_DOUBLE_EQ(WinXMin, 10);
    EXPECT_DOUBLE_EQ(WinYMin, 10);
    const QRect ink = Ink();
    EXPECT_GT(ink.height(), height / 2) << "the drawing fills the view";
    EXPECT_GE(ink.top(), 0);
  }
  for (size_t v = 1; v < views.size(); ++v)
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(views[v][i], views[0][i], 2 * WinScale) << starts[v].name << ", side " << i;
}

// An empty drawing leaves the extents inside out, so the view must not change at all. A single
// point has a place but no size to derive a scale from, so the view keeps its scale and only moves
// its centre to (500, -20).
TEST_F(Rendering, ZoomExtentsKeepsAViewThatConvertsWhenThereIsNothingToFit) {
  SetWorldWindow(0, 0, 100, 100);
  const double scale = WinScale;
  ResetExtents();
  ZoomExtents(hMainWnd, dwg);  // an empty drawing
  EXPECT_DOUBLE_EQ(WinXMin, 0);
  EXPECT_DOUBLE_EQ(WinYMin, 0);
  EXPECT_DOUBLE_EQ(WinScale, scale);

  dwg->AddPoint(0, kBlack, 500, -20, 1, 0.0);  // extents of one point: no width, no height
  ZoomExtents(hMainWnd, dwg);
  EXPECT_DOUBLE_EQ(WinScale, scale) << "the view keeps its size";
  EXPECT_NEAR((WinXMin + WinXMax) / 2, 500, 1e-9);
  EXPECT_NEAR((WinYMin + WinYMax) / 2, -20, 1e-9);
  QPoint p = Device(500, -20);
  EXPECT_EQ(testing_hook::SurfacePixel(hMainWnd, p.x(), p.y()), kBlack) << "the point is shown in the middle";
}

// The box a drawn text reports to the extents, in world units.
struct Box {
  double xmin, ymin, xmax, ymax;
};

TEST_F(Rendering, TrueTypeTextTurnsItsBoxButRasterTextKeepsItUpright) {
  const int truetype = AddFont("Arial");
  struct Case {
    const char* name;
    int font;
    bool turned;
  };
  const Case cases[] = {
      {"TrueType", truetype, true},
      {"system font", -1, false},
      {"font index naming no entry", 7, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ReDraw(hMainWnd, dwg);
    ResetExtents();
    const double x = 200, y = 100;
    dwg->AddText(0, kBlack, x, y, k.font, 0.2, kQuarter, 0.0, TA_LEFT | TA_TOP, "Quarter turn");
    const Box box{ExtXMin, ExtYMin, ExtXMax, ExtYMax};
    // At a quarter turn the text's length runs along y, so the box sides swap roles: w is the side
    // along the writing and t the one across it. Upright text keeps its length along x.
    const double w = k.turned ? box.ymax - box.ymin : box.xmax - box.xmin;
    const double t = k.turned ? box.xmax - box.xmin : box.ymax - box.ymin;
    EXPECT_GT(w, 2 * t) << "a long text is longer than it is high";
    EXPECT_DOUBLE_EQ(box.xmin, x);
    // Turned text runs upward from the insertion point, so y is the bottom of its box. Upright
    // text aligned at the top hangs below the point, so y is the top.
    EXPECT_DOUBLE_EQ(k.turned ? box.ymin : box.ymax, y) << "it starts at the insertion point";
    // The ink lies in the box, a pixel's rounding aside.
    QRect ink = Ink();
    QPoint lowLeft = Device(box.xmin, box.ymin), highRight = Device(box.xmax, box.ymax);
    EXPECT_GE(ink.left(), lowLeft.x() - 1);
    EXPECT_LE(ink.right(), highRight.x() + 1);
    EXPECT_GE(ink.top(), highRight.y() - 1);
    EXPECT_LE(ink.bottom(), lowLeft.y() + 1);
    EXPECT_EQ(ink.height() > ink.width(), k.turned);
    LastText()->SetDelete();
  }
}

TEST_F(Rendering, TextHeightIsInPlotInchesScaledToTheView) {
  const int font = AddFont("Arial");
  struct Case {
    const char* name;
    double textHgt, plotScale, worldPerUnit;
    double minUnits, maxUnits;  // the font's cell height in logical units
  };
  // Cell height in units is text height times plot scale over world units per logical unit: 0.1 *
  // 100 / 0.5 = 20, and 40 at twice the plot scale. The last case works out at 0.01, which is
  // raised to a font one unit high.
  const Case cases[] = {
      {"0.1 inch at 100 per inch, 0.5 per unit: 20 units", 0.1, 100, 0.5, 19, 21},
      {"twice the plot scale", 0.1, 200, 0.5, 39, 41},
      {"below a unit: one-unit font", 0.0001, 100, 1.0, 1, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PlotScale = k.plotScale;
    SetWorldWindow(0, 0, width * k.worldPerUnit, height * k.worldPerUnit);
    ResetExtents();
    dwg->AddText(0, kBlack, 10, 100, font, k.textHgt, 0.0, 0.0, TA_LEFT | TA_TOP, "Hg");
    double units = (ExtYMax - ExtYMin) / k.worldPerUnit;
    EXPECT_GE(units, k.minUnits);
    EXPECT_LE(units, k.maxUnits);
    LastText()->SetDelete();
  }
}

TEST_F(Rendering, JustificationPutsTheInsertionPointOnTheText) {
  const int font = AddFont("Arial");
  struct Case {
    const char* name;
    unsigned int just;
    double xAt;         // where x lies along the width: 0 left end, 1 right end
    bool above, below;  // whether the box reaches above and below y
  };
  const Case cases[] = {
      {"left top", TA_LEFT | TA_TOP, 0, false, true},
      {"right bottom", TA_RIGHT | TA_BOTTOM, 1, true, false},
      {"centre baseline", TA_CENTER | TA_BASELINE, 0.5, true, true},
  };
  const double x = 300, y = 150;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetExtents();
    dwg->AddText(0, kBlack, x, y, font, 0.3, 0.0, 0.0, k.just, "Justified");
    // This is the insertion point's share of the box width: 0 at the left end, 1 at the right. The
    // half unit in the two checks below keeps an edge that merely touches y from counting as above
    // or below it.
    EXPECT_NEAR((x - ExtXMin) / (ExtXMax - ExtXMin), k.xAt, 0.02);
    EXPECT_EQ(ExtYMax > y + 0.5, k.above);
    EXPECT_EQ(ExtYMin < y - 0.5, k.below);
    LastText()->SetDelete();
  }
}

TEST_F(Rendering, PlottingWithTheReversedAngleTurnsTextTheOtherWay) {
  const int font = AddFont("Arial");
  struct Case {
    int reverse;
    bool upwards;  // as the viewer sees it
  };
  // Values 0 and 1 both turn the text upward on this window, and 2 turns it downward. Ten wide
  // letters at 30 degrees rise or fall by more than the 50 pixels that the checks look for.
  const Case cases[] = {{0, true}, {1, true}, {2, false}};
  const double x = 100, y = 200;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.reverse);
    ReverseTextAngle = k.reverse;
    ReDraw(hMainWnd, dwg);
    dwg->AddText(0, kBlack, x, y, font, 0.2, dtr(30.0), 0.0, TA_LEFT | TA_BASELINE, "MMMMMMMMMM");
    QRect ink = Ink();
    QPoint at = Device(x, y);
    EXPECT_EQ(ink.top() < at.y() - 50, k.upwards);
    EXPECT_EQ(ink.bottom() > at.y() + 50, !k.upwards);
    LastText()->SetDelete();
  }
}

TEST_F(Rendering, TextIsPickedByItsCornersAndEdgesOnly) {
  const int font = AddFont("Arial");
  ResetExtents();
  dwg->AddText(0, kBlack, 100, 100, font, 1.0, 0.0, 0.0, TA_LEFT | TA_BOTTOM, "Big");
  const Box box{ExtXMin, ExtYMin, ExtXMax, ExtYMax};
  TextElem* text = LastText();
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int picked;
  };
  const double midX = (box.xmin + box.xmax) / 2, midY = (box.ymin + box.ymax) / 2;
  // Picking goes by the outline: a box that meets a corner or an edge of the text's box counts,
  // while one lying wholly inside it meets none and returns 0.
  const Case cases[] = {
      {"box around a corner", box.xmin - 5, box.ymin - 5, box.xmin + 5, box.ymin + 5, 1},
      {"box across the top edge", midX - 5, box.ymax - 5, midX + 5, box.ymax + 5, 1},
      {"box wholly inside", midX - 5, midY - 5, midX + 5, midY + 5, 0},
      {"box beside the text", box.xmax + 5, midY - 5, box.xmax + 15, midY + 5, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Location c1(k.x1, k.y1), c2(k.x2, k.y2);
    EXPECT_EQ(text->Select(dwg, &c1, &c2), k.picked);
  }
  text->SetDelete();
  // This is the same corner box that returned 1 above, so the 0 can only come from the deletion.
  Location c1(box.xmin - 5, box.ymin - 5), c2(box.xmin + 5, box.ymin + 5);
  EXPECT_EQ(text->Select(dwg, &c1, &c2), 0) << "a deleted text";
}

// A redraw draws the figure in one walk, which shares its pens and fonts
// among the elements; an element drawn alone makes its own. The pixels are
// the same: texts of every justification at several angles, sizes and fonts
// among lines, arcs, circles and points of several colours and styles.
TEST_F(Rendering, ARedrawPaintsWhatTheElementsDrawnOneByOnePaint) {
  const int arial = AddFont("Arial");
  const unsigned int horizontal[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
  const unsigned int vertical[] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
  const double angles[] = {0.0, kQuarter, dtr(30.0)};
  const COLORREF colors[] = {kBlack, kRed, kBlue};
  int n = 0;
  for (unsigned int h : horizontal)
    for (unsigned int v : vertical)
      for (double angle : angles) {
        // The three nested loops make 3 * 3 * 3 = 27 groups, laid out in nine columns 70 apart and
        // three rows 150 apart. The remainders of n vary font, size, colour and style at different
        // rhythms, so neighbours seldom share a pen or font.
        const double x = 40 + (n % 9) * 70, y = 40 + (n / 9) * 150;
        const int font = n % 4 == 3 ? -1 : arial;
        dwg->AddText(0, colors[n % 3], x, y, font, n % 2 ? 0.05 : 0.15, angle, 0.0, h | v, "Jg 1/2");
        dwg->AddLine(0, colors[(n + 1) % 3], x - 30, y - 20, n % 5, n % 7 == 0 ? 3.0 : 0.0, x + 25, y + 37);
        dwg->AddArc(0, colors[n % 3], x + 10, y - 30, n % 5, 0.0, angle, angle + 4.0, 8 + n % 11);
        dwg->AddCircle(0, colors[(n + 2) % 3], x - 20, y + 40, n % 3, 0.0, 3 + n % 13);
        dwg->AddPoint(0, colors[n % 3], x + 30, y - 45, 1 + n % 4, n % 6);
        ++n;
      }
  ReDraw(hMainWnd, dwg);
  const std::vector<COLORREF> redrawn = fixtures::SurfacePixels(width, height);
  // A redraw without a drawing clears the area and puts the frame back, so both pictures start
  // from the same ground.
  ReDraw(hMainWnd, nullptr);
  Group* figure = dwg->GetCurrFigure();
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
    DrawElement(dwg, static_cast<DwgElement*>(e));
  EXPECT_TRUE(fixtures::SurfacePixels(width, height) == redrawn);
}

// What a figure paints and the extents it leaves, drawn three ways: in a
// redraw's walk, where most elements lie inside the view and are drawn
// uncut; in a walk that culls nothing (every element through the cutting
// primitives); and element by element outside any walk, each with a pen of
// its own.
struct Painted {
  std::vector<COLORREF> pixels;
  std::vector<double> extents;
};
enum class PaintedBy { Walk, UnculledWalk, OneByOne };

class WalkPaths : public Rendering {
 protected:
  Painted Paint(PaintedBy by) {
    ReDraw(hMainWnd, nullptr);
    // The extents are emptied before painting because each way of painting only widens them; what
    // remains afterwards comes from that way alone.
    ResetExtents();
    if (by == PaintedBy::OneByOne) {
      Group* figure = dwg->GetCurrFigure();
      for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
        DrawElement(dwg, static_cast<DwgElement*>(e));
    } else {
      CullOutsideSurface = by == PaintedBy::Walk;
      ReDraw(hMainWnd, dwg);
      // Culling is a global switch, so it goes back on at once, before a later redraw could run
      // without it.
      CullOutsideSurface = true;
    }
    return {fixtures::SurfacePixels(width, height), {ExtXMin, ExtYMin, ExtXMax, ExtYMax}};
  }
  // The three ways paint the same pixels and leave the same extents.
  void ExpectOnePainting(const char* name) {
    const Painted walk = Paint(PaintedBy::Walk), unculled = Paint(PaintedBy::UnculledWalk),
                  alone = Paint(PaintedBy::OneByOne);
    EXPECT_TRUE(walk.pixels == alone.pixels) << name << ": the walk";
    EXPECT_TRUE(unculled.pixels == alone.pixels) << name << ": the walk culling nothing";
    EXPECT_EQ(walk.extents, alone.extents) << name;
    EXPECT_EQ(unculled.extents, alone.extents) << name;
  }
  void NewFigure() {
    delete dwg;
    dwg = NewDrawing();
    ASSERT_NE(dwg, nullptr);
  }
};

TEST_F(WalkPaths, LinesPaintTheSameInsideTheViewAndOutsideIt) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int style = PS_SOLID;
    double lineWidth = 0.0;
  };
  // At one unit to a pixel, -300 lies outside the view but is still a coordinate GDI can hold, so
  // it tests culling. 1e5 is past 32767 and tests cutting, and the reversed pairs check that the
  // direction of a line does not change which pixels it gets.
  const Case cases[] = {
      {"inside the view", 40, 30, 300, 210},
      {"the same reversed", 300, 210, 40, 30},
      {"steep", 200, 20, 215, 400},
      {"no length", 120, 130, 120, 130},
      {"less than a pixel long", 120.2, 130.1, 120.7, 130.6},
      {"dashed", 30, 300, 500, 280, PS_DASHDOTDOT},
      {"wide", 60, 60, 400, 90, PS_SOLID, 5.0},
      {"on the view's edges", 0, 0, 699, 559},
      {"crossing an edge", -50, 100, 200, 120},
      {"wholly outside the view", -300, -200, -100, -20},
      {"partly beyond the logical range", -1e5, 100, 1e5, 140},
      {"reversed beyond the range", 1e5, 140, -1e5, 100},
      {"wholly beyond the range", 1e6, 1e6, 2e6, 3e6},
      {"an end at infinity", 50, 50, inf, 60},
      {"ends at opposite infinities", -inf, 80, inf, 80},
      {"an end that is not a number", 50, 50, nan, 60},
  };
  for (const Case& c : cases) {
    NewFigure();
    ASSERT_EQ(dwg->AddLine(0, kRed, c.x1, c.y1, c.style, c.lineWidth, c.x2, c.y2), 1);
    // A line of another colour before and after, whose pens the walk shares.
    dwg->AddLine(0, kBlue, 10, 500, PS_SOLID, 0.0, 600, 520);
    dwg->AddLine(0, kRed, 10, 540, PS_SOLID, 0.0, 600, 530);
    ExpectOnePainting(c.name);
  }
}

TEST_F(WalkPaths, CirclesArcsAndPointsPaintTheSameInsideTheViewAndOutsideIt) {
  // The lambdas below capture nothing, and they can read this value only because it is static.
  static const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(Drawing*)> add;
  };
  // The large circle is centred at x = -500 with radius 700, so its edge meets the view at x =
  // 200. The huge arc peaks at y = -1e5 + 1e5 + 300 = 300, and 0.001 radians of it is about 100
  // units to either side, so its part in the view is some 200 pixels long.
  const Case cases[] = {
      {"a circle inside", [](Drawing* d) { d->AddCircle(0, kRed, 200, 200, PS_SOLID, 0.0, 50); }},
      {"a circle of negative radius", [](Drawing* d) { d->AddCircle(0, kRed, 200, 200, PS_DOT, 0.0, -50); }},
      {"a circle crossing an edge", [](Drawing* d) { d->AddCircle(0, kRed, 10, 200, PS_SOLID, 0.0, 60); }},
      {"a large circle of negative radius through the view",
       [](Drawing* d) { d->AddCircle(0, kRed, -500, 280, PS_SOLID, 0.0, -700); }},
      {"a circle beyond the range", [](Drawing* d) { d->AddCircle(0, kRed, 300, 280, PS_SOLID, 0.0, 5e4); }},
      {"an arc inside", [](Drawing* d) { d->AddArc(0, kRed, 300, 200, PS_SOLID, 0.0, 0.5, 4.0, 80); }},
      {"an arc past a whole turn", [](Drawing* d) { d->AddArc(0, kRed, 300, 200, PS_DASH, 0.0, 5.0, 9.5, 80); }},
      // Its part in the view is small, its circle far beyond the range.
      {"an arc of a huge circle",
       [](Drawing* d) { d->AddArc(0, kRed, 300, -1e5, PS_SOLID, 0.0, kQuarter - 0.001, kQuarter + 0.001, 1e5 + 300); }},
      {"an arc with an end that is not a number",
       [](Drawing* d) { d->AddArc(0, kRed, 300, 200, PS_SOLID, 0.0, 0.5, nan, 80); }},
      {"points of every type and size",
       [](Drawing* d) {
         // Type 5 lies outside the marker types and falls back to the plus. The points at x = -3
         // sit outside the left edge, but their size of 9 carries the marker into the view.
         for (int type = 1; type <= 5; ++type) {
           d->AddPoint(0, kRed, 100 + 40 * type, 100, type, 0.0);
           d->AddPoint(0, kBlue, 100 + 40 * type, 200, type, 12.0);
           d->AddPoint(0, kRed, -3, 100 + 40 * type, type, 9.0);  // on the left edge
         }
       }},
  };
  for (const Case& c : cases) {
    NewFigure();
    c.add(dwg);
    dwg->AddLine(0, kBlue, 10, 500, PS_SOLID, 0.0, 600, 520);
    ExpectOnePainting(c.name);
  }
}

// A file may hold a circle of negative radius: it is drawn as the circle of
// that size, whatever part of it the view shows.
TEST_F(WalkPaths, ACircleOfNegativeRadiusPaintsAsItsPositiveTwin) {
  const double radii[] = {50, 700};
  for (double radius : radii) {
    NewFigure();
    // The small circle is wholly in view at x = 200. The one of radius 700 is centred at -500, so
    // only an arc around x = 200 shows and the path that cuts at the edge is used.
    dwg->AddCircle(0, kRed, radius > 100 ? -500 : 200, 280, PS_SOLID, 0.0, radius);
    const Painted positive = Paint(PaintedBy::Walk);
    NewFigure();
    dwg->AddCircle(0, kRed, radius > 100 ? -500 : 200, 280, PS_SOLID, 0.0, -radius);
    const Painted negative = Paint(PaintedBy::Walk);
    EXPECT_TRUE(negative.pixels == positive.pixels) << radius;
    EXPECT_EQ(negative.extents, positive.extents) << radius;
    // Two blank pictures would also compare equal, so some ink is required.
    EXPECT_NE(Ink(), QRect()) << radius;
  }
}

// The walk makes a pen for each style, width and colour it meets, and more
// of them than it keeps at once: lines whose pens repeat, alternate and
// change each time paint as lines drawn each with a pen of its own, and the
// DC has its own pen and brush back after the walk.
TEST_F(WalkPaths, PensChangingAndRepeatingPaintAsPensOfTheirOwn) {
  const COLORREF colors[] = {
      kBlack,          kRed,           kBlue, RGB(0, 128, 0), RGB(128, 0, 128), RGB(0, 128, 128), RGB(200, 100, 0),
      RGB(90, 90, 90), RGB(10, 20, 30)};
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, 9};  // 9: no style of the layer
  int n = 0;
  auto add = [&](COLORREF color, int style, double lineWidth) {
    // Lines stack 90 to a column, 6 units apart, with columns 100 apart. The 348 lines below thus
    // fill four columns without leaving the view.
    const double y = 5 + (n % 90) * 6, x = 5 + (n / 90) * 100;
    dwg->AddLine(0, color, x, y, style, lineWidth, x + 90, y + 3);
    ++n;
  };
  for (int i = 0; i < 12; ++i) add(kRed, PS_SOLID, 0.0);                   // one pen over and over
  for (int i = 0; i < 12; ++i) add(i % 2 ? kBlue : kBlack, PS_DASH, 0.0);  // two in turn
  for (int round = 0; round < 2; ++round)                                  // more pens than the walk keeps, twice over
    for (COLORREF color : colors)
      for (int style : styles)
        for (double lineWidth : {0.0, 2.0, 4.0}) add(color, style, lineWidth);
  dwg->AddCircle(0, kBlack, 600, 300, PS_SOLID, 0.0, 40);

  HDC dc = GetDC(hMainWnd);
  // SelectObject returns what was selected before, so selecting a stock pen is a way to learn the
  // DC's own pen, which is then put back. The brush is read the same way.
  const HGDIOBJ ownPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, ownPen);
  const HGDIOBJ ownBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, ownBrush);
  ReleaseDC(hMainWnd, dc);

  ExpectOnePainting("lines of many pens");
  ReDraw(hMainWnd, dwg);
  dc = GetDC(hMainWnd);
  // The call returns the pen that was in the DC, so equality shows that the redraw had already
  // restored it.
  EXPECT_EQ(SelectObject(dc, ownPen), ownPen) << "the DC's own pen is back";
  EXPECT_EQ(SelectObject(dc, ownBrush), ownBrush) << "the DC's own brush is back";
  ReleaseDC(hMainWnd, dc);
}

// A text that notes the box its draw adds to the extents.
class WatchedText : public TextElem {
 public:
  WatchedText(double x, double y, int font, double height, double angle, unsigned int just, const char* text)
      : TextElem(TypeText, 0, kBlack, x, y, font, height, angle, 0.0, just, text) {}
  void Draw(Drawing* drawing) override {
    // The running extents are set aside and emptied so that TextElem::Draw leaves just this text's
    // box, which goes into drawn. The old values are then merged back by minimum and maximum, so
    // the redraw's extents come out as if nobody had watched.
    const double before[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
    ExtXMin = ExtYMin = 1e99;
    ExtXMax = ExtYMax = -1e99;
    TextElem::Draw(drawing);
    drawn = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
    ExtXMin = std::min(ExtXMin, before[0]);
    ExtYMin = std::min(ExtYMin, before[1]);
    ExtXMax = std::max(ExtXMax, before[2]);
    ExtYMax = std::max(ExtYMax, before[3]);
  }
  std::vector<double> drawn;
};

// Texts one after another share their fonts and layouts within a redraw:
// each text, whatever came before it, paints and measures as it does drawn
// alone, also after its string, its font or the view's scale changed.
TEST_F(Rendering, EachTextOfARedrawPaintsAndMeasuresAsItDoesAlone) {
  const int arial = AddFont("Arial");
  const int times = AddFont("Times New Roman");
  struct Text {
    int font;
    double height, angle;
    unsigned int just;
    const char* text;
  };
  const Text texts[] = {
      {arial, 0.15, 0.0, TA_LEFT | TA_BASELINE, "Same"},
      {times, 0.15, 0.0, TA_LEFT | TA_BASELINE, "Same"},  // the same bytes in another font
      {arial, 0.3, 0.0, TA_CENTER | TA_TOP, "Same"},      // and in another size
      {arial, 0.15, kQuarter, TA_LEFT | TA_BASELINE, "Same"},
      {-1, 0.15, 0.0, TA_RIGHT | TA_BOTTOM, "Same"},
      {arial, 0.15, 0.0, TA_LEFT | TA_BASELINE, "Same"},  // the first font again
      {arial, 0.15, 0.0, TA_LEFT | TA_BASELINE, "Samf"},  // other bytes of that length
      {arial, 0.15, 0.0, TA_LEFT | TA_BASELINE, "Sam"},
      {times, 0.2, dtr(30.0), TA_CENTER | TA_BASELINE, "Same \xC4\xD6 \x80"},
      {arial, 0.15, 0.0, TA_LEFT | TA_BASELINE, "Same \xC4\xD6 \x80"},
  };
  std::vector<WatchedText*> watched;
  int n = 0;
  for (const Text& t : texts) {
    const double x = 60 + (n % 3) * 200, y = 60 + (n / 3) * 110;
    watched.push_back(new WatchedText(x, y, t.font, t.height, t.angle, t.just, t.text));
    ASSERT_EQ(dwg->GetCurrFigure()->AddElement(watched.back()), 1);
    ++n;
  }
  // More sizes than a redraw keeps fonts for: the oldest give way.
  for (int i = 0; i < 12; ++i) {
    // Twelve heights from 0.08 to 0.19 in alternating typefaces give twelve different fonts in a
    // row.
    watched.push_back(new WatchedText(20 + i * 55, 500, i % 2 ? times : arial, 0.08 + 0.01 * i, 0.0, TA_LEFT, "Size"));
    ASSERT_EQ(dwg->GetCurrFigure()->AddElement(watched.back()), 1);
  }
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ReDraw(hMainWnd, dwg);
    const std::vector<COLORREF> redrawn = fixtures::SurfacePixels(width, height);
    std::vector<std::vector<double>> boxes;
    // The boxes are copied now because drawing each text alone, further down, overwrites its drawn
    // field.
    for (WatchedText* t : watched) boxes.push_back(t->drawn);
    ReDraw(hMainWnd, nullptr);
    for (size_t i = 0; i < watched.size(); ++i) {
      // Alone: after other bytes in another font, with a font of its own.
      HDC dc = GetDC(hMainWnd);
      // Measuring other bytes between texts, in the DC's own font, keeps a text from relying on a
      // layout left by the one before it.
      GetTextExtent(dc, "|unrelated|", 11);
      ReleaseDC(hMainWnd, dc);
      DrawElement(dwg, watched[i]);
      EXPECT_EQ(watched[i]->drawn, boxes[i]) << "text " << i;
      // An empty box has its left at 1e99 and its right at -1e99, so this rejects a text that drew
      // nothing both times and would pass the comparison above.
      EXPECT_LT(watched[i]->drawn[0], watched[i]->drawn[2]) << "text " << i << " has a box";
    }
    EXPECT_TRUE(fixtures::SurfacePixels(width, height) == redrawn);
  };
  check("as added");
  watched[1]->GetText()->SetString("Edited");
  // "Samg" has the same length and the same first three bytes as "Samf", so a layout reused
  // without comparing all the bytes would show up here.
  watched[6]->GetText()->SetString("Samg");
  check("after an edit of two strings");
  watched[0]->SetFontIndex(times);
  watched[4]->SetFontIndex(arial);
  check("after a change of two fonts");
  // The window shows fewer world units on the same pixels, so the texts need fonts 1.5 times as
  // large, and layouts made at the earlier scale must not be reused.
  SetWorldWindow(0, 0, width / 1.5, height / 1.5);
  check("zoomed in");
  PlotScale = 50.0;
  check("at another plot scale");
}

TEST_F(Rendering, ADrawingWithEveryElementKind) {
  const int arial = AddFont("Arial");
  const int times = AddFont("Times New Roman");
  dwg->AddLine(0, kBlack, 20, 20, PS_SOLID, 0.0, 380, 20);
  dwg->AddLine(0, kRed, 20, 40, PS_DASH, 0.0, 380, 40);
  dwg->AddLine(0, kBlue, 20, 60, PS_DASHDOT, 0.0, 380, 60);
  dwg->AddLine(0, kBlack, 20, 85, PS_SOLID, 6.0, 380, 85);
  dwg->AddArc(0, kBlack, 100, 180, PS_SOLID, 2.0, 0.0, 3 * kQuarter, 50);
  dwg->AddCircle(0, kRed, 240, 180, PS_DOT, 0.0, 50);
  for (int type = 1; type <= 4; ++type) dwg->AddPoint(0, kBlue, 320 + 20 * type, 140, type, 12.0);
  dwg->AddText(0, kBlack, 30, 270, arial, 0.2, 0.0, 0.0, TA_LEFT | TA_BASELINE, "Arial 0.2\"");
  dwg->AddText(0, kRed, 330, 200, times, 0.15, dtr(45.0), 0.0, TA_CENTER | TA_BASELINE, "Times at 45");
  dwg->AddText(0, kBlack, 30, 300, -1, 0.2, dtr(45.0), 0.0, TA_LEFT | TA_TOP, "System font stays upright");
  dwg->AddLine(0, kBlack, 300, 250, PS_SOLID, 0.0, 380, 290);
  // The box closes around the line's upper end at (380, 290), and the pixel checked below, (340,
  // 270), is that line's midpoint.
  ASSERT_EQ(Select(370, 280, 390, 300), 1);
  ShowSelection(hMainWnd, dwg);
  EXPECT_EQ(At(200, 20), kBlack);
  EXPECT_EQ(At(50, 180), kBlack) << "the arc's left end";
  EXPECT_EQ(At(340, 270), kGrey) << "the selected line";
  const std::string path = std::string(DRAFTWRIGHT_TEST_OUTPUT) + "/every_element_kind.png";
  // The output folder may not exist yet, so it is made before the picture is saved into it.
  QDir().mkpath(DRAFTWRIGHT_TEST_OUTPUT);
  EXPECT_TRUE(testing_hook::SaveSurface(hMainWnd, path)) << path;
  std::printf("The drawing with every element kind is in %s\n", path.c_str());
}

// ---------------------------------------------------------------------------
// The program's main window: sizing fits the view to the drawing area, and a
// paint draws the whole figure.

class MainWindowView : public ::testing::Test {
 protected:
  void SetUp() override {
    // The view globals are reset before the program starts, so that it sizes its window from a
    // fresh state and not from an earlier test's view.
    ResetView();
    SaveFlag = 0;
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_NE(drawing, nullptr);
  }
  void TearDown() override {
    test_support::StopProgram();
    // The window is gone by now, and hDrawDC would otherwise still name its DC for the next test.
    hDrawDC = 0;
  }
  COLORREF At(double x, double y) { return MainWindowColor(x, y); }
};

TEST_F(MainWindowView, SizingRefitsTheViewToTheDrawingAreaKeepingItsCorner) {
  RECT client;
  GetClientRect(hMainWnd, &client);
  EXPECT_GT(LogWidth, 1.0);
  EXPECT_LE(LogWidth, client.right);
  EXPECT_LE(LogHeight, client.bottom);

  SetWorldWindow(10, 20, 110, 120);
  // The view shown is larger than the 100 by 100 asked for in one direction, and it is this full
  // size that must still fit after the resize.
  const double shownWidth = WinXMax - WinXMin, shownHeight = WinYMax - WinYMin;
  SendMessage(hMainWnd, WM_SIZE, SIZE_RESTORED, MAKELONG(400, 300));
  EXPECT_LE(LogWidth, 400);
  EXPECT_LE(LogHeight, 300);
  EXPECT_DOUBLE_EQ(WinXMin, 10);
  EXPECT_DOUBLE_EQ(WinYMin, 20);
  // Of the two scales that would fit the old width and the old height, the larger one keeps both
  // visible. The logical size can be smaller than the 400 by 300 of the message, because the
  // drawing area need not fill the window.
  EXPECT_DOUBLE_EQ(WinScale, std::max(shownWidth / LogWidth, shownHeight / LogHeight)) << "all that was shown";
  EXPECT_DOUBLE_EQ(WinXMax, 10 + WinScale * LogWidth);

  const double width = LogWidth, height = LogHeight, scale = WinScale;
  // A minimised window reports a size of 0 by 0. Fitting the view to that would lose it, so the
  // message has to leave size and scale alone.
  SendMessage(hMainWnd, WM_SIZE, SIZE_MINIMIZED, MAKELONG(0, 0));
  EXPECT_DOUBLE_EQ(LogWidth, width) << "a minimised window keeps its view";
  EXPECT_DOUBLE_EQ(LogHeight, height);
  EXPECT_DOUBLE_EQ(WinScale, scale);
}

TEST_F(MainWindowView, NewShowsTheDrawingsOwnWindow) {
  // A view far from the default is set first, so that the new drawing's window must really be
  // applied for the checks to pass.
  SetWorldWindow(-5, -5, -4, -4);
  DoMenuNew(hMainWnd, WM_COMMAND, IDM_NEW, 0);
  ASSERT_NE(drawing, nullptr);
  EXPECT_DOUBLE_EQ(WinXMin, 0);
  EXPECT_DOUBLE_EQ(WinYMin, 0);
  EXPECT_DOUBLE_EQ(WinScale, std::max(100 / LogWidth, 100 / LogHeight)) << "(0, 0)-(100, 100) fits";
}

TEST_F(MainWindowView, PaintingDrawsTheWholeMainFigureOnWhite) {
  SetWorldWindow(0, 0, 100, 100);
  drawing->AddLine(0, kBlack, 10, 50, PS_SOLID, 0.0, 90, 50);
  drawing->AddCircle(0, kBlack, 50, 50, PS_SOLID, 0.0, 20);
  HDC dc = GetDC(hMainWnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
  Rectangle(dc, 0, 32767, 32767, -32767);  // a smear the paint must cover
  SelectObject(dc, old);
  ReleaseDC(hMainWnd, dc);
  // Confirms that the smear reached the point that is later expected to be white.
  ASSERT_NE(At(30, 30), kWhite);
  InvalidateRect(hMainWnd, nullptr, TRUE);
  // UpdateWindow makes the invalidated window paint at once, so the pixels can be read on the next
  // line.
  UpdateWindow(hMainWnd);
  // (30, 30) is about 28.3 units from the circle's centre, beyond its radius of 20, and well below
  // the line at y 50, so only the background can be there.
  EXPECT_EQ(At(30, 30), kWhite);
  EXPECT_EQ(At(50, 50), kBlack) << "the line";
  EXPECT_EQ(At(70, 50), kBlack) << "the circle";
  EXPECT_EQ(At(20, 50), kBlack);
}

}  // namespace
