// Fonts, text output and text metrics.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/qt/cp1252.h"
#include "platform/qt/gdi_internal.h"
#include "platform/qt/raster_bands.h"

namespace qtplat {

QString TextFromBytes(const char* text, int count) {
  if (!text || count <= 0) return QString();
  return Cp1252ToQt(text, static_cast<size_t>(count));
}

// A glyph as the surface's painter draws it upright at a whole-pixel pen
// position: the runs of pixels it sets, from the pen position on the
// baseline. Without antialiasing these are the same wherever it is drawn.
// A glyph whose pixels are not plainly set or left, or that draws otherwise
// at another position, is not exact and is left to the painter.
struct GlyphSpan {
  int dx, dy, length;
};
struct GlyphMask {
  bool exact = false;
  std::vector<GlyphSpan> spans;
  // The box of the spans, from the pen position: x from left up to, not
  // including, right; y from top to bottom.
  int left = 0, right = 0, top = 0, bottom = 0;
};

namespace {

// Stock raster fonts keep their pixel size on every mapping (on a printer,
// the size those pixels have on a screen).
constexpr int kRasterCellHeight = 16;

// A Latin-1 character's glyph in a face and its advance in whole pixels;
// glyph 0 where the face has none, and kUnknownGlyph until the face is
// asked (no face has that many glyphs).
constexpr quint32 kUnknownGlyph = 0xFFFFFFFFu;
struct LatinGlyph {
  quint32 glyph = kUnknownGlyph;
  int advance = 0;
};

struct ResolvedFont {
  QFont font;
  QFontMetrics metrics{QFont()};
  QRawFont raw;  // the face itself, for texts that need no shaping
  bool rawValid = false;
  int ascent = 0, descent = 0, leading = 0, pixelSize = 0;
  int averageWidth = 0, maxWidth = 0;
  bool fixedPitch = false;
  // Filled as the characters come up, so that a text of them is laid out
  // without asking the face again.
  mutable std::array<LatinGlyph, 256> latin{};
  // The face's run of glyphs, given each text's glyphs to draw in turn.
  mutable QGlyphRun run;
  // The masks of the glyphs drawn so far, by glyph and turn (MaskKey), and
  // the last one found in each slot of a small table by key, which spares
  // most searches.
  mutable std::unordered_map<uint64_t, GlyphMask> masks;
  static constexpr size_t kRecentMasks = 256;
  mutable std::array<std::pair<uint64_t, const GlyphMask*>, kRecentMasks> recentMasks{};
};

// The turns of the device by whole quarter turns, as the linear part of a
// transform: 0 upright, then as QTransform::rotate turns by 90, 180 and 270
// degrees. Their entries are 0 and 1 alone, so whole-pixel points map to
// whole pixels exactly.
struct QuarterTurn {
  int m11, m12, m21, m22;
  QPoint Map(int x, int y) const { return QPoint(m11 * x + m21 * y, m12 * x + m22 * y); }
  QTransform At(QPoint origin) const { return QTransform(m11, m12, m21, m22, origin.x(), origin.y()); }
};
constexpr QuarterTurn kQuarterTurns[4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};

// Which quarter turn the transform makes, or -1 when it makes none exactly.
int QuarterTurnOf(const QTransform& transform) {
  if (transform.type() > QTransform::TxRotate) return -1;
  for (int q = 0; q < 4; ++q) {
    const QuarterTurn& turn = kQuarterTurns[q];
    if (transform.m11() == turn.m11 && transform.m12() == turn.m12 && transform.m21() == turn.m21 &&
        transform.m22() == turn.m22)
      return q;
  }
  return -1;
}

uint64_t MaskKey(quint32 glyph, int quarter) { return uint64_t{glyph} << 2 | static_cast<uint64_t>(quarter); }

// Off only while a test has the painter draw every text, to compare.
bool glyphMasksUsed = true;

QString FaceOf(const LOGFONT& logfont) {
  int length = static_cast<int>(strnlen(logfont.lfFaceName, LF_FACESIZE));
  QString face = TextFromBytes(logfont.lfFaceName, length);
  return face.isEmpty() ? QStringLiteral("Liberation Sans") : face;
}

QFont BaseFont(const LOGFONT& logfont) {
  QFont font(FaceOf(logfont));
  font.setStyleStrategy(QFont::NoAntialias);
  int weight = logfont.lfWeight <= 0 ? FW_NORMAL : std::min<int>(logfont.lfWeight, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(logfont.lfItalic != 0);
  font.setUnderline(logfont.lfUnderline != 0);
  font.setStrikeOut(logfont.lfStrikeOut != 0);
  font.setKerning(false);
  return font;
}

// The pixel size that gives a cell of the wanted height: cells of outline
// fonts are taller than their nominal size by the face's own proportion.
int PixelSizeForCell(QFont font, int cell) {
  constexpr int kProbe = 200;
  font.setPixelSize(kProbe);
  QFontMetricsF metrics(font);
  double proportion = (metrics.ascent() + metrics.descent()) / kProbe;
  if (!(proportion > 0.0)) return cell;
  return std::max(1, static_cast<int>(std::lround(cell / proportion)));
}

ResolvedFont Resolve(const LOGFONT& logfont, int deviceHeight, int deviceWidth) {
  ResolvedFont resolved;
  QFont font = BaseFont(logfont);
  int pixelSize = deviceHeight < 0 ? -deviceHeight : PixelSizeForCell(font, deviceHeight);
  font.setPixelSize(std::clamp(pixelSize, 1, 0x7FFF));
  if (deviceWidth > 0) {
    QFontMetricsF natural(font);
    double average = natural.averageCharWidth();
    if (average > 0.0)
      font.setStretch(std::clamp(static_cast<int>(std::lround(deviceWidth * 100.0 / average)), 1, 4000));
  }
  QFontMetrics metrics(font);
  resolved.font = font;
  resolved.metrics = metrics;
  // A face's own glyphs follow neither a stretch nor the underline and
  // strike-out lines: text in such a font is shaped.
  if (deviceWidth <= 0 && !font.underline() && !font.strikeOut()) {
    resolved.raw = QRawFont::fromFont(font);
    resolved.rawValid = resolved.raw.isValid();
    resolved.run.setRawFont(resolved.raw);
  }
  resolved.ascent = metrics.ascent();
  resolved.descent = metrics.descent();
  resolved.leading = metrics.leading();
  resolved.pixelSize = font.pixelSize();
  resolved.averageWidth = metrics.averageCharWidth();
  resolved.maxWidth = metrics.maxWidth();
  resolved.fixedPitch = QFontInfo(font).fixedPitch();
  return resolved;
}

// A text laid out in a font. Texts whose every character the face has, one
// glyph each, are laid out glyph by glyph from the face's own advances,
// which is much quicker than shaping; others are shaped when drawn.
struct LaidOutText {
  const ResolvedFont* font = nullptr;
  std::string bytes;  // as the program gave them
  QString text;       // for shaping; left empty for ASCII drawn by its glyphs
  int width = 0;      // device pixels
  bool byGlyphs = false;
  QList<quint32> glyphs;
  QList<QPointF> positions;  // along the baseline, from the start
};
LaidOutText lastLaidOut;
void ForgetWidths() { lastLaidOut = LaidOutText{}; }

// What a resolved font depends on: the record less its size and turn, and
// the size on the device.
using FontKey = std::array<char, sizeof(LOGFONT) - 8 + 2 * sizeof(int)>;

struct FontKeyHash {
  size_t operator()(const FontKey& key) const { return std::hash<std::string_view>()({key.data(), key.size()}); }
};

// How big a DC's font comes out: the DC's scale and its device's dots per
// pixel of a screen, on the device, or in the window's pixels for what the
// program measures, which at any pixel ratio is what it is at 1.
struct FontScale {
  double x, y, dots;
};
inline FontScale DrawnScale(const DeviceContext& dc) { return {dc.scaleX, dc.scaleY, DotsPerScreenPixel(dc)}; }
inline FontScale MeasuredScale(const DeviceContext& dc) {
  if (dc.ratio == 1.0) return DrawnScale(dc);
  return {dc.scaleX / dc.ratio, dc.scaleY / dc.ratio, DotsPerScreenPixel(dc) / dc.ratio};
}

// The resolved font of a font at a scale.
const ResolvedFont& ResolvedFor(const FontData& fontData, const FontScale& scale);

// A text is measured, its metrics read and then drawn with one font, and
// the texts of a drawing take turns among a few fonts: the last lookups
// are kept by the font's serial, which with the scale says what it gives,
// each with the font's metrics once they are asked for. A font's serial is
// never reused.
struct FontLookup {
  uint64_t serial = 0;
  double scaleX = 0.0, scaleY = 0.0, dots = 0.0;
  const ResolvedFont* font = nullptr;
  bool measured = false;
  TEXTMETRIC metrics{};
};
// The lookups of fonts drawn, then those of fonts measured at a pixel ratio
// above 1, whose scale differs.
constexpr size_t kFontLookups = 16;
std::array<FontLookup, 2 * kFontLookups> fontLookups{};

[[gnu::noinline]] FontLookup& LookUpAnew(const FontData& fontData, const FontScale& scale, FontLookup& lookup) {
  const ResolvedFont* font = &ResolvedFor(fontData, scale);
  lookup = FontLookup{fontData.serial, scale.x, scale.y, scale.dots, font};
  return lookup;
}

// Every text call looks its font up, most of them finding it at once.
inline FontLookup& LookupAt(const FontData& fontData, const FontScale& scale, size_t first) {
  FontLookup& lookup = fontLookups[first + fontData.serial % kFontLookups];
  if (lookup.font && lookup.serial == fontData.serial && lookup.scaleX == scale.x && lookup.scaleY == scale.y &&
      lookup.dots == scale.dots) [[likely]]
    return lookup;
  return LookUpAnew(fontData, scale, lookup);
}
inline FontLookup& LookupFor(const DeviceContext& dc) { return LookupAt(dc.fontData, DrawnScale(dc), 0); }
inline FontLookup& MeasuredLookupFor(const DeviceContext& dc) {
  return LookupAt(dc.fontData, MeasuredScale(dc), dc.ratio == 1.0 ? 0 : kFontLookups);
}

inline const ResolvedFont& FontFor(const DeviceContext& dc) { return *LookupFor(dc).font; }

// Fonts are resolved per device size and kept, since elements make a new
// font for every draw. Texts drawn one after another mostly share a font,
// so the last one found is tried first.
const ResolvedFont& ResolvedFor(const FontData& fontData, const FontScale& scale) {
  static std::unordered_map<FontKey, ResolvedFont, FontKeyHash> cache;
  static FontKey lastKey{};
  static const ResolvedFont* last = nullptr;
  const LOGFONT& logfont = fontData.logfont;
  int height, width = 0;
  const int defaultHeight = ToPixel(kRasterCellHeight * scale.dots);
  if (fontData.raster) {
    height = defaultHeight;
  } else {
    double scaled = logfont.lfHeight * std::fabs(scale.y);
    height = logfont.lfHeight == 0 ? defaultHeight : std::clamp(ToPixel(scaled), -0x7FFF, 0x7FFF);
    if (height == 0) height = logfont.lfHeight < 0 ? -1 : 1;
    width = std::clamp(ToPixel(logfont.lfWidth * std::fabs(scale.x)), 0, 0x7FFF);
  }
  FontKey key;
  std::memcpy(key.data(), &logfont.lfWeight, sizeof(LOGFONT) - 8);
  std::memcpy(key.data() + sizeof(LOGFONT) - 8, &height, sizeof height);
  std::memcpy(key.data() + sizeof(LOGFONT) - 8 + sizeof height, &width, sizeof width);
  if (!last || key != lastKey) {
    auto found = cache.find(key);
    if (found == cache.end()) {
      if (cache.size() > 512) {
        WaitForAnySurface();  // recorded texts refer to the fonts' glyph masks
        cache.clear();
        fontLookups.fill(FontLookup{});
        ForgetWidths();
      }
      found = cache.emplace(key, Resolve(logfont, height, width)).first;
    }
    lastKey = key;
    last = &found->second;
  }
  return *last;
}

// Asks the face for the glyph and advance of a Latin-1 character.
void LearnLatinGlyph(const ResolvedFont& font, char16_t c, LatinGlyph& entry) {
  const QList<quint32> glyphs = font.raw.glyphIndexesForString(QString(QChar(c)));
  entry = LatinGlyph{0, 0};
  if (glyphs.size() == 1 && glyphs[0] != 0 && glyphs[0] != kUnknownGlyph) {
    entry.glyph = glyphs[0];
    entry.advance = static_cast<int>(std::round(font.raw.advancesForGlyphIndexes(glyphs)[0].x()));
  }
}

// The glyph and advance of a Latin-1 character, looked up once per font.
inline LatinGlyph LatinGlyphOf(const ResolvedFont& font, char16_t c) {
  LatinGlyph& entry = font.latin[c];
  if (entry.glyph == kUnknownGlyph) [[unlikely]]
    LearnLatinGlyph(font, c, entry);
  return entry;
}

char16_t CodeOf(char byte) { return static_cast<unsigned char>(byte); }
char16_t CodeOf(QChar c) { return c.unicode(); }

// Lays out a text of characters below limit (ASCII bytes, or Qt's Latin-1
// characters) from the font's table; false when a character lies outside it
// or the face has no glyph for one.
template <char16_t limit, class Character>
bool LayOutLatin(const ResolvedFont& font, const Character* text, qsizetype n, LaidOutText& out) {
  // Texts one after another are mostly of a length.
  if (out.glyphs.size() != n) out.glyphs.resize(n);
  if (out.positions.size() != n) out.positions.resize(n);
  // Written through their data, which the lists own alone.
  quint32* glyphs = out.glyphs.data();
  QPointF* positions = out.positions.data();
  int x = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = CodeOf(text[i]);
    if (c >= limit) return false;
    const LatinGlyph glyph = LatinGlyphOf(font, c);
    if (glyph.glyph == 0) return false;
    glyphs[i] = glyph.glyph;
    positions[i] = QPointF(x, 0.0);
    x += glyph.advance;
  }
  out.width = x;
  return true;
}

// Lays out the bytes of out that are not plain ASCII in the face: as
// Latin-1 from the table, glyph by glyph from the face, or shaped.
[[gnu::noinline]] void LayOutOther(const ResolvedFont& font, LaidOutText& out) {
  out.text = TextFromBytes(out.bytes.data(), static_cast<int>(out.bytes.size()));
  const QString& text = out.text;
  if (!font.rawValid || text.isEmpty()) {
    out.byGlyphs = false;
  } else if (LayOutLatin<0x100>(font, text.constData(), text.size(), out)) {
    out.byGlyphs = true;
    return;
  } else {
    out.glyphs = font.raw.glyphIndexesForString(text);
    out.byGlyphs = out.glyphs.size() == text.size() &&
                   std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate() || c.isMark(); }) &&
                   std::find(out.glyphs.begin(), out.glyphs.end(), 0u) == out.glyphs.end();
  }
  if (!out.byGlyphs) {
    out.width = font.metrics.horizontalAdvance(text);
    return;
  }
  const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(out.glyphs);
  out.positions.resize(advances.size());
  double x = 0.0;
  for (qsizetype i = 0; i < advances.size(); ++i) {
    out.positions[i] = QPointF(x, 0.0);
    x += std::round(advances[i].x());
  }
  out.width = static_cast<int>(x);
}

