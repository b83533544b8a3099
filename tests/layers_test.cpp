// Layers in the drawing and its file: the "LAYER" table of line-type
// entries, the elements' layer in their Reserved field, the mending of a
// damaged table on read, and the undo and redo of every layer edit.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

using file_bytes::Get;
using file_bytes::Put;

// A file's records as a reader that knows only the record layouts sees
// them: each group header's name, and the type codes of the records after it.
struct Record {
  // The code stored before the record's bytes; 9 is a layer's entry.
  int type;
  std::string bytes;  // the record without its type code
};
// A header and the records up to the next header. The code is 4 for the figure "MAIN" and 5 for
// the tables "FONT" and "LAYER".
struct ParsedGroup {
  int code;
  std::string name;
  std::vector<Record> records;
};

// Reads two bytes, low one first. They pass through unsigned char so that a low byte of 0x80 or
// more does not spread its sign over the high one; the final cast restores the sign: FC FF gives
// 0xFFFC, which is -4. The caller makes sure that at + 1 is inside the string.
int16_t Int16(const std::string& s, size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// Fixed record sizes after the type code; a text adds its length.
std::vector<ParsedGroup> ParseRecords(const std::string& file) {
  std::vector<ParsedGroup> groups;
  // The records start after a file head of 102 bytes, the same length
  // DamagedLayerTablesAreMendedOnRead copies from a good file.
  size_t at = 102;
  while (at + 2 <= file.size()) {
    const int type = Int16(file, at);
    at += 2;
    if (type == 4 || type == 5) {
      // The name ends at its first zero byte, but the field is 7 bytes long whatever the name, so
      // the step below is fixed.
      groups.push_back({type, std::string(file.c_str() + at), {}});
      at += 7;
      continue;
    }
    size_t size = 0;
    switch (type) {
      case 1: size = 48; break;
      case 2: size = 56; break;
      case 6: size = 40; break;
      case 7: size = 32; break;
      // The last two of the 52 fixed bytes hold the text's length: a text of 10 bytes makes a
      // record of 62.
      case 8: size = 52 + static_cast<size_t>(Int16(file, at + 50)); break;
      // A name field of 21 bytes, then number and flags of two bytes each, as LayerEntry builds
      // it.
      case 9: size = 25; break;
      case 13: size = 52; break;
      // Without a known size the next record cannot be found, so parsing stops with the groups
      // read so far.
      default: ADD_FAILURE() << "unknown record " << type; return groups;
    }
    // A record needs a header before it and must fit whole in the rest of the file.
    if (groups.empty() || at + size > file.size()) {
      ADD_FAILURE() << "record outside a group or cut";
      return groups;
    }
    groups.back().records.push_back({type, file.substr(at, size)});
    at += size;
  }
  return groups;
}

// Little-endian pieces of a hand-made file.
std::string Le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }
// Pads the name to its 7-byte field, so "MAIN" gives 2 + 4 + 3 = 9 bytes. The name must not be
// longer than 7: the subtraction is unsigned and would wrap to a huge count.
std::string GroupHeader(int code, const std::string& name) {
  return Le16(code) + name + std::string(7 - name.size(), '\0');
}
// Makes 2 + 21 + 2 + 2 = 27 bytes. A name of 21 characters fills its field and leaves no zero
// byte, which the "name not terminated" case uses.
std::string LayerEntry(const std::string& name, int number, int flags) {
  std::string padded = name.substr(0, 21);
  padded.append(21 - padded.size(), '\0');
  return Le16(9) + padded + Le16(number) + Le16(flags);
}

