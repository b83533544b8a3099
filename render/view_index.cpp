#include "render/view_index.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "render/win_gdi.h"

bool UseViewIndex = true;

namespace view_index {
bool Recording = false;
}  // namespace view_index

namespace {

using view_index::Box;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Bumped by every change of any drawing; the index holds only the
// generation it was built at.
uint64_t Generation = 1;

// A box in floats.
struct FloatBox {
  float xmin, ymin, xmax, ymax;
};

// The float at or below the value, and the one at or above it: the value
// less (or more) a little more than the float's rounding.
float Down(double v) {
  if (v >= FLT_MAX) return FLT_MAX;
  const double below = v - std::fabs(v) * 0x1p-22 - 0x1p-140;
  return below < -FLT_MAX ? -std::numeric_limits<float>::infinity() : static_cast<float>(below);
}
float Up(double v) { return -Down(-v); }

template <typename AnyBox>
bool Finite(const AnyBox& box) {
  return std::isfinite(box.xmin) && std::isfinite(box.ymin) && std::isfinite(box.xmax) && std::isfinite(box.ymax);
}

// Whether a grid can list the box: one whose sides or size leave the
// floats' range is drawn in every view instead.
bool Placeable(const FloatBox& box) {
  return Finite(box) && std::isfinite(box.xmax - box.xmin) && std::isfinite(box.ymax - box.ymin);
}

// An element's ordinal and its reach box.
using Reached = std::pair<uint32_t, FloatBox>;

// An element's ordinal and the cell that lists it.
using Placed = std::pair<uint32_t, uint32_t>;

// Loose grids of square cells over reach boxes, each level's cells twice as
// wide as those of the level below, up to one or two cells over all. An
// entry is listed once: in the cell of its box's lower left corner, on the
// lowest level whose cells are at least as wide as the box. The entries that
// may reach a view are then in the cells of each level from one cell left of
// and below the view to its upper right corner.

class Grid {
 public:
  // Levels over the bounds for about count entries; entries outside the
  // bounds are listed in the cells at their edges.
  void Begin(const Box& bounds, size_t count) {
    *this = Grid{};
    bounds_ = bounds;
    MakeLevels(std::max<size_t>(count, 1));
  }
  // The cell that lists an entry of the reach box.
  uint32_t Place(const FloatBox& box) const { return CellOf(box); }
  void Finish(const std::vector<Placed>& placed) {
    for (const auto& entry : placed) ++start_[entry.second + 1];
    for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    items_.resize(start_.back());
    std::vector<uint32_t> filled(start_.begin(), start_.end() - 1);
    for (const auto& [ordinal, cell] : placed) items_[filled[cell]++] = ordinal;
  }
  void Build(const std::vector<Reached>& entries) {
    if (entries.empty()) return;
    Box bounds{kInf, kInf, -kInf, -kInf};
    for (const auto& [ordinal, b] : entries)
      bounds = {std::min<double>(bounds.xmin, b.xmin), std::min<double>(bounds.ymin, b.ymin),
                std::max<double>(bounds.xmax, b.xmax), std::max<double>(bounds.ymax, b.ymax)};
    Begin(bounds, entries.size());
    std::vector<Placed> placed;
    placed.reserve(entries.size());
    for (const auto& [ordinal, b] : entries) placed.push_back({ordinal, Place(b)});
    Finish(placed);
  }

  // Calls visit with each ordinal whose reach box may meet the view (a
  // finite box), and some others.
  template <typename Visitor>
  void Visit(const Box& view, Visitor visit) const {
    for (const Level& level : levels_) {
      // One more cell left and below for the rounding of the corners.
      const int c0 = std::max(0, Col(level, view.xmin - level.side) - 1), c1 = Col(level, view.xmax);
      const int r0 = std::max(0, Row(level, view.ymin - level.side) - 1), r1 = Row(level, view.ymax);
      for (int r = r0; r <= r1; ++r) {
        const size_t row = level.base + static_cast<size_t>(r) * level.cols;
        for (uint32_t i = start_[row + c0]; i < start_[row + c1 + 1]; ++i) visit(items_[i]);
      }
    }
  }

