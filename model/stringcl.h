// The characters of a text element, kept in a moveable global memory block
// of their own so that texts do not take room in the element store.
#pragma once

#include "platform/types.h"

class String {
 public:
  static constexpr int MaxLength = 128;  // characters, without the terminator

  explicit String(const char* text = nullptr);
  ~String();
  String(const String&) = delete;
  String& operator=(const String&) = delete;

  int SetString(const char* text);
  int GetString(char* buffer) const;  // buffer holds at least 130 bytes

 private:
  HGLOBAL Handle = 0;
};
