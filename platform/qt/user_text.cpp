// Text at the layer's edge: the program's UTF-8 bytes to Qt's strings and
// back, with Windows-1252 for bytes that are not UTF-8.
#include <QStringDecoder>
#include <cstring>

#include "platform/qt/user_internal.h"

namespace qtplat {

namespace {

// Windows-1252 at 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromCp1252(const char* text, size_t length) {
  QString out;
  out.reserve(static_cast<qsizetype>(length));
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out.append(c >= 0x80 && c < 0xA0 ? QChar(Cp1252High[c - 0x80]) : QChar(c));
  }
  return out;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

bool IsValidUtf8(const char* text, size_t length) {
  auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = decoder.decode(QByteArrayView(text, static_cast<qsizetype>(length)));
  return !decoder.hasError();
}

QString ToQt(const char* text) {
  if (!text) return {};
  size_t length = std::strlen(text);
  if (IsValidUtf8(text, length)) return QString::fromUtf8(text, static_cast<qsizetype>(length));
  return FromCp1252(text, length);
}

QString ToQt(const std::string& text) { return ToQt(text.c_str()); }

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

int CopyText(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  if (count < text.size() && IsValidUtf8(text.data(), text.size())) {
    while (count > 0 && IsContinuation(static_cast<unsigned char>(text[count]))) --count;
  }
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace qtplat
