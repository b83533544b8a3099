// Offset, Trim, Extend, Fillet, Chamfer and Break, typed as scripts type
// them: the shapes they leave (exact doubles), one undo and one redo giving
// the file back byte for byte, bad input refused with a message and
// nothing changed, and a full store changing nothing.
#include "commands/modify_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "files/dwg_file.h"
#include "geometry/curves.h"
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

// Every element the tests draw has this pen, which new pieces take too.
constexpr COLORREF kColor = RGB(10, 20, 30);
// The pen has values of its own rather than zeros, so a piece made with default attributes fails
// the check in Figure.
constexpr int kLineType = 2;
constexpr double kWidth = 0.5;

// A failed ASSERT leaves just this helper: the test is marked failed, but the caller goes on with
// its next statement.
void Line(double x1, double y1, double x2, double y2) {
  ASSERT_EQ(drawing->AddLine(0, kColor, x1, y1, kLineType, kWidth, x2, y2), 1);
}
// Angles are in radians and run counter-clockwise from start to end. The radius comes before them
// here, though AddArc takes it last, so that a drawn arc and an expected one read alike.
void Arc(double cx, double cy, double r, double start, double end) {
  ASSERT_EQ(drawing->AddArc(0, kColor, cx, cy, kLineType, kWidth, start, end, r), 1);
}
void Circle(double cx, double cy, double r) {
  ASSERT_EQ(drawing->AddCircle(0, kColor, cx, cy, kLineType, kWidth, r), 1);
}

Curve L(double x1, double y1, double x2, double y2) { return Curve::MakeLine(Location(x1, y1), Location(x2, y2)); }
// Arcs hold their angles within one turn.
Curve A(double cx, double cy, double r, double start, double end) {
  // A start of -0.5 becomes about 5.783, the value the element holds; compared without this, the
  // same arc would look different.
  return Curve::MakeArc(Location(cx, cy), r, mod2pi(start), mod2pi(end));
}
Curve C(double cx, double cy, double r) { return Curve::MakeCircle(Location(cx, cy), r); }

// Shapes are compared as text so that a failure shows readable figures. Seventeen significant
// digits tell any two different doubles apart, and a negative zero prints as -0, so the comparison
// is even stricter than == on the numbers.
std::string Describe(const Curve& c) {
  // The longest text is an arc's: five numbers of at most 24 characters and a few words, which
  // fits.
  char text[200];
  switch (c.kind) {
    case Curve::Line:
      std::snprintf(text, sizeof text, "line %.17g,%.17g %.17g,%.17g", c.a.GetX(), c.a.GetY(), c.b.GetX(), c.b.GetY());
      break;
    case Curve::Arc:
      std::snprintf(text, sizeof text, "arc %.17g,%.17g r %.17g from %.17g to %.17g", c.centre.GetX(), c.centre.GetY(),
                    c.radius, c.start, c.end);
      break;
    case Curve::Circle:
      std::snprintf(text, sizeof text, "circle %.17g,%.17g r %.17g", c.centre.GetX(), c.centre.GetY(), c.radius);
      break;
  }
  return text;
}

// The figure's lines, arcs and circles in figure order, described to the
// last bit; every one must have the test's pen.
std::vector<std::string> Figure() {
  std::vector<std::string> shapes;
  Group* main = drawing->GetCurrFigure();
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) {
    auto* element = static_cast<DwgElement*>(e);
    Curve curve;
    // Elements that are no curve are passed over. The walk does not look at the delete mark
    // itself, so leaving out undone elements rests on CurveOf too.
    if (!CurveOf(element, &curve)) continue;
    shapes.push_back(Describe(curve));
    EXPECT_EQ(element->GetColor(), kColor) << shapes.back();
    // The line type is read through the class of the element, and the curve's kind tells which
    // cast is right.
    const int type = curve.kind == Curve::Line  ? static_cast<LineElem*>(element)->GetLineType()
                     : curve.kind == Curve::Arc ? static_cast<ArcElem*>(element)->GetLineType()
                                                : static_cast<CircleElem*>(element)->GetLineType();
    EXPECT_EQ(type, kLineType) << shapes.back();
  }
  return shapes;
}

std::vector<std::string> Described(const std::vector<Curve>& curves) {
  std::vector<std::string> shapes;
  for (const Curve& c : curves) shapes.push_back(Describe(c));
  return shapes;
}

