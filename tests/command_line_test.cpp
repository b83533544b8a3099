// The command line: how its words are read, a drawing named on it opened at
// start-up, and the program run as a batch job (no window, messages on
// standard error, exit codes).
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/test_support.h"

namespace {

// ---- Reading the words ------------------------------------------------------

CommandLine Parse(std::vector<const char*> words) {
  // argv starts with the program's own name, so the rows can hold just the words a user types
  // after it.
  words.insert(words.begin(), "draftwright");
  return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(CommandLineWords, FormsAndTheirParts) {
  // Options may stand before or after the file: PLAN.DWG --scale 1e3 --plot out.pdf is an ordinary
  // plot at scale 1000. When --help and --version are both given the first one decides, and the
  // file named before them is dropped.
  struct Case {
    std::vector<const char*> words;
    RunMode mode;
    // The leading numbers stay text, joined by one space whatever the count, because they are
    // scanned as a pair later.
    const char* numbers;
    const char* file;
    const char* output;
    bool fit;
    double scale;  // 0 when not given
  } cases[] = {
      {{}, RunMode::Window, "", "", "", false, 0},
      {{"PLAN.DWG"}, RunMode::Window, "", "PLAN.DWG", "", false, 0},
      {{"2048", "10"}, RunMode::Window, "2048 10", "", "", false, 0},
      {{"2048", "10", "PLAN.DWG"}, RunMode::Window, "2048 10", "PLAN.DWG", "", false, 0},
      // One number is kept for "%u %u", which then gives both defaults.
      {{"2048", "PLAN.DWG"}, RunMode::Window, "2048", "PLAN.DWG", "", false, 0},
      // Only two numbers lead; a third is the file's name.
      {{"2048", "10", "7"}, RunMode::Window, "2048 10", "7", "", false, 0},
      // After "--" every word is a file, even one that looks like a number
      // or an option.
      {{"--", "-plan.dwg"}, RunMode::Window, "", "-plan.dwg", "", false, 0},
      {{"--", "2048"}, RunMode::Window, "", "2048", "", false, 0},
      {{"--plot", "out.pdf", "PLAN.DWG"}, RunMode::Plot, "", "PLAN.DWG", "out.pdf", false, 0},
      {{"1025", "4", "--plot", "out.pdf", "--fit", "--scale", "48.5", "PLAN.DWG"},
       RunMode::Plot,
       "1025 4",
       "PLAN.DWG",
       "out.pdf",
       true,
       48.5},
      {{"PLAN.DWG", "--scale", "1e3", "--plot", "out.pdf"}, RunMode::Plot, "", "PLAN.DWG", "out.pdf", false, 1000},
      {{"--export", "COPY.DWG", "PLAN.DWG"}, RunMode::Export, "", "PLAN.DWG", "COPY.DWG", false, 0},
      {{"--export", "copy.Dwg", "PLAN.DWG"}, RunMode::Export, "", "PLAN.DWG", "copy.Dwg", false, 0},
      {{"--version"}, RunMode::Version, "", "", "", false, 0},
      {{"PLAN.DWG", "--help", "--version"}, RunMode::Help, "", "", "", false, 0},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const char* w : c.words) words += std::string(w) + " ";
    CommandLine line = Parse(c.words);
    EXPECT_EQ(line.mode, c.mode) << words << line.error;
    EXPECT_EQ(line.numbers, c.numbers) << words;
    EXPECT_EQ(line.file, c.file) << words;
    EXPECT_EQ(line.output, c.output) << words;
    EXPECT_EQ(line.fit, c.fit) << words;
    EXPECT_EQ(line.scaleGiven, c.scale != 0) << words;
    // A scale is compared only in rows that give one, so its value without --scale is left open;
    // scaleGiven is what tells the two apart.
    if (c.scale != 0) {
      EXPECT_EQ(line.scale, c.scale) << words;
    }
  }
}

TEST(CommandLineWords, UsageErrorsSayWhatIsWrong) {
  // A scale must be a finite number above 0 that takes up the whole word. C's number reading
  // accepts inf and nan, and would stop quietly after the 12 of 12mm or the 1 of 1,5, so these
  // rows need a check beyond the conversion.
  struct Case {
    std::vector<const char*> words;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "PLAN.DWG"}, "unknown option -x"},
      {{"--plot"}, "--plot needs"},
      {{"PLAN.DWG", "--export"}, "--export needs"},
      {{"--plot", "out.pdf"}, "the drawing to plot is missing"},
      {{"--export", "COPY.DWG"}, "the drawing to export is missing"},
      {{"A.DWG", "B.DWG"}, "B.DWG is one too many"},
      {{"--plot", "a.pdf", "--plot", "b.pdf", "PLAN.DWG"}, "--plot is given twice"},
      {{"--plot", "a.pdf", "--export", "B.DWG", "PLAN.DWG"}, "cannot be given together"},
      {{"--fit", "PLAN.DWG"}, "go with --plot"},
      {{"--export", "B.DWG", "--scale", "10", "PLAN.DWG"}, "go with --plot"},
      {{"--plot", "a.pdf", "--scale", "0", "PLAN.DWG"}, "greater than 0, not 0"},
      {{"--plot", "a.pdf", "--scale", "-5", "PLAN.DWG"}, "not -5"},
      {{"--plot", "a.pdf", "--scale", "inf", "PLAN.DWG"}, "not inf"},
      {{"--plot", "a.pdf", "--scale", "nan", "PLAN.DWG"}, "not nan"},
      {{"--plot", "a.pdf", "--scale", "12mm", "PLAN.DWG"}, "not 12mm"},
      {{"--plot", "a.pdf", "--scale", "1,5", "PLAN.DWG"}, "not 1,5"},
      {{"--export", "PLAN.TXT", "PLAN.DWG"}, "--export writes .dwg, .dxf, .svg, .png files, not PLAN.TXT"},
      {{"--export", ".dwg", "PLAN.DWG"}, "not .dwg"},  // an extension alone names no file
  };
  for (const Case& c : cases) {
    CommandLine line = Parse(c.words);
    EXPECT_EQ(line.mode, RunMode::UsageError) << c.error;
    // A piece of the message is enough, which leaves the wording around it free to change; the
    // message is printed when the piece is missing.
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
  }
}

