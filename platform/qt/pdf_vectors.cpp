#include "platform/qt/pdf_vectors.h"

#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace qtplat {

// Compresses the chunks' operators on a thread of its own while the page is
// drawn, in the order they come, with one stream reset for each chunk:
// setting one up costs as much as a chunk of a few hundred elements.
class PdfVectors::Zip {
 public:
  Zip() {
    ready_ = deflateInit(&stream_, Z_BEST_SPEED) == Z_OK;
    broken_ = !ready_;
    if (ready_) worker_ = std::thread([this] { Work(); });
  }
  // Whatever is still to compress is dropped.
  ~Zip() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (ready_) deflateEnd(&stream_);
  }
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;

  // Operators of the current chunk; the last ones of a chunk end it.
  void Add(std::string&& operators, bool endsChunk) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({std::move(operators), endsChunk});
    }
    wake_.notify_all();
  }
  // The streams of the chunks ended, once all are compressed; false when
  // zlib failed.
  bool Streams(std::vector<std::string>* streams) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return (queue_.empty() && !busy_) || broken_; });
    if (broken_) return false;
    *streams = std::move(ended_);
    return true;
  }

 private:
  struct Piece {
    std::string operators;
    bool endsChunk;
  };
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      Piece piece = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      const bool compressed = Compress(piece);
      lock.lock();
      busy_ = false;
      if (!compressed) broken_ = true;
      if (piece.endsChunk && compressed) ended_.push_back(std::move(current_));
      if (piece.endsChunk) current_.clear();
      done_.notify_all();
      if (broken_) return;
    }
  }
  bool Compress(Piece& piece) {
    stream_.next_in = reinterpret_cast<Bytef*>(piece.operators.data());
    stream_.avail_in = static_cast<uInt>(piece.operators.size());
    const int flush = piece.endsChunk ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    while (status == Z_OK && (piece.endsChunk || stream_.avail_in > 0)) {
      const size_t had = current_.size(), room = std::max<size_t>(piece.operators.size() / 2, 4096);
      current_.resize(had + room);
      stream_.next_out = reinterpret_cast<Bytef*>(current_.data() + had);
      stream_.avail_out = static_cast<uInt>(room);
      status = deflate(&stream_, flush);
      current_.resize(had + room - stream_.avail_out);
    }
    if (status != Z_OK && status != Z_STREAM_END) return false;
    return !piece.endsChunk || deflateReset(&stream_) == Z_OK;
  }

  z_stream stream_{};
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Piece> queue_;
  bool ready_ = false;  // the stream was set up
  bool busy_ = false, stopping_ = false, broken_ = false;
  std::string current_;  // the stream of the chunk being compressed
  std::vector<std::string> ended_;
};

namespace {

// Coordinates are written in tenths of a dot: whole numbers, and a form's
// matrix scales them back.
constexpr double kUnitsPerDot = 10.0;
// The grid that tells whether a text lies over what the current chunk drew.
constexpr int kGrid = 512;
// A box over more cells is kept whole; past so many of those, the chunk
// counts as covering everything.
constexpr int kMostCellsMarked = 64;
constexpr size_t kMostWideBoxes = 64;
// Operators gathered before they are compressed.
constexpr size_t kSpillSize = 1 << 16;

// A number with up to four decimals, held within what a reader takes.
void AppendNumber(std::string& out, double value) {
  constexpr double kBound = 1e9;
  if (!(std::fabs(value) <= kBound)) value = value > 0 ? kBound : value < 0 ? -kBound : 0.0;  // or not a number
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  out += text;
  out += ' ';
}

void AppendColor(std::string& out, const QColor& color, const char* op) {
  AppendNumber(out, color.redF());
  AppendNumber(out, color.greenF());
  AppendNumber(out, color.blueF());
  out += op;
  out += '\n';
}

// A dot as a whole number of tenths, held within what a reader takes.
int64_t Units(double dot) {
  constexpr double kBound = 1e9;
  const double units = std::round(dot * kUnitsPerDot);
  if (!(units > -kBound)) return units < 0 ? static_cast<int64_t>(-kBound) : 0;
  return static_cast<int64_t>(std::min(units, kBound));
}

long long NumberAfter(const QByteArray& text, qsizetype from) {
  while (from < text.size() && (text[from] == ' ' || text[from] == '\n' || text[from] == '\r')) ++from;
  qsizetype end = from;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == from) return -1;
  return text.mid(from, end - from).toLongLong();
}

