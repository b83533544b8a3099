// Pens and brushes on the painter, raster operations, and the line, arc,
// ellipse and rectangle calls.
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/qt/gdi_internal.h"
#include "platform/qt/raster_bands.h"

namespace qtplat {

namespace {

// The on and off runs of the styled pens, in pixels along the line; the
// same runs serve the painter's wide-pen path.
struct DashRuns {
  int count;
  qreal runs[6];
};
constexpr DashRuns kDash{2, {18, 6}}, kDot{2, {3, 3}}, kDashDot{4, {9, 6, 3, 6}}, kDashDotDot{6, {9, 3, 3, 3, 3, 3}};
constexpr const DashRuns* DashesOf(int style) {
  switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
  }
}

}  // namespace

QPen MakePen(const PenData& data, int width) {
  if (data.style == PS_NULL) return QPen(Qt::NoPen);
  QPen pen(ColorOf(data.color));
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

QPen MakePen(const DeviceContext& dc) { return MakePen(dc.penData, DevicePenWidth(dc)); }

QBrush MakeBrush(const DeviceContext& dc) {
  if (dc.brushData.hollow) return QBrush(Qt::NoBrush);
  return QBrush(ColorOf(dc.brushData.color));
}

QPainter& ActivePainter(DeviceContext& dc) {
  WaitForSurface(dc.surface);  // the painter draws over what was recorded
  SurfacePainter& slot = *dc.painter;
  QPainter& painter = slot.painter;
  if (!painter.isActive()) {
    painter.begin(&dc.surface->image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    slot.owner = nullptr;
    slot.textPenApplied = false;
  }
  if (slot.owner != &dc) {
    slot.owner = &dc;
    slot.penApplied = slot.brushApplied = false;
  }
  return painter;
}

QPainter& PainterFor(DeviceContext& dc, bool withBrush) {
  SurfacePainter& slot = *dc.painter;
  QPainter& painter = ActivePainter(dc);
  int width = DevicePenWidth(dc);
  if (!slot.penApplied || !(slot.appliedPen == dc.penData) || slot.appliedPenWidth != width) {
    painter.setPen(MakePen(dc));
    slot.penApplied = true;
    slot.textPenApplied = false;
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

// A figure of the painter's with the DC's pen, and its brush or none.
PaintedFigure FigureOf(const DeviceContext& dc, PaintedShape shape, bool withBrush) {
  PaintedFigure figure;
  figure.shape = shape;
  figure.pen = dc.penData;
  figure.penWidth = DevicePenWidth(dc);
  figure.brush = withBrush ? dc.brushData : BrushData{true, 0};
  return figure;
}

void Paint(DeviceContext& dc, QRect bounds, const PaintedFigure& figure) {
  int margin = DevicePenWidth(dc) / 2 + 2;
  bounds = bounds.normalized().adjusted(-margin, -margin, margin, margin);
  if (!bounds.intersects(dc.surface->image.rect())) return;
  const bool withBrush = !figure.brush.hollow;
  if (Deferred(dc)) {
    RecordPainted(figure, bounds.top(), bounds.bottom());
  } else if (dc.rop == R2_COPYPEN) {
    DrawPainted(PainterFor(dc, withBrush), figure);
  } else {
    PaintWithRop(dc, bounds, withBrush, [&](QPainter& painter) { DrawPainted(painter, figure); });
  }
  Touch(dc, bounds);
}

// Inlined: it runs for every point of every figure.
[[gnu::always_inline]] inline QPoint DevicePoint(const DeviceContext& dc, int x, int y) {
  return QPoint(ToPixel(DeviceX(dc, x)), ToPixel(DeviceY(dc, y)));
}

// Whether each pixel along a line of the style is drawn, by its step from
// the start, a whole pattern long.
struct DashMask {
  int period = 1;
  bool on[24 * kLargestDashStep] = {true};
};
// Indexed by the device pixels per pixel of the window, less one, and by
// style; solid for the styles without dashes. The runs are in pixels of the
// window.
using DashMasks = std::array<DashMask, PS_DASHDOTDOT + 1>;
constexpr std::array<DashMasks, kLargestDashStep> kDashMasks = [] {
  std::array<DashMasks, kLargestDashStep> tables{};
  for (int step = 1; step <= kLargestDashStep; ++step) {
    for (int s = PS_DASH; s <= PS_DASHDOTDOT; ++s) {
      const DashRuns* runs = DashesOf(s);
      DashMask& mask = tables[step - 1][s];
      mask.period = 0;
      for (int r = 0; r < runs->count; ++r)
        for (int k = 0; k < static_cast<int>(runs->runs[r]) * step; ++k) mask.on[mask.period++] = r % 2 == 0;
    }
  }
  return tables;
}();
const DashMask& DashMaskOf(int style, int step = 1) {
  return kDashMasks[std::clamp(step, 1, kLargestDashStep) - 1]
                   [style >= PS_DASH && style <= PS_DASHDOTDOT ? style : PS_SOLID];
}
bool SolidDashes(int style) { return DashMaskOf(style).period == 1; }

// Writes single pixels straight into the target's rows with an ink. Every
// pixel is written once per figure, so that XOR and NOT-XOR give back the
// pixels exactly when the figure is drawn again.
class PixelWriter {
 public:
  PixelWriter(const RasterTarget& target, Ink ink) : target_(target), copy_(ink.copy), value_(ink.value) {}
  PixelWriter(const PixelWriter&) = delete;
  PixelWriter& operator=(const PixelWriter&) = delete;

  // As unsigned values, coordinates below the bounds lie above any size.
  bool OnTarget(QPoint p) const {
    return (static_cast<unsigned>(p.x()) < static_cast<unsigned>(target_.width)) &
           (static_cast<unsigned>(p.y() - target_.top) < static_cast<unsigned>(target_.bottom - target_.top));
  }
  int Width() const { return target_.width; }
  int Top() const { return target_.top; }
  int Bottom() const { return target_.bottom; }
  // Whether the colour replaces the pixels, whatever they were.
  bool Copies() const { return copy_; }
  // Rows apart, in pixels.
  qsizetype Stride() const { return target_.stride / static_cast<qsizetype>(sizeof(QRgb)); }
  // A pixel on the image.
  QRgb* At(int64_t x, int64_t y) { return reinterpret_cast<QRgb*>(target_.bits + y * target_.stride) + x; }
  void Write(QRgb& pixel) const { pixel = copy_ ? value_ : (pixel ^ value_) | 0xFF000000u; }
  // A pixel anywhere: off the target it is left out.
  void Put(int64_t x, int64_t y) {
    if (x < 0 || y < target_.top || x >= target_.width || y >= target_.bottom) return;
    Write(*At(x, y));
  }
  // The pixels from x0 to x1 of row y, all on the target.
  void Row(int y, int x0, int x1) {
    QRgb* row = At(0, y);
    if (copy_) {
      std::fill(row + x0, row + x1 + 1, value_);
    } else {
      for (int x = x0; x <= x1; ++x) row[x] = (row[x] ^ value_) | 0xFF000000u;
    }
  }

 private:
  const RasterTarget& target_;
  const bool copy_;
  const QRgb value_;  // the colour to copy, or the bits to flip
};

// The style whose dashes the DC's pen follows in a figure drawn one pixel
// wide.
int DashStyle(const DeviceContext& dc) { return dc.penData.width <= 1 ? dc.penData.style : PS_SOLID; }

// A colour under the DC's raster operation: XOR flips the colour's bits of
// the pixel; NOT-XOR flips the others.
Ink InkOf(const DeviceContext& dc, COLORREF color) {
  const bool copy = dc.rop == R2_COPYPEN;
  return {copy ? PixelOf(color) : PixelOf(color) ^ (dc.rop == R2_NOTXORPEN ? 0xFFFFFFFFu : 0xFF000000u), copy};
}

// A solid line in the colour alone with both ends on the target: the pixels
// of the walk in LinePixels, stepped with no branch but the loop's own.
// Lines run every way, so the way is chosen by sums rather than by branches.
void CopyLineOnImage(PixelWriter& out, QPoint from, int64_t dx, int64_t dy) {
  const int64_t adx = std::abs(dx), ady = std::abs(dy);
  const int64_t xMajor = adx >= ady;  // 1 or 0
  const int64_t steps = std::max(adx, ady), across = std::min(adx, ady);
  if (steps == 0) return;
  const qsizetype xMove = 1 - 2 * (dx < 0), yMove = (1 - 2 * (dy < 0)) * out.Stride();
  const qsizetype majorMove = yMove + (xMove - yMove) * xMajor, minorMove = xMove + yMove - majorMove;
  const int64_t twice = 2 * steps, rise = 2 * across;
  int64_t remainder = steps;
  QRgb* pixel = out.At(from.x(), from.y());
  out.Write(*pixel);
  for (int64_t i = 1; i < steps; ++i) {
    remainder += rise;
    const int64_t carry = remainder >= twice;  // 1 or 0
    remainder -= twice * carry;
    pixel += majorMove + minorMove * carry;
    out.Write(*pixel);
  }
}

// The first step of a line whose minor offset, round(i * across / steps)
// with halves away from the start, reaches the offset given; steps when
// none does.
int64_t FirstStepReaching(int64_t offset, int64_t steps, int64_t across) {
  if (offset <= 0) return 0;
  if (across == 0) return steps;
  return std::min(steps, (2 * steps * offset - steps + 2 * across - 1) / (2 * across));
}

// The one-pixel outline of the ellipse inscribed in a box (through its outer
// pixels), one quarter of it: the pixels of the upper right quarter in order
// counter-clockwise as seen, from the rightmost one to the top one. Each
// thread fills its own.
const std::vector<QPoint>& QuarterOutline(const QRect& box) {
  thread_local std::vector<QPoint> quarter;
  quarter.clear();
  const double cx = (box.left() + box.right()) / 2.0, cy = (box.top() + box.bottom()) / 2.0;
  const double a = (box.width() - 1) / 2.0, b = (box.height() - 1) / 2.0;
  // Where the outline is steep, one pixel a row...
  for (int y = static_cast<int>(std::floor(cy)); y >= box.top(); --y) {
    const double v = cy - y, u = a * std::sqrt(std::max(0.0, 1.0 - (v / b) * (v / b)));
    if (a * a * v > b * b * u) break;
    quarter.emplace_back(RoundToNearest(cx + u), y);
  }
  // ...and where it is shallow, one a column, gathered from the top.
  const size_t steep = quarter.size();
  for (int x = static_cast<int>(std::ceil(cx)); x <= box.right(); ++x) {
    const double u = x - cx, v = b * std::sqrt(std::max(0.0, 1.0 - (u / a) * (u / a)));
    if (b * b * u >= a * a * v) break;
    quarter.emplace_back(x, RoundToNearest(cy - v));
  }
  std::reverse(quarter.begin() + static_cast<std::ptrdiff_t>(steep), quarter.end());
  quarter.erase(std::unique(quarter.begin(), quarter.end()), quarter.end());
  return quarter;
}

}  // namespace

Sweep SweepBetween(const QRect& box, QPoint from, QPoint to) {
  const int64_t cx2 = box.left() + box.right(), cy2 = box.top() + box.bottom();
  Sweep sweep;
  sweep.sx = 2 * from.x() - cx2;
  sweep.sy = cy2 - 2 * from.y();
  sweep.ex = 2 * to.x() - cx2;
  sweep.ey = cy2 - 2 * to.y();
  if (sweep.sx == 0 && sweep.sy == 0) sweep.sx = 1;  // a ray from the centre itself points along x
  if (sweep.ex == 0 && sweep.ey == 0) sweep.ex = 1;
  sweep.whole = sweep.sx * sweep.ey - sweep.sy * sweep.ex == 0 && sweep.sx * sweep.ex + sweep.sy * sweep.ey > 0;
  return sweep;
}

QRect BoxBetween(QPoint a, QPoint b) {
  const int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
  const int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

// A one-pixel line: the pixels from `from` up to, not including, `to`. The
// dashes go on from the line before, so that a chain of lines is dashed as
// one; the line's pixels are drawn now or recorded.
void ThinLine(DeviceContext& dc, QPoint from, QPoint to) {
  ResolveDashPhase(dc);
  const int64_t phase = dc.dashPhase;
  dc.dashPhase += std::max(std::abs(int64_t{to.x()} - from.x()), std::abs(int64_t{to.y()} - from.y()));
  const Ink ink = InkOf(dc, dc.penData.color);
  auto touch = [&](int width, int height) {
    Touch(*dc.surface, width, height, std::min(from.x(), to.x()), std::min(from.y(), to.y()),
          std::max(from.x(), to.x()), std::max(from.y(), to.y()));
  };
  if (Deferred(dc)) {
    const RasterBits& raster = dc.painter->raster;  // taken as the deferral began
    touch(raster.width, raster.height);
    RecordLine(from, to, ink, DashStyle(dc), phase);
    return;
  }
  const RasterTarget target = DirectTarget(dc);
  touch(target.width, target.height);
  LinePixels(target, ink, from, to, DashStyle(dc), phase);
}

// The one-pixel outline of the ellipse inscribed in the box, or of the part
// of it in the sweep.
void ThinEllipse(DeviceContext& dc, const QRect& box, const Sweep& sweep) {
  Touch(dc, box);
  const Ink ink = InkOf(dc, dc.penData.color);
  if (Deferred(dc)) {
    RecordEllipse(box, sweep, ink, DashStyle(dc));
  } else {
    EllipsePixels(DirectTarget(dc), ink, box, sweep, DashStyle(dc));
  }
}

// A box filled with the brush and outlined with a one-pixel pen.
void ThinRectangle(DeviceContext& dc, const QRect& box) {
  Touch(dc, box);
  const bool outline = dc.penData.style != PS_NULL, filled = !dc.brushData.hollow;
  const Ink pen = InkOf(dc, dc.penData.color), brush = InkOf(dc, dc.brushData.color);
  if (Deferred(dc)) {
    RecordRectangle(box, outline, pen, DashStyle(dc), filled, brush);
  } else {
    RectanglePixels(DirectTarget(dc), box, outline, pen, DashStyle(dc), filled, brush);
  }
}

// The device box of a figure: from the first corner up to, not including,
// the second, whatever their order, and the box its outline runs along when
// it has one. Empty when it covers no pixel.
QRect DeviceBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
  const QRect box = BoxBetween(DevicePoint(dc, left, top), DevicePoint(dc, right, bottom));
  return dc.penData.style == PS_NULL ? box : OutlineBox(box, dc.step);
}

// Whether a one-pixel figure of the DC's pen goes to the drawing threads as
// it is given, in logical coordinates: on a deferred surface they map it and
// find its pixels.
bool ThinOnThreads(const DeviceContext& dc) {
  return Deferred(dc) && dc.penData.style != PS_NULL && DevicePenWidth(dc) == 0;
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

void SetBox(PaintedFigure& figure, const QRectF& box) {
  figure.x0 = box.x();
  figure.y0 = box.y();
  figure.x1 = box.width();
  figure.y1 = box.height();
}

}  // namespace

void LinePixels(const RasterTarget& target, Ink ink, QPoint from, QPoint to, int style, int64_t phase) {
  PixelWriter out(target, ink);
  const int64_t dx = to.x() - from.x(), dy = to.y() - from.y();
  const DashMask& dashes = DashMaskOf(style, target.step);
  if (out.Copies() && dashes.period == 1 && out.OnTarget(from) && out.OnTarget(to)) {
    CopyLineOnImage(out, from, dx, dy);
    return;
  }
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t across = xMajor ? std::abs(dy) : std::abs(dx);
  if (steps == 0) return;
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = xMajor ? from.x() : from.y(), minor0 = xMajor ? from.y() : from.x();
  // The steps whose major coordinate lies on the target...
  const int64_t majorLow = xMajor ? 0 : out.Top(), majorHigh = xMajor ? out.Width() : out.Bottom();
  int64_t first = majorStep > 0 ? majorLow - major0 : major0 - (majorHigh - 1);
  int64_t last = majorStep > 0 ? majorHigh - 1 - major0 : major0 - majorLow;
  // ...and whose minor one does too: those whose offset runs from low to
  // high. The offset only grows along the line.
  const int64_t minorLow = xMajor ? out.Top() : 0, minorHigh = xMajor ? out.Bottom() : out.Width();
  const int64_t low = minorStep > 0 ? minorLow - minor0 : minor0 - (minorHigh - 1);
  const int64_t high = minorStep > 0 ? minorHigh - 1 - minor0 : minor0 - minorLow;
  first = std::max({first, int64_t{0}, FirstStepReaching(low, steps, across)});
  last = std::min({last, steps - 1, FirstStepReaching(high + 1, steps, across) - 1});
  if (first > last) return;

  // The minor coordinate of step i is minor0 + round(i * across / steps),
  // halves away from the start; kept as a quotient and a remainder, which
  // at step 0 are 0 and steps without a division.
  const int64_t twice = 2 * steps;
  int64_t offset = 0, remainder = steps;
  if (first > 0) {
    const int64_t numerator = 2 * first * across + steps;
    offset = numerator / twice;
    remainder = numerator % twice;
  }
  // Counted on, not divided per pixel; a solid pen has one place.
  int dash = dashes.period == 1 ? 0 : static_cast<int>((phase + first) % dashes.period);
  const int64_t major = major0 + majorStep * first, minor = minor0 + minorStep * offset;
  QRgb* pixel = xMajor ? out.At(major, minor) : out.At(minor, major);
  const qsizetype majorMove = xMajor ? majorStep : majorStep * out.Stride();
  const qsizetype minorMove = xMajor ? minorStep * out.Stride() : minorStep;
  for (int64_t i = first;; ++i) {
    if (dashes.on[dash]) out.Write(*pixel);
    if (i == last) break;  // the walk never steps off the target
    if (++dash == dashes.period) dash = 0;
    pixel += majorMove;
    remainder += 2 * across;
    if (remainder >= twice) {
      remainder -= twice;
      pixel += minorMove;
    }
  }
}

// Dashed counter-clockwise from the outline's rightmost pixel.
void EllipsePixels(const RasterTarget& target, Ink ink, const QRect& box, const Sweep& sweep, int style) {
  if (box.bottom() < target.top || box.top() >= target.bottom) return;  // every pixel lies in the box
  PixelWriter out(target, ink);
  const DashMask& dashes = DashMaskOf(style, target.step);
  const std::vector<QPoint>& quarter = QuarterOutline(box);
  const int64_t n = static_cast<int64_t>(quarter.size());
  const int64_t cx2 = box.left() + box.right(), cy2 = box.top() + box.bottom();  // twice the centre
  const bool inside =
      box.left() >= 0 && box.top() >= out.Top() && box.right() < out.Width() && box.bottom() < out.Bottom();
  if (out.Copies() && dashes.period == 1 && sweep.whole && inside) {
    // Every pixel in one colour, in any order: those on the axes may as
    // well be written twice.
    for (const QPoint& p : quarter) {
      const int64_t x = p.x(), y = p.y(), mx = cx2 - x, my = cy2 - y;
      out.Write(*out.At(x, y));
      out.Write(*out.At(mx, y));
      out.Write(*out.At(mx, my));
      out.Write(*out.At(x, my));
    }
    return;
  }
  int dash = 0;  // the place along the outline within the dash pattern
  for (int q = 0; q < 4; ++q) {
    if (!sweep.Reaches(q)) {
      dash = static_cast<int>((dash + n) % dashes.period);
      continue;
    }
    const bool mirrorX = q == 1 || q == 2, mirrorY = q >= 2, backwards = q % 2 == 1;
    for (int64_t i = 0; i < n; ++i) {
      const bool dashOn = dashes.on[dash];
      if (++dash == dashes.period) dash = 0;
      const QPoint& p = quarter[static_cast<size_t>(backwards ? n - 1 - i : i)];
      // Pixels on an axis belong to the quarter before them.
      if ((mirrorX && 2 * p.x() == cx2) || (mirrorY && 2 * p.y() == cy2)) continue;
      if (!dashOn) continue;
      const int64_t x = mirrorX ? cx2 - p.x() : p.x(), y = mirrorY ? cy2 - p.y() : p.y();
      if (!sweep.Contains(2 * x - cx2, cy2 - 2 * y)) continue;
      if (inside) {
        out.Write(*out.At(x, y));
      } else {
        out.Put(x, y);
      }
    }
  }
}

// The outline runs along the box's outer pixels, dashed clockwise as seen
// from the top left. Without a pen the brush fills all of it.
void RectanglePixels(const RasterTarget& target, const QRect& box, bool outline, Ink pen, int style, bool filled,
                     Ink brush) {
  if (filled) {
    PixelWriter inside(target, brush);
    const QRect rows(0, target.top, target.width, target.bottom - target.top);
    const QRect area = (outline ? box.adjusted(1, 1, -1, -1) : box) & rows;
    for (int y = area.top(); y <= area.bottom(); ++y) inside.Row(y, area.left(), area.right());
  }
  if (!outline) return;
  PixelWriter out(target, pen);
  const DashMask& dashes = DashMaskOf(style, target.step);
  const int64_t x0 = box.left(), x1 = box.right(), y0 = box.top(), y1 = box.bottom();
  const int64_t w = x1 - x0, h = y1 - y0;
  // Only the part of each side on the target is walked; a pixel's place
  // along the outline gives its dash.
  const int64_t xFrom = std::max<int64_t>(x0, 0), xTo = std::min<int64_t>(x1, out.Width() - 1);
  const int64_t yFrom = std::max<int64_t>(y0 + 1, out.Top()), yTo = std::min<int64_t>(y1 - 1, out.Bottom() - 1);
  if (out.Copies() && dashes.period == 1) {
    // Solid in the colour alone: the same pixels, side by side.
    auto row = [&](int64_t y) {
      if (y >= out.Top() && y < out.Bottom() && xFrom <= xTo)
        out.Row(static_cast<int>(y), static_cast<int>(xFrom), static_cast<int>(xTo));
    };
    row(y0);
    if (h > 0) row(y1);
    for (int64_t y = yFrom; y <= yTo; ++y) {
      out.Put(x1, y);
      if (w > 0) out.Put(x0, y);
    }
    return;
  }
  auto put = [&](int64_t x, int64_t y, int64_t along) {
    if (dashes.on[along % dashes.period]) out.Put(x, y);
  };
  for (int64_t x = xFrom; x <= xTo; ++x) put(x, y0, x - x0);
  if (h > 0)
    for (int64_t x = xFrom; x <= xTo; ++x) put(x, y1, w + h + (x1 - x));
  for (int64_t y = yFrom; y <= yTo; ++y) put(x1, y, w + (y - y0));
  if (w > 0)
    for (int64_t y = yFrom; y <= yTo; ++y) put(x0, y, 2 * w + h + (y1 - y));
}

void DrawPainted(QPainter& painter, const PaintedFigure& figure) {
  const QRectF box(figure.x0, figure.y0, figure.x1, figure.y1);
  switch (figure.shape) {
    case PaintedShape::Line:
      painter.drawLine(QPoint(static_cast<int>(figure.x0), static_cast<int>(figure.y0)),
                       QPoint(static_cast<int>(figure.x1), static_cast<int>(figure.y1)));
      break;
    case PaintedShape::Arc: {
      QPainterPath path;
      path.arcMoveTo(box, figure.start);
      path.arcTo(box, figure.start, figure.sweep);
      painter.drawPath(path);
      break;
    }
    case PaintedShape::Ellipse: painter.drawEllipse(box); break;
    case PaintedShape::Rectangle: painter.drawRect(box); break;
  }
}

}  // namespace qtplat

using namespace qtplat;

DWORD MoveTo(HDC handle, int x, int y) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return 0;
  DWORD previous = static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->currentX), static_cast<WORD>(dc->currentY)));
  dc->currentX = x;
  dc->currentY = y;
  dc->dashPhase = 0;
  dc->phasePending = false;
  return previous;
}

