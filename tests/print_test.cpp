// Plotting through the real printer layer: the "pdf" driver writes the page
// as a PDF file, which poppler's tools turn into an image and text to be
// measured as a person would measure the paper.
#include "render/print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands/document.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/dialog_fixture.h"
#include "tests/fixtures.h"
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
                              Quoted(pdf) + " " + Quoted(prefix) + " 2>/dev/null";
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

// The printer layer itself: a "pdf" DC, its capabilities and its escapes.
class PrinterDC : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/dwprint-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    pdf_ = dir_ / "page.pdf";
  }
  void TearDown() override { fs::remove_all(dir_); }
  HDC Open() { return CreateDC("pdf", "PDF", pdf_.c_str(), nullptr); }
  static int Start(HDC dc) { return Escape(dc, STARTDOC, 21, szPrintJobName, nullptr); }
  static int Frame(HDC dc) { return Escape(dc, NEWFRAME, 0, nullptr, nullptr); }
  static int End(HDC dc) { return Escape(dc, ENDDOC, 0, nullptr, nullptr); }

  fs::path dir_, pdf_;
};

TEST_F(PrinterDC, ThePdfPageIsLetterOrA4LessAQuarterInchAllRound) {
  struct Case {
    const char* profile;
    int width, height;  // dots at 600 an inch
  } cases[] = {
      {"[intl]\niMeasure=1\n", 8 * 600, 10 * 600 + 300},
      {"[intl]\niMeasure=0\n", static_cast<int>((210.0 / 25.4 - 0.5) * 600),
       static_cast<int>((297.0 / 25.4 - 0.5) * 600)},
  };
  for (const Case& c : cases) {
    ScopedProfile profile(c.profile);
    HDC dc = Open();
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    // A4 is held in whole points.
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), c.width, 3) << c.profile;
    EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), c.height, 3) << c.profile;
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(fs::exists(pdf_)) << "a job never started writes nothing";
  }
}

TEST_F(PrinterDC, DriversRefuseWhatTheyCannotUse) {
  EXPECT_EQ(CreateDC("nodriver", "PDF", pdf_.c_str(), nullptr), 0u);
  EXPECT_EQ(CreateDC("pdf", "PDF", "", nullptr), 0u);
  EXPECT_EQ(CreateDC("cups", "no-such-queue-here", "x", nullptr), 0u);
  EXPECT_EQ(CreateDC(nullptr, "PDF", pdf_.c_str(), nullptr), 0u);
  HDC dc = CreateDC("PDF", "PDF", pdf_.c_str(), nullptr);
  EXPECT_NE(dc, 0u) << "driver names ignore case";
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(0));
}

TEST_F(PrinterDC, EscapesComeInTheirOrder) {
  HDC dc = Open();
  EXPECT_EQ(Frame(dc), SP_ERROR) << "no page before the job starts";
  EXPECT_EQ(End(dc), SP_ERROR);
  EXPECT_EQ(Escape(dc, 12345, 0, nullptr, nullptr), 0) << "an escape the printer does not know";
  ASSERT_GT(Start(dc), 0);
  EXPECT_EQ(Start(dc), SP_ERROR) << "one job per DC";
  MoveTo(dc, 0, 0);
  LineTo(dc, 600, 600);
  EXPECT_GT(Frame(dc), 0);
  EXPECT_GT(End(dc), 0);
  EXPECT_EQ(End(dc), SP_ERROR);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(fs::exists(pdf_));
  EXPECT_NE(Output("pdfinfo " + Quoted(pdf_) + " 2>/dev/null").find("Draftwright: Printing"), std::string::npos)
      << "the job's name is the document's title";
}

TEST_F(PrinterDC, EachFrameEndsAPage) {
  HDC dc = Open();
  ASSERT_GT(Start(dc), 0);
  for (int page = 0; page < 2; ++page) {
    MoveTo(dc, 0, 0);
    LineTo(dc, 600, 600);
    EXPECT_GT(Frame(dc), 0);
  }
  EXPECT_GT(End(dc), 0);
  DeleteDC(dc);
  EXPECT_NE(Output("pdfinfo " + Quoted(pdf_) + " 2>/dev/null").find("Pages:           2"), std::string::npos);
}

TEST_F(PrinterDC, AJobNotEndedOrThatCannotBeWrittenLeavesNoFile) {
  HDC dc = Open();
  ASSERT_GT(Start(dc), 0);
  LineTo(dc, 600, 600);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_TRUE(fs::is_empty(dir_)) << "nor any half-written one";

  HDC lost = CreateDC("pdf", "PDF", (dir_ / "missing" / "page.pdf").c_str(), nullptr);
  ASSERT_NE(lost, 0u);
  EXPECT_EQ(Start(lost), SP_ERROR);
  DeleteDC(lost);
}

// The abort procedure's calls, and what it answers from the call given.
std::vector<HDC> abortCalls;
size_t goOnUntil = 0;
BOOL CountingAbortProc(HDC dc, int) {
  abortCalls.push_back(dc);
  return abortCalls.size() < goOnUntil;
}

TEST_F(PrinterDC, TheAbortProcedureIsAskedWhileThePageIsDrawnAndCanStopTheJob) {
  HDC dc = Open();
  abortCalls.clear();
  goOnUntil = 1000;
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<FARPROC>(CountingAbortProc), nullptr);
  ASSERT_GT(Start(dc), 0);
  for (int i = 0; i < 10000; ++i) LineTo(dc, i % 600, 0);
  EXPECT_GE(abortCalls.size(), 10u) << "asked every few hundred calls at least";
  EXPECT_EQ(abortCalls.front(), dc);
  EXPECT_GT(Frame(dc), 0);
  EXPECT_GT(End(dc), 0);
  DeleteDC(dc);
  EXPECT_TRUE(fs::exists(pdf_));
  fs::remove(pdf_);

  // Answered 0, the job stops: nothing more is asked and nothing written.
  dc = Open();
  abortCalls.clear();
  goOnUntil = 2;
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<FARPROC>(CountingAbortProc), nullptr);
  ASSERT_GT(Start(dc), 0);
  for (int i = 0; i < 10000; ++i) LineTo(dc, i % 600, 0);
  EXPECT_EQ(abortCalls.size(), 2u);
  EXPECT_EQ(Frame(dc), SP_APPABORT);
  EXPECT_EQ(End(dc), SP_ERROR);
  DeleteDC(dc);
  EXPECT_FALSE(fs::exists(pdf_));
}

