// The worker threads that rasterise a deferred surface by bands of rows, and
// the chunks of commands that the drawing calls leave them.
#include "platform/qt/raster_bands.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qtplat {
namespace {

enum class Figure : uint8_t { Line, Ellipse, Rectangle, Glyphs, Image, Painted };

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
  // cell, its baseline and its first glyph and their count; an image's or
  // a painted figure's place in its list.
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
  RasterTarget target;  // the whole surface
  int remaining = 0;    // workers yet to draw it
  bool last = false;    // the end of a walk: workers let go of the surface after it
  void Clear() {
    commands.clear();
    glyphs.clear();
    images.clear();
    painted.clear();
    sweeps.clear();
    last = false;
  }
};

// A full chunk goes to the workers; a few of them are on their way at once,
// which bounds the memory however long the walk.
constexpr size_t kChunkCommands = 2048;
constexpr size_t kChunks = 16;
constexpr int kMostThreads = 8;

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

// Every dash pattern's length divides this.
constexpr int64_t kDashPeriods = 48;

void Replay(const Chunk& chunk, const Command& c, const RasterTarget& target, BandPainter& painter) {
  const Ink pen{c.pen, true}, brush{c.brush, true};
  switch (c.figure) {
    case Figure::Line: LinePixels(target, pen, QPoint(c.v[0], c.v[1]), QPoint(c.v[2], c.v[3]), c.style, c.v[4]); break;
    case Figure::Ellipse:
      EllipsePixels(target, pen, c.Box(), c.v[4] < 0 ? Sweep{} : chunk.sweeps[static_cast<size_t>(c.v[4])], c.style);
      break;
    case Figure::Rectangle: RectanglePixels(target, c.Box(), c.outline, pen, c.style, c.filled, brush); break;
    case Figure::Glyphs:
      GlyphPixels(target, chunk.glyphs.data() + c.v[5], c.v[6], c.Box(), c.filled, c.brush, c.pen, c.v[4]);
      break;
    case Figure::Image: ImagePixels(target, chunk.images[static_cast<size_t>(c.v[2])], QPoint(c.v[0], c.v[1])); break;
    case Figure::Painted: painter.Draw(target, chunk.painted[static_cast<size_t>(c.v[0])]); break;
  }
}

class Pool {
 public:
  Pool(int threads, int bandHeight) : threads_(threads), bandHeight_(bandHeight) {
    for (int k = 0; k < threads; ++k) workers_.emplace_back([this, k] { Work(k); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The chunk being filled.
  Chunk& Current() { return chunks_[published_ % kChunks]; }
  void Begin(const RasterTarget& target) {
    target_ = target;
    Current().target = target;
  }
  // Hands the chunk being filled to the workers when it is full.
  void Filled() {
    if (Current().commands.size() >= kChunkCommands) Publish(false);
  }
  // Every command recorded so far drawn; at the end of a walk the workers
  // let go of the surface too.
  void Wait(bool last) {
    if (!Current().commands.empty() || last) Publish(last);
    std::unique_lock lock(mutex_);
    Chunk& newest = chunks_[(published_ + kChunks - 1) % kChunks];
    done_.wait(lock, [&] { return newest.remaining == 0; });
  }

 private:
  void Publish(bool last) {
    std::unique_lock lock(mutex_);
    Chunk& chunk = Current();
    chunk.last = last;
    chunk.target = target_;
    chunk.remaining = threads_;
    ++published_;
    work_.notify_all();
    // The next chunk is filled once every worker is done with it.
    Chunk& next = Current();
    done_.wait(lock, [&] { return next.remaining == 0; });
    next.Clear();
    next.target = target_;
  }

  void Work(int k) {
    BandPainter painter;
    uint64_t next = 0;
    for (;;) {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || next < published_; });
      if (stopping_) break;
      const Chunk& chunk = chunks_[next % kChunks];
      lock.unlock();
      Draw(k, chunk, painter);
      if (chunk.last) painter.End();
      lock.lock();
      if (--chunks_[next % kChunks].remaining == 0) done_.notify_all();
      ++next;
    }
    painter.End();
  }

  // Worker k's bands are every threads_-th one from the k-th.
  void Draw(int k, const Chunk& chunk, BandPainter& painter) const {
    const RasterTarget& whole = chunk.target;
    const int height = bandHeight_ > 0 ? bandHeight_ : (whole.height + threads_ - 1) / threads_;
    const int lastBand = (whole.height - 1) / height;
    for (const Command& c : chunk.commands) {
      const int first = std::max(c.top, 0) / height, last = std::min(c.bottom / height, lastBand);
      for (int band = first + ((k - first) % threads_ + threads_) % threads_; band <= last; band += threads_) {
        RasterTarget target = whole;
        target.top = band * height;
        target.bottom = std::min(target.top + height, whole.height);
        Replay(chunk, c, target, painter);
      }
    }
  }

  const int threads_, bandHeight_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::array<Chunk, kChunks> chunks_;
  uint64_t published_ = 0;
  bool stopping_ = false;
  RasterTarget target_;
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

Command& Add(Figure figure, int top, int bottom) {
  Command& c = pool->Current().commands.emplace_back();
  c.figure = figure;
  c.top = top;
  c.bottom = bottom;
  return c;
}

}  // namespace

const Surface* deferredSurface = nullptr;

void WaitForDeferred() { pool->Wait(false); }

void WaitForAnySurface() { WaitForSurface(deferredSurface); }

void RecordLine(QPoint from, QPoint to, Ink ink, int style, int64_t phase) {
  Command& c = Add(Figure::Line, std::min(from.y(), to.y()), std::max(from.y(), to.y()));
  c.v[0] = from.x();
  c.v[1] = from.y();
  c.v[2] = to.x();
  c.v[3] = to.y();
  c.v[4] = static_cast<int>(phase % kDashPeriods);
  c.pen = ink.value;
  c.style = static_cast<uint8_t>(style);
  pool->Filled();
}

void RecordEllipse(const QRect& box, const Sweep& sweep, Ink ink, int style) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Ellipse, box.top(), box.bottom());
  c.SetBox(box);
  c.v[4] = -1;
  if (!sweep.whole) {
    c.v[4] = static_cast<int>(chunk.sweeps.size());
    chunk.sweeps.push_back(sweep);
  }
  c.pen = ink.value;
  c.style = static_cast<uint8_t>(style);
  pool->Filled();
}

