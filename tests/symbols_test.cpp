// INSERT and WBLOCK on the command line: a symbol drawing placed scaled and
// turned with its fonts merged, the selection written with its base point
// at 0,0, each insert one undo and one redo step, and symbol files that are
// no drawing or too big for the store.
#include "commands/symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/typed_commands.h"
#include "files/dwg_file.h"
#include "input/num_fmt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "tests/command_driver.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

// Typed lines drive the running program here, and the outcome is read back by walking the open
// drawing's elements or by comparing saved files byte for byte. The fixture starts the program for
// each test and stops it afterwards, while the drawing, the font count and the input settings are
// globals that the helpers and the program share. All tests but the last draw the same
// five-element symbol. Those that insert it save it first and go on in an empty drawing, so what
// they then find comes from the insert and not from the drawing step.
constexpr double Pi = 3.14159265358979323846;
double Rad(double degrees) { return degrees * Pi / 180.0; }

// The struct starts zeroed and at most LF_FACESIZE - 1 characters are copied, so even a name that
// is too long stays terminated.
LOGFONT Face(const char* name) {
  LOGFONT font{};
  font.lfWeight = 400;
  std::strncpy(font.lfFaceName, name, LF_FACESIZE - 1);
  return font;
}

class Symbols : public ::testing::Test, protected CommandDriver {
 protected:
  // Snap is off and the decimal sign is a point, so typed coordinates are read as written. The
  // function must stay void, because a fatal assertion returns from it; called from SetUp, such a
  // failure also keeps the test body from running.
  void Start(const char* commandLine = "") {
    ESnapMode = SnapNone;
    sDecChar = '.';
    iDecDigits = 3;
    ASSERT_TRUE(test_support::StartProgram(commandLine));
    testing_hook::SetDialogCallback([this](HWND dialog) { Answer(dialog); });
    ResetTypedInput();
    TypedInScript = true;
    ASSERT_FALSE(dir_.Path().empty());
  }
  void SetUp() override { Start(); }
  // The command is ended while its window still exists. StopProgram then frees the store and
  // replaces the dialog callback, which holds a pointer to this fixture.
  void TearDown() override {
    EndTypedCommand(hMainWnd);
    TypedInScript = false;
    test_support::StopProgram();
  }

  // Pumping after each line lets its queued messages take effect before the next is read. A
  // refused line is reported but the rest still run, so the first failure in the output is the one
  // to look at.
  void TypeAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      TypedResult result = SubmitTypedLine(hMainWnd, line);
      Pump();
      EXPECT_TRUE(result.ok) << line << ": " << result.message;
    }
  }
  static std::string Pt(double x, double y) {
    char text[80];
    std::snprintf(text, sizeof text, "%.17g,%.17g", x, y);
    return text;
  }

  // The font's number in the drawing, added when it has none.
  static int AddFont(const char* name) {
    // The index goes in as a proposal and comes back as the font's number. NumFonts grows only
    // when the font took the next new number; counting a face that was already there would leave a
    // gap.
    int index = drawing->NextFontIndex(NumFonts);
    const LOGFONT font = Face(name);
    if (drawing->AddFontTable(&index, &font) == 1 && index == NumFonts) ++NumFonts;
    return index;
  }
  // A number without a font gives an empty string, so a comparison with a face name fails instead
  // of reading nothing.
  static std::string FaceOf(int index) {
    LOGFONT font{};
    return drawing->GetFont(index, &font) ? font.lfFaceName : "";
  }
  // Deleted entries stay in the table and are skipped. The call also makes FONT the drawing's
  // current table.
  static int FontCount() {
    int count = 0;
    if (!drawing->SetCurrTable("FONT")) return 0;
    Group* fonts = drawing->GetCurrTable();
    for (Element* e = fonts->GetFirstElement(); e; e = fonts->GetNextElement()) count += !e->GetDelete();
    return count;
  }

  // A symbol of every kind, on dyadic coordinates so that moves add
  // exactly: its texts use the second of two fonts.
  static void DrawSymbol() {
    AddFont("Serif A");
    // In an empty drawing Serif A gets 0 and Sans B gets 1. A text whose number were copied
    // unmapped into a drawing with another font order would show the wrong face.
    const int sans = AddFont("Sans B");
    drawing->AddLine(0, 0x0000FF, 1.5, 2.25, 1, 0.5, 4.0, -3.0);
    drawing->AddArc(0, 0x00FF00, 2.0, 1.0, 0, 0.0, Rad(300), Rad(40), 3.0);  // across 0°
    drawing->AddCircle(0, 0xFF0000, -1.0, -2.0, 2, 0.0, 1.5);
    drawing->AddPoint(0, 0x123456, 3.0, 3.0, 2, 0.25);
    drawing->AddText(0, 0x654321, 0.5, 0.25, sans, 0.2, Rad(10), 0.0, 0, "Door");
  }

  // The fields are copies in drawing order, so they can still be compared after OPEN or NEW has
  // replaced the drawing.
  static std::vector<ElementFields> Live() {
    std::vector<ElementFields> fieldList;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) {
      ElementFields fields;
      if (!e->GetDelete() && FieldsOf(static_cast<DwgElement*>(e), &fields)) fieldList.push_back(fields);
    }
    return fieldList;
  }
  bool Told(const std::string& text) const {
    for (const std::string& m : messages_)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  // NEW after the save leaves the caller an empty drawing without the symbol's fonts.
  std::string SavedSymbol() {
    DrawSymbol();
    const std::string path = dir_.File("SYMBOL.DWG");
    TypeAll({"SAVEAS", path, "NEW"});
    return path;
  }

  fixtures::TempFolder dir_{"drwt_symbols"};
};