class Plot : public ProgramWindow {
 protected:
  void SetUp() override {
    ProgramWindow::SetUp();
    ASSERT_FALSE(folder_.Path().empty());
    pdf_ = folder_.File("page.pdf");
    profile_ = std::make_unique<ScopedProfile>("[windows]\ndevice=PDF,pdf," + pdf_.string() + "\n");
    savedScale_ = PlotScale;
    PlotScale = 100.0;
  }
  void TearDown() override {
    PlotScale = savedScale_;
    ReverseTextAngle = 0;
    profile_.reset();
    ProgramWindow::TearDown();
  }

  // Where a world point lands on the rasterized page, in pixels: the view's
  // bottom-left corner is the printable area's, at PlotScale units an inch.
  static int PageX(double x, int dpi) { return static_cast<int>((MarginIn + (x - WinXMin) / PlotScale) * dpi); }
  static int PageY(double y, double viewYMin, int dpi) {
    return static_cast<int>((PageHeightIn - MarginIn - (y - viewYMin) / PlotScale) * dpi);
  }

  fixtures::TempFolder folder_{"dwplot"};
  fs::path pdf_;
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

TEST_F(Plot, AFittedPlotOfAWideViewFillsThePagesWidthAndShowsWhatLiesAboveTheView) {
  SetWorldWindow(0.0, 0.0, 1000.0, 1.0);  // as wide as the screen allows
  const double top = WinYMax;
  ASSERT_GT(1000.0 / 8.0, top / 10.5) << "the view must be wider than the page";
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 10.0, 0, 0.0, 1000.0, 10.0), 1);
  // Beyond the screen's view, but on the page's extra height.
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, top * 1.2, 0, 0.0, 500.0, top * 1.2), 1);
  ASSERT_EQ(DwgPlot(Main(), drawing, 1), 0);

  constexpr int Dpi = 100;
  const Gray page = Rasterize(pdf_, Dpi);
  ASSERT_GT(page.width, 0);
  const double inchesPerUnit = (PageWidthIn - 2 * MarginIn) / 1000.0;
  const int across = static_cast<int>((PageHeightIn - MarginIn - 10.0 * inchesPerUnit) * Dpi);
  const DarkRun width = LongestRunInRow(page, RowWithLongestRun(page, across));
  EXPECT_NEAR(width.first, MarginIn * Dpi, 2);
  EXPECT_NEAR(width.Length(), (PageWidthIn - 2 * MarginIn) * Dpi, 2) << "the view's width is the page's";
  const int above = static_cast<int>((PageHeightIn - MarginIn - top * 1.2 * inchesPerUnit) * Dpi);
  EXPECT_NEAR(LongestRunInRow(page, RowWithLongestRun(page, above)).Length(), 4.0 * Dpi, 2);
}

// What is not plotted takes no room on the page either: the fit of the
// drawing is to the plotted line alone, which then spans the page's width
// less the fit's margins of 2 %.
TEST_F(Plot, AFittedPlotLeavesOutTheLayersThatAreNotPlotted) {
  SetWorldWindow(0.0, 0.0, 1000.0, 750.0);
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 10.0, 0, 0.0, 1000.0, 10.0), 1);
  const int notes = drawing->AddLayer("NOTES");
  ASSERT_EQ(drawing->SetLayerFlags(notes, LayerFlagNoPlot), 1);
  ASSERT_EQ(drawing->AddLine(notes, 0, 500.0, 5000.0, 0, 0.0, 600.0, 5000.0), 1);
  ASSERT_EQ(DwgPlot(Main(), drawing, PlotFitsDrawing), 0);

  constexpr int Dpi = 100;
  const Gray page = Rasterize(pdf_, Dpi);
  ASSERT_GT(page.height, 0);
  int longest = 0, rowsWithInk = 0;
  for (int y = 0; y < page.height; ++y) {
    const int run = LongestRunInRow(page, y).Length();
    longest = std::max(longest, run);
    rowsWithInk += run > 0;
  }
  EXPECT_NEAR(longest, (PageWidthIn - 2 * MarginIn) * 0.96 * Dpi, 4);
  EXPECT_LE(rowsWithInk, 3) << "the line not plotted is not on the page";
}

// A font of the drawing's table, chosen as the font dialog chooses it.
int ChooseFace(const char* face, int tenthsOfPoint) {
  LOGFONT font{};
  std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", face);
  font.lfWeight = 400;
  DwgAddFont(0, tenthsOfPoint, &font);
  return CurrentFontIndex;
}

