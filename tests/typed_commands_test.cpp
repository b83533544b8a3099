// Typed commands: names and aliases reach the menus' handlers, typed points
// reach the saved file exactly, answers replace the value dialogs, bad
// input changes nothing, and scripts stop at the line that fails.
#include "commands/typed_commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/edit_menu.h"
#include "commands/point_input.h"
#include "commands/script_file.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Typed lines are judged by what they leave behind: bytes in the saved file, the attribute
// globals, the prompt lines and the elements in the drawing. Type submits one line and then pumps
// the queue, so that the next line meets its effects; Saved goes through SAVEAS, and LineRecord
// builds the bytes to look for. The attribute globals outlive a test, so the fixture sets them
// each time, and a test that restarts the program and answers dialogs has to install its callback
// again. Scripts adds whole command files, run inside the test's program or by the built program
// in a process of its own.
class Typed : public ::testing::Test, protected CommandDriver {
 protected:
  // LineRecord expects colour, style and width 0, so those globals have to be 0 before a test
  // draws the lines it looks for.
  void SetUp() override {
    ESnapMode = SnapNone;
    LineColor = PointColor = 0;
    LineType = 0;
    LineWidth = 0.0;
    PointType = 1;
    PointSize = 2.0;
    RotationAngle = 0.0;
    ScaleFactor = 1.0;
    sDecChar = '.';
    iDecDigits = 3;
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_FALSE(folder_.Path().empty());
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
    TypedInScript = true;
  }
  // An answer left in the queue means that a dialog the test counted on never opened. The decimal
  // sign is put back because one test changes it to a comma.
  void TearDown() override {
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    sDecChar = '.';
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers left unused";
    test_support::StopProgram();
  }

  TypedResult Type(const std::string& line) {
    TypedResult result = SubmitTypedLine(hMainWnd, line);
    Pump();
    return result;
  }
  void TypeAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      TypedResult result = Type(line);
      EXPECT_TRUE(result.ok) << line << ": " << result.message;
    }
  }
  // Saves the drawing through SAVEAS and returns the file's bytes.
  std::string Saved(const std::string& name) {
    // SAVEAS is typed like any other command, so one that is still asking for a point is ended by
    // it.
    const std::string path = folder_.File(name);
    EXPECT_TRUE(Type("SAVEAS " + path).ok);
    return file_bytes::Get(path);
  }
  // The elements in the drawing (deleted ones stay in the figure until a
  // save).
  int Count() {
    // The walk moves the figure's own position, so calling this inside another walk over the same
    // figure would disturb that one.
    int count = 0;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) count += e->GetDelete() ? 0 : 1;
    return count;
  }
  int Dialogs() { return static_cast<int>(test_support::UnansweredDialogs().size()); }

  fixtures::TempFolder folder_{"typed_commands_test"};
};

