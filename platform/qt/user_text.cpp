// Text at the layer's edge: the program's Windows-1252 bytes to Qt's
// strings and back.
#include <algorithm>
#include <cstring>

#include "platform/qt/cp1252.h"
#include "platform/qt/user_internal.h"

namespace qtplat {

QString ToQt(const char* text) { return text ? Cp1252ToQt(text, std::strlen(text)) : QString(); }

QString ToQt(const std::string& text) { return ToQt(text.c_str()); }

std::string FromQt(const QString& text) { return QtToCp1252(text); }

int CopyText(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace qtplat
