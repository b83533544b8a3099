// The view window and coordinate transform, the drawing primitives, and the
// Draw, Erase and text operations of the elements.
#include "render/win_gdi.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "geometry/cad_math.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "render/grid.h"
#include "render/view_index.h"

HDC hDrawDC = 0;
const COLORREF BkColor = 0x00FFFFFF;
bool CullOutsideSurface = true;
bool RepaintWholeAfterLargeErases = true;
bool DrawingOnPaper = false;

namespace {
// A pass of Zoom Extents that only measures what a redraw would draw.
bool MeasureOnly = false;

// A box in world coordinates: xmin <= xmax and ymin <= ymax, unless they
// are not numbers.
struct WorldBox {
  double xmin, ymin, xmax, ymax;
};

// A pen made for a walk of a figure, under the key of its style, width and
// colour (see PenKey).
struct WalkPen {
  uint64_t key = 0;
  HPEN pen = 0;  // 0 for a free slot
};

// A font made for a walk of a figure: a font of the table at a height and
// turn.
struct WalkFont {
  HFONT font = 0;
  int index = 0;
  int16_t height = 0, escapement = 0, orientation = 0;
  bool SameAs(const WalkFont& other) const {
    return index == other.index && height == other.height && escapement == other.escapement &&
           orientation == other.orientation;
  }
};

// A walk of a figure drawing into hDrawDC. Pens are made once for the walk,
// up to a few dozen of them (enough for every style in a few colours), and
// an element selects the one of its style, width and colour: most elements
// of a drawing share a few pens. They are found by their key in a small
// table (open addressing, kept at most half full). The pen of the last
// element stays selected, and the DC gets its own pen back when the figure
// is done. Texts' fonts are kept in the same way. The world box that the
// surface shows is found once.
struct FigureWalk {
  static constexpr int kPens = 64;
  static constexpr unsigned kPenSlots = 2 * kPens;  // a power of two
  static constexpr uint64_t kNoPen = ~uint64_t{0};  // the key of no pen
  int figures = 0;                                  // walks of figures in progress (an insert nests one)
  HDC dc = 0;
  WalkPen pens[kPenSlots];
  int made = 0;                   // pens in the table
  uint64_t selectedKey = kNoPen;  // the key of the pen selected into dc, kNoPen for the DC's own pen
  HGDIOBJ original = 0;
  // A null brush stays selected for the circles and points of the walk.
  bool nullBrushSelected = false;
  HGDIOBJ originalBrush = 0;
  // Texts' fonts alike, a few of them.
  static constexpr int kFonts = 8;
  WalkFont fonts[kFonts];
  int fontsMade = 0;
  bool fontSelected = false;  // whether one of them (or the stock font) took the DC's own
  HGDIOBJ originalFont = 0;
  HGDIOBJ selectedFont = 0;  // the font the walk selected last, while fontSelected
  // What the last text of a font of the table asked for, and the font it
  // found: texts one after another mostly ask alike.
  struct LastText {
    HFONT font = 0;
    int index = 0;
    double height = 0.0, angle = 0.0, orient = 0.0, plotScale = 0.0, winScale = 0.0;
    bool reverse = false;
    bool Asks(const TextElem& text, bool reverseEscapement) const {
      return font && index == text.GetFontIndex() && height == text.GetTextHgt() && angle == text.GetTextAngle() &&
             orient == text.GetTextOrient() && reverse == reverseEscapement && plotScale == PlotScale &&
             winScale == WinScale;
    }
  } lastText;
  bool culling = false;  // whether view holds the surface's world box
  WorldBox view{};
  // Whether every point of view lies within the logical range (see
  // ViewInRange): then so do the elements inside it, uncut.
  bool viewInRange = false;
} Walk;

// Whether the figure walk draws into hDrawDC: its pens, brush and view serve.
bool WalkingOnDrawDC() { return Walk.figures > 0 && Walk.dc == hDrawDC; }

// The key of a pen of an element's style (a 16-bit field), a width of 0 to
// 32767 and a colour; never kNoPen.
uint64_t PenKey(int16_t style, int width, COLORREF color) {
  return uint64_t{static_cast<uint16_t>(style)} << 48 | static_cast<uint64_t>(width) << 32 | color;
}

// The walk's slot of the pen with the key, or the free slot where it goes.
WalkPen& PenSlot(uint64_t key) {
  unsigned slot = static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 57) % FigureWalk::kPenSlots;
  while (Walk.pens[slot].pen && Walk.pens[slot].key != key) slot = (slot + 1) % FigureWalk::kPenSlots;
  return Walk.pens[slot];
}

// Gives the DC of the walk its own pen back and deletes the walk's pens.
void ReleaseWalkPens() {
  if (Walk.selectedKey != FigureWalk::kNoPen) SelectObject(Walk.dc, Walk.original);
  for (WalkPen& p : Walk.pens) {
    if (p.pen) DeleteObject(p.pen);
    p = WalkPen{};
  }
  Walk.made = 0;
  Walk.selectedKey = FigureWalk::kNoPen;
}

// Makes the walk's pen of the key in its free slot and selects it. A walk
// that needs more pens than the table keeps starts the table again. The
// first pen a walk selects, and the first after a new start, is always
// made here: the DC's own pen is kept then.
[[gnu::noinline]] void MakeWalkPen(WalkPen* slot, uint64_t key, int16_t style, int width, COLORREF color) {
  if (Walk.made == FigureWalk::kPens) {
    ReleaseWalkPens();
    slot = &PenSlot(key);
  }
  *slot = {key, CreatePen(style, width, color)};
  ++Walk.made;
  const HGDIOBJ previous = SelectObject(Walk.dc, slot->pen);
  if (Walk.selectedKey == FigureWalk::kNoPen) Walk.original = previous;
  Walk.selectedKey = key;
}

// Selects the walk's pen of the style, width and colour into its DC, made
// when the walk has none yet. Most elements find it made, and then the
// walk has a pen of its own selected already.
[[gnu::always_inline]] inline void SelectWalkPen(int16_t style, int width, COLORREF color) {
  const uint64_t key = PenKey(style, width, color);
  if (key == Walk.selectedKey) return;
  WalkPen& slot = PenSlot(key);
  if (!slot.pen) [[unlikely]] {
    MakeWalkPen(&slot, key, style, width, color);
    return;
  }
  SelectObject(Walk.dc, slot.pen);
  Walk.selectedKey = key;
}

// Selects the stock null brush into the walk's DC for the rest of the walk.
void SelectWalkNullBrush() {
  if (Walk.nullBrushSelected) return;
  Walk.originalBrush = SelectObject(Walk.dc, GetStockObject(NULL_BRUSH));
  Walk.nullBrushSelected = true;
}

void ReleaseWalkBrush() {
  if (Walk.nullBrushSelected) SelectObject(Walk.dc, Walk.originalBrush);
  Walk.nullBrushSelected = false;
}
}  // namespace

double WinXMin = 0.0, WinYMin = 0.0, WinXMax = 0.0, WinYMax = 0.0;
double WinScale = 0.0;
double LogWidth = 1.0, LogHeight = 1.0;
double ExtXMin = 1e99, ExtYMin = 1e99, ExtXMax = -1e99, ExtYMax = -1e99;
double PrevViews[NumPrevViews][4] = {};

// ---------------------------------------------------------------------------
// The view window

