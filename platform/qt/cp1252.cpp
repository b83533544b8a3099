#include "platform/qt/cp1252.h"

#include <algorithm>
#include <array>

namespace qtplat {

namespace {

// 0x80..0x9F; the rest of the upper half is Latin-1. The five bytes that
// Windows-1252 leaves undefined read as the control characters of the
// same value, so that every byte comes back as itself.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when Windows-1252 has none for it.
int ByteOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  const char16_t* found = std::find(std::begin(kHigh), std::end(kHigh), c);
  return found == std::end(kHigh) ? -1 : 0x80 + static_cast<int>(found - std::begin(kHigh));
}

}  // namespace

QString Cp1252ToQt(const char* text, size_t length) {
  QString out(static_cast<qsizetype>(length), Qt::Uninitialized);
  QChar* to = out.data();
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    to[i] = QChar(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c));
  }
  return out;
}

std::string QtToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int byte = ByteOf(text[i].unicode());
    out += byte < 0 ? '?' : static_cast<char>(byte);
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return out;
}

QString FirstUnheldCharacter(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (ByteOf(text[i].unicode()) >= 0) continue;
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
  }
  return {};
}

}  // namespace qtplat