// Fixture that runs the commands both as typed lines and, through CommandDriver, from the menu
// with clicks and answered dialogs. Start brings the program up and Restart does it again within a
// test, so a table of cases can give each one a new drawing.
class ModifyEdges : public ::testing::Test, protected CommandDriver {
 public:
  // One row of a table. The draw function works on the global drawing, so it must be run after the
  // restart for its case. The struct is public because an alias outside the class names it.
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> lines;  // typed after the drawing is made
    std::vector<Curve> expected;     // the figure afterwards, in order
  };

 protected:
  // An empty command line gives the usual store; the test of a full store restarts with its own.
  void SetUp() override { Start(""); }
  void TearDown() override {
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    test_support::StopProgram();
  }
  void Start(const char* commandLine) {
    ASSERT_TRUE(test_support::StartProgram(commandLine));
    ASSERT_FALSE(folder_.Path().empty());
    // Set again at each start. Dialogs that open during a command go to Answer, which lets a test
    // prepare its replies.
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
    TypedInScript = true;
    ESnapMode = SnapNone;
    sDecChar = '.';
    // The commands keep their last radius and distances in these globals, so without the reset a
    // case could run with the values of the one before.
    FilletRadius = ChamferDistance1 = ChamferDistance2 = 0.0;
    // Whatever was noted while starting does not count as a message of the command under test.
    messages_.clear();
  }

  TypedResult Type(const std::string& line) {
    TypedResult result = SubmitTypedLine(hMainWnd, line);
    Pump();
    return result;
  }
  // Goes on after a refused line and reports it with the program's message.
  void TypeAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      TypedResult result = Type(line);
      EXPECT_TRUE(result.ok) << line << ": " << result.message;
    }
  }
  // The drawing as a file holds it, written without the reload of a save,
  // which would drop the undo steps.
  std::string Bytes() {
    const std::string path = folder_.File("drawing.dwg");
    // Writes the drawing as it stands and reuses one file, so the bytes must be read before the
    // next call. Because the undo steps survive, a test can compare the files before, after and
    // between undo and redo in one run.
    EXPECT_EQ(DwgWrite(hMainWnd, path.c_str(), drawing), 1);
    return file_bytes::Get(path);
  }

  void Restart(const char* commandLine = "") {
    test_support::StopProgram();
    Start(commandLine);
  }

  // Runs each case on a new drawing: the figure it leaves, then one undo
  // giving the file from before back byte for byte and one redo the file
  // from after.
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Restart();
      c.draw();
      const std::string before = Bytes();
      TypeAll(c.lines);
      // Ends the commands that keep asking for another element, such as TRIM. The result is not
      // looked at, since FILLET and others have already ended by themselves.
      Type("");
      // The order is compared too: a changed element keeps its place, and a new piece comes at the
      // end.
      EXPECT_EQ(Figure(), Described(c.expected));
      const std::string after = Bytes();
      // Keeps a command that did nothing from passing the undo check below.
      EXPECT_NE(after, before);
      EXPECT_TRUE(Type("UNDO").ok);
      EXPECT_EQ(Bytes(), before) << "one undo takes the whole command back";
      EXPECT_TRUE(Type("REDO").ok);
      EXPECT_EQ(Bytes(), after) << "one redo puts it all back";
    }
  }

  fixtures::TempFolder folder_{"modify_edges_test"};
};

using Case = ModifyEdges::Case;

// About 0.9273, or 53.13°. A circle of radius 5 about the origin passes through 3,4, so cuts at x
// = 3 or y = 4 come out at this angle.
const double kAngle43 = std::atan2(4.0, 3.0);  // of the point (3, 4) seen from the origin

// --- Offset ---------------------------------------------------------------------

TEST_F(ModifyEdges, OffsetMakesParallelLinesAndConcentricArcsAndCircles) {
  // The answers are the distance, a point on the element and a point on the wanted side; with T
  // the last point also sets the distance. The slanted line has length 5, so its offset by 5 is
  // exactly -4,3, and the end 3,4 goes to -1,7.
  const std::vector<Case> cases = {
      {"a line, above", [] { Line(0, 0, 10, 0); }, {"OFFSET 2", "5,0", "5,3"}, {L(0, 0, 10, 0), L(0, 2, 10, 2)}},
      {"a line, below", [] { Line(0, 0, 10, 0); }, {"O 2", "5,0", "5,-1"}, {L(0, 0, 10, 0), L(0, -2, 10, -2)}},
      {"a slanted line", [] { Line(0, 0, 3, 4); }, {"OFFSET 5", "1.5,2", "-4,3"}, {L(0, 0, 3, 4), L(-4, 3, -1, 7)}},
      {"through a point", [] { Line(0, 0, 10, 0); }, {"OFFSET T", "5,0", "3,7"}, {L(0, 0, 10, 0), L(0, 7, 10, 7)}},
      {"an arc outward",
       [] { Arc(1, 1, 5, 0.5, 2.5); },
       {"OFFSET 2", "1,6", "1,10"},
       {A(1, 1, 5, 0.5, 2.5), A(1, 1, 7, 0.5, 2.5)}},
      {"an arc across 0 degrees inward",
       [] { Arc(0, 0, 5, 5.5, 0.7); },
       {"OFFSET 2", "5,0", "4,0"},
       {A(0, 0, 5, 5.5, 0.7), A(0, 0, 3, 5.5, 0.7)}},
      {"a circle inward", [] { Circle(0, 0, 3); }, {"OFFSET 1", "3,0", "0,0.5"}, {C(0, 0, 3), C(0, 0, 2)}},
      {"a circle through a point", [] { Circle(0, 0, 3); }, {"OFFSET T", "0,3", "4,0"}, {C(0, 0, 3), C(0, 0, 4)}},
      {"two in one command",
       [] { Line(0, 0, 10, 0); },
       {"OFFSET 1", "5,0", "5,1", "5,1", "5,2"},
       {L(0, 0, 10, 0), L(0, 1, 10, 1), L(0, 2, 10, 2)}},
  };
  // These cases have a loop of their own because the last one makes two undo steps, while RunCases
  // expects one undo to bring back the file from before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.draw();
    for (const std::string& line : c.lines) EXPECT_TRUE(Type(line).ok) << line;
    Type("");
    EXPECT_EQ(Figure(), Described(c.expected));
  }
  // Each offset is a step of its own: an undo takes the last one back.
  const std::string two = Bytes();
  // The loop leaves the drawing of its last case open, with the lines at 1 and 2 above the first.
  TypeAll({"UNDO"});
  EXPECT_EQ(Figure(), Described({L(0, 0, 10, 0), L(0, 1, 10, 1)}));
  TypeAll({"REDO"});
  EXPECT_EQ(Bytes(), two);
}