void SetCoordTrans(HDC dc, int width, int height) {
  int px = GetDeviceCaps(dc, LOGPIXELSX);
  int py = GetDeviceCaps(dc, LOGPIXELSY);
  double ratio = px > 0 && py > 0 ? static_cast<double>(py) / px : 1.0;
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 32767, 32767);
  if (ratio < 1) {
    SetViewportExt(dc, 32767, static_cast<int>(ratio * -32767.0));
  } else {
    SetViewportExt(dc, static_cast<int>(32767.0 / ratio), -32767);
  }
  SetViewportOrg(dc, 0, height);
  // A surface with no room (a window shrunk to nothing) has no view to fit:
  // the current one stays until the surface grows again.
  if (width <= 0 || height <= 0) return;
  LogWidth = width;
  LogHeight = height;
  if (ratio < 1) {
    LogHeight = height / ratio;
  } else {
    LogWidth = width * ratio;
  }
  SetWorldWindow(WinXMin, WinYMin, WinXMax, WinYMax);
}

// A view is finite with a positive, finite size; any other is refused and
// the previous view stays, so that a view can always be saved.
int SetWorldWindow(double x1, double y1, double x2, double y2) {
  double sx = (x2 - x1) / LogWidth;
  double sy = (y2 - y1) / LogHeight;
  double scale = sx > sy ? sx : sy;
  double xmax = x1 + LogWidth * scale;
  double ymax = y1 + LogHeight * scale;
  if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(xmax) ||
      !std::isfinite(ymax) || !(xmax > x1) || !(ymax > y1))
    return 0;
  WinScale = scale;
  WinXMin = x1;
  WinYMin = y1;
  WinXMax = xmax;
  WinYMax = ymax;
  return 1;
}

void GetWorldWindow(double* xmin, double* ymin, double* xmax, double* ymax) {
  *xmin = WinXMin;
  *ymin = WinYMin;
  *xmax = WinXMax;
  *ymax = WinYMax;
}

void PanWorldWindow(double dx, double dy) {
  WinXMin -= dx;
  WinXMax -= dx;
  WinYMin -= dy;
  WinYMax -= dy;
}

void ZoomFactor(double factor) {
  double hw = (WinXMax - WinXMin) * factor / 2.0;
  double hh = (WinYMax - WinYMin) * factor / 2.0;
  double cx = (WinXMax + WinXMin) / 2.0;
  double cy = (WinYMax + WinYMin) / 2.0;
  SetWorldWindow(cx - hw, cy - hh, cx + hw, cy + hh);
}

namespace {

bool ExtentsDrawn(const double extents[4]) { return extents[0] <= extents[2] && extents[1] <= extents[3]; }

// Shows a box of extents. A box with neither width nor height (a single
// point) would give a scale of zero, so it is shown at the current view's
// size, centred on the point.
void ShowExtents(const double extents[4]) {
  double width = extents[2] - extents[0], height = extents[3] - extents[1];
  if (!Equal(width, 0.0) || !Equal(height, 0.0)) {
    SetWorldWindow(extents[0], extents[1], extents[2], extents[3]);
    return;
  }
  double hw = (WinXMax - WinXMin) / 2.0, hh = (WinYMax - WinYMin) / 2.0;
  if (!(hw > 0.0 && hh > 0.0 && std::isfinite(hw) && std::isfinite(hh))) hw = hh = 0.5;
  double cx = (extents[0] + extents[2]) / 2.0, cy = (extents[1] + extents[3]) / 2.0;
  SetWorldWindow(cx - hw, cy - hh, cx + hw, cy + hh);
}

}  // namespace

// A point at infinity or NaN has no place in a view: it is left out.
void UpdateExtents(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (x < ExtXMin) ExtXMin = x;
  if (x > ExtXMax) ExtXMax = x;
  if (y < ExtYMin) ExtYMin = y;
  if (y > ExtYMax) ExtYMax = y;
}

void SavePrev() {
  for (int i = NumPrevViews - 1; i > 0; --i) std::copy(PrevViews[i - 1], PrevViews[i - 1] + 4, PrevViews[i]);
  PrevViews[0][0] = WinXMin;
  PrevViews[0][1] = WinYMin;
  PrevViews[0][2] = WinXMax;
  PrevViews[0][3] = WinYMax;
}

int ZoomPrevAvail() {
  const double* newest = PrevViews[0];
  return newest[0] != 0.0 || newest[1] != 0.0 || newest[2] != 0.0 || newest[3] != 0.0 ? 1 : 0;
}

int ZoomPrev() {
  if (!ZoomPrevAvail()) return 0;
  SetWorldWindow(PrevViews[0][0], PrevViews[0][1], PrevViews[0][2], PrevViews[0][3]);
  for (int i = 0; i < NumPrevViews - 1; ++i) std::copy(PrevViews[i + 1], PrevViews[i + 1] + 4, PrevViews[i]);
  std::fill(PrevViews[NumPrevViews - 1], PrevViews[NumPrevViews - 1] + 4, 0.0);
  return 1;
}

void WPtoLP(double* x, double* y) {
  *x = (*x - WinXMin) / WinScale;
  *y = (*y - WinYMin) / WinScale;
}

void LPtoWP(double* x, double* y) {
  *x = *x * WinScale + WinXMin;
  *y = *y * WinScale + WinYMin;
}

void WDtoLD(double* d) { *d = *d / WinScale; }

void LDtoWD(double* d) { *d = *d * WinScale; }

// ---------------------------------------------------------------------------
// Primitives
//
// The graphics layer takes 16-bit logical coordinates. Geometry zoomed so far
// that it leaves that range is cut to the range in doubles first, so that
// only values within it are ever turned into integers.

namespace {

constexpr double kLogMin = -32768.0;
constexpr double kLogMax = 32767.0;

bool InRange(double v) { return v >= kLogMin && v <= kLogMax; }  // false for NaN

int Trunc(double v) { return static_cast<int>(v); }  // only for values InRange

double Clamp(double v) { return std::clamp(v, kLogMin, kLogMax); }

// Whether all four values lie in the range, tested with one branch: a value
// lies in it when it is within half the range's span of its middle, which
// the sums below give exactly, and a value that is not a number does not.
bool AllInRange(double a, double b, double c, double d) {
  constexpr double kMiddle = (kLogMin + kLogMax) / 2.0, kHalfSpan = (kLogMax - kLogMin) / 2.0;
  auto within = [](double v) { return std::fabs(v - kMiddle) <= kHalfSpan; };
  return within(a) & within(b) & within(c) & within(d);
}

// Cuts the segment to the logical range, keeping its direction; false when
// none of it lies within.
[[gnu::noinline]] bool ClipToRange(double& x0, double& y0, double& x1, double& y1) {
  if (AllInRange(x0, y0, x1, y1)) return true;
  double dx = x1 - x0, dy = y1 - y0;
  if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(x0) || !std::isfinite(y0)) return false;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - kLogMin, kLogMax - x0, y0 - kLogMin, kLogMax - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  double bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = Clamp(ax);
  y0 = Clamp(ay);
  x1 = Clamp(bx);
  y1 = Clamp(by);
  return true;
}

// A line in logical units, all within the range.
void LineInRange(HDC dc, double x0, double y0, double x1, double y1) {
  MoveTo(dc, Trunc(x0), Trunc(y0));
  LineTo(dc, Trunc(x1), Trunc(y1));
}

// A line in logical units; most lie within the range and need no cutting.
inline void LogicalLine(HDC dc, double x0, double y0, double x1, double y1) {
  if (!AllInRange(x0, y0, x1, y1) && !ClipToRange(x0, y0, x1, y1)) [[unlikely]]
    return;
  LineInRange(dc, x0, y0, x1, y1);
}

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

double Wrap(double angle) {
  double wrapped = std::fmod(angle, kTwoPi);
  return wrapped < 0.0 ? wrapped + kTwoPi : wrapped;
}

bool CircleFitsRange(double cx, double cy, double r) {
  return InRange(cx - r) && InRange(cx + r) && InRange(cy - r) && InRange(cy + r);
}

struct Span {
  double start, length;  // radians, counter-clockwise
};