// ---- A drawing named at start-up ------------------------------------------

// A drawing of a line and a point, written to a folder of its own.
class NamedDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the six X's, so the pattern has to be an array of its
    // own and not a pointer to a literal.
    char pattern[] = "/tmp/command_line_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/PLAN.DWG";
    // The global drawing is used right after this, so the program is started just to build and
    // write the file.
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_EQ(drawing->AddLine(0, 0, 10, 20, 0, 0, 300, 200), 1);
    ASSERT_EQ(drawing->AddPoint(0, 0, 150, 50, 2, 4), 1);
    drawing->SetWindow(0, 0, 400, 300);
    ASSERT_EQ(DwgWrite(hMainWnd, path_.c_str(), drawing), 1);
    // Stopped again so that a test begins without a running program and decides itself when to
    // start one; the file on disk is what it inherits.
    test_support::StopProgram();
  }
  void TearDown() override {
    // Some tests leave the program running and others have stopped it already, so this call is
    // made in either state.
    test_support::StopProgram();
    ReadCommandLine("");
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // The kinds of the elements of "MAIN", in order.
  static std::vector<int> ElementTypes() {
    std::vector<int> types;
    Group* main = drawing->GetCurrFigure();
    // GetNextElement is given no element, so the place in the walk is kept elsewhere; a second
    // walk of the same group inside this loop could move it.
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) types.push_back(e->GetType());
    return types;
  }
  static std::vector<int> TypesIn(const std::string& path) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. The program is started and stopped in here, so a caller must not
    // have one running that it still needs.
    EXPECT_TRUE(test_support::StartProgram());
    EXPECT_EQ(DwgOpenFile(hMainWnd, path.c_str(), 1), 1) << path;
    std::vector<int> types = ElementTypes();
    test_support::StopProgram();
    return types;
  }

  std::string dir_, path_;
};