// The little-endian bytes of a value, as the drawing file holds it.
template <typename T>
std::string Bytes(T value) {
  // The value is copied as it lies in memory, so its type decides the length: an int16_t gives 2
  // bytes, a double 8. The match with the file presumes a little-endian machine.
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// A solid black line of width 0 as the file records it.
std::string LineRecord(double x1, double y1, double x2, double y2) {
  // The fields follow one another without padding: 2 + 2 + 4 + 16 + 2 + 8 + 16 = 50 bytes. The
  // explicit types matter, since a plain 0 would be an int and add 4 bytes where the file has 2.
  return Bytes<int16_t>(TypeLine) + Bytes<int16_t>(0) + Bytes<uint32_t>(0) + Bytes(x1) + Bytes(y1) + Bytes<int16_t>(0) +
         Bytes(0.0) + Bytes(x2) + Bytes(y2);
}

// The record may lie at any offset, so this proves that a line is there but not its place among
// the others.
bool Holds(const std::string& file, const std::string& record) { return file.find(record) != std::string::npos; }

// --- Points -----------------------------------------------------------------

TEST_F(Typed, EachPointFormLandsBitForBitInTheSavedFile) {
  // Absolute with exponents, relative, polar (on an axis and off), and a
  // distance alone, which in a script runs along +X.
  TypeAll({"LINE", "0.1,0.2", "@0.3,-1e-7", "1.5e3,-2E-2", "@12.5<33.3", "@7<90", "@2<-180", "7.25", ""});
  // The expected ends repeat the additions in double, each from the point before it. A literal for
  // the sum could differ in the last bit, and the records are compared bit for bit.
  const double x1 = 0.1, y1 = 0.2;
  const double x2 = x1 + 0.3, y2 = y1 + -1e-7;
  const double x3 = 1.5e3, y3 = -2e-2;
  const double x4 = x3 + 12.5 * std::cos(dtr(33.3)), y4 = y3 + 12.5 * std::sin(dtr(33.3));
  // At 90 only y moves, by 7; at -180 only x, by -2; and the bare 7.25 is added to x.
  const double x5 = x4, y5 = y4 + 7.0;
  const double x6 = x5 - 2.0, y6 = y5;
  const double x7 = x6 + 7.25, y7 = y6;
  const std::string file = Saved("forms.dwg");
  EXPECT_TRUE(Holds(file, LineRecord(x1, y1, x2, y2)));
  EXPECT_TRUE(Holds(file, LineRecord(x2, y2, x3, y3)));
  EXPECT_TRUE(Holds(file, LineRecord(x3, y3, x4, y4)));
  EXPECT_TRUE(Holds(file, LineRecord(x4, y4, x5, y5))) << "a polar point along an axis is exact";
  EXPECT_TRUE(Holds(file, LineRecord(x5, y5, x6, y6)));
  EXPECT_TRUE(Holds(file, LineRecord(x6, y6, x7, y7)));
  EXPECT_EQ(Count(), 6);
}

TEST_F(Typed, RelativePointsStartFromTheLastPointOfThePreviousCommand) {
  // The line ends at 15,20, which @0,0 takes as the circle's centre. @3,4 gives 18,24 on the
  // circle, so the radius is 5, and @1,1 from there puts the point at 19,25.
  TypeAll({"L 10,20 @5,0", "", "CIRCLE @0,0 @3,4", "POINT @1,1"});
  const std::string file = Saved("chain.dwg");
  EXPECT_TRUE(Holds(file, LineRecord(10, 20, 15, 20)));
  // The circle about the line's end with radius 5, the point beside the
  // point on the circle.
  ASSERT_EQ(Count(), 3);
  Group* main = drawing->GetCurrFigure();
  Element* e = main->GetFirstElement();
  // The first call only sets the walk on the line; the circle comes second.
  e = main->GetNextElement();
  ASSERT_EQ(e->GetType(), TypeCircle);
  EXPECT_EQ(static_cast<CircleElem*>(e)->GetRadius(), 5.0);
  EXPECT_EQ(static_cast<DwgElement*>(e)->GetPosition().GetX(), 15.0);
  e = main->GetNextElement();
  ASSERT_EQ(e->GetType(), TypePoint);
  EXPECT_EQ(static_cast<DwgElement*>(e)->GetPosition().GetX(), 19.0);
  EXPECT_EQ(static_cast<DwgElement*>(e)->GetPosition().GetY(), 25.0);
}

TEST_F(Typed, AChainOf10000PolarSegmentsEndsWhereLongDoubleSaysTo1e9OfItsSize) {
  // SetUp has already started a program with the default command line. It must be stopped before
  // another starts, since stopping frees the store and clears the main window.
  test_support::StopProgram();
  ASSERT_TRUE(test_support::StartProgram("51200 400"));
  ResetTypedInput();
  // Stopping the program put the default answer back in place of the fixture's.
  testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
  std::vector<std::string> lines = {"LINE", "0,0"};
  long double x = 0, y = 0, size = 0;
  for (int i = 0; i < 10000; ++i) {
    // Lengths run from 1 to 1 + 96 * 0.731 = 71.176 and angles from -180 up to, but not including,
    // 180. For i = 10 the angle is 377.7 - 360 - 180 = -162.3.
    const double d = 1.0 + (i % 97) * 0.731, a = std::fmod(i * 37.77, 360.0) - 180.0;
    char text[64];
    // Seventeen significant digits bring a double back unchanged, so the program starts from the
    // same numbers as the reference sum.
    std::snprintf(text, sizeof text, "@%.17g<%.17g", d, a);
    lines.push_back(text);
    const long double radians = static_cast<long double>(a) * std::numbers::pi_v<long double> / 180.0L;
    x += d * std::cos(radians);
    y += d * std::sin(radians);
    // The largest coordinate met on the way sets the tolerance. The end itself may lie near 0, and
    // a tolerance relative to it would then be far too strict.
    size = std::max({size, std::fabs(x), std::fabs(y)});
  }
  // Each point depends on the one before, so the first refusal stops the test. No empty line ends
  // LINE here; TearDown does it.
  for (const std::string& line : lines) ASSERT_TRUE(Type(line).ok) << line;
  EXPECT_EQ(Count(), 10000);
  Group* main = drawing->GetCurrFigure();
  LineElem* last = nullptr;
  // The cast holds because this drawing has nothing but lines.
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) last = static_cast<LineElem*>(e);
  ASSERT_NE(last, nullptr);
  EXPECT_LE(std::fabs(last->GetEndPoint().GetX() - x), 1e-9 * size);
  EXPECT_LE(std::fabs(last->GetEndPoint().GetY() - y), 1e-9 * size);
}