// The parts of the circle that lie within the logical range, as angle spans.
std::vector<Span> SpansInRange(double cx, double cy, double r) {
  std::vector<double> crossings;
  auto cross = [&](double offset, bool vertical) {
    if (std::fabs(offset) > r) return;
    double along = std::sqrt((r - offset) * (r + offset));  // no overflow for far-off circles
    for (double side : {along, -along}) {
      double x = vertical ? cx + offset : cx + side;
      double y = vertical ? cy + side : cy + offset;
      if (x >= kLogMin - 1 && x <= kLogMax + 1 && y >= kLogMin - 1 && y <= kLogMax + 1)
        crossings.push_back(Wrap(std::atan2(y - cy, x - cx)));
    }
  };
  cross(kLogMin - cx, true);
  cross(kLogMax - cx, true);
  cross(kLogMin - cy, false);
  cross(kLogMax - cy, false);
  auto inside = [&](double angle) { return InRange(cx + r * std::cos(angle)) && InRange(cy + r * std::sin(angle)); };
  std::vector<Span> spans;
  if (crossings.empty()) {
    if (inside(0.0)) spans.push_back({0.0, kTwoPi});
    return spans;
  }
  std::sort(crossings.begin(), crossings.end());
  for (size_t i = 0; i < crossings.size(); ++i) {
    double from = crossings[i];
    double to = i + 1 < crossings.size() ? crossings[i + 1] : crossings[0] + kTwoPi;
    if (to - from > 0.0 && inside((from + to) / 2.0)) spans.push_back({from, to - from});
  }
  return spans;
}

// Traces the part of an arc of a circle that leaves the logical range by
// short chords, each within a fraction of a unit of the curve.
void TraceArcInRange(HDC dc, double cx, double cy, double r, double start, double sweep) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !(r > 0.0) || !std::isfinite(r)) return;
  start = Wrap(start);
  const double step = std::min(0.05, std::sqrt(2.0 / r));
  auto trace = [&](double from, double length) {
    if (length <= 0.0) return;
    int chords = static_cast<int>(std::min(std::ceil(length / step), 100000.0));
    for (int i = 0; i <= chords; ++i) {
      double angle = from + length * i / chords;
      double x = Clamp(cx + r * std::cos(angle)), y = Clamp(cy + r * std::sin(angle));
      if (i == 0) {
        MoveTo(dc, Trunc(x), Trunc(y));
      } else {
        LineTo(dc, Trunc(x), Trunc(y));
      }
    }
  };
  for (const Span& span : SpansInRange(cx, cy, r)) {
    // The overlap of two spans on the circle: one may begin inside the other.
    double intoArc = Wrap(span.start - start);
    if (intoArc < sweep) trace(span.start, std::min(span.length, sweep - intoArc));
    double intoSpan = Wrap(start - span.start);
    if (intoSpan > 0.0 && intoSpan < span.length) trace(start, std::min(sweep, span.length - intoSpan));
  }
}

void CircleInRange(HDC dc, double cx, double cy, double r) {
  Ellipse(dc, Trunc(cx - r), Trunc(cy + r), Trunc(cx + r), Trunc(cy - r));
}

void LogicalCircle(HDC dc, double cx, double cy, double r) {
  if (CircleFitsRange(cx, cy, r)) {
    CircleInRange(dc, cx, cy, r);
  } else {
    TraceArcInRange(dc, cx, cy, std::fabs(r), 0.0, kTwoPi);
  }
}

// Converts a width in world units to a pen width, within the layer's range.
int LogicalWidth(double width) {
  WDtoLD(&width);
  if (!(width > 0.0)) return 0;
  return width < kLogMax ? Trunc(width) : static_cast<int>(kLogMax);
}

// The width of a pen of that style: dashed and dotted pens are always thin.
// Most pens have no width at all, thin at any scale, which is tested first.
int ScaledWidth(int style, double width) {
  if (!(width > 0.0)) return 0;
  return style == PS_SOLID || style == PS_NULL || style == PS_INSIDEFRAME ? LogicalWidth(width) : 0;
}

}  // namespace

HPEN CreateScaledPen(int style, double width, COLORREF color) {
  return CreatePen(style, ScaledWidth(style, width), color);
}

void DrawLine(HDC dc, double x1, double y1, double x2, double y2) {
  WPtoLP(&x1, &y1);
  WPtoLP(&x2, &y2);
  LogicalLine(dc, x1, y1, x2, y2);
}

namespace {

// An arc's angles with their cosines and sines, worked out once for both
// its box and its drawing.
struct ArcAngles {
  double start, end, cosStart, sinStart, cosEnd, sinEnd;
  explicit ArcAngles(double from, double to)
      : start(from),
        end(to),
        cosStart(std::cos(from)),
        sinStart(std::sin(from)),
        cosEnd(std::cos(to)),
        sinEnd(std::sin(to)) {}
};

void DrawArcAt(HDC dc, double cx, double cy, double r, const ArcAngles& angles) {
  // The radial points come from the angles: without them there is no arc.
  if (!std::isfinite(angles.start) || !std::isfinite(angles.end)) return;
  WPtoLP(&cx, &cy);
  WDtoLD(&r);
  if (CircleFitsRange(cx, cy, r)) {
    Arc(dc, Trunc(cx - r), Trunc(cy + r), Trunc(cx + r), Trunc(cy - r), Trunc(r * angles.cosStart + cx),
        Trunc(r * angles.sinStart + cy), Trunc(r * angles.cosEnd + cx), Trunc(r * angles.sinEnd + cy));
    return;
  }
  // As Arc does, equal angles give the whole circle.
  double sweep = Wrap(angles.end - angles.start);
  TraceArcInRange(dc, cx, cy, std::fabs(r), angles.start, sweep > 0.0 ? sweep : kTwoPi);
}

}  // namespace

void DrawArc(HDC dc, double cx, double cy, double r, double start, double end) {
  DrawArcAt(dc, cx, cy, r, ArcAngles(start, end));
}

void DrawCircle(HDC dc, double cx, double cy, double r) {
  WPtoLP(&cx, &cy);
  WDtoLD(&r);
  LogicalCircle(dc, cx, cy, r);
}

void DrawPoint(HDC dc, double x, double y, int type, double size) {
  WPtoLP(&x, &y);
  double half = size;
  WDtoLD(&half);
  half = half / 2.0;
  double ix = std::trunc(x + 0.5), iy = std::trunc(y + 0.5), h = std::trunc(half + 0.5);
  if (!std::isfinite(ix) || !std::isfinite(iy) || !std::isfinite(h)) return;
  if (h < 1 && InRange(ix - 1) && InRange(ix + 1) && InRange(iy - 1) && InRange(iy + 1))
    Rectangle(dc, Trunc(ix - 1), Trunc(iy + 1), Trunc(ix + 1), Trunc(iy - 1));
  switch (type) {
    case 2:
      LogicalLine(dc, ix - h, iy + h, ix + h, iy - h);
      LogicalLine(dc, ix + h, iy + h, ix - h, iy - h);
      break;
    case 3: LogicalCircle(dc, ix, iy, h); break;
    case 4:
      if (CircleFitsRange(ix, iy, h)) {
        Rectangle(dc, Trunc(ix - h), Trunc(iy + h), Trunc(ix + h), Trunc(iy - h));
      } else {
        LogicalLine(dc, ix - h, iy + h, ix + h, iy + h);
        LogicalLine(dc, ix + h, iy + h, ix + h, iy - h);
        LogicalLine(dc, ix + h, iy - h, ix - h, iy - h);
        LogicalLine(dc, ix - h, iy - h, ix - h, iy + h);
      }
      break;
    default:
      LogicalLine(dc, ix - h, iy, ix + h, iy);
      LogicalLine(dc, ix, iy - h, ix, iy + h);
      break;
  }
}

