// The view transform, the drawing primitives and the elements' drawing,
// read back from the pixels of the surfaces they paint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/drwt.h"
#include "platform/gdi.h"
#include "platform/qt/surface.h"
#include "platform/user.h"
#include "render/win_gdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void EnsurePlatform() {
  static char name[] = "draftwright_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) PlatformStart(1, argv);
}

// The view state as the program starts.
void ResetView() {
  WinXMin = WinYMin = WinXMax = WinYMax = WinScale = 0.0;
  LogWidth = LogHeight = 1.0;
  ExtXMin = ExtYMin = 1e99;
  ExtXMax = ExtYMax = -1e99;
  for (auto& view : PrevViews)
    for (double& v : view) v = 0.0;
}

// A surface of its own with a DC mapped by SetCoordTrans.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePlatform();
    ResetView();
    Resize(640, 480);
  }
  void TearDown() override {
    qtplat::FlushSurface(&surface);
    qtplat::DeleteSurfaceDC(dc);
  }
  void Resize(int width, int height, int dpiX = 96, int dpiY = 96) {
    if (dc) {
      qtplat::FlushSurface(&surface);
      qtplat::DeleteSurfaceDC(dc);
    }
    surface.image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    surface.image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
    surface.image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
    dc = qtplat::CreateSurfaceDC(&surface, true);
    SetCoordTrans(dc, width, height);
  }
  COLORREF Pixel(int x, int y) {
    qtplat::FlushSurface(&surface);
    QRgb p = surface.image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  int Count(COLORREF color, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += Pixel(x, y) == color;
    return n;
  }
  QRect Ink() {
    QRect ink;
    for (int y = 0; y < surface.image.height(); ++y)
      for (int x = 0; x < surface.image.width(); ++x)
        if (Pixel(x, y) != kWhite) ink |= QRect(x, y, 1, 1);
    return ink;
  }
  // The device pixel of a world point.
  QPoint Device(double x, double y) {
    WPtoLP(&x, &y);
    POINT p{static_cast<int>(x), static_cast<int>(y)};
    LPtoDP(dc, &p, 1);
    return QPoint(p.x, p.y);
  }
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

TEST_F(ViewTest, SetCoordTransSizesTheLogicalSurfaceByResolution) {
  struct Case {
    const char* name;
    int dpiX, dpiY;
    double logWidth, logHeight;
    POINT logical, device;  // a logical point and where it lands
  };
  const Case cases[] = {
      {"equal resolution", 96, 96, 640, 480, {100, 0}, {100, 480}},
      {"twice as fine in y", 96, 192, 1280, 480, {200, 100}, {100, 380}},
      {"twice as fine in x", 192, 96, 640, 960, {100, 200}, {100, 380}},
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
  }
  // The coarser axis gets the extent 32767 / ratio: 16383 for a ratio of 2.
  EXPECT_EQ(SetViewportExt(dc, 1, 1), static_cast<DWORD>(MAKELONG(32767, static_cast<WORD>(-16383))));
}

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

TEST_F(ViewTest, ResizingRefitsTheViewKeepingItsBottomLeftCorner) {
  SetWorldWindow(5, 5, 105, 105);
  Resize(320, 480);
  EXPECT_DOUBLE_EQ(WinXMin, 5);
  EXPECT_DOUBLE_EQ(WinYMin, 5);
  EXPECT_NEAR(WinScale, (640 * 100.0 / 480.0) / 320, 1e-12);
}

TEST_F(ViewTest, ASurfaceShrunkToNothingKeepsTheView) {
  SetWorldWindow(0, 0, 100, 100);
  Resize(640, 0);
  ExpectWindow(0, 0, 640 * 100.0 / 480.0, 100);
  Resize(640, 480);
  ExpectWindow(0, 0, 640 * 100.0 / 480.0, 100);
}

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

TEST_F(ViewTest, TenPreviousViewsComeBackNewestFirst) {
  EXPECT_EQ(ZoomPrevAvail(), 0);
  EXPECT_EQ(ZoomPrev(), 0);
  for (int i = 1; i <= 11; ++i) {
    SetWorldWindow(i, 0, i + 640, 480);
    SavePrev();
  }
  EXPECT_EQ(ZoomPrevAvail(), 1);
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
    DrawLine(dc, 10 * c.scale, 240 * c.scale, 630 * c.scale, 240 * c.scale);
    SelectObject(dc, old);
    DeleteObject(pen);
    EXPECT_EQ(Ink().height(), c.thickness);
  }
}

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

TEST_F(ViewTest, ValuesThatAreNotNumbersDrawNothing) {
  SetWorldWindow(0, 0, 6.4, 4.8);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  DrawLine(dc, nan, 1, 2, 2);
  DrawLine(dc, -inf, 1, inf, 1);
  DrawArc(dc, 1, 1, nan, 0, 1);
  DrawCircle(dc, inf, 1, 1);
  DrawPoint(dc, 1, nan, 1, 1);
  DrawText(dc, nan, 1, "x");
  EXPECT_TRUE(Ink().isEmpty());
}

TEST_F(ViewTest, CirclesAndArcsLeavingTheRangeDrawTheirVisiblePart) {
  SetWorldWindow(0, 0, 6.4, 4.8);
  const double r = 1e6;  // a circle through the view's centre, nearly flat there
  struct Case {
    const char* name;
    bool arc;
    double start, end;
    bool leftHalf, rightHalf;
  };
  const double top = std::numbers::pi / 2;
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
    EXPECT_EQ(Count(kBlack, QRect(20, 235, 200, 10)) > 190, c.leftHalf);
    EXPECT_EQ(Count(kBlack, QRect(420, 235, 200, 10)) > 190, c.rightHalf);
    EXPECT_EQ(Count(kBlack, QRect(0, 0, 640, 200)), 0);
  }
}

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

TEST_F(ViewTest, APointOfNoSizeIsATwoUnitDot) {
  SetWorldWindow(0, 0, 640, 480);
  DrawPoint(dc, 320, 240, 1, 0.0);
  QPoint at = Device(320, 240);
  EXPECT_EQ(Ink(), QRect(at.x() - 1, at.y() - 1, 2, 2));
}

}  // namespace
