// Element edits, selection, snapping and undo of the drawing model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clipboard/dwg_mem.h"
#include "commands/document.h"
#include "geometry/cad_math.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Tolerance for values that went through a sine or cosine. Values restored by Undo are compared
// exactly instead, since they are copied back and not computed.
constexpr double kRound = 1e-12;

// What an element was asked to do, and its state at that moment.
struct Event {
  std::string what;
  const DwgElement* element;
  double x;      // first end x
  double width;  // line width
  // Tells in which colour the line would have been painted at that moment.
  bool selected;
  bool operator==(const Event&) const = default;
};

// A line that logs its drawing and erasing instead of painting.
class LoggedLine : public LineElem {
 public:
  // The log belongs to the test fixture and must outlive the line, which keeps only a pointer to
  // it.
  LoggedLine(std::vector<Event>* log, double x1, double y1, double x2, double y2, double width = 0.0)
      : LineElem(TypeLine, 0, RGB(0, 0, 255), x1, y1, 0, width, x2, y2), log_(log) {}
  void Draw(Drawing*) override { Log("draw"); }
  void Erase(Drawing*) override { Log("erase"); }

 private:
  // Position, width and selection are copied at the time of the call, so an entry still shows the
  // old state after the line has changed.
  void Log(const char* what) { log_->push_back({what, this, GetPosition().GetX(), GetLineWidth(), GetSelect() != 0}); }
  std::vector<Event>* log_;
};

// One undo record as a test sees it.
struct Rec {
  // The code names the field that was changed. One field can have two codes: a point's size is
  // recorded as FieldScaledSize by a scaling and as FieldPointSize by a size change.
  int code;
  const Element* element;
  double value;  // the old value read back as a double
  bool operator==(const Rec&) const = default;
};

// Tests here call the drawing model directly, without menu or dialogs. A typical test adds
// elements, selects them with a box, makes an edit, and then compares three things: the elements'
// fields, the number of undo steps and the records in the newest step. A second undo then has to
// lead back exactly.
class Edits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store must exist before the drawing, which takes its memory from it. The arguments are
    // the size of a block in bytes and the number of blocks.
    ASSERT_EQ(InitMem(51200, 100), 1);
    drawing_ = NewDrawing();
    ASSERT_NE(drawing_, nullptr);
    savedScale_ = WinScale;
    WinScale = 0.1;  // the pick box is then one world unit wide
  }
  void TearDown() override {
    WinScale = savedScale_;
    // The drawing's elements live in the store, so the drawing goes first and the store after it.
    delete drawing_;
    // A memory limit is global and must not carry over into the next test.
    SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
    FreeMem();
  }

  Group* Main() { return drawing_->GetCurrFigure(); }

  // The element most recently added to the figure.
  template <typename T>
  T* Last() {
    // New elements go to the end of the figure, so the last one reached is the newest. The cast is
    // unchecked: the caller has to name the type that was just added, and an empty figure gives
    // null.
    Element* last = nullptr;
    for (Element* e = Main()->GetFirstElement(); e; e = Main()->GetNextElement()) last = e;
    return static_cast<T*>(last);
  }
  LineElem* AddLine(double x1, double y1, double x2, double y2) {
    EXPECT_EQ(drawing_->AddLine(0, RGB(0, 0, 255), x1, y1, 0, 0.0, x2, y2), 1);
    return Last<LineElem>();
  }
  LoggedLine* AddLogged(double x1, double y1, double x2, double y2, double width = 0.0) {
    // Put into the figure directly, because Drawing::AddLine would make a plain LineElem that does
    // not log.
    auto* line = new LoggedLine(&log_, x1, y1, x2, y2, width);
    EXPECT_EQ(Main()->AddElement(line), 1);
    return line;
  }

  // Two logged lines, both selected, with nothing logged yet.
  struct Lines {
    LoggedLine* a;
    LoggedLine* b;
  };
  Lines TwoSelectedLines(double widthA = 0.0, double widthB = 0.0) {
    // Initialisers in braces run from left to right, so a is added before b and comes first in
    // figure order. The expected logs rely on that.
    Lines lines{AddLogged(0, 0, 1, 0, widthA), AddLogged(0, 1, 1, 1, widthB)};
    EXPECT_EQ(SelectAll(), 1);
    log_.clear();
    return lines;
  }

  // Follows the steps backwards from the current one. An undone step is no longer reached from
  // there, so the count falls by one with each Undo.
  int Steps() {
    int steps = 0;
    for (Group* g = drawing_->GetCurrEdit(); g; g = g->GetPrevGroup()) ++steps;
    return steps;
  }
  // The records of the newest step, in the order in which they were made; empty when there is no
  // step at all.
  std::vector<Rec> Records() {
    std::vector<Rec> records;
    Group* edit = drawing_->GetCurrEdit();
    if (!edit) return records;
    for (Element* e = edit->GetFirstElement(); e; e = edit->GetNextElement()) {
      auto* record = static_cast<EditElem*>(e);
      double value = 0.0;
      record->OldValue.GetVal(&value);
      // Flags are stored as a char and are read through a char, then widened, so that a single
      // double can hold the value of each kind of record.
      if (record->OldValue.GetValueType() == Value::Char) {
        char flags = 0;
        record->OldValue.GetVal(&flags);
        value = flags;
      }
      records.push_back({record->GetType(), record->GetElementChanged(), value});
    }
    return records;
  }
  // Selects with a box around the whole working area.
  int SelectAll() {
    // The box must cover everything a test adds. The result is 1 when something was selected and 0
    // otherwise, for example when the elements are deleted.
    Location c1(-100, -100), c2(100, 100);
    return drawing_->SelectElement(&c1, &c2);
  }

  Drawing* drawing_ = nullptr;
  std::vector<Event> log_;
  // WinScale is a global of the renderer, so the value found at the start is put back at the end.
  double savedScale_ = 0.0;
};

// ---- Picking by box ----

