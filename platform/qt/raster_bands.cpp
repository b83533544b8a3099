// The worker threads that rasterise a deferred surface by bands of rows, and
// the chunks of commands that the drawing calls leave them.
#include "platform/qt/raster_bands.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qtplat {
namespace {

enum class Figure : uint8_t { Line, Ellipse, Rectangle, Glyphs, Image, Painted, LogicalLine, LogicalEllipse };

// A DC's mapping from logical to device coordinates, as DeviceX and DeviceY
// apply it.
struct Mapping {
  double windowOrgX, windowOrgY, scaleX, scaleY, originX, originY;
  QPoint Map(int x, int y) const {
    return QPoint(ToPixel((x - windowOrgX) * scaleX + originX), ToPixel((y - windowOrgY) * scaleY + originY));
  }
  QPoint Map(QPoint p) const { return Map(p.x(), p.y()); }
};

// The logical points of an arc's sweep.
struct ArcEnds {
  QPoint from, to;
};

// One figure's pixels as the drawing call left them, in device
// coordinates, in a few words: every command is copied to the workers.
// The rows it may write come first, so that a worker passes over what none
// of its bands holds at a glance. Figures on a deferred surface copy their
// colours.
struct Command {
  int top = 0, bottom = 0;  // both included
  Figure figure = Figure::Line;
  uint8_t style = 0;
  bool outline = false, filled = false;
  QRgb pen = 0, brush = 0;
  // A line's ends and its dashes' phase; a box as left, top, right,
  // bottom, then an arc's sweep (or -1 for the whole ellipse); a text's
  // cell, then its first glyph and their count; an image's or
  // a painted figure's place in its list; a logical line's ends, logical,
  // and its mapping's place; a logical ellipse's corners, its mapping's
  // place and its arc's ends' place (or -1 for the whole ellipse).
  int v[7] = {};
  QRect Box() const { return QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3])); }
  void SetBox(const QRect& box) {
    v[0] = box.left();
    v[1] = box.top();
    v[2] = box.right();
    v[3] = box.bottom();
  }
};

// Commands in the order they were drawn, with what some of them refer to.
struct Chunk {
  std::vector<Command> commands;
  std::vector<GlyphPlace> glyphs;
  std::vector<QImage> images;
  std::vector<PaintedFigure> painted;
  std::vector<Sweep> sweeps;
  std::vector<Mapping> mappings;
  std::vector<ArcEnds> arcEnds;
  RasterTarget target;  // the whole surface
  int64_t work = 0;     // about how many pixels its figures draw
  int64_t logicalLines = 0;
  int drawers = 0;    // the workers that draw it, each its share of the bands
  int remaining = 0;  // workers yet to draw it or pass it by
  bool last = false;  // the end of a walk: workers let go of the surface after it
  void Clear() {
    commands.clear();
    glyphs.clear();
    images.clear();
    painted.clear();
    sweeps.clear();
    mappings.clear();
    arcEnds.clear();
    work = 0;
    logicalLines = 0;
    last = false;
  }
};

// A full chunk goes to the workers; a few of them are on their way at once,
// which bounds the memory however long the walk.
constexpr size_t kChunkCommands = 2048;
constexpr size_t kChunks = 16;
constexpr size_t kWrittenAhead = 8;
constexpr int kMostThreads = 3;
// Below about this many pixels a figure on average, a figure is drawn at
// once quicker than it is recorded and handed over. A painted figure
// counts as many, and none as more.
constexpr int64_t kLeastWork = 32;
constexpr int64_t kPaintedWork = 1024;
constexpr int64_t kLogicalLineWork = 4 * kLeastWork;
// Figures of fewer pixels than this on average are drawn by one worker.
constexpr int64_t kSpreadWork = 16;

// The image's pixels that are not transparent onto the target's rows.
void ImagePixels(const RasterTarget& target, const QImage& image, QPoint at) {
  const int y0 = std::max(at.y(), target.top), y1 = std::min(at.y() + image.height(), target.bottom);
  const int x0 = std::max(at.x(), 0), x1 = std::min(at.x() + image.width(), target.width);
  for (int y = y0; y < y1; ++y) {
    const QRgb* source = reinterpret_cast<const QRgb*>(image.constScanLine(y - at.y())) - at.x();
    QRgb* row = reinterpret_cast<QRgb*>(target.bits + y * target.stride);
    for (int x = x0; x < x1; ++x)
      if (qAlpha(source[x]) != 0) row[x] = source[x] | 0xFF000000u;
  }
}

