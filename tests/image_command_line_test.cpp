// The command line's images: --export OUT.png [--dpi N], and the file
// managers' --thumbnail SIZE IN OUT.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drwt.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/test_support.h"

namespace {

// The list is taken by value so that a program name can go in front as word 0, the place it has in
// argv; callers give only the words that follow it.
CommandLine Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "draftwright");
  return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(ImageCommandLine, FormsAndTheirParts) {
  struct Case {
    std::vector<const char*> words;
    RunMode mode;
    const char* file;
    const char* output;
    // A row without --dpi expects 150, and size stays 0 outside --thumbnail.
    int dpi, size;
  } cases[] = {
      {{"--export", "OUT.png", "PLAN.DWG"}, RunMode::Export, "PLAN.DWG", "OUT.png", 150, 0},
      {{"--dpi", "300", "--export", "OUT.PNG", "PLAN.DWG"}, RunMode::Export, "PLAN.DWG", "OUT.PNG", 300, 0},
      {{"--export", "OUT.png", "--dpi", "20000", "PLAN.DWG"}, RunMode::Export, "PLAN.DWG", "OUT.png", 20000, 0},
      {{"--thumbnail", "128", "PLAN.DWG", "/tmp/thumb.png"},
       RunMode::Thumbnail,
       "PLAN.DWG",
       "/tmp/thumb.png",
       150,
       128},
      // The entry's words as the file manager fills them in: any names.
      {{"--thumbnail", "1", "-plan.dwg", "--x.png"}, RunMode::Thumbnail, "-plan.dwg", "--x.png", 150, 1},
  };
  for (const Case& c : cases) {
    // The joined words only name the failing row in the messages below; the parser gets them one
    // by one.
    std::string words;
    for (const char* w : c.words) words += std::string(w) + " ";
    const CommandLine line = Parse(c.words);
    EXPECT_EQ(line.mode, c.mode) << words << line.error;
    EXPECT_EQ(line.file, c.file) << words;
    EXPECT_EQ(line.output, c.output) << words;
    EXPECT_EQ(line.dpi, c.dpi) << words;
    EXPECT_EQ(line.size, c.size) << words;
  }
}

TEST(ImageCommandLine, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<const char*> words;
    // A part of the message, looked for anywhere in it, so a row can quote just the value that was
    // refused. The numbers stand on both sides of the range 1 to 20000, and 99999999999999999999,
    // too large for a 64-bit integer, must come back as it was typed.
    const char* error;
  } cases[] = {
      {{"--dpi", "300", "PLAN.DWG"}, "--dpi goes with --export OUT.png"},
      {{"--export", "OUT.svg", "--dpi", "300", "PLAN.DWG"}, "--dpi goes with --export OUT.png"},
      {{"--plot", "OUT.pdf", "--dpi", "300", "PLAN.DWG"}, "--dpi goes with --export OUT.png"},
      {{"--export", "OUT.png", "--dpi", "0", "PLAN.DWG"}, "from 1 to 20000, not 0"},
      {{"--export", "OUT.png", "--dpi", "-5", "PLAN.DWG"}, "not -5"},
      {{"--export", "OUT.png", "--dpi", "20001", "PLAN.DWG"}, "not 20001"},
      {{"--export", "OUT.png", "--dpi", "99999999999999999999", "PLAN.DWG"}, "not 99999999999999999999"},
      {{"--export", "OUT.png", "--dpi", "1.5", "PLAN.DWG"}, "not 1.5"},
      {{"--export", "OUT.png", "PLAN.DWG", "--dpi"}, "--dpi needs"},
      {{"--export", "OUT.png", "--dpi", "72", "--dpi", "96", "PLAN.DWG"}, "--dpi is given twice"},
      {{"--thumbnail", "128", "PLAN.DWG"}, "--thumbnail takes a size, a drawing and a PNG file, and nothing else"},
      {{"--thumbnail", "128", "PLAN.DWG", "a.png", "b.png"}, "and nothing else"},
      {{"--thumbnail", "0", "PLAN.DWG", "a.png"}, "a size from 1 to 20000 pixels, not 0"},
      {{"--thumbnail", "20001", "PLAN.DWG", "a.png"}, "not 20001"},
      {{"--thumbnail", "big", "PLAN.DWG", "a.png"}, "not big"},
      {{"--thumbnail", "128", "PLAN.DWG", "a.jpg"}, "--thumbnail writes a .png file, not a.jpg"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.words);
    EXPECT_EQ(line.mode, RunMode::UsageError) << c.error;
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
  }
}