void DrawText(HDC dc, double x, double y, const char* text) {
  WPtoLP(&x, &y);
  if (!InRange(x) || !InRange(y)) return;
  TextOut(dc, Trunc(x), Trunc(y), text, static_cast<int>(std::strlen(text)));
}

// ---------------------------------------------------------------------------
// Repainting what erases wiped

namespace {

// What element erases have wiped since the window was last repainted: each
// erased element's box, widened by its pen's reach. Past a few dozen boxes
// they are kept as one, so that the repaint stays one walk of the figure.
// When that one, with what was drawn since the erases began, holds most of
// what the window shows, the edit is of most of the view: the erased area
// becomes everything, and the window is repainted whole (kEverything alone
// in ErasedBoxes).
constexpr std::size_t kMaxErasedBoxes = 64;
std::vector<WorldBox> ErasedBoxes;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr WorldBox kEverything{-kInfinity, -kInfinity, kInfinity, kInfinity};
constexpr WorldBox kNothing{kInfinity, kInfinity, -kInfinity, -kInfinity};
WorldBox DrawnSinceErased = kNothing;
// The DC whose erases made the erased area everything.
HDC ErasedWholeOn = 0;
// Set while RepaintErased draws the figure again: only elements that touch
// an erased box are drawn.
bool RepaintingErased = false;

bool ErasedEverything() {
  if (ErasedBoxes.size() != 1) return false;
  const WorldBox& b = ErasedBoxes[0];
  return b.xmin == -kInfinity && b.ymin == -kInfinity && b.xmax == kInfinity && b.ymax == kInfinity;
}

// Whether the window is to be repainted whole from the drawing: until then
// what an element erase or draw on its DC would rasterise is painted over
// by that repaint, and is skipped.
bool WholeRepaintPending() { return hDrawDC && hDrawDC == ErasedWholeOn && ErasedEverything(); }

// Whether the box holds three quarters of the width and the height of the
// part of the view that the drawing's extents reach.
bool HoldsMostOfView(const WorldBox& box) {
  auto most = [](double low, double high, double from, double to) {
    const double overlap = std::min(high, to) - std::max(low, from);
    return overlap >= 0.0 && overlap >= 0.75 * (to - from);
  };
  return most(box.xmin, box.xmax, std::max(WinXMin, ExtXMin), std::min(WinXMax, ExtXMax)) &&
         most(box.ymin, box.ymax, std::max(WinYMin, ExtYMin), std::min(WinYMax, ExtYMax));
}

// The box widened by reach (world units) and two pixels of rounding.
WorldBox Widened(const WorldBox& box, double reach) {
  double pixels = 2.0;
  LDtoWD(&pixels);
  const double d = std::fabs(reach) + pixels;
  return {box.xmin - d, box.ymin - d, box.xmax + d, box.ymax + d};
}

bool Overlap(const WorldBox& a, const WorldBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

WorldBox Union(const WorldBox& a, const WorldBox& b) {
  return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

void NoteDrawn(const WorldBox& box) {
  if (!ErasedBoxes.empty() && !RepaintingErased) DrawnSinceErased = Union(DrawnSinceErased, box);
}

void NoteErased(const WorldBox& box) {
  if (ErasedBoxes.empty()) DrawnSinceErased = kNothing;
  if (ErasedBoxes.size() == kMaxErasedBoxes) {
    WorldBox all = box;
    for (const WorldBox& b : ErasedBoxes) all = Union(all, b);
    const bool whole = RepaintWholeAfterLargeErases && HoldsMostOfView(Union(all, DrawnSinceErased));
    ErasedBoxes.assign(1, whole ? kEverything : all);
    if (whole) ErasedWholeOn = hDrawDC;
    return;
  }
  if (!ErasedEverything()) ErasedBoxes.push_back(box);
}

// Margin around an element's reach, in logical units, for rounding to
// pixels and the marker dot.
constexpr double kCullMargin = 4.0;

// The world box that the surface of hDrawDC shows, widened by the margin;
// false when the DC has no surface (a printer's page), or culling is off.
bool SurfaceWorldBox(WorldBox* view) {
  double left, low, right, high;
  if (!CullOutsideSurface || !GetSurfaceBox(hDrawDC, &left, &low, &right, &high)) return false;
  LPtoWP(&left, &low);
  LPtoWP(&right, &high);
  double margin = kCullMargin;
  LDtoWD(&margin);
  *view = {left - margin, low - margin, right + margin, high + margin};
  return true;
}

// Whether a world box, widened by reach (world units), may reach a view:
// a box that is not a number may, and is left to the primitives.
[[gnu::always_inline]] inline bool Reaches(const WorldBox& box, double reach, const WorldBox& view) {
  reach = std::fabs(reach);
  return !((box.xmax + reach < view.xmin) | (box.xmin - reach > view.xmax) | (box.ymax + reach < view.ymin) |
           (box.ymin - reach > view.ymax));
}

// MayShow on a DC that no walk of a figure draws into.
[[gnu::noinline]] bool MayShowOutsideWalk(const WorldBox& box, double reach) {
  WorldBox view;
  return !SurfaceWorldBox(&view) || Reaches(box, reach, view);
}

// Whether a world box, widened by reach, may reach the surface of hDrawDC;
// only then is an element rasterised. While a figure is drawn, its surface
// box is found once.
[[gnu::always_inline]] inline bool MayShow(const WorldBox& box, double reach, bool walking = WalkingOnDrawDC()) {
  if (MeasureOnly) return false;
  if (walking) [[likely]]
    return !Walk.culling || Reaches(box, reach, Walk.view);
  return MayShowOutsideWalk(box, reach);
}

// Widens the extents by the box's two corners, as UpdateExtents does with
// each. When all four values are finite (their sum is), no corner is left
// out, and the same comparisons run without branches.
[[gnu::always_inline]] inline void WidenExtents(const WorldBox& box) {
  if (!std::isfinite(box.xmin + box.ymin + box.xmax + box.ymax)) {
    UpdateExtents(box.xmin, box.ymin);
    UpdateExtents(box.xmax, box.ymax);
    return;
  }
  ExtXMin = std::min(std::min(ExtXMin, box.xmin), box.xmax);
  ExtXMax = std::max(std::max(ExtXMax, box.xmin), box.xmax);
  ExtYMin = std::min(std::min(ExtYMin, box.ymin), box.ymax);
  ExtYMax = std::max(std::max(ExtYMax, box.ymin), box.ymax);
}

// Paints while elements are erased, erased areas are repainted, or the view
// index records the boxes.
[[gnu::noinline]] bool PaintsInRareMode(bool erasing, const WorldBox& box, double reach) {
  if (erasing) {
    NoteErased(Widened(box, reach));
    return true;
  }
  if (RepaintingErased) {
    const WorldBox reached = Widened(box, reach);
    if (std::none_of(ErasedBoxes.begin(), ErasedBoxes.end(), [&](const WorldBox& b) { return Overlap(b, reached); }))
      return false;
  }
  NoteDrawn(box);
  if (view_index::Recording) view_index::Note({box.xmin, box.ymin, box.xmax, box.ymax}, reach);
  WidenExtents(box);
  return !WholeRepaintPending() && MayShow(box, reach);
}

// A redraw that may be stopped asks its question when the countdown of
// elements runs out; once stopped, every paint of its walk is skipped.
struct StoppableRedraw {
  bool (*stop)(HWND) = nullptr;
  HWND window = 0;
  bool stopped = false;
  std::chrono::steady_clock::time_point lastAsked;
} Stoppable;
int PollCountdown = std::numeric_limits<int>::max();

[[gnu::noinline]] bool RedrawStops() {
  if (Stoppable.stopped) return true;
  PollCountdown = Stoppable.stop ? RedrawPollStride : std::numeric_limits<int>::max();
  if (!Stoppable.stop) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - Stoppable.lastAsked < std::chrono::milliseconds(RedrawPollMillis)) return false;
  Stoppable.stopped = Stoppable.stop(Stoppable.window);
  Stoppable.lastAsked = std::chrono::steady_clock::now();
  return Stoppable.stopped;
}

// How the paint of an element goes ahead: not at all, through primitives
// that cut what leaves the logical range, or inside the walk's view, where
// nothing needs cutting.
enum class Paint { None, Cut, Inside };

// Whether the box lies inside the walk's view, every point of which lies
// within the logical range. A box that is not a number does not.
[[gnu::always_inline]] inline bool InsideViewInRange(const WorldBox& box) {
  const WorldBox& v = Walk.view;
  return Walk.viewInRange & (box.xmin >= v.xmin) & (box.xmax <= v.xmax) & (box.ymin >= v.ymin) & (box.ymax <= v.ymax);
}

// How the paint of an element with that box and pen reach goes ahead. An
// erase notes the box for the repaint; a draw while erased areas are
// repainted goes ahead only for an element that touches one; a draw widens
// the extents, and rasterises only what may show. With nothing erased (so
// no whole repaint pending either) and nothing recorded, a draw only widens
// the extents and tests the view; most elements of a walk lie inside it,
// finite, so that no corner is left out of the extents.
// walking tells whether the walk of a figure draws into hDrawDC.
[[gnu::always_inline]] inline Paint PaintsAs(bool erasing, const WorldBox& box, double reach, bool walking) {
  if (erasing || RepaintingErased || !ErasedBoxes.empty() || view_index::Recording) [[unlikely]]
    return PaintsInRareMode(erasing, box, reach) ? Paint::Cut : Paint::None;
  if (--PollCountdown < 0) [[unlikely]]
    if (RedrawStops()) return Paint::None;
  if (!MeasureOnly && walking && InsideViewInRange(box)) [[likely]] {
    ExtXMin = std::min(ExtXMin, box.xmin);
    ExtXMax = std::max(ExtXMax, box.xmax);
    ExtYMin = std::min(ExtYMin, box.ymin);
    ExtYMax = std::max(ExtYMax, box.ymax);
    return Paint::Inside;
  }
  WidenExtents(box);
  return MayShow(box, reach, walking) ? Paint::Cut : Paint::None;
}

// Whether the paint goes ahead at all.
[[gnu::always_inline]] inline bool Paints(bool erasing, const WorldBox& box, double reach) {
  return PaintsAs(erasing, box, reach, WalkingOnDrawDC()) != Paint::None;
}

}  // namespace

// ---------------------------------------------------------------------------
// Window-level entry points

namespace {

// Holds a window's DC in hDrawDC for the length of one entry point. The main
// window's DC is its class's own and outlives the release, so hDrawDC stays
// on it afterwards: undo and the property changes erase elements through
// hDrawDC before they redraw them, outside any entry point. Any other
// window's DC is gone after the release, and hDrawDC goes back to what it
// was (also when an entry point runs inside another).
class WindowDrawDC {
 public:
  explicit WindowDrawDC(HWND window) : window_(window), previous_(hDrawDC) { hDrawDC = GetDC(window); }
  ~WindowDrawDC() {
    ReleaseDC(window_, hDrawDC);
    if (window_ != hMainWnd) hDrawDC = previous_;
  }
  WindowDrawDC(const WindowDrawDC&) = delete;
  WindowDrawDC& operator=(const WindowDrawDC&) = delete;

