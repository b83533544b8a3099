/*
 * Exercises a tagged Value and a String of limited length through their public calls. A Value is
 * written with SetVal, whose argument type sets the tag, and read with GetVal, where the type of
 * the pointer picks the conversion. The String tests read through Text, which fills its buffer
 * beforehand so that a failed GetString shows as an untouched buffer as well as a zero result. The
 * last test changes the global memory limit and lifts it again before checking results.
 */
#include "model/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/stringcl.h"
#include "platform/kernel.h"
#include "platform/testing.h"

namespace {

TEST(Value, StartsUntaggedAndTagsEachType) {
  Value v;
  EXPECT_EQ(v.GetValueType(), 0);
  int dummy = 0;
  v.SetVal('x');
  EXPECT_EQ(v.GetValueType(), 1);
  v.SetVal(1.5f);
  EXPECT_EQ(v.GetValueType(), 2);
  v.SetVal(1.5);
  EXPECT_EQ(v.GetValueType(), 3);
  v.SetVal(static_cast<void*>(&dummy));
  EXPECT_EQ(v.GetValueType(), 4);
  v.SetVal(static_cast<int16_t>(7));
  EXPECT_EQ(v.GetValueType(), 5);
  v.SetVal(static_cast<int32_t>(7));
  EXPECT_EQ(v.GetValueType(), 6);
}

TEST(Value, ReadBackAsStoredIsExact) {
  Value v;
  int target = 0;
  v.SetVal(static_cast<void*>(&target));
  void* p = nullptr;
  v.GetVal(&p);
  EXPECT_EQ(p, &target);
  v.SetVal(0.1);
  double d = 0;
  v.GetVal(&d);
  EXPECT_EQ(d, 0.1);
  v.SetVal(static_cast<int32_t>(0x12345678));
  int32_t l = 0;
  v.GetVal(&l);
  EXPECT_EQ(l, 0x12345678);
  v.SetVal(static_cast<char>(3));
  char c = 0;
  v.GetVal(&c);
  EXPECT_EQ(c, 3);
}

TEST(Value, ConversionsBetweenNumbers) {
  struct Case {
    const char* name;
    Value value;
    int16_t asInt;
    int32_t asLong;
    double asDouble;
  };
  auto make = [](auto x) {
    Value v;
    v.SetVal(x);
    return v;
  };
  // A float or double is cut toward zero and held to the target's range, while a long read as
  // int16_t keeps only its low 16 bits: -70000 & 0xFFFF is 61072, which as int16_t is -4464.
  Case cases[] = {
      {"int -3", make(static_cast<int16_t>(-3)), -3, -3, -3.0},
      {"double 2.75", make(2.75), 2, 2, 2.75},
      {"double -2.75", make(-2.75), -2, -2, -2.75},
      {"float -1.5", make(-1.5f), -1, -1, -1.5},
      {"long low word", make(static_cast<int32_t>(0x00017FFF)), 0x7FFF, 0x00017FFF, 98303.0},
      {"long negative", make(static_cast<int32_t>(-70000)), static_cast<int16_t>(-70000 & 0xFFFF), -70000, -70000.0},
      {"huge double saturates", make(1e300), INT16_MAX, INT32_MAX, 1e300},
      {"huge negative saturates", make(-1e300), INT16_MIN, INT32_MIN, -1e300},
  };
  for (const Case& c : cases) {
    int16_t i = 0;
    int32_t l = 0;
    double d = 0;
    c.value.GetVal(&i);
    c.value.GetVal(&l);
    c.value.GetVal(&d);
    EXPECT_EQ(i, c.asInt) << c.name;
    EXPECT_EQ(l, c.asLong) << c.name;
    EXPECT_EQ(d, c.asDouble) << c.name;
  }
  Value n = make(std::nan(""));
  // Starting at 5 tells a NaN read as 0 from a GetVal that wrote nothing.
  int16_t i = 5;
  n.GetVal(&i);
  EXPECT_EQ(i, 0);
  float f = 0;
  make(static_cast<int16_t>(-3)).GetVal(&f);
  EXPECT_EQ(f, -3.0f);
}

TEST(Value, CharIsTheFirstPayloadByte) {
  Value v;
  v.SetVal(static_cast<int32_t>(0x41424344));  // little-endian: 'D' first
  char c = 0;
  v.GetVal(&c);
  EXPECT_EQ(c, 'D');
}

std::string Text(const String& s, int* result) {
  char buffer[130];
  // An untouched buffer reads back as 129 '#', one character longer than the longest text a String
  // holds, so it cannot be mistaken for content.
  std::memset(buffer, '#', sizeof buffer);
  buffer[129] = '\0';
  *result = s.GetString(buffer);
  return buffer;
}

TEST(String, HoldsUpTo128Bytes) {
  std::string full(128, 'a');
  std::string tooLong(129, 'b');
  // 64 two-byte characters: 128 bytes of UTF-8.
  std::string utf8;
  for (int i = 0; i < 64; ++i) utf8 += "\xC3\xA9";
  struct Case {
    const char* name;
    const char* text;
    int expected;
    std::string content;
  } cases[] = {
      {"empty text", "", 1, ""},
      {"null", nullptr, 0, std::string(129, '#')},
      {"128 bytes", full.c_str(), 1, full},
      {"129 bytes", tooLong.c_str(), 0, std::string(129, '#')},
      {"128 bytes of UTF-8", utf8.c_str(), 1, utf8},
      {"bytes that are not UTF-8 stay", "\xff\xfe", 1, "\xff\xfe"},
  };
  for (const Case& c : cases) {
    String s(c.text);
    int result = -1;
    EXPECT_EQ(Text(s, &result), c.content) << c.name;
    EXPECT_EQ(result, c.expected) << c.name;
  }
}

TEST(String, SetStringReplacesOrEmpties) {
  String s("first");
  EXPECT_EQ(s.SetString("second"), 1);
  int result = 0;
  EXPECT_EQ(Text(s, &result), "second");
  EXPECT_EQ(s.SetString(std::string(129, 'x').c_str()), 0);
  EXPECT_EQ(Text(s, &result), std::string(129, '#'));  // buffer untouched
  EXPECT_EQ(result, 0);
  EXPECT_EQ(s.SetString("again"), 1);
  EXPECT_EQ(Text(s, &result), "again");
}

TEST(String, NoMemoryLeavesItEmpty) {
  String s("kept");
  SetGlobalMemoryLimit(0);
  // The constructor and SetString both run with the limit at zero. The failed SetString must also
  // drop the old text, so s ends empty and no longer holds "kept".
  String made("abc");
  int setResult = s.SetString("new");
  SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
  int result = -1;
  Text(made, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(setResult, 0);
  Text(s, &result);
  EXPECT_EQ(result, 0);
}

}  // namespace
