// PNG export and thumbnails: the plot drawn onto an image of the drawing's
// extents, pixel by pixel as the plot draws it.
#include "exchange/png_file.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "tests/file_bytes.h"
#include "tests/test_support.h"

namespace {

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitMem(51200, 100), 1);
    char pattern[] = "/tmp/png_file_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/out.png";
    dwg_ = NewDrawing();
    ASSERT_NE(dwg_, nullptr);
  }
  void TearDown() override {
    delete dwg_;
    FreeMem();
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void AddLine(double x1, double y1, double x2, double y2, COLORREF color = 0, double width = 0) {
    dwg_->GetCurrFigure()->AddElement(new LineElem(TypeLine, 0, color, x1, y1, 0, width, x2, y2));
  }
  QImage Written() const { return QImage(QString::fromStdString(path_)); }
  // The pixels from the first to the last of row y that is not white.
  static int InkedSpan(const QImage& image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? 0 : last - first + 1;
  }
  static int InkedRow(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      if (InkedSpan(image, y) > 0) return y;
    return -1;
  }

  std::string dir_, path_;
  Drawing* dwg_ = nullptr;
};

TEST_F(PngFileTest, ALineIsAsLongAsThePlotScaleAndTheResolutionMakeIt) {
  struct Case {
    double plotScale;
    int dpi;
    int pixels;  // the line's, from its first to its last
  } cases[] = {{100, 100, 100}, {100, 150, 150}, {100, 37, 37}, {50, 100, 200}, {800, 200, 25}};
  AddLine(0, 0, 100, 0);
  const double before = PlotScale;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plotScale << " units per inch at " << c.dpi << " dpi");
    PlotScale = c.plotScale;
    ASSERT_EQ(PngWrite(0, path_.c_str(), dwg_, PlotScale, c.dpi), 1);
    const QImage image = Written();
    ASSERT_FALSE(image.isNull());
    const int row = InkedRow(image);
    ASSERT_GE(row, 0);
    EXPECT_EQ(InkedSpan(image, row), c.pixels);
    // The page is the line and a fiftieth of it on either side, or two
    // pixels when that is more.
    EXPECT_NEAR(image.width(), std::max(1.04 * c.pixels, c.pixels + 4.0), 1.5);
    EXPECT_EQ(image.dotsPerMeterX(), static_cast<int>(c.dpi / 0.0254 + 0.5));
  }
  PlotScale = before;
}

TEST_F(PngFileTest, ColoursAreTheDrawingsOnWhiteWithoutAntiAliasing) {
  // A slanted hairline, a thick slanted line and a circle: anti-aliasing, or
  // a pen faded for being narrower than a dot, would add shades between.
  AddLine(0, 0, 300, 170, RGB(255, 0, 0));
  AddLine(0, 170, 300, 0, RGB(0, 0, 255), 3);
  dwg_->GetCurrFigure()->AddElement(new CircleElem(TypeCircle, 0, RGB(0, 128, 0), 150, 85, 0, 0, 60));
  for (int dpi : {40, 150}) {
    ASSERT_EQ(PngWrite(0, path_.c_str(), dwg_, 100.0, dpi), 1);
    const QImage image = Written().convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 0)}))
        << dpi << " dpi: " << colours.size() << " colours";
  }
}

TEST_F(PngFileTest, AnImageOfMoreThan20000PixelsASideIsRefusedAndWritesNothing) {
  AddLine(0, 0, 10000, 0);  // 104 inches with the margins, at 100 to the inch
  file_bytes::Put(path_, "older image");
  const size_t before = test_support::UnansweredDialogs().size();
  EXPECT_EQ(PngWrite(0, path_.c_str(), dwg_, 100.0, 200), 0);
  ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
  EXPECT_EQ(test_support::UnansweredDialogs().back(),
            "At 200 dots per inch the image is more than 20000 pixels a side: " + path_ + " was not written.");
  EXPECT_EQ(file_bytes::Get(path_), "older image");
  // Just within the limit, it is written.
  EXPECT_EQ(PngWrite(0, path_.c_str(), dwg_, 100.0, 192), 1);
  EXPECT_EQ(Written().width(), 19968);
}

TEST_F(PngFileTest, AFileThatCannotBeWrittenSaysSo) {
  AddLine(0, 0, 100, 0);
  const std::string missing = dir_ + "/missing/out.png";
  const size_t before = test_support::UnansweredDialogs().size();
  EXPECT_EQ(PngWrite(0, missing.c_str(), dwg_, 100.0, 150), 0);
  ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
  EXPECT_EQ(test_support::UnansweredDialogs().back(), "Cannot write file " + missing + " to disk");
}

TEST_F(PngFileTest, AThumbnailIsTheSizeAskedForOnItsLongerSide) {
  struct Case {
    double width, height;
    int size, across, up;
  } cases[] = {{400, 100, 128, 128, 36}, {100, 400, 256, 71, 256}, {300, 300, 100, 100, 100}, {1000, 1, 64, 64, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " into " << c.size);
    TearDown();
    SetUp();
    AddLine(0, 0, c.width, 0);
    AddLine(c.width, 0, c.width, c.height);
    ASSERT_EQ(PngThumbnail(0, path_.c_str(), dwg_, 100.0, c.size), 1);
    const QImage image = Written();
    EXPECT_EQ(image.width(), c.across);
    EXPECT_EQ(image.height(), c.up);
  }
}

}  // namespace
