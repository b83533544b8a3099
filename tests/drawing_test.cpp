/*
 * Tests the drawing model from the bottom up: elements and the values they keep, groups as lists
 * of nodes over shared elements, then whole drawings with their figures, tables, fonts, undo
 * records and nested inserts. Elements, nodes and groups made with new come out of a memory store
 * that has to be set up first and gives nullptr once it is full. The characters of texts are held
 * in global memory instead, so they are given back only if the drawing is deleted properly, before
 * the store goes. Tests of failure set up a small store and drain it with GetMem, or set the
 * global memory limit to 0.
 */
#include "model/drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/dwg_file.h"
#include "geometry/cad_math.h"
#include "model/mem_mgr.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "tests/file_bytes.h"

namespace {

class Store : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitMem(51200, 100), 1); }
  void TearDown() override {
    // The limit outlives the test that set it. Left at 0, it would keep the next test's InitMem
    // from getting its memory.
    SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
    FreeMem();
  }
};

// ---- Elements ----

using Elements = Store;

// Angles are brought into the range from 0 up to but not including 2 * pi: -pi / 2 is stored as 3
// * pi / 2, 5 * pi / 2 as pi / 2, and a full turn as 0. Both angles of an arc and both of a text
// follow this.
TEST_F(Elements, ConstructorsKeepAnglesInOneTurn) {
  struct Case {
    double given, stored;
  } cases[] = {{-pi / 2.0, 3.0 * pi / 2.0}, {pi * 2.0, 0.0}, {5.0 * pi / 2.0, pi / 2.0}, {1.0, 1.0}};
  for (const Case& c : cases) {
    ArcElem arc(TypeArc, 0, 0, 0, 0, 0, 0, c.given, c.given, 1.0);
    EXPECT_NEAR(arc.GetStartAngle(), c.stored, 1e-12) << c.given;
    EXPECT_NEAR(arc.GetEndAngle(), c.stored, 1e-12) << c.given;
    // The tolerance above would let a start just below zero pass, so the range is checked exactly
    // as well.
    EXPECT_GE(arc.GetStartAngle(), 0.0);
    EXPECT_LT(arc.GetStartAngle(), pi * 2.0);
    TextElem text(TypeText, 0, 0, 0, 0, -1, 0.1, c.given, c.given, 0, "t");
    EXPECT_NEAR(text.GetTextAngle(), c.stored, 1e-12) << c.given;
    EXPECT_NEAR(text.GetTextOrient(), c.stored, 1e-12) << c.given;
  }
  EXPECT_EQ(ArcElem(TypeArc, 0, 0, 0, 0, 0, 0, pi * 2.0, 0, 1).GetStartAngle(), 0.0);
}

