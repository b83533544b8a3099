// The Modify menu's commands, the shapes of the Draw menu and the measuring
// commands, run through the typed-command interpreter as scripts run them:
// exact results in the elements, one undo step that gives the saved file
// back byte for byte and a redo that makes it again, and bad answers that
// change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/measure.h"
#include "commands/typed_commands.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Fixture for tests that talk to the running program as a script would. Each test gets a newly
// started program and its own temporary folder, feeds it lines through Type or TypeAll, and then
// reads the global drawing back through Elements or the saved file through Saved.
class Modify : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are globals that outlive a test, so they are put to known values before the
    // program starts. Object snap is off because a snapped point would differ from the typed one
    // and break the exact comparisons; three decimals fix the texts the measuring test expects.
    ESnapMode = SnapNone;
    LineColor = 0;
    LineType = 0;
    LineWidth = 0.0;
    sDecChar = '.';
    iDecDigits = 3;
    // A fatal failure here keeps the test body from running, so no test works on a null drawing;
    // TearDown still runs.
    ASSERT_TRUE(test_support::StartProgram());
    ResetTypedInput();
    TypedInScript = true;
  }
  void TearDown() override {
    // Some tests stop in the middle of a command, for instance after a refused array angle. The
    // command is ended while the main window still exists.
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    sDecChar = '.';
    test_support::StopProgram();
  }

  // Pumps the program after the line, so that whatever the command posted has been handled before
  // the caller looks at the drawing. The result tells whether the line was accepted; tests of
  // refusals use this directly.
  TypedResult Type(const std::string& line) {
    TypedResult result = SubmitTypedLine(hMainWnd, line);
    test_support::PumpProgram();
    return result;
  }
  // For lines that must all be accepted. A refusal is reported with its line and message, but the
  // remaining lines are still typed.
  void TypeAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      TypedResult result = Type(line);
      EXPECT_TRUE(result.ok) << line << ": " << result.message;
    }
  }
  // Goes through SAVEAS, so no command may be waiting for an answer when this is called. The save
  // reloads the drawing and drops its undo steps; elements and undo must not be relied on across
  // it.
  std::string Saved(const std::string& name) {
    const std::string path = folder_.File(name);
    EXPECT_TRUE(Type("SAVEAS " + path).ok);
    return file_bytes::Get(path);
  }
  // A new drawing, whatever the changes made since.
  std::string Fresh() {
    // The flag is cleared when this is called, not when the line is typed. In TypeAll({Fresh()})
    // that is just before the line runs; calling it earlier would let a later change set the flag
    // again.
    SaveFlag = 0;
    return "NEW";
  }
  // Opens the drawing of the start, whatever the changes made since.
  std::string Reopen() {
    SaveFlag = 0;
    return "OPEN " + folder_.File("start.dwg");
  }
  // The figure's elements that are not deleted, in order.
  std::vector<DwgElement*> Elements() {
    // The list is copied out because the group itself holds the position of the walk, and because
    // undone or erased elements stay in the group with their delete mark set. Tests index the
    // result, so the order matters.
    std::vector<DwgElement*> elements;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      if (!e->GetDelete()) elements.push_back(static_cast<DwgElement*>(e));
    return elements;
  }
  // The drawing of one line, one arc crossing 0°, one circle, one point and
  // one text, saved as "start.dwg" and open.
  std::string StartDrawing() {
    // The order fixes the indexes used by the tests: 0 line, 1 arc, 2 circle, 3 point, 4 text. The
    // line has a colour, type and width of its own so that a copy losing them is noticed.
    EXPECT_EQ(drawing->AddLine(0, RGB(255, 0, 0), 1.5, 2.25, 2, 0.5, 7.75, -3.125), 1);
    EXPECT_EQ(drawing->AddArc(0, 0, 10, 20, 0, 0, dtr(300), dtr(60), 2.5), 1);
    EXPECT_EQ(drawing->AddCircle(0, 0, -4, 6, 1, 0, 3), 1);
    EXPECT_EQ(drawing->AddPoint(0, 0, 0.1, 0.2, 1, 2), 1);
    EXPECT_EQ(drawing->AddText(0, 0, 5, 5, -1, 1, dtr(30), 0, 0, "Note"), 1);
    return Saved("start.dwg");
  }
  // After the lines from the saved start: undoing them gives the start
  // file back; redoing gives the file they made.
  void ExpectUndoAndRedoAreExact(const std::string& start, const std::vector<std::string>& lines) {
    // The lines are run three times from the reopened start, because saving drops the undo steps:
    // the file made cannot be saved first and then undone. The start must be the bytes
    // StartDrawing returned.
    TypeAll({Reopen()});
    TypeAll(lines);
    const std::string made = Saved("made.dwg");
    // Without this, lines that changed nothing would pass the undo and redo checks too.
    EXPECT_NE(made, start);
    TypeAll({Reopen()});
    TypeAll(lines);
    TypeAll({"UNDO"});
    EXPECT_EQ(Saved("undone.dwg"), start) << "one undo takes it all back";
    TypeAll({Reopen()});
    TypeAll(lines);
    TypeAll({"UNDO", "REDO"});
    EXPECT_EQ(Saved("redone.dwg"), made) << "one redo puts it all back";
  }

  fixtures::TempFolder folder_{"modify_commands_test"};
};