TEST_F(Edits, SelectTouchesByEndsEdgesAndCurves) {
  LineElem line(TypeLine, 0, 0, 0, 0, 0, 0, 10, 0);
  LineElem vertical(TypeLine, 0, 0, 5, -10, 0, 0, 5, 10);
  CircleElem circle(TypeCircle, 0, 0, 0, 0, 0, 0, 5);
  // A quarter circle of radius 1 has its middle at about 0.707, 0.707, which is inside the box
  // from 0.6 to 0.8. The mirrored box lies on the full circle but off the arc.
  ArcElem quarter(TypeArc, 0, 0, 0, 0, 0, 0, 0, pi / 2.0, 1);
  // The start angle is larger than the end angle, so the arc runs counter-clockwise through 0: it
  // contains the point 1, 0 but not -1, 0.
  ArcElem acrossZero(TypeArc, 0, 0, 0, 0, 0, 0, 3.0 * pi / 2.0, pi / 2.0, 1);
  PointElem point(TypePoint, 0, 0, 2, 3, 1, 0.5);
  // Edges count as inside, and the two corners may come in any order, so Select must sort them
  // itself. A box strictly inside a circle touches nothing, since only the curve counts.
  struct Case {
    const char* name;
    DwgElement* element;
    Location c1, c2;
    int expected;
  } cases[] = {
      {"line crossing the box, no end inside", &line, {4, -1}, {6, 1}, 1},
      {"line beside the box", &line, {4, 1}, {6, 2}, 0},
      {"line end inside", &line, {9, -1}, {11, 1}, 1},
      {"line end on the box's edge", &line, {10, 0}, {12, 3}, 1},
      {"corners in the other order", &line, {6, 1}, {4, -1}, 1},
      {"corners on the other diagonal", &line, {4, 1}, {6, -1}, 1},
      {"vertical line through the box", &vertical, {4, -1}, {6, 1}, 1},
      {"box wholly inside the circle", &circle, {-1, -1}, {1, 1}, 0},
      {"circle wholly inside the box", &circle, {-10, -10}, {10, 10}, 1},
      {"box over the circle's left side", &circle, {-6, -1}, {-4, 1}, 1},
      {"box over the circle's top", &circle, {-1, 4}, {1, 6}, 1},
      {"box outside the circle", &circle, {6, 6}, {8, 8}, 0},
      {"box over the middle of the arc", &quarter, {0.6, 0.6}, {0.8, 0.8}, 1},
      {"box over the circle where the arc is not", &quarter, {-0.8, -0.8}, {-0.6, -0.6}, 0},
      {"box over the arc's end point", &quarter, {-0.1, 0.9}, {0.1, 1.1}, 1},
      {"box inside the arc's circle", &quarter, {-0.2, -0.2}, {0.2, 0.2}, 0},
      {"arc across zero, at angle zero", &acrossZero, {0.9, -0.1}, {1.1, 0.1}, 1},
      {"arc across zero, at angle pi", &acrossZero, {-1.1, -0.1}, {-0.9, 0.1}, 0},
      {"point inside", &point, {0, 0}, {5, 5}, 1},
      {"point on a corner", &point, {2, 3}, {5, 5}, 1},
      {"point outside", &point, {2.1, 0}, {5, 5}, 0},
  };
  for (Case& c : cases) EXPECT_EQ(c.element->Select(drawing_, &c.c1, &c.c2), c.expected) << c.name;

  // A deleted element is never touched.
  Location c1(-10, -10), c2(10, 10);
  // This box touches all four elements while they are live, so a result of 0 can come only from
  // the deletion.
  for (DwgElement* e : std::initializer_list<DwgElement*>{&line, &circle, &quarter, &point}) {
    e->SetDelete();
    EXPECT_EQ(e->Select(drawing_, &c1, &c2), 0) << e->GetType();
  }
}

// ---- Transforms and their records ----

TEST_F(Edits, RotateRecordsOldValuesFirst) {
  ASSERT_EQ(drawing_->AddArc(0, 0, 2, 3, 0, 0, 0, pi / 2.0, 1), 1);
  auto* arc = Last<ArcElem>();
  ASSERT_EQ(drawing_->AddLine(0, 0, 1, 0, 0, 0, 3, 0), 1);
  auto* line = Last<LineElem>();
  ASSERT_EQ(drawing_->AddText(0, 0, 4, 0, -1, 0.1, pi / 4.0, 0.25, 0, "t"), 1);
  auto* text = Last<TextElem>();
  ASSERT_EQ(drawing_->AddPoint(0, 0, 5, 5, 1, 1), 1);
  auto* point = Last<PointElem>();
  ASSERT_EQ(SelectAll(), 1);
  int before = Steps();

  // Half a turn about 2, 3 takes x, y to 4 - x, 6 - y: the line's ends 1, 0 and 3, 0 become 3, 6
  // and 1, 6, and the point 5, 5 becomes -1, 1.
  drawing_->RotateSelection(2, 3, 180.0);  // degrees
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_NEAR(arc->GetStartAngle(), pi, kRound);
  EXPECT_NEAR(arc->GetEndAngle(), 3.0 * pi / 2.0, kRound);
  EXPECT_NEAR(arc->GetPosition().GetX(), 2, kRound);
  EXPECT_NEAR(line->GetPosition().GetX(), 3, kRound);
  EXPECT_NEAR(line->GetPosition().GetY(), 6, kRound);
  EXPECT_NEAR(line->GetEndPoint().GetX(), 1, kRound);
  EXPECT_NEAR(text->GetTextAngle(), 5.0 * pi / 4.0, kRound);
  EXPECT_EQ(text->GetTextOrient(), 0.25);  // not turned
  EXPECT_NEAR(point->GetPosition().GetX(), -1, kRound);
  EXPECT_NEAR(point->GetPosition().GetY(), 1, kRound);
  // Elements come in figure order and their fields in a fixed order. The arc's centre is recorded
  // although it is the rotation point and does not move; the text's orientation is not, because
  // rotating leaves it alone.
  EXPECT_EQ(Records(), (std::vector<Rec>{
                           {DwgElement::FieldX, arc, 2},
                           {DwgElement::FieldY, arc, 3},
                           {ArcElem::FieldStartAngle, arc, 0},
                           {ArcElem::FieldEndAngle, arc, pi / 2.0},
                           {DwgElement::FieldX, line, 1},
                           {DwgElement::FieldY, line, 0},
                           {LineElem::FieldEndX, line, 3},
                           {LineElem::FieldEndY, line, 0},
                           {DwgElement::FieldX, text, 4},
                           {DwgElement::FieldY, text, 0},
                           {TextElem::FieldTextAngle, text, pi / 4.0},
                           {DwgElement::FieldX, point, 5},
                           {DwgElement::FieldY, point, 5},
                       }));
  // The checks after this are exact. Turning back by 180 degrees could leave rounding errors, but
  // Undo puts the recorded values back.
  EXPECT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(arc->GetStartAngle(), 0.0);
  EXPECT_EQ(arc->GetEndAngle(), pi / 2.0);
  EXPECT_EQ(line->GetPosition().GetX(), 1.0);
  EXPECT_EQ(line->GetEndPoint().GetX(), 3.0);
  EXPECT_EQ(text->GetTextAngle(), pi / 4.0);
  EXPECT_EQ(point->GetPosition().GetY(), 5.0);
  EXPECT_EQ(Steps(), before);
}