// Whether kept holds the n bytes; short texts are compared more quickly
// here than by a call.
bool SameBytes(const std::string& kept, const char* bytes, size_t n) {
  if (kept.size() != n) return false;
  const char* k = kept.data();
  auto word = [](const char* at) {
    uint32_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  };
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    if (word(k + i) != word(bytes + i)) return false;
  for (; i < n; ++i)
    if (k[i] != bytes[i]) return false;
  return true;
}

// Lays the text out in the font, as the last layout.
const LaidOutText& LayOutAnew(const ResolvedFont& font, const char* bytes, int count) {
  LaidOutText& last = lastLaidOut;
  last.font = &font;
  last.bytes.assign(bytes, static_cast<size_t>(count));
  // ASCII laid out from the table is drawn by its glyphs alone, and needs no
  // Qt text.
  if (font.rawValid && LayOutLatin<0x80>(font, bytes, count, last)) {
    if (!last.text.isEmpty()) last.text.clear();
    last.byGlyphs = true;
    return last;
  }
  LayOutOther(font, last);
  return last;
}

// The text laid out in the font. Drawing a text measures it first and then
// draws it, so the last layout is kept.
inline const LaidOutText& LayOut(const ResolvedFont& font, const char* bytes, int count) {
  if (lastLaidOut.font == &font && SameBytes(lastLaidOut.bytes, bytes, static_cast<size_t>(count))) return lastLaidOut;
  return LayOutAnew(font, bytes, count);
}