// A worker's painter, over the same pixels as the surface's image, cut to
// one band at a time.
class BandPainter {
 public:
  QPainter& For(const RasterTarget& target) {
    if (painter_.isActive() && image_.constBits() == target.bits && image_.width() == target.width &&
        image_.height() == target.height && image_.bytesPerLine() == target.stride)
      return painter_;
    End();
    image_ = QImage(target.bits, target.width, target.height, target.stride, QImage::Format_RGB32);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    applied_ = false;
    return painter_;
  }
  void Draw(const RasterTarget& target, const PaintedFigure& figure) {
    QPainter& painter = For(target);
    if (!applied_ || !(pen_ == figure.pen) || penWidth_ != figure.penWidth) {
      painter.setPen(MakePen(figure.pen, figure.penWidth));
      pen_ = figure.pen;
      penWidth_ = figure.penWidth;
    }
    if (!applied_ || !(brush_ == figure.brush)) {
      painter.setBrush(figure.brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ColorOf(figure.brush.color)));
      brush_ = figure.brush;
    }
    applied_ = true;
    painter.setClipRect(QRect(0, target.top, target.width, target.bottom - target.top));
    DrawPainted(painter, figure);
  }
  void End() {
    if (painter_.isActive()) painter_.end();
    image_ = QImage();
  }

 private:
  QImage image_;
  QPainter painter_;
  bool applied_ = false;
  PenData pen_;
  int penWidth_ = 0;
  BrushData brush_;
};

// Every dash pattern's length, at every step, divides this.
constexpr int64_t kDashPeriods = 288;

void Replay(const Chunk& chunk, const Command& c, const RasterTarget& target, BandPainter& painter) {
  const Ink pen{c.pen, true}, brush{c.brush, true};
  switch (c.figure) {
    case Figure::Line: LinePixels(target, pen, QPoint(c.v[0], c.v[1]), QPoint(c.v[2], c.v[3]), c.style, c.v[4]); break;
    case Figure::Ellipse:
      EllipsePixels(target, pen, c.Box(), c.v[4] < 0 ? Sweep{} : chunk.sweeps[static_cast<size_t>(c.v[4])], c.style);
      break;
    case Figure::Rectangle: RectanglePixels(target, c.Box(), c.outline, pen, c.style, c.filled, brush); break;
    case Figure::Glyphs:
      GlyphPixels(target, chunk.glyphs.data() + c.v[5], c.v[6], c.Box(), c.filled, c.brush, c.pen);
      break;
    case Figure::Image: ImagePixels(target, chunk.images[static_cast<size_t>(c.v[2])], QPoint(c.v[0], c.v[1])); break;
    case Figure::Painted: painter.Draw(target, chunk.painted[static_cast<size_t>(c.v[0])]); break;
    case Figure::LogicalLine:
    case Figure::LogicalEllipse: break;  // their rows are known only once they are mapped: see Pool::Draw
  }
}