// Exact comparisons of a point.
void ExpectAt(const Location& p, double x, double y) {
  // No tolerance: the expected value has to be computed with the same operations in the same order
  // as the command uses, or the last bit may differ.
  EXPECT_EQ(p.GetX(), x);
  EXPECT_EQ(p.GetY(), y);
}

// ---- Move ----

TEST_F(Modify, MoveAddsTheDisplacementToEveryKindExactly) {
  const std::string start = StartDrawing();
  // Written as differences because that is what the command computes: in doubles 0.3 - 0.1 is
  // 0.19999999999999998, not 0.2. The tiny -1e-7 also checks that an exponent in typed input is
  // read.
  const double dx = 0.3 - 0.1, dy = -1e-7 - 5.0;  // from 0.1,5 to 0.3,-1e-7
  // ALL selects and the empty line ends the selecting; the next two answers are the base point and
  // the second point.
  TypeAll({Reopen(), "MOVE", "ALL", "", "0.1,5", "0.3,-1e-7"});
  std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 5u);
  ExpectAt(e[0]->GetPosition(), 1.5 + dx, 2.25 + dy);
  ExpectAt(static_cast<LineElem*>(e[0])->GetEndPoint(), 7.75 + dx, -3.125 + dy);
  ExpectAt(e[1]->GetPosition(), 10 + dx, 20 + dy);
  EXPECT_EQ(static_cast<ArcElem*>(e[1])->GetStartAngle(), mod2pi(dtr(300)));
  ExpectAt(e[2]->GetPosition(), -4 + dx, 6 + dy);
  ExpectAt(e[3]->GetPosition(), 0.1 + dx, 0.2 + dy);
  ExpectAt(e[4]->GetPosition(), 5 + dx, 5 + dy);
  EXPECT_EQ(drawing->SelectionAvail(), 1) << "moved elements stay selected";
  ExpectUndoAndRedoAreExact(start, {"M ALL", "", "0.1,5", "0.3,-1e-7"});
}

TEST_F(Modify, MoveTakesTheSelectionWithoutAskingAndARelativeSecondPoint) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 1, 1), 1);
  // The window from -1,-1 to 2,2 holds the line, so MOVE goes straight to its base point 5,5. The
  // second point @2,3 counts from there and is 7,8, which makes the displacement 2,3.
  TypeAll({"SELECT", "-1,-1", "2,2", "MOVE", "5,5", "@2,3"});
  ExpectAt(Elements()[0]->GetPosition(), 2, 3);
}

// ---- Copy ----

