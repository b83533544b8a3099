// The running object snaps, ortho, polar tracking and the grid: the points
// each element offers, the choice among candidates, the seed's element snap
// kept as it was, and the points ortho, polar and the grid give, all against
// values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "input/object_snap.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "model/snap_points.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/view_index.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/command_driver.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Checks how a pointer position becomes the point a command uses, from the snap points of a single
// element up to typed input and the pixels on the screen. Some tests call the candidate functions
// directly, some go through AidPoint by way of the fixture, and the rest drive the main window
// with commands, moves and typed lines. The snap settings are globals that outlive a test, so the
// fixture resets them before and after, and a test changes them only once SetUp has run. Distances
// in the tables count on a scale of one world unit to a pixel.
constexpr double Pi = std::numbers::pi;
constexpr double kRound = 1e-12;

struct P {
  double x, y;
};

// The tolerance grows with the expected value, so it is absolute near zero and relative further
// out: 1e-12 for an expected 0, about 1e-10 for an expected 100.
void ExpectAt(const Location& got, P expected, const char* what) {
  EXPECT_NEAR(got.GetX(), expected.x, kRound * (1 + std::fabs(expected.x))) << what;
  EXPECT_NEAR(got.GetY(), expected.y, kRound * (1 + std::fabs(expected.y))) << what;
}

// A started program with one world unit to a pixel, so that the aperture of
// 10 pixels is 10 world units.
class RunningSnaps : public ::testing::Test, protected CommandDriver {
 protected:
  void SetUp() override {
    // Both settings are globals, so a test that failed halfway could otherwise hand its snap mode
    // or aids to the next one.
    ESnapMode = SnapNone;
    Aids = DrawingAids{};
    ASSERT_TRUE(test_support::StartProgram());
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    // A window as wide and high as the logical surface gives the scale of 1 asserted below; at
    // another scale the aperture would cover a different number of units and the expected snaps
    // would change.
    SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);
    ASSERT_DOUBLE_EQ(WinScale, 1.0);
    RememberPoint(0.0, 0.0);
  }
  void TearDown() override {
    // Cancels while the window still exists, since a test may end in the middle of a command with
    // a band or marker showing.
    DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
    test_support::StopProgram();
    ESnapMode = SnapNone;
    Aids = DrawingAids{};
    // SnapKindCount is one past the real kinds and means that no keyword is waiting for a point.
    OneShotSnap = SnapKindCount;
  }
  // Walks to the end of the current figure, where the element just added is found; an empty figure
  // gives null. The figure itself keeps the position of the walk, so calling this inside another
  // walk of the same figure would disturb it.
  DwgElement* Last() {
    Group* figure = drawing->GetCurrFigure();
    Element* last = nullptr;
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) last = e;
    return static_cast<DwgElement*>(last);
  }
  DwgElement* Line(double x1, double y1, double x2, double y2) {
    drawing->AddLine(0, 0, x1, y1, 0, 0.0, x2, y2);
    return Last();
  }
  // Angles are in radians, and the radius goes last in AddArc although it comes before the angles
  // here. Arc(0, 0, 5, 0, Pi / 2) runs from (5, 0) to (0, 5).
  DwgElement* Arc(double cx, double cy, double r, double start, double end) {
    drawing->AddArc(0, 0, cx, cy, 0, 0.0, start, end, r);
    return Last();
  }
  DwgElement* Circle(double cx, double cy, double r) {
    drawing->AddCircle(0, 0, cx, cy, 0, 0.0, r);
    return Last();
  }
  // Invalidating only marks the window as needing paint; pumping the messages gets it painted
  // before the caller goes on.
  void Repaint() {
    InvalidateRect(hMainWnd, nullptr, TRUE);
    Pump();
  }
  std::vector<COLORREF> Screen() { return fixtures::ClientPixels(); }
  // Runs the whole choice of aids with the settings in force at the call. Without a base there is
  // no earlier point for an ortho or polar ray to start from.
  AidedPoint Aided(double x, double y, const Location* base = nullptr) {
    return AidPoint(drawing, ESnapMode, Location(x, y), base);
  }
};