// The pixels the glyph sets when drawn alone at the origin, turned by the
// quarter turn, into an image of the surface's format: black on white, or
// nothing when any other colour comes up or a pixel lies on the image's
// edge (where it may be cut off). Turned glyphs are drawn as turned text
// is, through a transform that turns about the pen position.
std::optional<std::vector<GlyphSpan>> DrawnAlone(const ResolvedFont& font, quint32 glyph, int quarter, QPoint origin,
                                                 QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(0xFFFFFFFFu);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(QColor(Qt::black));
    QGlyphRun run;
    run.setRawFont(font.raw);
    const QPointF position(0.0, 0.0);
    run.setRawData(&glyph, &position, 1);
    if (quarter == 0) {
      painter.drawGlyphRun(origin, run);
    } else {
      painter.setTransform(kQuarterTurns[quarter].At(origin));
      painter.drawGlyphRun(QPointF(0.0, 0.0), run);
    }
  }
  std::vector<GlyphSpan> spans;
  for (int y = 0; y < size.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size.width();) {
      if (row[x] == 0xFFFFFFFFu) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < size.width() && row[x] == 0xFF000000u) ++x;
      const bool edge = y == 0 || y == size.height() - 1 || start == 0 || x == size.width();
      if (x == start || edge) return std::nullopt;
      spans.push_back({start - origin.x(), y - origin.y(), x - start});
    }
  }
  return spans;
}

