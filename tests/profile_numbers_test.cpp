// Real numbers in the profile: what the grid and the dimension style keep.
// A number reads back as the same double; any text but a whole finite
// number is refused and leaves the value as it was.
#include "commands/profile_numbers.h"

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "tests/scoped_profile.h"

namespace {

TEST(ProfileNumbers, ReadBackExactly) {
  ScopedProfile profile("[Draftwright]\n");
  for (double value : {0.1, 1e6, -2.5, 1.0 / 3.0, 5e-324}) {
    WriteProfileNumber("Draftwright", "Value", value);
    double read = 0.0;
    ASSERT_TRUE(ReadProfileNumber("Draftwright", "Value", &read)) << value;
    EXPECT_EQ(read, value);
  }
  WriteProfileNumber("Draftwright", "Value", 0.1);
  char text[64];
  GetProfileString("Draftwright", "Value", "", text, sizeof text);
  EXPECT_STREQ(text, "0.1") << "the shortest text, with '.'";
}

TEST(ProfileNumbers, RefuseWhatIsNoWholeFiniteNumber) {
  ScopedProfile profile(
      "[Draftwright]\nGood=2.5\nTrailing=2.5x\nComma=2,5\nInfinite=inf\nNotANumber=nan\nHuge=1e999\nEmpty=\n");
  double value = 7.0;
  ASSERT_TRUE(ReadProfileNumber("Draftwright", "Good", &value));
  EXPECT_EQ(value, 2.5);
  for (const char* key : {"Trailing", "Comma", "Infinite", "NotANumber", "Huge", "Empty", "Missing"}) {
    value = 7.0;
    EXPECT_FALSE(ReadProfileNumber("Draftwright", key, &value)) << key;
    EXPECT_EQ(value, 7.0) << key;
  }
}

}  // namespace
