// The group pairs of a DXF file's bytes, whatever the form they come in:
// ASCII with any line ends and lines of any length, a UTF-8 or UTF-16 text
// with a byte-order mark (handed on as UTF-8), or binary DXF (its numbers
// handed on as the text an ASCII file would hold).
#pragma once

#include <cstdint>
#include <string>

namespace dxf_exchange {

class PairReader {
 public:
  explicit PairReader(std::string bytes);

  // The next group pair; false at the end of the bytes, or at a code that
  // is not a number (NotANumber() then).
  bool Next(unsigned int* code, std::string* value);

  bool NotANumber() const { return notANumber; }
  // The number of the last line read, from 1 (0 for binary DXF).
  size_t LineNumber() const { return lineNumber; }
  bool Binary() const { return binary; }
  // The text had a byte-order mark: its values are UTF-8 whatever the
  // version of the file says.
  bool Unicode() const { return unicode; }

 private:
  std::string text;
  size_t at = 0;
  size_t lineNumber = 0;
  bool notANumber = false;
  bool unicode = false;
  bool binary = false;
  bool twoByteCodes = false;  // binary DXF from R13 on; R12's codes are one byte

  bool Line(std::string* line);
  bool NextBinary(unsigned int* code, std::string* value);
  bool Bytes(size_t count, uint64_t* value);
};

}  // namespace dxf_exchange
