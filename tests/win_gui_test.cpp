#include "input/win_gui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// --- The prompt dialog's template ----------------------------------------

TEST(InputTemplate, MatchesTheLayoutByteForByte) {
  // A 20-character prompt: the dialog is 5 * 20 + 90 = 190 units wide and
  // the edit field starts at 5 * 20 + 15 = 115.
  const BYTE expected[] = {
      // header: style, 4 items, x 56, y 63, width 190, height 79, no menu,
      // standard class, empty caption
      0x80, 0x00, 0x08, 0x00, 0x04, 0x38, 0x00, 0x3f, 0x00, 0xbe, 0x00, 0x4f, 0x00, 0x00, 0x00, 0x00,
      // the prompt: 9, 22, 100 x 8, id 101, child + visible, "STATIC"
      0x09, 0x00, 0x16, 0x00, 0x64, 0x00, 0x08, 0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x50, 0x53, 0x54, 0x41, 0x54, 0x49,
      0x43, 0x00, 0x45, 0x6e, 0x74, 0x65, 0x72, 0x20, 0x74, 0x68, 0x65, 0x20, 0x6e, 0x65, 0x77, 0x20, 0x76, 0x61, 0x6c,
      0x75, 0x65, 0x3a, 0x00, 0x00,
      // the edit field: 115, 20, 65 x 15, id 102, "EDIT", "2,500"
      0x73, 0x00, 0x14, 0x00, 0x41, 0x00, 0x0f, 0x00, 0x66, 0x00, 0x80, 0x00, 0x81, 0x50, 0x45, 0x44, 0x49, 0x54, 0x00,
      0x32, 0x2c, 0x35, 0x30, 0x30, 0x00, 0x00,
      // OK: 26, 46, 34 x 13, id 1
      0x1a, 0x00, 0x2e, 0x00, 0x22, 0x00, 0x0d, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x50, 0x42, 0x55, 0x54, 0x54, 0x4f,
      0x4e, 0x00, 0x4f, 0x4b, 0x00, 0x00,
      // Cancel: 82, 46, 35 x 13, id 2
      0x52, 0x00, 0x2e, 0x00, 0x23, 0x00, 0x0d, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x50, 0x42, 0x55, 0x54, 0x54, 0x4f,
      0x4e, 0x00, 0x43, 0x61, 0x6e, 0x63, 0x65, 0x6c, 0x00, 0x00};
  std::vector<BYTE> block(INPUT_TEMPLATE_SIZE, 0xEE);
  ASSERT_EQ(BuildInputTemplate(block.data(), "Enter the new value:", "2,500"), 1);
  ASSERT_EQ(std::memcmp(block.data(), expected, sizeof expected), 0);
  EXPECT_EQ(block[sizeof expected], 0xEE) << "wrote past the last item";
}

TEST(InputTemplate, LongestTextsFitAndLongerOnesAreRefused) {
  const std::string longest(INPUT_TEXT_MAX, 'p');
  const std::string tooLong(INPUT_TEXT_MAX + 1, 'p');
  const struct {
    const std::string* prompt;
    const std::string* value;
    int built;
  } cases[] = {
      {&longest, &longest, 1},
      {&tooLong, &longest, 0},
      {&longest, &tooLong, 0},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block(INPUT_TEMPLATE_SIZE, 0xEE);
    EXPECT_EQ(BuildInputTemplate(block.data(), c.prompt->c_str(), c.value->c_str()), c.built);
    if (c.built) {
      EXPECT_EQ(block[9] | block[10] << 8, 5 * INPUT_TEXT_MAX + 90);
    } else {
      EXPECT_EQ(block, std::vector<BYTE>(INPUT_TEMPLATE_SIZE, 0xEE)) << "refused but wrote";
    }
  }
}

// --- Buttons and values --------------------------------------------------

TEST(ButtonValues, AlignmentFlagsToButtonsAndBack) {
  const struct {
    UINT alignment;
    int vertical;
    int horizontal;
  } toButtons[] = {
      {0, 104, 101},      {6, 104, 102},     {2, 104, 103}, {24, 105, 101}, {8, 106, 101},
      {24 + 6, 105, 102}, {8 + 2, 106, 103}, {4, 104, 101}, {16, 104, 101}, {0xFF00 | 30, 105, 102},
  };
  for (const auto& c : toButtons) {
    int vertical = 0, horizontal = 0;
    JustToTextIndex(c.alignment, &vertical, &horizontal);
    EXPECT_EQ(vertical, c.vertical) << c.alignment;
    EXPECT_EQ(horizontal, c.horizontal) << c.alignment;
  }
  const struct {
    int vertical;
    int horizontal;
    UINT alignment;
  } toFlags[] = {
      {105, 102, 30}, {104, 101, 0}, {106, 103, 10}, {105, 103, 26}, {0, 0, 0}, {107, 110, 0}, {106, 102, 14},
  };
  for (const auto& c : toFlags) {
    UINT alignment = 0xFFFF;
    TextIndexToJust(c.vertical, c.horizontal, &alignment);
    EXPECT_EQ(alignment, c.alignment) << c.vertical << ' ' << c.horizontal;
  }
}

TEST(ButtonValues, LineAndPointTypes) {
  const struct {
    int button;
    int lineType;
    int pointType;
  } fromButton[] = {
      {101, 0, 1}, {102, 1, 2}, {103, 2, 3}, {104, 3, 4}, {105, 4, 1}, {100, 0, 1}, {0, 0, 1},
  };
  for (const auto& c : fromButton) {
    EXPECT_EQ(DlgIndexToLineType(c.button), c.lineType) << c.button;
    EXPECT_EQ(DlgIndexToPointType(c.button), c.pointType) << c.button;
  }
  const struct {
    int type;
    int lineButton;
    int pointButton;
  } toButton[] = {
      {0, 101, 101}, {1, 102, 101}, {2, 103, 102}, {3, 104, 103},
      {4, 105, 104}, {5, 101, 101}, {7, 101, 101}, {-1, 101, 101},
  };
  for (const auto& c : toButton) {
    EXPECT_EQ(LineTypeToDlgIndex(c.type), c.lineButton) << c.type;
    EXPECT_EQ(PointTypeToDlgIndex(c.type), c.pointButton) << c.type;
  }
}

}  // namespace