// Works with two drawings: dwg_, which a test edits, and read_, the result of the latest Read. The
// fixture owns both and deletes them before FreeMem takes the store away. Saving and reading share
// path_, so a test keeps file contents as strings.
class LayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store must exist before the first drawing is made.
    ASSERT_EQ(InitMem(51200, 100), 1);
    ASSERT_FALSE(folder_.Path().empty());
    path_ = folder_.File("LAYERS.DWG");
    currentBefore_ = CurrentLayer;
    CurrentLayer = 0;
    dwg_ = NewDrawing();
    ASSERT_NE(dwg_, nullptr);
    // The list is shared by all tests; messages left from an earlier one would spoil the checks
    // that a file opens without a word.
    test_support::UnansweredDialogs().clear();
  }
  void TearDown() override {
    delete dwg_;
    delete read_;
    FreeMem();
    CurrentLayer = currentBefore_;
  }

  // A level line from (0, y) to (10, y). The layer number goes straight into the element, so a
  // test can use one that has no table entry. The drawing keeps the element; callers only look
  // through the pointer.
  DwgElement* Line(int layer, double y = 0.0) {
    auto* line = new LineElem(TypeLine, layer, 0, 0, y, 0, 0, 10, y);
    EXPECT_EQ(dwg_->GetCurrFigure()->AddElement(line), 1);
    return line;
  }
  std::string Written(Drawing* d) {
    EXPECT_EQ(DwgWrite(0, path_.c_str(), d), 1);
    return Get(path_);
  }
  // The file read into a new drawing (kept in read_).
  int Read(const std::string& bytes) {
    Put(path_, bytes);
    // Pointers taken from the previously read drawing are dead after this. A test that still needs
    // that drawing must take it out of read_ first.
    delete read_;
    read_ = new Drawing();
    return DwgRead(0, path_.c_str(), read_);
  }
  static std::vector<DwgElement*> MainElements(Drawing* d) {
    std::vector<DwgElement*> all;
    // Leaves "MAIN" as the drawing's current figure, whatever it was before.
    d->SetCurrFigure("MAIN");
    Group* main = d->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      all.push_back(static_cast<DwgElement*>(e));
    return all;
  }
  // name -> (number, flags) of every layer besides "0".
  static std::map<std::string, std::pair<int, int>> Layers(Drawing* d) {
    // Sorted by name, so comparisons do not depend on table order. Two entries of one name would
    // fall together here, which is why the test of damaged tables looks for duplicates in
    // LayerEntries itself.
    std::map<std::string, std::pair<int, int>> layers;
    for (LineTable* e : d->LayerEntries()) layers[e->GetName()] = {e->GetLineTypeIndex(), e->GetSystemValue()};
    return layers;
  }

  fixtures::TempFolder folder_{"layers_test"};
  std::string path_;
  Drawing* dwg_ = nullptr;
  Drawing* read_ = nullptr;
  int currentBefore_ = 0;
};

TEST_F(LayersTest, DrawingWhoseLayersAreAllDeletedIsWrittenAsOneThatNeverHadAny) {
  Line(0);
  const std::string plain = Written(dwg_);
  const int walls = dwg_->AddLayer("WALLS");
  ASSERT_GT(walls, 0);
  EXPECT_NE(Written(dwg_), plain);
  ASSERT_EQ(dwg_->DeleteLayer(walls), 1);
  // Equal bytes mean that not even an empty "LAYER" header stays in the file.
  EXPECT_EQ(Written(dwg_), plain);
  EXPECT_FALSE(dwg_->HasLayers());
}

// The table follows the fonts, holds only line-type entries, and every
// element is in "MAIN" for a reader that knows nothing of layers.
TEST_F(LayersTest, DrawingWithLayersRoundTripsByteForByteAndKeepsEveryElementInMain) {
  const int walls = dwg_->AddLayer("Walls");
  const int notes = dwg_->AddLayer("NOTES");
  // Two flags at once show that they are stored as a combination and not as a single state.
  ASSERT_EQ(dwg_->SetLayerFlags(notes, LayerFlagHidden | LayerFlagNoPlot), 1);
  Line(0);
  Line(walls, 1);
  Line(notes, 2);
  const std::string first = Written(dwg_);
  ASSERT_EQ(Read(first), 1);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
  EXPECT_EQ(Written(read_), first);

  // ParseRecords shares no code with the program's reader, so an error that writing and reading
  // have in common would still show here.
  const std::vector<ParsedGroup> groups = ParseRecords(first);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].name, "MAIN");
  EXPECT_EQ(groups[0].records.size(), 3u);
  EXPECT_EQ(groups[1].name, "FONT");
  EXPECT_EQ(groups[2].code, 5);
  EXPECT_EQ(groups[2].name, "LAYER");
  std::map<std::string, std::pair<int, int>> stored;
  for (const Record& r : groups[2].records) {
    ASSERT_EQ(r.type, 9);
    // The number follows the 21-byte name field, and the flags follow the two bytes of the number.
    stored[std::string(r.bytes.c_str())] = {Int16(r.bytes, 21), Int16(r.bytes, 23)};
  }
  const std::map<std::string, std::pair<int, int>> expected{{"Walls", {walls, 0}},
                                                            {"NOTES", {notes, LayerFlagHidden | LayerFlagNoPlot}}};
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(Layers(read_), expected);
  std::vector<int> onLayers;
  for (DwgElement* e : MainElements(read_)) onLayers.push_back(e->GetReserved());
  EXPECT_EQ(onLayers, (std::vector<int>{0, walls, notes}));
}