TEST_F(RunningSnaps, EachElementOffersItsPointsOfEachKind) {
  DwgElement* line = Line(0, 0, 10, 0);
  DwgElement* arc = Arc(0, 0, 5, 0, Pi / 2);
  DwgElement* circle = Circle(100, 100, 5);
  drawing->AddPoint(0, 0, 40, 40, 1, 1.0);
  DwgElement* point = Last();
  drawing->AddText(0, 0, 60, 60, 0, 1.0, 0.0, 0.0, 0, "A");
  DwgElement* text = Last();
  // The last point decides perpendiculars and tangents, the pointer decides the nearest point. On
  // the line along the x axis, (4, 8) drops to (4, 0) while (3, 1) drops to (3, 0).
  const Location from(4, 8), pointer(3, 1);
  struct Case {
    const char* what;
    DwgElement* element;
    SnapKind kind;
    Location pointer;
    std::vector<P> expected;
  } cases[] = {
      {"line ends", line, SnapKindEnd, pointer, {{0, 0}, {10, 0}}},
      {"line midpoint", line, SnapKindMid, pointer, {{5, 0}}},
      {"line has no centre", line, SnapKindCentre, pointer, {}},
      {"line perpendicular from (4, 8)", line, SnapKindPerpendicular, pointer, {{4, 0}}},
      {"line nearest", line, SnapKindNearest, pointer, {{3, 0}}},
      {"line has no tangent", line, SnapKindTangent, pointer, {}},
      {"arc ends", arc, SnapKindEnd, pointer, {{5, 0}, {0, 5}}},
      {"arc midpoint", arc, SnapKindMid, pointer, {{5 / std::sqrt(2.0), 5 / std::sqrt(2.0)}}},
      {"arc centre", arc, SnapKindCentre, pointer, {{0, 0}}},
      {"arc quadrants on the arc only", arc, SnapKindQuadrant, pointer, {{5, 0}, {0, 5}}},
      // From (4, 8) the diameter's near end lies on the arc, the far one not.
      {"arc perpendicular", arc, SnapKindPerpendicular, pointer, {{4 * 5 / std::sqrt(80.0), 8 * 5 / std::sqrt(80.0)}}},
      {"arc nearest", arc, SnapKindNearest, Location(6, 8), {{3, 4}}},
      {"circle quadrants", circle, SnapKindQuadrant, pointer, {{105, 100}, {100, 105}, {95, 100}, {100, 95}}},
      {"circle has no ends", circle, SnapKindEnd, pointer, {}},
      {"circle centre", circle, SnapKindCentre, pointer, {{100, 100}}},
      {"node", point, SnapKindNode, pointer, {{40, 40}}},
      {"text insertion point", text, SnapKindInsertion, pointer, {{60, 60}}},
      {"a text is no node", text, SnapKindNode, pointer, {}},
  };
  for (const Case& c : cases) {
    std::vector<SnapCandidate> got;
    AddElementSnaps(c.element, SnapBit(c.kind), c.pointer, &from, &got);
    // Stops the test on a wrong count, because the loop below indexes the expected points by the
    // candidates found. The order of the candidates is checked too, and an empty list demands that
    // the element offers nothing.
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.kind) << c.what;
      ExpectAt(got[i].at, c.expected[i], c.what);
    }
  }
  // Tangents from (5, 0)'s side: 3-4-5 about a circle of radius 3.
  DwgElement* small = Circle(0, 0, 3);
  // One point serves as both pointer and last point. At distance 5 from a circle of radius 3 the
  // touching points have x = 9 / 5 = 1.8 and y = 3 * 4 / 5 = 2.4 on either side of the axis.
  const Location outside(5, 0);
  std::vector<SnapCandidate> tangents;
  AddElementSnaps(small, SnapBit(SnapKindTangent), outside, &outside, &tangents);
  ASSERT_EQ(tangents.size(), 2u);
  ExpectAt(tangents[0].at, {1.8, 2.4}, "tangent");
  ExpectAt(tangents[1].at, {1.8, -2.4}, "tangent");
  // No last point: no perpendicular or tangent at all.
  tangents.clear();
  AddElementSnaps(small, SnapBit(SnapKindTangent) | SnapBit(SnapKindPerpendicular), outside, nullptr, &tangents);
  EXPECT_TRUE(tangents.empty());
}