// A word's box in points as pdftotext finds it.
struct WordBox {
  bool found = false;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
WordBox FindWord(const fs::path& pdf, const std::string& word) {
  const std::string html = Output("pdftotext -bbox " + Quoted(pdf) + " - 2>/dev/null");
  const std::string end = ">" + word + "</word>";
  const size_t at = html.find(end);
  WordBox box;
  if (at == std::string::npos) return box;
  const size_t start = html.rfind("<word", at);
  std::istringstream fields(html.substr(start, at - start));
  std::string skip;
  char quote;
  auto field = [&](double* value) {
    std::getline(fields, skip, '"');
    fields >> *value >> quote;
  };
  field(&box.xMin);
  field(&box.yMin);
  field(&box.xMax);
  field(&box.yMax);
  box.found = static_cast<bool>(fields);
  return box;
}

TEST_F(Plot, TextOfAQuarterInchIsAQuarterInchHighAndStaysText) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  const int font = ChooseFace("Liberation Sans", 180);
  ASSERT_DOUBLE_EQ(TextHgt, 0.25);
  ASSERT_EQ(drawing->AddText(0, 0, 100.0, 100.0, font, TextHgt, 0.0, 0.0, TA_LEFT | TA_BASELINE, "Quarter"), 1);
  ASSERT_EQ(drawing->AddText(0, 0, 100.0, 200.0, -1, TextHgt, 0.0, 0.0, TA_LEFT | TA_BASELINE, "System"), 1);
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);

  const std::string text = Output("pdftotext " + Quoted(pdf_) + " - 2>/dev/null");
  EXPECT_NE(text.find("Quarter"), std::string::npos) << text;
  EXPECT_NE(text.find("System"), std::string::npos) << text;
  const WordBox quarter = FindWord(pdf_, "Quarter");
  ASSERT_TRUE(quarter.found);
  EXPECT_NEAR(quarter.yMax - quarter.yMin, 0.25 * 72.0, 0.5) << "the cell is a quarter inch high";
  // Its baseline is one inch up, its start one inch in.
  EXPECT_NEAR(quarter.xMin, (MarginIn + 1.0) * 72.0, 1.0);
  EXPECT_NEAR(quarter.yMax, (PageHeightIn - MarginIn - 1.0) * 72.0, 0.25 * 72.0 * 0.3);
}

// Where the dark pixels of a box of the page lie: their count and extent.
struct Ink {
  int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink InkIn(const Gray& image, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (image.Dark(x, y)) {
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST_F(Plot, CirclesArcsAndWideLinesKeepTheirSizeAndPlace) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  constexpr double Pi = 3.14159265358979323846;
  ASSERT_EQ(drawing->AddCircle(0, 0, 100.0, 100.0, 0, 0.0, 50.0), 1);
  ASSERT_EQ(drawing->AddArc(0, 0, 300.0, 100.0, 0, 0.0, 0.0, Pi / 2.0, 50.0), 1);  // the upper right quarter
  ASSERT_EQ(drawing->AddLine(0, 0, 100.0, 250.0, 0, 10.0, 300.0, 250.0), 1);       // a tenth of an inch wide
  ASSERT_EQ(drawing->AddLine(0, 0, 100.0, 200.0, 1, 0.0, 300.0, 200.0), 1);        // dashed
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  fs::create_directories(fs::path(DRAFTWRIGHT_TEST_OUTPUT) / "plots");
  fs::copy_file(pdf_, fs::path(DRAFTWRIGHT_TEST_OUTPUT) / "plots" / "kinds.pdf", fs::copy_options::overwrite_existing);

  constexpr int Dpi = 100;
  const Gray page = Rasterize(pdf_, Dpi);
  auto x = [](double world) { return PageX(world, Dpi); };
  auto y = [](double world) { return PageY(world, 0.0, Dpi); };
  // The circle: an inch across, about its centre.
  const Ink circle = InkIn(page, x(40.0), y(160.0), x(160.0), y(40.0));
  EXPECT_NEAR(circle.left, x(50.0), 1);
  EXPECT_NEAR(circle.right, x(150.0), 1);
  EXPECT_NEAR(circle.top, y(150.0), 1);
  EXPECT_NEAR(circle.bottom, y(50.0), 1);
  // The arc runs counter-clockwise from 0 to 90 degrees: all its ink is up
  // and to the right of its centre.
  const Ink arc = InkIn(page, x(240.0), y(160.0), x(360.0), y(40.0));
  EXPECT_GT(arc.count, 0);
  EXPECT_GE(arc.left, x(300.0) - 1);
  EXPECT_LE(arc.bottom, y(100.0) + 1);
  EXPECT_NEAR(arc.right, x(350.0), 1);
  EXPECT_NEAR(arc.top, y(150.0), 1);
  // The wide line is its width high; the dashed one has gaps.
  const Ink wide = InkIn(page, x(150.0), y(270.0), x(250.0), y(230.0));
  EXPECT_NEAR(wide.bottom - wide.top + 1, 0.1 * Dpi, 1);
  const int dashedRow = RowWithLongestRun(page, y(200.0), 1);
  const DarkRun dash = LongestRunInRow(page, dashedRow);
  EXPECT_GT(dash.Length(), 5);
  EXPECT_LT(dash.Length(), Dpi);
}

// The mean row of the page's ink.
double InkRow(const Gray& image) {
  double sum = 0.0, count = 0.0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.Dark(x, y)) {
        sum += y;
        ++count;
      }
  return count > 0.0 ? sum / count : -1.0;
}

TEST_F(Plot, ReverseTextAnglesTurnsTextTheOtherWayOnPaper) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  const int font = ChooseFace("Liberation Sans", 180);
  const double thirtyDegrees = 30.0 * 3.14159265358979323846 / 180.0;
  ASSERT_EQ(
      drawing->AddText(0, 0, 100.0, 100.0, font, TextHgt, thirtyDegrees, 0.0, TA_LEFT | TA_BASELINE, "MMMMMMMMMM"), 1);
  constexpr int Dpi = 100;
  const int baseline = PageY(100.0, 0.0, Dpi);
  // Text at 30 degrees rises to the right from its point...
  ReverseTextAngle = 0;
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  EXPECT_LT(InkRow(Rasterize(pdf_, Dpi)), baseline - 20);
  // ...and with the option falls, for printers that turn text the other way.
  ReverseTextAngle = 1;
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  EXPECT_GT(InkRow(Rasterize(pdf_, Dpi)), baseline + 20);
  EXPECT_EQ(ReverseTextAngle, 1) << "the option stays on after the plot";
}