TEST_F(LayersTest, NamesAreCheckedAndUniqueIgnoringCase) {
  ASSERT_GT(dwg_->AddLayer("Walls"), 0);
  // In turn: empty, the existing name in two other cases, the reserved "0", 21 characters where 20
  // are allowed, and a control character.
  const char* refused[] = {"", "WALLS", "walls", "0", "123456789012345678901", "tab\there"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dwg_->AddLayer(name), 0);
  }
  EXPECT_GT(dwg_->AddLayer("\xC9tage"), 0);  // Étage
  // The hex escape ends at T because that is no hex digit; a letter from A to F there would be
  // taken into the escape.
  EXPECT_EQ(dwg_->AddLayer("\xE9TAGE"), 0);  // étage, the same ignoring case
  EXPECT_GT(dwg_->AddLayer("12345678901234567890"), 0);
  // Walls, the one accented name and the one of 20 characters: the refused names left no entry.
  EXPECT_EQ(Layers(dwg_).size(), 3u);
}

// Each edit is one step; undo puts the table and the elements back, redo
// makes the edit again.
TEST_F(LayersTest, EveryLayerEditIsOneUndoStepWithRedo) {
  DwgElement* line = Line(0);
  using State = std::pair<std::map<std::string, std::pair<int, int>>, int>;
  // The table together with the line's layer, so one comparison covers edits to either. The line
  // is looked at through the same pointer after each undo and redo.
  auto state = [&] { return State{Layers(dwg_), line->GetReserved()}; };
  // Filled when "new" runs and read by the later edits through their captures, so "new" must stay
  // first in the list.
  int walls = 0;
  struct Edit {
    const char* name;
    std::function<int()> run;
  };
  // Each edit builds on the one before it: the loop undoes and redoes an edit, then goes on from
  // the redone state.
  const Edit edits[] = {
      {"new", [&] { return walls = dwg_->AddLayer("WALLS"); }},
      {"hide", [&] { return dwg_->SetLayerFlags(walls, LayerFlagHidden); }},
      {"lock", [&] { return dwg_->SetLayerFlags(walls, LayerFlagHidden | LayerFlagLocked); }},
      {"rename", [&] { return dwg_->RenameLayer(walls, "Outer walls"); }},
      {"change layer",
       [&] {
         // The box from (-1, -1) to (11, 1) encloses the line from (0, 0) to (10, 0). WALLS is
         // hidden and locked by now, but the line is still on "0" and can be selected.
         Location c1(-1, -1), c2(11, 1);
         EXPECT_EQ(dwg_->SelectElement(&c1, &c2), 1);
         return dwg_->ChangeLayer(walls);
       }},
      {"delete", [&] { return dwg_->DeleteLayer(walls); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const State before = state();
    while (dwg_->RedoAvail()) dwg_->Redo();  // nothing to redo after an edit
    // Counts the steps by walking back from the current edit; undone edits are not on that path.
    const int steps = [&] {
      int n = 0;
      for (Group* g = dwg_->GetCurrEdit(); g; g = g->GetPrevGroup()) ++n;
      return n;
    }();
    ASSERT_NE(edit.run(), 0);
    const State after = state();
    // Without a visible change the undo and redo comparisons below would pass whatever the two
    // calls did.
    ASSERT_NE(after, before);
    int stepsAfter = 0;
    for (Group* g = dwg_->GetCurrEdit(); g; g = g->GetPrevGroup()) ++stepsAfter;
    EXPECT_EQ(stepsAfter, steps + 1);
    ASSERT_EQ(dwg_->Undo(), 1);
    EXPECT_EQ(state(), before);
    ASSERT_EQ(dwg_->Redo(), 1);
    EXPECT_EQ(state(), after);
  }
  EXPECT_EQ(line->GetReserved(), 0) << "the deleted layer's element is on \"0\"";
}

TEST_F(LayersTest, EditsThatChangeNothingLeaveNoStep) {
  const int walls = dwg_->AddLayer("WALLS");
  Group* newest = dwg_->GetCurrEdit();
  EXPECT_EQ(dwg_->SetLayerFlags(walls, 0), 0);
  EXPECT_EQ(dwg_->RenameLayer(walls, "WALLS"), 0);
  EXPECT_EQ(dwg_->RenameLayer(0, "X"), 0);
  EXPECT_EQ(dwg_->DeleteLayer(0), 0);
  Line(walls);
  Location c1(-1, -1), c2(11, 1);
  ASSERT_EQ(dwg_->SelectElement(&c1, &c2), 1);
  // Taken after the line and the selection are made, so that only a step added by the ChangeLayer
  // calls could differ from it.
  newest = dwg_->GetCurrEdit();
  // The selected line is on WALLS already.
  EXPECT_EQ(dwg_->ChangeLayer(walls), 0);
  EXPECT_EQ(dwg_->ChangeLayer(walls + 1), 0) << "a number no layer has";
  EXPECT_EQ(dwg_->GetCurrEdit(), newest);
}

TEST_F(LayersTest, NewElementsAndTheCurrentLayer) {
  const int walls = dwg_->AddLayer("WALLS");
  // CurrentLayer is a global and not part of the drawing, so LayerForNew has to check its number
  // against the drawing's own layers.
  CurrentLayer = walls;
  EXPECT_EQ(dwg_->LayerForNew(), walls);
  ASSERT_EQ(dwg_->DeleteLayer(walls), 1);
  EXPECT_EQ(dwg_->LayerForNew(), 0) << "a layer the drawing no longer has is not used";
}

// Numbers used before the drawing had a table (another writer's Reserved
// values) become layers of their own when the first layer is made.
TEST_F(LayersTest, FirstLayerLeavesTheNumbersElementsAlreadyHad) {
  Line(1);
  Line(3);
  const int walls = dwg_->AddLayer("WALLS");
  // 1 and 3 are taken by the lines, so the new layer gets the free number between them, and those
  // two get entries named "#1" and "#3".
  EXPECT_EQ(walls, 2);
  EXPECT_EQ(Layers(dwg_),
            (std::map<std::string, std::pair<int, int>>{{"#1", {1, 0}}, {"#3", {3, 0}}, {"WALLS", {2, 0}}}));
}

// A damaged table opens with a message; the elements stay where they were,
// and what is saved then is a consistent table that reads without one.
TEST_F(LayersTest, DamagedLayerTablesAreMendedOnRead) {
  const std::string head = Written(dwg_).substr(0, 102);
  // Builds a line record by hand: after the type code 2 + 20 + 2 + 8 + 8 + 8 = 48 bytes, the size
  // ParseRecords gives type 1. The literal needs its explicit length because it begins with zero
  // bytes and would otherwise be taken as empty.
  auto lineOn = [](int layer) {
    return Le16(1) + Le16(layer) + std::string(20, '\0') + Le16(0) + std::string(8, '\0') +
           std::string("\0\0\0\0\0\0\x24\x40", 8) + std::string(8, '\0');
  };
  struct Case {
    const char* name;
    std::string entries;
    std::vector<int> elements;
    bool mended = true;  // else it is read as it is, without a word
  };
  // A well-formed record of 2 + 50 = 52 bytes after its code, but not a layer's entry.
  const std::string fontEntry = Le16(13) + Le16(0) + std::string(50, '\0');
  // The last list gives the layer number of each line put in "MAIN". In "element on no entry", 17
  // has no entry in the file and must have one after reading.
  const Case cases[] = {
      {"duplicate numbers", LayerEntry("A", 1, 0) + LayerEntry("B", 1, 1), {1}},
      {"duplicate names", LayerEntry("Walls", 1, 0) + LayerEntry("WALLS", 2, 0), {1, 2}},
      {"numbers 0 and below", LayerEntry("A", 0, 0) + LayerEntry("B", -4, 0), {0}},
      {"empty name", LayerEntry("", 5, 0), {5}},
      {"name not terminated", LayerEntry("ABCDEFGHIJKLMNOPQRSTU", 2, 0), {2}},
      {"control characters", LayerEntry("a\nb", 2, 0), {2}},
      {"an entry of another kind", LayerEntry("A", 1, 0) + fontEntry, {1}, false},
      {"element on no entry", LayerEntry("A", 1, 0), {1, 17}},
      {"element below 0", LayerEntry("A", 1, 0), {-3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::UnansweredDialogs().clear();
    std::string file = head + GroupHeader(4, "MAIN");
    for (int layer : c.elements) file += lineOn(layer);
    // The groups stand in the order the program writes them: figure, fonts, layers.
    file += GroupHeader(5, "FONT") + GroupHeader(5, "LAYER") + c.entries;
    ASSERT_EQ(Read(file), 1);
    // One message for the whole table, however many entries are bad. The check has to stop the
    // test on failure, as the next one uses element [0].
    ASSERT_EQ(test_support::UnansweredDialogs().size(), c.mended ? 1u : 0u);
    if (c.mended) {
      EXPECT_NE(test_support::UnansweredDialogs()[0].find("layers"), std::string::npos);
    }
    // Mending may change layers but must not lose an element.
    EXPECT_EQ(MainElements(read_).size(), c.elements.size());

    // Unique good numbers and names, and an entry for each element's layer.
    std::set<int> numbers;
    std::set<std::string> folded;
    for (LineTable* e : read_->LayerEntries()) {
      EXPECT_GT(e->GetLineTypeIndex(), 0);
      EXPECT_TRUE(numbers.insert(e->GetLineTypeIndex()).second);
      EXPECT_EQ(LayerNameFault(e->GetName()), nullptr) << e->GetName();
      std::string lower = e->GetName();
      // tolower is defined only for values of unsigned char and EOF, so a negative char must be
      // converted first.
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(folded.insert(lower).second) << e->GetName();
    }
    for (DwgElement* e : MainElements(read_)) {
      EXPECT_GE(e->GetReserved(), 0);
      // Layer 0 has no entry to find; a number above it must have one.
      if (e->GetReserved() > 0) {
        EXPECT_NE(read_->FindLayer(e->GetReserved()), nullptr);
      }
    }
    const std::string saved = Written(read_);
    test_support::UnansweredDialogs().clear();
    // Read deletes what read_ points to, so the mended drawing is taken out first to be compared
    // with its saved copy, and is deleted here by hand.
    Drawing* again = read_;
    read_ = nullptr;
    ASSERT_EQ(Read(saved), 1);
    EXPECT_TRUE(test_support::UnansweredDialogs().empty());
    EXPECT_EQ(Layers(read_), Layers(again));
    delete again;
  }
}

TEST_F(LayersTest, UnknownNumberIsShownAsALayerNamedByIt) {
  char name[MaxLayerName + 1];
  dwg_->LayerName(17, name);
  // The same form as the entries FirstLayerLeavesTheNumbersElementsAlreadyHad expects for numbers
  // without a name.
  EXPECT_STREQ(name, "#17");
  dwg_->LayerName(0, name);
  EXPECT_STREQ(name, "0");
}

// With every number in use, a new layer is refused.
TEST_F(LayersTest, DrawingWithEveryNumberInUseRefusesANewLayer) {
  // This drawing has no layers, so the file has no "LAYER" group yet and one can be added at its
  // end.
  std::string file = Written(dwg_);
  file += GroupHeader(5, "LAYER");
  for (int n = 1; n <= MaxLayerNumber; ++n) file += LayerEntry("L" + std::to_string(n), n, 0);
  ASSERT_EQ(Read(file), 1);
  // A full table is valid and must not be reported as damaged.
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
  EXPECT_EQ(read_->LayerEntries().size(), static_cast<size_t>(MaxLayerNumber));
  EXPECT_EQ(read_->AddLayer("ONE MORE"), 0);
}

}  // namespace
