// Pens and brushes on the painter, raster operations, and the line, arc,
// ellipse and rectangle calls.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <numbers>

#include <QPainterPath>

#include "platform/qt/gdi_internal.h"

namespace qtplat {

namespace {

// The on and off runs of the styled pens, in pixels along the line; the
// same runs serve the painter's wide-pen path.
struct DashRuns {
  int count;
  qreal runs[6];
};
const DashRuns* DashesOf(int style) {
  static const DashRuns dash{2, {18, 6}}, dot{2, {3, 3}}, dashDot{4, {9, 6, 3, 6}},
      dashDotDot{6, {9, 3, 3, 3, 3, 3}};
  switch (style) {
    case PS_DASH: return &dash;
    case PS_DOT: return &dot;
    case PS_DASHDOT: return &dashDot;
    case PS_DASHDOTDOT: return &dashDotDot;
    default: return nullptr;
  }
}

}  // namespace

int DevicePenWidth(const DeviceContext& dc) {
  int width = ToPixel(dc.penData.width * std::fabs(dc.scaleX));
  return width <= 1 ? 0 : width;
}

QPen MakePen(const DeviceContext& dc) {
  const PenData& data = dc.penData;
  if (data.style == PS_NULL) return QPen(Qt::NoPen);
  QPen pen(ColorOf(data.color));
  int width = DevicePenWidth(dc);
  pen.setWidth(width);
  if (width == 0) {
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  if (data.width <= 1) {
    if (const DashRuns* runs = DashesOf(data.style))
      pen.setDashPattern(QList<qreal>(runs->runs, runs->runs + runs->count));
  }
  return pen;
}

QBrush MakeBrush(const DeviceContext& dc) {
  if (dc.brushData.hollow) return QBrush(Qt::NoBrush);
  return QBrush(ColorOf(dc.brushData.color));
}

QPainter& PainterFor(DeviceContext& dc, bool withBrush) {
  SurfacePainter& slot = *dc.painter;
  QPainter& painter = slot.painter;
  if (!painter.isActive()) {
    painter.begin(&dc.surface->image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    slot.owner = nullptr;
  }
  if (slot.owner != &dc) {
    slot.owner = &dc;
    slot.penApplied = slot.brushApplied = false;
  }
  int width = DevicePenWidth(dc);
  if (!slot.penApplied || !(slot.appliedPen == dc.penData) || slot.appliedPenWidth != width) {
    painter.setPen(MakePen(dc));
    slot.penApplied = true;
    slot.appliedPen = dc.penData;
    slot.appliedPenWidth = width;
  }
  BrushData brush = withBrush ? dc.brushData : BrushData{true, 0};
  if (!slot.brushApplied || !(slot.appliedBrush == brush)) {
    painter.setBrush(brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ColorOf(brush.color)));
    slot.brushApplied = true;
    slot.appliedBrush = brush;
  }
  return painter;
}

namespace {

// Under XOR and NOT-XOR the figure is first drawn opaque into a mask, and
// each covered pixel of the surface is then combined with the colour once,
// so that drawing the same figure twice gives back the pixels exactly.
template <class Draw>
void PaintWithRop(DeviceContext& dc, const QRect& bounds, bool withBrush, Draw draw) {
  QImage& image = dc.surface->image;
  QRect area = bounds & image.rect();
  if (area.isEmpty()) return;
  EndPainting(dc);
  QImage mask(area.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-area.topLeft());
    painter.setPen(MakePen(dc));
    painter.setBrush(withBrush ? MakeBrush(dc) : QBrush(Qt::NoBrush));
    draw(painter);
  }
  const bool notXor = dc.rop == R2_NOTXORPEN;
  for (int y = 0; y < area.height(); ++y) {
    const QRgb* source = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    QRgb* target = reinterpret_cast<QRgb*>(image.scanLine(y + area.top())) + area.left();
    for (int x = 0; x < area.width(); ++x) {
      if (qAlpha(source[x]) == 0) continue;
      QRgb mixed = (source[x] ^ target[x]) & 0x00FFFFFF;
      if (notXor) mixed = ~mixed & 0x00FFFFFF;
      target[x] = 0xFF000000 | mixed;
    }
  }
}

template <class Draw>
void Paint(DeviceContext& dc, QRect bounds, bool withBrush, Draw draw) {
  int margin = DevicePenWidth(dc) / 2 + 2;
  bounds = bounds.normalized().adjusted(-margin, -margin, margin, margin);
  if (!bounds.intersects(dc.surface->image.rect())) return;
  if (dc.rop == R2_COPYPEN) {
    draw(PainterFor(dc, withBrush));
  } else {
    PaintWithRop(dc, bounds, withBrush, draw);
  }
  Touch(dc, bounds);
}

QPoint DevicePoint(const DeviceContext& dc, int x, int y) {
  return QPoint(ToPixel(DeviceX(dc, x)), ToPixel(DeviceY(dc, y)));
}

// Whether each pixel along a line of the style is drawn, by its step from
// the start, a whole pattern long.
struct DashMask {
  int period = 1;
  bool on[48] = {true};
};
const DashMask& DashMaskOf(int style) {
  static const DashMask solid;
  static const auto masks = [] {
    std::array<DashMask, PS_DASHDOTDOT + 1> table{};
    for (int s = PS_DASH; s <= PS_DASHDOTDOT; ++s) {
      const DashRuns* runs = DashesOf(s);
      DashMask& mask = table[s];
      mask.period = 0;
      for (int r = 0; r < runs->count; ++r)
        for (int k = 0; k < static_cast<int>(runs->runs[r]); ++k) mask.on[mask.period++] = r % 2 == 0;
    }
    return table;
  }();
  return style >= PS_DASH && style <= PS_DASHDOTDOT ? masks[style] : solid;
}

// A one-pixel line straight into the image, for every raster operation:
// the pixels from `from` up to, not including, `to`, each touched once, so
// that XOR and NOT-XOR give back the pixels exactly. The pixels depend only
// on the two ends, so that a line erased after a redraw covers the same
// ones, however much of it lies off the surface.
void ThinLine(DeviceContext& dc, QPoint from, QPoint to) {
  QImage& image = dc.surface->image;
  const int64_t dx = to.x() - from.x(), dy = to.y() - from.y();
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t across = xMajor ? std::abs(dy) : std::abs(dx);
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = xMajor ? from.x() : from.y(), minor0 = xMajor ? from.y() : from.x();
  const int64_t majorLimit = xMajor ? image.width() : image.height();
  const int64_t minorLimit = xMajor ? image.height() : image.width();
  // The steps whose major coordinate lies on the image.
  int64_t first = majorStep > 0 ? -major0 : major0 - (majorLimit - 1);
  int64_t last = majorStep > 0 ? majorLimit - 1 - major0 : major0;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, steps - 1);
  if (first > last) return;

  const DashMask& dashes = DashMaskOf(dc.penData.width <= 1 ? dc.penData.style : PS_SOLID);
  const QRgb color = ColorOf(dc.penData.color).rgb() & 0x00FFFFFF;
  const int rop = dc.rop;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  // The minor coordinate of step i is minor0 + round(i * across / steps),
  // halves away from the start; kept as a quotient and a remainder.
  const int64_t twice = 2 * steps;
  int64_t numerator = 2 * first * across + steps;
  int64_t offset = numerator / twice, remainder = numerator % twice;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * offset;
    if (minor >= 0 && minor < minorLimit && dashes.on[i % dashes.period]) {
      const int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
      QRgb& pixel = reinterpret_cast<QRgb*>(bits + y * stride)[x];
      QRgb mixed = rop == R2_COPYPEN ? color : (pixel ^ color) & 0x00FFFFFF;
      if (rop == R2_NOTXORPEN) mixed = ~mixed & 0x00FFFFFF;
      pixel = 0xFF000000 | mixed;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    remainder += 2 * across;
    if (remainder >= twice) {
      remainder -= twice;
      ++offset;
    }
  }
  if (left <= right) Touch(dc, QRect(QPoint(left, top), QPoint(right, bottom)));
}

// The device box of a figure: from the first corner up to, not including,
// the second, whatever their order. Empty when it covers no pixel.
QRect DeviceBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
  QPoint a = DevicePoint(dc, left, top);
  QPoint b = DevicePoint(dc, right, bottom);
  int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
  int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The outline's path for a box: through the outer pixels for a thin pen,
// centred inside the box for an inside-frame pen.
QRectF OutlineRect(const DeviceContext& dc, const QRect& box) {
  int width = DevicePenWidth(dc);
  if (dc.penData.style == PS_INSIDEFRAME && width > 1) {
    double inset = width / 2.0;
    return QRectF(box.x() + inset, box.y() + inset, std::max(box.width() - width, 0),
                  std::max(box.height() - width, 0));
  }
  return QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1);
}

