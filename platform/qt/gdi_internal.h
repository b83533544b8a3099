// Shared state of the graphics half of the layer: the object table, device
// contexts and the painters that draw into surfaces.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/qt/surface.h"

namespace qtplat {

enum class ObjectKind : uint8_t { Free, Pen, Brush, Font };

struct PenData {
  int style = PS_SOLID;
  int width = 0;  // logical units
  COLORREF color = 0;
  bool operator==(const PenData&) const = default;
};

struct BrushData {
  bool hollow = false;
  COLORREF color = 0;
  bool operator==(const BrushData&) const = default;
};

// Stock raster fonts are drawn upright whatever their record says.
struct FontData {
  LOGFONT logfont{};
  bool raster = false;
  // Set when the font is made and never reused, unlike its handle: the
  // text calls on one DC and one font find it resolved once.
  uint64_t serial = 0;
};

struct GdiObject {
  ObjectKind kind = ObjectKind::Free;
  bool stock = false;
  PenData pen;
  BrushData brush;
  FontData font;
};

GdiObject* ObjectOf(HGDIOBJ handle, ObjectKind kind);

// The image's pixels as the drawing calls write them beside the painter,
// with the image's cache key when they were taken: they stay where they
// are for as long as the image holds them alone and keeps that key.
struct RasterBits {
  uchar* bits = nullptr;
  int width = 0, height = 0;
  qsizetype stride = 0;  // bytes per row
  qint64 key = 0;
};

// One painter per surface, shared by every DC that draws into it, since an
// image takes only one painter at a time. It begins lazily and stays active
// until FlushSurface, so that a redraw of many elements pays for it once.
struct DeviceContext;
struct SurfacePainter {
  QPainter painter;
  RasterBits raster;                     // the pixels last taken, see WritableRaster
  const DeviceContext* owner = nullptr;  // whose pen and brush are applied
  bool penApplied = false;
  bool brushApplied = false;
  PenData appliedPen;
  int appliedPenWidth = 0;  // device pixels
  BrushData appliedBrush;
  bool textPenApplied = false;  // a pen of the text colour, for text
  COLORREF appliedTextColor = 0;
};

struct PrintJob;
struct DeviceContext {
  Surface* surface = nullptr;
  SurfacePainter* painter = nullptr;
  PrintJob* print = nullptr;  // a printer DC's job, instead of a surface
  bool ownDC = false;

  int mapMode = MM_TEXT;
  int windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
  int viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
  // The surface's device pixels per pixel of the window (the screen's pixel
  // ratio), and that ratio as whole pixels: the viewport is in the window's
  // pixels, like everything the program sees, and is mapped onto the device
  // here. 1 for a printer.
  double ratio = 1.0;
  int step = 1;
  double scaleX = 1.0, scaleY = 1.0;    // device pixels per logical unit
  double originX = 0.0, originY = 0.0;  // the viewport's origin on the device

  HPEN pen = 0;
  PenData penData;
  HBRUSH brush = 0;
  BrushData brushData;
  HFONT font = 0;
  FontData fontData;

  int rop = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  UINT textAlign = TA_LEFT | TA_TOP;
  int currentX = 0, currentY = 0;  // logical
  int64_t dashPhase = 0;           // pixels of the pen's dashes used up since the last MoveTo
  // A line left to the threads in logical coordinates adds its length in
  // pixels to the phase only when the phase is next asked for
  // (ResolveDashPhase): its ends, logical, and whether it is still to add.
  bool phasePending = false;
  int pendingFromX = 0, pendingFromY = 0, pendingToX = 0, pendingToY = 0;
  // Tells the mappings apart: a new number for every change of the mapping
  // and for every DC.
  uint64_t mappingSerial = NextMappingSerial();

