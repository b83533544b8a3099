/*
 * Checks the text a number is turned into and read back from under regional settings, then two
 * small helpers for the program's directory and for right-aligning text. The formatting tests work
 * through two globals, sDecChar and iDecDigits, which NumToStr and StrToNum follow. Most cases set
 * them directly through the fixture, while the profile test has DoInitNumFmt load them from a
 * temporary profile. StrToNum edits the text it reads, so its input must be writable, and any
 * check of the original text has to come first.
 */
#include "input/num_fmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/getpath.h"
#include "platform/kernel.h"
#include "tests/scoped_profile.h"

namespace {

// Keeps the regional settings of one test from leaking into the next.
class NumFmt : public ::testing::Test {
 protected:
  void SetUp() override {
    savedChar_ = sDecChar;
    savedDigits_ = iDecDigits;
  }
  void TearDown() override {
    sDecChar = savedChar_;
    iDecDigits = savedDigits_;
  }
  // Sets the globals directly, so a case depends neither on a profile nor on DoInitNumFmt.
  void Use(char separator, int digits) {
    sDecChar = separator;
    iDecDigits = digits;
  }

 private:
  char savedChar_ = '.';
  int savedDigits_ = 3;
};

struct ShowCase {
  char separator;
  int digits;
  double value;
  const char* text;
};

TEST_F(NumFmt, NumToStrUsesRegionalSeparatorAndDecimals) {
  // Values are rounded, not cut: -12.3456 with 3 decimals gives -12.346.
  const ShowCase cases[] = {
      {',', 2, 3.14159, "3,14"},
      {'.', 3, 2.5, "2.500"},
      {',', 3, 2.5, "2,500"},
      {'.', 3, -12.3456, "-12.346"},
      {'.', 0, 7.0, "7"},
      {',', 0, 1234.0, "1234"},  // no point to replace
      {'.', 3, 1e20, "100000000000000000000.000"},
  };
  for (const ShowCase& c : cases) {
    Use(c.separator, c.digits);
    char buffer[NUMSTR_SIZE];
    EXPECT_NE(NumToStr(c.value, buffer), 0) << c.text;
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(NumFmt, NumToStrWritesInExponentFormWhatFixedNotationCannotHold) {
  Use(',', 3);
  // 27 digits and ",000" fill the buffer exactly; 28 digits do not fit.
  char buffer[NUMSTR_SIZE];
  EXPECT_NE(NumToStr(1e26, buffer), 0);
  // 27 digits, the separator and 3 decimals make 31 characters, and the terminator takes the last
  // place in the buffer.
  EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(NUMSTR_SIZE - 1));
  const struct {
    double value;
    const char* text;
  } cases[] = {{1e27, "1,000e+27"}, {1e28, "1,000e+28"}, {-1.5e300, "-1,500e+300"}, {2.5e-5 * 1e40, "2,500e+35"}};
  for (const auto& c : cases) {
    EXPECT_NE(NumToStr(c.value, buffer), 0) << c.value;
    // Must stay ahead of StrToNum, which turns the comma in this same buffer into a point.
    EXPECT_STREQ(buffer, c.text);
    double back = 0.0;
    EXPECT_EQ(StrToNum(buffer, &back), 1) << c.text;
    // Three decimals of the mantissa survive, so the value read back is compared within a
    // thousandth of its size.
    EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-3) << "reads back";
  }
  for (double value : {1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0}) {
    // Old content shows that a refused value, infinite or not a number, still clears the buffer.
    std::strcpy(buffer, "old");
    EXPECT_EQ(NumToStr(value, buffer), 0) << value;
    EXPECT_STREQ(buffer, "");
  }
  // Fixed notation would need 16 + 1 + 17 = 34 characters; the exponent form takes 23 and keeps
  // all 17 decimals.
  Use('.', 17);
  EXPECT_NE(NumToStr(1e15, buffer), 0);  // 16 digits, point and 17 decimals
  EXPECT_STREQ(buffer, "1.00000000000000000e+15");
}

struct ReadCase {
  char separator;
  const char* text;
  int read;
  double value;  // the result, or the untouched start value when not read
};

TEST_F(NumFmt, StrToNumReadsLeadingNumberOnly) {
  const double untouched = 42.0;
  const ReadCase cases[] = {
      {',', "2,5", 1, 2.5},          {',', "3,75", 1, 3.75},     {',', "-0,125xyz", 1, -0.125},
      {'.', "  -1.5e2", 1, -150.0},  {'.', "+4", 1, 4.0},        {'.', "12abc", 1, 12.0},
      {'.', "", 0, untouched},       {'.', "   ", 0, untouched}, {'.', "abc", 0, untouched},
      {'.', "+-3", 0, untouched},    {',', ",", 0, untouched},   {'.', "1e999", 0, untouched},
      {'.', "-1e999", 0, untouched}, {'.', "inf", 0, untouched}, {'.', "nan", 0, untouched},
  };
  for (const ReadCase& c : cases) {
    Use(c.separator, 3);
    // A writable copy, because StrToNum may change the separator in place and a literal must not
    // be written to.
    std::string text = c.text;
    double value = untouched;
    EXPECT_EQ(StrToNum(text.data(), &value), c.read) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST_F(NumFmt, StrToNumChangesTheFirstSeparatorInPlace) {
  Use(',', 3);
  char text[] = "1,5,7";
  double value = 0.0;
  EXPECT_EQ(StrToNum(text, &value), 1);
  // Only the first comma becomes a point, so reading stops at the second one and yields 1.5.
  EXPECT_STREQ(text, "1.5,7");
  EXPECT_DOUBLE_EQ(value, 1.5);
}

TEST_F(NumFmt, StrToNumCopesWithVeryLongText) {
  Use('.', 3);
  double value = 1.0;
  std::string digits(5000, '9');
  EXPECT_EQ(StrToNum(digits.data(), &value), 0);  // far beyond a double
  EXPECT_DOUBLE_EQ(value, 1.0);
  std::string manyDecimals = "1." + std::string(5000, '2');
  EXPECT_EQ(StrToNum(manyDecimals.data(), &value), 1);
  // The endless decimal 1.222... equals 1 + 2/9, and 5000 digits of it are more than a double can
  // tell apart.
  EXPECT_DOUBLE_EQ(value, 1.0 + 2.0 / 9.0);
  std::string padded = std::string(5000, ' ') + "2.25";
  EXPECT_EQ(StrToNum(padded.data(), &value), 1);
  EXPECT_DOUBLE_EQ(value, 2.25);
}

TEST_F(NumFmt, RoundTripThroughDisplayedText) {
  for (char separator : {'.', ','}) {
    Use(separator, 4);
    // Each value has at most 4 decimals, so the text loses nothing and the result can be compared
    // as a double.
    for (double v : {0.0, 1.2345, -98765.4321, 1e15}) {
      char buffer[NUMSTR_SIZE];
      ASSERT_NE(NumToStr(v, buffer), 0);
      double back = 0.0;
      ASSERT_EQ(StrToNum(buffer, &back), 1) << buffer;
      EXPECT_DOUBLE_EQ(back, v);
    }
  }
  Use('.', 5);
  EXPECT_EQ(GetNumDec(), 5);
}

TEST_F(NumFmt, SettingsComeFromTheProfileAndAreReadAgainOnRequest) {
  const struct {
    const char* profile;
    char separator;
    int digits;
    const char* shown;  // 3.14159 as displayed
  } cases[] = {
      {"[intl]\nsDecimal=,\niDigits=2\n", ',', 2, "3,14"},
      {"", '.', 3, "3.142"},
      {"[windows]\ndevice=x\n", '.', 3, "3.142"},
      {"[intl]\nsDecimal=\niDigits=1\n", '.', 1, "3.1"},  // empty separator
      {"[intl]\niDigits=-4\n", '.', 0, "3"},
      {"[intl]\niDigits=400\n", '.', 17, "3.14158999999999988"},
      {"[intl]\niDigits=abc\nsDecimal=;;\n", ';', 3, "3;142"},
  };
  for (const auto& c : cases) {
    ScopedProfile profile(c.profile);
    // The profile has to be in place before this call, which reads it. Missing or unreadable
    // entries give '.' and 3, digit counts are held to 0 to 17, and of ";;" only the first
    // character counts.
    EXPECT_EQ(DoInitNumFmt(0, WM_WININICHANGE, 0, 0), 0);
    EXPECT_EQ(sDecChar, c.separator) << c.profile;
    EXPECT_EQ(GetNumDec(), c.digits) << c.profile;
    char buffer[NUMSTR_SIZE];
    NumToStr(3.14159, buffer);
    EXPECT_STREQ(buffer, c.shown) << c.profile;
  }
  // The last case left ';' as separator; unless the settings are read again, "2,5" would give 2.
  ScopedProfile comma("[intl]\nsDecimal=,\niDigits=2\n");
  DoInitNumFmt(0, WM_WININICHANGE, 0, 0);
  char typed[] = "2,5";
  double value = 0.0;
  EXPECT_EQ(StrToNum(typed, &value), 1);
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(GetPath, GivesTheProgramDirectoryWithItsSeparator) {
  char expected[257];
  // readlink adds no terminator, so one byte is kept free for it.
  ssize_t length = readlink("/proc/self/exe", expected, sizeof expected - 1);
  ASSERT_GT(length, 0);
  expected[length] = '\0';
  *(std::strrchr(expected, '/') + 1) = '\0';
  char buffer[257];
  // With no zero byte left in the buffer, the comparison holds only if GetPath terminates its own
  // text.
  std::memset(buffer, 'x', sizeof buffer);
  GetPath(buffer);
  EXPECT_STREQ(buffer, expected);
}

TEST(StrPrePad, RightAlignsShorterTextOnly) {
  const struct {
    const char* text;
    int width;
    const char* padded;
  } cases[] = {
      {"12", 5, "   12"},        {"", 3, "   "}, {"hello", 5, "hello"},
      {"toolong", 3, "toolong"}, {"x", 0, "x"},  {"ab", -4, "ab"},
  };
  for (const auto& c : cases) {
    // Padding happens in place, so the buffer must hold the wider of text and width plus the
    // terminator.
    char buffer[16] = {};
    std::strcpy(buffer, c.text);
    strprepad(buffer, c.width);
    EXPECT_STREQ(buffer, c.padded) << '"' << c.text << "\" " << c.width;
  }
}

}  // namespace