class Pool {
 public:
  Pool(int threads, int bandHeight) : threads_(threads), bandHeight_(bandHeight) {
    for (Chunk& chunk : chunks_) chunk.commands.reserve(kChunkCommands);
    for (int k = 0; k < threads; ++k) work_.push_back(std::make_unique<std::condition_variable>());
    for (int k = 0; k < threads; ++k) workers_.emplace_back([this, k] { Work(k); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    for (auto& work : work_) work->notify_one();
    for (std::thread& worker : workers_) worker.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The chunk being filled.
  Chunk& Current() { return chunks_[published_ % kChunks]; }
  // spread: every chunk is shared out among all the workers.
  void Begin(Surface* surface, const RasterTarget& target, bool spread) {
    {
      std::lock_guard lock(mutex_);  // every worker is idle: the last walk was waited for
      active_ = threads_;
      firstOfActive_ = published_;
    }
    surface_ = surface;
    spread_ = spread;
    target_ = target;
    Current().target = target;
    judged_ = false;
    mappingSerial_ = 0;
  }
  // The place in the chunk being filled of the DC's mapping as it is now.
  int MappingOf(const DeviceContext& dc) {
    Chunk& chunk = Current();
    if (mappingSerial_ != dc.mappingSerial) {
      chunk.mappings.push_back({static_cast<double>(dc.windowOrgX), static_cast<double>(dc.windowOrgY), dc.scaleX,
                                dc.scaleY, dc.originX, dc.originY});
      mappingSerial_ = dc.mappingSerial;
    }
    return static_cast<int>(chunk.mappings.size()) - 1;
  }
  const RasterTarget& Target() const { return target_; }
  // Hands the chunk being filled to the workers when it is full. The walk's
  // first full chunk, when judged, tells whether its figures are worth the
  // workers: false when the rest of the walk had better be drawn at once.
  bool Filled(bool judge) {
    if (Current().commands.size() < kChunkCommands) [[likely]]
      return true;
    return HandOver(judge);
  }
  // Whether the walk's figures are yet to be judged: until then each
  // command says about how much it draws.
  bool Judging() const { return !judged_; }
  // Every command recorded so far drawn; at the end of a walk the workers
  // let go of the surface too.
  void Wait(bool last) {
    if (!Current().commands.empty() || last) Publish(last);
    std::unique_lock lock(mutex_);
    Chunk& newest = chunks_[(published_ + kChunks - 1) % kChunks];
    done_.wait(lock, [&] { return newest.remaining == 0; });
    if (!touched_.isEmpty()) {
      Touch(*surface_, target_.width, target_.height, touched_.left(), touched_.top(), touched_.right(),
            touched_.bottom());
      touched_ = QRect();
    }
  }

 private:
  // The full chunk being filled goes to the workers.
  [[gnu::noinline]] bool HandOver(bool judge) {
    const Chunk& chunk = Current();
    const int64_t count = static_cast<int64_t>(chunk.commands.size());
    const bool worth = !judge || judged_ || chunk.work + kLogicalLineWork * chunk.logicalLines >= kLeastWork * count;
    // Small figures go to one worker: each worker more reads every command,
    // which slows the walk that writes them more than it helps. Before the
    // others are left out, all that was handed over is drawn; their painters
    // have drawn nothing in this walk yet when the chunk drew nothing painted.
    const bool alone = !judged_ && !spread_ && chunk.painted.empty() && chunk.work < kSpreadWork * count;
    judged_ = true;
    Publish(false);
    if (alone && active_ > 1) {
      Wait(false);
      std::lock_guard lock(mutex_);
      active_ = 1;
      firstOfActive_ = published_;
    }
    return worth;
  }

  void Publish(bool last) {
    std::unique_lock lock(mutex_);
    Chunk& chunk = Current();
    chunk.last = last;
    chunk.target = target_;
    chunk.remaining = chunk.drawers = active_;
    ++published_;
    for (int k = 0; k < active_; ++k) work_[static_cast<size_t>(k)]->notify_one();
    // The next chunk is filled once every worker is done with it.
    Chunk& next = Current();
    done_.wait(lock, [&] { return next.remaining == 0; });
    next.Clear();
    next.target = target_;
    mappingSerial_ = 0;
  }

  // Worker k draws its share of each chunk in turn while it is one of the
  // active workers; the number changes only when every chunk handed over is
  // drawn, and an active worker goes on from the first chunk since then.
  void Work(int k) {
    BandPainter painter;
    uint64_t next = 0;
    for (;;) {
      std::unique_lock lock(mutex_);
      work_[static_cast<size_t>(k)]->wait(
          lock, [&] { return stopping_ || (k < active_ && std::max(next, firstOfActive_) < published_); });
      if (stopping_) break;
      next = std::max(next, firstOfActive_);
      const Chunk& chunk = chunks_[next % kChunks];
      lock.unlock();
      const QRect touched = Draw(k, chunk, painter);
      if (chunk.last) painter.End();
      lock.lock();
      touched_ |= touched;
      if (--chunks_[next % kChunks].remaining == 0) done_.notify_all();
      ++next;
    }
    painter.End();
  }

  // Worker k's bands are every n-th one from the k-th, for the chunk's n
  // drawers.
  // Returns what the chunk's logical lines touched, as the first worker
  // finds it.
  QRect Draw(int k, const Chunk& chunk, BandPainter& painter) const {
    QRect touched;
    const RasterTarget& whole = chunk.target;
    const int n = chunk.drawers;
    const int height = bandHeight_ > 0 ? bandHeight_ : (whole.height + n - 1) / n;
    const int lastBand = (whole.height - 1) / height;
    auto bands = [&](int top, int bottom, auto&& draw) {
      const int first = std::max(top, 0) / height, last = std::min(bottom / height, lastBand);
      for (int band = first + ((k - first) % n + n) % n; band <= last; band += n) {
        RasterTarget target = whole;
        target.top = band * height;
        target.bottom = std::min(target.top + height, whole.height);
        draw(target);
      }
    };
    for (const Command& c : chunk.commands) {
      if (c.figure == Figure::LogicalLine) {
        const Mapping& mapping = chunk.mappings[static_cast<size_t>(c.v[4])];
        const QPoint from = mapping.Map(c.v[0], c.v[1]), to = mapping.Map(c.v[2], c.v[3]);
        if (from == to) continue;
        const int top = std::min(from.y(), to.y()), bottom = std::max(from.y(), to.y());
        if (k == 0) TouchBetween(touched, whole, from, to);
        bands(top, bottom, [&](const RasterTarget& target) {
          LinePixels(target, {c.pen, true}, from, to, PS_SOLID, 0);
        });
        continue;
      }
      if (c.figure == Figure::LogicalEllipse) {
        const Mapping& mapping = chunk.mappings[static_cast<size_t>(c.v[4])];
        const QRect box = OutlineBox(BoxBetween(mapping.Map(c.v[0], c.v[1]), mapping.Map(c.v[2], c.v[3])), whole.step);
        if (box.isEmpty()) continue;
        Sweep sweep;
        if (c.v[5] >= 0) {
          const ArcEnds& ends = chunk.arcEnds[static_cast<size_t>(c.v[5])];
          sweep = SweepBetween(box, mapping.Map(ends.from), mapping.Map(ends.to));
        }
        if (k == 0) TouchBetween(touched, whole, box.topLeft(), box.bottomRight());
        bands(box.top(), box.bottom(), [&](const RasterTarget& target) {
          EllipsePixels(target, {c.pen, true}, box, sweep, c.style);
        });
        continue;
      }
      bands(c.top, c.bottom, [&](const RasterTarget& target) { Replay(chunk, c, target, painter); });
    }
    return touched;
  }

  // What a logical figure adds to the surface's dirty area, as one drawn at
  // once touches it: the box between two pixels, both included.
  static void TouchBetween(QRect& touched, const RasterTarget& whole, QPoint from, QPoint to) {
    const int left = std::max(std::min(from.x(), to.x()), 0), top = std::max(std::min(from.y(), to.y()), 0);
    const int right = std::min(std::max(from.x(), to.x()), whole.width - 1);
    const int bottom = std::min(std::max(from.y(), to.y()), whole.height - 1);
    if (left > right || top > bottom) return;
    touched |= QRect(QPoint(left, top), QPoint(right, bottom));
  }

  const int threads_, bandHeight_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<std::condition_variable>> work_;  // one for each worker, which waits on it alone
  std::condition_variable done_;
  std::array<Chunk, kChunks> chunks_;
  uint64_t published_ = 0;
  int active_ = 0;  // the workers that draw the chunks from firstOfActive_ on
  uint64_t firstOfActive_ = 0;
  bool stopping_ = false;
  bool judged_ = false;
  Surface* surface_ = nullptr;
  bool spread_ = false;
  RasterTarget target_;
  uint64_t mappingSerial_ = 0;  // of the last mapping in the chunk being filled
  QRect touched_;               // by the logical lines drawn so far
};

struct Settings {
  int threads = 0, bandHeight = 0;  // 0: the default
};
Settings settings;
std::unique_ptr<Pool> pool;
int poolThreads = 0, poolBandHeight = 0;

int ThreadsWanted() {
  if (settings.threads > 0) return settings.threads;
  return std::min(static_cast<int>(std::thread::hardware_concurrency()), kMostThreads);
}

// How many of the surface's rows or columns from a to b, both included,
// whatever their order.
int64_t Spanned(int a, int b, int size) {
  return std::max(0, std::min(std::max(a, b), size - 1) - std::max(std::min(a, b), 0) + 1);
}

// Inlined, as Recorded is: they run for every figure recorded.
[[gnu::always_inline]] inline Command& Add(Figure figure, int top, int bottom, int64_t work) {
  Chunk& chunk = pool->Current();
  chunk.work += std::min(work, kPaintedWork);  // a window's clearing is not the walk's figures
  // The workers still hold the commands of the chunk's last round: asking
  // for the room a few commands ahead takes it from them before it is written.
  __builtin_prefetch(reinterpret_cast<const char*>(chunk.commands.data()) +
                         (chunk.commands.size() + kWrittenAhead) % kChunkCommands * sizeof(Command),
                     1);
  Command& c = chunk.commands.emplace_back();
  c.figure = figure;
  c.top = top;
  c.bottom = bottom;
  return c;
}

// The surface whose walk the workers draw, and the one that records:
// the same, unless the walk's figures proved too small to be worth it.
const Surface* begunSurface = nullptr;

// After each command: a full chunk goes to the workers; when forced, the
// bands are used whatever the figures.
[[gnu::always_inline]] inline void Recorded() {
  if (!pool->Filled(settings.threads == 0)) {
    pool->Wait(false);
    deferredSurface = nullptr;
  }
}

}  // namespace

const Surface* deferredSurface = nullptr;

void WaitForDeferred() { pool->Wait(false); }

void WaitForAnySurface() { WaitForSurface(deferredSurface); }

void RecordLine(QPoint from, QPoint to, Ink ink, int style, int64_t phase) {
  const RasterTarget& t = pool->Target();
  Command& c = Add(Figure::Line, std::min(from.y(), to.y()), std::max(from.y(), to.y()),
                   std::max(Spanned(from.x(), to.x(), t.width), Spanned(from.y(), to.y(), t.height)));
  c.v[0] = from.x();
  c.v[1] = from.y();
  c.v[2] = to.x();
  c.v[3] = to.y();
  c.v[4] = static_cast<int>(phase % kDashPeriods);
  c.pen = ink.value;
  c.style = static_cast<uint8_t>(style);
  Recorded();
}

void RecordEllipse(const QRect& box, const Sweep& sweep, Ink ink, int style) {
  Chunk& chunk = pool->Current();
  const RasterTarget& t = pool->Target();
  Command& c = Add(Figure::Ellipse, box.top(), box.bottom(),
                   2 * (Spanned(box.left(), box.right(), t.width) + Spanned(box.top(), box.bottom(), t.height)));
  c.SetBox(box);
  c.v[4] = -1;
  if (!sweep.whole) {
    c.v[4] = static_cast<int>(chunk.sweeps.size());
    chunk.sweeps.push_back(sweep);
  }
  c.pen = ink.value;
  c.style = static_cast<uint8_t>(style);
  Recorded();
}

void RecordRectangle(const QRect& box, bool outline, Ink pen, int style, bool filled, Ink brush) {
  const RasterTarget& t = pool->Target();
  const int64_t columns = Spanned(box.left(), box.right(), t.width), rows = Spanned(box.top(), box.bottom(), t.height);
  Command& c = Add(Figure::Rectangle, box.top(), box.bottom(), filled ? columns * rows : 2 * (columns + rows));
  c.SetBox(box);
  c.outline = outline;
  c.pen = pen.value;
  c.style = static_cast<uint8_t>(style);
  c.filled = filled;
  c.brush = brush.value;
  Recorded();
}

void RecordGlyphs(const GlyphPlace* places, int count, const QRect& cell, bool opaque, QRgb background, QRgb ink,
                  int top, int bottom) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Glyphs, top, bottom, Spanned(top, bottom, pool->Target().height) * count);
  c.SetBox(cell);
  c.v[5] = static_cast<int>(chunk.glyphs.size());
  c.v[6] = count;
  chunk.glyphs.insert(chunk.glyphs.end(), places, places + count);
  c.filled = opaque;
  c.brush = background;
  c.pen = ink;
  Recorded();
}