// From this size on the painter fills glyphs as outlines, whose pixels may
// shift by one with the position; below it they come from bitmaps.
constexpr int kOutlineSize = 64;
// The glyph's box must lie this near the pen position, as in any sane face.
constexpr int kLargestMask = 256;

// The glyph's mask at a quarter turn, made the first time it is asked for:
// the glyph is drawn at two positions, and it is exact only when both give
// the same pixels.
const GlyphMask& MakeMask(const ResolvedFont& font, quint32 glyph, int quarter) {
  auto [entry, added] = font.masks.try_emplace(MaskKey(glyph, quarter));
  GlyphMask& mask = entry->second;
  if (!added || font.pixelSize >= kOutlineSize) return mask;
  const QRectF box = kQuarterTurns[quarter].At(QPoint(0, 0)).mapRect(font.raw.boundingRect(glyph));
  if (!(box.width() < kLargestMask && box.height() < kLargestMask && std::fabs(box.left()) < kLargestMask &&
        std::fabs(box.top()) < kLargestMask))
    return mask;
  constexpr int kMargin = 4, kShift = 7;
  const QPoint origin(kMargin - static_cast<int>(std::floor(box.left())),
                      kMargin - static_cast<int>(std::floor(box.top())));
  const QSize size(static_cast<int>(std::ceil(box.width())) + 2 * kMargin + kShift,
                   static_cast<int>(std::ceil(box.height())) + 2 * kMargin + kShift);
  auto first = DrawnAlone(font, glyph, quarter, origin, size);
  auto second = DrawnAlone(font, glyph, quarter, origin + QPoint(kShift, kShift), size);
  if (!first || !second || first->size() != second->size()) return mask;
  for (size_t i = 0; i < first->size(); ++i) {
    const GlyphSpan& a = (*first)[i];
    const GlyphSpan& b = (*second)[i];
    if (a.dx != b.dx || a.dy != b.dy || a.length != b.length) return mask;
  }
  mask.spans = std::move(*first);
  for (const GlyphSpan& span : mask.spans) {
    mask.left = std::min(mask.left, span.dx);
    mask.right = std::max(mask.right, span.dx + span.length);
    mask.top = std::min(mask.top, span.dy);
    mask.bottom = std::max(mask.bottom, span.dy);
  }
  mask.exact = true;
  return mask;
}