TEST_F(ModifyEdges, OffsetRefusesABadDistanceAPointWithoutSideAndNoRadius) {
  Line(0, 0, 10, 0);
  // A radius of 3 gives both radius refusals: inward by 5 would leave -2, and by 3 exactly 0.
  Circle(20, 0, 3);
  const std::string before = Bytes();
  // The last line of each row is the one to be refused; the lines before it must be accepted.
  struct Bad {
    std::vector<std::string> lines;
    const char* message;
  } bad[] = {
      {{"OFFSET 0"}, "The offset distance must be greater than 0."},
      {{"OFFSET -1"}, "The offset distance must be greater than 0."},
      {{"OFFSET nan"}, "Enter a distance or T, not nan"},
      {{"OFFSET 1", "50,50"}, "No line, arc or circle there."},
      {{"OFFSET 1", "5,0", "7,0"}, "That point gives no side: pick one off the element."},
      {{"OFFSET 5", "23,0", "21,0"}, "The offset would leave an arc or circle no radius above 0."},
      {{"OFFSET 3", "23,0", "20.5,0"}, "The offset would leave an arc or circle no radius above 0."},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.lines.back());
    // Types all but the last line. For a row of one line, such as OFFSET 0, the loop does nothing.
    for (size_t i = 0; i + 1 < b.lines.size(); ++i) ASSERT_TRUE(Type(b.lines[i]).ok) << b.lines[i];
    TypedResult result = Type(b.lines.back());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, b.message);
    EXPECT_STREQ(GetPromptLine(2), b.message);
    // The command may still be waiting, and would take the next row's first line as an answer.
    EndTypedCommand(hMainWnd);
    EXPECT_EQ(Bytes(), before);
  }
  // After a refused side the command waits for another.
  TypeAll({"OFFSET 1", "5,0"});
  EXPECT_FALSE(Type("7,0").ok);
  // The point tells the side and nothing more: it is 4 below the line, but the new line lies 1
  // below, as the distance says. The empty line ends the command.
  TypeAll({"5,-4", ""});
  EXPECT_EQ(Figure(), Described({L(0, 0, 10, 0), C(20, 0, 3), L(0, -1, 10, -1)}));
}

// --- Trim ---------------------------------------------------------------------------

TEST_F(ModifyEdges, TrimCutsLinesArcsAndCirclesAtTheirCuttingEdges) {
  // The lower of the two points where x = 3 cuts the circle, at about -53.13°; the helper for
  // expected arcs brings it to about 306.87°.
  const double below = std::atan2(-4.0, 3.0);
  // The empty answer to the first question takes all elements as cutting edges, and the point
  // picked after it lies on the part to be removed.
  const std::vector<Case> cases = {
      {"a line's far part",
       [] {
         Line(0, 0, 10, 0);
         Line(4, -5, 4, 5);
       },
       {"TRIM", "", "8,0"},
       {L(0, 0, 4, 0), L(4, -5, 4, 5)}},
      {"a line's near part",
       [] {
         Line(0, 0, 10, 0);
         Line(4, -5, 4, 5);
       },
       {"TR", "", "1,0"},
       {L(4, 0, 10, 0), L(4, -5, 4, 5)}},
      {"between two edges",
       [] {
         // Taking out the middle leaves two pieces. The first stays in the place of the old line;
         // the second is a new element and so comes after both cutting edges.
         Line(0, 0, 10, 0);
         Line(3, -5, 3, 5);
         Line(7, -5, 7, 5);
       },
       {"TRIM", "", "5,0"},
       {L(0, 0, 3, 0), L(3, -5, 3, 5), L(7, -5, 7, 5), L(7, 0, 10, 0)}},
      {"an arc",
       [] {
         // The line cuts the half circle once, at 3,4. The pick at its top is past that point, so
         // the arc keeps its start and now ends at 53.13°.
         Arc(0, 0, 5, 0, pi);
         Line(3, -5, 3, 5);
       },
       {"TRIM", "", "0,5"},
       {A(0, 0, 5, 0, kAngle43), L(3, -5, 3, 5)}},
      {"an arc across 0 degrees",
       [] {
         // The arc runs from about 286.5° over 0° to about 57.3°, and the cuts are at 306.87° and
         // 53.13°. Sorting the cuts by plain angle would put them in the wrong order along the
         // arc; the part over 0° has to go and a short piece stays at either end.
         Arc(0, 0, 5, 5.0, 1.0);
         Line(3, -5, 3, 5);
       },
       {"TRIM", "", "5,0"},
       {A(0, 0, 5, 5.0, below), L(3, -5, 3, 5), A(0, 0, 5, kAngle43, 1.0)}},
      {"a circle becomes an arc",
       [] {
         // The pick removes the part over 0°, so the rest runs counter-clockwise from 53.13° to
         // 306.87°. A circle element cannot hold an arc, so a new element replaces it and the
         // cutting line now comes first.
         Circle(0, 0, 5);
         Line(3, -5, 3, 5);
       },
       {"TRIM", "", "5,0"},
       {L(3, -5, 3, 5), A(0, 0, 5, kAngle43, below)}},
      {"only at the selected edge",
       [] {
         // The window from 6,-6 to 8,-1 reaches the line at x = 7 alone. The line at x = 3 is then
         // no cutting edge, and the cut goes from 7 right back to the start of the picked line.
         Line(0, 0, 10, 0);
         Line(3, -5, 3, 5);
         Line(7, -5, 7, 5);
       },
       {"TRIM", "W", "6,-6", "8,-1", "", "5,0"},
       {L(7, 0, 10, 0), L(3, -5, 3, 5), L(7, -5, 7, 5)}},
  };
  RunCases(cases);
}