  std::size_t Bytes() const {
    return levels_.size() * sizeof(Level) + (start_.size() + items_.size()) * sizeof(uint32_t);
  }

 private:
  struct Level {
    double side, perSide;  // the cells' width, and its inverse
    int cols, rows;
    uint32_t base;  // the level's first cell in the grid's numbering
  };
  static constexpr double kMaxSide = 4096.0;  // cells along a side of a level

  // The lowest level has about a quarter as many cells as there are
  // entries; the top one at most two along a side, so that a view's cells
  // there are all of them.
  void MakeLevels(size_t count) {
    const double width = bounds_.xmax - bounds_.xmin, height = bounds_.ymax - bounds_.ymin;
    const double extent = std::max(width, height);
    double side = std::max(std::sqrt(width * height * 4.0 / static_cast<double>(count)), extent / kMaxSide);
    if (!(side > 0.0)) side = extent > 0.0 ? extent : 1.0;
    uint32_t cells = 0;
    for (bool top = false; !top; side *= 2.0) {
      top = side >= extent;
      const int cols = static_cast<int>(std::min(std::floor(width / side) + 1.0, kMaxSide));
      const int rows = static_cast<int>(std::min(std::floor(height / side) + 1.0, kMaxSide));
      levels_.push_back({side, 1.0 / side, cols, rows, cells});
      cells += static_cast<uint32_t>(cols) * static_cast<uint32_t>(rows);
    }
    start_.assign(cells + 1, 0);
  }
  // A cell's column and row, monotone in the coordinate.
  int Col(const Level& level, double x) const { return Cell(x, bounds_.xmin, level.perSide, level.cols); }
  int Row(const Level& level, double y) const { return Cell(y, bounds_.ymin, level.perSide, level.rows); }
  static int Cell(double v, double origin, double perSide, int count) {
    return static_cast<int>(std::clamp((v - origin) * perSide, 0.0, static_cast<double>(count - 1)));
  }
  uint32_t CellOf(const FloatBox& box) const {
    const double size = std::max<double>(box.xmax - box.xmin, box.ymax - box.ymin);
    size_t at = 0;
    while (at + 1 < levels_.size() && levels_[at].side < size) ++at;
    const Level& level = levels_[at];
    return level.base + static_cast<uint32_t>(Row(level, box.ymin) * level.cols + Col(level, box.xmin));
  }

