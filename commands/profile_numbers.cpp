/*
 * Converts doubles to and from profile text without using the locale.
 */
#include "commands/profile_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/kernel.h"

bool ReadProfileNumber(const char* section, const char* key, double* value) {
  char text[64];
  GetProfileString(section, key, "", text, sizeof text);
  const char* end = text + std::strlen(text);
  double read = 0.0;
  const auto [stop, error] = std::from_chars(text, end, read);
  // Empty text fails to parse and "2.5mm" stops at the first m; both return false and leave *value
  // alone.
  if (error != std::errc() || stop != end || !std::isfinite(read)) return false;
  *value = read;
  return true;
}

void WriteProfileNumber(const char* section, const char* key, double value) {
  char text[40];
  // One byte is held back for the terminator.
  const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  *(error == std::errc() ? end : text) = '\0';
  WriteProfileString(section, key, text);
}