TEST_F(RunningSnaps, IntersectionsOfEachPairOfKinds) {
  // Joined to the pairs below by index, so a row added or moved here needs the same change there.
  // Worked example: the line y = 3 meets a circle of radius 5 at x = -4 and 4, but the quarter arc
  // keeps only (4, 3).
  const struct Case {
    const char* what;
    std::vector<P> expected;
  } cases[] = {
      {"line-line", {{3, 0}}},
      {"line-arc", {{4, 3}}},
      {"line-circle", {{-4, 3}, {4, 3}}},
      {"arc-arc", {{3, 4}}},
      {"circle-circle", {{3, 4}, {3, -4}}},
      {"arc-circle", {{3, 4}}},
      {"tangent circles", {{5, 0}}},
      {"parallel lines", {}},
      {"zero-radius circle", {}},
  };
  // All these elements lie in one drawing and many of them cross, but AddIntersections looks only
  // at the two it is given. Circles of radius 5 with centres 10 apart touch, and must give (5, 0)
  // once rather than twice.
  DwgElement* pairs[][2] = {
      {Line(0, 0, 10, 0), Line(3, -5, 3, 5)}, {Line(-10, 3, 10, 3), Arc(0, 0, 5, 0, Pi / 2)},
      {Line(-10, 3, 10, 3), Circle(0, 0, 5)}, {Arc(0, 0, 5, 0, Pi / 2), Arc(6, 0, 5, Pi / 2, Pi)},
      {Circle(0, 0, 5), Circle(6, 0, 5)},     {Arc(0, 0, 5, 0, Pi / 2), Circle(6, 0, 5)},
      {Circle(0, 0, 5), Circle(10, 0, 5)},    {Line(0, 0, 10, 0), Line(0, 1, 10, 1)},
      {Line(-10, 0, 10, 0), Circle(0, 0, 0)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<SnapCandidate> got;
    AddIntersections(pairs[i][0], pairs[i][1], &got);
    ASSERT_EQ(got.size(), cases[i].expected.size()) << cases[i].what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].kind, SnapKindIntersection);
      ExpectAt(got[k].at, cases[i].expected[k], cases[i].what);
    }
    // Either order gives the same points.
    std::vector<SnapCandidate> swapped;
    AddIntersections(pairs[i][1], pairs[i][0], &swapped);
    EXPECT_EQ(swapped.size(), got.size()) << cases[i].what;
  }
}

TEST_F(RunningSnaps, TheNearestCandidateWinsAndTiesGoToTheKindListedFirst) {
  Line(0, 0, 100, 0);
  Line(50, -50, 50, 50);
  // With three kinds in force a pointer can have several candidates. From (52, 46) the end (50,
  // 50) is about 4.5 away and the crossing (50, 0) about 46, so the end wins.
  Aids.runningSnaps = SnapBit(SnapKindEnd) | SnapBit(SnapKindMid) | SnapBit(SnapKindIntersection);
  struct Case {
    P pointer, expected;
    SnapKind kind;
  } cases[] = {
      {{3, 2}, {0, 0}, SnapKindEnd},
      {{48, 3}, {50, 0}, SnapKindMid},  // mid of the first line and the crossing coincide: mid is listed first
      {{52, 46}, {50, 50}, SnapKindEnd},
      {{49, -1}, {50, 0}, SnapKindMid},
  };
  for (const Case& c : cases) {
    const AidedPoint a = Aided(c.pointer.x, c.pointer.y);
    ASSERT_EQ(a.aid, PointAid::Snap) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(a.kind, c.kind) << c.pointer.x << "," << c.pointer.y;
    // Compared without a tolerance: an end is a stored coordinate, and the midpoints and the
    // crossing here are whole numbers that doubles hold exactly.
    EXPECT_EQ(a.at.GetX(), c.expected.x);
    EXPECT_EQ(a.at.GetY(), c.expected.y);
  }
  // Beyond the aperture nothing snaps.
  EXPECT_EQ(Aided(25, 20).aid, PointAid::None);
  // F3 keeps the choice but takes it out of force.
  Aids.snapsOn = false;
  EXPECT_EQ(Aided(3, 2).aid, PointAid::None);
}