// The angle of a device point about a centre, counter-clockwise as seen,
// turned into the parameter of the ellipse with half-axes a and b.
double EllipseParameter(const QPointF& centre, const QPoint& point, double a, double b) {
  double dx = point.x() - centre.x();
  double dy = centre.y() - point.y();
  double angle = std::atan2(dy, dx);
  if (a <= 0.0 || b <= 0.0) return angle;
  return std::atan2(a * std::sin(angle), b * std::cos(angle));
}

}  // namespace
}  // namespace qtplat

using namespace qtplat;

DWORD MoveTo(HDC handle, int x, int y) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return 0;
  DWORD previous = static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->currentX), static_cast<WORD>(dc->currentY)));
  dc->currentX = x;
  dc->currentY = y;
  return previous;
}

BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  QPoint from = DevicePoint(*dc, dc->currentX, dc->currentY);
  QPoint to = DevicePoint(*dc, x, y);
  dc->currentX = x;
  dc->currentY = y;
  if (dc->penData.style == PS_NULL || from == to) return TRUE;
  if (DevicePenWidth(*dc) == 0) {
    ThinLine(*dc, from, to);
    return TRUE;
  }
  Paint(*dc, QRect(from, to), false, [&](QPainter& painter) { painter.drawLine(from, to); });
  return TRUE;
}