 private:
  HWND window_;
  HDC previous_;
};

// Leaves the pixels of a walk to the layer's threads for as long as it
// lasts: the walk goes on while they draw.
class DeferredDrawing {
 public:
  explicit DeferredDrawing(HDC dc) : dc_(dc), on_(SetDeferredDrawing(dc, TRUE)) {}
  ~DeferredDrawing() {
    if (on_) SetDeferredDrawing(dc_, FALSE);
  }
  DeferredDrawing(const DeferredDrawing&) = delete;
  DeferredDrawing& operator=(const DeferredDrawing&) = delete;

 private:
  HDC dc_;
  BOOL on_;
};

}  // namespace

namespace {

// Whether every point of the view lies within the logical range, as its
// corners do: the conversion keeps the order of the points it converts.
// The corners are held a little within it, which keeps the ends and
// radial points of the circles and arcs inside the view within it too.
bool ViewInRange(const WorldBox& view) {
  double x0 = view.xmin, y0 = view.ymin, x1 = view.xmax, y1 = view.ymax;
  WPtoLP(&x0, &y0);
  WPtoLP(&x1, &y1);
  constexpr double kHeld = 32000.0;
  auto held = [](double v) { return v >= -kHeld && v <= kHeld; };
  return held(x0) && held(y0) && held(x1) && held(y1);
}

// A walk of a figure into hDrawDC begins and ends; a walk inside another
// (an insert's) shares its pens, fonts and view.
void BeginWalk() {
  if (Walk.figures++ > 0) return;
  Walk.dc = hDrawDC;
  Walk.culling = SurfaceWorldBox(&Walk.view);
  Walk.viewInRange = Walk.culling && ViewInRange(Walk.view);
}

void EndWalk() {
  if (--Walk.figures > 0) return;
  ReleaseWalkPens();
  ReleaseWalkBrush();
  if (Walk.fontSelected) SelectObject(Walk.dc, Walk.originalFont);
  for (int i = 0; i < std::min(Walk.fontsMade, FigureWalk::kFonts); ++i) DeleteObject(Walk.fonts[i].font);
  Walk.fontsMade = 0;
  Walk.fontSelected = false;
  for (WalkFont& f : Walk.fonts) f = WalkFont{};
  Walk.lastText = {};
}

Group* FigureNamed(Drawing* dwg, const char* name) {
  for (Group* figure = dwg->GetFirstFigure(); figure; figure = figure->GetNextGroup())
    if (figure->IsName(name)) return figure;
  return nullptr;
}

bool Finite(const WorldBox& b) {
  return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax);
}

// Whether the view shows less than half of the running extents: a redraw
// of a detail, which the index spares the walk of everything else. One
// that shows most of what was drawn draws most of the figure anyway.
bool ShowsADetail() {
  const WorldBox& v = Walk.view;
  const double width = ExtXMax - ExtXMin, height = ExtYMax - ExtYMin;
  if (!(width > 0.0 && height > 0.0 && std::isfinite(width * height))) return false;
  const double shownWidth = std::max(0.0, std::min(v.xmax, ExtXMax) - std::max(v.xmin, ExtXMin));
  const double shownHeight = std::max(0.0, std::min(v.ymax, ExtYMax) - std::max(v.ymin, ExtYMin));
  return shownWidth * shownHeight < 0.5 * width * height;
}

// Draws the figure "MAIN" into the culled walk of the main window as its
// walk would, through the view index where the index holds or can be built.
// The index is built by the first redraw of a detail; a redraw that shows
// most of the drawing walks the figure, and so does one of a figure that
// draws others.
void DrawMainFigure(Drawing* dwg) {
  Group* figure = FigureNamed(dwg, "MAIN");
  using view_index::Held;
  const Held held = figure ? view_index::Holding(dwg, figure) : Held::Never;
  if (held == Held::Never || !Finite(Walk.view) || !ShowsADetail()) {
    dwg->DrawFigure("MAIN");
    return;
  }
  if (held == Held::Nothing) {
    view_index::BeginBuild(dwg, figure, {ExtXMin, ExtYMin, ExtXMax, ExtYMax});
    dwg->DrawFigure("MAIN");
    view_index::EndBuild();
    return;
  }
  if (held == Held::Figure) {
    MeasureOnly = true;
    view_index::MeasureTexts(dwg);
    MeasureOnly = false;
  }
  view_index::DrawView(dwg, {Walk.view.xmin, Walk.view.ymin, Walk.view.xmax, Walk.view.ymax});
  const view_index::Box rest = view_index::FigureExtents();
  if (rest.xmin > rest.xmax) return;
  UpdateExtents(rest.xmin, rest.ymin);
  UpdateExtents(rest.xmax, rest.ymax);
}

}  // namespace