TEST_F(Modify, CopyPlacesACopyAtEachSecondPointWithTheOriginalsAttributes) {
  const std::string start = StartDrawing();
  // The relative point @0,1 counts from the base point 0,0 and not from the previous copy's 10,0:
  // the second copy is moved by 0,1, not by 10,1. The last empty line ends the command.
  TypeAll({Reopen(), "CO", "ALL", "", "0,0", "10,0", "@0,1", "-2.5,0.125", ""});
  std::vector<DwgElement*> e = Elements();
  // Five originals and three copies of them. Copies are appended as whole sets, so element i of
  // copy k stands at 5 * k + i; the arc of the second copy is at 11.
  ASSERT_EQ(e.size(), 20u);
  for (int copy = 1; copy <= 3; ++copy) {
    // The first entry of both lists is a filler for the originals, as the loop starts at copy 1.
    const double dx = std::vector<double>{0, 10, 0, -2.5}[copy];
    const double dy = std::vector<double>{0, 0, 1, 0.125}[copy];
    SCOPED_TRACE(copy);
    auto* line = static_cast<LineElem*>(e[5 * copy]);
    ExpectAt(line->GetPosition(), 1.5 + dx, 2.25 + dy);
    ExpectAt(line->GetEndPoint(), 7.75 + dx, -3.125 + dy);
    EXPECT_EQ(line->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(line->GetLineType(), 2);
    EXPECT_EQ(line->GetLineWidth(), 0.5);
    auto* arc = static_cast<ArcElem*>(e[5 * copy + 1]);
    EXPECT_EQ(arc->GetStartAngle(), mod2pi(dtr(300)));
    EXPECT_EQ(arc->GetEndAngle(), mod2pi(dtr(60)));
    EXPECT_EQ(static_cast<CircleElem*>(e[5 * copy + 2])->GetLineType(), 1);
    auto* text = static_cast<TextElem*>(e[5 * copy + 4]);
    char buffer[String::MaxLength + 2];
    ASSERT_TRUE(text->GetText()->GetString(buffer));
    EXPECT_STREQ(buffer, "Note");
    EXPECT_EQ(text->GetTextAngle(), mod2pi(dtr(30)));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e[5 * copy + i]->GetSelect(), 0) << "copies are not selected";
  }
  for (int i = 0; i < 5; ++i) EXPECT_NE(e[i]->GetSelect(), 0) << "the originals stay selected";
  ExpectUndoAndRedoAreExact(start, {"COPY", "ALL", "", "0,0", "10,0", ""});
}

// ---- Mirror ----

struct MirrorCase {
  const char* line[2];  // the mirror line's points
  // The expected image of a point and of a direction. Both are formulas rather than numbers, so
  // one set of checks serves three mirror lines.
  std::function<Location(double, double)> point;
  std::function<double(double)> angle;
};