TEST_F(Typed, TheRegionalDecimalCommaTakesSemicolonsBetweenXAndY) {
  sDecChar = ',';
  TypeAll({"LINE", "1,5;2,25", "@0,5;-1e1", ""});
  // The point is refused, but LINE has started and keeps asking, so the empty line that follows is
  // needed to end it.
  EXPECT_FALSE(Type("LINE 1.5;2").ok) << "a point is no decimal sign here";
  EXPECT_TRUE(Type("").ok);
  EXPECT_TRUE(Type("LINEWIDTH 0,5").ok);
  EXPECT_EQ(LineWidth, 0.5);
  EXPECT_TRUE(Type("COLOR 10;20;30").ok);
  EXPECT_EQ(LineColor, RGB(10, 20, 30));
  // 1,5;2,25 is the point 1.5, 2.25, and @0,5;-1e1 adds 0.5 and -10, which gives 2.0, -7.75.
  EXPECT_TRUE(Holds(Saved("comma.dwg"), LineRecord(1.5, 2.25, 2.0, -7.75)));
}

TEST_F(Typed, UnknownCommandsAndMalformedPointsChangeNothingAndTheirPromptAsksAgain) {
  TypeAll({"LINE 0,0 10,0"});
  const std::string before = Saved("before.dwg");
  TypeAll({"LINE", "5,5"});
  // The prompt for the point after 5,5, which must be showing again after each refusal.
  const std::string asked = GetPromptLine(0);
  // 1e309 overflows a double and is no number at all, whereas 1e308 is read and then found outside
  // the range. nan and inf are refused although strtod accepts both words, and 1<30 because a
  // polar point needs its @.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"1,,2", "Not a point: 1,,2"},
      {"abc", "Not a point: abc"},
      {"@1<", "Not a point: @1<"},
      {"1<30", "Not a point: 1<30"},
      {"nan,0", "Not a point: nan,0"},
      {"inf,1", "Not a point: inf,1"},
      {"1e309,0", "Not a point: 1e309,0"},
      {"1e308,0", "Point out of range (coordinates lie within 1e15 of the origin): 1e308,0"},
      {"@1e300<45", "Point out of range (coordinates lie within 1e15 of the origin): @1e300<45"},
      {"\"5,5", "A quote is not closed: \"5,5"},
  };
  for (const Case& c : cases) {
    TypedResult result = Type(c.line);
    EXPECT_FALSE(result.ok) << c.line;
    EXPECT_EQ(result.message, c.message);
    EXPECT_STREQ(GetPromptLine(2), c.message);
    EXPECT_EQ(GetPromptLine(0), asked) << c.line;
    // SpcMouse is set while a command waits for points, so this shows that LINE is still running.
    EXPECT_NE(SpcMouse, nullptr) << c.line;
  }
  EndTypedCommand(hMainWnd);
  TypedResult unknown = Type("FROBNICATE 1,2");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.message, "Unknown command: FROBNICATE");
  EXPECT_STREQ(GetPromptLine(2), "Unknown command: FROBNICATE");
  EXPECT_EQ(SpcMouse, nullptr);
  // The first 102 bytes are left out of the comparison. From there on everything must match, so
  // anything left over from the LINE begun at 5,5 would show.
  EXPECT_EQ(Saved("after.dwg").substr(102), before.substr(102));
}