TEST_F(ModifyEdges, TrimWithoutACrossingChangesNothingAndWaits) {
  Line(0, 0, 10, 0);
  // Stands beyond the end of the first line, so the two would meet if prolonged but do not cross.
  Line(20, -5, 20, 5);
  Circle(0, 20, 2);
  // Touches the circle at the single point 2,20, and one point does not divide a circle into
  // parts. It also stays clear of the first line, which ends up with no crossing at all.
  Line(2, 10, 2, 30);
  const std::string before = Bytes();
  TypeAll({"TRIM", ""});
  // All three picks go to the same command, which also shows that a refusal does not end it.
  for (auto [pick, message] : {std::pair{"5,0", "No cutting edge crosses that element."},
                               std::pair{"-2,20", "A circle is trimmed between two cutting edges that cross it."},
                               std::pair{"50,50", "No line, arc or circle there."}}) {
    TypedResult result = Type(pick);
    EXPECT_FALSE(result.ok) << pick;
    EXPECT_EQ(result.message, message);
    EXPECT_STREQ(GetPromptLine(2), message);
    EXPECT_NE(SpcMouse, nullptr) << "TRIM waits for another pick";
  }
  EndTypedCommand(hMainWnd);
  EXPECT_EQ(Bytes(), before);
}

// --- Extend --------------------------------------------------------------------------

TEST_F(ModifyEdges, ExtendCarriesLinesAndArcsToTheNearestBoundary) {
  // The pick tells which end moves: the one nearer to it. That end goes along the element's own
  // line or circle to the first boundary it meets.
  const std::vector<Case> cases = {
      {"a line's end",
       [] {
         Line(0, 0, 2, 0);
         Line(5, -5, 5, 5);
         // A second, farther boundary: the end must stop at 5 and not go on to 8.
         Line(8, -5, 8, 5);
       },
       {"EXTEND", "", "1.8,0"},
       {L(0, 0, 5, 0), L(5, -5, 5, 5), L(8, -5, 8, 5)}},
      {"a line's start",
       [] {
         Line(0, 0, 2, 0);
         Line(-3, -5, -3, 5);
       },
       {"EX", "", "0.1,0"},
       {L(-3, 0, 2, 0), L(-3, -5, -3, 5)}},
      {"an arc's end",
       [] {
         // The pick is the arc's end itself, 5 * cos 0.5 and 5 * sin 0.5. Going on
         // counter-clockwise, the arc meets y = 4 first at 3,4, before -3,4.
         Arc(0, 0, 5, 0, 0.5);
         Line(-10, 4, 10, 4);
       },
       {"EXTEND", "", "4.3879128094518854,2.397127693021015"},
       {A(0, 0, 5, 0, kAngle43), L(-10, 4, 10, 4)}},
      {"an arc's start across 0 degrees",
       [] {
         // The start moves the other way, clockwise from -0.5 to about -0.927 at 3,-4. The end
         // beyond 0° must stay as it is.
         Arc(0, 0, 5, -0.5, 0.5);
         Line(-10, -4, 10, -4);
       },
       {"EXTEND", "", "4.3879128094518854,-2.397127693021015"},
       {A(0, 0, 5, std::atan2(-4.0, 3.0), 0.5), L(-10, -4, 10, -4)}},
  };
  RunCases(cases);
}

TEST_F(ModifyEdges, ExtendRefusesCirclesAndEndsWithoutABoundary) {
  Line(0, 0, 2, 0);
  // A boundary for the end at 2,0 but not for the start: from there the line would go on to the
  // left, away from x = 5.
  Line(5, -5, 5, 5);
  Circle(0, 20, 2);
  const std::string before = Bytes();
  TypeAll({"EXTEND", ""});
  for (auto [pick, message] : {std::pair{"0.1,0", "No boundary edge lies beyond that end."},
                               std::pair{"2,20", "A circle has no end to extend."}}) {
    TypedResult result = Type(pick);
    EXPECT_FALSE(result.ok) << pick;
    EXPECT_EQ(result.message, message);
    EXPECT_STREQ(GetPromptLine(2), message);
  }
  EndTypedCommand(hMainWnd);
  EXPECT_EQ(Bytes(), before);
}

