/*
 * Keeps one number, character or pointer as raw bytes with a tag for its type. SetVal records both
 * through Store, and the numeric GetVal overloads convert from the tagged type to the one asked
 * for. Where a tag has no case, the payload bytes are read as they are.
 */
#include "model/value.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A double truncated toward zero into an integer type, saturating at its
// limits; NaN gives 0.
template <typename Int>
Int Truncate(double v) {
  // NaN has to go first, since both comparisons are false for it and it would reach the cast. For
  // int16_t, 40000.0 gives 32767 and -2.7 gives -2.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(std::trunc(v));
}

// A double narrowed to a float, saturating at the float's range.
float Narrow(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Converting an out-of-range double to float is undefined, so 1e39 becomes infinity here; NaN
  // fails both tests and stays NaN.
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

}  // namespace

template <typename T>
T Value::Payload() const {
  T v;
  std::memcpy(&v, payload_, sizeof v);
  return v;
}

template <typename T>
void Value::Store(Tag tag, T v) {
  // Clears what a longer earlier value left, so that reading a char as int32_t finds zeros in the
  // other bytes.
  std::memset(payload_, 0, sizeof payload_);
  std::memcpy(payload_, &v, sizeof v);
  tag_ = tag;
}

void Value::SetVal(char v) { Store(Char, v); }
void Value::SetVal(float v) { Store(Float, v); }
void Value::SetVal(double v) { Store(Double, v); }
void Value::SetVal(void* v) { Store(Pointer, v); }
void Value::SetVal(int16_t v) { Store(Int, v); }
void Value::SetVal(int32_t v) { Store(Long, v); }

void Value::GetVal(char* v) const { *v = Payload<char>(); }

void Value::GetVal(float* v) const {
  switch (tag_) {
    case Float: *v = Payload<float>(); break;
    case Double: *v = Narrow(Payload<double>()); break;
    case Int: *v = Payload<int16_t>(); break;
    case Long: *v = static_cast<float>(Payload<int32_t>()); break;
    default: *v = Payload<float>(); break;
  }
}

void Value::GetVal(double* v) const {
  switch (tag_) {
    case Float: *v = Payload<float>(); break;
    case Int: *v = Payload<int16_t>(); break;
    case Long: *v = Payload<int32_t>(); break;
    default: *v = Payload<double>(); break;
  }
}

void Value::GetVal(void** v) const { *v = Payload<void*>(); }

void Value::GetVal(int16_t* v) const {
  switch (tag_) {
    case Float: *v = Truncate<int16_t>(Payload<float>()); break;
    case Double: *v = Truncate<int16_t>(Payload<double>()); break;
    // Keeps the low 16 bits instead of saturating: a Long of 70000 gives 4464, whereas a Double of
    // 70000.0 gives 32767.
    case Long: *v = static_cast<int16_t>(Payload<int32_t>() & 0xFFFF); break;
    default: *v = Payload<int16_t>(); break;
  }
}

void Value::GetVal(int32_t* v) const {
  switch (tag_) {
    case Float: *v = Truncate<int32_t>(Payload<float>()); break;
    case Double: *v = Truncate<int32_t>(Payload<double>()); break;
    case Int: *v = Payload<int16_t>(); break;
    default: *v = Payload<int32_t>(); break;
  }
}
