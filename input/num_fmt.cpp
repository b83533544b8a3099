#include "input/num_fmt.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/kernel.h"

char sDecChar = '.';
int iDecDigits = 3;

// More decimals than a double carries only print noise; a negative count is
// meaningless. Profile values outside this range are clamped.
constexpr int MAX_DEC_DIGITS = 17;

LRESULT DoInitNumFmt(HWND, UINT, WPARAM, LPARAM) {
  char decimal[31];
  GetProfileString("intl", "sDecimal", ".", decimal, sizeof decimal);
  // An empty separator would make the number's end its separator.
  sDecChar = decimal[0] != '\0' ? decimal[0] : '.';
  int digits = static_cast<int>(GetProfileInt("intl", "iDigits", 3));
  iDecDigits = digits < 0 ? 0 : digits > MAX_DEC_DIGITS ? MAX_DEC_DIGITS : digits;
  return 0;
}

int NumToStr(double value, char* buffer) {
  buffer[0] = '\0';
  if (!std::isfinite(value)) return 0;
  char* const last = buffer + NUMSTR_SIZE - 1;
  std::to_chars_result written = std::to_chars(buffer, last, value, std::chars_format::fixed, iDecDigits);
  // A value too long for the field is shown in exponent form, which fits
  // whatever the magnitude and reads back as well.
  if (written.ec != std::errc())
    written = std::to_chars(buffer, last, value, std::chars_format::scientific, iDecDigits);
  auto [end, error] = written;
  if (error != std::errc()) return 0;
  *end = '\0';
  if (char* point = std::strchr(buffer, '.')) *point = sDecChar;
  return 1;
}

int StrToNum(char* text, double* value) {
  if (sDecChar != '\0')
    if (char* separator = std::strchr(text, sDecChar)) *separator = '.';
  const char* first = text;
  while (*first == ' ' || (*first >= '\t' && *first <= '\r')) ++first;
  if (*first == '+' && first[1] != '-') ++first;
  const char* last = first + std::strlen(first);
  double read = 0.0;
  auto [end, error] = std::from_chars(first, last, read, std::chars_format::general);
  if (error != std::errc() || end == first || !std::isfinite(read)) return 0;
  *value = read;
  return 1;
}

int GetNumDec() { return iDecDigits; }

void strprepad(char* text, int width) {
  int length = static_cast<int>(std::strlen(text));
  if (length >= width) return;
  std::memmove(text + width - length, text, length);
  std::memset(text, ' ', width - length);
  text[width] = '\0';
}