// The crossing is found among all the elements near the pointer, not only
// with the first one the pick box touches.
TEST_F(RunningSnaps, AnIntersectionIsFoundAmongAllNearElements) {
  Line(0, 5, 100, 5);  // near the pointer, crosses nothing near it
  Line(40, -50, 60, 50);
  Line(40, 50, 60, -50);
  Aids.runningSnaps = SnapBit(SnapKindIntersection);
  // The crossing at (50, 0) is about 2.2 from the pointer. The first line meets the other two at
  // (51, 5) and (49, 5), 3 and about 3.6 away, so the right answer also depends on taking the
  // nearest crossing.
  const AidedPoint a = Aided(51, 2);
  ASSERT_EQ(a.aid, PointAid::Snap);
  ExpectAt(a.at, {50, 0}, "crossing of the second and third lines");
}

TEST_F(RunningSnaps, TheSeedsElementSnapAloneLandsWhereItAlwaysDid) {
  Line(0, 0, 100, 0);
  drawing->AddPoint(0, 0, 1, 1, 1, 1.0);
  Circle(200, 200, 30);
  struct Case {
    int mode;
    P pointer;
  } cases[] = {
      {SnapEnd, {2, 1}},        {SnapEnd, {50, 0}},    {SnapCenter, {40, 2}}, {SnapPoint, {1, 1}},
      {SnapCenter, {230, 200}}, {SnapEnd, {150, 150}}, {SnapPoint, {99, 0}},
  };
  for (const Case& c : cases) {
    ESnapMode = c.mode;
    double x = c.pointer.x, y = c.pointer.y;
    // ElemSnap writes its result over x and y, hence the copies of the pointer. Its answer is the
    // reference: AidPoint must agree on whether it snapped and on the exact point, including when
    // nothing was near.
    const int snapped = drawing->ElemSnap(c.mode, &x, &y);
    const AidedPoint a = Aided(c.pointer.x, c.pointer.y);
    EXPECT_EQ(a.aid == PointAid::Snap, snapped == 1) << c.mode << " at " << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(a.at.GetX(), x);
    EXPECT_EQ(a.at.GetY(), y);
  }
}

TEST_F(RunningSnaps, WithTheSeedsSnapAndRunningSnapsTheNearerWins) {
  Line(0, 0, 100, 0);
  ESnapMode = SnapEnd;  // the nearer end: (100, 0), 8 away
  Aids.runningSnaps = SnapBit(SnapKindNearest);
  AidedPoint a = Aided(92, 3);
  EXPECT_EQ(a.kind, SnapKindNearest);
  ExpectAt(a.at, {92, 0}, "nearest, 3 away");
  Aids.runningSnaps = SnapBit(SnapKindMid);  // 42 away: out of the aperture
  a = Aided(92, 3);
  EXPECT_EQ(a.kind, SnapKindEnd);
  ExpectAt(a.at, {100, 0}, "the seed's end");
}