// Angles compare on the circle: 2π less a rounding is 0.
void ExpectSameAngle(double actual, double expected) {
  // The remainder is taken to the nearest whole turn and lies from -π to π: 359.9° against 0.1°
  // counts as -0.2°, where fmod would give 359.8°.
  EXPECT_NEAR(std::remainder(actual - expected, 2 * Pi), 0.0, 1e-12) << actual << " vs " << expected;
}

TEST_F(Symbols, InsertScaledAndTurnedGivesTheTransformedElementsWithMergedFonts) {
  const std::string path = SavedSymbol();
  // The open drawing knows "Sans B" as 0: the symbol's 1 becomes 0 and its
  // "Serif A" (0) is added as 1.
  ASSERT_EQ(AddFont("Sans B"), 0);
  TypeAll({"INSERT", path, "10,20", "2", "30"});
  const std::vector<ElementFields> placed = Live();
  ASSERT_EQ(placed.size(), 5u);
  const double c = std::sqrt(3.0) / 2, s = 0.5;
  // The symbol's point is turned by 30° about the symbol's 0,0, doubled and then moved to 10,20.
  // The circle's centre -1,-2 lands at x = 10 + 2 * (-0.866 + 1) = 10.268 and y = 20 + 2 * (-0.5 -
  // 1.732) = 15.536.
  auto expectAt = [&](double x, double y, double px, double py) {
    EXPECT_NEAR(x, 10 + 2 * (px * c - py * s), 1e-12);
    EXPECT_NEAR(y, 20 + 2 * (px * s + py * c), 1e-12);
  };
  const ElementFields& line = placed[0];
  EXPECT_EQ(line.type, TypeLine);
  expectAt(line.x, line.y, 1.5, 2.25);
  expectAt(line.x2, line.y2, 4.0, -3.0);
  EXPECT_EQ(line.color, 0x0000FFu);
  EXPECT_EQ(line.style, 1);
  EXPECT_EQ(line.width, 0.5) << "a line's width is not scaled, as Scale leaves it";
  const ElementFields& arc = placed[1];
  EXPECT_EQ(arc.type, TypeArc);
  expectAt(arc.x, arc.y, 2.0, 1.0);
  EXPECT_NEAR(arc.radius, 6.0, 1e-12);
  // The turn is added to both ends, 300 + 30 and 40 + 30; the scale leaves angles alone.
  ExpectSameAngle(arc.start, Rad(330));
  ExpectSameAngle(arc.end, Rad(70));
  const ElementFields& circle = placed[2];
  EXPECT_EQ(circle.type, TypeCircle);
  expectAt(circle.x, circle.y, -1.0, -2.0);
  EXPECT_NEAR(circle.radius, 3.0, 1e-12);
  const ElementFields& point = placed[3];
  EXPECT_EQ(point.type, TypePoint);
  expectAt(point.x, point.y, 3.0, 3.0);
  EXPECT_EQ(point.style, 2);
  // Unlike a line's width, a point's size follows the scale: 0.25 * 2.
  EXPECT_NEAR(point.width, 0.5, 1e-12);
  const ElementFields& text = placed[4];
  EXPECT_EQ(text.type, TypeText);
  expectAt(text.x, text.y, 0.5, 0.25);
  EXPECT_NEAR(text.width, 0.4, 1e-12);
  ExpectSameAngle(text.textAngle, Rad(40));
  EXPECT_EQ(text.text, "Door");
  EXPECT_EQ(FaceOf(text.style), "Sans B");
  EXPECT_EQ(FaceOf(1), "Serif A");
  EXPECT_EQ(FontCount(), 2);
  for (const ElementFields& e : placed) EXPECT_EQ(e.reserved, drawing->LayerForNew());

  // One step each way.
  TypeAll({"UNDO"});
  EXPECT_TRUE(Live().empty());
  // Nothing is left to undo, so the merged font made no step of its own.
  EXPECT_EQ(drawing->UndoAvail(), 0);
  TypeAll({"REDO"});
  EXPECT_EQ(Live().size(), 5u);
}