void RecordImage(const QImage& image, QPoint at) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Image, at.y(), at.y() + image.height() - 1, int64_t{image.width()} * image.height());
  c.v[0] = at.x();
  c.v[1] = at.y();
  c.v[2] = static_cast<int>(chunk.images.size());
  chunk.images.push_back(image);
  Recorded();
}

void RecordLogicalLine(const DeviceContext& dc, QPoint from, QPoint to, QRgb ink) {
  const int mapping = pool->MappingOf(dc);
  // Its rows are found by the workers; it spares the walk its mapping too,
  // and is worth them however short.
  double span = 0.0;
  if (pool->Judging()) {
    const double dx = static_cast<double>(int64_t{to.x()} - from.x()),
                 dy = static_cast<double>(int64_t{to.y()} - from.y());
    span = std::min(static_cast<double>(kPaintedWork), std::max(std::fabs(dx * dc.scaleX), std::fabs(dy * dc.scaleY)));
  }
  Command& c = Add(Figure::LogicalLine, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   static_cast<int64_t>(span));
  ++pool->Current().logicalLines;
  c.v[0] = from.x();
  c.v[1] = from.y();
  c.v[2] = to.x();
  c.v[3] = to.y();
  c.v[4] = mapping;
  c.pen = ink;
  Recorded();
}