// --- Fillet --------------------------------------------------------------------------

TEST_F(ModifyEdges, FilletRoundsOrJoinsTheCornerKeepingThePickedSides) {
  // The picks choose the sides that are kept. For a corner at 0,0 and a radius of 2 the centre is
  // 2,2 and the arc touches the lines at 2,0 and 0,2, so it runs from 180° to 270°. The expected
  // angles are written as atan2 of touching point minus centre, to match to the last bit.
  const std::vector<Case> cases = {
      {"two lines meeting",
       [] {
         Line(0, 0, 10, 0);
         Line(0, 0, 0, 10);
       },
       {"FILLET 2", "5,0", "0,5"},
       {L(2, 0, 10, 0), L(0, 2, 0, 10), A(2, 2, 2, std::atan2(0.0, -2.0), std::atan2(-2.0, 0.0))}},
      {"two lines short of the corner",
       [] {
         // The first line has its start at the corner and the second its end, so the fillet must
         // move the right end of each and keep their directions.
         Line(1, 0, 10, 0);
         Line(0, 10, 0, 1);
       },
       {"F 2", "5,0", "0,5"},
       {L(2, 0, 10, 0), L(0, 10, 0, 2), A(2, 2, 2, std::atan2(0.0, -2.0), std::atan2(-2.0, 0.0))}},
      {"two crossing lines, other sides",
       [] {
         // Either line has a part on both sides of the crossing. The picks keep the left and the
         // lower part, which puts the centre at -1,-1 and the arc from 0° to 90°.
         Line(-10, 0, 10, 0);
         Line(0, -10, 0, 10);
       },
       {"FILLET 1", "-5,0", "0,-5"},
       {L(-10, 0, -1, 0), L(0, -10, 0, -1), A(-1, -1, 1, 0.0, std::atan2(1.0, 0.0))}},
      {"radius 0 joins",
       [] {
         // With radius 0 the lines are carried on to their common point 0,0 and no arc is added.
         Line(1, 0, 10, 0);
         Line(0, 1, 0, 10);
       },
       {"FILLET 0", "5,0", "0,5"},
       {L(0, 0, 10, 0), L(0, 0, 0, 10)}},
      {"a line and an arc",
       [] {
         // The fillet's centre is 2 above the line and 3 + 2 = 5 from the arc's centre 0,6. That
         // is 4 down and so 3 across: 3,2. It touches the line at 3,0 and the arc at 1.8,3.6,
         // three fifths of the way between the centres. The pick, at -0.5 radians, keeps the part
         // up to -0.2.
         Line(-10, 0, 10, 0);
         Arc(0, 6, 3, -2.5, -0.2);
       },
       {"FILLET 2", "8,0", "2.6327476856711183,4.5617234840287624"},
       {L(3, 0, 10, 0), A(0, 6, 3, std::atan2(3.6 - 6.0, 1.8), -0.2),
        A(3, 2, 2, std::atan2(3.6 - 2.0, 1.8 - 3.0), std::atan2(-2.0, 0.0))}},
  };
  RunCases(cases);
}

TEST_F(ModifyEdges, FilletRefusesParallelLinesAndATooLargeRadiusAndAsksAgain) {
  Line(0, 0, 10, 0);
  Line(0, 5, 10, 5);
  // Meets the first line at 0,0 and is 10 long, so a radius of 20 would put the touching points
  // past the far ends.
  Line(0, 0, 0, 10);
  const std::string before = Bytes();
  struct Bad {
    std::vector<std::string> lines;
    const char* message;
  } bad[] = {
      {{"FILLET 1", "5,0", "5,5"}, "The lines are parallel: they make no corner to fillet."},
      {{"FILLET 20", "5,0", "0,2"}, "The radius is too large for these elements."},
      {{"FILLET 1", "5,0", "6,0"}, "Pick a second, different element."},
      {{"FILLET -1"}, "Please enter a number of 0 or more."},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.lines.front());
    for (size_t i = 0; i + 1 < b.lines.size(); ++i) ASSERT_TRUE(Type(b.lines[i]).ok) << b.lines[i];
    TypedResult result = Type(b.lines.back());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, b.message);
    EXPECT_STREQ(GetPromptLine(2), b.message);
    EndTypedCommand(hMainWnd);
    EXPECT_EQ(Bytes(), before);
  }
  // The radius is kept; after a refusal the first element is asked again.
  TypeAll({"FILLET 1", "5,0"});
  // The refusal drops the first pick as well, so two picks have to follow.
  EXPECT_FALSE(Type("5,5").ok);
  EXPECT_STREQ(GetPromptLine(0), "Select first element to fillet");
  TypeAll({"5,0", "0,8"});
  EXPECT_EQ(SpcMouse, nullptr) << "a fillet made ends the command";
  EXPECT_EQ(FilletRadius, 1.0);
  EXPECT_EQ(Figure(), Described({L(1, 0, 10, 0), L(0, 5, 10, 5), L(0, 1, 0, 10),
                                 A(1, 1, 1, std::atan2(0.0, -1.0), std::atan2(-1.0, 0.0))}));
}

// --- Chamfer -------------------------------------------------------------------------