// Drawings written to a folder of their own, and the program run on them.
class ImageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this has to be an array of its own
    // and not a pointer to a literal.
    char pattern[] = "/tmp/image_command_line_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // A test left early by a failed ASSERT may still have the program running. After an ordinary
    // test it has been stopped already, so this is often a second call in a row.
    test_support::StopProgram();
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string In(const std::string& name) const { return dir_ + "/" + name; }
  // Writes what add draws at plotScale as name.
  template <class Add>
  void WriteDrawing(const std::string& name, double plotScale, Add add) {
    // A failed ASSERT inside add returns from add alone: the test is marked as failed, but the
    // writing below still goes on.
    ASSERT_TRUE(test_support::StartProgram());
    add();
    drawing->SetWindow(0, 0, 400, 300);
    // PlotScale is a global, so it is set just for the write and then put back. The value is what
    // the runs later go by: 100 makes 100 drawing units an inch of paper.
    const double before = PlotScale;
    PlotScale = plotScale;
    ASSERT_EQ(DwgWrite(hMainWnd, In(name).c_str(), drawing), 1);
    PlotScale = before;
    test_support::StopProgram();
  }
  // All the words go in one string, which is why callers put single quotes round each path.
  ProgramRun Run(const std::string& words) { return RunProgram(dir_, "", words); }
  QImage Image(const std::string& name) const { return QImage(QString::fromStdString(In(name))); }

  std::string dir_;
};

TEST_F(ImageRun, ExportAtTheResolutionGiven) {
  WriteDrawing("LINE.DWG", 100, [] { ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 100, 0), 1); });
  // The empty string stands for a run without --dpi, which has to come out at the default of 150.
  for (const char* dpi : {"100", ""}) {
    // Both rounds write the same name; without this the second could pass on the picture left by
    // the first.
    std::remove(In("OUT.png").c_str());
    const std::string option = *dpi ? std::string("--dpi ") + dpi : "";
    const ProgramRun run = Run("--export '" + In("OUT.png") + "' " + option + " '" + In("LINE.DWG") + "'");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QImage image = Image("OUT.png");
    ASSERT_FALSE(image.isNull());
    // Counting every pixel that isn't white gives the line's length only because it is level and
    // one pixel thick at both resolutions.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
    // A line 100 units long at 100 units to the inch: an inch of pixels.
    EXPECT_EQ(inked, *dpi ? 100 : 150) << option;
  }
}

