// Printer device contexts: CreateDC, the escapes of a print job, and the
// drawing calls on its pages, as vectors in dots of the printer.
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <unordered_map>

#include "platform/qt/gdi_internal.h"
#include "platform/qt/pdf_vectors.h"
#include "platform/qt/print_target.h"
#include "platform/qt/test_seams.h"

namespace qtplat {

// A pen made from a DC's, and the PDF operators that set it up.
struct PrintPen {
  QPen pen;
  std::string state;
};
// The DC's pen and scale that a print pen is made from.
struct PenKey {
  PenData data;
  double scale;
  bool operator==(const PenKey&) const = default;
};
struct PenKeyHash {
  size_t operator()(const PenKey& key) const {
    const size_t parts = static_cast<size_t>(key.data.style) * 0x9E3779B1u ^ static_cast<size_t>(key.data.width) << 8 ^
                         static_cast<size_t>(key.data.color) << 24;
    return parts ^ std::hash<double>()(key.scale);
  }
};

struct PrintJob {
  enum class State { Ready, Printing, Ended, Stopped };

  HDC handle = 0;
  std::unique_ptr<PrintTarget> target;
  QPainter painter;
  AbortProcedure abort = nullptr;
  State state = State::Ready;
  bool pageEnded = false;  // after NEWFRAME: the next drawing starts a page
  int untilAbortCheck = 0;
  // The pens made from the DC's, for the next calls with the same ones:
  // drawings change between a few dozen pens all the time.
  std::unordered_map<PenKey, PrintPen, PenKeyHash> pens;
  PenKey lastKey{{}, -1.0};
  const PrintPen* lastPen = nullptr;
};

namespace {

// Drawing calls between two calls of the abort procedure: often enough that
// a cancel takes effect at once, seldom enough to cost nothing.
constexpr int kAbortInterval = 256;
// A pen of width 0 draws one dot of a 300-dots-per-inch printer.
constexpr double kHairlineInches = 1.0 / 300.0;
constexpr double kScreenDotsPerInch = 96.0;

// Asks the abort procedure whether the job goes on; a job stopped here
// prints nothing.
bool GoesOn(PrintJob& job) {
  if (!job.abort || job.abort(job.handle, 0)) return true;
  if (job.state == PrintJob::State::Printing) {
    job.state = PrintJob::State::Stopped;
    if (job.painter.isActive()) job.painter.end();
    job.target->Abort();
  }
  return false;
}

// The page's painter while the job prints, or nullptr: before STARTDOC,
// after ENDDOC, or once the job has stopped. Every so many calls the abort
// procedure is asked first.
QPainter* Page(DeviceContext& dc) {
  PrintJob& job = *dc.print;
  if (job.state != PrintJob::State::Printing) return nullptr;
  if (--job.untilAbortCheck <= 0) {
    job.untilAbortCheck = kAbortInterval;
    if (!GoesOn(job)) return nullptr;
  }
  if (job.pageEnded) {
    job.pageEnded = false;
    job.target->NewPage();
  }
  return &job.painter;
}

// The DC's pen in dots: its width exact, a thin pen one hairline wide, and
// dashes as long on paper as on a screen.
QPen MakePrintPen(const DeviceContext& dc) {
  QPen pen = MakePen(dc);
  const double scale = std::fabs(dc.scaleX);
  const double hairline = std::max(kHairlineInches * dc.print->target->Resolution(), dc.print->target->NarrowestPen());
  const double width = DevicePenWidth(dc) == 0 ? hairline : std::max(dc.penData.width * scale, hairline);
  if (pen.style() == Qt::CustomDashLine) {
    // The runs are in pen widths, and were made for a one-pixel pen.
    QList<qreal> runs = pen.dashPattern();
    for (qreal& run : runs) run *= DotsPerScreenPixel(dc) / width;
    pen.setDashPattern(runs);
  }
  pen.setWidthF(width);
  return pen;
}

const PrintPen& PenOf(const DeviceContext& dc) {
  // Enough for any drawing's pens; a drawing of more starts afresh.
  constexpr size_t kMostPens = 4096;
  PrintJob& job = *dc.print;
  const PenKey key{dc.penData, std::fabs(dc.scaleX)};
  if (job.lastPen && job.lastKey == key) return *job.lastPen;
  auto found = job.pens.find(key);
  if (found == job.pens.end()) {
    if (job.pens.size() >= kMostPens) job.pens.clear();
    PrintPen made{MakePrintPen(dc), {}};
    made.state = PdfVectors::StrokeState(made.pen);
    found = job.pens.emplace(key, std::move(made)).first;
  }
  job.lastKey = key;
  job.lastPen = &found->second;
  return found->second;
}

QPointF DotOf(const DeviceContext& dc, int x, int y) { return QPointF(DeviceX(dc, x), DeviceY(dc, y)); }

// The box between two corners, whatever their order; an inside-frame pen
// keeps within it.
QRectF BoxOf(const DeviceContext& dc, int left, int top, int right, int bottom) {
  QRectF box = QRectF(DotOf(dc, left, top), DotOf(dc, right, bottom)).normalized();
  if (dc.penData.style == PS_INSIDEFRAME) {
    const double inset = PenOf(dc).pen.widthF() / 2.0;
    box.adjust(inset, inset, -inset, -inset);
  }
  return box;
}

// The ellipse's parameter, in degrees as QPainterPath takes it, where the
// ray from its centre through the point crosses it.
double ParameterOf(const QRectF& ellipse, const QPointF& point) {
  const QPointF centre = ellipse.center();
  const double angle = std::atan2(centre.y() - point.y(), point.x() - centre.x());
  const double a = ellipse.width() / 2.0, b = ellipse.height() / 2.0;
  const double parameter = a > 0.0 && b > 0.0 ? std::atan2(a * std::sin(angle), b * std::cos(angle)) : angle;
  return parameter * 180.0 / std::numbers::pi;
}

// Draws on the page with the DC's pen, and its brush when withBrush: through
// the painter, or as PDF of the job's own when it writes its vectors.
template <class Draw, class Write>
BOOL DrawFigure(DeviceContext& dc, bool withBrush, Draw draw, Write write) {
  QPainter* painter = Page(dc);
  if (!painter) return TRUE;
  const PrintPen& pen = PenOf(dc);
  if (PdfVectors* vectors = dc.print->target->Vectors()) {
    vectors->SetStroke(pen.state, pen.pen.widthF());
    vectors->SetFill(withBrush && !dc.brushData.hollow, ColorOf(dc.brushData.color));
    write(*vectors);
  } else {
    painter->setPen(pen.pen);
    painter->setBrush(withBrush ? MakeBrush(dc) : QBrush(Qt::NoBrush));
    draw(*painter);
  }
  return TRUE;
}

// A closed figure drawn by the painter as draw does, or written as its path.
template <class Draw>
BOOL DrawClosedFigure(DeviceContext& dc, Draw draw, void (QPainterPath::*add)(const QRectF&), const QRectF& box) {
  return DrawFigure(dc, true, draw, [&](PdfVectors& vectors) {
    QPainterPath path;
    (path.*add)(box);
    vectors.Figure(path);
  });
}

}  // namespace

int PrintDeviceCaps(const DeviceContext& dc, int index) {
  const PrintTarget& target = *dc.print->target;
  const int resolution = target.Resolution();
  switch (index) {
    case HORZRES: return target.Layout().paintRectPixels(resolution).width();
    case VERTRES: return target.Layout().paintRectPixels(resolution).height();
    case LOGPIXELSX:
    case LOGPIXELSY: return resolution;
    default: return 0;
  }
}

double PrinterDotsPerScreenPixel(const DeviceContext& dc) {
  return dc.print->target->Resolution() / kScreenDotsPerInch;
}

BOOL PrintLineTo(DeviceContext& dc, int x, int y) {
  const QPointF from = DotOf(dc, dc.currentX, dc.currentY), to = DotOf(dc, x, y);
  dc.currentX = x;
  dc.currentY = y;
  if (dc.penData.style == PS_NULL) return TRUE;
  return DrawFigure(
      dc, false, [&](QPainter& painter) { painter.drawLine(from, to); },
      [&](PdfVectors& vectors) { vectors.Line(from, to); });
}

BOOL PrintArc(DeviceContext& dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (dc.penData.style == PS_NULL) return TRUE;
  const QRectF box = BoxOf(dc, left, top, right, bottom);
  const double start = ParameterOf(box, DotOf(dc, x1, y1));
  double sweep = std::fmod(ParameterOf(box, DotOf(dc, x2, y2)) - start + 360.0, 360.0);
  if (sweep <= 0.0) sweep = 360.0;  // equal rays: the whole ellipse
  QPainterPath path;
  path.arcMoveTo(box, start);
  path.arcTo(box, start, sweep);
  return DrawFigure(
      dc, false, [&](QPainter& painter) { painter.drawPath(path); },
      [&](PdfVectors& vectors) { vectors.Figure(path); });
}

BOOL PrintEllipse(DeviceContext& dc, int left, int top, int right, int bottom) {
  const QRectF box = BoxOf(dc, left, top, right, bottom);
  return DrawClosedFigure(
      dc, [&](QPainter& painter) { painter.drawEllipse(box); }, &QPainterPath::addEllipse, box);
}

BOOL PrintRectangle(DeviceContext& dc, int left, int top, int right, int bottom) {
  const QRectF box = BoxOf(dc, left, top, right, bottom);
  return DrawClosedFigure(
      dc, [&](QPainter& painter) { painter.drawRect(box); }, &QPainterPath::addRect, box);
}

void PrintText(DeviceContext& dc, const QTransform& place, const QRect& cell, QPoint origin, const QFont& font,
               const QString& text) {
  QPainter* painter = Page(dc);
  if (!painter) return;
  if (PdfVectors* vectors = dc.print->target->Vectors()) {
    // The glyphs may reach beyond their cell, by far less than its height.
    const int reach = std::abs(cell.height()) / 4 + 1;
    vectors->BeforePainting(*painter, place.mapRect(QRectF(cell.adjusted(-reach, -reach, reach, reach))));
  }
  painter->setTransform(place);
  if (dc.bkMode == OPAQUE) painter->fillRect(cell, ColorOf(dc.bkColor));
  painter->setFont(font);
  painter->setPen(ColorOf(dc.textColor));
  painter->drawText(origin, text);
  painter->resetTransform();
}

}  // namespace qtplat

