// Drawing::AddParts: every part an element of the current figure, all of
// them one undo and one redo step, and on a store without room for them all
// none of them.
#include <gtest/gtest.h>

#include "geometry/dimensions.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"

namespace {

// Line and text values differ so that a mix-up shows: the first test expects RGB(1, 2, 3) and type
// 1 on a line, RGB(4, 5, 6) and height 0.25 on the text.
constexpr Drawing::PartAttributes Attributes{RGB(1, 2, 3), 1, 0.5, RGB(4, 5, 6), -1, 0.25};

// Two lines, an arc, a circle and a text: five parts, so with one line drawn before them six are
// shown.
DrawnParts SomeParts() {
  DrawnParts parts;
  parts.lines = {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}};
  parts.arcs = {{{2, 2}, 3, 0.5, 1.5}};
  parts.circles = {{{4, 4}, 0.5}};
  parts.texts = {{{5, 5}, 1.0, JustBottomCentre, "12.50"}};
  return parts;
}

// Undo leaves an element in the figure with its delete flag set, so only unflagged ones count. The
// walk moves the figure's own cursor.
int Shown(Drawing* drawing) {
  int count = 0;
  Group* main = drawing->GetCurrFigure();
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) count += e->GetDelete() ? 0 : 1;
  return count;
}

class AddParts : public ::testing::Test {
 protected:
  // The drawing goes before the store that holds its groups and elements.
  void TearDown() override {
    delete drawing_;
    FreeMem();
  }
  Drawing* drawing_ = nullptr;
};

TEST_F(AddParts, AllPartsAreOneStep) {
  ASSERT_EQ(InitMem(51200, 100), 1);
  drawing_ = NewDrawing();
  ASSERT_NE(drawing_, nullptr);
  drawing_->AddLine(0, 0, 9, 9, 0, 0, 8, 8);
  ASSERT_EQ(drawing_->AddParts(SomeParts(), Attributes), 1);
  ASSERT_EQ(Shown(drawing_), 6);
  Group* main = drawing_->GetCurrFigure();
  Element* e = main->GetFirstElement();
  e = main->GetNextElement();
  ASSERT_EQ(e->GetType(), TypeLine);
  EXPECT_EQ(static_cast<LineElem*>(e)->GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(static_cast<LineElem*>(e)->GetLineType(), 1);
  // From the first part, four moves pass the second line, the arc and the circle and end on the
  // text.
  for (int i = 0; i < 4; ++i) e = main->GetNextElement();
  ASSERT_EQ(e->GetType(), TypeText);
  auto* text = static_cast<TextElem*>(e);
  EXPECT_EQ(text->GetTextHgt(), 0.25);
  EXPECT_EQ(text->GetTextAngle(), 1.0);
  EXPECT_EQ(text->GetTextOrient(), 1.0);
  EXPECT_EQ(text->GetColor(), RGB(4, 5, 6));

  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(Shown(drawing_), 1) << "the line drawn before is a step of its own";
  ASSERT_EQ(drawing_->Redo(), 1);
  EXPECT_EQ(Shown(drawing_), 6);
}

TEST_F(AddParts, NoneWithoutRoomForAll) {
  ASSERT_EQ(InitMem(2048, 2), 1);
  drawing_ = NewDrawing();
  ASSERT_NE(drawing_, nullptr);
  // Lines until the store has less room than the parts need.
  const std::vector<unsigned int> sizes{sizeof(LineElem), sizeof(LineElem), sizeof(ArcElem), sizeof(CircleElem),
                                        sizeof(TextElem)};
  while (drawing_->RoomForUndo(0, sizes)) ASSERT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 1, 1), 1);
  // The five parts no longer fit together, though a single line still might, so adding them one by
  // one would change this count.
  const int before = Shown(drawing_);
  const int32_t steps = drawing_->GetCurrEdit() ? 1 : 0;
  EXPECT_EQ(drawing_->AddParts(SomeParts(), Attributes), 0);
  EXPECT_EQ(Shown(drawing_), before);
  EXPECT_EQ(drawing_->GetCurrEdit() ? 1 : 0, steps);
  ASSERT_EQ(drawing_->Undo(), 1);
  EXPECT_EQ(Shown(drawing_), before - 1) << "the last step is still the last line's";
}

TEST_F(AddParts, NoneWithATextTooLong) {
  ASSERT_EQ(InitMem(51200, 100), 1);
  drawing_ = NewDrawing();
  DrawnParts parts = SomeParts();
  // One character over the limit, in the last kind of part: a line or arc taken before it must not
  // stay behind.
  parts.texts[0].text = std::string(String::MaxLength + 1, 'x');
  EXPECT_EQ(drawing_->AddParts(parts, Attributes), 0);
  EXPECT_EQ(Shown(drawing_), 0);
  EXPECT_EQ(drawing_->UndoAvail(), 0);
}

}  // namespace