TEST_F(Modify, MirrorMapsPointsAndAnglesAndTurnsArcsRound) {
  // Mirroring in a line at angle u turns a direction a into 2u - a, so t is twice the line's
  // angle. From 1,1 to 4,3 the line stands at about 33.69°, t is about 67.38°, and a text at 30°
  // ends at about 37.38°.
  const double t = 2.0 * Angle(1.0, 1.0, 4.0, 3.0);
  // The upright and level lines have formulas without sine and cosine, whose rounding would spoil
  // the exact comparison: over x = 3, an x of 1.5 becomes 6 - 1.5 = 4.5.
  const MirrorCase cases[] = {
      {{"3,0", "3,7"}, [](double x, double y) { return Location(2.0 * 3 - x, y); }, [](double a) { return pi - a; }},
      {{"0,-2", "5,-2"}, [](double x, double y) { return Location(x, 2.0 * -2 - y); }, [](double a) { return -a; }},
      {{"1,1", "4,3"},
       [t](double x, double y) {
         const double dx = x - 1, dy = y - 1;
         return Location(1 + (dx * std::cos(t) + dy * std::sin(t)), 1 + (dx * std::sin(t) - dy * std::cos(t)));
       },
       [t](double a) { return t - a; }},
  };
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.line[0]);
    TypeAll({Fresh()});
    StartDrawing();
    // N keeps the sources, so they stay at 0 to 4 and the images follow at 5 to 9 in the same
    // order.
    TypeAll({"MI", "ALL", "", c.line[0], c.line[1], "N"});
    std::vector<DwgElement*> e = Elements();
    ASSERT_EQ(e.size(), 10u);
    auto* line = static_cast<LineElem*>(e[5]);
    const Location p1 = c.point(1.5, 2.25), p2 = c.point(7.75, -3.125);
    ExpectAt(line->GetPosition(), p1.GetX(), p1.GetY());
    ExpectAt(line->GetEndPoint(), p2.GetX(), p2.GetY());
    auto* arc = static_cast<ArcElem*>(e[6]);
    const Location centre = c.point(10, 20);
    ExpectAt(arc->GetPosition(), centre.GetX(), centre.GetY());
    // The arc from 300° over 0° to 60° becomes the one from the image of
    // 60° to the image of 300°, counter-clockwise again.
    EXPECT_EQ(arc->GetStartAngle(), mod2pi(c.angle(mod2pi(dtr(60)))));
    EXPECT_EQ(arc->GetEndAngle(), mod2pi(c.angle(mod2pi(dtr(300)))));
    EXPECT_EQ(arc->GetRadius(), 2.5);
    const Location circle = c.point(-4, 6), point = c.point(0.1, 0.2), text = c.point(5, 5);
    ExpectAt(e[7]->GetPosition(), circle.GetX(), circle.GetY());
    ExpectAt(e[8]->GetPosition(), point.GetX(), point.GetY());
    ExpectAt(e[9]->GetPosition(), text.GetX(), text.GetY());
    EXPECT_EQ(static_cast<TextElem*>(e[9])->GetTextAngle(), mod2pi(c.angle(mod2pi(dtr(30)))));
  }
}

TEST_F(Modify, MirrorDeletesTheSourceOnYesOnlyAndRefusesOtherAnswers) {
  const std::string start = StartDrawing();
  TypeAll({"MIRROR", "ALL", "", "0,0", "0,1"});
  // The refusal leaves the question open, so the empty line typed next answers it.
  EXPECT_FALSE(Type("MAYBE").ok);
  TypeAll({""});  // the default: keep the source
  EXPECT_EQ(Elements().size(), 10u);
  TypeAll({Reopen(), "MIRROR", "ALL", "", "0,0", "0,1", "y"});
  EXPECT_EQ(Elements().size(), 5u);
  // The selection was the sources, and the images are not selected in their place.
  EXPECT_EQ(drawing->SelectionAvail(), 0);
  ExpectAt(Elements()[0]->GetPosition(), -1.5, 2.25);
  ExpectUndoAndRedoAreExact(start, {"MIRROR", "ALL", "", "0,0", "0,1", "Y"});
}

TEST_F(Modify, AMirrorLineOfOnePointIsRefusedAndTheSecondPointAskedAgain) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 1, 1), 1);
  // The second 2,2 counts as an accepted line although it gives no mirror line, so the test looks
  // at the elements instead. The base point stays 2,2: with 2,3 the mirror line is x = 2 and 0,0
  // lands on 4,0.
  TypeAll({"MIRROR", "ALL", "", "2,2", "2,2"});
  EXPECT_EQ(Elements().size(), 1u);
  TypeAll({"2,3", "N"});
  ASSERT_EQ(Elements().size(), 2u);
  ExpectAt(Elements()[1]->GetPosition(), 4, 0);
}

// ---- Rectangle, polygon, arc through three points ----

TEST_F(Modify, RectangleIsFourLinesFromTheCornersAsOneStep) {
  // The second corner is 4.25,1.5. The sides run round from the first corner, level side first,
  // and each one starts where the one before ended.
  TypeAll({"REC", "1.25,2", "@3,-0.5", ""});
  std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 4u);
  const double x2 = 1.25 + 3, y2 = 2 - 0.5;
  const double expected[4][4] = {{1.25, 2, x2, 2}, {x2, 2, x2, y2}, {x2, y2, 1.25, y2}, {1.25, y2, 1.25, 2}};
  for (int i = 0; i < 4; ++i) {
    ExpectAt(e[i]->GetPosition(), expected[i][0], expected[i][1]);
    ExpectAt(static_cast<LineElem*>(e[i])->GetEndPoint(), expected[i][2], expected[i][3]);
  }
  TypeAll({"UNDO"});
  EXPECT_TRUE(Elements().empty()) << "one undo takes all four";
  // The point 5,0 gives a rectangle without height. Whichever corner is asked for after that, the
  // last two points make one rectangle from 0,0 to 5,5.
  TypeAll({"RECTANGLE", "0,0", "5,0", "0,0", "5,5", ""});
  EXPECT_EQ(Elements().size(), 4u) << "a flat rectangle is refused";
}