TEST_F(Edits, ScaleTakesTheFactorAndKeepsAnglesAndWidths) {
  ASSERT_EQ(drawing_->AddCircle(0, 0, 3, 0, 0, 0.5, 2), 1);
  auto* circle = Last<CircleElem>();
  ASSERT_EQ(drawing_->AddArc(0, 0, 2, 0, 0, 0.5, 0.5, 1.5, 1), 1);
  auto* arc = Last<ArcElem>();
  ASSERT_EQ(drawing_->AddLine(0, 0, 1, 1, 0, 0.5, 3, 2), 1);
  auto* line = Last<LineElem>();
  ASSERT_EQ(drawing_->AddText(0, 0, 2, 2, -1, 0.1, 0, 0, 0, "t"), 1);
  auto* text = Last<TextElem>();
  ASSERT_EQ(drawing_->AddPoint(0, 0, 1, 0, 1, 0.25), 1);
  auto* point = Last<PointElem>();
  ASSERT_EQ(SelectAll(), 1);

  // Coordinates are stretched from the base point 1, 0: the circle's centre at 3 goes to 1 + 2 * 2
  // = 5, and the line's end 3, 2 goes to 5, 4. Radii, the text height and the point size double as
  // well.
  drawing_->ScaleSelection(1, 0, 2.0);
  EXPECT_EQ(circle->GetPosition().GetX(), 5.0);
  EXPECT_EQ(circle->GetPosition().GetY(), 0.0);
  EXPECT_EQ(circle->GetRadius(), 4.0);
  EXPECT_EQ(circle->GetLineWidth(), 0.5);
  EXPECT_EQ(arc->GetRadius(), 2.0);
  EXPECT_EQ(arc->GetStartAngle(), 0.5);
  EXPECT_EQ(arc->GetEndAngle(), 1.5);
  EXPECT_EQ(line->GetEndPoint().GetX(), 5.0);
  EXPECT_EQ(line->GetEndPoint().GetY(), 4.0);
  EXPECT_EQ(line->GetLineWidth(), 0.5);
  EXPECT_EQ(text->GetTextHgt(), 0.2);
  EXPECT_EQ(point->GetPointSize(), 0.5);
  EXPECT_EQ(point->GetPosition().GetX(), 1.0);  // at the base point
  // Angles and line widths have no record here, since scaling does not change them. The point sits
  // on the base point, yet its position is recorded like the others.
  EXPECT_EQ(Records(), (std::vector<Rec>{
                           {DwgElement::FieldX, circle, 3},
                           {DwgElement::FieldY, circle, 0},
                           {CircleElem::FieldRadius, circle, 2},
                           {DwgElement::FieldX, arc, 2},
                           {DwgElement::FieldY, arc, 0},
                           {ArcElem::FieldRadius, arc, 1},
                           {DwgElement::FieldX, line, 1},
                           {DwgElement::FieldY, line, 1},
                           {LineElem::FieldEndX, line, 3},
                           {LineElem::FieldEndY, line, 2},
                           {DwgElement::FieldX, text, 2},
                           {DwgElement::FieldY, text, 2},
                           {TextElem::FieldTextHgt, text, 0.1},
                           {DwgElement::FieldX, point, 1},
                           {DwgElement::FieldY, point, 0},
                           {PointElem::FieldScaledSize, point, 0.25},
                       }));
  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(circle->GetPosition().GetX(), 3.0);
  EXPECT_EQ(circle->GetRadius(), 2.0);
  EXPECT_EQ(arc->GetRadius(), 1.0);
  EXPECT_EQ(line->GetEndPoint().GetY(), 2.0);
  EXPECT_EQ(text->GetTextHgt(), 0.1);
  EXPECT_EQ(point->GetPointSize(), 0.25);  // code 3 restores the size too
}

TEST_F(Edits, TwoMovesAndOneUndo) {
  LineElem* line = AddLine(0, 0, 10, 0);
  ASSERT_EQ(drawing_->AddPoint(0, 0, 1, 1, 1, 1), 1);
  auto* point = Last<PointElem>();
  ASSERT_EQ(SelectAll(), 1);
  int before = Steps();
  drawing_->MoveSelection(2, 3);
  EXPECT_EQ(Records(), (std::vector<Rec>{{DwgElement::FieldX, line, 0},
                                         {DwgElement::FieldY, line, 0},
                                         {LineElem::FieldEndX, line, 10},
                                         {LineElem::FieldEndY, line, 0},
                                         {DwgElement::FieldX, point, 1},
                                         {DwgElement::FieldY, point, 1}}));
  // The moves add up: the line's far end goes from 10 to 12 and then to 17. Undo takes back just
  // the second move and leaves 12, 3.
  drawing_->MoveSelection(5, 5);
  EXPECT_EQ(Steps(), before + 2);
  EXPECT_EQ(line->GetEndPoint().GetX(), 17.0);
  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(line->GetPosition().GetX(), 2.0);
  EXPECT_EQ(line->GetPosition().GetY(), 3.0);
  EXPECT_EQ(line->GetEndPoint().GetX(), 12.0);
  EXPECT_EQ(line->GetEndPoint().GetY(), 3.0);
  EXPECT_EQ(point->GetPosition().GetX(), 3.0);
  EXPECT_EQ(point->GetPosition().GetY(), 4.0);
  EXPECT_EQ(Steps(), before + 1);
  // Moving keeps the selection.
  EXPECT_NE(line->GetSelect(), 0);
  EXPECT_EQ(drawing_->SelectionAvail(), 1);
}

TEST_F(Edits, TransformsEraseBeforeAndDrawAfter) {
  auto [a, b] = TwoSelectedLines();
  drawing_->MoveSelection(5, 0);
  // Each line is erased at its old place, x 0, and drawn at the new one, x 5, before the next line
  // is handled. Erasing after the change would miss the old picture.
  EXPECT_EQ(log_,
            (std::vector<Event>{
                {"erase", a, 0, 0, true}, {"draw", a, 5, 0, true}, {"erase", b, 0, 0, true}, {"draw", b, 5, 0, true}}));
}

// ---- Changes ----