  static uint64_t NextMappingSerial() {
    static uint64_t serial = 0;
    return ++serial;
  }
};
// Adds the length of a line left to the threads to the DC's dash phase.
void ResolveDashPhase(DeviceContext& dc);

// DC handles live apart from object handles so that one is never taken for
// the other: DC n is kFirstDc + n.
constexpr HDC kFirstDc = 0x40000000;
extern std::vector<std::unique_ptr<DeviceContext>> dcTable;
inline DeviceContext* DcOf(HDC handle) {
  if (handle < kFirstDc || handle - kFirstDc >= dcTable.size()) return nullptr;
  return dcTable[handle - kFirstDc].get();
}
// Puts a new DC into the table with the default pen, brush and font.
HDC AddDC(std::unique_ptr<DeviceContext> dc);

// Logical to device, unrounded.
inline double DeviceX(const DeviceContext& dc, double x) { return (x - dc.windowOrgX) * dc.scaleX + dc.originX; }
inline double DeviceY(const DeviceContext& dc, double y) { return (y - dc.windowOrgY) * dc.scaleY + dc.originY; }
// The nearest integer with halves away from zero, as std::lround gives it,
// for a value well within the range of int.
inline int RoundToNearest(double value) {
  const int whole = static_cast<int>(value);  // toward zero
  const double rest = value - whole;          // exact at this size
  return whole + (rest >= 0.5) - (rest <= -0.5);
}
// A device coordinate as a pixel index, the nearest one with halves away from
// zero; far-off values are held at a bound well outside any surface, and
// values that are not numbers go to 0.
inline int ToPixel(double device) {
  constexpr double kBound = 1 << 24;
  if (!(device > -kBound)) return device < 0 ? -static_cast<int>(kBound) : 0;  // also not a number
  if (device > kBound) return static_cast<int>(kBound);
  return RoundToNearest(device);
}

// The pen's width in device pixels: 0 for a one-pixel line, as most pens
// are (width 0) without a sum. A pen at most one pixel of the window wide
// draws one device pixel wide; a wider one the ratio's times as wide.
inline int DevicePenWidth(const DeviceContext& dc) {
  if (dc.penData.width == 0) return 0;
  const double width = dc.penData.width * std::fabs(dc.scaleX);
  if (ToPixel(width / dc.ratio) <= 1) return 0;
  return ToPixel(width);
}
QPen MakePen(const DeviceContext& dc);
QBrush MakeBrush(const DeviceContext& dc);

// The surface's painter, begun, as it was left.
QPainter& ActivePainter(DeviceContext& dc);
// The surface's painter, begun and set up with the DC's pen (and brush).
QPainter& PainterFor(DeviceContext& dc, bool withBrush);
// Marks device pixels as drawn, for the window half's copy to the screen:
// the box from (left, top) to (right, bottom), both included, on a surface
// of the size given. Plain sums rather than QRect's operators, which are
// calls of their own.
inline void Touch(Surface& surface, int width, int height, int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  if (left > right || top > bottom) return;
  QRect& dirty = surface.dirty;
  if (dirty.isEmpty()) {
    dirty.setCoords(left, top, right, bottom);
  } else {
    dirty.setCoords(std::min(dirty.left(), left), std::min(dirty.top(), top), std::max(dirty.right(), right),
                    std::max(dirty.bottom(), bottom));
  }
}
inline void Touch(DeviceContext& dc, const QRect& area) {
  const QImage& image = dc.surface->image;
  Touch(*dc.surface, image.width(), image.height(), area.left(), area.top(), area.right(), area.bottom());
}
// Ends the surface's painter so that its pixels may be read or written.
void EndPainting(DeviceContext& dc);
// The image's pixels, to write beside the surface's painter. Should the image
// share them with a copy, taking them copies them first, and the painter
// would go on drawing into the old ones: it is ended then.
inline const RasterBits& WritableRaster(DeviceContext& dc) {
  RasterBits& raster = dc.painter->raster;
  QImage& image = dc.surface->image;
  const bool alone = image.isDetached();
  if (!alone || !raster.bits || image.cacheKey() != raster.key) {
    if (!alone) EndPainting(dc);
    uchar* bits = image.bits();  // taking them gives the image a new key
    raster = {bits, image.width(), image.height(), image.bytesPerLine(), image.cacheKey()};
  }
  return raster;
}

QColor ColorOf(COLORREF color);
// The colour as the surface's pixel value, opaque.
inline QRgb PixelOf(COLORREF color) {
  return 0xFF000000u | GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
}

// A printer DC's side of the drawing calls (gdi_print.cpp), in logical
// coordinates like the calls themselves.
int PrintDeviceCaps(const DeviceContext& dc, int index);
BOOL PrintLineTo(DeviceContext& dc, int x, int y);
BOOL PrintArc(DeviceContext& dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL PrintEllipse(DeviceContext& dc, int left, int top, int right, int bottom);
BOOL PrintRectangle(DeviceContext& dc, int left, int top, int right, int bottom);
// Text placed by TextOut: the cell (in device units, relative to place) and
// the pen position on the baseline.
void PrintText(DeviceContext& dc, const QTransform& place, const QRect& cell, QPoint origin, const QFont& font,
               const QString& text);
// Dots of the DC's device per pixel of a screen, for what is sized in
// pixels (the stock raster fonts, the dashes of thin pens): the pixel ratio
// for a surface.
double PrinterDotsPerScreenPixel(const DeviceContext& dc);
inline double DotsPerScreenPixel(const DeviceContext& dc) {
  return dc.print ? PrinterDotsPerScreenPixel(dc) : dc.ratio;
}

// The program's 8-bit text as Qt text: Windows-1252, one byte a character.
QString TextFromBytes(const char* text, int count);

// Whether texts are written from their glyphs' masks where they can be, as
// they are unless a test turns it off to have the painter draw them all.
void UseGlyphMasks(bool use);

}  // namespace qtplat