TEST_F(ModifyEdges, ChamferCutsTheCornerAtTheTwoDistances) {
  // The first distance belongs to the line picked first and the second to the other; the new line
  // runs from the first cut to the second. With 2 and 3 these are 2,0 and 0,3.
  const std::vector<Case> cases = {
      {"meeting lines",
       [] {
         Line(0, 0, 10, 0);
         Line(0, 0, 0, 10);
       },
       {"CHAMFER 2 3", "5,0", "0,5"},
       {L(2, 0, 10, 0), L(0, 3, 0, 10), L(2, 0, 0, 3)}},
      {"lines short of the corner, one line a answer",
       [] {
         // The level line has its end at the corner, so that end is moved to 4,0 and the start
         // stays at 10,0. The distances here are typed as separate answers.
         Line(10, 0, 1, 0);
         Line(0, 1, 0, 10);
       },
       {"CHA", "4", "2", "5,0", "0,5"},
       {L(10, 0, 4, 0), L(0, 2, 0, 10), L(4, 0, 0, 2)}},
      {"distances 0 join",
       [] {
         // All four answers stand on one line, parted by spaces, and two distances of 0 join the
         // lines without adding a third.
         Line(1, 0, 10, 0);
         Line(0, 1, 0, 10);
       },
       {"CHAMFER 0 0 5,0 0,5"},
       {L(0, 0, 10, 0), L(0, 0, 0, 10)}},
      {"slanted lines",
       [] {
         // Distances are measured along the lines: 5 along the direction 0.6,0.8 from the corner
         // is 3,4, and 3 along the level line is 3,0.
         Line(0, 0, 6, 8);
         Line(0, 0, 10, 0);
       },
       {"CHAMFER 5 3", "3,4", "5,0"},
       {L(3, 4, 6, 8), L(3, 0, 10, 0), L(3, 4, 3, 0)}},
  };
  RunCases(cases);
}

TEST_F(ModifyEdges, ChamferRefusesParallelLinesArcsAndTooLargeDistances) {
  Line(0, 0, 10, 0);
  Line(0, 5, 10, 5);
  Line(0, 0, 0, 10);
  // Its start 22,0 is the point picked in the row that expects an arc to be refused.
  Arc(20, 0, 2, 0, 1);
  const std::string before = Bytes();
  struct Bad {
    std::vector<std::string> lines;
    const char* message;
  } bad[] = {
      {{"CHAMFER 1 1", "5,0", "5,5"}, "The lines are parallel: they make no corner to chamfer."},
      {{"CHAMFER 11 1", "5,0", "0,8"}, "The chamfer distances are too large for these lines."},
      {{"CHAMFER 1 1", "5,0", "22,0"}, "A chamfer joins two lines."},
      {{"CHAMFER 1", "x"}, "Please enter a number."},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.lines.front());
    for (size_t i = 0; i + 1 < b.lines.size(); ++i) ASSERT_TRUE(Type(b.lines[i]).ok) << b.lines[i];
    TypedResult result = Type(b.lines.back());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, b.message);
    EXPECT_STREQ(GetPromptLine(2), b.message);
    EndTypedCommand(hMainWnd);
    EXPECT_EQ(Bytes(), before);
  }
}

// From the menu the two distances come from two prompt dialogs.
TEST_F(ModifyEdges, ChamferFromTheMenuAsksBothDistancesInDialogs) {
  Line(0, 0, 10, 0);
  Line(0, 0, 0, 10);
  // The answers are queued first because the dialogs open, and are answered, while the menu
  // command is still running. They are used in this order: 2 for the first distance, 3 for the
  // second.
  for (const char* value : {"2", "3"})
    answers_.push_back([value](HWND dialog) {
      testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, value);
      testing_hook::ClickButton(dialog, IDOK);
    });
  Command(IDM_CHAMFER);
  // Both answers used up means that both dialogs appeared.
  EXPECT_TRUE(answers_.empty());
  TypeAll({"5,0", "0,5"});
  EXPECT_EQ(Figure(), Described({L(2, 0, 10, 0), L(0, 3, 0, 10), L(2, 0, 0, 3)}));
}

// --- Break ----------------------------------------------------------------------------

TEST_F(ModifyEdges, BreakTakesOutThePartBetweenTheTwoPoints) {
  // The first answer picks the element, the next two are the break points. A lone @ repeats the
  // last point, which splits the element without a gap. A piece without length is not made, so a
  // break up to the start leaves one line.
  const std::vector<Case> cases = {
      {"a line", [] { Line(0, 0, 10, 0); }, {"BREAK", "5,0", "3,0", "7,0"}, {L(0, 0, 3, 0), L(7, 0, 10, 0)}},
      {"a line at one point", [] { Line(0, 0, 10, 0); }, {"BR", "5,0", "4,0", "@"}, {L(0, 0, 4, 0), L(4, 0, 10, 0)}},
      {"a line from its start", [] { Line(0, 0, 10, 0); }, {"BREAK", "5,0", "6,0", "0,0"}, {L(6, 0, 10, 0)}},
      {"an arc",
       [] { Arc(0, 0, 5, 0, pi); },
       {"BREAK", "0,5", "3,4", "-3,4"},
       {A(0, 0, 5, 0, kAngle43), A(0, 0, 5, std::atan2(4.0, -3.0), pi)}},
      {"an arc across 0 degrees at one point",
       [] { Arc(0, 0, 5, 5.5, 1.0); },
       {"BREAK", "5,0", "5,0", "@"},
       {A(0, 0, 5, 5.5, 0.0), A(0, 0, 5, 0.0, 1.0)}},
      {"a circle", [] { Circle(0, 0, 5); }, {"BREAK", "-5,0", "5,0", "0,5"}, {A(0, 0, 5, std::atan2(5.0, 0.0), 0.0)}},
  };
  // Arcs and circles lose the part that runs counter-clockwise between the points. On the circle
  // that is 0° to 90°, leaving one arc from 90° round to 0°.
  RunCases(cases);
}