namespace {

// A one-pixel solid line on a deferred surface goes to the threads as it is
// given, in logical coordinates: they find its pixels. Its dashes are worked
// out only when a line after it asks for them.
bool LeftToThreads(DeviceContext& dc, int x, int y) {
  if (!ThinOnThreads(dc) || !SolidDashes(DashStyle(dc))) return false;
  ResolveDashPhase(dc);
  RecordLogicalLine(dc, QPoint(dc.currentX, dc.currentY), QPoint(x, y), PixelOf(dc.penData.color));
  dc.phasePending = true;
  dc.pendingFromX = dc.currentX;
  dc.pendingFromY = dc.currentY;
  dc.pendingToX = x;
  dc.pendingToY = y;
  dc.currentX = x;
  dc.currentY = y;
  return true;
}

}  // namespace

namespace qtplat {

void ResolveDashPhase(DeviceContext& dc) {
  if (!dc.phasePending) return;
  dc.phasePending = false;
  const QPoint from = DevicePoint(dc, dc.pendingFromX, dc.pendingFromY),
               to = DevicePoint(dc, dc.pendingToX, dc.pendingToY);
  dc.dashPhase += std::max(std::abs(int64_t{to.x()} - from.x()), std::abs(int64_t{to.y()} - from.y()));
}

}  // namespace qtplat

BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  if (dc->print) return PrintLineTo(*dc, x, y);
  if (LeftToThreads(*dc, x, y)) return TRUE;
  QPoint from = DevicePoint(*dc, dc->currentX, dc->currentY);
  QPoint to = DevicePoint(*dc, x, y);
  dc->currentX = x;
  dc->currentY = y;
  if (dc->penData.style == PS_NULL || from == to) return TRUE;
  if (DevicePenWidth(*dc) == 0) {
    ThinLine(*dc, from, to);
    return TRUE;
  }
  PaintedFigure line = FigureOf(*dc, PaintedShape::Line, false);
  line.x0 = from.x();
  line.y0 = from.y();
  line.x1 = to.x();
  line.y1 = to.y();
  Paint(*dc, QRect(from, to), line);
  return TRUE;
}

BOOL Arc(HDC handle, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  if (dc->print) return PrintArc(*dc, left, top, right, bottom, x1, y1, x2, y2);
  if (ThinOnThreads(*dc)) {
    RecordLogicalEllipse(*dc, {QPoint(left, top), QPoint(right, bottom), true, QPoint(x1, y1), QPoint(x2, y2)},
                         PixelOf(dc->penData.color), DashStyle(*dc));
    return TRUE;
  }
  QRect box = DeviceBox(*dc, left, top, right, bottom);
  if (box.isEmpty() || dc->penData.style == PS_NULL) return TRUE;
  if (DevicePenWidth(*dc) == 0) {
    ThinEllipse(*dc, box, SweepBetween(box, DevicePoint(*dc, x1, y1), DevicePoint(*dc, x2, y2)));
    return TRUE;
  }
  // A path through the same rectangle as drawEllipse's comes out half a
  // pixel smaller on the right and bottom.
  QRectF ellipse = OutlineRect(*dc, box).adjusted(0, 0, 0.5, 0.5);
  double a = ellipse.width() / 2.0, b = ellipse.height() / 2.0;
  double start = EllipseParameter(ellipse.center(), DevicePoint(*dc, x1, y1), a, b);
  double end = EllipseParameter(ellipse.center(), DevicePoint(*dc, x2, y2), a, b);
  double sweep = std::fmod(end - start + 2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
  if (sweep <= 0.0) sweep = 2.0 * std::numbers::pi;
  constexpr double kDegrees = 180.0 / std::numbers::pi;
  PaintedFigure arc = FigureOf(*dc, PaintedShape::Arc, false);
  SetBox(arc, ellipse);
  arc.start = start * kDegrees;
  arc.sweep = sweep * kDegrees;
  Paint(*dc, box, arc);
  return TRUE;
}

namespace {

// A figure in its device box: drawn straight into the image when `direct`
// takes it (and says so), otherwise by the painter through the outline's
// rectangle.
template <class Direct>
BOOL BoxFigure(HDC handle, int left, int top, int right, int bottom, Direct direct, PaintedShape shape) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return FALSE;
  QRect box = DeviceBox(*dc, left, top, right, bottom);
  if (box.isEmpty() || direct(*dc, box)) return TRUE;
  PaintedFigure figure = FigureOf(*dc, shape, true);
  SetBox(figure, OutlineRect(*dc, box));
  Paint(*dc, box, figure);
  return TRUE;
}

}  // namespace

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcOf(handle);
  if (dc && dc->print) return PrintEllipse(*dc, left, top, right, bottom);
  if (dc && dc->brushData.hollow && ThinOnThreads(*dc)) {
    RecordLogicalEllipse(*dc, {QPoint(left, top), QPoint(right, bottom), false, QPoint(), QPoint()},
                         PixelOf(dc->penData.color), DashStyle(*dc));
    return TRUE;
  }
  auto direct = [](DeviceContext& context, const QRect& box) {
    if (!context.brushData.hollow || (context.penData.style != PS_NULL && DevicePenWidth(context) != 0)) return false;
    if (context.penData.style != PS_NULL) ThinEllipse(context, box, Sweep{});
    return true;
  };
  return BoxFigure(handle, left, top, right, bottom, direct, PaintedShape::Ellipse);
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  if (DeviceContext* dc = DcOf(handle); dc && dc->print) return PrintRectangle(*dc, left, top, right, bottom);
  auto direct = [](DeviceContext& dc, const QRect& box) {
    if (dc.penData.style != PS_NULL && DevicePenWidth(dc) != 0) return false;
    ThinRectangle(dc, box);
    return true;
  };
  return BoxFigure(handle, left, top, right, bottom, direct, PaintedShape::Rectangle);
}