// The selection shows on the screen only: selected elements of every kind
// plot black, as drawn, and the screen's next redraw shows them selected.
TEST_F(Plot, SelectedElementsPlotInTheirOwnColour) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  const int font = ChooseFace("Liberation Sans", 180);
  struct Kind {
    const char* name;
    double x, y;  // a point of its ink
  } kinds[] = {{"line", 50.0, 50.0},
               {"circle", 150.0, 50.0},
               {"point", 250.0, 50.0},
               {"text", 50.0, 150.0},
               {"system-font text", 150.0, 150.0}};
  ASSERT_EQ(drawing->AddLine(0, 0, 20.0, 50.0, 0, 0.0, 80.0, 50.0), 1);
  ASSERT_EQ(drawing->AddCircle(0, 0, 150.0, 70.0, 0, 0.0, 20.0), 1);
  ASSERT_EQ(drawing->AddPoint(0, 0, 250.0, 50.0, 1, 10.0), 1);
  ASSERT_EQ(drawing->AddText(0, 0, 50.0, 150.0, font, 0.3, 0.0, 0.0, TA_LEFT | TA_BASELINE, "MMMM"), 1);
  ASSERT_EQ(drawing->AddText(0, 0, 150.0, 150.0, -1, 0.3, 0.0, 0.0, TA_LEFT | TA_BASELINE, "MMMM"), 1);
  Location c1(0.0, 0.0), c2(400.0, 300.0);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  Pump();
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  constexpr int Dpi = 100;
  const Gray page = Rasterize(pdf_, Dpi);
  ASSERT_GT(page.width, 0);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const int px = PageX(k.x, Dpi), py = PageY(k.y, 0.0, Dpi);
    int darkest = 255;
    for (int y = py - 12; y <= py + 3; ++y)
      for (int x = px - 3; x <= px + 12; ++x)
        if (x >= 0 && y >= 0 && x < page.width && y < page.height)
          darkest = std::min<int>(darkest, page.pixels[y * page.width + x]);
    EXPECT_LT(darkest, 64) << "plotted in the selection's grey";
  }
  EXPECT_EQ(drawing->SelectionAvail(), 1);
  InvalidateRect(Main(), nullptr, TRUE);
  Pump();
  const POINT p = fixtures::WorldToClient(50.0, 50.0);
  EXPECT_EQ(testing_hook::SurfacePixel(hMainWnd, p.x, p.y), SelectColor) << "a redraw still shows the selection";
}

TEST_F(Plot, ThePlotsPushAndPopLeaveEveryPreviousViewAsItWas) {
  for (int i = 0; i < NumPrevViews; ++i) {
    SetWorldWindow(i, 2.0 * i, i + 100.0, 2.0 * i + 100.0);
    SavePrev();
  }
  SetWorldWindow(-50.0, -60.0, 50.0, 40.0);
  double views[NumPrevViews][4];
  std::copy(&PrevViews[0][0], &PrevViews[0][0] + 4 * NumPrevViews, &views[0][0]);
  const double view[4] = {WinXMin, WinYMin, WinXMax, WinYMax};
  const double logWidth = LogWidth, logHeight = LogHeight;

  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 0.0, 0, 0.0, 10.0, 10.0), 1);
  const HDC drawDC = hDrawDC;
  for (int fit : {0, 1}) {
    ASSERT_EQ(DwgPlot(Main(), drawing, fit), 0);
    EXPECT_EQ(hDrawDC, drawDC) << "elements draw into the window again";
    EXPECT_EQ(LogWidth, logWidth);
    EXPECT_EQ(LogHeight, logHeight);
    EXPECT_DOUBLE_EQ(WinXMin, view[0]);
    EXPECT_DOUBLE_EQ(WinYMin, view[1]);
    EXPECT_DOUBLE_EQ(WinXMax, view[2]);
    EXPECT_DOUBLE_EQ(WinYMax, view[3]);
    for (int i = 0; i < NumPrevViews; ++i)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(PrevViews[i][k], views[i][k]) << "view " << i << " fit " << fit;
  }
}

TEST_F(Plot, WithoutAUsablePrinterNothingIsPlottedAndTheViewStays) {
  const double view[4] = {WinXMin, WinYMin, WinXMax, WinYMax};
  const int previous = ZoomPrevAvail();
  for (const char* entry : {"device=PDF\n", "device=PDF,nodriver,/tmp/x.pdf\n", "device=,,\n",
                            "device=PDF,pdf,/nonexistent-dir/page.pdf\n"}) {
    profile_->Rewrite(std::string("[windows]\n") + entry);
    EXPECT_EQ(DwgPlot(Main(), drawing, 0), 1) << entry;
    EXPECT_EQ(ZoomPrevAvail(), previous) << entry;
    EXPECT_DOUBLE_EQ(WinXMin, view[0]);
    EXPECT_DOUBLE_EQ(WinYMax, view[3]);
    EXPECT_TRUE(IsWindowEnabled(Main()));
    EXPECT_EQ(hDlgPrint, 0u);
  }
}

TEST_F(Plot, APdfFileOfAnyPathIsPlottedTo) {
  // Spaces and commas in the path, and more than the 80 bytes the entry
  // once had room for.
  const std::string folder = folder_.File("My Drawings, 2027 " + std::string(90, 'x'));
  ASSERT_TRUE(fs::create_directory(folder));
  const std::string pdf = folder + "/plan, first floor.pdf";
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 0.0, 0, 0.0, 10.0, 10.0), 1);
  for (const std::string& entry : {"PDF,pdf," + pdf, "PDF, pdf," + pdf}) {
    fs::remove(pdf);
    profile_->Rewrite("[windows]\ndevice=" + entry + "\n");
    EXPECT_EQ(DwgPlot(Main(), drawing, 0), 0) << entry;
    EXPECT_TRUE(fs::exists(pdf)) << entry;
  }
  // Nothing after the second comma names no file.
  profile_->Rewrite("[windows]\ndevice=PDF,pdf,\n");
  EXPECT_EQ(DwgPlot(Main(), drawing, 0), 1);
}