BOOL Arc(HDC handle, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  QRect box = DeviceBox(*dc, left, top, right, bottom);
  if (box.isEmpty() || dc->penData.style == PS_NULL) return TRUE;
  // A path through the same rectangle as drawEllipse's comes out half a
  // pixel smaller on the right and bottom.
  QRectF ellipse = OutlineRect(*dc, box).adjusted(0, 0, 0.5, 0.5);
  double a = ellipse.width() / 2.0, b = ellipse.height() / 2.0;
  double start = EllipseParameter(ellipse.center(), DevicePoint(*dc, x1, y1), a, b);
  double end = EllipseParameter(ellipse.center(), DevicePoint(*dc, x2, y2), a, b);
  double sweep = std::fmod(end - start + 2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
  if (sweep <= 0.0) sweep = 2.0 * std::numbers::pi;
  constexpr double kDegrees = 180.0 / std::numbers::pi;
  QPainterPath path;
  path.arcMoveTo(ellipse, start * kDegrees);
  path.arcTo(ellipse, start * kDegrees, sweep * kDegrees);
  Paint(*dc, box, false, [&](QPainter& painter) { painter.drawPath(path); });
  return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  QRect box = DeviceBox(*dc, left, top, right, bottom);
  if (box.isEmpty()) return TRUE;
  QRectF outline = OutlineRect(*dc, box);
  Paint(*dc, box, true, [&](QPainter& painter) { painter.drawEllipse(outline); });
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  QRect box = DeviceBox(*dc, left, top, right, bottom);
  if (box.isEmpty()) return TRUE;
  if (dc->penData.style == PS_NULL) {
    if (dc->brushData.hollow) return TRUE;
    Paint(*dc, box, true, [&](QPainter& painter) { painter.fillRect(box, painter.brush()); });
    return TRUE;
  }
  QRectF outline = OutlineRect(*dc, box);
  Paint(*dc, box, true, [&](QPainter& painter) { painter.drawRect(outline); });
  return TRUE;
}
