// HATCH on the command line: the pattern, angle and spacing asked in turn,
// the boundary by objects or by a point inside, one undo step, and bad
// input that changes nothing.
#include "commands/hatch_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/typed_commands.h"
#include "input/num_fmt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "tests/command_driver.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Types hatch commands into a running program and judges them by the line elements left in the
// drawing and the messages shown. Start sets the shared input globals and starts the program;
// TypeAll sends lines that must succeed through Type, which hands back the result for lines that
// may fail. Lines, Length and Told then read the outcome. TearDown ends a command still waiting
// for input before it stops the program.
class Hatching : public ::testing::Test, protected CommandDriver {
 protected:
  void Start(const char* commandLine = "") {
    ESnapMode = SnapNone;
    LineColor = 0;
    LineType = 0;
    LineWidth = 0.0;
    sDecChar = '.';
    // The expected messages spell points with three decimals, as in "5.000,5.000".
    iDecDigits = 3;
    ASSERT_TRUE(test_support::StartProgram(commandLine));
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
    TypedInScript = true;
  }
  void SetUp() override { Start(); }
  void TearDown() override {
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    sDecChar = '.';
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
  void Square(double x0, double y0, double x1, double y1) {
    TypeAll({"LINE", Pt(x0, y0), Pt(x1, y0), Pt(x1, y1), Pt(x0, y1), Pt(x0, y0), ""});
  }
  // Seventeen significant digits carry a double through text unchanged, so the last corner of a
  // square meets the first exactly.
  static std::string Pt(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g,%.17g", x, y);
    return text;
  }
  // The lines of the drawing that are not deleted.
  std::vector<LineElem*> Lines() {
    std::vector<LineElem*> lines;
    Group* main = drawing->GetCurrFigure();
    // GetNextElement takes no argument, so the walk's position is kept outside this loop; don't
    // start a second walk inside it.
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      if (!e->GetDelete() && e->GetType() == TypeLine) lines.push_back(static_cast<LineElem*>(e));
    return lines;
  }
  // Counts line elements only: a circle used as a boundary adds nothing to the sum.
  double Length() {
    double total = 0;
    for (LineElem* l : Lines())
      total += std::hypot(l->GetEndPoint().GetX() - l->GetPosition().GetX(),
                          l->GetEndPoint().GetY() - l->GetPosition().GetY());
    return total;
  }
  bool Told(const std::string& text) {
    for (const std::string& m : messages_)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
};

// A 10 by 10 square round the origin: at spacing 0.7 and angle 0, 15 rows
// of length 10 from y = -4.9 to 4.9.
TEST_F(Hatching, ObjectsBoundaryIsOneUndoAndOneRedoStep) {
  Square(-5, -5, 5, 5);
  TypeAll({"HATCH", "LINES", "0", "0.7", "ALL", ""});
  ASSERT_EQ(Lines().size(), 4u + 15u);
  EXPECT_DOUBLE_EQ(Length(), 40.0 + 150.0);
  for (LineElem* l : Lines()) {
    // Skips the square's own sides, the upright ones by their unequal y and the level ones by y =
    // 5 or -5, which leaves the hatch rows.
    if (l->GetPosition().GetY() != l->GetEndPoint().GetY() || std::fabs(l->GetPosition().GetY()) == 5) continue;
    EXPECT_EQ(std::fabs(l->GetPosition().GetX()), 5.0);
    EXPECT_EQ(std::fabs(l->GetEndPoint().GetX()), 5.0);
  }
  EXPECT_EQ(drawing->SelectionAvail(), 0) << "the boundary is let go";
  TypeAll({"UNDO"});
  EXPECT_EQ(Lines().size(), 4u);
  TypeAll({"UNDO"});
  EXPECT_EQ(Lines().size(), 3u) << "the step before the hatch is the square's last line";
  // The first REDO brings back the square's last line (3 to 4), the second all 15 rows at once (4
  // to 19).
  TypeAll({"REDO", "REDO"});
  EXPECT_EQ(Lines().size(), 19u);
  EXPECT_DOUBLE_EQ(Length(), 190.0);
}

TEST_F(Hatching, PointInsideFindsTheAreaAndEmptyAnswersKeepTheLast) {
  Square(-5, -5, 5, 5);
  TypeAll({"CIRCLE", "0,0", "2,0"});
  // 4,4 is about 5.66 from the centre, so it lies in the square but outside the circle of radius
  // 2.
  TypeAll({"HATCH", "CROSS", "0", "0.7", "P", "4,4"});
  double expected = 0;
  for (int k = -7; k <= 7; ++k) {
    const double y = k * 0.7;
    // A row loses the chord it would have inside the circle: at y = 1.4 that is about 2.857, at y
    // = 2.1 nothing. CROSS adds the same rows turned by 90 degrees, hence the factor 2.
    expected += 2 * (10 - (std::fabs(y) < 2 ? 2 * std::sqrt(4 - y * y) : 0));
  }
  EXPECT_NEAR(Length(), 40.0 + expected, 1e-9);
  const size_t before = Lines().size();
  // The same again inside the circle, with the answers kept.
  TypeAll({"H", "", "", "", "P", "0.5,0.5"});
  EXPECT_GT(Lines().size(), before);
  EXPECT_FALSE(TypedCommandRunning());
}

TEST_F(Hatching, BadAnswersSayWhyAndChangeNothing) {
  // A square with a gap at its last corner.
  TypeAll({"LINE", "0,0", "10,0", "10,10", "0,10", "0,0.5", ""});
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {{"HATCH", "DOTS"}, "Unknown hatch pattern DOTS"},
      {{"HATCH", "LINES", "north"}, "Please enter a number."},
      {{"HATCH", "LINES", "0", "0"}, "The spacing must be greater than 0."},
      {{"HATCH", "LINES", "0", "-1"}, "The spacing must be greater than 0."},
      {{"HATCH", "LINES", "0", "nan"}, "Please enter a number."},
      {{"HATCH", "LINES", "0", "1", "ALL", ""}, "Boundary is not closed near 0.000,0.000"},
      {{"HATCH", "LINES", "0", "1", "P", "5,5"}, "No closed area around 5.000,5.000"},
  };
  for (const Case& c : cases) {
    TypedResult last;
    for (const std::string& line : c.lines) last = Type(line);
    // A typed point reaches the command as a click does: its message is
    // the message box, which fails a script's line.
    EXPECT_TRUE(last.message.find(c.message) != std::string::npos || Told(c.message)) << c.message;
    // Otherwise Told could find an earlier case's message and pass a later case wrongly.
    messages_.clear();
    EXPECT_EQ(Lines().size(), 4u);
    // A refused answer can leave the command waiting, and it would take the next case's HATCH as
    // an answer.
    EndTypedCommand(hMainWnd);
  }
}

TEST_F(Hatching, TooManyLinesAskForALargerSpacing) {
  Square(0, 0, 100, 100);
  // 100 / 0.0001 is about a million rows, well over the limit of 200,000.
  TypeAll({"HATCH", "LINES", "0", "0.0001"});
  const TypedResult tooMany = Type("ALL");
  ASSERT_TRUE(tooMany.ok);
  EXPECT_FALSE(Type("").ok);
  EXPECT_TRUE(Told("more than 200,000 lines"));
  EXPECT_EQ(Lines().size(), 4u);
  // The spacing is asked again; the boundary after it.
  TypeAll({"10", "ALL", ""});
  // Multiples of 10 from 0 to 100 make eleven rows, two of them on edges; ten are expected, so
  // only one edge row is drawn.
  EXPECT_EQ(Lines().size(), 4u + 10u);
}

TEST_F(Hatching, AFullStoreChangesNothing) {
  // SetUp has already started a program, so it is stopped before another starts with its own
  // command line; the fixture's TearDown stops that one.
  TearDown();
  Start("8192 6");
  Square(0, 0, 100, 100);
  // About 5,000 rows stay under the line limit, so the failure comes from the full store. The
  // closing empty line is typed apart because TypeAll expects success.
  TypeAll({"HATCH", "LINES", "0", "0.02", "ALL"});
  EXPECT_FALSE(Type("").ok);
  EXPECT_TRUE(Told("Memory table overflow."));
  EXPECT_EQ(Lines().size(), 4u);
  TypeAll({"UNDO"});
  EXPECT_EQ(Lines().size(), 3u) << "no hatch step was left to undo";
}

}  // namespace