TEST_F(Symbols, InsertIsOneUndoAndOneRedoStepByTheSavedFile) {
  const std::string path = SavedSymbol();
  // One element of the host's own shows that Undo takes the insert and no more.
  drawing->AddLine(0, 0, -8, -8, 0, 0.0, -6, -6);
  const std::string host = dir_.File("HOST.DWG");
  const std::string once = dir_.File("ONCE.DWG"), again = dir_.File("AGAIN.DWG");
  // HOST is saved before the insert, so that the second round can start from the same state. ONCE
  // is the plain result that undo and redo must reproduce.
  TypeAll({"SAVEAS", host, "I", path, "1,1", "0.5", "-45", "SAVEAS", once});
  TypeAll({"OPEN", host, "I", path, "1,1", "0.5", "-45", "UNDO"});
  EXPECT_EQ(Live().size(), 1u) << "one Undo takes the whole insert";
  TypeAll({"REDO", "SAVEAS", again});
  const std::string bytes = file_bytes::Get(once);
  // Had the insert done nothing, both files would equal the host and the comparison below would
  // pass; the size rules that out.
  EXPECT_GT(bytes.size(), file_bytes::Get(host).size());
  EXPECT_EQ(file_bytes::Get(again), bytes);
}

// With the base point at 0,0 the file is the one Save writes for a drawing
// of the selection alone; with another, the elements move by it, and
// inserting at the base point gives the originals back exactly.
TEST_F(Symbols, WblockWritesWhatSaveWritesAndInsertAtTheBaseGivesTheOriginals) {
  DrawSymbol();
  const std::vector<ElementFields> originals = Live();
  const std::string atOrigin = dir_.File("ORIGIN.DWG"), moved = dir_.File("MOVED.DWG");
  const std::string saved = dir_.File("SAVED.DWG");
  // The empty line closes the selection, and only then is the base point asked for.
  TypeAll({"WBLOCK", atOrigin, "ALL", "", "0,0"});
  TypeAll({"WBLOCK", moved, "", "5,7"});  // the selection is still there
  EXPECT_EQ(Live().size(), originals.size()) << "the drawing is left as it was";
  TypeAll({"SAVEAS", saved});
  EXPECT_EQ(file_bytes::Get(atOrigin), file_bytes::Get(saved));

  TypeAll({"OPEN", moved});
  const std::vector<ElementFields> read = Live();
  ASSERT_EQ(read.size(), originals.size());
  for (size_t i = 0; i < read.size(); ++i) {
    // Equality without a tolerance works because the coordinates are sums of powers of two: 1.5 -
    // 5 = -3.5 loses no bit, and adding 5 gives 1.5 again.
    EXPECT_EQ(read[i].x, originals[i].x - 5);
    EXPECT_EQ(read[i].y, originals[i].y - 7);
  }
  EXPECT_EQ(FaceOf(1), "Sans B");

  // Scale 1 and angle 0 leave only the move by 5,7, which cancels the shift made on writing.
  TypeAll({"NEW", "INSERT", moved, "5,7", "1", "0"});
  const std::vector<ElementFields> back = Live();
  ASSERT_EQ(back.size(), originals.size());
  for (size_t i = 0; i < back.size(); ++i) {
    const ElementFields &a = back[i], &b = originals[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.x2, b.x2);
    EXPECT_EQ(a.y2, b.y2);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.textAngle, b.textAngle);
    EXPECT_EQ(a.text, b.text);
  }
}

