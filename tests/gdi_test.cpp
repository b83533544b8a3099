// The graphics half of the platform layer, drawing into surfaces made here
// and read back pixel by pixel.
#include "platform/gdi.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/cp1252.h"
#include "platform/qt/gdi_internal.h"
#include "platform/qt/surface.h"
#include "platform/user.h"
#include "resources/resources.h"

namespace {

// Draws with the platform layer's GDI calls into a 200 by 150 image in memory and judges the
// result from the pixels read back. The fixture gives a test its own white surface and a DC on it;
// the test selects pens, brushes or fonts, draws, and then looks through Pixel, Count and Ink,
// which flush the surface before they read. A DC keeps what was selected into it, so the usual
// order is to select a stock or earlier object again before deleting one made here. Much of the
// checking compares two ways of drawing the same figure rather than fixed pictures.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// GoogleTest builds a new fixture for each test, so a mapping, pen or raster mode never carries
// over to the next one. Inside a test, the cases of a table share one DC: a case has to set or
// undo whatever state an earlier case changed.
class GdiTest : public ::testing::Test {
 protected:
  // The image is filled white because Ink takes anything that is not white for drawing.
  // Format_RGB32 has no transparency, and its top byte is 255 in each pixel, which is why
  // comparisons of raw pixels elsewhere mask with 0xFFFFFF once they invert a value.
  void SetUp() override {
    surface.image = QImage(200, 150, QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    dc = qtplat::CreateSurfaceDC(&surface, false);
  }
  // The DC goes while its surface still exists: surface is a member and lives until the fixture is
  // destroyed, which comes after TearDown.
  void TearDown() override {
    qtplat::FlushSurface(&surface);
    qtplat::DeleteSurfaceDC(dc);
  }

  // Qt packs a pixel as 0xAARRGGBB and a COLORREF holds red in its lowest byte, so the channels
  // are taken apart and packed anew; compared raw, red and blue would change places. The
  // coordinates are device pixels, whatever the mapping of dc, and must lie on the image.
  COLORREF Pixel(int x, int y) {
    qtplat::FlushSurface(&surface);
    QRgb p = surface.image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  // The number of pixels of the colour in a device rectangle.
  int Count(COLORREF color, QRect area) {
    // QRect's right() and bottom() are the last column and row inside it, hence the <= in both
    // loops: QRect(0, 50, 199, 1) covers x 0 to 198 in row 50. The area is not clipped, so it must
    // lie on the surface. An empty one counts 0.
    qtplat::FlushSurface(&surface);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += Pixel(x, y) == color;
    return n;
  }
  // The bounding box of all pixels that are not white.
  QRect Ink() {
    qtplat::FlushSurface(&surface);
    // Starts as a null rectangle, and uniting that with a pixel's rectangle gives just the pixel.
    // A blank surface therefore returns a null rectangle, which isEmpty() reports and which no
    // other rectangle contains().
    QRect ink;
    for (int y = 0; y < surface.image.height(); ++y)
      for (int x = 0; x < surface.image.width(); ++x)
        if (Pixel(x, y) != kWhite) ink |= QRect(x, y, 1, 1);
    return ink;
  }
  // The anisotropic mapping with logical y up and (0, 0) at the bottom-left.
  void MapUp(int viewportX = 32767, int viewportY = -32767) {
    // Equal extents of opposite sign in y make one logical unit one pixel, with y turned over. The
    // origin at the surface's height then gives device y = 150 - logical y, so logical 30 is row
    // 120. Extents do not scale in text mode, so the mode has to be the anisotropic one. The
    // mapping stays on dc until a caller resets it.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 32767, 32767);
    SetViewportExt(dc, viewportX, viewportY);
    SetViewportOrg(dc, 0, surface.image.height());
  }

  qtplat::Surface surface;
  // A test may replace the DC midway, as the one on line directions does; TearDown deletes
  // whichever is held at the end.
  HDC dc = 0;
};

// The device value is (logical - window origin) * viewport extent / window extent + viewport
// origin. With moved origins, x 12 becomes 12 - 10 + 3 = 5 and y 34 becomes 34 - 20 + 4 = 18. At
// half the x resolution, 100 * 16383 / 32767 is 49.998 and has to give 50, so the conversion
// rounds to the nearest pixel and does not cut off. The way back gives 100.003, again 100.
TEST_F(GdiTest, MappingConvertsBothWays) {
  struct Case {
    const char* name;
    int mode, windowOrgX, windowOrgY, windowExtX, windowExtY, viewOrgX, viewOrgY, viewExtX, viewExtY;
    POINT logical, device;
  };
  const Case cases[] = {
      {"text mode is pixels", MM_TEXT, 0, 0, 1, 1, 0, 0, 1, 1, {12, 34}, {12, 34}},
      {"text mode ignores extents", MM_TEXT, 0, 0, 1, 1, 0, 0, 5, 7, {12, 34}, {12, 34}},
      {"text mode moves origins", MM_TEXT, 10, 20, 1, 1, 3, 4, 1, 1, {12, 34}, {5, 18}},
      {"y up at the bottom", MM_ANISOTROPIC, 0, 0, 32767, 32767, 0, 150, 32767, -32767, {20, 30}, {20, 120}},
      {"double scale", MM_ANISOTROPIC, 0, 0, 100, 100, 0, 0, 200, 200, {7, 9}, {14, 18}},
      {"half x resolution", MM_ANISOTROPIC, 0, 0, 32767, 32767, 0, 150, 16383, -32767, {100, 10}, {50, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets the mode, both origins and both extents, since the DC still holds those of
    // the case before.
    SetMapMode(dc, c.mode);
    SetWindowOrg(dc, c.windowOrgX, c.windowOrgY);
    SetViewportOrg(dc, c.viewOrgX, c.viewOrgY);
    SetWindowExt(dc, c.windowExtX, c.windowExtY);
    SetViewportExt(dc, c.viewExtX, c.viewExtY);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x);
    EXPECT_EQ(p.y, c.device.y);
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, c.logical.x);
    EXPECT_EQ(p.y, c.logical.y);
  }
}

// A setter returns the earlier pair packed in a DWORD, x in the low word and y in the high one; a
// new DC has extents of 1 by 1 and an origin of 0, 0. A refused call returns 0 and changes
// nothing, which shows when the next accepted SetWindowExt still returns 300 by 200.
TEST_F(GdiTest, MappingSettersReturnPreviousValuesAndRefuseZeroExtents) {
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
  EXPECT_EQ(SetMapMode(dc, 3), 0);  // not offered
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  EXPECT_EQ(SetWindowExt(dc, 300, 200), static_cast<DWORD>(MAKELONG(1, 1)));
  EXPECT_EQ(SetWindowExt(dc, 0, 5), 0u);
  EXPECT_EQ(SetViewportExt(dc, 5, 0), 0u);
  EXPECT_EQ(SetWindowExt(dc, 1, 1), static_cast<DWORD>(MAKELONG(300, 200)));
  EXPECT_EQ(SetViewportOrg(dc, -3, 7), static_cast<DWORD>(MAKELONG(0, 0)));
  // A negative coordinate comes back as its 16-bit pattern: -3 is 0xFFFD, so the pair (-3, 7) is
  // 0x0007FFFD.
  EXPECT_EQ(SetViewportOrg(dc, 0, 0), static_cast<DWORD>(MAKELONG(static_cast<WORD>(-3), 7)));
}

TEST_F(GdiTest, DeviceCapsReportTheSurface) {
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 200);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 150);
  EXPECT_GT(GetDeviceCaps(dc, LOGPIXELSX), 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  // The resolution is read from the image at each call, not fixed when the DC was made, and x and
  // y are kept apart. 7559 dots a metre times 0.0254 is 191.9986, so the result must be rounded:
  // cutting it off would report 191.
  surface.image.setDotsPerMeterX(3780);  // 96 per inch
  surface.image.setDotsPerMeterY(7559);  // 192 per inch
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
  EXPECT_EQ(GetDeviceCaps(0, LOGPIXELSX), 0);
}

TEST_F(GdiTest, UnknownHandlesAreRefused) {
  const HDC bogus = 12345;
  EXPECT_EQ(SelectObject(bogus, GetStockObject(BLACK_PEN)), 0u);
  EXPECT_FALSE(LineTo(bogus, 1, 1));
  EXPECT_FALSE(Rectangle(bogus, 0, 0, 5, 5));
  EXPECT_FALSE(TextOut(bogus, 0, 0, "x", 1));
  EXPECT_EQ(SelectObject(dc, 999999), 0u);
  EXPECT_FALSE(DeleteObject(0));
  EXPECT_FALSE(DeleteObject(999999));
  EXPECT_EQ(GetStockObject(-1), 0u);
  EXPECT_EQ(GetStockObject(9), 0u);
  // Once deleted, a handle counts as unknown, for a second delete as well as for selecting it. No
  // object is made in between, since a new one might take the freed slot.
  HPEN pen = CreatePen(PS_SOLID, 0, kRed);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));  // already gone
  EXPECT_EQ(SelectObject(dc, pen), 0u);
}

