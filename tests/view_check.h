// The view window as a value, for tests that compare views.
#pragma once

#include <gtest/gtest.h>

#include "render/win_gdi.h"

namespace view_check {

struct View {
  double xmin, ymin, xmax, ymax;
};

inline View Current() { return {WinXMin, WinYMin, WinXMax, WinYMax}; }

inline void ExpectSameView(const View& a, const View& b) {
  EXPECT_DOUBLE_EQ(a.xmin, b.xmin);
  EXPECT_DOUBLE_EQ(a.ymin, b.ymin);
  EXPECT_DOUBLE_EQ(a.xmax, b.xmax);
  EXPECT_DOUBLE_EQ(a.ymax, b.ymax);
}

}  // namespace view_check
