// The lines and figures of a PDF print job, written as PDF page content of
// their own rather than through Qt's PDF engine, which costs many times as
// much per element and compresses a page only once it has ended. Qt's
// engine still draws the texts: where vectors must lie under a text, the
// painter draws a one-dot marker image, and when the job ends the vectors
// drawn before that point replace the marker's image in Qt's file as a form.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qtplat {

class PdfVectors {
 public:
  // Over a page of the size given, in the painter's dots.
  explicit PdfVectors(const QSizeF& page);
  ~PdfVectors();
  PdfVectors(const PdfVectors&) = delete;
  PdfVectors& operator=(const PdfVectors&) = delete;

  // The operators that set up the pen's stroke; drawing with it takes them
  // from here, made once for each pen.
  static std::string StrokeState(const QPen& pen);
  // The stroke and fill of what follows: the operators of StrokeState, or
  // empty for no stroke, and the pen's width in dots; a fill colour, or none.
  void SetStroke(const std::string& state, double width);
  void SetFill(bool fill, QColor color = QColor());

  // A segment stroked on its own: its dashes start at from.
  void Line(QPointF from, QPointF to);
  // A closed or open figure, filled and stroked as set.
  void Figure(const QPainterPath& path);

  // Before the painter draws over area (in dots), what was written so far
  // that may lie under it is placed there first.
  void BeforePainting(QPainter& painter, const QRectF& area);
  // Places what is left of the page, before the painter ends it.
  void EndPage(QPainter& painter);

  // Qt's finished file, with what was placed at each marker, as an update
  // at its end; false when the file is not what the markers made.
  bool WriteWith(const QByteArray& qtFile, QIODevice& out);

 private:
  class Zip;
  void Mark(const QRectF& box);
  bool Overlaps(const QRectF& box) const;
  void Place(QPainter& painter);
  void BeginOperators();
  void ApplyState();
  void EndPath();
  void Point(QPointF point, const char* op);
  void Spill(bool finish);

  QSizeF page_;
  std::unique_ptr<Zip> zip_;
  // The current chunk's operators not yet handed to the compressor, and the
  // number of chunks placed.
  bool open_ = false;
  std::string raw_;
  size_t placed_ = 0;
  std::string stroke_, appliedStroke_;
  double reach_ = 0.0;  // how far the stroke inks beyond its path, in dots
  bool fill_ = false, fillApplied_ = false;
  std::string fillState_, appliedFill_;
  bool pathOpen_ = false;  // segments waiting for their stroke
  bool stateApplied_ = false;
  // Where the current chunk has drawn: a coarse grid of cells stamped with
  // the chunk's serial, and the boxes too big for it.
  std::vector<uint32_t> cells_;
  uint32_t serial_ = 1;
  std::vector<QRectF> wide_;
  bool everywhere_ = false;
};

}  // namespace qtplat