// SelectObject returns the object of the same kind that it replaces, so a pen gives back the pen,
// a brush the brush and a font the font. The stock handles are fetched first, to compare with what
// the untouched DC hands back.
TEST_F(GdiTest, SelectObjectSwapsAndStockObjectsSurviveDelete) {
  HGDIOBJ blackPen = GetStockObject(BLACK_PEN);
  HGDIOBJ whiteBrush = GetStockObject(WHITE_BRUSH);
  HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
  const int all[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,      NULL_BRUSH,
                     WHITE_PEN,   BLACK_PEN,    NULL_PEN,   SYSTEM_FONT,  SYSTEM_FIXED_FONT};
  // Each stock object is compared with those before it, so that no two indexes may share a handle,
  // not even for brushes and pens of the same colour.
  std::vector<HGDIOBJ> seen;
  for (int index : all) {
    HGDIOBJ object = GetStockObject(index);
    EXPECT_NE(object, 0u) << index;
    for (HGDIOBJ other : seen) EXPECT_NE(object, other) << index;
    seen.push_back(object);
  }
  // A new DC holds the black pen, white brush and system font.
  HPEN red = CreatePen(PS_SOLID, 0, kRed);
  EXPECT_EQ(SelectObject(dc, red), blackPen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), whiteBrush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT)), systemFont);
  EXPECT_EQ(SelectObject(dc, blackPen), red);
  EXPECT_TRUE(DeleteObject(red));
  // Deleting a stock object reports success but has no effect: the index still gives the same
  // handle, and the line below is drawn with that pen, which is selected in dc at the time.
  EXPECT_TRUE(DeleteObject(blackPen));
  EXPECT_EQ(GetStockObject(BLACK_PEN), blackPen);
  MoveTo(dc, 10, 10);
  LineTo(dc, 20, 10);
  EXPECT_EQ(Pixel(15, 10), kBlack);
}

// The DC has to hold on to the pen itself rather than look up its handle when it draws. Blue is
// made after red is deleted and is never selected; if it took the freed slot and the handle were
// looked up, the line would come out blue.
TEST_F(GdiTest, DeletingTheSelectedPenKeepsDrawingWithIt) {
  HPEN red = CreatePen(PS_SOLID, 0, kRed);
  SelectObject(dc, red);
  DeleteObject(red);
  HPEN blue = CreatePen(PS_SOLID, 0, kBlue);  // may take the freed slot
  MoveTo(dc, 10, 10);
  LineTo(dc, 20, 10);
  EXPECT_EQ(Pixel(15, 10), kRed);
  DeleteObject(blue);
}

// The second corner is left out: a box from (10, 20) to (30, 40) covers columns 10 to 29 and rows
// 20 to 39. The default black pen takes the outermost pixel on each side, so the brush shows from
// (11, 21) to (28, 38).
TEST_F(GdiTest, RectangleCoversItsBoxUpToTheSecondCorner) {
  HBRUSH brush = CreateSolidBrush(kBlue);
  HGDIOBJ old = SelectObject(dc, brush);
  Rectangle(dc, 10, 20, 30, 40);
  EXPECT_EQ(Ink(), QRect(QPoint(10, 20), QPoint(29, 39)));
  EXPECT_EQ(Pixel(10, 20), kBlack);
  EXPECT_EQ(Pixel(29, 39), kBlack);
  EXPECT_EQ(Pixel(29, 25), kBlack);
  EXPECT_EQ(Pixel(11, 21), kBlue);
  EXPECT_EQ(Pixel(28, 38), kBlue);
  SelectObject(dc, old);
  DeleteObject(brush);
}

TEST_F(GdiTest, RectangleUnderAnUpwardMappingOrdersItsCorners) {
  MapUp();
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // Logical (0, 150)-(200, 0) is the whole surface, as a client rectangle
  // converted with DPtoLP.
  POINT corners[2] = {{0, 0}, {200, 150}};
  // Under the upward mapping the first corner gets the larger y: device row 0 is logical 150 and
  // device row 150 is logical 0. Rectangle has to sort the corners on the device and leave out
  // device row 150; leaving out the larger logical y instead would lose row 0. Pen and brush are
  // both black, so outline and inside count together to 30000.
  DPtoLP(dc, corners, 2);
  EXPECT_EQ(corners[0].y, 150);
  EXPECT_EQ(corners[1].y, 0);
  Rectangle(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  EXPECT_EQ(Count(kBlack, QRect(0, 0, 200, 150)), 200 * 150);
}

TEST_F(GdiTest, NullPenAndNullBrushLeaveTheirPartsAlone) {
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 10, 10, 30, 30);
  EXPECT_EQ(Pixel(20, 20), kWhite);
  EXPECT_EQ(Pixel(10, 20), kBlack);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 50, 10, 60, 20);
  // Without a pen the brush fills the box right up to the second corner, all 10 by 10 pixels, with
  // no margin kept for the outline that is not drawn.
  EXPECT_EQ(Count(kBlack, QRect(50, 10, 10, 10)), 100);
  EXPECT_EQ(Pixel(60, 15), kWhite);
  MoveTo(dc, 100, 50);
  LineTo(dc, 150, 50);
  EXPECT_EQ(Pixel(120, 50), kWhite);
}

// LineTo moves the current position to its end point although it leaves that pixel undrawn, as the
// packed (20, 30) from the next MoveTo shows. A chain of lines therefore draws each joint once, as
// the first pixel of the following line.
TEST_F(GdiTest, LineToStopsBeforeItsEndPoint) {
  EXPECT_EQ(MoveTo(dc, 10, 30), static_cast<DWORD>(MAKELONG(0, 0)));
  LineTo(dc, 20, 30);
  EXPECT_EQ(Ink(), QRect(QPoint(10, 30), QPoint(19, 30)));
  EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(20, 30)));
}

// Whatever its direction, a thin line starts on its start point, draws
// nothing behind it (all its ink lies in the box of its two points) and
// leaves its end point alone.
TEST_F(GdiTest, LinesDrawNothingBehindTheirStartPoint) {
  const QPoint start(100, 75);
  const QPoint towards[] = {{40, 0},    {-40, 0},  {0, 30},   {0, -30}, {30, 30},
                            {-30, -30}, {30, -30}, {-30, 30}, {40, 17}, {-13, -40}};
  for (const QPoint& d : towards) {
    SCOPED_TRACE(testing::Message() << d.x() << ", " << d.y());
    // Flushing comes before the fill, so that nothing still pending lands on the blank image. The
    // new DC starts from the default pen and position.
    qtplat::FlushSurface(&surface);
    qtplat::DeleteSurfaceDC(dc);
    surface.image.fill(Qt::white);
    dc = qtplat::CreateSurfaceDC(&surface, false);
    const QPoint end = start + d;
    MoveTo(dc, start.x(), start.y());
    LineTo(dc, end.x(), end.y());
    EXPECT_NE(Pixel(start.x(), start.y()), kWhite);
    EXPECT_EQ(Pixel(end.x(), end.y()), kWhite);
    // The corners are sorted because a QRect whose second point lies left of or above its first is
    // not valid. For the step (-13, -40) the line runs from (100, 75) to (87, 35), and its box is
    // columns 87 to 100 and rows 35 to 75.
    const QRect between(QPoint(std::min(start.x(), end.x()), std::min(start.y(), end.y())),
                        QPoint(std::max(start.x(), end.x()), std::max(start.y(), end.y())));
    EXPECT_TRUE(between.contains(Ink())) << "ink outside the line's box";
  }
}