// The cells of the grid over the page that a box in dots touches; a box
// off the page touches the cells at its edge.
struct Cells {
  int left, top, right, bottom;
};
Cells CellsOf(const QSizeF& page, const QRectF& box) {
  auto cell = [](double at, double size) {
    const double index = std::floor(at / size * kGrid);
    if (!(index > 0.0)) return 0;  // also not a number
    return index >= kGrid - 1 ? kGrid - 1 : static_cast<int>(index);
  };
  return {cell(box.left(), page.width()), cell(box.top(), page.height()), cell(box.right(), page.width()),
          cell(box.bottom(), page.height())};
}

// A PDF file as Qt's engine writes it: its objects, then one cross-reference
// table of offsets and the trailer.
class QtFile {
 public:
  explicit QtFile(const QByteArray& file) : file_(file) {
    const qsizetype startxref = file.lastIndexOf("startxref");
    const long long xref = startxref < 0 ? -1 : NumberAfter(file, startxref + 9);
    if (xref < 0 || xref >= file.size() || file.mid(xref, 7) != "xref\n0 ") return;
    const long long count = NumberAfter(file, xref + 7);
    const qsizetype entries = file.indexOf('\n', xref + 7) + 1;
    constexpr qsizetype kEntry = 20;
    if (count <= 0 || entries <= 0 || entries + count * kEntry > file.size()) return;
    xref_ = xref;
    entries_ = entries;
    count_ = static_cast<size_t>(count);
    trailer_ = entries + count * kEntry;
    for (size_t n = 0; n < count_; ++n) {
      const qsizetype entry = entries_ + static_cast<qsizetype>(n) * kEntry;
      offsets_.push_back(file[entry + 17] == 'n' ? file.mid(entry, 10).toLongLong() : -1);
    }
  }
  qsizetype XrefAt() const { return xref_; }
  // Where each object begins, or -1 for a free one.
  const std::vector<long long>& Offsets() const { return offsets_; }
  // The objects that are images.
  std::vector<size_t> Images() const {
    std::vector<size_t> images;
    for (size_t n = 1; n < count_; ++n) {
      const qsizetype at = offsets_[n];
      const QByteArray head = QByteArray::number(static_cast<qulonglong>(n)) + kImageHead;
      if (at >= 0 && at < xref_ && file_.mid(at, head.size()) == head) images.push_back(n);
    }
    return images;
  }
  // The table of the offsets, with Qt's trailer, for a table at xref.
  std::string Xref(const std::vector<long long>& offsets, long long xref) const {
    std::string table = "xref\n0 " + std::to_string(count_) + "\n";
    for (size_t n = 0; n < count_; ++n) {
      char entry[32];
      if (offsets[n] >= 0) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offsets[n]);
        table += entry;
      } else {
        table.append(file_.constData() + entries_ + static_cast<qsizetype>(n) * 20, 20);
      }
    }
    const qsizetype startxref = file_.lastIndexOf("startxref");
    table.append(file_.constData() + trailer_, startxref - trailer_);
    return table + "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  }

 private:
  static constexpr const char* kImageHead = " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n";
  const QByteArray& file_;
  qsizetype xref_ = -1, entries_ = 0, trailer_ = 0;
  size_t count_ = 0;
  std::vector<long long> offsets_;
};

}  // namespace

PdfVectors::PdfVectors(const QSizeF& page) : page_(page), zip_(new Zip), cells_(kGrid * kGrid, 0) {}

PdfVectors::~PdfVectors() = default;

std::string PdfVectors::StrokeState(const QPen& pen) {
  if (pen.style() == Qt::NoPen) return {};
  std::string state;
  AppendColor(state, pen.color(), "RG");
  const double width = pen.widthF();
  AppendNumber(state, width * kUnitsPerDot);
  state += "w ";
  state += pen.capStyle() == Qt::RoundCap ? "1 J " : pen.capStyle() == Qt::SquareCap ? "2 J " : "0 J ";
  state += pen.joinStyle() == Qt::RoundJoin ? "1 j " : pen.joinStyle() == Qt::BevelJoin ? "2 j " : "0 j ";
  state += '[';
  if (pen.style() != Qt::SolidLine) {
    // Qt's runs are in pen widths.
    for (qreal run : pen.dashPattern()) AppendNumber(state, run * std::max(width, 1.0) * kUnitsPerDot);
  }
  state += "] 0 d\n";
  return state;
}