// The glyph's mask, found again from the table of recent ones where it can
// be: the map's entries stay where they are as it grows.
const GlyphMask& MaskOf(const ResolvedFont& font, quint32 glyph, int quarter) {
  const uint64_t key = MaskKey(glyph, quarter);
  auto& recent = font.recentMasks[key % ResolvedFont::kRecentMasks];
  if (recent.second && recent.first == key) return *recent.second;
  const GlyphMask& mask = MakeMask(font, glyph, quarter);
  recent = {key, &mask};
  return mask;
}

// The masks of the text's glyphs at the quarter turn, in order; false when
// any is not exact.
bool MasksOf(const ResolvedFont& font, const LaidOutText& laidOut, int quarter, std::vector<const GlyphMask*>& masks) {
  masks.clear();
  for (quint32 glyph : laidOut.glyphs) {
    const GlyphMask& mask = MaskOf(font, glyph, quarter);
    if (!mask.exact) return false;
    masks.push_back(&mask);
  }
  return true;
}

// Above this size glyph images cost more memory (by the square of the size,
// in Qt's glyph cache) than they save: such text is filled as outlines.
constexpr int kLargestGlyphImage = 512;

// The outlines of the laid-out text with its baseline starting at origin.
QPainterPath TextOutline(const ResolvedFont& font, const LaidOutText& laidOut, QPointF origin) {
  QPainterPath path;
  if (laidOut.byGlyphs) {
    for (qsizetype i = 0; i < laidOut.glyphs.size(); ++i)
      path.addPath(font.raw.pathForGlyph(laidOut.glyphs[i]).translated(origin + laidOut.positions[i]));
  } else {
    path.addText(origin, font.font, laidOut.text);
  }
  return path;
}