TEST_F(Edits, ChangesRecordTheirCodeAndUndo) {
  ASSERT_EQ(drawing_->AddLine(0, RGB(1, 1, 1), 0, 0, 0, 0.5, 1, 1), 1);
  auto* line = Last<LineElem>();
  ASSERT_EQ(drawing_->AddArc(0, RGB(1, 1, 1), 0, 0, 0, 0.5, 0, 1, 1), 1);
  auto* arc = Last<ArcElem>();
  ASSERT_EQ(drawing_->AddCircle(0, RGB(1, 1, 1), 0, 0, 0, 0.5, 1), 1);
  auto* circle = Last<CircleElem>();
  ASSERT_EQ(drawing_->AddText(0, RGB(1, 1, 1), 0, 0, -1, 0.1, 0.5, 0.5, 0, "t"), 1);
  auto* text = Last<TextElem>();
  ASSERT_EQ(drawing_->AddPoint(0, RGB(1, 1, 1), 0, 0, 1, 0.5), 1);
  auto* point = Last<PointElem>();
  ASSERT_EQ(SelectAll(), 1);

  // One element of each kind is selected, so the expected records also show which kinds a property
  // must skip. PropTextFont covers three fields: the called method decides whether colour, font
  // index or height is changed.
  struct Case {
    const char* name;
    // The lambdas capture nothing and so convert to plain function pointers; the drawing is passed
    // in.
    void (*change)(Drawing*);
    std::vector<Rec> records;
  } cases[] = {
      {"line colour",
       [](Drawing* d) { d->ChangeColor(PropLineColor, RGB(9, 9, 9)); },
       {{LineElem::FieldColor, line, 0x010101},
        {ArcElem::FieldColor, arc, 0x010101},
        {CircleElem::FieldColor, circle, 0x010101}}},
      {"line type",
       [](Drawing* d) { d->ChangeType(PropLineType, 3); },
       {{LineElem::FieldLineType, line, 0}, {ArcElem::FieldLineType, arc, 0}, {CircleElem::FieldLineType, circle, 0}}},
      {"line width",
       [](Drawing* d) { d->ChangeSize(PropLineWidth, 2.0); },
       {{LineElem::FieldLineWidth, line, 0.5},
        {ArcElem::FieldLineWidth, arc, 0.5},
        {CircleElem::FieldLineWidth, circle, 0.5}}},
      {"text colour",
       [](Drawing* d) { d->ChangeColor(PropTextFont, RGB(9, 9, 9)); },
       {{TextElem::FieldColor, text, 0x010101}}},
      {"text font", [](Drawing* d) { d->ChangeType(PropTextFont, 2); }, {{TextElem::FieldFontIndex, text, -1}}},
      {"text height", [](Drawing* d) { d->ChangeSize(PropTextFont, 0.3); }, {{TextElem::FieldTextHgt, text, 0.1}}},
      {"text angle", [](Drawing* d) { d->ChangeTextAngle(2.0); }, {{TextElem::FieldTextAngle, text, 0.5}}},
      {"text orientation", [](Drawing* d) { d->ChangeTextOrient(2.0); }, {{TextElem::FieldTextOrient, text, 0.5}}},
      {"text alignment", [](Drawing* d) { d->ChangeTextJust(6 | 24); }, {{TextElem::FieldTextJust, text, 0}}},
      {"point colour",
       [](Drawing* d) { d->ChangeColor(PropPointColor, RGB(9, 9, 9)); },
       {{PointElem::FieldColor, point, 0x010101}}},
      {"point type", [](Drawing* d) { d->ChangeType(PropPointType, 4); }, {{PointElem::FieldPointType, point, 1}}},
      {"point size", [](Drawing* d) { d->ChangeSize(PropPointSize, 2.0); }, {{PointElem::FieldPointSize, point, 0.5}}},
  };
  for (const Case& c : cases) {
    int before = Steps();
    c.change(drawing_);
    EXPECT_EQ(Steps(), before + 1) << c.name;
    EXPECT_EQ(Records(), c.records) << c.name;
    // Undo also prepares the next case, which expects the original values as its old values.
    ASSERT_EQ(drawing_->Undo(), 1);
    EXPECT_EQ(Steps(), before) << c.name;
  }
  // Every field is back as it was.
  EXPECT_EQ(line->GetColor(), RGB(1, 1, 1));
  EXPECT_EQ(arc->GetLineWidth(), 0.5);
  EXPECT_EQ(circle->GetLineWidth(), 0.5);
  EXPECT_EQ(circle->GetLineType(), 0);
  EXPECT_EQ(text->GetFontIndex(), -1);
  EXPECT_EQ(text->GetTextJust(), 0u);
  EXPECT_EQ(text->GetTextOrient(), 0.5);
  EXPECT_EQ(point->GetPointType(), 1);
  EXPECT_EQ(point->GetPointSize(), 0.5);
}

TEST_F(Edits, ChangeToTheValueEveryElementHasLeavesNoStep) {
  ASSERT_EQ(drawing_->AddLine(0, RGB(1, 2, 3), 0, 0, 2, 0.5, 1, 1), 1);
  ASSERT_EQ(drawing_->AddCircle(0, RGB(1, 2, 3), 0, 0, 2, 0.5, 1), 1);
  ASSERT_EQ(drawing_->AddPoint(0, RGB(1, 2, 3), 0, 0, 1, 0.5), 1);
  ASSERT_EQ(SelectAll(), 1);
  int before = Steps();
  // The line and circle share colour, type and width, so setting the same value again changes
  // neither. The other cases name a property that no selected element has. Both must end without
  // an empty step in the undo chain.
  struct Case {
    const char* name;
    void (*change)(Drawing*);
  } cases[] = {
      {"same line colour", [](Drawing* d) { d->ChangeColor(PropLineColor, RGB(1, 2, 3)); }},
      {"same line type", [](Drawing* d) { d->ChangeType(PropLineType, 2); }},
      {"type equal in 16 bits", [](Drawing* d) { d->ChangeType(PropLineType, 0x10000 + 2); }},
      {"same width", [](Drawing* d) { d->ChangeSize(PropLineWidth, 0.5); }},
      {"text property, no text selected", [](Drawing* d) { d->ChangeSize(PropTextFont, 9.0); }},
      {"text angle, no text selected", [](Drawing* d) { d->ChangeTextAngle(1.0); }},
      {"no such property", [](Drawing* d) { d->ChangeColor(PropTextAngle, RGB(9, 9, 9)); }},
      {"unknown property", [](Drawing* d) { d->ChangeSize(999, 9.0); }},
  };
  // No Undo is needed between the cases, because none of them may add a step.
  for (const Case& c : cases) {
    c.change(drawing_);
    EXPECT_EQ(Steps(), before) << c.name;
  }
}

TEST_F(Edits, ChangeComparesExactly) {
  ASSERT_EQ(drawing_->AddLine(0, RGB(1, 2, 3), 0, 0, 0, 1.0, 1, 1), 1);
  auto* line = Last<LineElem>();
  double nearlyOne = 1.0 + 2.220446049250313e-16;  // Equal to 1 within the tolerance
  // The change methods return 1 when they changed something and 0 when the value was already the
  // same. Here the widths differ by the smallest step above 1.0, and that must count as a change.
  EXPECT_EQ(line->ChangeLineWidth(drawing_, nearlyOne), 1);
  EXPECT_EQ(line->GetLineWidth(), nearlyOne);
  // The added bit lies above the three colour bytes, so red, green and blue stay the same and only
  // a comparison of the whole number sees the difference.
  EXPECT_EQ(line->ChangeLineColor(drawing_, RGB(1, 2, 3) | 0x01000000u), 1);  // all 32 bits count
  EXPECT_EQ(line->ChangeLineType(drawing_, 0x10000), 0);                      // 16 bits only
  ASSERT_EQ(drawing_->AddText(0, 0, 0, 0, -1, 0.1, 0, 0, 0, "t"), 1);
  auto* text = Last<TextElem>();
  EXPECT_EQ(text->ChangeTextAngle(drawing_, 7.0), 1);
  EXPECT_EQ(text->GetTextAngle(), 7.0);  // stored as given, not within one turn
  EXPECT_EQ(text->ChangeTextOrient(drawing_, -1.0), 1);
  EXPECT_EQ(text->GetTextOrient(), -1.0);
}

TEST_F(Edits, ChangeErasesTheOldLookAndDrawsOnlyWhatChanged) {
  auto [thick, thin] = TwoSelectedLines(3.0, 1.0);
  // The thin line already has width 1.0, so it is neither erased nor drawn and does not appear in
  // the log.
  drawing_->ChangeSize(PropLineWidth, 1.0);
  EXPECT_EQ(log_, (std::vector<Event>{{"erase", thick, 0, 3.0, true}, {"draw", thick, 0, 1.0, true}}));
  EXPECT_EQ(thin->GetLineWidth(), 1.0);
  // Undo erases the changed line as it is now and draws it as it was.
  log_.clear();
  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(log_, (std::vector<Event>{{"erase", thick, 0, 1.0, true}, {"draw", thick, 0, 3.0, true}}));
}

