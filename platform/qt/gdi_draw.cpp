// Pens and brushes on the painter, raster operations, and the line, arc,
// ellipse and rectangle calls.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainterPath>

#include "platform/qt/gdi_internal.h"

namespace qtplat {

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
    switch (data.style) {
      case PS_DASH: pen.setDashPattern({18, 6}); break;
      case PS_DOT: pen.setDashPattern({3, 3}); break;
      case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
      case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      default: break;
    }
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