TEST_F(RunningSnaps, OrthoAndPolarHoldThePointOnTheRayAndASnapBeatsBoth) {
  // Large coordinates with fractions make rounding visible: a point rebuilt from an angle and a
  // length would miss the base's own coordinate in the last digits, and the exact comparisons
  // below would fail.
  const Location base(1e6 + 0.1, 2e6 + 0.3);
  // Moves the view to the base but keeps its size, so the scale and the aperture stay as SetUp
  // left them.
  SetWorldWindow(base.GetX() - 200, base.GetY() - 200, base.GetX() - 200 + LogWidth, base.GetY() - 200 + LogHeight);
  SetOrtho(true);
  AidedPoint a = Aided(base.GetX() + 40, base.GetY() + 7, &base);
  ASSERT_EQ(a.aid, PointAid::Ortho);
  EXPECT_EQ(a.at.GetY(), base.GetY()) << "horizontal, exactly";
  EXPECT_EQ(a.at.GetX(), base.GetX() + 40);
  a = Aided(base.GetX() - 7, base.GetY() - 40, &base);
  EXPECT_EQ(a.at.GetX(), base.GetX()) << "vertical, exactly";
  EXPECT_EQ(a.rayDegrees, 270.0);
  SetPolar(true);
  EXPECT_FALSE(Aids.ortho) << "polar turns ortho off";
  Aids.polarIncrement = 30;
  const double off = 4.0;  // within the aperture of the 30 degree ray
  const double along = 50.0;
  const double c = std::cos(Pi / 6), s = std::sin(Pi / 6);
  // Goes 50 along the 30 degree ray and then 4 square to it, so dropping the point back on the ray
  // must give a length of 50 again.
  a = Aided(base.GetX() + along * c - off * s, base.GetY() + along * s + off * c, &base);
  ASSERT_EQ(a.aid, PointAid::Polar);
  EXPECT_EQ(a.rayDegrees, 30.0);
  // Doubles near 2e6 lie about 2.3e-10 apart, so the length cannot be held to the tighter
  // tolerance used elsewhere.
  EXPECT_NEAR(Distance(base.GetX(), base.GetY(), a.at.GetX(), a.at.GetY()), along, 1e-9);
  EXPECT_NEAR(Angle(base.GetX(), base.GetY(), a.at.GetX(), a.at.GetY()), Pi / 6, 1e-12);
  // 15 off the ray at 50 along: not held.
  EXPECT_EQ(Aided(base.GetX() + along * c - 15 * s, base.GetY() + along * s + 15 * c, &base).aid, PointAid::None);
  // A snap beats polar.
  Line(base.GetX() + 40, base.GetY() + 20, base.GetX() + 100, base.GetY() + 20);
  Aids.runningSnaps = SnapBit(SnapKindEnd);
  // The pointer is only about 2 from the 30 degree ray, so polar would hold it, and the end is
  // about 2.8 away. The snap wins by rank, not by being nearer.
  a = Aided(base.GetX() + 42, base.GetY() + 22, &base);
  EXPECT_EQ(a.aid, PointAid::Snap);
  EXPECT_EQ(a.at.GetX(), base.GetX() + 40);
}

TEST_F(RunningSnaps, GridSnapGivesExactMultiplesOfTheSpacing) {
  Aids.gridSnap = true;
  struct Case {
    double gx, gy;
    P pointer;
    double kx, ky;  // the multiples expected
  } cases[] = {
      {10, 10, {1e6 + 34, 1e6 + 26}, 100003, 100003},
      {0.1, 0.25, {1e6 + 0.33, -1e6 - 0.13}, 10000003, -4000001},
      {2.5, 7, {-3.7, 10.4}, -1, 1},
  };
  for (const Case& c : cases) {
    Aids.gridX = c.gx;
    Aids.gridY = c.gy;
    const AidedPoint a = Aided(c.pointer.x, c.pointer.y);
    EXPECT_EQ(a.aid, PointAid::Grid);
    // The expected value is one multiplication of a whole number by the spacing, compared exactly.
    // For example 1e6 + 0.33 over 0.1 is about 10000003.3, which rounds to 10000003; -1e6 - 0.13
    // over 0.25 is -4000000.52, which rounds to -4000001.
    EXPECT_EQ(a.at.GetX(), c.kx * c.gx);
    EXPECT_EQ(a.at.GetY(), c.ky * c.gy);
  }
}