void RecordLogicalEllipse(const DeviceContext& dc, const LogicalEllipse& ellipse, QRgb ink, int style) {
  const int mapping = pool->MappingOf(dc);
  Chunk& chunk = pool->Current();
  int64_t work = 0;
  if (pool->Judging()) {
    const Mapping& m = chunk.mappings[static_cast<size_t>(mapping)];
    const RasterTarget& t = pool->Target();
    const QRect box = OutlineBox(BoxBetween(m.Map(ellipse.corner), m.Map(ellipse.oppositeCorner)), t.step);
    work = 2 * (Spanned(box.left(), box.right(), t.width) + Spanned(box.top(), box.bottom(), t.height));
  }
  Command& c = Add(Figure::LogicalEllipse, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), work);
  c.v[0] = ellipse.corner.x();
  c.v[1] = ellipse.corner.y();
  c.v[2] = ellipse.oppositeCorner.x();
  c.v[3] = ellipse.oppositeCorner.y();
  c.v[4] = mapping;
  c.v[5] = -1;
  if (ellipse.arc) {
    c.v[5] = static_cast<int>(chunk.arcEnds.size());
    chunk.arcEnds.push_back({ellipse.from, ellipse.to});
  }
  c.pen = ink;
  c.style = static_cast<uint8_t>(style);
  Recorded();
}