TEST_F(ImageRun, AThumbnailIsTheExportAtTheResolutionThatMakesItTheSizeAskedFor) {
  // 250 x 120 drawing units and a fiftieth of 250 round them, at 130 units
  // to the inch: 2 x 1 inches, at 72 dpi 144 x 72 pixels. A thumbnail of
  // 144 is then the same picture, pixel for pixel. (The sizes are chosen so
  // that both ways of mapping the page come to the same scale to the last
  // bit; one bit apart, a point that falls on a pixel's edge may fall on
  // either side of it.)
  WriteDrawing("PLAN.DWG", 130, [] {
    ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 250, 120), 1);
    ASSERT_EQ(drawing->AddLine(0, RGB(255, 0, 0), 10, 115, 1, 3, 240, 10), 1);
    ASSERT_EQ(drawing->AddCircle(0, RGB(0, 0, 255), 125, 62, 0, 0, 40), 1);
    ASSERT_EQ(drawing->AddPoint(0, 0, 30, 100, 2, 4), 1);
    ASSERT_EQ(drawing->AddText(0, 0, 60, 60, -1, 0.15, 0, 0, 0, "Plan A"), 1);
  });
  // With a margin of 250 / 50 = 5 units on each side the page is 260 by 130 units; divided by 130
  // that is 2 by 1 inches, and times 72 it is 144 by 72 pixels.
  const ProgramRun exported = Run("--export '" + In("EXPORT.png") + "' --dpi 72 '" + In("PLAN.DWG") + "'");
  ASSERT_EQ(exported.code, 0) << exported.err;
  const ProgramRun thumbnail = Run("--thumbnail 144 '" + In("PLAN.DWG") + "' '" + In("THUMB.png") + "'");
  ASSERT_EQ(thumbnail.code, 0) << thumbnail.err;
  EXPECT_EQ(thumbnail.err, "");
  // Both pictures are brought to one format without transparency, so that only colours are
  // compared and not the way each PNG was stored.
  const QImage expected = Image("EXPORT.png").convertToFormat(QImage::Format_RGB32);
  const QImage seen = Image("THUMB.png").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(expected.size(), QSize(144, 72));
  ASSERT_EQ(seen.size(), expected.size());
  // The differences are counted and checked once, so a shifted picture gives one failure and not
  // thousands.
  int differ = 0;
  for (int y = 0; y < seen.height(); ++y)
    for (int x = 0; x < seen.width(); ++x) differ += seen.pixel(x, y) != expected.pixel(x, y);
  EXPECT_EQ(differ, 0);
  // Smaller, it is the same drawing fitted, with a margin of two pixels at
  // least.
  ASSERT_EQ(Run("--thumbnail 48 '" + In("PLAN.DWG") + "' '" + In("SMALL.png") + "'").code, 0);
  // Two margins of 2 pixels leave 44 of the 48 for 250 units; 120 units then take 21.12, and with
  // the margins again about 25. A margin of a fiftieth alone would give a height of 24.
  EXPECT_EQ(Image("SMALL.png").size(), QSize(48, 25));
}

TEST_F(ImageRun, AThumbnailOfADrawingTooLargeForTheDefaultStoreTakesAStoreThatHoldsIt) {
  // The file manager gives no store numbers.
  ASSERT_TRUE(test_support::StartProgram("51200 400"));
  Group* main = drawing->GetCurrFigure();
  // Lines one unit long, 400 to a row: 120000 / 400 fills rows 0 to 299.
  for (int i = 0; i < 120000; ++i)
    ASSERT_EQ(main->AddElement(new LineElem(TypeLine, 0, 0, i % 400, i / 400, 0, 0, i % 400 + 1, 0)), 1) << i;
  ASSERT_EQ(DwgWrite(hMainWnd, In("BIG.DWG").c_str(), drawing), 1);
  test_support::StopProgram();
  const ProgramRun tooSmall = Run("--export '" + In("BIG.png") + "' '" + In("BIG.DWG") + "'");
  // The export has to fail first. If the drawing fitted the default store, the thumbnail's success
  // would prove nothing about choosing a larger one.
  ASSERT_EQ(tooSmall.code, 1) << "the drawing fits the default store: it shows nothing here";
  const ProgramRun run = Run("--thumbnail 128 '" + In("BIG.DWG") + "' '" + In("BIG.png") + "'");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Image("BIG.png").width(), 128);
}

TEST_F(ImageRun, AThumbnailOfAFileThatCannotBeReadFailsAndWritesNothing) {
  WriteDrawing("PLAN.DWG", 100, [] { ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 100, 50), 1); });
  // The first 120 bytes of a good drawing make a file that starts properly and breaks off.
  // MISSING.DWG is never written, so it covers the file that isn't there.
  file_bytes::Put(In("DAMAGED.DWG"), file_bytes::Get(In("PLAN.DWG")).substr(0, 120));
  file_bytes::Put(In("NOTADRAWING.DWG"), "<html>not a drawing</html>\n");
  for (const char* input : {"DAMAGED.DWG", "NOTADRAWING.DWG", "MISSING.DWG"}) {
    const ProgramRun run = Run("--thumbnail 128 '" + In(input) + "' '" + In("OUT.png") + "'");
    EXPECT_EQ(run.code, 1) << input;
    EXPECT_NE(run.err.find(In(input)), std::string::npos) << run.err;
    // The three inputs share one output name and nothing removes it between rounds, so a file left
    // by one of them would fail the later ones as well.
    EXPECT_NE(access(In("OUT.png").c_str(), F_OK), 0) << input;
  }
}

}  // namespace