// The scale is viewportExt over 100, so a pen of 6 at 200 is 12 pixels thick and one of 4 is 8.
// Widths 0 and 1 come out as one pixel at least. A dash style does not apply to a wide pen, whose
// line must stay unbroken.
TEST_F(GdiTest, PenWidthScalesThroughTheMapping) {
  struct Case {
    const char* name;
    int viewportExt, style, width, thickness;
  };
  const Case cases[] = {
      {"width 0 is one pixel", 100, PS_SOLID, 0, 1},
      {"width 1 is one pixel", 100, PS_SOLID, 1, 1},
      {"logical width", 100, PS_SOLID, 6, 6},
      {"twice the scale", 200, PS_SOLID, 6, 12},
      {"inside frame draws lines as solid", 200, PS_INSIDEFRAME, 4, 8},
      {"a wide dashed pen draws solid", 100, PS_DASH, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, c.viewportExt, c.viewportExt);
    HPEN pen = CreatePen(c.style, c.width, kRed);
    HGDIOBJ old = SelectObject(dc, pen);
    // These are device points, turned into logical ones so that the line lies on the same pixels
    // at either scale: at 200, device (10, 40) is logical (5, 20). Column 45 is then well away
    // from both ends, and the shape of the ends cannot alter the thickness counted there.
    POINT from{10, 40}, to{80, 40};
    DPtoLP(dc, &from, 1);
    DPtoLP(dc, &to, 1);
    MoveTo(dc, from.x, from.y);
    LineTo(dc, to.x, to.y);
    EXPECT_EQ(Count(kRed, QRect(45, 0, 1, 150)), c.thickness);
    EXPECT_EQ(Count(kRed, QRect(10, 40, 70, 1)), 70);  // unbroken along its length
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

TEST_F(GdiTest, ThinDashedPensLeaveGaps) {
  for (int style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
    SCOPED_TRACE(style);
    for (int width : {0, 1}) {
      surface.image.fill(Qt::white);
      HPEN pen = CreatePen(style, width, kRed);
      HGDIOBJ old = SelectObject(dc, pen);
      MoveTo(dc, 0, 50);
      LineTo(dc, 199, 50);
      // The line is 199 pixels long, x 0 to 198. The wide bounds ask only for a fair number of
      // both dash and gap pixels and leave the lengths of the dashes open. The count over the
      // whole image must equal that of the row, so no ink may fall beside it.
      int red = Count(kRed, QRect(0, 50, 199, 1));
      EXPECT_GT(red, 40);
      EXPECT_LT(red, 190);
      EXPECT_EQ(Count(kRed, QRect(0, 0, 200, 150)), red);  // one pixel wide
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
}

TEST_F(GdiTest, DashesRunOnAlongAChainOfLines) {
  // A long dashed line and the same line drawn as a chain of short pieces
  // (as the part of a huge circle that is in view is) are dashed alike.
  HPEN pen = CreatePen(PS_DASHDOT, 0, kRed);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, 0, 40);
  LineTo(dc, 180, 40);
  MoveTo(dc, 0, 60);
  // Sixty pieces of three pixels. LineTo must carry the place in the dash pattern on from one
  // piece to the next, while the MoveTo before the chain starts the pattern again, as it did for
  // the line above. The bound of 150 below rules out that both lines match by being nearly solid.
  for (int x = 3; x <= 180; x += 3) LineTo(dc, x, 60);
  for (int x = 0; x < 180; ++x) EXPECT_EQ(Pixel(x, 40), Pixel(x, 60)) << x;
  EXPECT_LT(Count(kRed, QRect(0, 60, 180, 1)), 150);
  SelectObject(dc, old);
  DeleteObject(pen);
}

TEST_F(GdiTest, ArcRunsCounterClockwiseAsSeen) {
  // A circle of radius 40 about (100, 75) on the device, from the rightmost
  // point to the top one: only the upper right quarter is drawn, whichever
  // way the mapping turns y.
  struct Case {
    const char* name;
    bool up;
  };
  for (const Case& c : {Case{"y down", false}, Case{"y up", true}}) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    int cy = 75;
    int sign = 1;
    // MapUp's mapping stays on the DC, so the y-up case has to come last. Height 150 and centre 75
    // make the centre the same number either way; the top, at cy - sign * 40, is 35 with y down
    // and 115 with y up, which is device row 35 again.
    if (c.up) {
      MapUp();
      sign = -1;
    }
    // Logical centre and radius that land on device (100, 75).
    Arc(dc, 60, cy - sign * 40, 140, cy + sign * 40, 140, cy, 100, cy - sign * 40);
    // The areas leave a few pixels free round the arc's two ends: the upper left one stops at
    // column 94 and the lower one begins at row 80, so a pixel at the ends, near (100, 35) and
    // (140, 75), does not count as stray.
    EXPECT_GT(Count(kBlack, QRect(100, 30, 45, 45)), 40) << "upper right";
    EXPECT_EQ(Count(kBlack, QRect(55, 30, 40, 45)), 0) << "upper left";
    EXPECT_EQ(Count(kBlack, QRect(55, 80, 90, 45)), 0) << "lower half";
  }
}

TEST_F(GdiTest, ArcsCoverTheirSweepOnlyWhateverItsSize) {
  // Arcs of a circle of radius 40 about (100, 75), from one ray to another;
  // the samples are the circle's points at 45, 135, 225 and 315 degrees as
  // seen.
  const double r = 40 / std::sqrt(2.0);
  const QPoint samples[4] = {{static_cast<int>(100 + r), static_cast<int>(75 - r)},
                             {static_cast<int>(100 - r), static_cast<int>(75 - r)},
                             {static_cast<int>(100 - r), static_cast<int>(75 + r)},
                             {static_cast<int>(100 + r), static_cast<int>(75 + r)}};
  struct Case {
    const char* name;
    // Only the direction from the centre (100, 75) matters, so the points need not lie on the
    // circle.
    QPoint from, to;  // points on the rays, device
    bool inked[4];
  };
  // Sweeps run counter-clockwise from the first ray to the second. From the top to the right is
  // thus 270 degrees and misses only the sample at 45. The rays through (50, 130) and (49, 128)
  // stand at about 227.7 and 226.1 degrees, so that arc covers some 358 degrees and not the small
  // gap of under 2. Equal rays mean the whole circle.
  const Case cases[] = {
      {"right to left over the top", {150, 75}, {50, 75}, {true, true, false, false}},
      {"three quarters from the top round to the right", {100, 20}, {150, 75}, {false, true, true, true}},
      {"three quarters from the right round to the top", {150, 75}, {100, 20}, {true, false, false, false}},
      {"from the bottom left to just short of it", {50, 130}, {49, 128}, {true, true, true, true}},
      {"equal rays", {150, 20}, {150, 20}, {true, true, true, true}},
  };
  for (int width : {0, 3}) {
    HPEN pen = CreatePen(PS_SOLID, width, kBlack);
    HGDIOBJ old = SelectObject(dc, pen);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (width ? ", wide pen" : ", thin pen"));
      surface.image.fill(Qt::white);
      Arc(dc, 60, 35, 141, 116, c.from.x(), c.from.y(), c.to.x(), c.to.y());
      for (int i = 0; i < 4; ++i) {
        // A square of 7 by 7 pixels about the sample makes up for cutting its coordinates to whole
        // numbers: r is 28.28, so the sample at 45 degrees is (128, 46) where the exact point is
        // (128.28, 46.72).
        QRect near(samples[i] - QPoint(3, 3), QSize(7, 7));
        EXPECT_EQ(Count(kBlack, near) > 0, c.inked[i]) << "sample " << i;
      }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

TEST_F(GdiTest, ADashedArcIsItsDashedEllipseWithinItsSweep) {
  // The dashes run on round the whole outline from its rightmost pixel, so
  // an arc shows the very pixels of the dashed ellipse that lie in its
  // sweep, whichever quarters it leaves out. Angles are as seen, about the
  // centre (100, 75) of the box.
  struct Case {
    const char* name;
    double from, to;  // degrees
  };
  const Case cases[] = {
      {"within the lower right quarter", 280, 350},
      {"within the upper left quarter", 100, 170},
      {"from the lower left round past the right", 200, 30},
      {"across the top", 60, 120},
  };
  auto inked = [&] {
    std::vector<QPoint> points;
    for (int y = 0; y < surface.image.height(); ++y)
      for (int x = 0; x < surface.image.width(); ++x)
        if (Pixel(x, y) == kBlack) points.emplace_back(x, y);
    return points;
  };
  // The point lies 200 pixels out, well beyond the ellipse, so that rounding it to whole pixels
  // turns the ray by about 0.2 degrees at most. That stays within the one degree left unjudged at
  // each end of the sweep.
  auto ray = [](double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180;
    return QPoint(100 + static_cast<int>(std::lround(200 * std::cos(a))),
                  75 - static_cast<int>(std::lround(200 * std::sin(a))));
  };
  HPEN pen = CreatePen(PS_DASHDOT, 0, kBlack);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, 40, 20, 161, 131);
  const std::vector<QPoint> whole = inked();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    const QPoint from = ray(c.from), to = ray(c.to);
    Arc(dc, 40, 20, 161, 131, from.x(), from.y(), to.x(), to.y());
    const std::vector<QPoint> arc = inked();
    ASSERT_FALSE(arc.empty());
    // Adding 360 before the remainder handles a sweep that passes the rightmost point: from 200 to
    // 30 degrees is 30 - 200 + 360 = 190.
    const double sweep = std::fmod(c.to - c.from + 360, 360);
    for (const QPoint& p : whole) {
      const double angle = std::atan2(75 - p.y(), p.x() - 100) * 180 / 3.14159265358979323846;
      // How far the pixel lies into the sweep, from 0 up to 360. atan2 gives -180 to 180 and the
      // largest start is 280, so the difference can reach -460; adding 720 keeps it positive,
      // since fmod would otherwise return a negative remainder.
      const double into = std::fmod(angle - c.from + 720, 360);
      if (into < 1 || into > sweep - 1) continue;  // too near an end to judge
      EXPECT_NE(std::find(arc.begin(), arc.end(), p), arc.end()) << p.x() << "," << p.y() << " left out";
    }
    for (const QPoint& p : arc)
      EXPECT_NE(std::find(whole.begin(), whole.end(), p), whole.end()) << p.x() << "," << p.y() << " not a dash";
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST_F(GdiTest, ThinOutlinesAreUnbrokenAndTouchTheirBox) {
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  const QRect boxes[] = {{20, 20, 101, 61}, {30, 10, 40, 130}, {50, 50, 6, 6}, {70, 40, 3, 9}};
  for (const QRect& box : boxes) {
    // Names the box in a failure by a single number, width times 1000 plus height: 101061 is the
    // box of 101 by 61, 3009 the one of 3 by 9.
    SCOPED_TRACE(box.width() * 1000 + box.height());
    surface.image.fill(Qt::white);
    Ellipse(dc, box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    EXPECT_EQ(Ink(), box);
    // Every column and every row the ellipse spans has ink where it crosses
    // the outline: two pixels each on each side at most one apart.
    for (int x = box.left(); x <= box.right(); ++x) EXPECT_GE(Count(kBlack, QRect(x, 0, 1, 150)), 1) << x;
    for (int y = box.top(); y <= box.bottom(); ++y) EXPECT_GE(Count(kBlack, QRect(0, y, 200, 1)), 1) << y;
    // Eight-connected: every inked pixel has an inked neighbour.
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (Pixel(x, y) == kBlack) {
          // The 3 by 3 square includes the pixel itself, so a count of 2 means at least one
          // neighbour, diagonal ones included.
          EXPECT_GE(Count(kBlack, QRect(x - 1, y - 1, 3, 3)), 2) << x << "," << y;
        }
  }
}

TEST_F(GdiTest, ArcWithEqualRaysIsTheWholeEllipse) {
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Arc(dc, 60, 35, 140, 115, 150, 75, 150, 75);
  QRect arcInk = Ink();
  surface.image.fill(Qt::white);
  Ellipse(dc, 60, 35, 140, 115);
  EXPECT_EQ(Ink(), arcInk);
  EXPECT_EQ(arcInk, QRect(QPoint(60, 35), QPoint(139, 114)));
  EXPECT_EQ(Pixel(100, 75), kWhite);
}

TEST_F(GdiTest, EllipseFillsWithTheBrush) {
  HBRUSH brush = CreateSolidBrush(kBlue);
  SelectObject(dc, brush);
  Ellipse(dc, 60, 35, 140, 115);
  EXPECT_EQ(Pixel(100, 75), kBlue);
  EXPECT_EQ(Pixel(61, 36), kWhite);  // the box's corner is outside the ellipse
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

// An inside-frame pen of 10 puts its full width within the box, as columns 40 to 49 on the left; a
// band centred on the edge would reach outside it. Column 45 is therefore red, and the middle at
// (70, 70) stays empty.
TEST_F(GdiTest, InsideFramePenStaysInsideTheBox) {
  HPEN pen = CreatePen(PS_INSIDEFRAME, 10, kRed);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 40, 40, 100, 100);
  EXPECT_EQ(Ink(), QRect(QPoint(40, 40), QPoint(99, 99)));
  EXPECT_EQ(Pixel(45, 70), kRed);
  EXPECT_EQ(Pixel(70, 70), kWhite);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// Paints a pattern of colours so that inversion is visible everywhere.
void Stripes(QImage& image) {
  // Each channel wraps at 256, as at x = 40, where 40 * 7 = 280 gives red 24. No byte equals its
  // own complement, so an inverted pixel differs from its old value wherever it lies. The pixels
  // are written straight into the image, not through a DC.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
}

TEST_F(GdiTest, InvertingModesInvertEveryCoveredPixelOnce) {
  // A figure must touch a pixel once, since inverting it twice would put the old colour back. The
  // closed chain relies on LineTo leaving out its end: (30, 30) is drawn as the start of the first
  // line and left alone by the last one.
  struct Figure {
    const char* name;
    void (*draw)(HDC);
  };
  const Figure figures[] = {
      {"line",
       [](HDC h) {
         MoveTo(h, 10, 10);
         LineTo(h, 150, 90);
       }},
      {"box", [](HDC h) { Rectangle(h, 20, 20, 120, 100); }},
      {"ellipse", [](HDC h) { Ellipse(h, 20, 20, 120, 100); }},
      {"arc", [](HDC h) { Arc(h, 20, 20, 120, 100, 120, 60, 70, 20); }},
      {"arc over three quarters", [](HDC h) { Arc(h, 20, 20, 121, 101, 70, 20, 120, 60); }},
      {"small odd ellipse", [](HDC h) { Ellipse(h, 50, 50, 55, 57); }},
      {"line leaving the surface",
       [](HDC h) {
         MoveTo(h, -500, 20);
         LineTo(h, 900, 140);
       }},
      {"box beyond the edge", [](HDC h) { Rectangle(h, 150, 100, 400, 300); }},
      {"closed chain",
       [](HDC h) {
         MoveTo(h, 30, 30);
         LineTo(h, 90, 30);
         LineTo(h, 90, 80);
         LineTo(h, 30, 30);
       }},
  };
  for (const Figure& figure : figures) {
    SCOPED_TRACE(figure.name);
    Stripes(surface.image);
    const QImage before = surface.image.copy();
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Shown with a black pen in NOT-XOR.
    int oldRop = SetROP2(dc, R2_NOTXORPEN);
    EXPECT_EQ(oldRop, R2_COPYPEN);
    figure.draw(dc);
    qtplat::FlushSurface(&surface);
    int changed = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) {
        QRgb now = surface.image.pixel(x, y), was = before.pixel(x, y);
        if (now == was) continue;
        ++changed;
        ASSERT_EQ(now & 0xFFFFFF, ~was & 0xFFFFFF) << x << "," << y;
      }
    EXPECT_GT(changed, 10);
    // Erased with the white pen in XOR.
    SetROP2(dc, R2_XORPEN);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    figure.draw(dc);
    SelectObject(dc, oldPen);
    EXPECT_EQ(SetROP2(dc, oldRop), R2_XORPEN);
    qtplat::FlushSurface(&surface);
    EXPECT_EQ(surface.image, before);
  }
}

// A solid line with both ends on the surface, and a thin solid box outline,
// in the copy mode take quicker walks than the inverting modes' ones: the
// two cover the same pixels, for lines in every direction and at every
// slope, and boxes of every small size, also partly off the surface.
TEST_F(GdiTest, ACopiedFigureCoversThePixelsOfAnInvertedOne) {
  // On white, a black pen gives black in both modes: copied, or as the complement of white. Equal
  // images therefore mean equal coverage, and a pixel that the inverting walk met twice would show
  // up as white. The copy is a deep one, so the next fill leaves it as it is.
  auto draw = [&](int rop, auto figure) {
    surface.image.fill(Qt::white);
    SetROP2(dc, rop);
    figure();
    SetROP2(dc, R2_COPYPEN);
    qtplat::FlushSurface(&surface);
    return surface.image.copy();
  };
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  // The growing steps give widths 1, 2, 3, 4, 6, 8 and 11 and heights 1, 2, 3, 5, 7 and 10. From
  // column -3 the boxes up to 3 wide lie wholly off the surface and the wider ones cross its edge;
  // from (190, 145) the largest run past the right and bottom edges.
  for (const QPoint corner : {QPoint(60, 40), QPoint(-3, 20), QPoint(190, 145)})
    for (int w = 1; w <= 12; w += 1 + w / 4)
      for (int h = 1; h <= 12; h += 1 + h / 3) {
        SCOPED_TRACE(testing::Message() << "box at " << corner.x() << "," << corner.y() << " of " << w << "x" << h);
        auto box = [&] { Rectangle(dc, corner.x(), corner.y(), corner.x() + w, corner.y() + h); };
        ASSERT_EQ(draw(R2_COPYPEN, box), draw(R2_NOTXORPEN, box));
      }

  std::vector<std::pair<QPoint, QPoint>> lines = {
      {{50, 50}, {51, 50}}, {{50, 50}, {50, 52}}, {{50, 50}, {53, 51}}, {{50, 50}, {47, 49}},
      {{0, 0}, {199, 149}}, {{199, 0}, {0, 149}}, {{5, 140}, {190, 3}}, {{0, 75}, {199, 76}},
  };
  // A fan of 360 lines from (100, 75). The remainders shift the ends off a regular grid for more
  // varied slopes: (9, 9) ends at (163, 119) and not at (163, 120). The ends stay on the surface,
  // which the quicker walk for copied lines needs.
  for (int dx = -9; dx <= 9; ++dx)
    for (int dy = -9; dy <= 9; ++dy)
      if (dx != 0 || dy != 0) lines.push_back({{100, 75}, {100 + dx * 7 + dy % 3, 75 + dy * 5 - dx % 2}});
  for (const auto& [from, to] : lines) {
    SCOPED_TRACE(testing::Message() << from.x() << "," << from.y() << " to " << to.x() << "," << to.y());
    auto line = [&] {
      MoveTo(dc, from.x(), from.y());
      LineTo(dc, to.x(), to.y());
    };
    const QImage copied = draw(R2_COPYPEN, line);
    ASSERT_EQ(copied, draw(R2_NOTXORPEN, line));
    EXPECT_EQ(copied.pixel(from), qRgb(0, 0, 0));
    EXPECT_EQ(copied.pixel(to), qRgb(255, 255, 255)) << "the end point is left out";
  }
}

TEST_F(GdiTest, XorWithTheWhiteBrushInvertsTheInside) {
  Stripes(surface.image);
  const QImage before = surface.image.copy();
  SetROP2(dc, R2_XORPEN);
  Rectangle(dc, 20, 20, 40, 40);  // black pen, white brush
  qtplat::FlushSurface(&surface);
  EXPECT_EQ(surface.image.pixel(20, 30), before.pixel(20, 30));  // outline: black leaves it
  EXPECT_EQ(surface.image.pixel(30, 30) & 0xFFFFFF, ~before.pixel(30, 30) & 0xFFFFFF);
  EXPECT_EQ(SetROP2(dc, 4), 0);  // not offered
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
}

TEST_F(GdiTest, DrawingMarksTheSurfaceDirty) {
  // Cleared by hand, so that only the line below can set it. There is no flush before the check:
  // the drawing call itself has to record the area. The rectangle ends at column 49, as the line
  // does, and the far point shows that not simply the whole surface is marked.
  surface.dirty = QRect();
  MoveTo(dc, 10, 10);
  LineTo(dc, 50, 10);
  EXPECT_TRUE(surface.dirty.contains(QRect(10, 10, 40, 1)));
  EXPECT_FALSE(surface.dirty.contains(QPoint(100, 100)));
}

TEST_F(GdiTest, TwoContextsOnOneSurfaceKeepTheirOwnState) {
  HDC other = qtplat::CreateSurfaceDC(&surface, true);
  HPEN red = CreatePen(PS_SOLID, 0, kRed);
  SelectObject(other, red);
  MoveTo(dc, 10, 10);
  LineTo(dc, 50, 10);
  MoveTo(other, 10, 20);
  LineTo(other, 50, 20);
  // Drawn after the other context has used the red pen on the same image: dc has to come back with
  // its own black pen and its own position.
  MoveTo(dc, 10, 30);
  LineTo(dc, 50, 30);
  EXPECT_EQ(Pixel(30, 10), kBlack);
  EXPECT_EQ(Pixel(30, 20), kRed);
  EXPECT_EQ(Pixel(30, 30), kBlack);
  // The context goes first, because it still has the red pen selected.
  qtplat::DeleteSurfaceDC(other);
  DeleteObject(red);
}

// Clearing the structure leaves the style flags and lfWidth at 0, so the face keeps its natural
// proportions, and copying at most LF_FACESIZE - 1 characters leaves the name its end. A positive
// height is that of the cell, a negative one that of the characters alone. The escapement is in
// tenths of a degree, so 900 is a quarter turn.
LOGFONT Face(const char* face, int height, int escapement = 0) {
  LOGFONT font{};
  font.lfHeight = static_cast<int16_t>(height);
  font.lfEscapement = static_cast<int16_t>(escapement);
  font.lfWeight = FW_NORMAL;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

TEST_F(GdiTest, StockFontsAreRasterAndOutlineFontsTrueType) {
  struct Case {
    const char* name;
    HFONT font;
    bool trueType, fixedPitch;
  };
  LOGFONT arial = Face("Arial", 30);
  LOGFONT courier = Face("Courier New", 30);
  HFONT made = CreateFontIndirect(&arial);
  HFONT madeFixed = CreateFontIndirect(&courier);
  const Case cases[] = {
      {"system font", GetStockObject(SYSTEM_FONT), false, false},
      {"system fixed font", GetStockObject(SYSTEM_FIXED_FONT), false, true},
      {"Arial", made, true, false},
      {"Courier New", madeFixed, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectObject(dc, c.font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.trueType);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_VECTOR, 0);
    // The flag's name reads the wrong way round: TMPF_FIXED_PITCH is set for a font of varying
    // widths and clear for a fixed one.
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    if (c.fixedPitch) {
      EXPECT_EQ(LOWORD(GetTextExtent(dc, "iiii", 4)), LOWORD(GetTextExtent(dc, "WWWW", 4)));
    } else {
      EXPECT_LT(LOWORD(GetTextExtent(dc, "iiii", 4)), LOWORD(GetTextExtent(dc, "WWWW", 4)));
    }
  }
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(made);
  DeleteObject(madeFixed);
}

TEST_F(GdiTest, FontHeightIsTheCellHeightInLogicalUnits) {
  struct Case {
    const char* name;
    int viewportExt, height;
  };
  for (const Case& c : {Case{"pixels", 100, 40}, Case{"scaled by two", 200, 40}, Case{"small", 100, 9}}) {
    SCOPED_TRACE(c.name);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, c.viewportExt, c.viewportExt);
    LOGFONT logfont = Face("Liberation Serif", c.height);
    HFONT font = CreateFontIndirect(&logfont);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // Metrics and extents are in logical units. At twice the scale the font of 40 is some 80
    // pixels high on the device, yet must be reported as 40; the tolerance of 1 allows for
    // rounding to whole pixels and back.
    EXPECT_NEAR(tm.tmHeight, c.height, 1);
    EXPECT_NEAR(HIWORD(GetTextExtent(dc, "Hg", 2)), c.height, 1);
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

TEST_F(GdiTest, FontAttributesShowInTheInkAndTheMetrics) {
  // A text's ink: its box, how many pixels, and how far its upright strokes
  // lean (their left edge near the top less near the baseline).
  struct Drawn {
    QRect box;
    int pixels = 0, lean = 0;
    TEXTMETRIC tm{};
  };
  // The baseline is at row 100 and the text begins with an I, so the leftmost ink of a row above
  // the baseline is that letter's stem. The stock font is selected again before the font is
  // deleted, ready for the next drawing.
  auto draw = [&](const LOGFONT& logfont) {
    surface.image.fill(Qt::white);
    HFONT font = CreateFontIndirect(&logfont);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    Drawn d;
    GetTextMetrics(dc, &d.tm);
    TextOut(dc, 20, 100, "IxIxI", 5);
    d.box = Ink();
    d.pixels = Count(kBlack, surface.image.rect());
    auto leftmost = [&](int y) {
      for (int x = 0; x < surface.image.width(); ++x)
        if (Pixel(x, y) == kBlack) return x;
      return -1;
    };
    // Compares the stem in a high row with row 97; with an ascent of 36 the high row is 74. A stem
    // that leans right has its ink further right at the top and gives a positive lean, an upright
    // one about 0.
    d.lean = leftmost(100 - d.tm.tmAscent / 2 - 8) - leftmost(100 - 3);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return d;
  };
  const LOGFONT plainFont = Face("Arial", 40);
  const Drawn plain = draw(plainFont);
  EXPECT_NEAR(plain.lean, 0, 1);
  EXPECT_EQ(plain.tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(plain.tm.tmItalic + plain.tm.tmUnderlined + plain.tm.tmStruckOut, 0);

  struct Case {
    const char* name;
    void (*set)(LOGFONT&);
    bool (*shows)(const Drawn& plain, const Drawn& drawn);
    bool (*reported)(const TEXTMETRIC&);
  };
  // An attribute has to show both in the drawing and in the reported metrics. Bold needs over 30
  // percent more ink than the plain text, italic a lean of 2 pixels, underline ink below the plain
  // text's, and strike-out over 30 more pixels without reaching lower.
  const Case cases[] = {
      {"bold", [](LOGFONT& f) { f.lfWeight = FW_BOLD; },
       [](const Drawn& p, const Drawn& d) { return d.pixels * 10 > p.pixels * 13; },
       [](const TEXTMETRIC& tm) { return tm.tmWeight == FW_BOLD; }},
      {"italic", [](LOGFONT& f) { f.lfItalic = 1; }, [](const Drawn&, const Drawn& d) { return d.lean >= 2; },
       [](const TEXTMETRIC& tm) { return tm.tmItalic == 1; }},
      {"underline", [](LOGFONT& f) { f.lfUnderline = 1; },
       [](const Drawn& p, const Drawn& d) { return d.box.bottom() > p.box.bottom(); },
       [](const TEXTMETRIC& tm) { return tm.tmUnderlined == 1; }},
      {"strike-out", [](LOGFONT& f) { f.lfStrikeOut = 1; },
       [](const Drawn& p, const Drawn& d) { return d.box.bottom() == p.box.bottom() && d.pixels > p.pixels + 30; },
       [](const TEXTMETRIC& tm) { return tm.tmStruckOut == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LOGFONT logfont = plainFont;
    c.set(logfont);
    const Drawn drawn = draw(logfont);
    EXPECT_TRUE(c.shows(plain, drawn)) << drawn.pixels << " pixels against " << plain.pixels << ", lean " << drawn.lean
                                       << ", bottom " << drawn.box.bottom();
    EXPECT_TRUE(c.reported(drawn.tm));
  }
}

TEST_F(GdiTest, FacesResolveToTheirMetricEquivalents) {
  struct Case {
    const char* face;
    const char* equivalent;
  };
  const Case cases[] = {
      {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
  const char sample[] = "The quick brown fox";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    LOGFONT a = Face(c.face, 50), b = Face(c.equivalent, 50);
    HFONT fa = CreateFontIndirect(&a), fb = CreateFontIndirect(&b);
    SelectObject(dc, fa);
    DWORD extentA = GetTextExtent(dc, sample, sizeof sample - 1);
    SelectObject(dc, fb);
    DWORD extentB = GetTextExtent(dc, sample, sizeof sample - 1);
    // Width and height are packed in one DWORD, so a single comparison covers both. The sample is
    // 19 characters; sizeof counts the closing zero too, hence the 1 taken off.
    EXPECT_EQ(extentA, extentB);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(fa);
    DeleteObject(fb);
  }
}

TEST_F(GdiTest, TextAlignmentPlacesTheReferencePoint) {
  SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int width = LOWORD(GetTextExtent(dc, "HHHH", 4));
  struct Case {
    const char* name;
    UINT align;
    int left, top;  // of the text cell relative to the point (100, 75)
  };
  // The offsets lead from the reference point back to the cell's top left corner. Right and bottom
  // alignment move it by the full width and height, baseline alignment up by the ascent, so that
  // the H's last row is then 74, just above the point's row 75.
  const Case cases[] = {
      {"left top", TA_LEFT | TA_TOP, 0, 0},
      {"right bottom", TA_RIGHT | TA_BOTTOM, -width, -tm.tmHeight},
      {"centre baseline", TA_CENTER | TA_BASELINE, -width / 2, -tm.tmAscent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    SetTextAlign(dc, c.align);
    TextOut(dc, 100, 75, "HHHH", 4);
    QRect cell(100 + c.left, 75 + c.top, width, tm.tmHeight);
    QRect ink = Ink();
    EXPECT_TRUE(cell.contains(ink)) << "ink outside its cell";
    EXPECT_GT(ink.width(), width * 3 / 4);
    EXPECT_LE(std::abs(ink.bottom() - (75 + c.top + tm.tmAscent - 1)), 1) << "H sits on the baseline";
  }
}

// A font and mapping for a text, and what the text calls give in them: the
// extent, the metrics and the pixels of the text drawn.
struct TextState {
  // Null stands for the system font, and the height is then not used.
  const char* face;
  int height;    // logical units
  int viewport;  // per 100 logical units
};
struct TextCalls {
  DWORD extent = 0;
  TEXTMETRIC metrics{};
  QImage pixels;
};

void MapTo(HDC dc, int viewport) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 100, 100);
  SetViewportExt(dc, viewport, viewport);
}

// Measures before it draws, so the drawing follows a layout of the same text. The surface must be
// the one dc draws on, since it is cleared and copied here. The mapping and font are the caller's
// to set beforehand.
TextCalls CallsOn(HDC dc, qtplat::Surface& surface, const char* text) {
  TextCalls calls;
  const int count = static_cast<int>(std::strlen(text));
  calls.extent = GetTextExtent(dc, text, count);
  GetTextMetrics(dc, &calls.metrics);
  surface.image.fill(Qt::white);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 40, text, count);
  qtplat::FlushSurface(&surface);
  calls.pixels = surface.image.copy();
  return calls;
}

void ExpectSameCalls(const TextCalls& got, const TextCalls& fresh) {
  EXPECT_EQ(got.extent, fresh.extent);
  EXPECT_EQ(got.metrics.tmHeight, fresh.metrics.tmHeight);
  EXPECT_EQ(got.metrics.tmAscent, fresh.metrics.tmAscent);
  EXPECT_EQ(got.metrics.tmDescent, fresh.metrics.tmDescent);
  EXPECT_EQ(got.metrics.tmAveCharWidth, fresh.metrics.tmAveCharWidth);
  EXPECT_EQ(got.metrics.tmPitchAndFamily, fresh.metrics.tmPitchAndFamily);
  EXPECT_TRUE(got.pixels == fresh.pixels) << "the same pixels";
}

// The text calls keep the fonts and layouts they found last: a text after
// another gives what it gives on a context of its own, whatever changed in
// between (the font, the scale, the bytes in the caller's buffer).
TEST_F(GdiTest, ATextAfterAnotherGivesWhatItGivesOnAContextOfItsOwn) {
  struct Case {
    const char* name;
    TextState before;
    const char* beforeText;
    TextState state;
    const char* text;
    bool sameFont;  // the font of the text before stays selected
  };
  // Each pair differs in one thing that a kept font or layout must not overlook. Height 20 at 150
  // and height 30 at 100 both make 30 pixels, yet their metrics differ in logical units. "Sane"
  // has the address and length of "Same", so only comparing the bytes themselves tells the two
  // apart.
  const Case cases[] = {
      {"the same bytes in another face", {"Arial", 20, 100}, "Same", {"Liberation Serif", 20, 100}, "Same", false},
      {"the same bytes in another size", {"Arial", 20, 100}, "Same", {"Arial", 30, 100}, "Same", false},
      {"the same font at another scale", {"Arial", 20, 100}, "Same", {"Arial", 20, 150}, "Same", true},
      {"the same font, its size met at another scale", {"Arial", 20, 150}, "Same", {"Arial", 30, 100}, "Same", false},
      {"the buffer edited in place", {"Arial", 20, 100}, "Same", {"Arial", 20, 100}, "Sane", true},
      {"the last byte edited", {"Arial", 20, 100}, "Same words", {"Arial", 20, 100}, "Same wordz", true},
      {"a shorter string in the buffer", {"Arial", 20, 100}, "Same words", {"Arial", 20, 100}, "Same", true},
      {"a longer Latin-1 one", {"Arial", 20, 100}, "Same", {"Arial", 20, 100}, "Same \xC4\xD6", true},
      {"the system font", {"Arial", 20, 100}, "Same", {nullptr, 0, 100}, "Same", false},
  };
  auto makeFont = [](const TextState& state) -> HGDIOBJ {
    if (!state.face) return GetStockObject(SYSTEM_FONT);
    LOGFONT logfont = Face(state.face, state.height);
    return CreateFontIndirect(&logfont);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qtplat::Surface own;
    own.image = QImage(surface.image.size(), QImage::Format_RGB32);
    HDC fresh = qtplat::CreateSurfaceDC(&own, false);
    HGDIOBJ font = makeFont(c.state);
    MapTo(fresh, c.state.viewport);
    SelectObject(fresh, font);
    const TextCalls alone = CallsOn(fresh, own, c.text);
    // Another font and text are measured last, so the font and layout found last are no longer
    // those of the text under test when the shared DC takes its turn.
    SelectObject(fresh, GetStockObject(SYSTEM_FONT));
    GetTextExtent(fresh, "|unrelated|", 11);
    qtplat::DeleteSurfaceDC(fresh);

    // Both texts go through this one buffer, so the calls on dc see the same address with other
    // bytes in it.
    char buffer[64];
    std::strcpy(buffer, c.beforeText);
    HGDIOBJ first = makeFont(c.before);
    MapTo(dc, c.before.viewport);
    SelectObject(dc, first);
    CallsOn(dc, surface, buffer);
    std::strcpy(buffer, c.text);
    MapTo(dc, c.state.viewport);
    // With sameFont the earlier font stays selected, so the calls meet the very same handle again;
    // the newly made one has the same description and served only the separate context.
    if (!c.sameFont) SelectObject(dc, font);
    ExpectSameCalls(CallsOn(dc, surface, buffer), alone);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(first);
    DeleteObject(font);
  }
}

TEST_F(GdiTest, TextIsMeasuredAsItIsDrawnInEveryScript) {
  // Latin-1 text is laid out from the face's own advances; the other
  // Windows-1252 characters are shaped.
  struct Case {
    const char* name;
    const char* text;
  };
  // The accented literal is split after \xDC because the b and e that follow are hex digits and
  // would be read as part of the escape. The undefined bytes stand between two letters, so that
  // visible ink still marks both ends of the text.
  const Case cases[] = {
      {"plain", "Wide Text 0.25\""},
      {"accents and the euro",
       "\xDC"
       "ber 5 \x80"},
      {"the Windows-1252 punctuation", "\x93quoted\x94 \x85 \x96 \x99"},
      {"the undefined bytes", "A \x81\x9D B"},
  };
  LOGFONT logfont = Face("Arial", 24);
  HFONT font = CreateFontIndirect(&logfont);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    const int count = static_cast<int>(std::strlen(c.text));
    const int width = LOWORD(GetTextExtent(dc, c.text, count));
    TextOut(dc, 10, 40, c.text, count);
    QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 9);
    EXPECT_LE(ink.right(), 10 + width + 1);
    EXPECT_GT(ink.right(), 10 + width - 6) << "the ink reaches the end of the measured width";
  }
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(GdiTest, AFontGivenACharacterWidthIsDrawnAsWideAsItMeasures) {
  const char text[] = "Stretched";
  LOGFONT logfont = Face("Arial", 24);
  HFONT normal = CreateFontIndirect(&logfont);
  // A width of 0 keeps the face's own proportions; 20 asks for characters 20 logical units wide on
  // average. The drawing has to be stretched along with the measurement, so the ink must end
  // within 6 pixels of the measured width.
  logfont.lfWidth = 20;
  HFONT wide = CreateFontIndirect(&logfont);
  SelectObject(dc, normal);
  const int normalWidth = LOWORD(GetTextExtent(dc, text, 9));
  SelectObject(dc, wide);
  const int wideWidth = LOWORD(GetTextExtent(dc, text, 9));
  EXPECT_GT(wideWidth, normalWidth * 3 / 2);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 5, 40, text, 9);
  EXPECT_NEAR(Ink().right(), 5 + wideWidth, 6);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(wide);
}

TEST_F(GdiTest, OpaqueTextFillsItsCellWithTheBackground) {
  surface.image.fill(Qt::black);
  SetTextColor(dc, kRed);
  SetBkColor(dc, kBlue);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  DWORD extent = GetTextExtent(dc, "Ab", 2);
  TextOut(dc, 20, 30, "Ab", 2);
  QRect cell(20, 30, LOWORD(extent), HIWORD(extent));
  EXPECT_GT(Count(kBlue, cell), 0);
  EXPECT_GT(Count(kRed, cell), 0);
  // The two counts fill the cell exactly: none of the black ground is left, and no pixel has a
  // blend of red and blue, so the glyph edges are not smoothed.
  EXPECT_EQ(Count(kBlue, cell) + Count(kRed, cell), cell.width() * cell.height());
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  surface.image.fill(Qt::black);
  TextOut(dc, 20, 30, "Ab", 2);
  EXPECT_EQ(Count(kBlue, cell), 0);
  EXPECT_GT(Count(kRed, cell), 0);
}

TEST_F(GdiTest, TextCutByTheSurfaceEdgesKeepsThePixelsThatFallOnIt) {
  // The text drawn well inside, and then across each edge and corner: what
  // falls on the surface is the same pixels moved, and nothing wraps round
  // to another row or spills past the image.
  const LOGFONT serif = Face("Liberation Serif", -15);
  HFONT font = CreateFontIndirect(&serif);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kRed);
  const char text[] = "gQ|j\xc3\xa9W_";
  const int count = static_cast<int>(std::strlen(text));
  const DWORD extent = GetTextExtent(dc, text, count);
  const int width = LOWORD(extent), height = HIWORD(extent);
  const QPoint inside(60, 60);
  TextOut(dc, inside.x(), inside.y(), text, count);
  qtplat::FlushSurface(&surface);
  const QImage reference = surface.image.copy();
  ASSERT_GT(Count(kRed, surface.image.rect()), 20);
  // Half of the text's width or height then hangs over the edge. The place at -width + 6 goes
  // further and leaves only the last 6 columns of the cell on the surface.
  const int right = surface.image.width() - width / 2, bottom = surface.image.height() - height / 2;
  const QPoint places[] = {{-width / 2, 60},          {right, 60},     {60, -height / 2}, {60, bottom},
                           {-width / 2, -height / 2}, {right, bottom}, {-width + 6, 100}};
  for (const QPoint& at : places) {
    SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
    surface.image.fill(Qt::white);
    TextOut(dc, at.x(), at.y(), text, count);
    qtplat::FlushSurface(&surface);
    int wrong = 0, drawn = 0;
    for (int y = 0; y < surface.image.height(); ++y)
      for (int x = 0; x < surface.image.width(); ++x) {
        // Takes a pixel back to where it lay in the reference drawing. For a text at (-40, 60),
        // pixel (0, 70) came from (100, 70), as the reference stands at (60, 60). Pixels from
        // beyond the reference must be white, which catches ink that wraps round to another row.
        const QPoint from = QPoint(x, y) - at + inside;
        const QRgb expected = reference.rect().contains(from) ? reference.pixel(from) : qRgb(255, 255, 255);
        wrong += surface.image.pixel(x, y) != expected;
        drawn += surface.image.pixel(x, y) != qRgb(255, 255, 255);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 0);
  }
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// Texts written from their glyphs' masks come out as the painter draws
// them, bit for bit: upright and turned by each quarter turn (and by less,
// which the painter draws either way), on either mapping, in each
// alignment, opaque and transparent, and across the surface's edges.
TEST_F(GdiTest, TextsFromGlyphMasksMatchThePainterBitForBit) {
  struct Face_ {
    const char* face;
    int height;
    int weight;
    bool italic;
  };
  const Face_ faces[] = {{"Liberation Sans", 11, FW_NORMAL, false},
                         {"Liberation Serif", -15, FW_BOLD, false},
                         {"Liberation Mono", 24, FW_NORMAL, true},
                         {"Liberation Sans", 3, FW_NORMAL, false},
                         {"Liberation Serif", 40, FW_NORMAL, false}};
  const int escapements[] = {0, 900, 1800, 2700, -900, -1800, 450};
  const UINT aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
  const QPoint places[] = {{100, 75}, {2, 3}, {197, 148}};
  const char text[] = "Wg|j\xe9Q_1";
  const int count = static_cast<int>(std::strlen(text));
  // UseGlyphMasks takes no DC, so its setting outlasts this drawing; it is switched on again
  // before returning. The font is made anew each time and is deselected before it is deleted.
  auto draw = [&](bool masks, const LOGFONT& logfont, UINT align, int bkMode, QPoint at) {
    qtplat::UseGlyphMasks(masks);
    surface.image.fill(Qt::white);
    HFONT font = CreateFontIndirect(&logfont);
    SelectObject(dc, font);
    SetTextAlign(dc, align);
    SetBkMode(dc, bkMode);
    TextOut(dc, at.x(), at.y(), text, count);
    qtplat::FlushSurface(&surface);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    qtplat::UseGlyphMasks(true);
    return surface.image.copy();
  };
  SetTextColor(dc, kRed);
  SetBkColor(dc, kBlue);
  // The upward mapping comes second because MapUp is not undone. Together the loops compare 1260
  // pairs of drawings.
  for (const bool up : {false, true}) {
    if (up) MapUp();  // one logical unit a pixel, y up
    for (const Face_& f : faces)
      for (const int escapement : escapements)
        for (const UINT align : aligns)
          for (const int bkMode : {TRANSPARENT, OPAQUE})
            for (const QPoint& at : places) {
              SCOPED_TRACE(testing::Message()
                           << (up ? "y up, " : "") << f.face << " " << f.height << ", escapement " << escapement
                           << ", align " << align << ", mode " << bkMode << ", at " << at.x() << ", " << at.y());
              LOGFONT logfont = Face(f.face, f.height, escapement);
              logfont.lfWeight = f.weight;
              logfont.lfItalic = f.italic;
              logfont.lfOrientation = static_cast<int16_t>(escapement);
              // Brings the text to the same device point under either mapping: with y up, device
              // (2, 3) is logical (2, 147). The places near two opposite corners have the text cut
              // by the edges.
              const QPoint logical = up ? QPoint(at.x(), surface.image.height() - at.y()) : at;
              const QImage painted = draw(false, logfont, align, bkMode, logical);
              ASSERT_EQ(draw(true, logfont, align, bkMode, logical), painted);
            }
  }
}

TEST_F(GdiTest, TextDrawnWhileTheImageIsSharedGoesToTheSurfaceAlone) {
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 10, "Ab", 2);  // the painter is at work on the image
  // Assigning a QImage copies no pixels: both objects share them until one is changed. The text
  // drawn next has to detach the surface's image before it writes, or it would show in this copy
  // too.
  const QImage copy = surface.image;
  TextOut(dc, 10, 80, "Ab", 2);
  EXPECT_GT(Count(kBlack, QRect(0, 70, 200, 40)), 0);
  int inCopy = 0;
  for (int y = 70; y < 110; ++y)
    for (int x = 0; x < copy.width(); ++x) inCopy += copy.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_EQ(inCopy, 0);
}

TEST_F(GdiTest, EscapementTurnsOutlineTextButNotRasterText) {
  struct Case {
    const char* name;
    bool outline;
    bool up;
    int escapement;
    bool vertical;
  };
  // A positive escapement turns counter-clockwise with y down; with y up it takes -900 for the
  // text to run up the screen. The text is top aligned, so after the turn its cell lies to the
  // right of the point. The system font is a raster font and ignores the request.
  const Case cases[] = {
      {"outline, none", true, false, 0, false},
      {"outline, quarter turn", true, false, 900, true},
      {"outline, quarter turn, y up", true, true, -900, true},
      {"raster, quarter turn", false, false, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image.fill(Qt::white);
    if (c.up) MapUp();
    LOGFONT logfont = Face("Liberation Sans", 20, c.escapement);
    HFONT font = c.outline ? CreateFontIndirect(&logfont) : 0;
    SelectObject(dc, c.outline ? font : GetStockObject(SYSTEM_FONT));
    // Device row 120 in both mappings: logical 30 is 150 - 30 = 120 with y up.
    int y = c.up ? 150 - 120 : 120;
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 90, y, "Draftwright", 11);
    QRect ink = Ink();
    if (c.vertical) {
      EXPECT_GT(ink.height(), 2 * ink.width());
      EXPECT_LE(ink.bottom(), 121) << "runs up from the point";
    } else {
      EXPECT_GT(ink.width(), 2 * ink.height());
    }
    EXPECT_GE(ink.left(), 89) << "the cell lies on the baseline's right-hand side";
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (font) DeleteObject(font);
    // Both resets are needed for the case that follows. Text mode drops the scale but still adds
    // the viewport origin, and an origin of 150 would put a text at y 120 on row 270, below the
    // surface.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrg(dc, 0, 0);
  }
}

// D8 BD, which would also read as one UTF-8 character, draws as the two
// Windows-1252 characters, each as it draws alone.
TEST_F(GdiTest, BytesD8BDDrawOSlashAndOneHalf) {
  LOGFONT logfont = Face("Arial", 24);
  HFONT font = CreateFontIndirect(&logfont);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const int slash = LOWORD(GetTextExtent(dc, "\xD8", 1));
  const int half = LOWORD(GetTextExtent(dc, "\xBD", 1));
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "\xD8\xBD", 2)), slash + half);
  TextOut(dc, 10, 10, "\xD8\xBD", 2);
  TextOut(dc, 10, 80, "\xD8", 1);
  TextOut(dc, 10 + slash, 80, "\xBD", 1);
  EXPECT_LT(Count(kWhite, QRect(0, 0, 200, 60)), 200 * 60) << "something was drawn";
  // Each strip begins 10 rows above its text, at row 0 for the pair and row 70 for the single
  // characters. The second one was placed by the measured width of the first, so the strips are
  // equal only if the pair is spaced and drawn like its parts.
  const QImage together = surface.image.copy(0, 0, 200, 60);
  const QImage apart = surface.image.copy(0, 70, 200, 60);
  EXPECT_EQ(together, apart);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(GdiText, EveryByteIsOneWindows1252Character) {
  struct Case {
    const char* bytes;
    const char16_t* text;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"caf\xE9", u"café"},
      {"\xD8\xBD", u"Ø½"},  // valid UTF-8 too, but a drawing's text is not UTF-8
      {"\x80 \x99 \x9F", u"€ ™ Ÿ"},
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined: each byte as itself
      {"caf\xC3\xA9", u"cafÃ©"},
      {"\xFF", u"ÿ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const QString text = qtplat::TextFromBytes(c.bytes, static_cast<int>(std::strlen(c.bytes)));
    EXPECT_EQ(text, QString::fromUtf16(c.text));
    EXPECT_EQ(qtplat::QtToCp1252(text), c.bytes) << "and back";
  }
  // A character outside the 16-bit range takes two UTF-16 units but must turn into a single
  // question mark. The lookup below likewise returns both units together, not the first half
  // alone, and an empty string when the code page holds everything.
  EXPECT_EQ(qtplat::QtToCp1252(QString::fromUtf16(u"Ω\U0001F600.")), "??.") << "what it cannot hold";
  EXPECT_EQ(qtplat::FirstUnheldCharacter(QString::fromUtf16(u"é€\U0001F600Ω")), QString::fromUtf16(u"\U0001F600"));
  EXPECT_TRUE(qtplat::FirstUnheldCharacter(QString::fromUtf16(u"Ø½€ÿ")).isEmpty());
}

}  // namespace

// Huge turned text holding a glyph no installed font has is drawn within a
// small memory budget: the child that draws it may take only 100 MB more
// address space than it has, where glyph images of 4000 pixels would need
// about 200 MB. (The sanitizers reserve address space by the terabyte, so
// the limit cannot be set under them.)
TEST_F(GdiTest, HugeTurnedTextIsDrawnWithinASmallMemoryBudget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not work under the address sanitizer";
#else
  const LOGFONT huge = Face("Liberation Sans", -4000, 450);
  HFONT font = CreateFontIndirect(&huge);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE);
  // An I, whose stem (about 370 pixels wide) is placed across the surface,
  // and the control character 0x81, which no face has a glyph for.
  const char text[] = "I\x81";
  // The address-space limit is set in a child process, so that it ends with the child and the
  // other tests keep their memory, and so that a drawing that hangs can be killed. The child
  // inherits the surface, the DC and the selected font as they are at the fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first number in statm is the size of the process's address space in pages, which the
    // page size turns into bytes. If it cannot be read it stays 0, and the child gives up before
    // it draws, since a limit of 100 MB alone would be below what it already uses.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (100u << 20);
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    TextOut(dc, 733, 1492, text, static_cast<int>(std::strlen(text)));
    qtplat::FlushSurface(&surface);
    // Ends the child with _exit, which runs no destructors or exit handlers, so it does not go on
    // as a second test run. Code 0 means ink was found, 3 that the surface stayed blank, and 2
    // above that the limit could not be set.
    _exit(Ink().isEmpty() ? 3 : 0);
  }
  int status = 0;
  // With WNOHANG, waitpid returns 0 as long as the child runs. After 600 waits of a tenth of a
  // second, about a minute, the child is killed and then waited for once more, so that it does not
  // remain as a zombie.
  for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
    if (waited == 600) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the drawing did not end";
    }
    usleep(100000);
  }
  // A child that dies from a signal, as it may when an allocation fails, does not count as exited.
  // The status printed is the raw one, with the exit code in its second byte: a blank surface,
  // code 3, shows as 768.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
#endif
}
