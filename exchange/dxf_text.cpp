// Text of a DXF file as the program's Windows-1252: UTF-8 of newer files,
// \U+ escapes, a text's %% codes and an MTEXT's formatting.
#include "exchange/dxf_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace dxf_exchange {
namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 where it has none.
constexpr uint16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The letters of U+0100 to U+017F without their accents.
constexpr char LatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUu"
    "UuWwYyYZzZzZzs";
static_assert(sizeof LatinExtendedA == 0x80 + 1);

// The nearest Windows-1252 character to code point cp, or 0 for none.
char NearestCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == cp) return static_cast<char>(0x80 + i);
  if (cp >= 0x100 && cp < 0x180) return LatinExtendedA[cp - 0x100];
  switch (cp) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2212: return '-';
    case 0x2015: return '\x97';  // horizontal bar: em dash
    case 0x201B:
    case 0x2032: return '\'';
    case 0x201F:
    case 0x2033: return '"';
    case 0x2044:
    case 0x2215: return '/';
    case 0x2300:
    case 0x2205: return '\xD8';  // diameter sign: O with stroke
    case 0x03BC: return '\xB5';  // Greek mu: micro sign
    case 0x2219:
    case 0x22C5: return '\xB7';  // bullet and dot operators: middle dot
    default: break;
  }
  if (cp >= 0x2000 && cp <= 0x200A) return ' ';  // spaces of other widths
  return 0;
}

// Appends code point cp as the program's text; combining accents go (the
// letter before them stays), what has no form becomes a counted '?'.
void AppendCodePoint(std::string& out, uint32_t cp, size_t* replaced) {
  if (cp >= 0x300 && cp < 0x370) return;
  const char c = NearestCp1252(cp);
  if (c == 0) {
    out += '?';
    ++*replaced;
  } else {
    out += c;
  }
}

}  // namespace

std::string FromUtf8(const std::string& in, size_t* replaced) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0)) {
      out += '?';
      ++*replaced;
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
    AppendCodePoint(out, ok ? cp : 0xFFFD, replaced);
    i += ok ? extra + 1 : 1;
  }
  return out;
}

std::string DecodeUnicodeEscapes(const std::string& in, size_t* replaced) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 3, "\\U+") == 0 && i + 7 <= in.size()) {
      uint32_t cp = 0;
      auto [end, ec] = std::from_chars(in.data() + i + 3, in.data() + i + 7, cp, 16);
      if (ec == std::errc() && end == in.data() + i + 7) {
        AppendCodePoint(out, cp, replaced);
        i += 6;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

std::string PlainText(const std::string& in, size_t* replaced) {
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
          // A character of the file's code page by its number.
          if (value <= 0xFF) {
            out += static_cast<char>(value);
          } else {
            out += '?';
            ++*replaced;
          }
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
        case 'P':
        case 'X': lines.push_back({"", lines.back().column}); break;  // X: a dimension's text below its line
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
        case 'S':  // stacked fraction a^b; or a/b; or a#b;, apart from a number before it
          ++i;
          if (!lines.back().text.empty() && std::isdigit(static_cast<unsigned char>(lines.back().text.back())))
            lines.back().text += ' ';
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

double WidthInCells(const std::string& text) {
  // Advance widths in thousandths of an em from the space on; a character
  // beyond them as wide as a digit.
  static constexpr uint16_t Widths[95] = {
      278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
      556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
      611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
      667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
      222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
  constexpr double EmsPerCell = 2048.0 / (1854 + 434);  // Liberation Sans: em over ascent and descent
  double thousandths = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    thousandths += c >= 32 && c < 127 ? Widths[c - 32] : 556;
  }
  return thousandths / 1000.0 * EmsPerCell;
}

void TextCorners(const std::string& text, double x, double y, double height, double angle, unsigned int just,
                 double corners[8]) {
  const double w = WidthInCells(text) * height;
  const double x0 = (just & 6) == 6 ? -w / 2 : (just & 2) ? -w : 0.0;
  const double y0 = (just & 24) == 24 ? -height / 4 : (just & 8) ? 0.0 : -height;  // a quarter below the base line
  const double cs = std::cos(angle), sn = std::sin(angle);
  const double dx[4] = {x0, x0 + w, x0 + w, x0}, dy[4] = {y0, y0, y0 + height, y0 + height};
  for (int i = 0; i < 4; ++i) {
    corners[2 * i] = x + dx[i] * cs - dy[i] * sn;
    corners[2 * i + 1] = y + dx[i] * sn + dy[i] * cs;
  }
}

}  // namespace dxf_exchange