// In the window: polar holds the band on the ray, and a distance typed
// alone goes exactly that far along it.
TEST_F(RunningSnaps, ATypedDistanceGoesAlongTheHeldRay) {
  // The pointers lie off the rays on purpose. From the first point (100, 100), (140, 138) is at
  // about 43.5 degrees and is held at 45, while (60, 108) goes 40 left and 8 up and is held at
  // 180.
  const struct Case {
    bool polar;
    P pointer;
    const char* tip;
    double degrees;
  } cases[] = {
      {true, {140, 138}, "Polar: ", 45},
      {false, {60, 108}, "Ortho: ", 180},
      {false, {95, 160}, "Ortho: ", 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip + std::to_string(c.degrees));
    if (c.polar) {
      SetPolar(true);
    } else {
      // The row before may have left polar on, so this must also take over from it for the tip to
      // read Ortho.
      SetOrtho(true);
    }
    Aids.polarIncrement = 45;
    Command(IDM_LINE);
    MoveAndClick(100, 100);
    // Kept from before the move, since the tip replaces this prompt line and the line must come
    // back once the point is given.
    const std::string keyboardLine = GetPromptLine(2);
    Move(c.pointer.x, c.pointer.y);
    const std::string tip = GetPromptLine(2);
    EXPECT_EQ(tip.rfind(c.tip, 0), 0u) << tip;
    // Cast to int because to_string of a double would print 45.000000.
    EXPECT_NE(tip.find(" < " + std::to_string(static_cast<int>(c.degrees))), std::string::npos) << tip;
    ASSERT_TRUE(SubmitTypedLine(hMainWnd, "50").ok);
    EXPECT_EQ(GetPromptLine(2), keyboardLine) << "the tip goes with the point";
    const auto* line = static_cast<const LineElem*>(Last());
    ASSERT_EQ(line->GetType(), TypeLine);
    const double x1 = line->GetPosition().GetX(), y1 = line->GetPosition().GetY();
    const double x2 = line->GetEndPoint().GetX(), y2 = line->GetEndPoint().GetY();
    EXPECT_NEAR(Distance(x1, y1, x2, y2), 50.0, 1e-12);
    EXPECT_NEAR(mod2pi(Angle(x1, y1, x2, y2)), c.degrees * Pi / 180, 1e-12);
    if (!c.polar) {
      // Along an axis the point is exact: the other coordinate is kept.
      EXPECT_TRUE(x2 == x1 || y2 == y1);
      // One of the two differences is zero, so their sum is the length itself and can be compared
      // exactly.
      EXPECT_EQ(std::fabs(x2 - x1) + std::fabs(y2 - y1), 50.0);
    }
    Command(IDM_POINT);  // ends the line
  }
}

TEST_F(RunningSnaps, ASnapKeywordTakesItsSnapForOnePoint) {
  Line(0, 0, 100, 0);
  Line(50, -50, 50, 50);
  Line(0, 40, 100, 40);
  Command(IDM_LINE);
  // The crossing (50, 0) is about 3.6 from the typed point, so the line starts there and not at
  // 52,3.
  ASSERT_TRUE(SubmitTypedLine(hMainWnd, "INT 52,3").ok);
  ASSERT_TRUE(SubmitTypedLine(hMainWnd, "mid").ok);
  // The midpoint (50, 40) of the upper line is about 6.7 away, inside the aperture.
  MoveAndClick(56, 43);  // the keyword alone snaps the next click
  const auto* made = static_cast<const LineElem*>(Last());
  ASSERT_EQ(made->GetType(), TypeLine);
  EXPECT_EQ(made->GetPosition().GetX(), 50.0);
  EXPECT_EQ(made->GetPosition().GetY(), 0.0);
  EXPECT_EQ(made->GetEndPoint().GetX(), 50.0);
  EXPECT_EQ(made->GetEndPoint().GetY(), 40.0);
  EXPECT_EQ(OneShotSnap, SnapKindCount) << "spent on one point";
  // No end lies anywhere near this point, so the keyword refuses the input with a message instead
  // of falling back to the typed coordinates.
  const TypedResult none = SubmitTypedLine(hMainWnd, "END 300,300");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "No END snap near 300,300");
}