TEST_F(NamedDrawing, IsOpenAfterStartUp) {
  // Read before the program is started for the test proper, since TypesIn stops the program when
  // it is done.
  const std::vector<int> written = TypesIn(path_);
  // Makes sure there is something to compare: two empty lists would agree as well.
  ASSERT_EQ(written.size(), 2u);
  ASSERT_TRUE(test_support::StartProgram());
  EXPECT_EQ(OpenNamedDrawing(hMainWnd, path_), 1);
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + path_);
  EXPECT_STREQ(szFileName, path_.c_str());
  EXPECT_EQ(ElementTypes(), written);
  // Opening a drawing is not a change to it, so the flag has to be 0 afterwards.
  EXPECT_EQ(SaveFlag, 0);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

TEST_F(NamedDrawing, ThatCannotBeReadLeavesAnEmptyUntitledDrawing) {
  const std::string missing = dir_ + "/MISSING.DWG";
  // 300 letters go past the 255 bytes that Linux file systems commonly allow for one name, so this
  // file cannot exist either; the name is also longer than the message box shows.
  const std::string tooLong = dir_ + "/" + std::string(300, 'a') + ".DWG";
  struct Case {
    std::string name, message;
  } cases[] = {{missing, "Cannot open file " + missing}, {tooLong, "Cannot open file " + tooLong}};
  for (const Case& c : cases) {
    ASSERT_TRUE(test_support::StartProgram());
    // Messages are gathered across program starts unless cleared, and the count of one below is
    // meant for this row alone.
    test_support::UnansweredDialogs().clear();
    EXPECT_EQ(OpenNamedDrawing(hMainWnd, c.name), 0);
    // ASSERT, because the next check reads the first entry.
    ASSERT_EQ(test_support::UnansweredDialogs().size(), 1u);
    // The message box cuts a long text; what it shows starts the same.
    EXPECT_EQ(c.message.rfind(test_support::UnansweredDialogs()[0], 0), 0u) << test_support::UnansweredDialogs()[0];
    // A failed open must not leave the bad name in the title, or a later save could seem to belong
    // to it.
    EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - UNTITLED");
    EXPECT_TRUE(ElementTypes().empty());
    test_support::StopProgram();
  }
}

// ---- Message boxes in a batch job -----------------------------------------

