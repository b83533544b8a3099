// A tagged value: an undo record keeps the old value of whichever field an
// edit changed in one of these, whatever the field's type.
#pragma once

#include <cstdint>

class Value {
 public:
  enum Tag : int16_t { None = 0, Char = 1, Float = 2, Double = 3, Pointer = 4, Int = 5, Long = 6 };

  Value() = default;

  int GetValueType() const { return tag_; }

  void SetVal(char v);
  void SetVal(float v);
  void SetVal(double v);
  void SetVal(void* v);
  void SetVal(int16_t v);
  void SetVal(int32_t v);

  void GetVal(char* v) const;
  void GetVal(float* v) const;
  void GetVal(double* v) const;
  void GetVal(void** v) const;
  void GetVal(int16_t* v) const;
  void GetVal(int32_t* v) const;

 private:
  template <typename T>
  T Payload() const;
  template <typename T>
  void Store(Tag tag, T v);

  int16_t tag_ = None;
  unsigned char payload_[8] = {};
};