TEST_F(Plot, FilePlotAsksForTheScaleThenPlotsOrSaysItCouldNot) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 0.0, 0, 0.0, 10.0, 10.0), 1);
  Answer([](HWND dialog) {
    testing_hook::TypeIntoField(dialog, IDC_SCALE_VALUE, "50");
    testing_hook::ClickButton(dialog, IDOK);
  });
  SendMessage(Main(), WM_COMMAND, IDM_PLOT, 0);
  Pump();
  EXPECT_EQ(Opened(), 1);
  EXPECT_DOUBLE_EQ(PlotScale, 50.0);
  EXPECT_TRUE(fs::exists(pdf_));
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());

  // Cancel plots nothing and says nothing.
  fs::remove(pdf_);
  Answer([](HWND dialog) { testing_hook::ClickButton(dialog, IDCANCEL); });
  SendMessage(Main(), WM_COMMAND, IDM_PLOT, 0);
  Pump();
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());

  profile_->Rewrite("[windows]\ndevice=PDF\n");
  std::vector<std::string> said;
  Answer([&said](HWND dialog) {
    if (testing_hook::WindowText(dialog) != "Enter Plot Scale") said = testing_hook::DialogStaticTexts(dialog);
    testing_hook::ClickButton(dialog, IDOK);
  });
  SendMessage(Main(), WM_COMMAND, IDM_PLOT, 0);
  Pump();
  EXPECT_EQ(said, std::vector<std::string>{"Could not plot drawing"});
}

TEST_F(Plot, ADrawingLargerThanThePageAtThePlotScaleAsksFirst) {
  // 2000 x 500 units at 100 to the inch, on the 8 x 10.5 inches that Letter
  // paper prints: two and a half times the page's width.
  ASSERT_EQ(drawing->AddLine(0, 0, 0.0, 0.0, 0, 0.0, 2000.0, 500.0), 1);
  struct Case {
    const char *scale, *answer;
    bool fit, asked, plotted;
  } cases[] = {
      {"100", "&No", false, true, false},
      {"100", "&Yes", false, true, true},
      {"250", "", false, false, true},  // 800 x 200 units: it fits
      {"100", "", true, false, true},   // fitted, all of it is on the page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.answer << (c.fit ? " fitted" : ""));
    fs::remove(pdf_);
    std::vector<std::string> asked;
    Answer([&](HWND dialog) {
      if (testing_hook::WindowText(dialog) == "Enter Plot Scale") {
        testing_hook::TypeIntoField(dialog, IDC_SCALE_VALUE, c.scale);
        if (c.fit) testing_hook::ClickButton(dialog, IDFITTOPAGE);
        testing_hook::ClickButton(dialog, IDOK);
        return;
      }
      asked = testing_hook::DialogStaticTexts(dialog);
      testing_hook::ClickButton(dialog, testing_hook::ButtonWithText(dialog, c.answer));
    });
    SendMessage(Main(), WM_COMMAND, IDM_PLOT, 0);
    Pump();
    if (c.asked) {
      EXPECT_EQ(asked, std::vector<std::string>{"The drawing is 2.5 times the page at this scale. Plot the part "
                                                "that fits?"});
    } else {
      EXPECT_TRUE(asked.empty()) << asked.front();
    }
    EXPECT_EQ(fs::exists(pdf_), c.plotted);
  }
}

TEST_F(Plot, ARepaintAskedForDuringThePlotWaitsForItsEnd) {
  // Enough elements that the abort procedure pumps messages mid-page.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(drawing->AddLine(0, 0, 10.0, 10.0, 0, 0.0, 20.0, 10.0), 1);
  ASSERT_EQ(drawing->AddLine(0, 0, 100.0, 200.0, 0, 0.0, 300.0, 200.0), 1);
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  InvalidateRect(Main(), nullptr, TRUE);
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  // The last line reached the page, drawn after the repaint was asked for.
  constexpr int Dpi = 100;
  const Gray page = Rasterize(pdf_, Dpi);
  EXPECT_NEAR(LongestRunInRow(page, RowWithLongestRun(page, PageY(200.0, 0.0, Dpi))).Length(), 2 * Dpi, 2);
  // The window is repainted afterwards, with its own view.
  Pump();
  double x = 200.0, y = 200.0;
  WPtoLP(&x, &y);
  POINT p{static_cast<int>(x), static_cast<int>(y)};
  HDC dc = GetDC(Main());
  LPtoDP(dc, &p, 1);
  ReleaseDC(Main(), dc);
  EXPECT_EQ(testing_hook::SurfacePixel(Main(), p.x, p.y), RGB(0, 0, 0));
}

