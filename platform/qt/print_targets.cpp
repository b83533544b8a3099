// The print drivers of CreateDC. Each paints the job as PDF: into the file
// named by the port ("pdf"), or into a temporary file that is handed to a
// CUPS queue when the job ends ("cups").
#include <cups/cups.h>
#include <strings.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include "platform/kernel.h"
#include "platform/qt/print_target.h"

namespace qtplat {
namespace {

// Fine enough for exact plots, and within the 16-bit range of logical
// coordinates on every common page.
constexpr int kDotsPerInch = 600;

// A job painted as PDF into a file at the layout given.
class PdfJob : public PrintTarget {
 public:
  PdfJob(const QPageLayout& layout, QFileDevice& file) : layout_(layout), file_(file) {}
  QPageLayout Layout() const override { return layout_; }
  int Resolution() const override { return kDotsPerInch; }
  bool Begin(QPainter& painter, const QString& name) override {
    // Opened here, so that the writer leaves closing (or committing) it to
    // the job.
    if (!file_.isOpen() && !file_.open(QIODevice::WriteOnly)) return false;
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(kDotsPerInch);
    writer_->setPageLayout(layout_);
    writer_->setTitle(name);
    writer_->setCreator(QStringLiteral("Draftwright"));
    title_ = name;
    return painter.begin(writer_.get());
  }
  bool NewPage() override { return writer_->newPage(); }

 protected:
  const QString& Title() const { return title_; }

 private:
  QPageLayout layout_;
  QFileDevice& file_;
  std::unique_ptr<QPdfWriter> writer_;
  QString title_;
};

// "pdf": the file named by the port, which takes the place of an older one
// only when the job has ended well. The page is Letter, or A4 where the
// profile measures in metric, with a quarter inch all round that is not
// printed, as on a desktop printer.
class PdfFile final : public PdfJob {
 public:
  PdfFile(const QString& path, const QPageLayout& layout) : PdfJob(layout, file_), file_(path) {}
  bool Finish() override { return file_.commit(); }
  void Abort() override { file_.cancelWriting(); }

 private:
  QSaveFile file_;
};

// "cups": the queue's own page and printable area; the job reaches the
// queue, under its name, only when it has ended well.
class CupsQueue final : public PdfJob {
 public:
  CupsQueue(const QString& queue, const QPageLayout& layout) : PdfJob(layout, file_), queue_(queue.toUtf8()) {}
  bool Finish() override {
    if (!file_.flush()) return false;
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

struct PrintDriver {
  const char* name;
  std::unique_ptr<PrintTarget> (*open)(const char* device, const char* port);
};

// A new driver is one more row.
constexpr PrintDriver kDrivers[] = {
    {"cups", OpenCupsQueue},
    {"pdf", OpenPdfFile},
};

}  // namespace

std::unique_ptr<PrintTarget> OpenPrintTarget(const char* driver, const char* device, const char* port) {
  for (const PrintDriver& d : kDrivers)
    if (strcasecmp(d.name, driver) == 0) return d.open(device, port);
  return nullptr;
}

}  // namespace qtplat
