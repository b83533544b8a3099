// The print drivers of CreateDC. Two paint the job as PDF: into the file
// named by the port ("pdf"), or into a temporary file that is handed to a
// CUPS queue when the job ends ("cups"); one paints it as an SVG image into
// the file named by the port ("svg").
#include <cups/cups.h>
#include <strings.h>

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryFile>

#include "platform/kernel.h"
#include "platform/qt/pdf_vectors.h"
#include "platform/qt/print_target.h"
#include "platform/qt/test_seams.h"

namespace qtplat {

bool seams::pdfVectorsThroughQt = false;

namespace {

// Fine enough for exact plots, and within the 16-bit range of logical
// coordinates on every common page.
constexpr int kDotsPerInch = 600;

// A job painted as PDF into a file at the layout given. Qt's engine writes
// its texts into memory, and its lines and figures, unless they are left to
// it, come from a writer of their own; the file gets both when the job ends.
class PdfJob : public PrintTarget {
 public:
  PdfJob(const QPageLayout& layout, QFileDevice& file) : layout_(layout), file_(file) {}
  QPageLayout Layout() const override { return layout_; }
  int Resolution() const override { return kDotsPerInch; }
  bool Begin(QPainter& painter, const QString& name) override {
    // Opened here, so that the writer leaves closing (or committing) it to
    // the job.
    if (!file_.isOpen() && !file_.open(QIODevice::WriteOnly)) return false;
    if (!painted_.open(QIODevice::WriteOnly)) return false;
    writer_ = std::make_unique<QPdfWriter>(&painted_);
    writer_->setResolution(kDotsPerInch);
    writer_->setPageLayout(layout_);
    writer_->setTitle(name);
    writer_->setCreator(QStringLiteral("Draftwright"));
    title_ = name;
    painter_ = &painter;
    if (!seams::pdfVectorsThroughQt)
      vectors_ = std::make_unique<PdfVectors>(layout_.paintRectPixels(kDotsPerInch).size());
    return painter.begin(writer_.get());
  }
  bool NewPage() override {
    if (vectors_) vectors_->EndPage(*painter_);
    return writer_->newPage();
  }
  PdfVectors* Vectors() override { return vectors_.get(); }

 protected:
  const QString& Title() const { return title_; }
  // Writes the file from what was painted; false when that failed.
  bool WriteFile() {
    if (!vectors_) return file_.write(painted_.data()) == painted_.data().size();
    return vectors_->WriteWith(painted_.data(), file_);
  }

 private:
  QPageLayout layout_;
  QFileDevice& file_;
  QBuffer painted_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<PdfVectors> vectors_;
  QPainter* painter_ = nullptr;
  QString title_;
};

// "pdf": the file named by the port, which takes the place of an older one
// only when the job has ended well. The page is Letter, or A4 where the
// profile measures in metric, with a quarter inch all round that is not
// printed, as on a desktop printer.
class PdfFile final : public PdfJob {
 public:
  PdfFile(const QString& path, const QPageLayout& layout) : PdfJob(layout, file_), file_(path) {}
  bool Finish(const std::function<bool()>& keep) override {
    if (WriteFile() && keep()) return file_.commit();
    file_.cancelWriting();
    return false;
  }
  void Abort() override { file_.cancelWriting(); }

 private:
  QSaveFile file_;
};

// "cups": the queue's own page and printable area; the job reaches the
// queue, under its name, only when it has ended well.
class CupsQueue final : public PdfJob {
 public:
  CupsQueue(const QString& queue, const QPageLayout& layout) : PdfJob(layout, file_), queue_(queue.toUtf8()) {}
  bool Finish(const std::function<bool()>& keep) override {
    if (!WriteFile() || !file_.flush() || !keep()) return false;
    return cupsPrintFile(queue_.constData(), QFile::encodeName(file_.fileName()).constData(),
                         Title().toUtf8().constData(), 0, nullptr) > 0;
  }
  void Abort() override {}  // the temporary file goes with the job

 private:
  QTemporaryFile file_;
  QByteArray queue_;
};

std::unique_ptr<PrintTarget> OpenPdfFile(const char*, const char* port) {
  if (!*port) return nullptr;
  const bool metric = GetProfileInt("intl", "iMeasure", 1) == 0;
  const QPageLayout layout(QPageSize(metric ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
                           QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  return std::make_unique<PdfFile>(QString::fromUtf8(port), layout);
}

std::unique_ptr<PrintTarget> OpenCupsQueue(const char* device, const char*) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromUtf8(device));
  if (info.isNull()) return nullptr;
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setResolution(kDotsPerInch);
  return std::make_unique<CupsQueue>(info.printerName(), printer.pageLayout());
}

// "svg": one page of the size the device names in inches, "WIDTHxHEIGHT",
// as an SVG image in the file named by the port, which takes the place of an
// older one only when the job has ended well. Lines and arcs are paths and
// texts are text; the resolution is as fine as keeps the page within the
// range of logical coordinates.
class SvgFile final : public PrintTarget {
 public:
  SvgFile(const QString& path, const QSizeF& inches, int dotsPerInch)
      : file_(path), inches_(inches), dotsPerInch_(dotsPerInch) {}
  QPageLayout Layout() const override {
    return QPageLayout(QPageSize(inches_, QPageSize::Inch, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
  }
  int Resolution() const override { return dotsPerInch_; }
  bool Begin(QPainter& painter, const QString& name) override {
    if (!file_.open(QIODevice::WriteOnly)) return false;
    const QSize dots = Layout().paintRectPixels(dotsPerInch_).size();
    generator_.setOutputDevice(&file_);
    generator_.setResolution(dotsPerInch_);
    generator_.setSize(dots);
    generator_.setViewBox(QRect(QPoint(0, 0), dots));
    generator_.setTitle(name);
    generator_.setDescription(QStringLiteral("Draftwright"));
    return painter.begin(&generator_);
  }
  bool NewPage() override { return false; }  // an image has one page
  bool Finish(const std::function<bool()>& keep) override {
    if (keep()) return file_.commit();
    file_.cancelWriting();
    return false;
  }
  void Abort() override { file_.cancelWriting(); }

 private:
  QSaveFile file_;
  QSvgGenerator generator_;
  QSizeF inches_;
  int dotsPerInch_;
};

std::unique_ptr<PrintTarget> OpenSvgFile(const char* device, const char* port) {
  constexpr double kMaxDots = 30000;  // within 16-bit logical coordinates
  double width = 0, height = 0;
  char end = 0;
  if (!*port || std::sscanf(device, "%lfx%lf%c", &width, &height, &end) != 2) return nullptr;
  if (!(width > 0 && height > 0) || std::max(width, height) > kMaxDots) return nullptr;
  const int dotsPerInch = static_cast<int>(std::clamp(kMaxDots / std::max(width, height), 1.0, double(kDotsPerInch)));
  return std::make_unique<SvgFile>(QString::fromUtf8(port), QSizeF(width, height), dotsPerInch);
}

struct PrintDriver {
  const char* name;
  std::unique_ptr<PrintTarget> (*open)(const char* device, const char* port);
};

// A new driver is one more row.
constexpr PrintDriver kDrivers[] = {
    {"cups", OpenCupsQueue},
    {"pdf", OpenPdfFile},
    {"svg", OpenSvgFile},
    {"png", OpenPngFile},
};

}  // namespace

std::unique_ptr<PrintTarget> OpenPrintTarget(const char* driver, const char* device, const char* port) {
  for (const PrintDriver& d : kDrivers)
    if (strcasecmp(d.name, driver) == 0) return d.open(device, port);
  return nullptr;
}

}  // namespace qtplat