// A move of every element leaves the window to be repainted whole, and the
// erases and draws before that repaint skip the window: a plot meanwhile
// still draws each element on its page, where it now is.
TEST_F(Plot, APlotWhileTheWindowWaitsForAWholeRepaintDrawsEveryElement) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  ExtXMin = ExtYMin = 1e99;  // the extents of these lines alone
  ExtXMax = ExtYMax = -1e99;
  // A hundred lines 3 units apart, from x = 20 to 120, in an order that
  // spreads the first few dozen over all of them; the last at y = 199.
  auto lineY = [](int i) { return 10.0 + 3.0 * (i * 37 % 100); };
  for (int i = 0; i < 100; ++i) ASSERT_EQ(drawing->AddLine(0, 0, 20.0, lineY(i), 0, 0.0, 120.0, lineY(i)), 1);
  Pump();
  auto shownAt = [](double x, double y) {
    const POINT p = fixtures::WorldToClient(x, y);
    return testing_hook::SurfacePixel(hMainWnd, p.x, p.y) != RGB(255, 255, 255);
  };
  ASSERT_TRUE(shownAt(70.0, lineY(99)));
  Location c1(0.0, 0.0), c2(400.0, 320.0);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  drawing->MoveSelection(200.0, 0.0);
  drawing->ClearSelection();  // black on the page
  EXPECT_TRUE(shownAt(70.0, lineY(99))) << "the window still shows the last line where it was";
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  constexpr int Dpi = 200;
  const Gray page = Rasterize(pdf_, Dpi);
  auto bands = [&page](int x) {
    int count = 0;
    for (int y = 0; y < page.height; ++y) count += page.Dark(x, y) && (y == 0 || !page.Dark(x, y - 1));
    return count;
  };
  EXPECT_EQ(bands(PageX(270.0, Dpi)), 100);
  EXPECT_EQ(bands(PageX(70.0, Dpi)), 0);
  Pump();
  EXPECT_FALSE(shownAt(70.0, lineY(99)));
  EXPECT_TRUE(shownAt(270.0, lineY(99)));
}

// A window of the test's own that clicks Cancel in the cancel dialog when
// its message comes: posted before the plot, it comes with the first turn
// of the abort procedure, once the page is well under way.
constexpr UINT WM_CLICKCANCEL = WM_USER + 50;
int cancelClicks = 0;
std::string cancelCaption;
std::vector<std::string> cancelTexts;
LRESULT CancellerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLICKCANCEL) return DefWindowProc(window, message, wParam, lParam);
  cancelCaption = testing_hook::WindowText(hDlgPrint);
  cancelTexts = testing_hook::DialogStaticTexts(hDlgPrint);
  EXPECT_FALSE(IsWindowEnabled(hMainWnd)) << "the main window waits for the plot";
  if (hDlgPrint && testing_hook::ClickButton(hDlgPrint, IDCANCEL)) ++cancelClicks;
  return 0;
}