void DrawFigureOn(Drawing* dwg, const char* name) {
  BeginWalk();
  dwg->DrawFigure(name);
  EndWalk();
}

void ReDraw(HWND window, Drawing* dwg) {
  ErasedBoxes.clear();  // everything is drawn again
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  WindowDrawDC dc(window);
  DeferredDrawing deferred(hDrawDC);
  RECT client;
  GetClientRect(window, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  DPtoLP(hDrawDC, corners, 2);
  HGDIOBJ oldBrush = SelectObject(hDrawDC, GetStockObject(WHITE_BRUSH));
  Rectangle(hDrawDC, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  SelectObject(hDrawDC, oldBrush);
  if (window == hMainWnd) DrawGrid(hDrawDC, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  if (!dwg) return;
  BeginWalk();
  if (window == hMainWnd && Walk.figures == 1 && Walk.culling && UseViewIndex && !MeasureOnly && !RepaintingErased) {
    DrawMainFigure(dwg);
  } else {
    dwg->DrawFigure("MAIN");
  }
  EndWalk();
}

int RedrawPollStride = 4096;
int RedrawPollMillis = 8;

int ReDrawUnlessStopped(HWND window, Drawing* dwg, bool (*stop)(HWND)) {
  const double extents[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
  Stoppable = {stop, window, false, std::chrono::steady_clock::now()};
  PollCountdown = RedrawPollStride;
  ReDraw(window, dwg);
  const bool stopped = Stoppable.stopped;
  Stoppable = {};
  PollCountdown = std::numeric_limits<int>::max();
  if (!stopped) return 1;
  ExtXMin = extents[0], ExtYMin = extents[1], ExtXMax = extents[2], ExtYMax = extents[3];
  return 0;
}

void BuildViewIndex(HWND window, Drawing* dwg) {
  Group* figure = dwg ? FigureNamed(dwg, "MAIN") : nullptr;
  if (!figure || !UseViewIndex || view_index::Holding(dwg, figure) != view_index::Held::Nothing) return;
  if (!(ExtXMin <= ExtXMax && ExtYMin <= ExtYMax)) return;  // nothing drawn yet
  // The walk paints nothing, and leaves the running extents as they were.
  const double extents[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
  WindowDrawDC dc(window);
  MeasureOnly = true;
  BeginWalk();
  view_index::BeginBuild(dwg, figure, {ExtXMin, ExtYMin, ExtXMax, ExtYMax});
  dwg->DrawFigure("MAIN");
  view_index::EndBuild();
  EndWalk();
  MeasureOnly = false;
  ExtXMin = extents[0];
  ExtYMin = extents[1];
  ExtXMax = extents[2];
  ExtYMax = extents[3];
}

namespace {

// The extents a redraw in the current view would leave, without drawing.
void MeasureExtents(HWND window, Drawing* dwg) {
  if (!dwg) return;
  WindowDrawDC dc(window);
  MeasureOnly = true;
  DrawFigureOn(dwg, "MAIN");
  MeasureOnly = false;
}

// A box whose every side moved less than a logical unit of the current view.
bool WithinAUnit(const double a[4], const double b[4]) {
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(a[i] - b[i]) < WinScale)) return false;
  return true;
}

// Enough for what is drawn at a fixed screen size (a system-font text) to
// settle unless it takes up most of the view.
constexpr int MaxMeasurePasses = 8;

}  // namespace

// The passes only measure: what is drawn at a fixed screen size has world
// extents that depend on the view, so each view measured is shown and measured
// again until its extents stay; the view they end on gets the one real redraw.
void ZoomExtents(HWND window, Drawing* dwg) {
  double shown[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
  // With nothing drawn so far the current view stays.
  if (ExtentsDrawn(shown)) ShowExtents(shown);
  for (int pass = 0; pass < MaxMeasurePasses; ++pass) {
    ExtXMin = ExtYMin = 1e99;
    ExtXMax = ExtYMax = -1e99;
    MeasureExtents(window, dwg);
    const double now[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
    if (!ExtentsDrawn(now)) break;
    bool same = ExtentsDrawn(shown);
    for (int i = 0; i < 4 && same; ++i) same = Equal(shown[i], now[i]);
    if (same) break;
    const bool settled = ExtentsDrawn(shown) && WithinAUnit(shown, now);
    ShowExtents(now);
    std::copy(now, now + 4, shown);
    if (settled) break;
  }
  ReDraw(window, dwg);
}

void ShowSelection(HWND window, Drawing* dwg) {
  WindowDrawDC dc(window);
  DrawFigureOn(dwg, "SELECT");
}

void EraseSelection(HWND window, Drawing* dwg) {
  WindowDrawDC dc(window);
  dwg->EraseSelection();
}

void DeleteSelection(HWND window, Drawing* dwg) {
  WindowDrawDC dc(window);
  dwg->DeleteSelection();
}

// While the window waits to be repainted whole, a draw only widens the
// extents, on the DC hDrawDC already holds.
void DrawElement(Drawing* dwg, DwgElement* element) {
  if (WholeRepaintPending()) {
    element->Draw(dwg);
    return;
  }
  WindowDrawDC dc(hMainWnd);
  element->Draw(dwg);
}

void DrawSelected(Drawing* dwg) { ShowSelection(hMainWnd, dwg); }

void EraseElement(Drawing* dwg, DwgElement* element) {
  if (!WholeRepaintPending()) element->Erase(dwg);
}

void ListenToModel() {
  DrawingListener listener;
  listener.draw = DrawElement;
  listener.erase = EraseElement;
  listener.drawSelected = DrawSelected;
  listener.elementsChanged = InvalidateViewIndex;
  listener.logicalToWorld = LDtoWD;
  listener.repaint = [](Drawing*) {
    if (IsWindow(hMainWnd)) InvalidateRect(hMainWnd, nullptr, FALSE);
  };
  ListenToDrawings(listener);
}

// A whole repaint is the window's own: its paint clears it, draws the
// drawing and tells the running command that its figure is gone.
int RepaintErased(HWND window, Drawing* dwg) {
  if (ErasedBoxes.empty()) return 0;
  if (ErasedEverything()) {
    ErasedBoxes.clear();
    if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
    return 1;
  }
  if (dwg && IsWindow(window)) {
    const HDC drawingOn = hDrawDC;  // a plot's printer DC stays in place
    {
      WindowDrawDC dc(window);
      RepaintingErased = true;
      DrawFigureOn(dwg, "MAIN");
      RepaintingErased = false;
    }
    if (drawingOn) hDrawDC = drawingOn;
  }
  ErasedBoxes.clear();
  return 1;
}

// ---------------------------------------------------------------------------
// Lines, arcs, circles and points

namespace {

// Deleted elements draw nothing, nor those of a hidden layer, nor on paper
// those of a layer not plotted.
bool Shows(Drawing* dwg, const DwgElement& element) {
  return !element.GetDelete() && (!dwg || dwg->LayerDrawn(element.GetReserved(), DrawingOnPaper));
}

COLORREF DrawColor(const DwgElement& element) {
  return element.GetSelect() && !DrawingOnPaper ? SelectColor : element.GetColor();
}

// A pen for one draw, selected into hDrawDC: the walk's when a figure is
// being drawn into hDrawDC, else one made for the draw and deleted after.
class ScopedPen {
 public:
  ScopedPen(int16_t style, double width, COLORREF color, bool walking = WalkingOnDrawDC()) {
    const int w = ScaledWidth(style, width);
    if (walking) [[likely]] {
      SelectWalkPen(style, w, color);
      return;
    }
    pen_ = CreatePen(style, w, color);
    old_ = SelectObject(hDrawDC, pen_);
  }
  ~ScopedPen() {
    if (!pen_) return;
    SelectObject(hDrawDC, old_);
    DeleteObject(pen_);
  }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  HPEN pen_ = 0;
  HGDIOBJ old_ = 0;
};

// The stock null brush in hDrawDC for one draw; a walk keeps it selected.
class ScopedNullBrush {
 public:
  explicit ScopedNullBrush(bool walking = WalkingOnDrawDC()) {
    if (walking) [[likely]] {
      SelectWalkNullBrush();
      return;
    }
    old_ = SelectObject(hDrawDC, GetStockObject(NULL_BRUSH));
  }
  ~ScopedNullBrush() {
    if (old_) SelectObject(hDrawDC, old_);
  }
  ScopedNullBrush(const ScopedNullBrush&) = delete;
  ScopedNullBrush& operator=(const ScopedNullBrush&) = delete;

 private:
  HGDIOBJ old_ = 0;
};

void PaintLine(const LineElem& line, COLORREF color, bool erasing) {
  double x0 = line.GetPosition().GetX(), y0 = line.GetPosition().GetY();
  double x1 = line.GetEndPoint().GetX(), y1 = line.GetEndPoint().GetY();
  const WorldBox box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  const bool walking = WalkingOnDrawDC();
  const Paint paint = PaintsAs(erasing, box, line.GetLineWidth() / 2.0, walking);
  if (paint == Paint::None) return;
  ScopedPen pen(static_cast<int16_t>(line.GetLineType()), line.GetLineWidth(), color, walking);
  // A box of ends that are not numbers may lie inside the view all the same,
  // as min and max leave them out.
  const bool inRange = paint == Paint::Inside && std::isfinite(x0 + y0 + x1 + y1);
  WPtoLP(&x0, &y0);
  WPtoLP(&x1, &y1);
  if (inRange) {
    LineInRange(hDrawDC, x0, y0, x1, y1);
  } else {
    LogicalLine(hDrawDC, x0, y0, x1, y1);
  }
}

void PaintArc(const ArcElem& arc, COLORREF color, bool erasing) {
  const Location& c = arc.GetPosition();
  const ArcAngles angles(arc.GetStartAngle(), arc.GetEndAngle());
  WorldBox box;
  ArcExtents(c.GetX(), c.GetY(), arc.GetRadius(), angles.start, angles.end, angles.cosStart, angles.sinStart,
             angles.cosEnd, angles.sinEnd, &box.xmin, &box.ymin, &box.xmax, &box.ymax);
  // Inside the view or not, the arc's circle may leave the range: the
  // primitive tests it.
  if (!Paints(erasing, box, arc.GetLineWidth() / 2.0)) return;
  ScopedPen pen(static_cast<int16_t>(arc.GetLineType()), arc.GetLineWidth(), color);
  DrawArcAt(hDrawDC, c.GetX(), c.GetY(), arc.GetRadius(), angles);
}

// The box of a circle is that of its radius's size: a file may hold a
// negative radius, which draws the same circle.
void PaintCircle(const CircleElem& circle, COLORREF color, bool erasing) {
  double cx = circle.GetPosition().GetX(), cy = circle.GetPosition().GetY(), r = circle.GetRadius();
  const double size = std::fabs(r);
  const bool walking = WalkingOnDrawDC();
  const Paint paint =
      PaintsAs(erasing, {cx - size, cy - size, cx + size, cy + size}, circle.GetLineWidth() / 2.0, walking);
  if (paint == Paint::None) return;
  ScopedPen pen(static_cast<int16_t>(circle.GetLineType()), circle.GetLineWidth(), color, walking);
  ScopedNullBrush brush(walking);
  if (paint == Paint::Inside) {
    WPtoLP(&cx, &cy);
    WDtoLD(&r);
    CircleInRange(hDrawDC, cx, cy, r);
  } else {
    DrawCircle(hDrawDC, cx, cy, r);
  }
}

void PaintPoint(const PointElem& point, COLORREF color, bool erasing) {
  const Location& p = point.GetPosition();
  if (!Paints(erasing, {p.GetX(), p.GetY(), p.GetX(), p.GetY()}, point.GetPointSize() / 2.0)) return;
  ScopedPen pen(PS_SOLID, 0.0, color);
  ScopedNullBrush brush;
  DrawPoint(hDrawDC, p.GetX(), p.GetY(), point.GetPointType(), point.GetPointSize());
}

}  // namespace

void LineElem::Draw(Drawing* dwg) {
  if (Shows(dwg, *this)) PaintLine(*this, DrawColor(*this), false);
}
void LineElem::Erase(Drawing*) { PaintLine(*this, BkColor, true); }

void ArcElem::Draw(Drawing* dwg) {
  if (Shows(dwg, *this)) PaintArc(*this, DrawColor(*this), false);
}
void ArcElem::Erase(Drawing*) { PaintArc(*this, BkColor, true); }

void CircleElem::Draw(Drawing* dwg) {
  if (Shows(dwg, *this)) PaintCircle(*this, DrawColor(*this), false);
}
void CircleElem::Erase(Drawing*) { PaintCircle(*this, BkColor, true); }

void PointElem::Draw(Drawing* dwg) {
  if (Shows(dwg, *this)) PaintPoint(*this, DrawColor(*this), false);
}
void PointElem::Erase(Drawing*) { PaintPoint(*this, BkColor, true); }

// ---------------------------------------------------------------------------
// Text

namespace {

// A value for a 16-bit field of a font record, held within the field.
int16_t Field16(double value) {
  if (!(value > -32768.0)) return value < 0 ? -32768 : 0;
  if (value > 32767.0) return 32767;
  return static_cast<int16_t>(value);
}

// The text's font, made from the drawing's font table and selected into the
// DC for the length of a draw, erase or pick. A negative index, or one that
// names no entry of the table, gives the system font.
class TextFont {
 public:
  TextFont(HDC dc, Drawing* dwg, const TextElem& text, bool reverseEscapement)
      : dc_(dc), shared_(Walk.figures > 0 && Walk.dc == dc) {
    const int index = text.GetFontIndex();
    if (index < 0 || !dwg) {
      Select(GetStockObject(SYSTEM_FONT));
      return;
    }
    if (shared_ && Walk.lastText.Asks(text, reverseEscapement)) {
      Select(Walk.lastText.font);
      return;
    }
    double height = text.GetTextHgt() * PlotScale;
    WDtoLD(&height);
    if (!(height >= 1)) height = 1;
    const double escapement = rtd(text.GetTextAngle()) * 10.0;
    const WalkFont wanted{0, index, Field16(height), Field16(reverseEscapement ? escapement : -escapement),
                          Field16(rtd(text.GetTextOrient()) * 10.0)};
    if (shared_) {
      for (int i = 0; i < std::min(Walk.fontsMade, FigureWalk::kFonts); ++i) {
        if (Walk.fonts[i].SameAs(wanted)) {
          Select(Walk.fonts[i].font);
          Remember(text, reverseEscapement, Walk.fonts[i].font);
          return;
        }
      }
    }
    const HFONT made = Make(dwg, wanted);
    if (shared_ && made) Remember(text, reverseEscapement, made);
  }
  ~TextFont() {
    if (shared_) return;  // the walk's fonts stay selected until it ends
    SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
  }
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

 private:
  // A walk's texts mostly share a font, which then stays selected.
  void Select(HGDIOBJ font) {
    if (shared_ && Walk.fontSelected && Walk.selectedFont == font) return;
    HGDIOBJ previous = SelectObject(dc_, font);
    if (!shared_) {
      old_ = previous;
      return;
    }
    Walk.selectedFont = font;
    if (!Walk.fontSelected) {
      Walk.originalFont = previous;
      Walk.fontSelected = true;
    }
  }
  static void Remember(const TextElem& text, bool reverseEscapement, HFONT font) {
    Walk.lastText = {
        font,     text.GetFontIndex(), text.GetTextHgt(), text.GetTextAngle(), text.GetTextOrient(), PlotScale,
        WinScale, reverseEscapement};
  }
  // Makes the font of the table entry at the height and turn, and selects
  // it; the system font, and 0, when the table has no such entry.
  [[gnu::noinline]] HFONT Make(Drawing* dwg, const WalkFont& wanted) {
    LOGFONT logfont;
    if (!dwg->GetFont(wanted.index, &logfont)) {
      Select(GetStockObject(SYSTEM_FONT));
      return 0;
    }
    logfont.lfHeight = wanted.height;
    logfont.lfEscapement = wanted.escapement;
    logfont.lfOrientation = wanted.orientation;
    HFONT font = CreateFontIndirect(&logfont);
    if (shared_) {
      Keep(wanted, font);
    } else {
      font_ = font;
    }
    Select(font);
    return font;
  }
  // The oldest of the walk's fonts makes room; it may be selected, so the
  // DC's own font stands in while it is deleted.
  void Keep(WalkFont wanted, HFONT font) {
    WalkFont& slot = Walk.fonts[Walk.fontsMade++ % FigureWalk::kFonts];
    if (slot.font) {
      if (Walk.fontSelected) {
        SelectObject(dc_, Walk.originalFont);
        Walk.selectedFont = Walk.originalFont;
      }
      DeleteObject(slot.font);
      if (Walk.lastText.font == slot.font) Walk.lastText = {};
    }
    wanted.font = font;
    slot = wanted;
  }

  HDC dc_;
  bool shared_;
  HFONT font_ = 0;
  HGDIOBJ old_ = 0;
};

// The element's text in the buffer; false when it has none.
bool TextOf(const TextElem& text, char (&buffer)[String::MaxLength + 2]) {
  return text.GetText() && text.GetText()->GetString(buffer);
}

// The corners of the box of the text in buffer, as TextElem::Extents gives
// them, laid out with the font selected into dc.
void TextCorners(const TextElem& text, HDC dc, const char* buffer, Location* const (&out)[4]) {
  DWORD extent = GetTextExtent(dc, buffer, static_cast<int>(std::strlen(buffer)));
  double w = LOWORD(extent), t = HIWORD(extent);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  double rotation = 0.0;
  if (metrics.tmPitchAndFamily & TMPF_TRUETYPE) {
    rotation = text.GetTextAngle();
  } else if (metrics.tmPitchAndFamily & TMPF_VECTOR) {
    for (Location* p : out) *p = text.GetPosition();
    return;
  }
  double x = text.GetPosition().GetX(), y = text.GetPosition().GetY();
  WPtoLP(&x, &y);
  unsigned int just = text.GetTextJust();
  double x0 = x, x1 = x + w;
  if ((just & 2) && (just & 4)) {
    x0 = x - w / 2.0;
    x1 = x + w / 2.0;
  } else if (just & 2) {
    x0 = x - w;
    x1 = x;
  }
  double top = y, bottom = y - t;
  if ((just & 8) && (just & 16)) {
    top = y + metrics.tmAscent;
    bottom = y - metrics.tmDescent;
  } else if (just & 8) {
    top = y + t;
    bottom = y;
  }
  const double corners[4][2] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}};
  // Each corner turns about (x, y) as Rotate turns it, with the cosine and
  // sine found once for all four.
  const bool turned = rotation != 0.0;
  const double c = turned ? std::cos(rotation) : 1.0, s = turned ? std::sin(rotation) : 0.0;
  for (int i = 0; i < 4; ++i) {
    const double dx = corners[i][0] - x, dy = corners[i][1] - y;
    double cx = x + (dx * c - dy * s), cy = y + (dx * s + dy * c);
    LPtoWP(&cx, &cy);
    out[i]->SetX(cx);
    out[i]->SetY(cy);
  }
}

void PaintText(TextElem& text, Drawing* dwg, COLORREF color, bool erasing, bool reverseEscapement) {
  char buffer[String::MaxLength + 2];
  if (!TextOf(text, buffer)) return;
  TextFont font(hDrawDC, dwg, text, reverseEscapement);
  const Location& p = text.GetPosition();
  WorldBox box{p.GetX(), p.GetY(), p.GetX(), p.GetY()};
  Location corners[4];
  TextCorners(text, hDrawDC, buffer, {&corners[0], &corners[1], &corners[2], &corners[3]});
  for (const Location& c : corners)
    box = {std::min(box.xmin, c.GetX()), std::min(box.ymin, c.GetY()), std::max(box.xmax, c.GetX()),
           std::max(box.ymax, c.GetY())};
  // Glyphs may overhang the box: the text's own size is its reach. A
  // vector font's box is its insertion point alone, which says nothing of
  // where its strokes go.
  const double size = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  const double reach = size > 0.0 ? size : std::numeric_limits<double>::infinity();
  if (!Paints(erasing, box, reach)) return;
  SetTextColor(hDrawDC, color);
  SetTextAlign(hDrawDC, text.GetTextJust());
  DrawText(hDrawDC, p.GetX(), p.GetY(), buffer);
}

}  // namespace

void TextElem::Draw(Drawing* dwg) {
  if (Shows(dwg, *this)) PaintText(*this, dwg, DrawColor(*this), false, ReverseTextAngle == 2);
}

void TextElem::Erase(Drawing* dwg) { PaintText(*this, dwg, BkColor, true, false); }

int TextElem::Extents(HDC dc, Location* p1, Location* p2, Location* p3, Location* p4) {
  char buffer[String::MaxLength + 2];
  if (!TextOf(*this, buffer)) return 0;
  TextCorners(*this, dc, buffer, {p1, p2, p3, p4});
  return 1;
}

int TextElem::Select(Drawing* dwg, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  Location box[4];
  int found;
  {
    HDC dc = GetDC(hMainWnd);
    {
      TextFont font(dc, dwg, *this, false);
      found = Extents(dc, &box[0], &box[1], &box[2], &box[3]);
    }
    ReleaseDC(hMainWnd, dc);
  }
  if (!found) return 0;
  for (Location& corner : box) {
    if (PointInBox(&corner, c1, c2)) return 1;
  }
  Location d1(c1->GetX(), c2->GetY()), d2(c2->GetX(), c1->GetY());
  Location* pick[5] = {c1, &d1, c2, &d2, c1};
  for (int i = 0; i < 4; ++i) {
    Location* a = &box[i];
    Location* b = &box[(i + 1) % 4];
    for (int k = 0; k < 4; ++k) {
      Location crossing;
      if (LineLineIntx(1, a, b, pick[k], pick[k + 1], &crossing)) return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Measuring a figure on any DC

// The running extents are kept for Zoom Extents, whatever is measured here.
int MeasureFigureOn(Drawing* dwg, const char* name, double extents[4]) {
  const double kept[4] = {ExtXMin, ExtYMin, ExtXMax, ExtYMax};
  ExtXMin = ExtYMin = 1e99;
  ExtXMax = ExtYMax = -1e99;
  MeasureOnly = true;
  DrawFigureOn(dwg, name);
  MeasureOnly = false;
  extents[0] = ExtXMin;
  extents[1] = ExtYMin;
  extents[2] = ExtXMax;
  extents[3] = ExtYMax;
  ExtXMin = kept[0];
  ExtYMin = kept[1];
  ExtXMax = kept[2];
  ExtYMax = kept[3];
  return ExtentsDrawn(extents) ? 1 : 0;
}