  Box bounds_{};
  std::vector<Level> levels_;
  std::vector<uint32_t> start_;  // each cell's first item, and the end of the last
  std::vector<uint32_t> items_;
};

// A text as the view it was last laid out at lays it out: its box between
// the sides rounded down and those rounded up, and its reach rounded up.
struct TextEntry {
  uint32_t ordinal;
  bool always;  // drawn in every view: not laid out, not finite, or unbounded
  FloatBox down, up;
  float reach;
};

// What a text's layout depends on besides the drawing; the origin of the
// view changes its box only by rounding.
struct Layout {
  double scale = 0.0, plotScale = 0.0;
  int reverse = 0;
  bool operator==(const Layout&) const = default;
};

Layout LayoutNow() { return {WinScale, PlotScale, ReverseTextAngle}; }

// A text's box computed at two views of one scale differs by rounding of
// the order of the magnitudes involved (its coordinates, the views'
// origins) times the epsilon; this is many times that.
constexpr double kRoundingSlack = 1e-12;

// About what an element and its node take of the store, on average.
constexpr unsigned long long kStoreBytesPerElement = 96;

struct FigureIndex {
  const Drawing* drawing = nullptr;
  const Group* figure = nullptr;
  uint64_t generation = 0;
  bool failed = false;                // the figure draws other figures
  std::vector<DwgElement*> elements;  // each element that paints, in figure order
  Grid grid;                          // of the elements other than texts
  std::vector<uint32_t> always;       // drawn in every view
  Box figureExtents{kInf, kInf, -kInf, -kInf};
  std::vector<TextEntry> texts;
  // The texts as the view they were last laid out at lays them out.
  Layout layout;
  double originX = 0.0, originY = 0.0;
  // The least of the texts' upper bounds of their left and bottom sides, and
  // the greatest of the lower bounds of their right and top sides, each
  // widened by the text's own rounding slack.
  Box textBounds{kInf, kInf, -kInf, -kInf};
  Grid textGrid;  // of the texts' reach boxes widened by their slack
  std::vector<uint32_t> textsAlways;
  // The texts that may bound the extents in a view whose origin is no
  // farther out than the allowance (the sum of its coordinates' sizes).
  std::vector<uint32_t> boundingTexts;
  double originAllowance = 0.0;
  std::vector<uint64_t> marks;     // one bit per ordinal, clear between redraws
  std::vector<DwgElement*> drawn;  // a redraw's, in figure order
  // While building: the cells of the elements other than texts.
  std::vector<Placed> placed;
  TextEntry* measuring = nullptr;  // the text being laid out again
} Index;

void Release() { Index = FigureIndex{}; }

// Widens the box by a corner as the running extents take it: a corner that
// is not finite is left out.
void Take(Box& box, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  box = {std::min(box.xmin, x), std::min(box.ymin, y), std::max(box.xmax, x), std::max(box.ymax, y)};
}

// A text beyond the floats' range is drawn in every view.
void Lay(TextEntry& text, const Box& box, double reach) {
  text.down = {Down(box.xmin), Down(box.ymin), Down(box.xmax), Down(box.ymax)};
  text.up = {Up(box.xmin), Up(box.ymin), Up(box.xmax), Up(box.ymax)};
  text.reach = Up(std::fabs(reach));
  text.always = !Finite(text.down) || !Finite(text.up) || !std::isfinite(text.reach);
}

double Magnitude(const TextEntry& t) {
  return std::max({std::fabs(t.down.xmin), std::fabs(t.down.ymin), std::fabs(t.up.xmax), std::fabs(t.up.ymax)});
}

double RoundingSlack(const TextEntry& t) { return kRoundingSlack * Magnitude(t); }

// The slack for a view's origin (the sum of its coordinates' sizes) against
// the origin the texts were laid out at.
double OriginSlack(double originSize) {
  return kRoundingSlack * (std::fabs(Index.originX) + std::fabs(Index.originY) + originSize);
}

// The bounds the extents surely reach, less the origin's slack.
Box SurelyReached(double originSlack) {
  const Box& f = Index.figureExtents;
  const Box& t = Index.textBounds;
  return {std::min(f.xmin, t.xmin + originSlack), std::min(f.ymin, t.ymin + originSlack),
          std::max(f.xmax, t.xmax - originSlack), std::max(f.ymax, t.ymax - originSlack)};
}

// Whether the text's box may reach past the bounds that some element surely
// reaches.
bool MayBound(const TextEntry& text, const Box& surely, double originSlack) {
  const double slack = RoundingSlack(text) + originSlack;
  return text.down.xmin - slack <= surely.xmin || text.down.ymin - slack <= surely.ymin ||
         text.up.xmax + slack >= surely.xmax || text.up.ymax + slack >= surely.ymax;
}

// Notes the current view as the texts' layout: their grid, and the texts
// that may bound the extents.
void LaidOut() {
  Index.layout = LayoutNow();
  Index.originX = WinXMin;
  Index.originY = WinYMin;
  Box& b = Index.textBounds;
  b = {kInf, kInf, -kInf, -kInf};
  double magnitude = 0.0;
  std::vector<Reached> reached;
  Index.textsAlways.clear();
  for (const TextEntry& t : Index.texts) {
    if (t.always) {
      Index.textsAlways.push_back(t.ordinal);
      continue;
    }
    const double slack = RoundingSlack(t);
    magnitude = std::max(magnitude, Magnitude(t));
    b = {std::min(b.xmin, t.up.xmin + slack), std::min(b.ymin, t.up.ymin + slack),
         std::max(b.xmax, t.down.xmax - slack), std::max(b.ymax, t.down.ymax - slack)};
    // The reach is the box's size, which rounding changes too.
    const double reach = t.reach + 3.0 * slack;
    const FloatBox box{Down(t.down.xmin - reach), Down(t.down.ymin - reach), Up(t.up.xmax + reach),
                       Up(t.up.ymax + reach)};
    if (Placeable(box)) {
      reached.push_back({t.ordinal, box});
    } else {
      Index.textsAlways.push_back(t.ordinal);
    }
  }
  Index.textGrid = Grid{};
  Index.textGrid.Build(reached);
  Index.originAllowance = std::fabs(Index.originX) + std::fabs(Index.originY) + 2.0 * magnitude + 1.0;
  const double allowed = OriginSlack(Index.originAllowance);
  const Box surely = SurelyReached(allowed);
  Index.boundingTexts.clear();
  for (const TextEntry& t : Index.texts)
    if (!t.always && MayBound(t, surely, allowed)) Index.boundingTexts.push_back(t.ordinal);
}

void NoteElement(DwgElement* element, const Box& box, double reach) {
  const auto ordinal = static_cast<uint32_t>(Index.elements.size());
  Index.elements.push_back(element);
  if (element->GetType() == TypeText) {
    TextEntry text{ordinal, true, {}, {}, 0.0f};
    Lay(text, box, reach);
    Index.texts.push_back(text);
    return;
  }
  Take(Index.figureExtents, box.xmin, box.ymin);
  Take(Index.figureExtents, box.xmax, box.ymax);
  reach = std::fabs(reach);
  const FloatBox reached{Down(box.xmin - reach), Down(box.ymin - reach), Up(box.xmax + reach), Up(box.ymax + reach)};
  if (!Placeable(reached)) {
    Index.always.push_back(ordinal);
    return;
  }
  Index.placed.push_back({ordinal, Index.grid.Place(reached)});
}

void Mark(uint32_t ordinal) { Index.marks[ordinal >> 6] |= uint64_t{1} << (ordinal & 63); }

// Appends the marked elements in figure order and clears the marks.
void TakeMarked(std::vector<DwgElement*>* elements) {
  for (size_t word = 0; word < Index.marks.size(); ++word) {
    for (uint64_t bits = Index.marks[word]; bits; bits &= bits - 1)
      elements->push_back(Index.elements[word * 64 + static_cast<size_t>(std::countr_zero(bits))]);
    Index.marks[word] = 0;
  }
}

// The texts that may show, and those that may bound the extents.
void MarkTexts(const Box& view) {
  const double originSize = std::fabs(WinXMin) + std::fabs(WinYMin);
  const double originSlack = OriginSlack(originSize);
  for (uint32_t ordinal : Index.textsAlways) Mark(ordinal);
  if (originSize <= Index.originAllowance) {
    for (uint32_t ordinal : Index.boundingTexts) Mark(ordinal);
  } else {
    const Box surely = SurelyReached(originSlack);
    for (const TextEntry& text : Index.texts)
      if (!text.always && MayBound(text, surely, originSlack)) Mark(text.ordinal);
  }
  const double widen = 4.0 * originSlack;
  Index.textGrid.Visit({view.xmin - widen, view.ymin - widen, view.xmax + widen, view.ymax + widen}, Mark);
}

}  // namespace