// --- Commands ----------------------------------------------------------------

// Every command with an alias, typed by name and by alias with the same
// answers, makes the same file; names and aliases ignore letter case.
TEST_F(Typed, EachAliasMakesTheSameFileAsItsName) {
  struct Case {
    const char* name;
    const char* alias;
    std::vector<std::string> answers;
  } cases[] = {
      {"LINE", "L", {"0,0", "@100,0", "@0,50", ""}},
      {"ARC", "A", {"10,0", "0,0", "0,10"}},
      {"CIRCLE", "C", {"5,5", "@0,2.5"}},
      {"POINT", "PO", {"3,4"}},
      {"TEXT", "T", {"1,2", "Two words"}},
      {"ERASE", "E", {"ALL", ""}},
      {"ROTATE", "RO", {"ALL", "", "0,0", "30"}},
      {"SCALE", "SC", {"W", "-1,-1", "20,20", "", "0,0", "2.5"}},
      {"UNDO", "U", {}},
      {"ZOOM", "Z", {"2"}},
      {"PAN", "P", {"0,0", "10,10"}},
      {"REDRAW", "R", {}},
      {"LIST", "LI", {"LAST", ""}},
  };
  for (const Case& c : cases) {
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
      // Each run gets a fresh program, so that no view, selection or undo step carries over from
      // the name's run to the alias's.
      test_support::StopProgram();
      ASSERT_TRUE(test_support::StartProgram());
      testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
      ResetTypedInput();
      // The line and the circle give ERASE, UNDO and LIST something to work on. CIRCLE is still
      // asking when the tested word arrives, which then ends it.
      TypeAll({"LINE 0,0 10,10", "", "CIRCLE 4,4 1"});
      std::string word = i == 0 ? c.name : c.alias;
      // Only the first letter is lowered, so LI is typed as lI and mixed case is covered too. The
      // cast is needed because tolower is undefined for a negative char.
      if (i == 1) word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
      // LIST shows its result in a dialog, so an answer is queued before the command is typed, one
      // for each run.
      if (std::strcmp(c.name, "LIST") == 0)
        answers_.push_back([](HWND dialog) { EXPECT_TRUE(testing_hook::ClickButton(dialog, IDOK)); });
      ASSERT_TRUE(Type(word).ok) << word;
      for (const std::string& answer : c.answers) EXPECT_TRUE(Type(answer).ok) << word << " " << answer;
      EndTypedCommand(hMainWnd);
      files[i] = Saved(std::string(c.name) + std::to_string(i) + ".dwg");
    }
    EXPECT_EQ(files[0], files[1]) << c.name << " and " << c.alias;
    // Two missing or empty files would also be equal; the size rules that out.
    EXPECT_GT(files[0].size(), 102u) << c.name;
  }
}