TEST_F(ModifyEdges, BreakRefusesPointsOffTheElementAndACircleAtOnePoint) {
  // Breaking this line at its end 10,0 with @ is refused, since all of it would lie on one side of
  // the cut.
  Line(0, 0, 10, 0);
  Circle(0, 20, 5);
  const std::string before = Bytes();
  struct Bad {
    std::vector<std::string> lines;
    const char* message;
  } bad[] = {
      {{"BREAK", "5,0", "5,1000"}, "That break point is not on the element."},
      {{"BREAK", "5,0", "3,0", "3,-1000"}, "That break point is not on the element."},
      {{"BREAK", "5,0", "10,0", "@"}, "Nothing lies between those points to break."},
      {{"BREAK", "5,20", "5,20", "@"}, "A circle breaks between two different points."},
      {{"BREAK", "500,500"}, "No line, arc or circle there."},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.lines.back());
    // A row with one line has nothing to type here; its pick in empty space follows BREAK in the
    // other rows' manner.
    for (size_t i = 0; i + 1 < b.lines.size(); ++i) ASSERT_TRUE(Type(b.lines[i]).ok) << b.lines[i];
    TypedResult result = Type(b.lines.back());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, b.message);
    EXPECT_STREQ(GetPromptLine(2), b.message);
    EndTypedCommand(hMainWnd);
    EXPECT_EQ(Bytes(), before);
  }
}

// --- From the menu, with the pointer ---------------------------------------------

// Clicks pick the element nearest them within the pick box, and what the
// command makes comes from the elements' own values, not from the pixels.
TEST_F(ModifyEdges, ClickedPicksGiveExactResults) {
  SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);  // a world unit to a logical unit
  Line(100, 100, 300, 100);
  Line(200, 50, 200, 150);
  Line(100, 200, 300, 200);
  Command(IDM_TRIM);
  EXPECT_STREQ(GetPromptLine(0), "Select part of element to trim");
  // The click is 2 units above the level line and right of the crossing at x = 200, so the part
  // from 200 to 300 goes.
  MoveAndClick(262, 102);
  // TRIM would wait for more picks, and the next menu command should start with none running.
  DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
  EXPECT_EQ(SpcMouse, nullptr);
  answers_.push_back([](HWND dialog) {
    testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, "10");
    testing_hook::ClickButton(dialog, IDOK);
  });
  Command(IDM_FILLET);
  // The trimmed line now ends at 200,100 on the upright one. A radius of 10 puts the centre at
  // 190,90, shortens the level line to x = 190 and keeps the lower part of the other up to y = 90.
  MoveAndClick(150, 101);
  EXPECT_STREQ(GetPromptLine(0), "Select second element to fillet");
  MoveAndClick(201, 80);
  EXPECT_EQ(SpcMouse, nullptr);
  Command(IDM_BREAK);
  MoveAndClick(150, 201);
  MoveAndClick(140, 202);
  MoveAndClick(160, 198);
  const std::vector<std::string> shapes = Figure();
  // The three lines keep their places, the fillet's arc comes fourth and the second piece of the
  // broken line fifth.
  ASSERT_EQ(shapes.size(), 5u);
  EXPECT_EQ(shapes[0], Describe(L(100, 100, 190, 100)));
  EXPECT_EQ(shapes[1], Describe(L(200, 50, 200, 90)));
  EXPECT_EQ(shapes[3], Describe(A(190, 90, 10, 0.0, pi / 2.0)));
  // The break points are the feet of the clicks on the line: on it exactly.
  EXPECT_EQ(shapes[2].rfind("line 100,200 ", 0), 0u) << shapes[2];
  // Where along the line the break falls depends on the pixel clicked, so X is left open; Y must
  // be 200 although the clicks were 2 units off.
  EXPECT_EQ(shapes[2].substr(shapes[2].size() - 4), ",200") << shapes[2];
  EXPECT_EQ(shapes[4].rfind("line ", 0), 0u) << shapes[4];
  EXPECT_EQ(shapes[4].substr(shapes[4].size() - 12), ",200 300,200") << shapes[4];
  EXPECT_EQ(SaveFlag, 1);
}

