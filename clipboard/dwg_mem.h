// The clipboard's transfer block: the writer's fonts, a reference point and
// the selected elements' records, little-endian, closed by a type code 0.
//
// The block may come from any program, so every read is checked against
// the block's end: a short or damaged block makes the read fail, never read
// past the block.
#pragma once

#include <cstddef>
#include <cstdint>

class Drawing;
class Location;

// Bytes of one font entry: type code, font number, the 50-byte LOGFONT.
constexpr size_t FontEntrySize = 54;
// The longest text length word a record may hold: the characters of the
// longest text, its terminator and one byte to spare.
constexpr int16_t MaxBlockTextLength = 130;

// A write position in a block; a write that would pass the end writes
// nothing and returns 0.
class MemWriter {
 public:
  MemWriter(unsigned char* block, size_t size) : pos_(block), end_(block + size) {}
  int Int(int16_t value);
  int Word(uint16_t value);
  int Long(uint32_t value);
  int Double(double value);
  int Point(const Location& point);
  int Bytes(const void* data, size_t count);

 private:
  unsigned char* pos_;
  unsigned char* end_;
};

// A read position in a block; a read that would pass the end reads nothing
// and returns 0.
class MemReader {
 public:
  MemReader(const unsigned char* block, size_t size) : pos_(block), end_(block + size) {}
  int Int(int16_t* value);
  int Word(uint16_t* value);
  int Long(uint32_t* value);
  int Double(double* value);
  int Point(Location* point);
  int Bytes(void* data, size_t count);
  size_t Remaining() const { return static_cast<size_t>(end_ - pos_); }

 private:
  const unsigned char* pos_;
  const unsigned char* end_;
};

// The bytes the drawing's selection needs in a block: the records (one byte
// less than each element's Size), the font entries and 20 bytes for the font
// count, the reference point and the end mark, with 3 bytes per font to
// spare. 0 without a selection.
size_t SelectionBlockSize(Drawing* drawing);