void PdfVectors::SetStroke(const std::string& state, double width) {
  stroke_ = state;
  reach_ = width / 2.0 + 1.0;  // and the rounding of the coordinates
}

void PdfVectors::SetFill(bool fill, QColor color) {
  fill_ = fill;
  if (!fill) return;
  fillState_.clear();
  AppendColor(fillState_, color, "rg");
}

void PdfVectors::BeginOperators() {
  if (open_) return;
  open_ = true;
  // Qt's miter limit; the rest of the state comes with the first figure.
  raw_ = "2 M\n";
  appliedStroke_.clear();
  fillApplied_ = false;
}

void PdfVectors::EndPath() {
  if (!pathOpen_) return;
  raw_ += "S\n";
  pathOpen_ = false;
}

void PdfVectors::ApplyState() {
  if (!stroke_.empty() && stroke_ != appliedStroke_) {
    EndPath();
    raw_ += stroke_;
    appliedStroke_ = stroke_;
  }
  if (fill_ && (!fillApplied_ || fillState_ != appliedFill_)) {
    EndPath();
    raw_ += fillState_;
    appliedFill_ = fillState_;
    fillApplied_ = true;
  }
}

void PdfVectors::Point(QPointF point, const char* op) {
  char buffer[48];
  char* end = std::to_chars(buffer, buffer + 20, Units(point.x())).ptr;
  *end++ = ' ';
  end = std::to_chars(end, end + 20, Units(point.y())).ptr;
  *end++ = ' ';
  raw_.append(buffer, static_cast<size_t>(end - buffer));
  raw_ += op;
}

void PdfVectors::Line(QPointF from, QPointF to) {
  if (stroke_.empty()) return;
  BeginOperators();
  ApplyState();
  Point(from, "m ");
  Point(to, "l\n");
  pathOpen_ = true;
  Mark(QRectF(from, to).normalized());
  if (raw_.size() >= kSpillSize) Spill(false);
}

void PdfVectors::Figure(const QPainterPath& path) {
  const bool stroke = !stroke_.empty();
  if (!stroke && !fill_) return;
  BeginOperators();
  EndPath();
  ApplyState();
  int subpathStart = 0;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isMoveTo()) {
      subpathStart = i;
      Point(e, "m ");
    } else if (e.isLineTo()) {
      Point(e, "l ");
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      Point(e, "");
      Point(path.elementAt(i + 1), "");
      Point(path.elementAt(i + 2), "c ");
      i += 2;
    }
    const bool subpathEnds = i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo();
    if (subpathEnds && i > subpathStart && QPointF(path.elementAt(i)) == QPointF(path.elementAt(subpathStart)))
      raw_ += "h ";
  }
  raw_ += fill_ && stroke ? "B\n" : fill_ ? "f\n" : "S\n";
  Mark(path.controlPointRect());
  if (raw_.size() >= kSpillSize) Spill(false);
}

void PdfVectors::Spill(bool finish) {
  std::string operators;
  operators.reserve(kSpillSize + 256);
  operators.swap(raw_);
  zip_->Add(std::move(operators), finish);
}

void PdfVectors::Mark(const QRectF& box) {
  if (everywhere_) return;
  const QRectF inked = box.adjusted(-reach_, -reach_, reach_, reach_);
  const Cells cells = CellsOf(page_, inked);
  if ((cells.right - cells.left + 1) * (cells.bottom - cells.top + 1) > kMostCellsMarked) {
    wide_.push_back(inked);
    if (wide_.size() > kMostWideBoxes) everywhere_ = true;
    return;
  }
  for (int y = cells.top; y <= cells.bottom; ++y)
    for (int x = cells.left; x <= cells.right; ++x) cells_[y * kGrid + x] = serial_;
}

