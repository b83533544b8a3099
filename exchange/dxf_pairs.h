// The group pairs of a DXF file's bytes, whatever the form they come in:
// ASCII with any line ends and lines of any length, a UTF-8 or UTF-16 text
// with a byte-order mark (handed on as UTF-8).
#pragma once

#include <string>

namespace dxf_exchange {

class PairReader {
 public:
  explicit PairReader(std::string bytes);

  // The next group pair; false at the end of the bytes, or at a code that
  // is not a number (NotANumber() then).
  bool Next(unsigned int* code, std::string* value);

  bool NotANumber() const { return notANumber; }
  // The text had a byte-order mark: its values are UTF-8 whatever the
  // version of the file says.
  bool Unicode() const { return unicode; }

 private:
  std::string text;
  size_t at = 0;
  bool notANumber = false;
  bool unicode = false;

  bool Line(std::string* line);
};

}  // namespace dxf_exchange