using namespace qtplat;

void (*seams::printPageWriting)() = nullptr;

HDC CreateDC(const char* driver, const char* device, const char* port, const void*) {
  if (!driver || !device || !port) return 0;
  std::unique_ptr<PrintTarget> target = OpenPrintTarget(driver, device, port);
  if (!target) return 0;
  auto job = std::make_unique<PrintJob>();
  job->target = std::move(target);
  job->untilAbortCheck = kAbortInterval;
  PrintJob* print = job.get();
  auto dc = std::make_unique<DeviceContext>();
  dc->print = job.release();
  const HDC handle = AddDC(std::move(dc));
  print->handle = handle;
  return handle;
}

BOOL DeleteDC(HDC handle) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !dc->print) return FALSE;
  std::unique_ptr<PrintJob> job(dc->print);
  if (job->state == PrintJob::State::Printing) {
    job->painter.end();
    job->target->Abort();
  }
  dcTable[handle - kFirstDc].reset();
  return TRUE;
}

int Escape(HDC handle, int escape, int count, const void* inData, void*) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !dc->print) return 0;
  PrintJob& job = *dc->print;
  using State = PrintJob::State;
  switch (escape) {
    case SETABORTPROC: job.abort = reinterpret_cast<AbortProcedure>(const_cast<void*>(inData)); return 1;
    case STARTDOC: {
      if (job.state != State::Ready) return SP_ERROR;
      const char* name = static_cast<const char*>(inData);
      const QString title =
          name ? QString::fromUtf8(name, static_cast<qsizetype>(strnlen(name, static_cast<size_t>(std::max(count, 0)))))
               : QString();
      if (!job.target->Begin(job.painter, title)) {
        job.state = State::Ended;
        return SP_ERROR;
      }
      job.state = State::Printing;
      return 1;
    }
    case NEWFRAME:
      if (job.state != State::Printing) return job.state == State::Stopped ? SP_APPABORT : SP_ERROR;
      if (!GoesOn(job)) return SP_APPABORT;
      job.pageEnded = true;
      return 1;
    case ENDDOC: {
      if (job.state != State::Printing) return SP_ERROR;
      if (seams::printPageWriting) seams::printPageWriting();
      if (PdfVectors* vectors = job.target->Vectors()) vectors->EndPage(job.painter);
      const bool painted = job.painter.end();
      if (!painted) {
        job.state = State::Ended;
        job.target->Abort();
        return SP_ERROR;
      }
      // Writing the page of a large drawing takes a while, and a cancel
      // meanwhile waits in the queue: it is taken before the job is kept.
      const bool finished = job.target->Finish([&job] { return GoesOn(job); });
      if (job.state == State::Stopped) return SP_APPABORT;
      job.state = State::Ended;
      return finished ? 1 : SP_ERROR;
    }
    default: return 0;
  }
}