// Where TextOut puts a text: its cell and its pen position on the baseline,
// on the device for upright text, before place turns it for turned text;
// the quarter turn place makes (0 upright, -1 for none).
struct TextPlace {
  QRect cell;
  int left, baseline;
  QTransform place;
  bool turned;
  QPoint reference;
  int quarter;
};

// The text through a painter set up with the text colour: the cell in the
// background colour when the background is opaque, then the glyphs.
void DrawTextWithPainter(QPainter& painter, const DeviceContext& dc, const ResolvedFont& font,
                         const LaidOutText& laidOut, const TextPlace& at) {
  if (dc.bkMode == OPAQUE) painter.fillRect(at.cell, ColorOf(dc.bkColor));
  if (font.pixelSize > kLargestGlyphImage) {
    painter.fillPath(TextOutline(font, laidOut, QPointF(at.left, at.baseline)), ColorOf(dc.textColor));
  } else if (laidOut.byGlyphs) {
    font.run.setRawData(laidOut.glyphs.constData(), laidOut.positions.constData(),
                        static_cast<int>(laidOut.glyphs.size()));
    painter.drawGlyphRun(QPointF(at.left, at.baseline), font.run);
  } else {
    painter.setFont(font.font);
    painter.drawText(QPoint(at.left, at.baseline), laidOut.text);
  }
}

// Text from its glyphs' masks at its quarter turn, written now or
// recorded. Only upright text fills an opaque cell.
void WriteFromMasks(DeviceContext& dc, const LaidOutText& laidOut, const std::vector<const GlyphMask*>& masks,
                    const TextPlace& at) {
  static std::vector<GlyphPlace> places;
  places.clear();
  const QuarterTurn& turn = kQuarterTurns[at.quarter];
  int top = at.turned ? at.reference.y() : at.cell.top(), bottom = at.turned ? at.reference.y() : at.cell.bottom();
  for (size_t i = 0; i < masks.size(); ++i) {
    const int along = at.left + static_cast<int>(laidOut.positions[i].x());
    const QPoint pen = at.turned ? at.reference + turn.Map(along, at.baseline) : QPoint(along, at.baseline);
    places.push_back({masks[i], pen.x(), pen.y()});
    top = std::min(top, pen.y() + masks[i]->top);
    bottom = std::max(bottom, pen.y() + masks[i]->bottom);
  }
  const int count = static_cast<int>(places.size());
  const bool opaque = dc.bkMode == OPAQUE && !at.turned;
  const QRgb background = PixelOf(dc.bkColor), ink = PixelOf(dc.textColor);
  if (Deferred(dc)) {
    RecordGlyphs(places.data(), count, at.cell, opaque, background, ink, top, bottom);
  } else {
    GlyphPixels(DirectTarget(dc), places.data(), count, at.cell, opaque, background, ink);
  }
}

