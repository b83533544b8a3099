// The grid behind the drawing: the spacing it is drawn at, never closer
// than five pixels, and its lines on the screen at exact multiples.
#include "render/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/drwt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/command_driver.h"
#include "tests/test_support.h"

namespace {

TEST(GridSpacing, TheNextMultipleOfFiveWhenTheLinesWouldBeCloserThanFivePixels) {
  struct Case {
    double spacing, worldPerPixel, drawn;
  } cases[] = {
      {10, 1, 10},
      {10, 2, 10},
      {10, 2.01, 50},
      {10, 3, 50},
      {1, 1, 5},
      {0.1, 1, 12.5},
      {1e-6, 1e3, 1e-6 * std::pow(5.0, 14)},
      {10, 1e-9, 10},
      {0, 1, 0},
      {-1, 1, 0},
      {10, 0, 0},
      {10, INFINITY, 0},
      {NAN, 1, 0},
      {1e300, 1e308, 0},
  };
  for (const Case& c : cases) {
    const double drawn = GridDrawnSpacing(c.spacing, c.worldPerPixel);
    EXPECT_DOUBLE_EQ(drawn, c.drawn) << c.spacing << " at " << c.worldPerPixel;
    if (drawn > 0) {
      EXPECT_GE(drawn / c.worldPerPixel, MinGridPixels);
    }
  }
}

class GridOnScreen : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    Aids = DrawingAids{};
    ASSERT_TRUE(test_support::StartProgram());
    RECT client;
    GetClientRect(hMainWnd, &client);
    width_ = client.right;
    height_ = client.bottom;
  }
  void TearDown() override {
    test_support::StopProgram();
    Aids = DrawingAids{};
  }
  void Repaint() {
    InvalidateRect(hMainWnd, nullptr, TRUE);
    Pump();
  }
  // The columns of the bottom row that show the grid's colour.
  std::vector<int> GridColumns() {
    std::vector<int> columns;
    for (int x = 0; x < width_; ++x)
      if (testing_hook::SurfacePixel(hMainWnd, x, height_ / 2 + 1) == GridColor) columns.push_back(x);
    return columns;
  }
  int width_ = 0, height_ = 0;
};

TEST_F(GridOnScreen, TheGridShowsOnlyWhenSwitchedOnAndNeverCloserThanFivePixels) {
  SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);  // a world unit a pixel
  Aids.gridX = Aids.gridY = 2.0;                  // 2 pixels apart: drawn at 10
  Repaint();
  EXPECT_TRUE(GridColumns().empty()) << "the grid is off";
  Command(IDM_TOGGLEGRID);
  const std::vector<int> columns = GridColumns();
  ASSERT_GT(columns.size(), 10u);
  for (size_t i = 1; i < columns.size(); ++i) EXPECT_EQ(columns[i] - columns[i - 1], 10);
  EXPECT_EQ(columns[0] % 10, 0) << "multiples from the origin";
  Command(IDM_TOGGLEGRID);
  EXPECT_TRUE(GridColumns().empty()) << "F7 again hides it";
}

// An element drawn over the grid is drawn over it; the grid lies behind.
TEST_F(GridOnScreen, TheGridLiesBehindTheDrawing) {
  SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);
  Aids.gridShown = true;
  drawing->AddLine(0, 0, 40, 0, 0, 0.0, 40, LogHeight);
  Repaint();
  const POINT p = fixtures::WorldToClient(40, height_ / 2.0);
  EXPECT_EQ(testing_hook::SurfacePixel(hMainWnd, p.x, p.y), 0u);
}

}  // namespace
