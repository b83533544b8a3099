#include "render/grid.h"

#include <algorithm>
#include <cmath>

#include "model/drawing_aids.h"
#include "platform/gdi.h"
#include "render/win_gdi.h"

double GridDrawnSpacing(double spacing, double worldPerPixel) {
  if (!(spacing > 0.0) || !std::isfinite(spacing) || !(worldPerPixel > 0.0) || !std::isfinite(worldPerPixel))
    return 0.0;
  const double least = MinGridPixels * worldPerPixel;
  double drawn = spacing;
  while (drawn < least && std::isfinite(drawn)) drawn *= 5.0;
  return std::isfinite(drawn) ? drawn : 0.0;
}

namespace {

// Calls line with the logical position of each multiple of step between
// the world coordinates low and high (origin the view's low edge).
template <typename Line>
void EachMultiple(double step, double low, double high, double origin, Line line) {
  const double first = std::ceil(low / step), last = std::floor(high / step);
  // MinGridPixels apart: a view holds a few hundred lines at most.
  if (!(last >= first) || last - first > 1e5) return;
  for (double k = first; k <= last; ++k) line(static_cast<int>((k * step - origin) / WinScale));
}

}  // namespace

void DrawGrid(HDC dc, int x1, int y1, int x2, int y2) {
  if (!Aids.gridShown) return;
  const double sx = GridDrawnSpacing(Aids.gridX, WinScale), sy = GridDrawnSpacing(Aids.gridY, WinScale);
  if (sx == 0.0 || sy == 0.0) return;
  const int left = std::min(x1, x2), right = std::max(x1, x2), bottom = std::min(y1, y2), top = std::max(y1, y2);
  const HPEN pen = CreatePen(PS_SOLID, 0, GridColor);
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  EachMultiple(sx, WinXMin + left * WinScale, WinXMin + right * WinScale, WinXMin, [&](int x) {
    MoveTo(dc, x, bottom);
    LineTo(dc, x, top);
  });
  EachMultiple(sy, WinYMin + bottom * WinScale, WinYMin + top * WinScale, WinYMin, [&](int y) {
    MoveTo(dc, left, y);
    LineTo(dc, right, y);
  });
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}