// The painter's text on its own, in the area of the surface given: its
// pixels opaque, the rest transparent. One image and painter serve every
// text, since a painter begun costs more than most texts.
QImage TextImage(const DeviceContext& dc, const ResolvedFont& font, const LaidOutText& laidOut, const TextPlace& at,
                 const QRect& area) {
  static QImage scratch;
  static QPainter painter;
  if (scratch.width() < area.width() || scratch.height() < area.height()) {
    if (painter.isActive()) painter.end();
    scratch = QImage(area.size().expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
  }
  if (!painter.isActive()) {
    painter.begin(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
  }
  const QRect used(QPoint(0, 0), area.size());
  painter.resetTransform();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(used, Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QTransform shift = QTransform::fromTranslate(-area.left(), -area.top());
  painter.setTransform(at.turned ? at.place * shift : shift);
  painter.setPen(ColorOf(dc.textColor));
  DrawTextWithPainter(painter, dc, font, laidOut, at);
  return scratch.copy(used);
}

// Glyphs at whole pixels, upright or turned by quarter turns, are written
// from their masks (turned text on a transparent background alone, as the
// painter turns an opaque cell); the rest goes through the painter: on a
// deferred surface into an image of its own that is recorded, unless filled
// as outlines.
void WriteText(DeviceContext& dc, const ResolvedFont& font, const LaidOutText& laidOut, const TextPlace& at,
               const QRect& bounds) {
  static std::vector<const GlyphMask*> masks;
  const bool masked = !at.turned || (at.quarter > 0 && dc.bkMode != OPAQUE);
  if (glyphMasksUsed && masked && laidOut.byGlyphs && MasksOf(font, laidOut, at.quarter, masks)) {
    WriteFromMasks(dc, laidOut, masks, at);
    return;
  }
  if (Deferred(dc) && font.pixelSize <= kLargestGlyphImage) {
    const QRect area = bounds & dc.surface->image.rect();
    RecordImage(TextImage(dc, font, laidOut, at, area), area.topLeft());
    return;
  }
  SurfacePainter& slot = *dc.painter;
  QPainter& painter = ActivePainter(dc);
  if (at.turned) painter.setTransform(at.place);
  if (!slot.textPenApplied || slot.appliedTextColor != dc.textColor) {
    painter.setPen(ColorOf(dc.textColor));
    slot.penApplied = false;
    slot.textPenApplied = true;
    slot.appliedTextColor = dc.textColor;
  }
  DrawTextWithPainter(painter, dc, font, laidOut, at);
  if (at.turned) painter.resetTransform();
}

// The baseline's direction on the device, as an angle for QPainter::rotate
// (degrees, clockwise on the device).
double DeviceAngle(const DeviceContext& dc) {
  if (dc.fontData.raster || dc.fontData.logfont.lfEscapement == 0) return 0.0;
  double radians = dc.fontData.logfont.lfEscapement / 10.0 * std::numbers::pi / 180.0;
  double dx = std::cos(radians) * dc.scaleX;
  double dy = -std::sin(radians) * dc.scaleY;
  return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

int ToLogical(int device, double scale) { return ToPixel(device / std::fabs(scale)); }

int16_t ToLogical16(int device, double scale) {
  return static_cast<int16_t>(std::clamp(ToLogical(device, scale), -0x8000, 0x7FFF));
}

// The metrics of the DC's font, in logical units.
void MeasureFont(const DeviceContext& dc, const ResolvedFont& font, TEXTMETRIC* metrics) {
  const LOGFONT& logfont = dc.fontData.logfont;
  const FontScale scale = MeasuredScale(dc);
  double sx = scale.x, sy = scale.y;
  *metrics = TEXTMETRIC{};
  metrics->tmAscent = ToLogical16(font.ascent, sy);
  metrics->tmDescent = ToLogical16(font.descent, sy);
  metrics->tmHeight = ToLogical16(font.ascent + font.descent, sy);
  metrics->tmInternalLeading = ToLogical16(std::max(font.ascent + font.descent - font.pixelSize, 0), sy);
  metrics->tmExternalLeading = ToLogical16(std::max(font.leading, 0), sy);
  metrics->tmAveCharWidth = ToLogical16(font.averageWidth, sx);
  metrics->tmMaxCharWidth = ToLogical16(font.maxWidth, sx);
  metrics->tmWeight = static_cast<int16_t>(logfont.lfWeight <= 0 ? FW_NORMAL : logfont.lfWeight);
  metrics->tmItalic = logfont.lfItalic ? 1 : 0;
  metrics->tmUnderlined = logfont.lfUnderline ? 1 : 0;
  metrics->tmStruckOut = logfont.lfStrikeOut ? 1 : 0;
  BYTE pitch = font.fixedPitch ? 0 : TMPF_FIXED_PITCH;
  metrics->tmPitchAndFamily = static_cast<BYTE>(pitch | (dc.fontData.raster ? 0 : TMPF_TRUETYPE));
}

}  // namespace

void UseGlyphMasks(bool use) { glyphMasksUsed = use; }

// What falls off the target's rows is left out.
void GlyphPixels(const RasterTarget& target, const GlyphPlace* places, int count, const QRect& cell, bool opaque,
                 QRgb background, QRgb ink) {
  uchar* const bits = target.bits;
  const qsizetype stride = target.stride;
  const int width = target.width, top = target.top, bottom = target.bottom;
  auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
  if (opaque) {
    const QRect area = cell & QRect(0, top, width, bottom - top);
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::fill(row(y) + area.left(), row(y) + area.right() + 1, background);
  }
  for (int i = 0; i < count; ++i) {
    const int penX = places[i].penX, baseline = places[i].penY;
    const GlyphMask& mask = *places[i].mask;
    if (penX + mask.left >= 0 && penX + mask.right <= width && baseline + mask.top >= top &&
        baseline + mask.bottom < bottom) {
      // All of the glyph on the target: its runs need no cutting.
      for (const GlyphSpan& span : mask.spans) {
        QRgb* pixel = row(baseline + span.dy) + penX + span.dx;
        for (int k = 0; k < span.length; ++k) pixel[k] = ink;
      }
      continue;
    }
    for (const GlyphSpan& span : mask.spans) {
      const int y = baseline + span.dy;
      if (y < top || y >= bottom) continue;
      const int x0 = std::max(penX + span.dx, 0), x1 = std::min(penX + span.dx + span.length, width);
      if (x0 >= x1) continue;
      std::fill(row(y) + x0, row(y) + x1, ink);
    }
  }
}

}  // namespace qtplat

using namespace qtplat;

BOOL TextOut(HDC handle, int x, int y, const char* text, int count) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !text || count <= 0) return FALSE;
  const ResolvedFont& font = FontFor(*dc);
  const LaidOutText& laidOut = LayOut(font, text, count);
  int width = laidOut.width;
  int height = font.ascent + font.descent;

  UINT align = dc->textAlign;
  int left = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
  int baseline = (align & TA_BASELINE) == TA_BASELINE ? 0 : (align & TA_BOTTOM) ? -font.descent : font.ascent;
  QRect cell(left, baseline - font.ascent, width, height);

  // Upright text is placed by moving its cell; turned text by turning the
  // painter about the reference point.
  const QPoint reference(ToPixel(DeviceX(*dc, x)), ToPixel(DeviceY(*dc, y)));
  const double angle = DeviceAngle(*dc);
  QTransform place;
  int quarter = 0;
  if (angle != 0.0) {
    place.translate(reference.x(), reference.y());
    place.rotate(angle);
    quarter = QuarterTurnOf(place);
  } else {
    cell.translate(reference);
    left += reference.x();
    baseline += reference.y();
  }
  if (dc->print) {
    PrintText(*dc, place, cell, QPoint(left, baseline), font.font, TextFromBytes(text, count));
    return TRUE;
  }
  QRect bounds = (angle != 0.0 ? place.mapRect(cell) : cell).adjusted(-2, -2, 2, 2);
  if (!bounds.intersects(dc->surface->image.rect())) return TRUE;

  WriteText(*dc, font, laidOut, TextPlace{cell, left, baseline, place, angle != 0.0, reference, quarter}, bounds);
  Touch(*dc, bounds);
  return TRUE;
}

DWORD GetTextExtent(HDC handle, const char* text, int count) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return 0;
  const ResolvedFont& font = *MeasuredLookupFor(*dc).font;
  const FontScale scale = MeasuredScale(*dc);
  int width = text && count > 0 ? LayOut(font, text, count).width : 0;
  auto word = [](int value) { return static_cast<WORD>(std::clamp(value, 0, 0xFFFF)); };
  return static_cast<DWORD>(
      MAKELONG(word(ToLogical(width, scale.x)), word(ToLogical(font.ascent + font.descent, scale.y))));
}

// Every text's box asks for the metrics of its font: they are kept with
// its lookup.
BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !metrics) return FALSE;
  FontLookup& lookup = MeasuredLookupFor(*dc);
  if (!lookup.measured) {
    MeasureFont(*dc, *lookup.font, &lookup.metrics);
    lookup.measured = true;
  }
  *metrics = lookup.metrics;
  return TRUE;
}