TEST_F(Modify, PolygonVerticesLieOnTheCircleOrItsApothem) {
  TypeAll({"POL", "4", "1,1", "I", "2"});
  std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 4u);
  // Straight up first, then counter-clockwise: exact along the axes.
  ExpectAt(e[0]->GetPosition(), 1, 3);
  ExpectAt(e[1]->GetPosition(), -1, 1);
  ExpectAt(e[2]->GetPosition(), 1, -1);
  ExpectAt(e[3]->GetPosition(), 3, 1);
  ExpectAt(static_cast<LineElem*>(e[3])->GetEndPoint(), 1, 3);

  TypeAll({Fresh(), "POLYGON", "6", "0,0", "C", "3,4"});
  e = Elements();
  ASSERT_EQ(e.size(), 6u);
  // With C the size is the distance to the middle of a side: 5 for the point 3,4. The vertices
  // then lie at 5 / cos 30°, about 5.774, the first in the direction of that point, about 53.13°.
  // The steps are added in degrees before converting, to reach the same bits.
  const double r = 5.0 / std::cos(pi / 6), a0 = rtd(Angle(0, 0, 3, 4));
  for (int k = 0; k < 6; ++k) {
    const double a = dtr(a0 + 360.0 * k / 6);
    ExpectAt(e[k]->GetPosition(), r * std::cos(a), r * std::sin(a));
  }
  TypeAll({Fresh(), "POLYGON"});
  // Too few, too many, not whole and not a number. None of them ends the command, so the count 3
  // is still taken afterwards.
  for (const char* bad : {"2", "1025", "3.5", "x"}) EXPECT_FALSE(Type(bad).ok) << bad;
  TypeAll({"3", "0,0"});
  EXPECT_FALSE(Type("Q").ok);
  TypeAll({"I"});
  EXPECT_FALSE(Type("0").ok);
  TypeAll({"1"});
  EXPECT_EQ(Elements().size(), 3u);
}

TEST_F(Modify, Arc3PPassesThroughItsPointsEitherWayRound) {
  // One command makes both arcs: after three points it asks for the next three, until an empty
  // line. The middle point alone decides between the upper and the lower half circle.
  TypeAll({"ARC3P", "1,0", "0,1", "-1,0", "1,0", "0,-1", "-1,0", ""});
  std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 2u);
  auto* ccw = static_cast<ArcElem*>(e[0]);
  ExpectAt(ccw->GetPosition(), 0, 0);
  EXPECT_EQ(ccw->GetRadius(), 1);
  EXPECT_EQ(ccw->GetStartAngle(), 0.0);
  EXPECT_EQ(ccw->GetEndAngle(), pi);
  // Clockwise from 1,0 under the axis to -1,0: stored from -1,0.
  auto* cw = static_cast<ArcElem*>(e[1]);
  EXPECT_EQ(cw->GetStartAngle(), pi);
  EXPECT_EQ(cw->GetEndAngle(), 0.0);
  TypeAll({"ARC3P", "0,0", "1,1", "2,2"});
  EXPECT_EQ(Elements().size(), 2u) << "no arc through three points on a line";
  EXPECT_STREQ(GetPromptLine(2), "The three points lie on one line: no arc passes through them.");
  // Just the third point is replaced: 0,0, 1,1 and 2,0 lie on the circle about 1,0.
  TypeAll({"2,0", ""});
  ASSERT_EQ(Elements().size(), 3u);
  ExpectAt(Elements()[2]->GetPosition(), 1, 0);
}