void RecordPainted(const PaintedFigure& figure, int top, int bottom) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Painted, top, bottom, kPaintedWork);
  c.v[0] = static_cast<int>(chunk.painted.size());
  chunk.painted.push_back(figure);
  Recorded();
}

bool BeginDeferred(DeviceContext& dc) {
  if (begunSurface || !dc.surface || dc.surface->image.isNull()) return false;
  const int threads = ThreadsWanted();
  if (threads <= 1) return false;
  if (!pool || poolThreads != threads || poolBandHeight != settings.bandHeight) {
    pool.reset();
    pool = std::make_unique<Pool>(threads, settings.bandHeight);
    poolThreads = threads;
    poolBandHeight = settings.bandHeight;
  }
  const RasterBits& raster = WritableRaster(dc);
  pool->Begin(dc.surface, {raster.bits, raster.stride, raster.width, raster.height, 0, raster.height, dc.step},
              settings.threads > 0);
  begunSurface = deferredSurface = dc.surface;
  return true;
}

bool EndDeferred(const Surface* surface) {
  if (!surface || surface != begunSurface) return false;
  pool->Wait(true);
  begunSurface = deferredSurface = nullptr;
  return true;
}

void SetBands(int threads, int bandHeight) { settings = {std::max(threads, 0), std::max(bandHeight, 0)}; }

}  // namespace qtplat
