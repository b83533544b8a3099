// The "png" print driver: one page, of the size the device names in inches
// at the resolution it names, "WIDTHxHEIGHT@DOTS", painted without
// anti-aliasing onto a white image that is written as PNG into the file
// named by the port, in the place of an older one only when the job has
// ended well.
#include <QImage>
#include <QPageSize>
#include <QSaveFile>
#include <cstdio>
#include <functional>

#include "platform/qt/print_target.h"

namespace qtplat {

namespace {

// Within the range of 16-bit logical coordinates.
constexpr double kMostDots = 32767;

class PngFile final : public PrintTarget {
 public:
  PngFile(const QString& path, const QSizeF& inches, int dotsPerInch)
      : file_(path), inches_(inches), dotsPerInch_(dotsPerInch) {}
  QPageLayout Layout() const override {
    return QPageLayout(QPageSize(inches_, QPageSize::Inch, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
  }
  int Resolution() const override { return dotsPerInch_; }
  bool Begin(QPainter& painter, const QString& name) override {
    const QSize dots = Layout().paintRectPixels(dotsPerInch_).size();
    image_ = QImage(dots, QImage::Format_RGB32);
    if (image_.isNull() || !file_.open(QIODevice::WriteOnly)) return false;
    image_.fill(Qt::white);
    // A dot is 1/dpi of an inch: 39.37 of them to the metre.
    const int dotsPerMetre = static_cast<int>(dotsPerInch_ / 0.0254 + 0.5);
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.setText(QStringLiteral("Title"), name);
    image_.setText(QStringLiteral("Software"), QStringLiteral("Draftwright"));
    if (!painter.begin(&image_)) return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    return true;
  }
  bool NewPage() override { return false; }  // an image has one page
  double NarrowestPen() const override { return 1.0; }
  bool Finish(const std::function<bool()>& keep) override {
    if (image_.save(&file_, "PNG") && keep()) return file_.commit();
    file_.cancelWriting();
    return false;
  }
  void Abort() override { file_.cancelWriting(); }

 private:
  QSaveFile file_;
  QImage image_;
  QSizeF inches_;
  int dotsPerInch_;
};

}  // namespace

std::unique_ptr<PrintTarget> OpenPngFile(const char* device, const char* port) {
  double width = 0, height = 0;
  int dotsPerInch = 0;
  char end = 0;
  if (!*port || std::sscanf(device, "%lfx%lf@%d%c", &width, &height, &dotsPerInch, &end) != 3) return nullptr;
  if (!(width > 0 && height > 0) || dotsPerInch <= 0) return nullptr;
  if (!(width * dotsPerInch <= kMostDots && height * dotsPerInch <= kMostDots)) return nullptr;
  return std::make_unique<PngFile>(QString::fromUtf8(port), QSizeF(width, height), dotsPerInch);
}

}  // namespace qtplat