TEST_F(Edits, SetParmRestoresWholeFlagsAndIgnoresUnknownCodes) {
  PointElem point(TypePoint, 0, RGB(1, 2, 3), 1, 2, 3, 0.5);
  point.SetSelect();
  point.SetDelete();
  // A flags record carries the whole byte, not a single flag: an old value of 0 clears the
  // selection and the deletion together.
  EditElem flags(DwgElement::FieldFlags, &point);
  flags.OldValue.SetVal(static_cast<char>(0));
  EXPECT_EQ(point.SetParm(&flags), 1);
  EXPECT_EQ(point.GetSelect(), 0);
  EXPECT_EQ(point.GetDelete(), 0);
  // None of these codes names a field of a point. SetParm still reports success, so an Undo would
  // not stop at such a record.
  for (int code : {7, 8, 9, -1}) {
    EditElem unknown(code, &point);
    // No field of the point holds 99, so a value that ended up in the wrong place would be noticed
    // below.
    unknown.OldValue.SetVal(99.0);
    EXPECT_EQ(point.SetParm(&unknown), 1) << code;
  }
  EXPECT_EQ(point.GetPosition().GetX(), 1.0);
  EXPECT_EQ(point.GetPosition().GetY(), 2.0);
  EXPECT_EQ(point.GetPointSize(), 0.5);
  EXPECT_EQ(point.GetPointType(), 3);
  EXPECT_EQ(point.GetColor(), RGB(1, 2, 3));
}

// ---- Snapping ----

TEST_F(Edits, ElementsOfferTheirSnapPoints) {
  LineElem line(TypeLine, 0, 0, 0, 0, 0, 0, 10, 4);
  // With radius 2 the ends lie at 2, 0 and 0, 2. The second is computed from a cosine that is only
  // nearly 0, hence the tolerance in the loop.
  ArcElem arc(TypeArc, 0, 0, 0, 0, 0, 0, 0, pi / 2.0, 2);
  CircleElem circle(TypeCircle, 0, 0, 3, 4, 0, 0, 1);
  PointElem point(TypePoint, 0, 0, 7, 8, 1, 1);
  TextElem text(TypeText, 0, 0, 1, 1, -1, 0.1, 0, 0, 0, "t");
  // The cases show the modes: 102 asks for an end, 103 for a midpoint or centre, 104 for a point.
  // When an element has nothing to offer, the result is 0 and the coordinates must stay as passed
  // in. At equal distance the second end wins.
  struct Case {
    const char* name;
    DwgElement* element;
    int mode;
    double x, y;
    int expected;
    double sx, sy;
  } cases[] = {
      {"line end nearer the first", &line, 102, 1, 1, 1, 0, 0},
      {"line end nearer the second", &line, 102, 9, 3, 1, 10, 4},
      {"line midway goes to the second end", &line, 102, 5, 2, 1, 10, 4},
      {"line midpoint", &line, 103, 0, 0, 1, 5, 2},
      {"line has no point", &line, 104, 1, 1, 0, 1, 1},
      {"arc start nearer", &arc, 102, 1.5, 0.5, 1, 2, 0},
      {"arc end nearer", &arc, 102, 0.5, 1.5, 1, 0, 2},
      {"arc ends equally near go to the end", &arc, 102, 0, 0, 1, 0, 2},
      {"arc centre", &arc, 103, 1, 1, 1, 0, 0},
      {"arc has no point", &arc, 104, 1, 1, 0, 1, 1},
      {"circle centre", &circle, 103, 0, 0, 1, 3, 4},
      {"circle has no end", &circle, 102, 0, 0, 0, 0, 0},
      {"point", &point, 104, 6, 6, 1, 7, 8},
      {"point has no end", &point, 102, 6, 6, 0, 6, 6},
      {"text never snaps", &text, 103, 2, 2, 0, 2, 2},
  };
  for (const Case& c : cases) {
    // Snap overwrites its arguments, so copies are passed and the case keeps its input for the
    // messages.
    double x = c.x, y = c.y;
    EXPECT_EQ(c.element->Snap(c.mode, &x, &y), c.expected) << c.name;
    EXPECT_NEAR(x, c.sx, kRound) << c.name;
    EXPECT_NEAR(y, c.sy, kRound) << c.name;
  }
}

TEST_F(Edits, ElemSnapAsksOnlyTheFirstTouchedElement) {
  AddLine(-5, 0, 5, 0);
  ASSERT_EQ(drawing_->AddPoint(0, 0, 0, 0, 1, 1), 1);
  // The line comes first and offers no point: nothing snaps.
  double x = 0.1, y = 0.1;
  // The pick box around 0.1, 0.1 touches both the line and the point, but only the first element
  // in figure order is asked. The search does not go on to the point.
  EXPECT_EQ(drawing_->ElemSnap(104, &x, &y), 0);
  EXPECT_EQ(x, 0.1);
  EXPECT_EQ(y, 0.1);
  // It does offer its ends.
  EXPECT_EQ(drawing_->ElemSnap(102, &x, &y), 1);
  // The end at 5 is 4.9 away in x, the one at -5 is 5.1. Both lie far outside the pick box, which
  // selects the element and does not limit the distance to the snap point.
  EXPECT_EQ(x, 5.0);

  // With the point first, the point snaps.
  delete drawing_;
  // The store is set up again for a new drawing with the elements in reverse order; the old
  // drawing had to be deleted before that.
  ASSERT_EQ(InitMem(51200, 100), 1);
  drawing_ = NewDrawing();
  ASSERT_EQ(drawing_->AddPoint(0, 0, 0, 0, 1, 1), 1);
  AddLine(-5, 0, 5, 0);
  x = 0.1, y = 0.1;
  EXPECT_EQ(drawing_->ElemSnap(104, &x, &y), 1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
}

TEST_F(Edits, ElemSnapUsesThePickApertureAndSkipsDeleted) {
  ASSERT_EQ(drawing_->AddPoint(0, 0, 0, 0, 1, 1), 1);
  auto* point = Last<PointElem>();
  // The aperture is 10 logical units, half of it 0.5 world units here.
  struct Case {
    double x, y;
    int expected;
  } cases[] = {{0.5, 0.5, 1}, {-0.5, 0.0, 1}, {0.51, 0.0, 0}, {0.0, -0.6, 0}};
  // The edge of the aperture belongs to it: a distance of 0.5 still snaps, while 0.51 does not.
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    EXPECT_EQ(drawing_->ElemSnap(104, &x, &y), c.expected) << c.x << "," << c.y;
  }
  point->SetDelete();
  double x = 0.1, y = 0.1;
  EXPECT_EQ(drawing_->ElemSnap(104, &x, &y), 0);
  // The hourglass shown meanwhile is taken down again.
  HCURSOR cross = LoadCursor(0, IDC_CROSS);
  // A cursor is set on purpose, so that the check can tell whether ElemSnap puts back the one it
  // found.
  SetCursor(cross);
  drawing_->ElemSnap(104, &x, &y);
  EXPECT_EQ(GetCursor(), cross);
}

// ---- Selection ----