bool PdfVectors::Overlaps(const QRectF& box) const {
  if (everywhere_) return true;
  const Cells cells = CellsOf(page_, box);
  for (int y = cells.top; y <= cells.bottom; ++y)
    for (int x = cells.left; x <= cells.right; ++x)
      if (cells_[y * kGrid + x] == serial_) return true;
  return std::any_of(wide_.begin(), wide_.end(), [&](const QRectF& wide) { return wide.intersects(box); });
}

void PdfVectors::Place(QPainter& painter) {
  EndPath();
  Spill(true);
  ++placed_;
  open_ = false;
  ++serial_;
  wide_.clear();
  everywhere_ = false;
  // A new image each time, which Qt's engine writes as an object of its own;
  // a bitmap, which it compresses itself rather than through an image
  // plugin.
  QImage marker(1, 1, QImage::Format_Mono);
  marker.fill(0);
  painter.save();
  painter.resetTransform();
  painter.drawImage(QRectF(0, 0, 1, 1), marker);
  painter.restore();
}

void PdfVectors::BeforePainting(QPainter& painter, const QRectF& area) {
  if (open_ && Overlaps(area)) Place(painter);
}

void PdfVectors::EndPage(QPainter& painter) {
  if (open_) Place(painter);
}

bool PdfVectors::WriteWith(const QByteArray& qtFile, QIODevice& out) {
  if (placed_ == 0) return out.write(qtFile) == qtFile.size();
  std::vector<std::string> streams;
  if (!zip_->Streams(&streams) || streams.size() != placed_) return false;
  const QtFile file(qtFile);
  const std::vector<size_t> images = file.Images();
  if (images.size() != streams.size()) return false;

  // The markers' images in the order they were drawn, as Qt numbers its
  // objects when it meets them, become the chunks' forms, where they were
  // in the file. Each form draws in tenths of a dot, undoing the image's
  // unit square.
  struct Replaced {
    long long at, end;  // in Qt's file
    size_t chunk;
    long long shift = 0;  // of what follows it
  };
  std::vector<Replaced> replaced;
  for (size_t i = 0; i < images.size(); ++i) {
    const long long at = file.Offsets()[images[i]];
    const qsizetype end = qtFile.indexOf("endobj\n", at);
    if (end < 0) return false;
    replaced.push_back({at, end + 7, i});
  }
  std::sort(replaced.begin(), replaced.end(), [](const Replaced& a, const Replaced& b) { return a.at < b.at; });
  std::vector<long long> offsets = file.Offsets();
  long long written = 0;
  auto write = [&](const char* data, long long size) {
    written += size;
    return out.write(data, size) == size;
  };
  long long from = 0;
  for (Replaced& r : replaced) {
    if (r.at < from || !write(qtFile.constData() + from, r.at - from)) return false;
    offsets[images[r.chunk]] = written;
    const std::string& stream = streams[r.chunk];
    const std::string head = std::to_string(images[r.chunk]) +
                             " 0 obj\n<<\n/Type /XObject\n/Subtype /Form\n/BBox [-400000 -400000 400000 400000]\n"
                             "/Matrix [0.1 0 0 -0.1 0 1]\n/Resources << >>\n/Length " +
                             std::to_string(stream.size()) + "\n/Filter /FlateDecode\n>>\nstream\n";
    static const std::string kTail = "\nendstream\nendobj\n";
    if (!write(head.data(), static_cast<long long>(head.size())) ||
        !write(stream.data(), static_cast<long long>(stream.size())) ||
        !write(kTail.data(), static_cast<long long>(kTail.size())))
      return false;
    from = r.end;
    r.shift = written - r.end;
  }
  if (file.XrefAt() < from || !write(qtFile.constData() + from, file.XrefAt() - from)) return false;
  // Every other object moves as far as the last form before it moved what follows.
  for (size_t n = 1; n < offsets.size(); ++n) {
    if (offsets[n] < 0 || std::binary_search(images.begin(), images.end(), n)) continue;
    auto after = std::upper_bound(replaced.begin(), replaced.end(), offsets[n],
                                  [](long long at, const Replaced& r) { return at < r.at; });
    if (after != replaced.begin()) offsets[n] += std::prev(after)->shift;
  }
  const std::string xref = file.Xref(offsets, written);
  return write(xref.data(), static_cast<long long>(xref.size()));
}

}  // namespace qtplat
