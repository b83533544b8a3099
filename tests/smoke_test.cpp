/*
 * Checks at run time that LOGFONT takes up exactly 50 bytes.
 */
#include <gtest/gtest.h>

#include "platform/types.h"

TEST(Types, LogfontIsFiftyBytes) { EXPECT_EQ(sizeof(LOGFONT), 50u); }