TEST_F(Edits, EachBoxReplacesTheSelection) {
  LineElem* left = AddLine(0, 0, 1, 0);
  LineElem* right = AddLine(5, 0, 6, 0);
  ASSERT_EQ(drawing_->AddCircle(0, 0, 20, 20, 0, 0, 1), 1);
  auto* far = Last<CircleElem>();
  // The box reaches both lines but not the circle around 20, 20.
  Location c1(-1, -1), c2(7, 1);
  ASSERT_EQ(drawing_->SelectElement(&c1, &c2), 1);
  Group* selection = drawing_->GetSelection();
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->IsName("SELECT"));
  EXPECT_EQ(selection->GetFirstElement(), left);  // figure order
  EXPECT_EQ(selection->GetNextElement(), right);
  EXPECT_EQ(selection->GetNextElement(), nullptr);
  EXPECT_NE(left->GetSelect(), 0);
  EXPECT_EQ(far->GetSelect(), 0);
  // The size of the selection is the sum over its elements: 51 for each line here, and 43 for the
  // circle selected next.
  EXPECT_EQ(drawing_->SelectionSize(), 51 + 51);

  Location d1(19, 19), d2(22, 22);
  ASSERT_EQ(drawing_->SelectElement(&d1, &d2), 1);
  EXPECT_EQ(left->GetSelect(), 0);
  EXPECT_NE(far->GetSelect(), 0);
  EXPECT_EQ(drawing_->GetSelection()->NumElements(), 1);
  EXPECT_EQ(drawing_->SelectionSize(), 43);

  // A box that touches nothing leaves no selection at all.
  Location e1(50, 50), e2(60, 60);
  // The previous selection is gone even though the new box found nothing, and the circle's flag is
  // cleared with it.
  EXPECT_EQ(drawing_->SelectElement(&e1, &e2), 0);
  EXPECT_EQ(drawing_->SelectionAvail(), 0);
  EXPECT_EQ(drawing_->GetSelection(), nullptr);
  EXPECT_EQ(far->GetSelect(), 0);
  EXPECT_EQ(drawing_->SelectionSize(), 0);
}

TEST_F(Edits, ClearSelectionRedrawsInOwnColour) {
  auto [a, b] = TwoSelectedLines();
  drawing_->ClearSelection();
  // The log shows the selection flag already off when the lines are drawn. Clearing it after the
  // drawing would leave them on screen in the selection colour.
  EXPECT_EQ(log_, (std::vector<Event>{{"draw", a, 0, 0, false}, {"draw", b, 0, 0, false}}));
  EXPECT_EQ(drawing_->SelectionAvail(), 0);
  log_.clear();
  drawing_->ClearSelection();  // nothing selected: nothing happens
  drawing_->EraseSelection();
  EXPECT_TRUE(log_.empty());
  // Edits without a selection do nothing and leave no step.
  int before = Steps();
  drawing_->MoveSelection(1, 1);
  drawing_->DeleteSelection();
  drawing_->ChangeSize(PropLineWidth, 5.0);
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(a->GetPosition().GetX(), 0.0);
}

TEST_F(Edits, DeleteThreeAndUndoBringsThemBackUnselected) {
  LineElem* line = AddLine(0, 0, 1, 0);
  ASSERT_EQ(drawing_->AddCircle(0, 0, 3, 0, 0, 0, 1), 1);
  auto* circle = Last<CircleElem>();
  ASSERT_EQ(drawing_->AddPoint(0, 0, 5, 0, 1, 1), 1);
  auto* point = Last<PointElem>();
  ASSERT_EQ(SelectAll(), 1);
  int before = Steps();
  drawing_->DeleteSelection();
  EXPECT_EQ(Steps(), before + 1);
  // The old flags are recorded as 0, without the selection, although the elements were selected
  // when the edit began. That is why Undo brings them back unselected.
  EXPECT_EQ(Records(), (std::vector<Rec>{{DwgElement::FieldFlags, line, 0},
                                         {DwgElement::FieldFlags, circle, 0},
                                         {DwgElement::FieldFlags, point, 0}}));
  EXPECT_EQ(drawing_->SelectionAvail(), 0);
  for (DwgElement* e : std::initializer_list<DwgElement*>{line, circle, point}) {
    EXPECT_NE(e->GetDelete(), 0);
    EXPECT_EQ(e->GetSelect(), 0);
  }
  EXPECT_EQ(SelectAll(), 0);  // deleted elements are not selectable

  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(Steps(), before);
  for (DwgElement* e : std::initializer_list<DwgElement*>{line, circle, point}) {
    EXPECT_EQ(e->GetDelete(), 0);
    EXPECT_EQ(e->GetSelect(), 0);
  }
  EXPECT_EQ(SelectAll(), 1);
  EXPECT_EQ(drawing_->GetSelection()->NumElements(), 3);
}