// While a command waits for its last point a band runs from the point it
// has to the pointer; it moves with the pointer, survives no repaint as a
// stray, and goes with the command.
TEST_F(ModifyEdges, ABandFollowsThePointerToTheLastPoint) {
  SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);
  Line(100, 100, 300, 100);
  // The drawing is painted before anything is measured, so the pixels looked at start out in the
  // background colour.
  InvalidateRect(hMainWnd, nullptr, TRUE);
  UpdateWindow(hMainWnd);
  Pump();
  const COLORREF white = RGB(255, 255, 255);
  // The band's middle pixel for a pointer at (x, y), from (160, 100).
  auto middle = [this](double x, double y) { return Pixel((160 + x) / 2, (100 + y) / 2); };
  // For these two pointer places the middles are 210,140 and 110,140, well away from the line at y
  // = 100, so nothing but the band can colour them.
  const POINT first = middle(260, 180), second = middle(60, 180);
  ASSERT_FALSE(fixtures::ShowsOtherThan(first.x, first.y, white));
  Command(IDM_BREAK);
  MoveAndClick(150, 100);
  // The first break point; the band starts here.
  MoveAndClick(160, 100);
  Move(260, 180);
  EXPECT_TRUE(fixtures::ShowsOtherThan(first.x, first.y, white));
  Move(60, 180);
  EXPECT_FALSE(fixtures::ShowsOtherThan(first.x, first.y, white)) << "the band moved away";
  EXPECT_TRUE(fixtures::ShowsOtherThan(second.x, second.y, white));
  // The repaint wipes the band from the screen while the command still knows of it. If the next
  // move drew the old band again to remove it, it would appear as a stray, which the checks after
  // the move would find.
  InvalidateRect(hMainWnd, nullptr, TRUE);
  UpdateWindow(hMainWnd);
  Pump();
  Move(260, 180);
  EXPECT_FALSE(fixtures::ShowsOtherThan(second.x, second.y, white)) << "nothing left where the repaint wiped it";
  EXPECT_TRUE(fixtures::ShowsOtherThan(first.x, first.y, white));
  DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
  Pump();
  EXPECT_FALSE(fixtures::ShowsOtherThan(first.x, first.y, white)) << "the band goes with the command";
}

// --- A full store ---------------------------------------------------------------------

// In a small store filled with lines to the end, each command either makes
// its whole change as one undo step or, short of room, changes nothing and
// says so once: both happen over the fills.
TEST_F(ModifyEdges, OnAFullStoreEachCommandChangesNothing) {
  // Inside this test the name hides the driver's function for menu commands; here everything is
  // typed.
  struct Command {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> lines;
  } commands[] = {
      {"offset", [] { Line(0, 0, 10, 0); }, {"OFFSET 2", "5,0", "5,3"}},
      {"trim",
       [] {
         Circle(0, 0, 5);
         Line(3, -5, 3, 5);
       },
       {"TRIM", "", "5,0"}},
      {"extend",
       [] {
         Line(0, 0, 2, 0);
         Line(5, -5, 5, 5);
       },
       {"EXTEND", "", "1.8,0"}},
      {"fillet",
       [] {
         Line(0, 0, 10, 0);
         Line(0, 0, 0, 10);
       },
       {"FILLET 2", "5,0", "0,5"}},
      {"chamfer",
       [] {
         Line(0, 0, 10, 0);
         Line(0, 0, 0, 10);
       },
       {"CHAMFER 2 3", "5,0", "0,5"}},
      {"break", [] { Line(0, 0, 10, 0); }, {"BREAK", "5,0", "3,0", "7,0"}},
  };
  const std::string overflow = "Memory table overflow.\nSave your drawing!";
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    // How many filler lines the store takes after the command's drawing.
    Restart("1025 4");
    command.draw();
    // Counts the filler lines until the store refuses one, with the command's own elements already
    // in it.
    int room = 0;
    while (drawing->AddLine(0, 0, 50, room, 0, 0, 60, room) == 1) ++room;
    ASSERT_GT(room, 2);
    bool refused = false, made = false;
    // Goes from the full store down to eight lines fewer, for example 40 to 32, so that both
    // outcomes occur near the limit. The lower bound of 0 keeps the count from going negative.
    for (int fill = room; fill >= std::max(0, room - 8); --fill) {
      Restart("1025 4");
      command.draw();
      // The fillers lie between x = 50 and 60, away from the points the commands pick.
      for (int i = 0; i < fill; ++i) ASSERT_EQ(drawing->AddLine(0, 0, 50, i, 0, 0, 60, i), 1);
      const std::string before = Bytes();
      messages_.clear();
      test_support::UnansweredDialogs().clear();
      // The results are not checked, because a line may be refused for want of room; the file's
      // bytes decide below what happened.
      for (const std::string& line : command.lines) Type(line);
      Type("");
      if (Bytes() == before) {
        refused = true;
        // A message may have been noted by the driver or left among the unanswered dialogs, so
        // both are gathered. Together they must be one message: neither silence nor a repeat will
        // do.
        std::vector<std::string> told = messages_;
        for (const std::string& m : test_support::UnansweredDialogs()) told.push_back(m);
        EXPECT_EQ(told, std::vector<std::string>{overflow}) << "fill " << fill;
      } else {
        made = true;
        // A change that just fitted must still be undone in full, as one step.
        EXPECT_TRUE(Type("UNDO").ok);
        EXPECT_EQ(Bytes(), before) << "fill " << fill;
      }
    }
    // Either outcome missing over the nine fills would mean that half of the checks above never
    // ran.
    EXPECT_TRUE(refused);
    EXPECT_TRUE(made);
  }
}

}  // namespace
