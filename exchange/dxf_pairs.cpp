// Splitting a DXF file's bytes into group pairs before dxflib sees them:
// dxflib reads lines of up to 1024 bytes and 8-bit text only.
#include "exchange/dxf_pairs.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace dxf_exchange {
namespace {

// Appends the code point as one to four bytes: a lead byte that tells the length, then six bits in
// each following byte. U+00E9 becomes C3 A9. Surrogates are not checked for here; Utf16ToUtf8 has
// replaced or paired them before it calls.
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
  // Starts at 2 to pass over the byte-order mark. An odd byte left at the end is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    // The second size test keeps the read of the following unit inside the bytes when the text
    // ends in a high surrogate.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // After an unpaired high surrogate only that unit is consumed, so the unit behind it is still
    // converted on its own.
    AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? '?' : u);
  }
  return out;
}

constexpr char BinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and its terminating 0
// sizeof counts the terminating 0 too, so the sentinel is 22 bytes long and the first pair starts
// right behind it.
constexpr size_t BinarySentinelSize = sizeof BinarySentinel;

// How binary DXF writes the value of a group code.
enum class Stored { Text, Real, Int16, Int32, Int64, Bool, Chunk };

// Binary pairs have no separators, so the code alone tells how many bytes the value takes. A code
// put in the wrong class would make NextBinary misread the pairs after it as well. Codes outside
// the ranges are read as text ending in a 0 byte.
Stored StoredAs(unsigned int code) {
  auto in = [code](unsigned int first, unsigned int last) { return code >= first && code <= last; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return Stored::Real;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return Stored::Int16;
  if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) return Stored::Int32;
  if (in(160, 169)) return Stored::Int64;
  if (in(290, 299)) return Stored::Bool;
  if (in(310, 319) || code == 1004) return Stored::Chunk;
  return Stored::Text;
}

}  // namespace

PairReader::PairReader(std::string bytes) : text(std::move(bytes)) {
  if (text.compare(0, BinarySentinelSize, BinarySentinel, BinarySentinelSize) == 0) {
    binary = true;
    at = BinarySentinelSize;
    // The first pair is 0 SECTION: its code is one byte or two.
    twoByteCodes = at + 1 < text.size() && text[at] == 0 && text[at + 1] == 0;
  } else if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
    // The converted text no longer holds the mark, so at stays 0, unlike the UTF-8 case below,
    // which steps over its three bytes.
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
  ++lineNumber;
  size_t end = text.find_first_of("\r\n", at);
  if (end == std::string::npos) end = text.size();
  line->assign(text, at, end - at);
  // CR and LF are each taken at most once and in this order, so CR LF counts as one line end while
  // LF LF leaves an empty line to be read next.
  at = end;
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return true;
}

// A little-endian number of count bytes.
bool PairReader::Bytes(size_t count, uint64_t* value) {
  // at never passes text.size(), so the subtraction cannot wrap around. On failure neither at nor
  // *value changes.
  if (text.size() - at < count) return false;
  *value = 0;
  for (size_t i = 0; i < count; ++i)
    *value |= static_cast<uint64_t>(static_cast<unsigned char>(text[at + i])) << (8 * i);
  at += count;
  return true;
}

bool PairReader::NextBinary(unsigned int* code, std::string* value) {
  uint64_t number = 0;
  if (!Bytes(twoByteCodes ? 2 : 1, &number)) return false;
  // With one-byte codes, 255 announces a larger code in the next two bytes: FF E8 03 is code 1000.
  if (!twoByteCodes && number == 255 && !Bytes(2, &number)) return false;
  *code = static_cast<unsigned int>(number);
  char buffer[32];
  switch (StoredAs(*code)) {
    case Stored::Text: {
      const size_t end = text.find('\0', at);
      if (end == std::string::npos) return false;
      value->assign(text, at, end - at);
      // A line break inside the value would split it in two once it is handed on as a line of
      // ASCII, and shift the pairs behind it.
      std::replace_if(
          value->begin(), value->end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
      at = end + 1;
      return true;
    }
    case Stored::Real: {
      if (!Bytes(8, &number)) return false;
      double real;
      static_assert(sizeof real == sizeof number);
      std::memcpy(&real, &number, sizeof real);
      // to_chars writes the shortest text that reads back as the same double, with a point
      // whatever the locale.
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, real);
      value->assign(buffer, ec == std::errc() ? end : buffer);
      return true;
    }
    case Stored::Int16:
      // The cast below restores the sign: FF FF is read as 65535 and handed on as -1.
      if (!Bytes(2, &number)) return false;
      *value = std::to_string(static_cast<int16_t>(number));
      return true;
    case Stored::Int32:
      if (!Bytes(4, &number)) return false;
      *value = std::to_string(static_cast<int32_t>(number));
      return true;
    case Stored::Int64:
      if (!Bytes(8, &number)) return false;
      *value = std::to_string(static_cast<int64_t>(number));
      return true;
    case Stored::Bool:
      if (!Bytes(1, &number)) return false;
      *value = std::to_string(number);
      return true;
    case Stored::Chunk: {
      // One length byte, so at most 255 bytes of data, each handed on as two hex digits: 3F
      // becomes "3F".
      if (!Bytes(1, &number) || text.size() - at < number) return false;
      static const char Hex[] = "0123456789ABCDEF";
      value->clear();
      for (size_t i = 0; i < number; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        *value += Hex[byte >> 4];
        *value += Hex[byte & 15];
      }
      at += number;
      return true;
    }
  }
  return false;
}

bool PairReader::Next(unsigned int* code, std::string* value) {
  if (binary) return NextBinary(code, value);
  std::string codeLine;
  if (!Line(&codeLine)) return false;
  const size_t begin = codeLine.find_first_not_of(" \t"), end = codeLine.find_last_not_of(" \t");
  const char* first = codeLine.data() + (begin == std::string::npos ? codeLine.size() : begin);
  const char* last = codeLine.data() + (end == std::string::npos ? codeLine.size() : end + 1);
  auto [stop, ec] = std::from_chars(first, last, *code);
  // The whole trimmed line must be digits: "  0" passes, while "12x", "-1" and a blank line stop
  // the reading.
  if (ec != std::errc() || stop != last) {
    notANumber = true;
    return false;
  }
  return Line(value);
}

}  // namespace dxf_exchange
