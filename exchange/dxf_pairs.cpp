// Splitting a DXF file's bytes into group pairs before dxflib sees them:
// dxflib reads lines of up to 1024 bytes and 8-bit text only.
#include "exchange/dxf_pairs.h"

#include <charconv>
#include <cstdint>

namespace dxf_exchange {
namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 after its byte-order mark as UTF-8; a lone surrogate becomes '?'.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](size_t i) {
    const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
    return static_cast<uint32_t>(hi << 8 | lo);
  };
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? '?' : u);
  }
  return out;
}

}  // namespace

PairReader::PairReader(std::string bytes) : text(std::move(bytes)) {
  if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
    text = Utf16ToUtf8(text, text[0] == '\xFE');
    unicode = true;
  } else if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    at = 3;
    unicode = true;
  }
}

// The next line without its line end (LF, CR LF or a lone CR).
bool PairReader::Line(std::string* line) {
  if (at >= text.size()) return false;
  size_t end = text.find_first_of("\r\n", at);
  if (end == std::string::npos) end = text.size();
  line->assign(text, at, end - at);
  at = end;
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return true;
}

bool PairReader::Next(unsigned int* code, std::string* value) {
  std::string codeLine;
  if (!Line(&codeLine)) return false;
  const size_t begin = codeLine.find_first_not_of(" \t"), end = codeLine.find_last_not_of(" \t");
  const char* first = codeLine.data() + (begin == std::string::npos ? codeLine.size() : begin);
  const char* last = codeLine.data() + (end == std::string::npos ? codeLine.size() : end + 1);
  auto [stop, ec] = std::from_chars(first, last, *code);
  if (ec != std::errc() || stop != last) {
    notANumber = true;
    return false;
  }
  return Line(value);
}

}  // namespace dxf_exchange