void RecordRectangle(const QRect& box, bool outline, Ink pen, int style, bool filled, Ink brush) {
  Command& c = Add(Figure::Rectangle, box.top(), box.bottom());
  c.SetBox(box);
  c.outline = outline;
  c.pen = pen.value;
  c.style = static_cast<uint8_t>(style);
  c.filled = filled;
  c.brush = brush.value;
  pool->Filled();
}

void RecordGlyphs(const GlyphPlace* places, int count, const QRect& cell, bool opaque, QRgb background, QRgb ink,
                  int baseline, int top, int bottom) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Glyphs, top, bottom);
  c.SetBox(cell);
  c.v[4] = baseline;
  c.v[5] = static_cast<int>(chunk.glyphs.size());
  c.v[6] = count;
  chunk.glyphs.insert(chunk.glyphs.end(), places, places + count);
  c.filled = opaque;
  c.brush = background;
  c.pen = ink;
  pool->Filled();
}

void RecordImage(const QImage& image, QPoint at) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Image, at.y(), at.y() + image.height() - 1);
  c.v[0] = at.x();
  c.v[1] = at.y();
  c.v[2] = static_cast<int>(chunk.images.size());
  chunk.images.push_back(image);
  pool->Filled();
}

void RecordPainted(const PaintedFigure& figure, int top, int bottom) {
  Chunk& chunk = pool->Current();
  Command& c = Add(Figure::Painted, top, bottom);
  c.v[0] = static_cast<int>(chunk.painted.size());
  chunk.painted.push_back(figure);
  pool->Filled();
}

bool BeginDeferred(DeviceContext& dc) {
  if (deferredSurface || !dc.surface || dc.surface->image.isNull()) return false;
  const int threads = ThreadsWanted();
  if (threads <= 1) return false;
  if (!pool || poolThreads != threads || poolBandHeight != settings.bandHeight) {
    pool.reset();
    pool = std::make_unique<Pool>(threads, settings.bandHeight);
    poolThreads = threads;
    poolBandHeight = settings.bandHeight;
  }
  const RasterBits& raster = WritableRaster(dc);
  pool->Begin({raster.bits, raster.stride, raster.width, raster.height, 0, raster.height});
  deferredSurface = dc.surface;
  return true;
}

bool EndDeferred(const Surface* surface) {
  if (!surface || surface != deferredSurface) return false;
  pool->Wait(true);
  deferredSurface = nullptr;
  return true;
}

void SetBands(int threads, int bandHeight) { settings = {std::max(threads, 0), std::max(bandHeight, 0)}; }

}  // namespace qtplat