// ---- Array ----

TEST_F(Modify, RectangularArrayPlacesRowsAndColumnsBySpacings) {
  ASSERT_EQ(drawing->AddCircle(0, 0, 1, 1, 0, 0, 0.5), 1);
  // The answers are rows, columns, row spacing and column spacing; rows go along Y and columns
  // along X. The original is the place in row 0, column 0, so six places need five copies. The
  // last one lies at 1 - 5, 1 + 0.1.
  TypeAll({"AR", "ALL", "", "R", "2", "3", "0.1", "-2.5"});
  std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 6u);
  int i = 1;
  for (double r = 0; r < 2; ++r)
    for (double c = 0; c < 3; ++c)
      if (r != 0 || c != 0) ExpectAt(e[i++]->GetPosition(), 1 + c * -2.5, 1 + r * 0.1);
  TypeAll({"UNDO"});
  EXPECT_EQ(Elements().size(), 1u);
}

TEST_F(Modify, PolarArrayTurnsCopiesOrMovesThemUnturned) {
  ASSERT_EQ(drawing->AddLine(0, 0, 2, 0, 0, 0, 3, 0), 1);
  // Over a full turn four items stand 360 / 4 = 90° apart, since a fifth would fall on the first.
  TypeAll({"ARRAY", "ALL", "", "P", "0,0", "4", "360", "Y"});
  std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 4u);
  for (int k = 1; k < 4; ++k) {
    double x = 2, y = 0;
    Rotate(0, 0, dtr(k * 90.0), &x, &y);
    ExpectAt(e[k]->GetPosition(), x, y);
  }
  TypeAll({Fresh()});
  ASSERT_EQ(drawing->AddLine(0, 0, 2, 0, 0, 0, 3, 0), 1);
  // Over less than a turn the items fill the angle with both ends taken: three over -90° are -90 /
  // 2 = -45° apart, and the last stands at -90° itself.
  TypeAll({"ARRAY", "ALL", "", "P", "0,0", "3", "-90", "N"});
  e = Elements();
  ASSERT_EQ(e.size(), 3u);
  // An unturned copy is moved as its start turns: by the displacement.
  double x = 2, y = 0;
  Rotate(0, 0, dtr(-90.0), &x, &y);
  const double dx = x - 2, dy = y - 0;
  ExpectAt(e[2]->GetPosition(), 2 + dx, 0 + dy);
  // The start goes from 2,0 to about 0,-2, a displacement of about -2,-2, so the end goes from 3,0
  // to about 1,-2. Had the line been turned, it would end near 0,-3.
  ExpectAt(static_cast<LineElem*>(e[2])->GetEndPoint(), 3 + dx, 0 + dy);
}

TEST_F(Modify, AnArrayOfMoreThanAMillionCopiesIsRefused) {
  ASSERT_EQ(drawing->AddPoint(0, 0, 0, 0, 1, 1), 1);
  // The row count alone is acceptable; the limit can be judged when the columns are known. The
  // column question stays open through the three refusals, and 2 then gives 1001 * 2 = 2002
  // elements with the original.
  TypeAll({"ARRAY", "ALL", "", "R", "1001"});
  EXPECT_FALSE(Type("1000").ok) << "1,000,999 copies";
  EXPECT_FALSE(Type("0").ok);
  EXPECT_FALSE(Type("X").ok);
  EXPECT_EQ(Elements().size(), 1u);
  TypeAll({"2", "1", "1"});
  EXPECT_EQ(Elements().size(), 2002u);
  TypeAll({"ARRAY", "P", "0,0"});  // the points are selected
  EXPECT_FALSE(Type("1").ok);
  // The item count includes the original, so this would be 1,000,001 copies.
  EXPECT_FALSE(Type("1000002").ok);
  TypeAll({"2"});
  EXPECT_FALSE(Type("0").ok);
  EXPECT_FALSE(Type("361").ok);
}

// ---- Stretch ----