TEST_F(Symbols, WblockAsksAgainForObjectsAndKeepsTheOpenDrawingsFile) {
  DrawSymbol();
  const std::string own = dir_.File("OWN.DWG");
  TypeAll({"SAVEAS", own});
  const std::string before = file_bytes::Get(own);
  const TypedResult none = SubmitTypedLine(hMainWnd, "WBLOCK " + dir_.File("NONE.DWG"));
  EXPECT_TRUE(none.ok) << none.message;
  // The refusal does not end WBLOCK: the next lines still answer it.
  EXPECT_FALSE(SubmitTypedLine(hMainWnd, "").ok) << "nothing selected yet";
  TypeAll({"ALL", "", "0,0"});
  EXPECT_EQ(file_bytes::Get(dir_.File("NONE.DWG")).substr(0, 17), "Draftwright 1.00c");
  // These lines are all accepted; the refusal arrives as a message, and the unchanged bytes prove
  // that nothing was written.
  TypeAll({"WBLOCK", own, "", "1,1"});
  EXPECT_TRUE(Told("open drawing's own file"));
  EXPECT_EQ(file_bytes::Get(own), before);
}

TEST_F(Symbols, SymbolThatIsNoDrawingChangesNothing) {
  DrawSymbol();
  const std::string path = dir_.File("NOTES.DWG");
  file_bytes::Put(path, "Shopping list: doors, windows\n");
  const size_t elements = Live().size();
  const int fonts = FontCount();
  // The path alone settles it: the command is over before any insertion point is asked for.
  TypeAll({"INSERT", path});
  EXPECT_TRUE(Told("is not a Draftwright drawing"));
  EXPECT_FALSE(TypedCommandRunning());
  EXPECT_EQ(Live().size(), elements);
  EXPECT_EQ(FontCount(), fonts);
}

class SmallStore : public Symbols {
 protected:
  // This replaces the base SetUp rather than adding to it, so the program is started once, with a
  // store too small for the symbol below.
  void SetUp() override { Start("1025 4"); }
};

TEST_F(SmallStore, SymbolTooBigForTheStoreChangesNothing) {
  std::vector<ElementFields> many(200);
  for (size_t i = 0; i < many.size(); ++i) {
    many[i].x = static_cast<double>(i);
    many[i].x2 = static_cast<double>(i);
    many[i].y2 = 1.0;
  }
  LOGFONT font = Face("Big Font");
  int index = 0;
  ASSERT_EQ(drawing->AddFontTable(&index, &font), 1);
  const double view[4] = {0, 0, 10, 10};
  const std::string path = dir_.File("BIG.DWG");
  // The elements go from the vector straight to the file without being drawn, so the file can hold
  // more than this store takes.
  ASSERT_EQ(DwgWriteSymbol(hMainWnd, path.c_str(), drawing, many, view), 1);
  // NEW also drops Big Font, without which a font count of 0 at the end would prove nothing.
  TypeAll({"NEW"});
  // This line is the element and the undo step that must survive the failed insert.
  drawing->AddLine(0, 0, 0, 0, 0, 0.0, 1, 1);
  const int undoBefore = drawing->UndoAvail();
  TypeAll({"INSERT", path, "0,0", "1", "0"});
  EXPECT_TRUE(Told("Memory table overflow"));
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_EQ(FontCount(), 0) << "no font is merged either";
  EXPECT_EQ(drawing->UndoAvail(), undoBefore);
}

}  // namespace