TEST_F(Plot, CancelDuringALongPlotStopsItAndLeavesTheWindowUsable) {
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(drawing->AddLine(0, 0, i % 100, 0.0, 0, 0.0, i % 100, 50.0), 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = CancellerProc;
  wc.lpszClassName = "PlotCanceller";
  RegisterClass(&wc);
  HWND canceller = CreateWindow("PlotCanceller", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(canceller, 0u);
  cancelClicks = 0;
  PostMessage(canceller, WM_CLICKCANCEL, 0, 0);

  EXPECT_EQ(DwgPlot(Main(), drawing, 0), 1) << "a cancelled plot has not been plotted";
  EXPECT_EQ(cancelClicks, 1) << "the cancel dialog takes clicks while the main window is disabled";
  EXPECT_EQ(cancelCaption, "Draftwright");
  EXPECT_EQ(cancelTexts, std::vector<std::string>{"Cancel Printing"});
  EXPECT_EQ(bUserAbort, 1);
  EXPECT_FALSE(fs::exists(pdf_)) << "a cancelled job writes nothing";
  EXPECT_EQ(hDlgPrint, 0u);
  EXPECT_TRUE(IsWindowEnabled(Main()));

  // And the program goes on: the next plot prints.
  DestroyWindow(canceller);
  EXPECT_EQ(DwgPlot(Main(), drawing, 0), 0);
  EXPECT_TRUE(fs::exists(pdf_));
}

// The last turn of the abort procedure before the page is written comes at
// NEWFRAME; a click on Cancel while the page is then written (seconds, for
// a large drawing) waits in the queue, and is taken before the file is kept.
TEST_F(Plot, ACancelClickedWhileThePageIsWrittenStopsThePlot) {
  for (int i = 0; i < 100; ++i) ASSERT_EQ(drawing->AddLine(0, 0, i, 0.0, 0, 0.0, i, 50.0), 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = CancellerProc;
  wc.lpszClassName = "PageWriteCanceller";
  RegisterClass(&wc);
  HWND canceller = CreateWindow("PageWriteCanceller", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(canceller, 0u);
  cancelClicks = 0;
  testing_hook::WhenAPrintJobWritesItsPage([canceller] { PostMessage(canceller, WM_CLICKCANCEL, 0, 0); });
  const int result = DwgPlot(Main(), drawing, 0);
  testing_hook::WhenAPrintJobWritesItsPage(nullptr);
  Pump();
  EXPECT_EQ(result, 1) << "a cancelled plot has not been plotted";
  EXPECT_EQ(cancelClicks, 1) << "the click reached the cancel dialog while it showed";
  EXPECT_FALSE(fs::exists(pdf_)) << "a cancelled job writes nothing";
  EXPECT_EQ(hDlgPrint, 0u);
  EXPECT_TRUE(IsWindowEnabled(Main()));

  DestroyWindow(canceller);
  EXPECT_EQ(DwgPlot(Main(), drawing, 0), 0);
  EXPECT_TRUE(fs::exists(pdf_));
}

// A plot as Qt's PDF engine draws every element, for comparison with the
// one the "pdf" driver writes by default.
class PlotThroughQt {
 public:
  PlotThroughQt() { testing_hook::DrawPdfVectorsThroughQt(true); }
  ~PlotThroughQt() { testing_hook::DrawPdfVectorsThroughQt(false); }
  PlotThroughQt(const PlotThroughQt&) = delete;
  PlotThroughQt& operator=(const PlotThroughQt&) = delete;
};

// The pixels that differ between two pages of the same size, and those
// inked on either, counted once each.
struct Difference {
  int differing = 0, inked = 0;
};
Difference Compare(const Gray& a, const Gray& b) {
  Difference d;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    d.differing += a.pixels[i] != b.pixels[i];
    d.inked += a.pixels[i] < 255 || b.pixels[i] < 255;
  }
  return d;
}

// Every kind and pen a plot draws: lines of each type, hairlines and wide
// ones, arcs, circles, points and texts, in several colours, scattered at
// random so that they cross; and texts lying over lines drawn before and
// under lines drawn after them, whose colours tell which is on top.
void AddMix(int font) {
  constexpr COLORREF Colors[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
  std::srand(4321);
  auto random = [](double low, double high) { return low + (high - low) * (std::rand() / (RAND_MAX + 1.0)); };
  for (int i = 0; i < 600; ++i) {
    const double x = random(10.0, 390.0), y = random(10.0, 290.0);
    const COLORREF color = Colors[i % 5];
    const int type = i % 7 < 5 ? i % 5 : 0;
    const double width = i % 9 == 0 ? 2.0 : 0.0;
    switch (i % 6) {
      case 0:
      case 1: drawing->AddLine(0, color, x, y, type, width, x + random(-40, 40), y + random(-40, 40)); break;
      case 2: drawing->AddArc(0, color, x, y, type, width, random(0, 6.28), random(0, 6.28), random(2, 30)); break;
      case 3: drawing->AddCircle(0, color, x, y, type, width, random(1, 20)); break;
      case 4: drawing->AddPoint(0, color, x, y, 1 + i % 4, random(1, 5)); break;
      default:
        drawing->AddText(0, color, x, y, i % 2 ? font : -1, 0.08, i % 4 ? 0.0 : 0.5, 0.0, TA_LEFT | TA_BASELINE, "Mix");
    }
  }
  for (int i = 0; i < 4; ++i) {
    const double y = 40.0 + 60.0 * i;
    drawing->AddLine(0, 0x0000FF, 20.0, y, 0, 6.0, 380.0, y);
    drawing->AddText(0, 0x000000, 30.0 + 80.0 * i, y - 8.0, font, 0.3, 0.0, 0.0, TA_LEFT | TA_BASELINE, "Over");
    drawing->AddLine(0, 0xFF0000, 60.0 + 80.0 * i, y - 20.0, 0, 4.0, 60.0 + 80.0 * i, y + 20.0);
  }
}

TEST_F(Plot, AMixLooksTheSameAsWhenQtsEngineDrawsEveryElement) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  AddMix(ChooseFace("Liberation Sans", 180));
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  const fs::path direct = fs::path(DRAFTWRIGHT_TEST_OUTPUT) / "plots" / "mix.pdf";
  fs::create_directories(direct.parent_path());
  fs::copy_file(pdf_, direct, fs::copy_options::overwrite_existing);
  fs::remove(pdf_);
  {
    PlotThroughQt throughQt;
    ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  }
  EXPECT_EQ(Output("pdfinfo " + Quoted(direct) + " >/dev/null 2>&1 && echo valid"), "valid\n");
  EXPECT_NE(Output("pdfinfo " + Quoted(direct) + " 2>/dev/null").find("Pages:           1"), std::string::npos);
  std::ifstream file(direct, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("/Subtype /Form"), std::string::npos);
  EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos) << "the images that marked the vectors' places are gone";

  // Gray levels without antialiasing tell the colours apart; the dashes,
  // which Qt's engine fills as shapes of its own, may differ at their ends.
  constexpr int Dpi = 150;
  const Gray mine = Rasterize(direct, Dpi), qts = Rasterize(pdf_, Dpi);
  ASSERT_GT(mine.width, 0);
  ASSERT_EQ(mine.width, qts.width);
  ASSERT_EQ(mine.height, qts.height);
  const Difference difference = Compare(mine, qts);
  EXPECT_GT(difference.inked, 20000);
  EXPECT_LT(difference.differing, difference.inked / 400) << difference.differing << " of " << difference.inked;

  // Where the texts lie over the red lines and under the blue ones, the
  // blue is on top, as it is on a line alone.
  auto level = [&](const Gray& page, double x, double y) {
    return page.pixels[static_cast<size_t>(PageY(y, 0.0, Dpi)) * page.width + PageX(x, Dpi)];
  };
  const std::string words = Output("pdftotext " + Quoted(direct) + " - 2>/dev/null");
  EXPECT_NE(words.find("Over"), std::string::npos) << "the texts stay text";
  EXPECT_NE(words.find("Mix"), std::string::npos);
  for (int i = 0; i < 4; ++i) {
    const double y = 40.0 + 60.0 * i, x = 60.0 + 80.0 * i;
    EXPECT_EQ(level(mine, x, y - 4.0), level(mine, x, y + 18.0)) << "in the text " << i;
    EXPECT_EQ(level(mine, x, y), level(mine, x, y + 18.0)) << "on the red line " << i;
    EXPECT_NE(level(mine, x, y + 18.0), 255) << "the blue line";
  }
}

TEST_F(PrinterDC, EachPageHoldsItsOwnLinesAndFiguresAroundItsTexts) {
  HDC dc = Open();
  ASSERT_GT(Start(dc), 0);
  // Page 1: a line, a text whose opaque cell covers its start, and a box;
  // page 2: a circle only.
  MoveTo(dc, 600, 600);
  LineTo(dc, 1800, 600);
  TextOut(dc, 600, 560, "First", 5);
  Rectangle(dc, 600, 1400, 1200, 2000);
  ASSERT_GT(Frame(dc), 0);
  Ellipse(dc, 2400, 2400, 3000, 3000);
  ASSERT_GT(Frame(dc), 0);
  ASSERT_GT(End(dc), 0);
  DeleteDC(dc);
  EXPECT_NE(Output("pdfinfo " + Quoted(pdf_) + " 2>/dev/null").find("Pages:           2"), std::string::npos);
  EXPECT_NE(Output("pdftotext " + Quoted(pdf_) + " - 2>/dev/null").find("First"), std::string::npos);

  // Each page alone, in dots of 600 an inch from the printable area's corner.
  constexpr int Dpi = 100;
  auto at = [](int dots) { return static_cast<int>((MarginIn + dots / 600.0) * Dpi); };
  for (int number : {1, 2}) {
    const fs::path one = dir_ / "one.pdf";
    const std::string n = std::to_string(number);
    ASSERT_EQ(std::system(("pdfseparate -f " + n + " -l " + n + " " + Quoted(pdf_) + " " + Quoted(one)).c_str()), 0);
    const Gray page = Rasterize(one, Dpi);
    ASSERT_GT(page.width, 0);
    const bool first = number == 1;
    const DarkRun line = LongestRunInRow(page, RowWithLongestRun(page, at(600), 2));
    EXPECT_EQ(line.Length() > Dpi && std::abs(line.last - at(1800)) <= 1, first) << "the line, on page " << n;
    EXPECT_EQ(line.first > at(650), first) << "the text's cell over the line's start, on page " << n;
    EXPECT_EQ(InkIn(page, at(590), at(1390), at(1210), at(2010)).count > 0, first) << "the box, on page " << n;
    EXPECT_EQ(InkIn(page, at(2390), at(2390), at(3010), at(3010)).count > 0, !first) << "the circle, on page " << n;
  }
}

// The PDFs that a cups-pdf queue has written so far, by name.
std::vector<std::string> JobFiles(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) names.push_back(entry.path().filename().string());
  return names;
}

// On a real print system: a CUPS queue set up for the purpose as the
// desktop's default printer (scripts/cups_queue.sh, which .ci/run calls),
// reached through the profile's missing printer entry. It writes each job
// as a PDF file named after the job.
class PlotOnCups : public ProgramWindow {};

TEST_F(PlotOnCups, FilePlotPrintsOnTheDefaultQueueUnderTheJobsName) {
  const char* queue = std::getenv("DRAFTWRIGHT_CUPS_QUEUE");
  const char* folder = std::getenv("DRAFTWRIGHT_CUPS_PDF_DIR");
  if (!queue || !folder)
    GTEST_SKIP() << "CUPS is not set up here: scripts/cups_queue.sh starts it with a PDF queue and says where its "
                    "PDFs go (DRAFTWRIGHT_CUPS_QUEUE, DRAFTWRIGHT_CUPS_PDF_DIR)";
  ScopedProfile profile("[intl]\niDigits=2\n");
  char entry[80];
  GetProfileString("windows", "device", "", entry, sizeof entry);
  ASSERT_EQ(std::string(entry), std::string(queue) + ",cups," + queue) << "the test queue is the default printer";

  const std::vector<std::string> before = JobFiles(folder);
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  ASSERT_EQ(drawing->AddLine(0, 0, 50.0, 50.0, 0, 0.0, 150.0, 50.0), 1);
  ASSERT_EQ(drawing->AddText(0, 0, 50.0, 100.0, ChooseFace("Liberation Sans", 180), TextHgt, 0.0, 0.0,
                             TA_LEFT | TA_BASELINE, "Queued"),
            1);
  std::vector<std::string> said;
  Answer([&said](HWND dialog) {
    if (testing_hook::WindowText(dialog) != "Enter Plot Scale") said = testing_hook::DialogStaticTexts(dialog);
    testing_hook::ClickButton(dialog, IDOK);
  });
  SendMessage(Main(), WM_COMMAND, IDM_PLOT, 0);
  Pump();
  ASSERT_TRUE(said.empty()) << said.front();

  // The queue takes its time: wait for the job's file to appear.
  fs::path job;
  for (int tries = 0; tries < 600 && job.empty(); ++tries) {
    for (const std::string& name : JobFiles(folder))
      if (name.find("Draftwright__Printing") != std::string::npos &&
          std::find(before.begin(), before.end(), name) == before.end())
        job = fs::path(folder) / name;
    if (job.empty()) usleep(100000);
  }
  ASSERT_FALSE(job.empty()) << "no new job named \"" << szPrintJobName << "\" in " << folder;
  // The queue's own pipeline rewrites the PDF (and its fonts), but the line
  // keeps its length: one inch. The file may still be being written.
  constexpr int Dpi = 100;
  int longest = 0;
  for (int tries = 0; tries < 100 && longest == 0; ++tries) {
    const Gray page = Rasterize(job, Dpi);
    for (int y = 0; y < page.height; ++y) longest = std::max(longest, LongestRunInRow(page, y).Length());
    if (longest == 0) usleep(100000);
  }
  EXPECT_NEAR(longest, Dpi, 2) << job;
}

// The grid shows on the screen only: a plot of a drawing with the grid
// shown holds nothing but the drawing.
TEST_F(Plot, TheGridIsNeverPlotted) {
  SetWorldWindow(0.0, 0.0, 400.0, 300.0);
  Aids.gridShown = true;
  Aids.gridX = Aids.gridY = 10.0;
  ASSERT_EQ(drawing->AddLine(0, 0, 20.0, 20.0, 0, 0.0, 30.0, 20.0), 1);
  ASSERT_EQ(DwgPlot(Main(), drawing, 0), 0);
  Aids = DrawingAids{};
  constexpr int Dpi = 50;
  const Gray page = Rasterize(pdf_, Dpi);
  ASSERT_GT(page.width, 0);
  int inked = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.pixels[y * page.width + x] < 255) ++inked;
  EXPECT_GT(inked, 0) << "the line";
  EXPECT_LE(inked, 2 * (10 * Dpi / 100 + 2)) << "no more than the line's pixels";
}

}  // namespace