TEST(BatchMessages, GoToStandardErrorWithTheirMostCautiousAnswer) {
  // The answer is the one that gives up the action: Cancel where the box has it, otherwise No or
  // Abort. A box with just an OK button can only be answered with OK.
  struct Case {
    UINT style;
    int answer;
  } cases[] = {{MB_OK | MB_ICONEXCLAMATION, IDOK},
               {MB_OKCANCEL, IDCANCEL},
               {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
               {MB_YESNO, IDNO},
               {MB_RETRYCANCEL, IDCANCEL},
               {MB_ABORTRETRYIGNORE, IDABORT}};
  // This switch holds for the whole process. It is turned off after the loop, or message boxes in
  // later tests would go to standard error and not be seen as dialogs.
  PlatformMessagesToStderr(true);
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    int answer = MessageBox(0, "Save current drawing?", "Draftwright", c.style);
    // The box becomes one line, its title, a colon and the text; the buttons and the icon leave no
    // trace in it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Draftwright: Save current drawing?\n");
    EXPECT_EQ(answer, c.answer) << c.style;
  }
  PlatformMessagesToStderr(false);
  // Nothing may also have been shown as a dialog, which a batch job would have nobody to answer.
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

// ---- The program run from the command line ---------------------------------

class Program : public NamedDrawing {
 protected:
  // The words are written as for a shell, so paths are put in single quotes by the callers. The
  // settings take the form that env accepts: assignments, or -u and a name to remove a variable.
  ProgramRun Batch(const std::string& words, const std::string& settings = "") {
    return RunProgram(dir_, settings, words);
  }
  std::string In(const std::string& name) const { return dir_ + "/" + name; }
  // Takes a name inside the test's folder, not a path.
  bool Exists(const std::string& name) const { return access(In(name).c_str(), F_OK) == 0; }
};

TEST_F(Program, HelpAndVersionGoToStandardOutput) {
  ProgramRun help = Batch("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  // Only the parts a user needs to find are looked for, so the help text may be rearranged without
  // breaking the test.
  for (const char* part : {"[BLOCKSIZE BLOCKS] [FILE]", "--plot OUT.pdf [--fit] [--scale UNITS_PER_INCH] FILE",
                           "--export OUT [--dpi N] FILE", "--thumbnail SIZE FILE OUT.png", "51200 100",
                           "DRAFTWRIGHT_PROFILE", "--version"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  ProgramRun version = Batch("--version");
  EXPECT_EQ(version.code, 0);
  // rfind with position 0 looks at the very start alone, so this reads as "starts with".
  EXPECT_EQ(version.out.rfind("Draftwright 1.00c\n", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("License GPL-3.0-or-later"), std::string::npos) << version.out;
}

TEST_F(Program, UsageErrorsExitWithTwoAndTheUsageOnStandardError) {
  for (const char* words : {"--bogus", "--plot", "--export COPY.DWG", "--fit PLAN.DWG", "A.DWG B.DWG"}) {
    ProgramRun run = Batch(words);
    // 2 is kept for words that make no sense; a job that was understood but failed exits with 1,
    // as the tests below expect.
    EXPECT_EQ(run.code, 2) << words;
    EXPECT_EQ(run.out, "") << words;
    // Usage errors open with the program's name in small letters, while texts that come from
    // message boxes open with the title, Draftwright, so a script can tell them apart.
    EXPECT_EQ(run.err.rfind("draftwright: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Usage: draftwright"), std::string::npos) << words;
  }
}

TEST_F(Program, WithoutADisplayTheWindowSaysSoOnOneLine) {
  // The three rows take away the choice of a Qt platform, ask for X without naming a display, and
  // name a display that cannot be reached.
  for (const char* platform : {"-u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=xcb", "DISPLAY=:4321 QT_QPA_PLATFORM=xcb"}) {
    ProgramRun run = Batch("'" + path_ + "'", platform);
    EXPECT_EQ(run.code, 1) << platform;
    // The whole of standard error is compared, so any further line, such as one printed by Qt
    // itself, would fail the test.
    EXPECT_EQ(run.err, "draftwright: no display to show the window on (--plot and --export need none)\n") << platform;
  }
}

TEST_F(Program, ExportRewritesTheDrawingWithoutADisplay) {
  // The extension's letter case does not matter; a display that cannot be
  // reached is not used.
  ProgramRun run = Batch("--export '" + In("COPY.dwg") + "' '" + path_ + "'", "DISPLAY=:4321 QT_QPA_PLATFORM=xcb");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The kinds of elements are compared first because a difference there is readable; the bytes
  // below are the stricter check, that writing a drawing just read changes nothing in the file.
  EXPECT_EQ(TypesIn(In("COPY.dwg")), TypesIn(path_));
  EXPECT_EQ(file_bytes::Get(In("COPY.dwg")), file_bytes::Get(path_));
}

TEST_F(Program, ExportWritesDxfAndSvgAndExportAndPlotTakeADxfFile) {
  ProgramRun toDxf = Batch("--export '" + In("PLAN.dxf") + "' '" + path_ + "'");
  EXPECT_EQ(toDxf.code, 0) << toDxf.err;
  // Group code 999 marks a comment in DXF, so the file begins with one that names the library.
  EXPECT_EQ(file_bytes::Get(In("PLAN.dxf")).rfind("999\ndxflib", 0), 0u);
  // Back to a drawing file: the main figure's records byte for byte (after
  // the header, whose window is now the extents).
  ProgramRun back = Batch("--export '" + In("BACK.DWG") + "' '" + In("PLAN.dxf") + "'");
  EXPECT_EQ(back.code, 0) << back.err;
  // An import reports its count on standard error even when it succeeds, so a script must go by
  // the exit code and not by silence. The 2 are the line and the point from SetUp.
  EXPECT_EQ(back.err, "Draftwright: Imported 2 elements.\n");
  // The comparison skips the first 102 bytes and covers the next 9 + 50 + 34 = 93, that is up to
  // byte 195; what follows is not compared.
  const size_t header = 102, records = 9 + 50 + 34;
  EXPECT_EQ(file_bytes::Get(In("BACK.DWG")).substr(header, records), file_bytes::Get(path_).substr(header, records));
  ProgramRun svg = Batch("--export '" + In("PLAN.SVG") + "' '" + path_ + "'");
  EXPECT_EQ(svg.code, 0) << svg.err;
  // Looked for anywhere, because an XML declaration may stand before the root element.
  EXPECT_NE(file_bytes::Get(In("PLAN.SVG")).find("<svg"), std::string::npos);
  ProgramRun plot = Batch("--plot '" + In("PLAN.pdf") + "' '" + In("PLAN.dxf") + "'");
  EXPECT_EQ(plot.code, 0) << plot.err;
  EXPECT_EQ(file_bytes::Get(In("PLAN.pdf")).rfind("%PDF", 0), 0u);
}

TEST_F(Program, ADrawingThatCannotBeReadFailsWithTheReadersMessage) {
  // 120 bytes hold the whole 102-byte header and the first 18 bytes of the records, so the file
  // opens well and fails while it is being read. That is why its message differs from the missing
  // file's.
  file_bytes::Put(In("DAMAGED.DWG"), file_bytes::Get(path_).substr(0, 120));
  struct Case {
    std::string input, message;
  } cases[] = {
      {In("MISSING.DWG"), "Draftwright: Cannot open file " + In("MISSING.DWG") + "\n"},
      {In("DAMAGED.DWG"), "Draftwright: Cannot read file " + In("DAMAGED.DWG") + " from disk\n"},
  };
  for (const Case& c : cases)
    for (const char* form : {"--export '%s' '%s'", "--plot '%s' '%s'"}) {
      // Each form needs an output with an extension it accepts, or the run would end as a usage
      // error before the input is touched.
      const std::string output = In(std::strstr(form, "plot") ? "OUT.pdf" : "OUT.DWG");
      char words[1024];
      std::snprintf(words, sizeof words, form, output.c_str(), c.input.c_str());
      ProgramRun run = Batch(words);
      EXPECT_EQ(run.code, 1) << words;
      EXPECT_EQ(run.err, c.message) << words;
      // Exists wants a bare name, so the folder and the slash after it are cut off. A failed job
      // must not leave an output that a script could take for a result.
      EXPECT_FALSE(Exists(output.substr(dir_.size() + 1))) << words;
    }
}

TEST_F(Program, TheNumbersSizeTheStoreTheDrawingIsReadInto) {
  // A block of 1025 bytes holds a few elements; one block is too few for
  // many.
  ASSERT_TRUE(test_support::StartProgram());
  // A hundred lines, so that the elements outgrow a store of one small block.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(drawing->AddLine(0, 0, i, 0, 0, 0, i, 100), 1);
  ASSERT_EQ(DwgWrite(hMainWnd, In("BIG.DWG").c_str(), drawing), 1);
  test_support::StopProgram();

  // One block of 1025 bytes leaves about ten bytes a line, which cannot even hold the four
  // coordinates of one as doubles.
  ProgramRun tooSmall = Batch("1025 1 --export '" + In("OUT.DWG") + "' '" + In("BIG.DWG") + "'");
  EXPECT_EQ(tooSmall.code, 1);
  EXPECT_NE(tooSmall.err.find("Draftwright: " + In("BIG.DWG") + " is too big for the memory store.\n"),
            std::string::npos)
      << tooSmall.err;
  EXPECT_FALSE(Exists("OUT.DWG"));

  // 1024 is turned down where 1025 above was accepted, so the smallest block lies just over 1024
  // bytes. The numbers are refused for themselves, with a drawing that would fit easily.
  ProgramRun refused = Batch("1024 100 --export '" + In("OUT.DWG") + "' '" + path_ + "'");
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "Draftwright: Invalid block size or number of blocks parameter.\n");

  // Two blocks of 51200 bytes give 102400, plenty for the same drawing that failed above, which
  // shows that the store was the obstacle and not the file.
  ProgramRun enough = Batch("51200 2 --export '" + In("OUT.DWG") + "' '" + In("BIG.DWG") + "'");
  EXPECT_EQ(enough.code, 0) << enough.err;
  EXPECT_EQ(TypesIn(In("OUT.DWG")).size(), 100u);
}

// ---- Plotting without a window ---------------------------------------------

// The box the dark pixels of a page fill, in pixels of the page turned into
// an image at PageDpi by pdftoppm.
constexpr int PageDpi = 50;
// Top is the smaller number, since both tools that fill a box count downward from the top of the
// page. The unit is set by whoever fills it: pixels from DarkBoxOfPdf, points from WordOnPage.
struct Box {
  double left, top, right, bottom;
};

std::optional<Box> DarkBoxOfPdf(const std::string& pdf) {
  // pdftoppm adds the extension itself: with -gray and -singlefile the page lands in the prefix
  // followed by .pgm.
  const std::string prefix = pdf + ".page";
  const std::string command =
      "pdftoppm -r " + std::to_string(PageDpi) + " -gray -singlefile '" + pdf + "' '" + prefix + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::istringstream image(file_bytes::Get(prefix + ".pgm"));
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  image >> magic >> width >> height >> maximum;
  // One byte of white space separates the header from the pixels, and >> leaves it unread. Without
  // this step the image would be shifted by one byte.
  image.get();
  if (magic != "P5" || width <= 0 || height <= 0) return std::nullopt;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
  image.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  std::optional<Box> box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Below 160 a pixel counts as dark, which leaves out the paler ones that smoothing puts
      // along an edge.
      if (pixels[static_cast<size_t>(y) * width + x] >= 160) continue;
      if (!box) box = Box{double(x), double(y), double(x), double(y)};
      box->left = std::min(box->left, double(x));
      box->right = std::max(box->right, double(x));
      box->top = std::min(box->top, double(y));
      box->bottom = std::max(box->bottom, double(y));
    }
  // Still without a value when the page is blank, so a caller's check for a box also catches a
  // plot that drew nothing.
  return box;
}

// A rectangle of four lines from (100, 100) to (300, 200) in a stored window
// a little larger, plotted on Letter paper (a quarter inch all round is not
// printed).
class BatchPlot : public Program {
 protected:
  // In drawing units. The window is 10 units larger than the rectangle on each side, so a plot
  // placed by the rectangle instead of the window would be seen to be off.
  static constexpr double WindowX = 90, WindowY = 90, WindowRight = 310, WindowTop = 210;
  static constexpr double StoredScale = 80;  // drawing units per inch
  static constexpr double PageHeight = 11, Margin = 0.25, PrintableWidth = 8;

  void SetUp() override {
    // Comes first because it makes the folder used below and leaves the program stopped, ready to
    // be started here.
    Program::SetUp();
    ASSERT_TRUE(test_support::StartProgram());
    const double corners[][2] = {{100, 100}, {300, 100}, {300, 200}, {100, 200}};
    for (int i = 0; i < 4; ++i) {
      const double* a = corners[i];
      // The remainder closes the outline: after corner 3 comes corner 0.
      const double* b = corners[(i + 1) % 4];
      ASSERT_EQ(drawing->AddLine(0, 0, a[0], a[1], 0, 0, b[0], b[1]), 1);
    }
    drawing->SetWindow(WindowX, WindowY, WindowRight, WindowTop);
    // The scale goes into the file from this global, so it is changed just around the write and
    // then put back for whatever else runs in this process.
    const double before = PlotScale;
    PlotScale = StoredScale;
    ASSERT_EQ(DwgWrite(hMainWnd, In("RECT.DWG").c_str(), drawing), 1);
    PlotScale = before;
    test_support::StopProgram();
    file_bytes::Put(In("profile.ini"), "[intl]\niMeasure=1\n");  // Letter paper
  }
  // Plots run with a display that cannot be reached, so a passing run also shows that none was
  // needed.
  ProgramRun PlotRun(const std::string& options, const std::string& output = "OUT.pdf") {
    return Batch("--plot '" + In(output) + "' " + options + " '" + In("RECT.DWG") + "'",
                 "DRAFTWRIGHT_PROFILE='" + In("profile.ini") + "' DISPLAY=:4321 QT_QPA_PLATFORM=xcb");
  }
  // Where the rectangle lies on the page at unitsPerInch, its window's
  // bottom left corner at the printable area's.
  static Box Expected(double unitsPerInch) {
    // At 80 units per inch the left side is at (0.25 + 10 / 80) * 50 = 18.75 pixels.
    auto x = [&](double world) { return (Margin + (world - WindowX) / unitsPerInch) * PageDpi; };
    // World y grows upward and the page's downward, so the distance is taken off the page height:
    // the side at 200 is at (11 - 0.25 - 110 / 80) * 50 = 468.75 pixels.
    auto y = [&](double world) { return (PageHeight - Margin - (world - WindowY) / unitsPerInch) * PageDpi; };
    return Box{x(100), y(200), x(300), y(100)};
  }
  static void ExpectNear(const Box& seen, const Box& expected, const std::string& what) {
    // Two pixels are 0.04 inch at 50 to the inch, room for the width of the pen and for rounding
    // to whole pixels.
    constexpr double Pixels = 2;
    EXPECT_NEAR(seen.left, expected.left, Pixels) << what;
    EXPECT_NEAR(seen.top, expected.top, Pixels) << what;
    EXPECT_NEAR(seen.right, expected.right, Pixels) << what;
    EXPECT_NEAR(seen.bottom, expected.bottom, Pixels) << what;
  }
};

TEST_F(BatchPlot, AtTheDrawingsScaleAtAGivenOneAndFittedToThePage) {
  // Fitted, the rectangle's width fills the printable width less 2 % on
  // each side, and it sits in the middle of the printable height.
  constexpr double Fitted = 200 / (0.96 * PrintableWidth), FittedHeight = 100 / Fitted;
  // The inset is 0.25 + 0.16 = 0.41 inch. The rectangle then is 7.68 inches wide and 3.84 high,
  // and its box runs from 20.5 to 404.5 pixels across and from 179 to 371 down.
  constexpr double Middle = PageHeight / 2, Inset = Margin + 0.02 * PrintableWidth;
  struct Case {
    const char* options;
    Box expected;
  } cases[] = {
      {"", Expected(StoredScale)},
      {"--scale 40", Expected(40)},
      {"--fit", Box{Inset * PageDpi, (Middle - FittedHeight / 2) * PageDpi,
                    (2 * Margin + PrintableWidth - Inset) * PageDpi, (Middle + FittedHeight / 2) * PageDpi}},
  };
  for (const Case& c : cases) {
    // Removed before the run, so that a plot left by the row before cannot be measured in place of
    // a new one.
    std::remove(In("OUT.pdf").c_str());
    ProgramRun run = PlotRun(c.options);
    ASSERT_EQ(run.code, 0) << c.options << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.options;
    std::optional<Box> box = DarkBoxOfPdf(In("OUT.pdf"));
    ASSERT_TRUE(box) << c.options;
    ExpectNear(*box, c.expected, c.options);
  }
}

// A word's box in points, as pdftotext finds it on the page; none when the
// word is not there.
std::optional<Box> WordOnPage(const std::string& pdf, const std::string& word) {
  const std::string html = pdf + ".html";
  if (std::system(("pdftotext -bbox '" + pdf + "' '" + html + "'").c_str()) != 0) return std::nullopt;
  const std::string text = file_bytes::Get(html);
  // The bracket before and the closing tag after make it a match of the whole word, not of the end
  // or the start of a longer one.
  const size_t at = text.find(">" + word + "</word>");
  if (at == std::string::npos) return std::nullopt;
  // Goes back from the text to the tag that opens it. A closing tag of an earlier word has a slash
  // after the bracket and so does not match.
  const size_t start = text.rfind("<word", at);
  Box box{};
  // Four numbers must be read; fewer mean that the tag has another form, and the word counts as
  // not found instead of getting a half-filled box.
  if (std::sscanf(text.c_str() + start, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &box.left,
                  &box.top, &box.right, &box.bottom) != 4)
    return std::nullopt;
  return box;
}

// Texts that run over the stored window's right, top and left edges, one
// of them in the system font, whose size on paper is fixed: a fitted plot
// shows each whole, their boxes together in the middle of the printable
// area with 2 % of its width left on each side.
TEST_F(BatchPlot, FittedTextsOnTheEdgeOfTheStoredWindowAreWhole) {
  ASSERT_TRUE(test_support::StartProgram());
  LOGFONT face{};
  std::snprintf(face.lfFaceName, LF_FACESIZE, "%s", "Liberation Sans");
  face.lfWeight = 400;
  ASSERT_EQ(DwgAddFont(0, 180, &face), 1);  // a quarter inch high
  // Each text crosses a different edge of the 200 by 100 window: Eastward starts at 150 and runs
  // right, Northward's baseline at 95 leaves 5 units for its height, and Westward is aligned right
  // at 10 and so reaches past 0. Font -1 is the system font.
  const struct {
    const char* word;
    double x, y;
    int font;
    unsigned int just;
  } words[] = {
      {"Eastward", 150, 50, CurrentFontIndex, TA_LEFT | TA_BASELINE},
      {"Northward", 20, 95, CurrentFontIndex, TA_LEFT | TA_BASELINE},
      {"Westward", 10, 20, -1, TA_RIGHT | TA_BASELINE},
  };
  for (const auto& w : words) ASSERT_EQ(drawing->AddText(0, 0, w.x, w.y, w.font, TextHgt, 0, 0, w.just, w.word), 1);
  drawing->SetWindow(0, 0, 200, 100);
  ASSERT_EQ(DwgWrite(hMainWnd, In("TEXTS.DWG").c_str(), drawing), 1);
  test_support::StopProgram();

  ProgramRun run = Batch("--plot '" + In("OUT.pdf") + "' --fit '" + In("TEXTS.DWG") + "'",
                         "DRAFTWRIGHT_PROFILE='" + In("profile.ini") + "' DISPLAY=:4321 QT_QPA_PLATFORM=xcb");
  ASSERT_EQ(run.code, 0) << run.err;
  constexpr double Point = 72, PageWidth = 2 * Margin + PrintableWidth;
  std::optional<Box> all;
  for (const auto& w : words) {
    std::optional<Box> box = WordOnPage(In("OUT.pdf"), w.word);
    ASSERT_TRUE(box) << w.word;
    // The first word starts the box, so that no made-up corner such as (0, 0) can get into the
    // union.
    if (!all) all = box;
    all = Box{std::min(all->left, box->left), std::min(all->top, box->top), std::max(all->right, box->right),
              std::max(all->bottom, box->bottom)};
  }
  // 0.41 inch is 29.52 points, so the texts should span from 29.52 to 582.48 of the page's 612
  // points and be centred at 396 of its height.
  constexpr double Inset = (Margin + 0.02 * PrintableWidth) * Point, Points = 1;
  EXPECT_NEAR(all->left, Inset, Points);
  EXPECT_NEAR(all->right, PageWidth * Point - Inset, Points);
  EXPECT_NEAR((all->top + all->bottom) / 2, PageHeight / 2 * Point, Points);
  // On the page, the ink of each letter is inside the printable area.
  std::optional<Box> ink = DarkBoxOfPdf(In("OUT.pdf"));
  ASSERT_TRUE(ink);
  // The printable area begins at 12.5 pixels and ends at 412.5. The boxes above come from the
  // font's measures, so the drawn pixels are checked by themselves.
  EXPECT_GT(ink->left, Margin * PageDpi);
  EXPECT_LT(ink->right, (PageWidth - Margin) * PageDpi);
}

TEST_F(BatchPlot, ThatCannotBeWrittenLeavesNoFile) {
  // The output's folder does not exist, and the check for it below shows that the program does not
  // make one.
  ProgramRun run = PlotRun("", "MISSING/OUT.pdf");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Draftwright: Cannot create file " + In("MISSING/OUT.pdf") + "\n");
  EXPECT_FALSE(Exists("MISSING"));
  // An older plot stays as it was.
  file_bytes::Put(In("OUT.pdf"), "older plot");
  // Mode 0500 lets the folder be listed and entered, but nothing in it can be created, renamed or
  // removed.
  ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
  run = PlotRun("");
  // Given back before the checks, because TearDown has to be able to delete the folder even when
  // one of them fails.
  ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
  if (geteuid() != 0) {  // root writes where it likes
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(file_bytes::Get(In("OUT.pdf")), "older plot");
  }
}

}  // namespace