void InvalidateViewIndex() {
  ++Generation;
  if (Index.drawing) Release();
}

namespace view_index {

Held Holding(const Drawing* dwg, const Group* figure) {
  if (!Index.drawing || Index.drawing != dwg || Index.figure != figure || Index.generation != Generation)
    return Held::Nothing;
  if (Index.failed) return Held::Never;
  return Index.layout == LayoutNow() ? Held::FigureAndTexts : Held::Figure;
}

void BeginBuild(const Drawing* dwg, const Group* figure, const Box& bounds) {
  Release();
  Index.drawing = dwg;
  Index.figure = figure;
  Index.generation = Generation;
  // No element takes less of the store than this: the vectors never grow.
  const auto most = static_cast<size_t>(MemBytesUsed() / (sizeof(PointElem) + sizeof(Node)));
  Index.elements.reserve(most);
  Index.placed.reserve(most);
  Index.grid.Begin(bounds, static_cast<size_t>(MemBytesUsed() / kStoreBytesPerElement));
  Recording = true;
}

void Note(const Box& box, double reach) {
  if (Index.measuring) {
    Lay(*Index.measuring, box, reach);
    Index.measuring = nullptr;
    return;
  }
  if (Index.failed) return;
  const Node* node = Index.figure->GetCurrNode();
  auto* element = node ? static_cast<DwgElement*>(node->GetCurrElem()) : nullptr;
  // An insert draws another figure's elements; an element that paints twice
  // is not one this index knows.
  if (!element || element->GetType() == TypeInsert || (!Index.elements.empty() && Index.elements.back() == element)) {
    Index.failed = true;
    return;
  }
  NoteElement(element, box, reach);
}

void EndBuild() {
  Recording = false;
  if (Index.failed || Index.elements.size() > UINT32_MAX) {
    const Drawing* dwg = Index.drawing;
    const Group* figure = Index.figure;
    Release();
    Index.drawing = dwg;
    Index.figure = figure;
    Index.generation = Generation;
    Index.failed = true;
    return;
  }
  Index.grid.Finish(Index.placed);
  Index.placed = std::vector<Placed>{};
  Index.marks.assign(Index.elements.size() / 64 + 1, 0);
  LaidOut();
}

void MeasureTexts(Drawing* dwg) {
  Recording = true;
  for (TextEntry& text : Index.texts) {
    text.always = true;  // unless its paint notes a box
    Index.measuring = &text;
    Index.elements[text.ordinal]->Draw(dwg);
  }
  Index.measuring = nullptr;
  Recording = false;
  LaidOut();
}

void DrawView(Drawing* dwg, const Box& view) {
  Index.grid.Visit(view, Mark);
  for (uint32_t ordinal : Index.always) Mark(ordinal);
  MarkTexts(view);
  std::vector<DwgElement*>& drawn = Index.drawn;
  drawn.clear();
  TakeMarked(&drawn);
  // The elements of a detail lie far apart in the store: each is fetched a
  // few draws before its own, so that its fetch overlaps theirs.
  constexpr size_t kAhead = 12;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (i + kAhead < drawn.size()) {
      const char* ahead = reinterpret_cast<const char*>(drawn[i + kAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    drawn[i]->Draw(dwg);
  }
}

bool ElementsNear(const Drawing* dwg, const Group* figure, const Box& box, std::vector<DwgElement*>* elements) {
  const Held held = Holding(dwg, figure);
  if (held != Held::Figure && held != Held::FigureAndTexts) return false;
  Index.grid.Visit(box, Mark);
  for (uint32_t ordinal : Index.always) Mark(ordinal);
  if (held == Held::FigureAndTexts) {
    for (uint32_t ordinal : Index.textsAlways) Mark(ordinal);
    Index.textGrid.Visit(box, Mark);
  } else {
    for (const TextEntry& text : Index.texts) Mark(text.ordinal);
  }
  TakeMarked(elements);
  return true;
}

Box FigureExtents() { return Index.figureExtents; }

std::size_t MemoryBytes() {
  const auto bytes = [](const auto& v) { return v.size() * sizeof(v[0]); };
  return bytes(Index.elements) + Index.grid.Bytes() + bytes(Index.always) + bytes(Index.texts) +
         Index.textGrid.Bytes() + bytes(Index.textsAlways) + bytes(Index.boundingTexts) + bytes(Index.marks) +
         bytes(Index.placed);
}

}  // namespace view_index
