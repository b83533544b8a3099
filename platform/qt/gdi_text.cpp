// Fonts, text output and text metrics.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTransform>

#include "platform/qt/gdi_internal.h"

namespace qtplat {

QString TextFromBytes(const char* text, int count) {
  // Windows-1252 at 0x80-0x9F; the other bytes are Latin-1.
  static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString result;
  if (!text || count <= 0) return result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  int i = 0;
  while (i < count) {
    unsigned char lead = bytes[i];
    int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= count;
    for (int k = 1; valid && k < length; ++k) {
      valid = (bytes[i + k] & 0xC0) == 0x80;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if (valid && length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid && length == 4 && (code < 0x10000 || code > 0x10FFFF)) valid = false;
    if (valid) {
      result += QString::fromUcs4(&code, 1);
      i += length;
    } else {
      result += QChar(lead >= 0x80 && lead < 0xA0 ? kHigh[lead - 0x80] : char16_t(lead));
      ++i;
    }
  }
  return result;
}

namespace {

// Stock raster fonts keep their pixel size on every mapping.
constexpr int kRasterCellHeight = 16;

struct ResolvedFont {
  QFont font;
  QFontMetrics metrics{QFont()};
  QRawFont raw;  // the face itself, for texts that need no shaping
  int ascent = 0, descent = 0, leading = 0, pixelSize = 0;
  int averageWidth = 0, maxWidth = 0;
  bool fixedPitch = false;
};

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
    if (average > 0.0) font.setStretch(std::clamp(static_cast<int>(std::lround(deviceWidth * 100.0 / average)), 1, 4000));
  }
  QFontMetrics metrics(font);
  resolved.font = font;
  resolved.metrics = metrics;
  // A face's own glyphs follow neither a stretch nor the underline and
  // strike-out lines: text in such a font is shaped.
  if (deviceWidth <= 0 && !font.underline() && !font.strikeOut()) resolved.raw = QRawFont::fromFont(font);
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
  QString text;
  int width = 0;  // device pixels
  bool byGlyphs = false;
  QList<quint32> glyphs;
  QList<QPointF> positions;  // along the baseline, from the start
};
LaidOutText& LastMeasured() {
  static LaidOutText last;
  return last;
}
void ForgetWidths() { LastMeasured() = LaidOutText{}; }

// Fonts are resolved per device size and kept, since elements make a new
// font for every draw.
const ResolvedFont& FontFor(const DeviceContext& dc) {
  static std::unordered_map<std::string, ResolvedFont> cache;
  const LOGFONT& logfont = dc.fontData.logfont;
  int height, width = 0;
  if (dc.fontData.raster) {
    height = kRasterCellHeight;
  } else {
    double scaled = logfont.lfHeight * std::fabs(dc.scaleY);
    height = logfont.lfHeight == 0 ? kRasterCellHeight : std::clamp(ToPixel(scaled), -0x7FFF, 0x7FFF);
    if (height == 0) height = logfont.lfHeight < 0 ? -1 : 1;
    width = std::clamp(ToPixel(logfont.lfWidth * std::fabs(dc.scaleX)), 0, 0x7FFF);
  }
  std::string key(reinterpret_cast<const char*>(&logfont.lfWeight), sizeof(LOGFONT) - 8);
  key.append(reinterpret_cast<const char*>(&height), sizeof height);
  key.append(reinterpret_cast<const char*>(&width), sizeof width);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  if (cache.size() > 512) {
    cache.clear();
    ForgetWidths();
  }
  return cache.emplace(key, Resolve(logfont, height, width)).first->second;
}

// The text laid out in the font. Drawing a text measures it first and then
// draws it, so the last layout is kept.
const LaidOutText& LayOut(const ResolvedFont& font, const QString& text) {
  LaidOutText& last = LastMeasured();
  if (last.font == &font && last.text == text) return last;
  last.font = &font;
  last.text = text;
  last.glyphs = font.raw.isValid() ? font.raw.glyphIndexesForString(text) : QList<quint32>();
  last.byGlyphs = !text.isEmpty() && last.glyphs.size() == text.size() &&
                  std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate() || c.isMark(); }) &&
                  std::find(last.glyphs.begin(), last.glyphs.end(), 0u) == last.glyphs.end();
  if (!last.byGlyphs) {
    last.width = font.metrics.horizontalAdvance(text);
    return last;
  }
  const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(last.glyphs);
  last.positions.resize(advances.size());
  double x = 0.0;
  for (qsizetype i = 0; i < advances.size(); ++i) {
    last.positions[i] = QPointF(x, 0.0);
    x += std::round(advances[i].x());
  }
  last.width = static_cast<int>(x);
  return last;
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

}  // namespace
}  // namespace qtplat

using namespace qtplat;

BOOL TextOut(HDC handle, int x, int y, const char* text, int count) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !text || count <= 0) return FALSE;
  const ResolvedFont& font = FontFor(*dc);
  QString string = TextFromBytes(text, count);
  const LaidOutText& laidOut = LayOut(font, string);
  int width = laidOut.width;
  int height = font.ascent + font.descent;

  UINT align = dc->textAlign;
  int left = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
  int baseline = (align & TA_BASELINE) == TA_BASELINE ? 0 : (align & TA_BOTTOM) ? -font.descent : font.ascent;
  QRect cell(left, baseline - font.ascent, width, height);

  QTransform place;
  place.translate(ToPixel(DeviceX(*dc, x)), ToPixel(DeviceY(*dc, y)));
  place.rotate(DeviceAngle(*dc));
  QRect bounds = place.mapRect(cell).adjusted(-2, -2, 2, 2);
  if (!bounds.intersects(dc->surface->image.rect())) return TRUE;

  QPainter& painter = PainterFor(*dc, false);
  painter.save();
  painter.setTransform(place);
  if (dc->bkMode == OPAQUE) painter.fillRect(cell, ColorOf(dc->bkColor));
  painter.setFont(font.font);
  painter.setPen(ColorOf(dc->textColor));
  if (laidOut.byGlyphs) {
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(laidOut.glyphs);
    run.setPositions(laidOut.positions);
    painter.drawGlyphRun(QPointF(left, baseline), run);
  } else {
    painter.drawText(QPoint(left, baseline), string);
  }
  painter.restore();
  Touch(*dc, bounds);
  return TRUE;
}

DWORD GetTextExtent(HDC handle, const char* text, int count) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return 0;
  const ResolvedFont& font = FontFor(*dc);
  int width = text && count > 0 ? LayOut(font, TextFromBytes(text, count)).width : 0;
  auto word = [](int value) { return static_cast<WORD>(std::clamp(value, 0, 0xFFFF)); };
  return static_cast<DWORD>(
      MAKELONG(word(ToLogical(width, dc->scaleX)), word(ToLogical(font.ascent + font.descent, dc->scaleY))));
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !metrics) return FALSE;
  const ResolvedFont& font = FontFor(*dc);
  const LOGFONT& logfont = dc->fontData.logfont;
  double sx = dc->scaleX, sy = dc->scaleY;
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
  metrics->tmPitchAndFamily = static_cast<BYTE>(pitch | (dc->fontData.raster ? 0 : TMPF_TRUETYPE));
  return TRUE;
}