TEST_F(Edits, ListStopsAtTheFirstCancel) {
  // Reports its id in place of showing a box and returns a preset answer; a result of 0 stands for
  // Cancel.
  struct Listed : LineElem {
    Listed(std::vector<int>* order, int id, int result) : order_(order), id_(id), result_(result) {}
    int List() override {
      order_->push_back(id_);
      return result_;
    }
    std::vector<int>* order_;
    int id_, result_;
  };
  std::vector<int> order;
  Main()->AddElement(new Listed(&order, 1, 1));
  Main()->AddElement(new Listed(&order, 2, 0));
  Main()->AddElement(new Listed(&order, 3, 1));
  ASSERT_EQ(SelectAll(), 1);
  drawing_->List();
  // The second element is still listed, since its own box is the one being cancelled; the third is
  // not asked at all.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// ---- Undo ----

TEST_F(Edits, UndoOfAnAddDeletesTheElement) {
  EXPECT_EQ(drawing_->Undo(), 0);  // nothing to undo
  LineElem* line = AddLine(0, 0, 1, 1);
  EXPECT_EQ(drawing_->UndoAvail(), 1);
  ASSERT_EQ(drawing_->Undo(), 1);
  // Undoing an addition only marks the element as deleted. It stays in the figure, so the pointer
  // is still good here.
  EXPECT_NE(line->GetDelete(), 0);
  EXPECT_EQ(drawing_->UndoAvail(), 0);
  // With its single step undone, the chain has no current step, and a further Undo must return 0
  // without doing harm.
  EXPECT_EQ(drawing_->GetCurrEdit(), nullptr);
  EXPECT_EQ(drawing_->Undo(), 0);
  // The chain can grow again from empty.
  AddLine(0, 0, 2, 2);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(Edits, UndoErasesEachElementOnceAndDrawsItAfterItsLastField) {
  auto [a, b] = TwoSelectedLines();
  drawing_->MoveSelection(4, 0);
  log_.clear();
  ASSERT_EQ(drawing_->Undo(), 1);
  // Unlike the move itself, Undo first erases both lines at their moved place and only then draws
  // them. Each is drawn after its last field is restored, so no half-restored line appears.
  EXPECT_EQ(log_,
            (std::vector<Event>{
                {"erase", a, 4, 0, true}, {"erase", b, 4, 0, true}, {"draw", a, 0, 0, true}, {"draw", b, 0, 0, true}}));
}

TEST_F(Edits, UndoOfAMoveKeepsTheElementSelected) {
  LoggedLine* line = AddLogged(0, 0, 1, 0);
  ASSERT_EQ(SelectAll(), 1);
  drawing_->MoveSelection(3, 3);
  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(line->GetPosition().GetX(), 0.0);
  // This differs from the undo of a deletion: a move does not touch the flags, so the line stays
  // in the selection and keeps its colour.
  EXPECT_NE(line->GetSelect(), 0);
  EXPECT_EQ(drawing_->SelectionAvail(), 1);
  EXPECT_EQ(drawing_->GetSelection()->GetFirstElement(), line);
  EXPECT_TRUE(log_.back().selected);  // drawn in the selection colour
}

TEST_F(Edits, UndoingTheAddOfASelectedElementEndsTheSelection) {
  LineElem* first = AddLine(0, 0, 1, 0);
  LineElem* second = AddLine(0, 1, 1, 1);
  ASSERT_EQ(SelectAll(), 1);
  ASSERT_EQ(drawing_->Undo(), 1);  // the second line's addition
  EXPECT_NE(second->GetDelete(), 0);
  // The undone line leaves the drawing while selected, so the selection ends as a whole and the
  // first line, which stays, is unselected too.
  EXPECT_EQ(drawing_->SelectionAvail(), 0);
  EXPECT_EQ(second->GetSelect(), 0);
  EXPECT_EQ(first->GetSelect(), 0);
  EXPECT_EQ(first->GetDelete(), 0);
}

TEST_F(Edits, UndoIsLimitedOnlyByMemory) {
  LineElem* line = AddLine(0, 0, 1, 0);
  ASSERT_EQ(SelectAll(), 1);
  for (int i = 0; i < 2000; ++i) drawing_->MoveSelection(1, 0);
  // The 2000 moves come on top of the step that added the line. After 2000 undos that first step
  // is the one left.
  EXPECT_EQ(Steps(), 2001);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(line->GetPosition().GetX(), 0.0);
  EXPECT_EQ(Steps(), 1);
}

// Every field of every element of the figure that is not deleted.
std::vector<double> FigureFields(Group* figure) {
  std::vector<double> fields;
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
    // Elements whose addition was undone stay in the figure marked as deleted. They are skipped so
    // that the lists from before a paste and after its undo can be equal.
    if (e->GetDelete()) continue;
    auto* d = static_cast<DwgElement*>(e);
    fields.insert(fields.end(),
                  {double(e->GetType()), double(d->GetColor()), d->GetPosition().GetX(), d->GetPosition().GetY()});
    // The fields that depend on the kind follow the common ones. The type comes first in each
    // element's part, so two lists can match only if kinds and order match as well.
    switch (e->GetType()) {
      case TypeLine: {
        auto* l = static_cast<LineElem*>(e);
        fields.insert(fields.end(), {l->GetEndPoint().GetX(), l->GetEndPoint().GetY(), l->GetLineWidth()});
        break;
      }
      case TypeArc: {
        auto* a = static_cast<ArcElem*>(e);
        fields.insert(fields.end(), {a->GetStartAngle(), a->GetEndAngle(), a->GetRadius(), a->GetLineWidth()});
        break;
      }
      case TypeCircle: fields.push_back(static_cast<CircleElem*>(e)->GetRadius()); break;
      case TypePoint: fields.push_back(static_cast<PointElem*>(e)->GetPointSize()); break;
      case TypeText: {
        auto* t = static_cast<TextElem*>(e);
        fields.insert(fields.end(), {t->GetTextHgt(), t->GetTextAngle()});
        break;
      }
    }
  }
  return fields;
}

// A small store ("1025 3") filled by the drawing itself: an edit of the
// selection (or a paste) either records all it changes, and its undo
// restores every field exactly, or it is not made at all, with one message.
// Twelve lines leave no room for a move; three leave room for any edit.
TEST_F(Edits, EditOfTheSelectionIsRecordedWholeOrNotMadeAtAll) {
  // Each edit runs on a fresh store for each element count, and the test does not predict the
  // outcome for the counts in between. It looks at whether a step was added and then demands
  // everything that belongs to that outcome.
  struct Edit {
    const char* name;
    std::function<void(Drawing*)> run;
  };
  const Edit edits[] = {
      {"move", [](Drawing* d) { d->MoveSelection(3, 4); }},
      {"rotate", [](Drawing* d) { d->RotateSelection(1, 2, 30); }},
      {"scale", [](Drawing* d) { d->ScaleSelection(1, 2, 1.5); }},
      {"change", [](Drawing* d) { d->ChangeColor(PropLineColor, RGB(255, 0, 0)); }},
      {"delete", [](Drawing* d) { d->DeleteSelection(); }},
      {"paste",
       [](Drawing* d) {
         // The copied block lies in ordinary memory outside the store, so only the pasted elements
         // and their records need room there.
         std::vector<unsigned char> block(SelectionBlockSize(d));
         ASSERT_EQ(d->SelectionToMem(block.data(), block.size(), 0, 0), 1);
         d->FromMem(block.data(), block.size(), 50, 50);
       }},
  };
  const std::string overflow = "Memory table overflow.\nSave your drawing!";
  // With 12 elements each edit has to be refused and with 3 each has to succeed. For 7 and 5
  // either is allowed, as long as nothing is done by halves.
  for (int count : {12, 7, 5, 3}) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(edit.name) + " of " + std::to_string(count));
      delete drawing_;
      // The drawing was deleted just before, because the store it lived in is replaced here by one
      // of three blocks of 1025 bytes.
      ASSERT_EQ(InitMem(1025, 3), 1);
      drawing_ = NewDrawing();
      ASSERT_NE(drawing_, nullptr);
      for (int i = 0; i < count; ++i) {
        const double y = i;
        // The kinds take turns, so 12 elements are three of each, while 3 elements are a line, an
        // arc and a circle.
        switch (i % 4) {
          case 0: ASSERT_EQ(drawing_->AddLine(0, 0, 0, y, 0, 0, 10, y), 1); break;
          case 1: ASSERT_EQ(drawing_->AddArc(0, 0, 5, y, 0, 0, 0.5, 2.5, 3), 1); break;
          case 2: ASSERT_EQ(drawing_->AddCircle(0, 0, 5, y, 0, 0, 2), 1); break;
          case 3: ASSERT_EQ(drawing_->AddPoint(0, 0, 5, y, 1, 2), 1); break;
        }
      }
      ASSERT_EQ(SelectAll(), 1);
      // Messages from filling the store do not count; from here on only those of the edit are
      // collected.
      test_support::UnansweredDialogs().clear();
      const std::vector<double> before = FigureFields(Main());
      const int steps = Steps();
      edit.run(drawing_);
      const std::vector<std::string> messages = test_support::UnansweredDialogs();
      // No new step means that the edit was refused. Then there must be exactly one message,
      // unchanged fields and the selection still in place for another try.
      if (Steps() == steps) {
        EXPECT_EQ(messages, std::vector<std::string>{overflow});
        EXPECT_EQ(FigureFields(Main()), before) << "an edit not recorded is not made";
        EXPECT_EQ(drawing_->SelectionAvail(), 1);
        EXPECT_NE(count, 3);
      } else {
        EXPECT_TRUE(messages.empty());
        EXPECT_NE(FigureFields(Main()), before);
        EXPECT_NE(count, 12);
        // An accepted edit has to be undone by this one step, which shows that its records were
        // complete.
        ASSERT_EQ(drawing_->Undo(), 1);
        EXPECT_EQ(FigureFields(Main()), before) << "the undo restores every field exactly";
      }
    }
  }
}

