// Text of a DXF file as the program's Latin-1: UTF-8 of newer files,
// \U+ escapes, a TEXT's %% codes and an MTEXT's formatting.
#include "exchange/dxf_text.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace dxf_exchange {
namespace {

// Appends code point cp as one byte of the program's Latin-1 text.
void AppendCodePoint(std::string& out, uint32_t cp) { out += cp <= 0xFF ? static_cast<char>(cp) : '?'; }

}  // namespace

std::string FromUtf8(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0)) {
      out += '?';
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    AppendCodePoint(out, ok ? cp : '?');
    i += ok ? extra + 1 : 1;
  }
  return out;
}

std::string DecodeUnicodeEscapes(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 3, "\\U+") == 0 && i + 7 <= in.size()) {
      uint32_t cp = 0;
      auto [end, ec] = std::from_chars(in.data() + i + 3, in.data() + i + 7, cp, 16);
      if (ec == std::errc() && end == in.data() + i + 7) {
        AppendCodePoint(out, cp);
        i += 6;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

std::string PlainText(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 2, "%%") != 0 || i + 2 >= in.size()) {
      out += in[i];
      continue;
    }
    const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 2])));
    i += 2;
    switch (code) {
      case 'd': out += '\xB0'; break;
      case 'p': out += '\xB1'; break;
      case 'c': out += '\xD8'; break;
      case '%': out += '%'; break;
      case 'u':
      case 'o': break;
      default:
        if (std::isdigit(static_cast<unsigned char>(code))) {
          int value = 0, digits = 0;
          while (digits < 3 && i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) {
            value = value * 10 + (in[i++] - '0');
            ++digits;
          }
          --i;
          AppendCodePoint(out, static_cast<uint32_t>(value));
        } else {
          out += "%%";
          out += in[i];
        }
    }
  }
  return out;
}

std::vector<MTextLine> MTextLines(const std::string& in) {
  std::vector<MTextLine> lines(1);
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '\n') {
      lines.push_back({"", lines.back().column});
    } else if (c == '{' || c == '}' || c == '\r') {
      // grouping only
    } else if (c == '\\' && i + 1 < in.size()) {
      const char code = in[++i];
      switch (code) {
        case 'P': lines.push_back({"", lines.back().column}); break;
        case 'N': lines.push_back({"", lines.back().column + 1}); break;
        case '\\':
        case '{':
        case '}': lines.back().text += code; break;
        case '~': lines.back().text += ' '; break;
        case 'A':
        case 'C':
        case 'c':
        case 'f':
        case 'F':
        case 'H':
        case 'Q':
        case 'T':
        case 'W':
        case 'p':
          while (i < in.size() && in[i] != ';') ++i;
          break;
        case 'S':  // stacked fraction a^b; or a/b; or a#b;
          ++i;
          while (i < in.size() && in[i] != ';') {
            lines.back().text += (in[i] == '^' || in[i] == '#') ? '/' : in[i];
            ++i;
          }
          break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k': break;
        default: lines.back().text += '\\'; lines.back().text += code;
      }
    } else {
      lines.back().text += c;
    }
  }
  return lines;
}

}  // namespace dxf_exchange