// The same drawing from the menus (points in the coordinate dialog, values
// in the prompt dialog) and from typed lines.
TEST_F(Typed, TypedCommandsMakeTheSameFileAsTheirMenuItems) {
  // A point typed in the coordinate dialog, and the value the command then
  // asks for in the prompt dialog.
  auto typeInDialog = [this](double x, double y, const char* value = nullptr) {
    // The answers are queued before the click, because the dialog runs its own loop inside
    // SendMessage and does not return until it is closed.
    answers_.push_back([x, y](HWND dialog) {
      // to_string writes six decimals, 40 as 40.000000, which is exact for the whole numbers used
      // here.
      testing_hook::TypeIntoField(dialog, IDC_LOC_X, std::to_string(x));
      testing_hook::TypeIntoField(dialog, IDC_LOC_Y, std::to_string(y));
      testing_hook::ClickButton(dialog, IDOK);
    });
    if (value)
      answers_.push_back([value](HWND dialog) {
        testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, value);
        testing_hook::ClickButton(dialog, IDOK);
      });
    SendMessage(hMainWnd, WM_RBUTTONDOWN, 0, 0);
    Pump();
  };
  Command(IDM_LINE);
  typeInDialog(0, 0);
  typeInDialog(40, 0);
  typeInDialog(40, 30);
  Command(IDM_CIRCLE);
  typeInDialog(20, 10);
  typeInDialog(25, 10);
  Command(IDM_SELECT);
  // The window from -100,-100 to 100,100 encloses the whole drawing, so it selects what SELECT ALL
  // selects in the typed half.
  typeInDialog(-100, -100);
  typeInDialog(100, 100);
  Command(IDM_ROTATE);
  typeInDialog(5, 5, "45");
  Command(IDM_SCALE);
  typeInDialog(1, 2, "0.5");
  EndTypedCommand(hMainWnd);
  const std::string fromMenus = Saved("menus.dwg");

  test_support::StopProgram();
  ASSERT_TRUE(test_support::StartProgram());
  testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
  ResetTypedInput();
  // With a selection already made, ROTATE and SC ask for no objects and take the base point and
  // the value at once.
  TypeAll({"LINE 0,0 40,0 40,30", "", "C 20,10 25,10", "SELECT ALL", "ROTATE 5,5 45", "SC 1,2 0.5"});
  EXPECT_EQ(Dialogs(), 0) << "a typed value opens no dialog";
  EndTypedCommand(hMainWnd);
  EXPECT_EQ(Saved("typed.dwg"), fromMenus);
}