TEST_F(Elements, ConstructorsStoreTheirFields) {
  LineElem line(TypeLine, 3, RGB(1, 2, 3), 1, 2, 4, 0.5, 5, 6);
  EXPECT_EQ(line.GetType(), TypeLine);
  EXPECT_EQ(line.GetReserved(), 3);
  EXPECT_EQ(line.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(line.GetPosition().GetX(), 1);
  EXPECT_EQ(line.GetPosition().GetY(), 2);
  EXPECT_EQ(line.GetLineType(), 4);
  EXPECT_EQ(line.GetLineWidth(), 0.5);
  EXPECT_EQ(line.GetEndPoint().GetX(), 5);
  EXPECT_EQ(line.GetEndPoint().GetY(), 6);
  // The two justification values share no bits, so both fit in one number: 6 is 00110, 24 is
  // 11000, and together they give 30.
  TextElem text(TypeText, 0, 0, 0, 0, 2, 0.25, 0, 0, 6 | 24, "x");
  EXPECT_EQ(text.GetFontIndex(), 2);
  EXPECT_EQ(text.GetTextJust(), 30u);
  EXPECT_EQ(text.GetTextHgt(), 0.25);
  TextElem byDefault;
  EXPECT_EQ(byDefault.GetType(), TypeText);
  EXPECT_EQ(byDefault.GetFontIndex(), -1);
  PointElem point(TypePoint, 0, 0, 7, 8, 3, 1.5);
  EXPECT_EQ(point.GetPointType(), 3);
  EXPECT_EQ(point.GetPointSize(), 1.5);
  CircleElem circle(TypeCircle, 0, 0, 1, 1, 2, 0.1, 4);
  EXPECT_EQ(circle.GetRadius(), 4);
  EXPECT_EQ(circle.GetLineType(), 2);
}

// Select and delete are bits of the same flags, so clearing one must leave the other. The getters
// are compared with zero only, since a set flag need not read as 1.
TEST_F(Elements, FlagsStartClearAndAreIndependent) {
  PointElem point;
  EXPECT_EQ(point.GetSelect(), 0);
  EXPECT_EQ(point.GetDelete(), 0);
  point.SetSelect();
  point.SetDelete();
  EXPECT_NE(point.GetSelect(), 0);
  EXPECT_NE(point.GetDelete(), 0);
  point.ClearSelect();
  EXPECT_EQ(point.GetSelect(), 0);
  EXPECT_NE(point.GetDelete(), 0);
  point.ClearDelete();
  EXPECT_EQ(point.GetDelete(), 0);
}

// Size depends on the text held. Without one a text element takes 53 bytes; with one it takes 3
// more plus the characters, so "abc" gives 53 + 3 + 3 = 59, the empty text 56 and 128 characters
// 184. The 129 characters are refused, which leaves the same 53 as no text.
TEST_F(Elements, SizeIsTheDataSize) {
  std::string longest(128, 'a');
  std::string tooLong(129, 'a');
  LineElem line;
  ArcElem arc;
  CircleElem circle;
  PointElem point;
  InsertElem insert;
  TextElem abc(TypeText, 0, 0, 0, 0, -1, 0, 0, 0, 0, "abc");
  TextElem empty(TypeText, 0, 0, 0, 0, -1, 0, 0, 0, 0, "");
  TextElem full(TypeText, 0, 0, 0, 0, -1, 0, 0, 0, 0, longest.c_str());
  TextElem over(TypeText, 0, 0, 0, 0, -1, 0, 0, 0, 0, tooLong.c_str());
  TextElem none;
  struct Case {
    const char* name;
    DwgElement* element;
    int32_t size;
  } cases[] = {
      {"line", &line, 51},      {"arc", &arc, 59},      {"circle", &circle, 43},    {"point", &point, 35},
      {"insert", &insert, 25},  {"text abc", &abc, 59}, {"empty text", &empty, 56}, {"128 bytes", &full, 184},
      {"129 bytes", &over, 53}, {"no text", &none, 53},
  };
  for (const Case& c : cases) EXPECT_EQ(c.element->Size(), c.size) << c.name;
  // Room for 129 characters and the terminator, so even a text kept against the rule would fit.
  char buffer[130];
  EXPECT_EQ(over.GetText()->GetString(buffer), 0);  // too long: no text at all
}

TEST_F(Elements, NamesAreCut) {
  InsertElem insert(TypeInsert, 0, 0, 0, 0, "ABCDEFGH", 0, 0);
  // A name holds six characters; the seventh byte is the terminator.
  char name[7];
  insert.GetName(name);
  EXPECT_STREQ(name, "ABCDEF");
  LOGFONT font{};
  font.lfHeight = -12;
  std::strcpy(font.lfFaceName, "Liberation Sans");
  FontTable entry(TypeFontTable, 4, &font);
  LOGFONT copy;
  EXPECT_EQ(entry.GetFont(&copy), 1);
  EXPECT_EQ(std::memcmp(&copy, &font, sizeof font), 0);
  EXPECT_EQ(entry.GetFontIndex(), 4);
  // Without a LOGFONT the entry is still made, and its face name reads back as an empty string.
  FontTable blank(TypeFontTable, 0, nullptr);
  blank.GetFont(&copy);
  EXPECT_EQ(copy.lfFaceName[0], '\0');
}

// The store hands out memory front to back, each object directly behind the one before, so the
// distance between two neighbours is the size of the first.
TEST_F(Elements, ComeFromTheStoreInSequence) {
  auto* first = new LineElem();
  auto* second = new LineElem();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(reinterpret_cast<char*>(second) - reinterpret_cast<char*>(first),
            static_cast<std::ptrdiff_t>(sizeof(LineElem)));
  delete first;  // gives nothing back: the next object follows the second
  auto* third = new Node(nullptr, nullptr, nullptr);
  EXPECT_EQ(reinterpret_cast<char*>(third) - reinterpret_cast<char*>(second),
            static_cast<std::ptrdiff_t>(sizeof(LineElem)));
  ASSERT_EQ(InitMem(2048, 1), 1);
  // Stops when fewer than 64 bytes can be had, too few for a line or a group. From there new has
  // to give nullptr instead of throwing.
  while (GetMem(64)) {}
  EXPECT_EQ(new LineElem(), nullptr);
  EXPECT_EQ(new Group("X"), nullptr);
}

// ---- Groups ----

using Groups = Store;

// The walk's position is kept in the group itself: AddElement leaves it on the new last node,
// GetFirstElement puts it at the start, and running off the end leaves it null. Two walks over one
// group at the same time would therefore disturb each other.
TEST_F(Groups, WalkInOrderWithOwnCursor) {
  Group* group = new Group("MAIN");
  EXPECT_EQ(group->GetFirstElement(), nullptr);
  EXPECT_EQ(group->GetCurrNode(), nullptr);
  EXPECT_TRUE(group->IsEmpty());
  Element* elements[] = {new PointElem(), new LineElem(), new CircleElem()};
  for (Element* e : elements) ASSERT_EQ(group->AddElement(e), 1);
  EXPECT_EQ(group->GetCurrNode()->GetCurrElem(), elements[2]);
  EXPECT_EQ(group->GetCurrNode()->GetNextNode(), nullptr);
  EXPECT_EQ(group->GetCurrNode()->GetPrevNode()->GetCurrElem(), elements[1]);
  std::vector<Element*> walked;
  for (Element* e = group->GetFirstElement(); e; e = group->GetNextElement()) walked.push_back(e);
  EXPECT_EQ(walked, std::vector<Element*>(std::begin(elements), std::end(elements)));
  EXPECT_EQ(group->GetCurrNode(), nullptr);
  EXPECT_EQ(group->NumElements(), 3);
  delete group;
}

// A group's own name is cut to six characters when stored, but the name asked for is not cut
// before comparing. The group made as "SELECTION" therefore answers to "SELECT" and not to
// "SELECTION". Case counts, and a shorter prefix such as "SELEC" does not match.
TEST_F(Groups, NamesCompareExactly) {
  Group select("SELECT");
  Group longName("SELECTION");
  char name[7];
  longName.GetName(name);
  EXPECT_STREQ(name, "SELECT");
  struct Case {
    const Group* group;
    const char* name;
    int expected;
  } cases[] = {
      {&select, "SELECT", 1}, {&select, "select", 0},   {&select, "SELECTION", 0},
      {&select, "SELEC", 0},  {&longName, "SELECT", 1}, {&longName, "SELECTION", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.group->IsName(c.name), c.expected) << c.name;
}

TEST_F(Groups, ResetLeavesTheElementsToTheirFigure) {
  Group* figure = new Group("MAIN");
  Group* selection = new Group("SELECT");
  std::string text = "kept";
  auto* kept = new TextElem(TypeText, 0, 0, 0, 0, -1, 0, 0, 0, 0, text.c_str());
  auto* other = new LineElem(TypeLine, 0, 0, 1, 2, 0, 0, 3, 4);
  figure->AddElement(kept);
  figure->AddElement(other);
  selection->AddElement(kept);
  selection->AddElement(other);
  // Reset drops the nodes and also the name, but not the elements, which belong to the figure.
  selection->Reset();
  EXPECT_EQ(selection->NumElements(), 0);
  EXPECT_EQ(selection->GetFirstElement(), nullptr);
  EXPECT_FALSE(selection->IsName("SELECT"));
  EXPECT_TRUE(selection->IsName(""));
  delete selection;
  // The figure still holds both, untouched.
  EXPECT_EQ(figure->GetFirstElement(), kept);
  EXPECT_EQ(figure->GetNextElement(), other);
  char buffer[130];
  // The characters can still be read, so neither the reset nor the delete of the selection
  // released them.
  ASSERT_EQ(kept->GetText()->GetString(buffer), 1);
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(other->GetEndPoint().GetY(), 4);
  delete figure;
}

TEST_F(Groups, AddWithoutMemoryLeavesTheGroupAlone) {
  ASSERT_EQ(InitMem(2048, 1), 1);
  Group* group = new Group("MAIN");
  ASSERT_NE(group, nullptr);
  auto* element = new PointElem();
  ASSERT_EQ(group->AddElement(element), 1);
  while (GetMem(8)) {}
  // Here new finds no room either, so the group is handed a null element. The next call hands it a
  // good one, for which no node can be made. Both must return 0 and leave the count and the cursor
  // as they were.
  EXPECT_EQ(group->AddElement(new PointElem()), 0);
  EXPECT_EQ(group->AddElement(element), 0);
  EXPECT_EQ(group->NumElements(), 1);
  EXPECT_EQ(group->GetCurrNode()->GetCurrElem(), element);
}

// ---- The drawing ----

class Drawings : public Store {
 protected:
  // The store comes first, because NewDrawing takes its groups from it.
  void SetUp() override {
    Store::SetUp();
    drawing_ = NewDrawing();
    ASSERT_NE(drawing_, nullptr);
  }
  // The reverse order of SetUp. A test that deletes the drawing itself has to set drawing_ to null
  // or to a new drawing, or it would be deleted twice here.
  void TearDown() override {
    delete drawing_;
    Store::TearDown();
  }

  // Follows the chain from the group given, without changing which figure or table is current.
  std::vector<std::string> Names(Group* first) {
    std::vector<std::string> names;
    for (Group* g = first; g; g = g->GetNextGroup()) {
      char name[7];
      g->GetName(name);
      names.push_back(name);
    }
    return names;
  }

  Drawing* drawing_ = nullptr;
};

TEST_F(Drawings, NewHasFontTableAndMainFigure) {
  using Names_ = std::vector<std::string>;
  EXPECT_EQ(Names(drawing_->GetFirstFigure()), Names_{"MAIN"});
  EXPECT_EQ(Names(drawing_->GetFirstTable()), Names_{"FONT"});
  EXPECT_EQ(drawing_->GetCurrFigure(), drawing_->GetFirstFigure());
  EXPECT_EQ(drawing_->GetCurrTable(), drawing_->GetFirstTable());
  EXPECT_EQ(drawing_->GetFirstFigure()->GetPrevGroup(), nullptr);
  EXPECT_EQ(drawing_->GetCurrEdit(), nullptr);
  EXPECT_EQ(drawing_->UndoAvail(), 0);
  EXPECT_EQ(drawing_->SelectionAvail(), 0);
  EXPECT_EQ(drawing_->GetSelection(), nullptr);
  EXPECT_EQ(drawing_->GetPickAperture(), 10);
  double w[4];
  drawing_->GetWindow(&w[0], &w[1], &w[2], &w[3]);
  EXPECT_EQ(w[0], 0.0);
  EXPECT_EQ(w[1], 0.0);
  EXPECT_EQ(w[2], 100.0);
  EXPECT_EQ(w[3], 100.0);
  // Four different values, so that a swap would show: the second must come back as -2 and the
  // third as 3.
  drawing_->SetWindow(-1, -2, 3, 4);
  drawing_->GetWindow(&w[0], &w[1], &w[2], &w[3]);
  EXPECT_EQ(w[1], -2.0);
  EXPECT_EQ(w[2], 3.0);
}

// The constructor alone makes neither "MAIN" nor "FONT"; that is NewDrawing's work. Adding to such
// a drawing returns 0 and leaves no undo step.
TEST_F(Drawings, BareDrawingHasNoGroups) {
  Drawing bare;
  EXPECT_EQ(bare.GetFirstFigure(), nullptr);
  EXPECT_EQ(bare.GetFirstTable(), nullptr);
  EXPECT_EQ(bare.AddLine(0, 0, 0, 0, 0, 0, 1, 1), 0);  // no figure to add to
  EXPECT_EQ(bare.GetCurrEdit(), nullptr);
  int index = 0;
  LOGFONT font{};
  EXPECT_EQ(bare.AddFontTable(&index, &font), 0);
  // A failed add sets the index to -1, which tells it apart from the 0 returned when the font was
  // already there.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(bare.GetFont(0, &font), 0);
}

// Figures and tables are two separate chains. Adding a group appends it to its chain and makes it
// the current one, while choosing a name that is not found returns 0 and keeps the current one.
TEST_F(Drawings, ChainsLinkBothWaysAndFindByExactName) {
  ASSERT_EQ(drawing_->AddFigure("A"), 1);
  ASSERT_EQ(drawing_->AddFigure("B"), 1);
  ASSERT_EQ(drawing_->AddTable("LINE"), 1);
  EXPECT_EQ(Names(drawing_->GetFirstFigure()), (std::vector<std::string>{"MAIN", "A", "B"}));
  Group* b = drawing_->GetCurrFigure();
  EXPECT_TRUE(b->IsName("B"));
  EXPECT_TRUE(b->GetPrevGroup()->IsName("A"));
  EXPECT_EQ(b->GetPrevGroup()->GetPrevGroup(), drawing_->GetFirstFigure());
  EXPECT_TRUE(drawing_->GetCurrTable()->IsName("LINE"));
  EXPECT_EQ(drawing_->SetCurrFigure("main"), 0);
  EXPECT_EQ(drawing_->GetCurrFigure(), b);
  EXPECT_EQ(drawing_->SetCurrFigure("MAIN"), 1);
  EXPECT_EQ(drawing_->GetCurrFigure(), drawing_->GetFirstFigure());
  EXPECT_EQ(drawing_->SetCurrTable("FONT"), 1);
  EXPECT_EQ(drawing_->GetCurrTable(), drawing_->GetFirstTable());
  EXPECT_EQ(drawing_->SetCurrTable("NONE"), 0);
  EXPECT_EQ(drawing_->GetCurrTable(), drawing_->GetFirstTable());
}

TEST_F(Drawings, EachAddGoesToTheFigureWithItsOwnUndoStep) {
  EXPECT_EQ(drawing_->AddLine(0, RGB(255, 0, 0), 0, 0, 1, 0.5, 10, 0), 1);
  EXPECT_EQ(drawing_->AddArc(0, 0, 1, 1, 0, 0, -pi / 2.0, 0, 2), 1);
  EXPECT_EQ(drawing_->AddCircle(0, 0, 2, 2, 0, 0, 3), 1);
  EXPECT_EQ(drawing_->AddPoint(0, 0, 3, 3, 1, 0.5), 1);
  EXPECT_EQ(drawing_->AddText(0, 0, 4, 4, -1, 0.1, 0, 0, 0, "hi"), 1);
  Group* main = drawing_->GetCurrFigure();
  std::vector<int> types;
  std::vector<Element*> elements;
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) {
    types.push_back(e->GetType());
    elements.push_back(e);
    EXPECT_EQ(e->GetDelete(), 0);
  }
  EXPECT_EQ(types, (std::vector<int>{TypeLine, TypeArc, TypeCircle, TypePoint, TypeText}));
  EXPECT_EQ(static_cast<ArcElem*>(elements[1])->GetStartAngle(), 3.0 * pi / 2.0);
  // One "EDIT" group per element, newest last, each restoring a deleted
  // state of its own element.
  std::vector<Element*> recorded;
  // The edits are walked from the newest back, so each element is put in at the front of recorded
  // to bring the list into drawing order.
  for (Group* edit = drawing_->GetCurrEdit(); edit; edit = edit->GetPrevGroup()) {
    EXPECT_TRUE(edit->IsName("EDIT"));
    ASSERT_EQ(edit->NumElements(), 1);
    auto* record = static_cast<EditElem*>(edit->GetFirstElement());
    // Undoing an add means giving the flags field its recorded old value, the delete flag. The
    // element stays in the figure and is only marked as deleted.
    EXPECT_EQ(record->GetType(), DwgElement::FieldFlags);
    char flags = 0;
    record->OldValue.GetVal(&flags);
    EXPECT_EQ(record->OldValue.GetValueType(), Value::Char);
    EXPECT_EQ(flags, Element::DeleteFlag);
    recorded.insert(recorded.begin(), record->GetElementChanged());
  }
  EXPECT_EQ(recorded, elements);
  EXPECT_EQ(drawing_->UndoAvail(), 1);
}

// A failed add must leave nothing behind, neither an element in the figure nor an edit group that
// Undo would later find.
TEST_F(Drawings, AddFailsCleanlyWithoutMemory) {
  // Fill every block the store may have, and leave no memory for texts.
  while (GetMem(8)) {}
  SetGlobalMemoryLimit(0);
  EXPECT_EQ(drawing_->AddText(0, 0, 0, 0, -1, 0.1, 0, 0, 0, "x"), 0);
  EXPECT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_TRUE(drawing_->GetCurrFigure()->IsEmpty());
  EXPECT_EQ(drawing_->GetCurrEdit(), nullptr);
}

// Fields not set here are zero. The face has to fit lfFaceName with its terminator, since strcpy
// does not check the length.
LOGFONT Font(const char* face) {
  LOGFONT font{};
  font.lfHeight = -13;
  font.lfWeight = 400;
  font.lfCharSet = 0;
  std::strcpy(font.lfFaceName, face);
  return font;
}

// Height, width, escapement and orientation are ignored when fonts are compared, so texts of
// different size or angle share one entry. Any other difference, even in the case of the face
// name, makes a new one.
TEST_F(Drawings, FontTableMatchesAllButSizeAndAngles) {
  LOGFONT base = Font("Liberation Serif");
  int index = 0;
  ASSERT_EQ(drawing_->AddFontTable(&index, &base), 1);
  EXPECT_EQ(index, 0);
  struct Case {
    const char* name;
    void (*change)(LOGFONT&);
    bool matches;
  } cases[] = {
      {"height", [](LOGFONT& f) { f.lfHeight = -40; }, true},
      {"width", [](LOGFONT& f) { f.lfWidth = 9; }, true},
      {"escapement", [](LOGFONT& f) { f.lfEscapement = 900; }, true},
      {"orientation", [](LOGFONT& f) { f.lfOrientation = 900; }, true},
      {"weight", [](LOGFONT& f) { f.lfWeight = 700; }, false},
      {"italic", [](LOGFONT& f) { f.lfItalic = 1; }, false},
      {"underline", [](LOGFONT& f) { f.lfUnderline = 1; }, false},
      {"strike-out", [](LOGFONT& f) { f.lfStrikeOut = 1; }, false},
      {"character set", [](LOGFONT& f) { f.lfCharSet = 2; }, false},
      {"output precision", [](LOGFONT& f) { f.lfOutPrecision = 3; }, false},
      {"clip precision", [](LOGFONT& f) { f.lfClipPrecision = 2; }, false},
      {"quality", [](LOGFONT& f) { f.lfQuality = 1; }, false},
      {"pitch and family", [](LOGFONT& f) { f.lfPitchAndFamily = 0x12; }, false},
      {"face in other case", [](LOGFONT& f) { std::strcpy(f.lfFaceName, "liberation serif"); }, false},
      {"longer face", [](LOGFONT& f) { std::strcpy(f.lfFaceName, "Liberation Serif X"); }, false},
  };
  for (const Case& c : cases) {
    // Every case is tried on a drawing that knows only the base font.
    delete drawing_;
    ASSERT_EQ(InitMem(51200, 100), 1);
    drawing_ = NewDrawing();
    index = 0;
    drawing_->AddFontTable(&index, &base);
    LOGFONT font = base;
    c.change(font);
    // The index goes both ways: it offers a number for a new entry and comes back as that of the
    // matching one. A match returns 0 and turns 5 into 0; a new font returns 1 and keeps 5.
    int proposed = 5;
    int added = drawing_->AddFontTable(&proposed, &font);
    EXPECT_EQ(added, c.matches ? 0 : 1) << c.name;
    EXPECT_EQ(proposed, c.matches ? 0 : 5) << c.name;
    // Starts at a value that neither outcome expects, so an index left unset would show.
    int found = -9;
    EXPECT_EQ(drawing_->DoesFontExist(&font, &found), 1) << c.name;
    EXPECT_EQ(found, c.matches ? 0 : 5) << c.name;
  }
}

// Fonts are found by the index they were added under. An index nobody added, such as 2 or -1,
// returns 0.
TEST_F(Drawings, GetFontByIndex) {
  LOGFONT serif = Font("Liberation Serif");
  LOGFONT mono = Font("Liberation Mono");
  int index = 0;
  ASSERT_EQ(drawing_->AddFontTable(&index, &serif), 1);
  index = 1;
  ASSERT_EQ(drawing_->AddFontTable(&index, &mono), 1);
  LOGFONT out{};
  EXPECT_EQ(drawing_->GetFont(1, &out), 1);
  EXPECT_STREQ(out.lfFaceName, "Liberation Mono");
  EXPECT_EQ(drawing_->GetFont(0, &out), 1);
  EXPECT_STREQ(out.lfFaceName, "Liberation Serif");
  EXPECT_EQ(drawing_->GetFont(2, &out), 0);
  EXPECT_EQ(drawing_->GetFont(-1, &out), 0);
  // Font queries make "FONT" the current table.
  drawing_->AddTable("LINE");
  // A caller at work in another table has to choose that table again after asking for a font.
  EXPECT_EQ(drawing_->GetFont(0, &out), 1);
  EXPECT_TRUE(drawing_->GetCurrTable()->IsName("FONT"));
}

// An element that counts how often it is drawn.
class CountingElem : public DwgElement {
 public:
  // The type says line, but none of a LineElem's fields are here, so this element may be drawn but
  // not cast by its type.
  explicit CountingElem(int* draws) : DwgElement(TypeLine, 0, 0, 0, 0), draws_(draws) {}
  void Draw(Drawing*) override { ++*draws_; }

 private:
  // Belongs to the test and has to live as long as the element can be drawn.
  int* draws_;
};

// An insert draws the figure it names, except one that is already being drawn; without that rule
// the two cycles here would never end. One pass over "MAIN" draws its own two counters and the one
// in "PART", and skips the inserts that lead back to "MAIN" and the one that names no figure.
TEST_F(Drawings, DrawFigureFollowsInsertsAndRestoresTheFigure) {
  int mainDraws = 0, partDraws = 0;
  Group* main = drawing_->GetCurrFigure();
  main->AddElement(new CountingElem(&mainDraws));
  main->AddElement(new InsertElem(TypeInsert, 0, 0, 0, 0, "PART", 0, 0));
  main->AddElement(new InsertElem(TypeInsert, 0, 0, 0, 0, "MAIN", 0, 0));  // refers to itself
  main->AddElement(new CountingElem(&mainDraws));
  ASSERT_EQ(drawing_->AddFigure("PART"), 1);
  Group* part = drawing_->GetCurrFigure();
  part->AddElement(new CountingElem(&partDraws));
  part->AddElement(new InsertElem(TypeInsert, 0, 0, 0, 0, "MAIN", 0, 0));  // a cycle
  part->AddElement(new InsertElem(TypeInsert, 0, 0, 0, 0, "NONE", 0, 0));
  drawing_->SetCurrFigure("MAIN");

  drawing_->DrawFigure("MAIN");
  EXPECT_EQ(mainDraws, 2);
  EXPECT_EQ(partDraws, 1);
  EXPECT_EQ(drawing_->GetCurrFigure(), main);

  // The figure being drawn need not be the current one, and "PART" must be current again
  // afterwards. This second pass brings the counts to 4 and 2.
  drawing_->SetCurrFigure("PART");
  drawing_->DrawFigure("MAIN");
  EXPECT_EQ(mainDraws, 4);
  EXPECT_EQ(drawing_->GetCurrFigure(), part);

  // No figure has any of these names, so nothing is drawn and the counts stay at 4 and 2.
  for (const char* name : {"SELECT", "NONE", "main"}) {
    drawing_->DrawFigure(name);
    EXPECT_EQ(mainDraws, 4) << name;
    EXPECT_EQ(partDraws, 2) << name;
    EXPECT_EQ(drawing_->GetCurrFigure(), part) << name;
  }
}

TEST_F(Drawings, DiscardReleasesTheTexts) {
  SetGlobalMemoryLimit(64u << 20);
  std::string text(100, 't');
  ASSERT_EQ(drawing_->AddText(0, 0, 0, 0, -1, 0.1, 0, 0, 0, text.c_str()), 1);
  ASSERT_EQ(drawing_->AddText(0, 0, 0, 0, -1, 0.1, 0, 0, 0, "ab"), 1);
  DWORD before = GetFreeSpace(0);
  delete drawing_;
  drawing_ = nullptr;
  // The store itself is still held, so the difference is the characters alone, each text with its
  // terminator: 100 + 1 and 2 + 1 bytes.
  EXPECT_EQ(GetFreeSpace(0) - before, 101u + 3u);
}

// A paste of one text at the origin, the block laid out by hand.
std::vector<unsigned char> OneTextBlock(const char* text) {
  std::vector<unsigned char> block;
  // Appends the value's bytes as they lie in memory. The type of each argument sets its width in
  // the block, so the casts below are part of the layout.
  auto put = [&](const auto& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    block.insert(block.end(), bytes, bytes + sizeof value);
  };
  const int16_t length = static_cast<int16_t>(std::strlen(text));
  put(int16_t{0});  // no fonts
  put(0.0), put(0.0);
  put(int16_t{TypeText}), put(int16_t{0}), put(uint32_t{0}), put(0.0), put(0.0);
  // The length stands before the characters, and no terminator is written. For "pasted text" it is
  // 11, and the whole block comes to 85 bytes.
  put(int16_t{-1}), put(0.1), put(0.0), put(0.0), put(uint16_t{0}), put(length);
  block.insert(block.end(), text, text + length);
  put(int16_t{0});  // the end
  return block;
}

// However a text left the drawing's figure or its undo, discarding the
// drawing gives its characters back: with the store set up afresh, the
// global memory held is what it was before the text was made.
TEST_F(Drawings, DiscardReleasesTextsWhateverBecameOfThem) {
  SetGlobalMemoryLimit(64u << 20);
  char folder[] = "/tmp/draftwright-texts-XXXXXX";
  // The array must be writable, because mkdtemp replaces the X characters in place.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/TEXTS.DWG";
  auto addText = [&](const char* text) { return drawing_->AddText(0, 0, 0, 0, -1, 0.1, 0, 0, 0, text); };
  auto saveAndReplace = [&] {
    ASSERT_EQ(DwgWrite(0, file.c_str(), drawing_), 1);
    delete drawing_;
    // A bare drawing without groups, which DwgRead is then given to fill.
    drawing_ = new Drawing();
  };
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"kept in the figure", [&] { ASSERT_EQ(addText("kept"), 1); }},
      {"added, undone, its redo dropped by the next step",
       [&] {
         ASSERT_EQ(addText("undone"), 1);
         ASSERT_EQ(drawing_->Undo(), 1);
         // This step drops the redo, so nothing can bring the first text back. Its characters
         // still have to go with the drawing.
         ASSERT_EQ(addText("next"), 1);
         EXPECT_EQ(drawing_->RedoAvail(), 0);
       }},
      {"pasted, undone and redone",
       [&] {
         const std::vector<unsigned char> block = OneTextBlock("pasted text");
         ASSERT_EQ(drawing_->FromMem(block.data(), block.size(), 10, 20), 1);
         ASSERT_EQ(drawing_->Undo(), 1);
         ASSERT_EQ(drawing_->Redo(), 1);
       }},
      {"made when its node found no room",
       [&] {
         while (FreeStoreBytes() > sizeof(TextElem)) ASSERT_NE(GetMem(8), nullptr);
         // The loop stops with at most sizeof(TextElem) bytes left: the text can be made,
         // characters included, but its node no longer fits. The failed add must not lose those
         // characters.
         EXPECT_EQ(addText("no room"), 0);
       }},
      {"checked, saved and read back",
       [&] {
         ASSERT_EQ(addText("saved text"), 1);
         saveAndReplace();
         ASSERT_EQ(DwgCheck(0, file.c_str()), 1);
         ASSERT_EQ(DwgRead(0, file.c_str(), drawing_), 1);
       }},
      {"read from a file that fails after it",
       [&] {
         ASSERT_EQ(addText("before the cut"), 1);
         // Drawn after the text so that the cut falls behind it: the text has been read in full by
         // the time the read fails.
         ASSERT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 10, 10), 1);
         saveAndReplace();
         const std::string bytes = file_bytes::Get(file);
         file_bytes::Put(file, bytes.substr(0, bytes.size() - 1));
         ASSERT_EQ(DwgRead(0, file.c_str(), drawing_), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken with a fresh store and a new drawing in place, the same state as at the end of the
    // loop. What the store itself holds cancels out, and only characters not given back would make
    // a difference.
    const DWORD before = GetFreeSpace(0);
    // A failed ASSERT in here leaves only the lambda, so the clean-up below still runs.
    c.make();
    delete drawing_;
    // Only after the delete, as the drawing has to reach its elements in the store to release
    // their texts.
    FreeMem();
    ASSERT_EQ(InitMem(51200, 100), 1);
    drawing_ = NewDrawing();
    ASSERT_NE(drawing_, nullptr);
    EXPECT_EQ(GetFreeSpace(0), before);
  }
  // The file goes first, since rmdir removes only an empty folder.
  std::remove(file.c_str());
  rmdir(folder);
}

TEST_F(Drawings, NewDrawingNeedsRoomForItsGroups) {
  delete drawing_;
  drawing_ = nullptr;
  ASSERT_EQ(InitMem(2048, 1), 1);
  // Leaves fewer than 8 bytes to be had, so the first groups cannot be made. NewDrawing must then
  // return nullptr, not a drawing without "MAIN" or "FONT".
  while (GetMem(8)) {}
  EXPECT_EQ(NewDrawing(), nullptr);
}

}  // namespace
