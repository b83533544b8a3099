// Where a printer DC's pages go: one target per driver of CreateDC.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

namespace qtplat {

class PdfVectors;

// A print job's output. The layout and resolution answer GetDeviceCaps
// before the job starts; the painter draws in dots of the resolution, from
// the top-left corner of the printable area.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  virtual QPageLayout Layout() const = 0;
  virtual int Resolution() const = 0;
  // Starts the job called name with the painter on its first page.
  virtual bool Begin(QPainter& painter, const QString& name) = 0;
  virtual bool NewPage() = 0;
  // Prints or writes the job once the painter has ended; false when that
  // failed. keep is asked once all is written, just before the job is kept
  // (printed, or its file put in place); false drops it as Abort would.
  virtual bool Finish(const std::function<bool()>& keep) = 0;
  // Drops a job that has begun (its painter has ended): nothing is printed
  // or written.
  virtual void Abort() = 0;
  // Where a PDF job's lines and figures go instead of the painter, once it
  // has begun; nullptr for the painter.
  virtual PdfVectors* Vectors() { return nullptr; }
  // The narrowest pen in dots: an image's are a dot wide at least, as on a
  // screen, where a painter fades a narrower one.
  virtual double NarrowestPen() const { return 0.0; }
};

// The "png" driver's target (png_target.cpp).
std::unique_ptr<PrintTarget> OpenPngFile(const char* device, const char* port);

// The target of a driver for a device and port; nullptr for an unknown
// driver or a device or port it cannot use.
std::unique_ptr<PrintTarget> OpenPrintTarget(const char* driver, const char* device, const char* port);

}  // namespace qtplat