TEST_F(Typed, SettersTakeTheirValueAndRefuseWhatTheDialogsRefuse) {
  TypeAll({"LINETYPE dashdot", "LINEWIDTH 2.5", "POINTTYPE BOX", "POINTSIZE 4", "TEXTHEIGHT 0.25", "TEXTANGLE -30",
           "PLOTSCALE 48", "SNAP END", "COLOR 255,0,128"});
  // A line type is stored as its place in the list, counted from 0: SOLID, DASH, DOT, DASHDOT. The
  // word was typed in lower case.
  EXPECT_EQ(LineType, 3);
  EXPECT_EQ(LineWidth, 2.5);
  EXPECT_EQ(PointType, 4);
  EXPECT_EQ(PointSize, 4.0);
  EXPECT_EQ(TextHgt, 0.25);
  EXPECT_EQ(TextAngle, -30.0);
  EXPECT_EQ(PlotScale, 48.0);
  EXPECT_EQ(ESnapMode, SnapEnd);
  EXPECT_EQ(LineColor, RGB(255, 0, 128));
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"LINEWIDTH -1", "Please enter a number of 0 or more."},
      {"POINTSIZE 0", "Please enter a number greater than 0."},
      {"LINEWIDTH wide", "Please enter a number."},
      {"LINETYPE wavy", "Unknown line type: wavy (one of SOLID, DASH, DOT, DASHDOT, DASHDOTDOT)"},
      {"SNAP MIDDLE", "Unknown snap mode: MIDDLE (one of NONE, END, CENTER, POINT)"},
      {"COLOR 256,0,0", "A colour is red, green and blue from 0 to 255, not 256,0,0"},
      {"ZOOM X", "Enter E, W, P or a zoom factor, not X"},
  };
  for (const Case& c : cases) {
    TypedResult result = Type(c.line);
    EXPECT_FALSE(result.ok) << c.line;
    // rfind from position 0 tests for a prefix, so the program's message may go on after the text
    // given here.
    EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
    // Without this a setter still waiting for its value could take the next case's line as an
    // answer.
    EndTypedCommand(hMainWnd);
  }
  // The values set at the top are still there, so no refused line stored anything first.
  EXPECT_EQ(LineWidth, 2.5);
  EXPECT_EQ(PointSize, 4.0);
  EXPECT_EQ(LineType, 3);
  EXPECT_EQ(ESnapMode, SnapEnd);
  EXPECT_EQ(Dialogs(), 0);
  ESnapMode = SnapNone;
}

TEST_F(Typed, ACommandNameAtAPointPromptEndsTheCommandAndStartsTheNewOne) {
  TypeAll({"LINE 0,0 10,0", "CIRCLE", "0,0", "3"});
  EXPECT_EQ(Count(), 2);
  // CIRCLE asks for another centre when one is done, so the ERASE below is also typed at a point
  // prompt.
  EXPECT_STREQ(GetPromptLine(0), "Select center point of circle");
  TypeAll({"ERASE", "LAST", ""});
  EXPECT_EQ(Count(), 1) << "the circle was the last element";
}

// --- Scripts -------------------------------------------------------------------

class Scripts : public Typed {
 protected:
  // Each call overwrites the same script file. The failure has a meaning only when done comes back
  // false.
  ScriptFailure Run(const std::string& text, bool* done) {
    const std::string path = folder_.File("job.scr");
    file_bytes::Put(path, text);
    ScriptFailure failure;
    *done = RunScript(hMainWnd, path.c_str(), true, &failure);
    Pump();
    return failure;
  }
};

TEST_F(Scripts, AFailingLineIsNamedAndLeavesTheDrawingAsBeforeIt) {
  // The folder named missing is never made, so the file cannot be created.
  const std::string unwritable = folder_.File("missing/plan.dwg");
  struct Case {
    // The text with \x7f is split into two literals because a hex escape takes every hex digit
    // that follows, and the E of ELF is one.
    std::string text;
    int line;
    std::string message;
    int elements;  // left in the drawing
  } cases[] = {
      {"LINE 0,0 10,0\n\n; a comment\nLINE 0,0 5,5 5,5\n", 4, "Invalid Line - end points must be different!", 1},
      {"POINT 1,1\nLINE 0,0 1e308,0\n", 2, "Point out of range (coordinates lie within 1e15 of the origin): 1e308,0",
       1},
      {"POINT 1,1\nLINE 0,0 nan,0\n", 2, "Not a point: nan,0", 1},
      {"POINT 1,1\nSAVEAS " + unwritable + "\n", 2, "Cannot create file " + unwritable, 1},
      {"POINT 1,1\nLINE\n" + std::string(4097, '1') + "\n", 3, "the line is longer than 4096 bytes", 1},
      {"POINT 1,1\n\x7f"
       "ELF\x01\x01\n",
       2, "this is not a line of text", 1},
      {"POINT 1,1\nCHANGE ALL\n\n", 3, "This needs an answer in a dialog, which a script cannot give.", 1},
      {"WHATEVER\n", 1, "Unknown command: WHATEVER", 0},
  };
  for (const Case& c : cases) {
    test_support::StopProgram();
    ASSERT_TRUE(test_support::StartProgram());
    // Starting from true makes sure that it is the run that reports the failure.
    bool done = true;
    ScriptFailure failure = Run(c.text, &done);
    EXPECT_FALSE(done) << c.text;
    EXPECT_EQ(failure.line, c.line) << c.text;
    EXPECT_EQ(failure.message.rfind(c.message, 0), 0u) << failure.message;
    EXPECT_EQ(Count(), c.elements) << c.text;
    // No command is left waiting after the failure.
    EXPECT_EQ(SpcMouse, nullptr);
  }
}