TEST_F(Modify, StretchMovesTheEndsInTheWindowAndWholeElementsInIt) {
  // Just the end 10,0 lies in the window from 1,-1 to 25,6, so the start holds still while the end
  // moves by 2,0.5.
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  // The arc from 0° to 90° about 0,5 with radius 2: its start 2,5 lies in
  // the window, its end 0,7 does not.
  ASSERT_EQ(drawing->AddArc(0, 0, 0, 5, 0, 0, 0, pi / 2, 2), 1);
  ASSERT_EQ(drawing->AddCircle(0, 0, 20, 20, 0, 0, 1), 1);
  ASSERT_EQ(drawing->AddPoint(0, 0, 9, 1, 1, 1), 1);
  TypeAll({"S", "1,-1", "25,6", "0,0", "@2,0.5"});
  std::vector<DwgElement*> e = Elements();
  ExpectAt(e[0]->GetPosition(), 0, 0);
  ExpectAt(static_cast<LineElem*>(e[0])->GetEndPoint(), 12, 0.5);
  ExpectAt(e[2]->GetPosition(), 20, 20);  // a circle not wholly inside stays
  ExpectAt(e[3]->GetPosition(), 11, 1.5);
  // The arc keeps its quarter sweep between 4,5.5 and 0,7.
  auto* arc = static_cast<ArcElem*>(e[1]);
  Location start, end;
  double sweep, length;
  Location centre = arc->GetPosition();
  // An arc stores its centre, radius and angles, so its end points are worked out here. A stretch
  // has to find a new centre and radius: the chord grows from about 2.828 to 4.272, and for a
  // quarter turn the radius from 2 to about 3.021. Hence the tolerance.
  ArcParms(&centre, arc->GetStartAngle(), arc->GetEndAngle(), arc->GetRadius(), &start, &end, &sweep, &length);
  EXPECT_NEAR(start.GetX(), 4, 1e-12);
  EXPECT_NEAR(start.GetY(), 5.5, 1e-12);
  EXPECT_NEAR(end.GetX(), 0, 1e-12);
  EXPECT_NEAR(end.GetY(), 7, 1e-12);
  EXPECT_NEAR(sweep, pi / 2, 1e-12);
  TypeAll({"UNDO"});
  ExpectAt(static_cast<LineElem*>(Elements()[0])->GetEndPoint(), 10, 0);
  // The undo brings back the stored radius itself, not one worked out again, so this comparison is
  // exact.
  EXPECT_EQ(static_cast<ArcElem*>(Elements()[1])->GetRadius(), 2);
}

// ---- Measuring ----

TEST_F(Modify, MeasuringReportsInTheRegionalFormatAndChangesNothing) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 10), 1);
  ASSERT_EQ(drawing->AddCircle(0, 0, 50, 50, 0, 0, 2), 1);
  const std::string before = Saved("before.dwg");
  sDecChar = ',';
  // With the comma as decimal sign the semicolon parts X from Y. The points are 3 and 4 apart, so
  // the distance is 5 and the angle atan(4 / 3), about 53.130°.
  TypeAll({"DI", "1;1", "4;5"});
  EXPECT_EQ(LastMeasurement(), "Distance = 5,000, Delta X = 3,000, Delta Y = 4,000, Angle = 53,130");
  TypeAll({"ID", "-1,5;2"});
  EXPECT_EQ(LastMeasurement(), "X = -1,500, Y = 2,000");
  // The empty line closes the triangle: the area is 4 * 3 / 2 and the perimeter 4 + 3 + 5, the
  // closing side included.
  TypeAll({"AA", "0;0", "4;0", "4;3", ""});
  EXPECT_EQ(LastMeasurement(), "Area = 6,000, Perimeter = 12,000");
  // The picked point 52,50 lies on the circle of radius 2, for which pi * r * r and 2 * pi * r are
  // the same number.
  TypeAll({"AREA", "C", "52;50"});
  EXPECT_EQ(LastMeasurement(), "Area = 12,566, Circumference = 12,566");
  TypeAll({"MEASUREANGLE", "5;0", "5;5"});
  EXPECT_EQ(LastMeasurement(), "Angle = 45,000");
  sDecChar = '.';
  EXPECT_EQ(Saved("after.dwg"), before);
}

