// Plotting through the real printer layer: the "pdf" driver writes the page
// as a PDF file, which poppler's tools turn into an image and text to be
// measured as a person would measure the paper.
#include "render/print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/dialog_fixture.h"
#include "tests/scoped_profile.h"

namespace {

namespace fs = std::filesystem;

// The "pdf" driver's page: Letter with a quarter inch all round that is not
// printed.
constexpr double PageWidthIn = 8.5, PageHeightIn = 11.0, MarginIn = 0.25;

// A gray image as pdftoppm writes it (binary PGM).
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool Dark(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && pixels[y * width + x] < 128; }
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The page of the PDF at the given dots per inch, not antialiased, so that
// every line is a run of dark pixels.
Gray Rasterize(const fs::path& pdf, int dpi) {
  const fs::path prefix = pdf.parent_path() / (pdf.stem().string() + "-page");
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -gray -aa no -aaVector no -singlefile " +
                              Quoted(pdf) + " " + Quoted(prefix);
  Gray image;
  if (std::system(command.c_str()) != 0) return image;
  std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
  if (magic != "P5" || !in) image = Gray{};
  return image;
}

// The text of a command's output.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// The longest run of dark pixels in a row, as first and last column.
struct DarkRun {
  int first = -1, last = -2;
  int Length() const { return last - first + 1; }
};
DarkRun LongestRunInRow(const Gray& image, int y) {
  DarkRun best, run;
  for (int x = 0; x < image.width; ++x) {
    if (!image.Dark(x, y)) continue;
    if (run.last != x - 1) run.first = x;
    run.last = x;
    if (run.Length() > best.Length()) best = run;
  }
  return best;
}
// The row, near the one given, with the longest dark run.
int RowWithLongestRun(const Gray& image, int near, int reach = 4) {
  int best = near;
  for (int y = near - reach; y <= near + reach; ++y)
    if (LongestRunInRow(image, y).Length() > LongestRunInRow(image, best).Length()) best = y;
  return best;
}

class Plot : public ProgramWindow {
 protected:
  void SetUp() override {
    ProgramWindow::SetUp();
    // The profile's entry takes 79 bytes: the page goes to a short path.
    char dir[] = "/tmp/dwplot-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    pdf_ = dir_ / "page.pdf";
    profile_ = std::make_unique<ScopedProfile>("[windows]\ndevice=PDF,pdf," + pdf_.string() + "\n");
    savedScale_ = PlotScale;
    PlotScale = 100.0;
  }
  void TearDown() override {
    PlotScale = savedScale_;
    ReverseTextAngle = 0;
    profile_.reset();
    ProgramWindow::TearDown();
    fs::remove_all(dir_);
  }

  // Where a world point lands on the rasterized page, in pixels: the view's
  // bottom-left corner is the printable area's, at PlotScale units an inch.
  static int PageX(double x, int dpi) { return static_cast<int>((MarginIn + (x - WinXMin) / PlotScale) * dpi); }
  static int PageY(double y, double viewYMin, int dpi) {
    return static_cast<int>((PageHeightIn - MarginIn - (y - viewYMin) / PlotScale) * dpi);
  }

  fs::path dir_, pdf_;
  std::unique_ptr<ScopedProfile> profile_;
  double savedScale_ = 100.0;
};

TEST_F(Plot, AHundredUnitLineIsOneInchLongFromTheViewsLowerLeftCorner) {
  SetWorldWindow(1000.0, 2000.0, 1400.0, 2300.0);
  const double viewX = WinXMin, viewY = WinYMin;
  ASSERT_EQ(drawing->AddLine(0, 0, 1050.0, 2050.0, 0, 0.0, 1150.0, 2050.0), 1);
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  ASSERT_TRUE(fs::exists(pdf_));
  EXPECT_DOUBLE_EQ(WinXMin, viewX);
  EXPECT_DOUBLE_EQ(WinYMin, viewY);

  constexpr int Dpi = 300;
  const Gray page = Rasterize(pdf_, Dpi);
  ASSERT_EQ(page.width, static_cast<int>(PageWidthIn * Dpi));
  ASSERT_EQ(page.height, static_cast<int>(PageHeightIn * Dpi));
  // Half an inch in and half an inch up from the printable area's corner.
  const int row = RowWithLongestRun(page, PageY(2050.0, viewY, Dpi));
  EXPECT_NEAR(row, PageY(2050.0, viewY, Dpi), 2);
  const DarkRun line = LongestRunInRow(page, row);
  EXPECT_NEAR(line.first, PageX(1050.0, Dpi), 2);
  EXPECT_NEAR(line.Length(), Dpi, 2) << "a 100-unit line at 100 units an inch is one inch long";
}

}  // namespace