// However many steps its answers make, each command of a script is taken
// back and put back whole.
TEST_F(Scripts, EachCommandIsOneUndoStep) {
  bool done = false;
  // The first LINE draws three segments from its four points, and the empty line ends it.
  Run("LINE 0,0 @10,0 @0,10 @-10,0\n\nCIRCLE 5,5 2\nPOINT 40,40\nLINE 50,0 60,0\n", &done);
  ASSERT_TRUE(done);
  ASSERT_EQ(Count(), 3 + 1 + 1 + 1);
  // Undo goes backwards: the last line, the point, the circle, and then all three segments at
  // once, from 3 to 0.
  const int afterEachUndo[] = {5, 4, 3, 0};
  for (int expected : afterEachUndo) {
    ASSERT_EQ(drawing->Undo(), 1);
    EXPECT_EQ(Count(), expected);
  }
  EXPECT_EQ(drawing->UndoAvail(), 0) << "the first LINE was one step";
  // Redo brings the three segments back together, then the circle, the point and the last line.
  const int afterEachRedo[] = {3, 4, 5, 6};
  for (int expected : afterEachRedo) {
    ASSERT_EQ(drawing->Redo(), 1);
    EXPECT_EQ(Count(), expected);
  }
}

TEST_F(Scripts, ABatchRunWritesWhatItSavesAndReportsTheLineOnStandardError) {
  const std::string script = folder_.File("plan.scr"), plan = folder_.File("plan.dwg");
  file_bytes::Put(script, "; a rectangle\nLINE 0,0 @100,0 @0,50 @-100,0 0,0\n\nSAVEAS " + plan + "\n");
  const std::string run =
      "env -u DISPLAY '" DRAFTWRIGHT_BINARY "' --script '" + script + "' 2>'" + folder_.File("err") + "'";
  // std::system returns a wait status, from which WEXITSTATUS takes the program's exit code. The
  // child inherits this process's environment, including the Qt platform that main sets, so it
  // needs no display. A failure prints what the run wrote to standard error.
  ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), 0) << file_bytes::Get(folder_.File("err"));
  const std::string file = file_bytes::Get(plan);
  // Three of the four sides are looked for; the last one closes the rectangle at 0,0.
  EXPECT_TRUE(Holds(file, LineRecord(0, 0, 100, 0)));
  EXPECT_TRUE(Holds(file, LineRecord(100, 50, 0, 50)));
  EXPECT_TRUE(Holds(file, LineRecord(0, 50, 0, 0)));

  // On the drawing just written: the failing line is told, nothing saved.
  file_bytes::Put(script, "ERASE ALL\n\nCIRCLE 0,0 0\n");
  const std::string again = "env -u DISPLAY '" DRAFTWRIGHT_BINARY "' --script '" + script + "' '" + plan + "' 2>'" +
                            folder_.File("err") + "'";
  EXPECT_EQ(WEXITSTATUS(std::system(again.c_str())), 1);
  EXPECT_EQ(file_bytes::Get(folder_.File("err")), script + ":3: Invalid Circle - radius cannot be 0!\n");
  // The file still holds the rectangle, because nothing was saved after the erase.
  EXPECT_EQ(file_bytes::Get(plan), file);
}

}  // namespace