// The view index, built by the first snap when no redraw has built it,
// finds the very candidates a walk of the figure finds.
TEST_F(RunningSnaps, TheViewIndexFindsWhatAWalkFinds) {
  unsigned seed = 7;
  const auto next = [&seed](double range) {
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence of
    // numbers in each run. The shift drops the low bits, which repeat soonest in such a generator;
    // the result lies from 0 up to but not including the range.
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 100000) / 100000.0 * range;
  };
  for (int i = 0; i < 300; ++i) {
    const double x = next(400), y = next(300);
    switch (i % 4) {
      case 0: Line(x, y, x + next(80) - 40, y + next(80) - 40); break;
      case 1: Arc(x, y, 1 + next(30), next(6), next(6)); break;
      case 2: Circle(x, y, 1 + next(20)); break;
      default: drawing->AddPoint(0, 0, x, y, 1, 1.0); break;
    }
  }
  // With no index from a redraw, the first snap builds it.
  Repaint();
  InvalidateViewIndex();
  const Location from(200, 150);
  SnapCandidate first;
  // Called only for its side effect of building the index; the candidate found is not looked at.
  NearestSnap(drawing, AllSnapKinds, from, 10.0, &from, &first);
  // Without this check the loop could compare one walk with another and pass while the index was
  // never used.
  ASSERT_EQ(view_index::Holding(drawing, drawing->GetCurrFigure()), view_index::Held::FigureAndTexts);
  for (int i = 0; i < 200; ++i) {
    const Location pointer(next(400), next(300));
    SnapCandidate indexed{}, walked{};
    const bool viaIndex = NearestSnap(drawing, AllSnapKinds, pointer, 10.0, &from, &indexed);
    UseViewIndex = false;
    const bool viaWalk = NearestSnap(drawing, AllSnapKinds, pointer, 10.0, &from, &walked);
    // Switched back on before the assertions, because a failed ASSERT leaves the test at once and
    // would leave the index off for later tests.
    UseViewIndex = true;
    ASSERT_EQ(viaIndex, viaWalk) << pointer.GetX() << "," << pointer.GetY();
    if (!viaIndex) continue;
    EXPECT_EQ(indexed.kind, walked.kind);
    EXPECT_EQ(indexed.at.GetX(), walked.at.GetX());
    EXPECT_EQ(indexed.at.GetY(), walked.at.GetY());
  }
}

// The marker and the tracking line come and go by inverting pixels: when the
// input ends, the screen is as it was, whatever was shown meanwhile.
TEST_F(RunningSnaps, MarkersDrawAndEraseWithoutLeavingPixels) {
  Line(20, 20, 300, 200);
  Line(20, 200, 300, 20);
  Circle(160, 110, 60);
  drawing->AddPoint(0, 0, 250, 60, 1, 1.0);
  Repaint();
  Aids.runningSnaps = AllSnapKinds & ~SnapBit(SnapKindNearest);
  // Taken before the command starts; inverting the same pixels twice restores them, so any marker
  // drawn and erased unequally shows up as a difference from this.
  const std::vector<COLORREF> before = Screen();
  SendMessage(hMainWnd, WM_COMMAND, IDM_POINT, 0);
  Pump();
  Move(22, 21);  // an end: the marker shows
  EXPECT_NE(Screen(), before);
  // Passes the shared centre and crossing, two quadrants and the node, then (5, 280) with nothing
  // near it. The last stop is about 4.5 from the end (20, 200), so a marker is still up when the
  // input is cancelled and the cancel has to erase it.
  for (const P& p : std::vector<P>{{160, 111}, {219, 110}, {161, 168}, {250, 61}, {90, 72}, {5, 280}, {24, 198}})
    Move(p.x, p.y);
  DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
  EXPECT_EQ(Screen(), before);
  // The line's band and the polar tracking line too.
  SetPolar(true);
  Command(IDM_LINE);
  MoveAndClick(100, 250);
  // The reference is taken after the first click, since the cancel should take away only what the
  // later moves drew.
  const std::vector<COLORREF> withFirstPoint = Screen();
  // The running snaps are still on: (161, 168) is near the circle's quadrant (160, 170), so the
  // path goes from the band and tracking to a snap and away again.
  for (const P& p : std::vector<P>{{150, 252}, {140, 290}, {200, 200}, {161, 168}, {100, 280}}) Move(p.x, p.y);
  EXPECT_NE(Screen(), withFirstPoint);
  DoCursor(hMainWnd, WM_CANCELINPUT, 0, 0);
  EXPECT_EQ(Screen(), withFirstPoint);
}

}  // namespace