// ---- A full store ----

// In a small store filled by the drawing, a copy, a mirror, an array or a
// rectangle is made whole with its undo, or not at all with one message.
TEST(ModifyStore, EditsOfManyElementsAreRecordedWholeOrNotMadeAtAll) {
  struct Edit {
    const char* name;
    // Returns 0 when the edit was refused.
    std::function<int(Drawing*)> run;
  };
  const Edit edits[] = {
      {"copy",
       [](Drawing* d) {
         return CopySelection(d, {CopyPlacement{3, 4}});
       }},
      {"mirror",
       [](Drawing* d) {
         CopyPlacement m;
         m.mirrored = true;
         m.mx2 = 1;
         return CopySelection(d, {m}, true);
       }},
      {"array",
       [](Drawing* d) {
         // Nine copies of each selected line, so ten lines ask for ninety new elements.
         return CopySelection(d, std::vector<CopyPlacement>(9, CopyPlacement{1, 1}));
       }},
      {"shape", [](Drawing* d) { return AddElements(d, std::vector<ElementFields>(12)); }},
  };
  int refused = 0;
  // More lines leave less room and also make the copying edits larger, so the first rounds are the
  // likeliest to be refused.
  for (int count : {10, 6, 3, 1}) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(edit.name) + " of " + std::to_string(count));
      ASSERT_EQ(InitMem(1025, 3), 1);
      Drawing* d = NewDrawing();
      ASSERT_NE(d, nullptr);
      for (int i = 0; i < count; ++i) ASSERT_EQ(d->AddLine(0, 0, 0, i, 0, 0, 10, i), 1);
      Location c1(-1, -1), c2(11, 100);
      ASSERT_EQ(d->SelectElement(&c1, &c2), 1);
      // Cleared after the filling, so that the list holds nothing but what the edit itself
      // reports.
      test_support::UnansweredDialogs().clear();
      const int32_t elements = d->GetCurrFigure()->NumElements();
      std::vector<Element*> originals;
      for (Element* e = d->GetCurrFigure()->GetFirstElement(); e; e = d->GetCurrFigure()->GetNextElement())
        originals.push_back(e);
      const bool hadUndo = d->UndoAvail() == 1;
      // A refused edit must not leave an empty undo step behind; comparing this pointer afterwards
      // shows whether one was opened.
      Group* lastStep = d->GetCurrEdit();
      const int made = edit.run(d);
      if (made) {
        EXPECT_TRUE(test_support::UnansweredDialogs().empty());
        EXPECT_GT(d->GetCurrFigure()->NumElements(), elements);
        ASSERT_EQ(d->Undo(), 1);
        for (Element* e = d->GetCurrFigure()->GetFirstElement(); e; e = d->GetCurrFigure()->GetNextElement()) {
          const bool original = std::find(originals.begin(), originals.end(), e) != originals.end();
          // Undo leaves the additions in the figure and marks them deleted, so originals are told
          // from additions by their pointers.
          EXPECT_EQ(e->GetDelete() != 0, !original) << "undo deletes the additions and restores the originals";
        }
      } else {
        EXPECT_EQ(test_support::UnansweredDialogs(),
                  std::vector<std::string>{"Memory table overflow.\nSave your drawing!"});
        // A partly made edit would show here as extra elements, and in the checks below as a new
        // undo step or a lost selection.
        EXPECT_EQ(d->GetCurrFigure()->NumElements(), elements);
        EXPECT_EQ(d->GetCurrEdit(), lastStep);
        EXPECT_EQ(d->UndoAvail() == 1, hadUndo);
        EXPECT_EQ(d->SelectionAvail(), 1);
        // With a single line the store has room for all four edits, so a refusal there is an
        // error.
        EXPECT_NE(count, 1);
        ++refused;
      }
      delete d;
    }
  }
  // Guards the test itself: if no round were refused, the checks of a refusal would never have
  // run.
  EXPECT_GT(refused, 0) << "the fullest stores refuse";
  test_support::UnansweredDialogs().clear();
  FreeMem();
}

}  // namespace