// Whether the store has room for a step of that many records and added
// elements, each request followed in turn.
bool RoomRequestByRequest(int32_t records, const std::vector<unsigned int>& added) {
  // The plan starts from the present state of the store and works out the requests without making
  // them. One group is needed for the step; each added element needs itself, a record and a node
  // for both; each further record needs itself and a node.
  StorePlan plan = PlanFromStore();
  bool room = plan.Take(sizeof(Group));
  for (unsigned int size : added)
    room = room && plan.Take(size) && plan.Take(sizeof(Node)) && plan.Take(sizeof(EditElem)) && plan.Take(sizeof(Node));
  for (int32_t i = 0; room && i < records; ++i) room = plan.Take(sizeof(EditElem)) && plan.Take(sizeof(Node));
  // Taking from the plan may open further blocks, so the number of blocks is compared with the
  // store's limit at the end.
  return room && plan.Blocks() <= StoreBlockLimit();
}

// In stores filled step by step to the end, RoomForUndo answers as each
// request followed in turn does: for the most records that fit, one more,
// one fewer, none, and far more.
TEST_F(Edits, RoomForUndoAnswersAsEachRequestInTurn) {
  struct Store {
    unsigned int blockSize, blocks;
  };
  // Small, middle and large blocks, so that the ends of blocks are reached after very different
  // numbers of records.
  for (const Store store : {Store{1025, 3}, Store{4096, 5}, Store{64511, 3}}) {
    delete drawing_;
    // Set to null because this test makes no new drawing for TearDown, which would otherwise
    // delete the old one a second time.
    drawing_ = nullptr;
    ASSERT_EQ(InitMem(store.blockSize, store.blocks), 1);
    // The loop has no bound of its own: it ends when GetMem can give nothing more, so the store is
    // tested in each state from fresh to full.
    for (int fill = 0;; ++fill) {
      // Once with records only and once with two added elements of unequal size, 300 and 90 bytes.
      for (const std::vector<unsigned int>& added : {std::vector<unsigned int>{}, std::vector<unsigned int>{300, 90}}) {
        SCOPED_TRACE(std::to_string(store.blockSize) + " after " + std::to_string(fill) + " fills, added " +
                     std::to_string(added.size()));
        int32_t low = 0, high = 1 << 17;  // the most records that fit: low, if any
        while (low < high) {
          // Rounded up, so that the search moves on when two candidates are left: between 4 and 5
          // it tries 5. Rounding down would try 4 again and again.
          const int32_t middle = low + (high - low + 1) / 2;
          if (RoomRequestByRequest(middle, added)) {
            low = middle;
          } else {
            high = middle - 1;
          }
        }
        for (int32_t records : {0, low - 1, low, low + 1, 1 << 17}) {
          // When low is 0, low - 1 is not a valid number of records.
          if (records < 0) continue;
          Drawing probe;
          EXPECT_EQ(probe.RoomForUndo(records, added), RoomRequestByRequest(records, added) ? 1 : 0) << records;
        }
      }
      test_support::UnansweredDialogs().clear();
      // One byte or so more than a third of a block, so two fit in a block and a third does not:
      // for 1025 bytes, three times 342 is 1026. This leaves gaps at the ends of the blocks.
      if (!GetMem(store.blockSize / 3 + 1)) break;
    }
    test_support::UnansweredDialogs().clear();
  }
}

TEST_F(Edits, AnAddWhoseRecordCannotBeMadeLeavesNoEmptyStep) {
  // Room for the element and its node and for one group, not for the record.
  delete drawing_;
  ASSERT_EQ(InitMem(2048, 1), 1);
  drawing_ = NewDrawing();
  ASSERT_NE(drawing_, nullptr);
  // Subtracted are the two groups that the new drawing already holds and the room left open on
  // purpose: the line, its node and the group of one undo step. The step's record then finds no
  // memory.
  unsigned int fill = 2048 - 2 * sizeof(Group) - (sizeof(LineElem) + sizeof(Node) + sizeof(Group));
  ASSERT_NE(GetMem(fill), nullptr);
  // The addition itself succeeds; only its undo record fails.
  ASSERT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 1, 1), 1);
  // A step without records would make Undo available with nothing to undo, so the group made for
  // it must not become the current step.
  EXPECT_EQ(drawing_->GetCurrEdit(), nullptr);
  EXPECT_EQ(drawing_->UndoAvail(), 0);
}

}  // namespace

// ---- On the screen ----

// The real main window, with the view fitted to the world box 0..100.
class EditsOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::StartProgram());
    ASSERT_NE(drawing, nullptr);
    // The view has to match the window's client area before the world window is set, since the
    // tests turn world points into pixels.
    fixtures::SetViewToClient(hMainWnd);
    SetWorldWindow(0, 0, 100, 100);
    ReDraw(hMainWnd, drawing);
  }
  void TearDown() override { test_support::StopProgram(); }

  // How many pixels of a colour lie within two pixels of a world point.
  int ColourNear(double x, double y, COLORREF colour) {
    const POINT p = fixtures::WorldToClient(x, y);
    int count = 0;
    // A square of 5 by 5 pixels absorbs the rounding between world and pixel coordinates, so
    // callers ask for more than 0 or exactly 0 and not for a certain count.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) count += testing_hook::SurfacePixel(hMainWnd, p.x + dx, p.y + dy) == colour;
    return count;
  }
};

TEST_F(EditsOnScreen, UndoingAMoveOfTheSelectionShowsItBackInTheSelectionColour) {
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  const double ys[] = {20, 40, 60};
  // The lines are 20 apart and move by 10, so a line's new place lies midway between two old ones
  // and leftovers can be told apart.
  for (double y : ys) ASSERT_EQ(drawing->AddLine(0, kBlue, 20, y, 0, 0.0, 80, y), 1);
  EXPECT_GT(ColourNear(50, 20, kBlue), 0);
  Location c1(10, 10), c2(90, 65);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  ShowSelection(hMainWnd, drawing);
  EXPECT_GT(ColourNear(50, 20, SelectColor), 0);

  // The selection is taken off the screen in its old place before the coordinates change.
  EraseSelection(hMainWnd, drawing);
  drawing->MoveSelection(0, 10);
  for (double y : ys) {
    EXPECT_GT(ColourNear(50, y + 10, SelectColor), 0) << y;
    // Halfway between the old and new place there must be neither colour.
    EXPECT_EQ(ColourNear(50, y + 5, SelectColor) + ColourNear(50, y + 5, kBlue), 0) << y;
  }

  SendMessage(hMainWnd, WM_COMMAND, IDM_UNDO, 0);  // Edit Undo, without a repaint after it
  for (double y : ys) {
    // The lines are still selected after the undo, so they must be back in the selection colour.
    // Blue would mean that they were drawn as if unselected.
    EXPECT_GT(ColourNear(50, y, SelectColor), 0) << y;
    EXPECT_EQ(ColourNear(50, y, kBlue), 0) << y;
    // Nothing is left where the lines were moved to.
    EXPECT_EQ(ColourNear(30, y + 10, SelectColor), 0) << y;
  }
  EXPECT_EQ(drawing->SelectionAvail(), 1);
  EXPECT_EQ(GetCursor(), hCursor);  // the hourglass is gone again
}
