// Rasterising a surface's drawing on several threads at once.
//
// While a surface's drawing is deferred, the drawing calls that copy their
// colour onto it do their bookkeeping (positions, dashes, the dirty area) at
// once and leave the pixels to a command. Commands go out in chunks to a few
// worker threads; each owns some horizontal bands of the surface and draws
// every command in order, cut to its bands' rows. Each pixel so sees the same
// writes in the same order as when drawn at once, and comes out the same.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

#include "platform/qt/gdi_internal.h"

namespace qtplat {

// The pixels a rasteriser may write: those of the rows from top up to, not
// including, bottom of an image of the size given.
struct RasterTarget {
  uchar* bits = nullptr;
  qsizetype stride = 0;  // bytes per row
  int width = 0, height = 0;
  int top = 0, bottom = 0;
  int step = 1;  // device pixels per pixel of the window, whole: dashes are as many times as long
};

// Dashes are scaled by whole device pixels up to this ratio.
constexpr int kLargestDashStep = 4;

// A colour as a figure puts it on the pixels: copied, or its bits flipped.
struct Ink {
  QRgb value = 0;
  bool copy = true;
};

// Whether a direction lies in the counter-clockwise sweep from the start ray
// to the end ray, all as seen (y up); equal rays sweep the whole turn.
struct Sweep {
  int64_t sx = 1, sy = 0, ex = 1, ey = 0;
  bool whole = true;
  // A sweep below a half turn holds the directions on the left of the
  // start ray and on the right of the end ray; one above it, those on
  // either; a half turn, those on the left of the start ray. Sweeps turn
  // every way, so the cases are summed rather than branched to.
  bool Contains(int64_t x, int64_t y) const {
    const int64_t turn = sx * ey - sy * ex;
    const bool leftOfStart = sx * y - sy * x >= 0, rightOfEnd = x * ey - y * ex >= 0;
    return whole | (leftOfStart & rightOfEnd) | ((turn < 0) & (leftOfStart | rightOfEnd)) | ((turn == 0) & leftOfStart);
  }
  // Whether any direction of a quadrant, its axes included, lies in the
  // sweep: quadrant 0 is the upper right one, the others follow it
  // counter-clockwise. The sweep is one closed stretch of directions, so it
  // meets the quadrant only by taking in one of its axes or by beginning or
  // ending within it.
  bool Reaches(int quadrant) const {
    if (whole) return true;
    static constexpr int64_t kAxes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const int64_t* a = kAxes[quadrant];
    const int64_t* b = kAxes[(quadrant + 1) % 4];
    auto within = [&](int64_t x, int64_t y) { return x * (a[0] + b[0]) >= 0 && y * (a[1] + b[1]) >= 0; };
    return Contains(a[0], a[1]) || Contains(b[0], b[1]) || within(sx, sy) || within(ex, ey);
  }
};

// The own rasterisers (gdi_draw.cpp), cut to the target's rows. style is
// the pen style whose dashes a one-pixel figure follows.
void LinePixels(const RasterTarget& target, Ink ink, QPoint from, QPoint to, int style, int64_t phase);
void EllipsePixels(const RasterTarget& target, Ink ink, const QRect& box, const Sweep& sweep, int style);
// A box outlined (when outline) in the pen's ink and style, filled (when
// filled) in the brush's.
void RectanglePixels(const RasterTarget& target, const QRect& box, bool outline, Ink pen, int style, bool filled,
                     Ink brush);

// A glyph's place in a text: its mask and its pen position on the device.
struct GlyphMask;
struct GlyphPlace {
  const GlyphMask* mask;
  int penX, penY;
};
// Text from its glyphs' masks (gdi_text.cpp): the cell in the background
// colour when opaque, then the glyphs in the ink.
void GlyphPixels(const RasterTarget& target, const GlyphPlace* places, int count, const QRect& cell, bool opaque,
                 QRgb background, QRgb ink);

// A figure the painter draws, in device coordinates.
enum class PaintedShape : uint8_t { Line, Arc, Ellipse, Rectangle };
struct PaintedFigure {
  PaintedShape shape = PaintedShape::Line;
  PenData pen;
  int penWidth = 0;  // device pixels
  BrushData brush;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a line's ends, or a box as left, top, width, height
  double start = 0, sweep = 0;            // an arc's, in degrees
};
QPen MakePen(const PenData& pen, int width);
// Draws the figure with the painter as it is set up for it.
void DrawPainted(QPainter& painter, const PaintedFigure& figure);

// Whether the DC's surface is deferred: its drawing calls in R2_COPYPEN
// record rather than write pixels. On a deferred surface anything else
// first waits for what was recorded (WaitForSurface).
extern const Surface* deferredSurface;  // the one deferred surface, if any
inline bool Deferred(const DeviceContext& dc) { return dc.surface == deferredSurface && dc.rop == R2_COPYPEN; }
// Waits until every command recorded for the surface is drawn; nothing when
// it is not deferred.
void WaitForDeferred();
inline void WaitForSurface(const Surface* surface) {
  if (surface && surface == deferredSurface) [[unlikely]]
    WaitForDeferred();
}

// Waits for the deferred surface, whichever it is.
void WaitForAnySurface();

// The surface's own pixels, all its rows, for a figure drawn at once: what
// was recorded for it is drawn first.
inline RasterTarget DirectTarget(DeviceContext& dc) {
  WaitForSurface(dc.surface);
  const RasterBits& raster = WritableRaster(dc);
  return {raster.bits, raster.stride, raster.width, raster.height, 0, raster.height, dc.step};
}

// The device box from one corner up to, not including, the other, whatever
// their order: empty when it covers no pixel.
QRect BoxBetween(QPoint a, QPoint b);
// The box an outline runs along, on a surface of step device pixels per
// pixel of the window: a one-pixel outline lies on the first device pixel
// of each pixel of the window on its edge, as one-pixel lines do, so the box
// ends at the first device pixel of its last pixel of the window.
inline QRect OutlineBox(QRect box, int step) {
  if (step > 1 && !box.isEmpty()) {
    box.setWidth(std::max(box.width() - (step - 1), 1));
    box.setHeight(std::max(box.height() - (step - 1), 1));
  }
  return box;
}
// The sweep of an arc of the ellipse inscribed in a device box, from the ray
// through one device point to the ray through the other.
Sweep SweepBetween(const QRect& box, QPoint from, QPoint to);

// Recording, on a deferred surface. rows are the rows the figure may write,
// both included.
void RecordLine(QPoint from, QPoint to, Ink ink, int style, int64_t phase);
void RecordEllipse(const QRect& box, const Sweep& sweep, Ink ink, int style);
void RecordRectangle(const QRect& box, bool outline, Ink pen, int style, bool filled, Ink brush);
// The places are copied.
void RecordGlyphs(const GlyphPlace* places, int count, const QRect& cell, bool opaque, QRgb background, QRgb ink,
                  int top, int bottom);
// The image's pixels that are not transparent, copied onto the surface with
// their top left corner at the point.
void RecordImage(const QImage& image, QPoint at);
void RecordPainted(const PaintedFigure& figure, int top, int bottom);
// A one-pixel solid line in the ink between two logical points of the DC,
// mapped as the DC maps them now.
void RecordLogicalLine(const DeviceContext& dc, QPoint from, QPoint to, QRgb ink);
// The one-pixel outline of the ellipse inscribed in the box between two
// logical corners of the DC, or (arc) the part of it from the ray through
// one logical point to the ray through another, as Arc and Ellipse draw it;
// mapped as the DC maps them now, in the ink and the pen style's dashes.
struct LogicalEllipse {
  QPoint corner, oppositeCorner;
  bool arc = false;
  QPoint from, to;
};
void RecordLogicalEllipse(const DeviceContext& dc, const LogicalEllipse& ellipse, QRgb ink, int style);

// Begins or ends deferring a surface's drawing; false when it cannot begin
// (one thread, or another surface deferred) or was not deferred.
bool BeginDeferred(DeviceContext& dc);
bool EndDeferred(const Surface* surface);
// The number of threads and the height of their bands (0 for the default);
// it takes effect from the next deferred walk.
void SetBands(int threads, int bandHeight);

}  // namespace qtplat
