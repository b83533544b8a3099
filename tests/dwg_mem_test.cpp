// The clipboard's transfer block, byte for byte, and its reader on short,
// damaged and hostile blocks.
#include "clipboard/dwg_mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clipboard/clip_brd.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/clipboard.h"
#include "platform/kernel.h"
#include "platform/testing.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian pieces of a block, to write the expected bytes by hand.
struct BlockBuilder {
  // Each call appends at the end, so the order of the chained calls is the order of the fields in
  // the block.
  Bytes bytes;
  BlockBuilder& Int(int16_t v) { return Raw(&v, 2); }
  BlockBuilder& Long(uint32_t v) { return Raw(&v, 4); }
  BlockBuilder& Double(double v) { return Raw(&v, 8); }
  BlockBuilder& Text(const char* text, size_t count) { return Raw(text, count); }
  // Copies the value as it lies in memory, which gives little-endian bytes on a little-endian
  // machine. The other pieces end up here, so no padding gets between two fields.
  BlockBuilder& Raw(const void* data, size_t count) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + count);
    return *this;
  }
  // The LOGFONT starts zeroed and the name is cut to LF_FACESIZE - 1 characters, so what follows
  // the name is zeros and an entry can be compared byte for byte.
  BlockBuilder& Font(int16_t number, const char* face) {
    LOGFONT font{};
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return Int(TypeFontTable).Int(number).Raw(&font, sizeof font);
  }
  // The common 24 bytes of an element record.
  BlockBuilder& Common(int16_t type, COLORREF color, double x, double y) {
    return Int(type).Int(0).Long(color).Double(x).Double(y);
  }
  // 50 bytes: the common 24, then the line type (2), the width (8) and the end point (16).
  BlockBuilder& Line(double x1, double y1, double x2, double y2) {
    return Common(TypeLine, 0, x1, y1).Int(0).Double(0.0).Double(x2).Double(y2);
  }
  // length is what the record claims, count the bytes that really follow, so a test can make the
  // two disagree. An intact "abc" has 4 for both, with its terminator: 54 bytes of fields and 4 of
  // text.
  BlockBuilder& TextRecord(int16_t font, int16_t length, const char* text, size_t count) {
    return Common(TypeText, 0, 0, 0).Int(font).Double(0.2).Double(0).Double(0).Int(0).Int(length).Text(text, count);
  }
};

// Gives each test a fresh store and an empty drawing in it. Tests build a block by hand or take
// the selection's with Block, paste it with Paste, and look at the result through Elements,
// TextFonts and Steps.
class TransferBlock : public ::testing::Test {
 protected:
  // The store comes before the drawing, and TearDown takes them down the other way round. NumFonts
  // is no member of the fixture and would otherwise keep the count of the test before.
  void SetUp() override {
    ASSERT_EQ(InitMem(51200, 100), 1);
    drawing = NewDrawing();
    ASSERT_NE(drawing, nullptr);
    NumFonts = 0;
  }
  void TearDown() override {
    delete drawing;
    drawing = nullptr;
    FreeMem();
  }

  // The window reaches a million units each way, far past the coordinates used here. A failed
  // ASSERT in a helper like this one ends the helper, not the test that called it.
  void SelectAll() {
    Location c1(-1e6, -1e6), c2(1e6, 1e6);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  }
  // The selection's block as the clipboard would get it.
  Bytes Block(double x, double y) {
    // SelectionBlockSize gives room enough, which can be more than is written, so tests compare
    // the part Written returns. x and y become the block's reference point, the two doubles after
    // the fonts.
    Bytes block(SelectionBlockSize(drawing));
    EXPECT_EQ(drawing->SelectionToMem(block.data(), block.size(), x, y), 1);
    return block;
  }
  // The written part: everything up to and with the end mark.
  static Bytes Written(const Bytes& block, size_t length) { return Bytes(block.begin(), block.begin() + length); }
  // AddFontTable leaves NumFonts to its caller, so the count grows here, and just when the table
  // took the font. The returned index is the one left in the variable whose address was passed.
  int AddFont(const char* face) {
    LOGFONT font{};
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    int index = NumFonts;
    if (drawing->AddFontTable(&index, &font) == 1) ++NumFonts;
    return index;
  }
  // GetNextElement takes no argument: the group itself remembers where the walk is. Collecting the
  // pointers first lets a test work on the elements without disturbing a walk in progress.
  std::vector<DwgElement*> Elements() {
    std::vector<DwgElement*> found;
    Group* figure = drawing->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      found.push_back(static_cast<DwgElement*>(e));
    return found;
  }
  // The font numbers of the texts in drawing order, with other elements passed over; -1 stands for
  // the system font.
  std::vector<int> TextFonts() {
    std::vector<int> fonts;
    for (DwgElement* e : Elements())
      if (e->GetType() == TypeText) fonts.push_back(static_cast<TextElem*>(e)->GetFontIndex());
    return fonts;
  }
  // Returns 1 when the block was read to its end mark and 0 when it failed; x and y are where the
  // block's reference point lands.
  int Paste(const Bytes& block, double x, double y) { return drawing->FromMem(block.data(), block.size(), x, y); }
  // Counts the groups chained behind the current edit, one for each undo step, so 0 means there is
  // nothing to undo.
  int Steps() {
    int steps = 0;
    for (Group* g = drawing->GetCurrEdit(); g; g = g->GetPrevGroup()) ++steps;
    return steps;
  }
  // Starts over within a test. The old drawing goes before InitMem sets the store up again, and
  // NumFonts must fall back to 0 because the new drawing's font table is empty.
  void NewDrawingInPlace() {
    delete drawing;
    ASSERT_EQ(InitMem(51200, 100), 1);
    drawing = NewDrawing();
    ASSERT_NE(drawing, nullptr);
    NumFonts = 0;
  }
};

// The 70 bytes are the font count (2), the reference point (16), the line's record (50) and the
// end mark (2).
TEST_F(TransferBlock, OneLineIsASeventyByteBlockThatPastesDisplaced) {
  drawing->AddLine(0, RGB(1, 2, 3), 1, 1, 2, 0.5, 4, 5);
  SelectAll();
  const Bytes block = Block(1, 1);
  BlockBuilder expected;
  expected.Int(0)
      .Double(1)
      .Double(1)
      .Common(TypeLine, RGB(1, 2, 3), 1, 1)
      .Int(2)
      .Double(0.5)
      .Double(4)
      .Double(5)
      .Int(0);
  ASSERT_EQ(expected.bytes.size(), 70u);
  EXPECT_EQ(Written(block, 70), expected.bytes);
  EXPECT_GE(block.size(), 70u);

  // Reference point (1, 1) pasted at (10, 10) moves everything by (9, 9): the start goes from (1,
  // 1) to (10, 10) and the end from (4, 5) to (13, 14).
  ASSERT_EQ(Paste(Written(block, 70), 10, 10), 1);
  const std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 2u);
  auto* pasted = static_cast<LineElem*>(e[1]);
  EXPECT_DOUBLE_EQ(pasted->GetPosition().GetX(), 10);
  EXPECT_DOUBLE_EQ(pasted->GetPosition().GetY(), 10);
  EXPECT_DOUBLE_EQ(pasted->GetEndPoint().GetX(), 13);
  EXPECT_DOUBLE_EQ(pasted->GetEndPoint().GetY(), 14);
  EXPECT_EQ(pasted->GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(pasted->GetLineType(), 2);
  EXPECT_DOUBLE_EQ(pasted->GetLineWidth(), 0.5);
  EXPECT_EQ(pasted->GetSelect(), 0) << "pasted elements are not selected";
  EXPECT_EQ(drawing->GetSelection()->NumElements(), 1) << "the selection is unchanged";
}

// Writes one element of each remaining kind, compares the bytes, then pastes the hand-made block
// into an empty drawing. Reading the expected bytes rather than the written ones tests the reader
// on its own.
TEST_F(TransferBlock, EachKindWritesItsRecordAndReadsItBack) {
  drawing->AddArc(0, RGB(9, 8, 7), 1, 2, 3, 0.25, 0.5, 1.5, 4);
  drawing->AddCircle(0, 0, 5, 6, 1, 0.75, 2);
  drawing->AddPoint(0, 0, 7, 8, 4, 2.5);
  drawing->AddText(0, RGB(4, 5, 6), 3, 4, -1, 0.3, 0.1, 0.2, 24 | 6, "abc");
  SelectAll();
  const Bytes block = Block(0, 0);
  BlockBuilder expected;
  expected.Int(0).Double(0).Double(0);
  expected.Common(TypeArc, RGB(9, 8, 7), 1, 2).Int(3).Double(0.25).Double(0.5).Double(1.5).Double(4);
  expected.Common(TypeCircle, 0, 5, 6).Int(1).Double(0.75).Double(2);
  expected.Common(TypePoint, 0, 7, 8).Int(4).Double(2.5);
  // Marks where the text's record starts, so that its size can be checked apart from the rest.
  const size_t textAt = expected.bytes.size();
  expected.Common(TypeText, RGB(4, 5, 6), 3, 4)
      .Int(-1)
      .Double(0.3)
      .Double(0.1)
      .Double(0.2)
      .Int(30)
      .Int(4)
      .Text("abc", 4);
  EXPECT_EQ(expected.bytes.size() - textAt, 58u) << "a text \"abc\" is a 58-byte record";
  expected.Int(0);
  // Fatal on a difference, since the paste below relies on these bytes being what the program
  // writes.
  ASSERT_EQ(Written(block, expected.bytes.size()), expected.bytes);

  NewDrawingInPlace();
  // From reference point (0, 0) to (1, 1): the arc's x goes from 1 to 2 and the text's y from 4 to
  // 5, while angles, radii and sizes stay as they were.
  ASSERT_EQ(Paste(expected.bytes, 1, 1), 1);
  const std::vector<DwgElement*> e = Elements();
  ASSERT_EQ(e.size(), 4u);
  auto* arc = static_cast<ArcElem*>(e[0]);
  EXPECT_EQ(arc->GetColor(), RGB(9, 8, 7));
  EXPECT_DOUBLE_EQ(arc->GetPosition().GetX(), 2);
  EXPECT_DOUBLE_EQ(arc->GetStartAngle(), 0.5);
  EXPECT_DOUBLE_EQ(arc->GetEndAngle(), 1.5);
  EXPECT_DOUBLE_EQ(arc->GetRadius(), 4);
  EXPECT_DOUBLE_EQ(static_cast<CircleElem*>(e[1])->GetRadius(), 2);
  EXPECT_EQ(static_cast<PointElem*>(e[2])->GetPointType(), 4);
  auto* text = static_cast<TextElem*>(e[3]);
  char chars[String::MaxLength + 2] = "";
  ASSERT_TRUE(text->GetText()->GetString(chars));
  EXPECT_STREQ(chars, "abc");
  EXPECT_EQ(text->GetTextJust(), 30u);
  EXPECT_DOUBLE_EQ(text->GetTextOrient(), 0.2);
  EXPECT_DOUBLE_EQ(text->GetPosition().GetY(), 5);
}

// The text element is still selected, yet the block shrinks to its frame of 20 bytes: font count,
// reference point and end mark.
TEST_F(TransferBlock, TextsWithoutTextWriteNoRecord) {
  drawing->AddText(0, 0, 3, 4, -1, 0.3, 0, 0, 0, "abc");
  SelectAll();
  static_cast<TextElem*>(Elements()[0])->GetText()->SetString(nullptr);  // its text is gone
  const Bytes block = Block(0, 0);
  BlockBuilder expected;
  expected.Int(0).Double(0).Double(0).Int(0);
  EXPECT_EQ(Written(block, expected.bytes.size()), expected.bytes);
}

// The count is the number of entries that follow, also when a file's font
// numbers left gaps and NumFonts is higher.
TEST_F(TransferBlock, TheFontCountIsTheNumberOfEntriesWritten) {
  AddFont("Liberation Sans");
  AddFont("Liberation Serif");
  // Set above the two fonts there are. A count of 7 in the block would make a reader look for five
  // entries that are not there.
  NumFonts = 7;
  drawing->AddPoint(0, 0, 1, 1, 1, 1);
  SelectAll();
  const Bytes block = Block(0, 0);
  BlockBuilder expected;
  expected.Int(2).Font(0, "Liberation Sans").Font(1, "Liberation Serif").Double(0).Double(0);
  expected.Common(TypePoint, 0, 1, 1).Int(1).Double(1).Int(0);
  EXPECT_EQ(Written(block, expected.bytes.size()), expected.bytes);
  // The size set aside, not the size written: 20 for the frame, 57 for a font entry and 35 for the
  // point, whose record takes 34 (24 + 2 + 8).
  EXPECT_EQ(block.size(), static_cast<size_t>(35 + 20 + 2 * 57));
}

TEST_F(TransferBlock, FontsAreMergedAndTextsRenumbered) {
  // A block with fonts 0 and 1 and a text in each, and one in the system font.
  BlockBuilder block;
  block.Int(2).Font(0, "Liberation Sans").Font(1, "Liberation Serif").Double(0).Double(0);
  block.TextRecord(0, 2, "a", 2).TextRecord(1, 2, "b", 2).TextRecord(-1, 2, "c", 2).Int(0);

  // Into a drawing without fonts: added as 0 and 1, nothing renumbered.
  ASSERT_EQ(Paste(block.bytes, 0, 0), 1);
  EXPECT_EQ(NumFonts, 2);
  EXPECT_EQ(TextFonts(), (std::vector<int>{0, 1, -1}));

  // Into the same drawing again: both known under their own numbers.
  ASSERT_EQ(Paste(block.bytes, 0, 0), 1);
  EXPECT_EQ(NumFonts, 2);
  EXPECT_EQ(TextFonts(), (std::vector<int>{0, 1, -1, 0, 1, -1}));

  // Into a drawing whose fonts 0 and 1 are others: added as 2 and 3.
  NewDrawingInPlace();
  AddFont("DejaVu Sans");
  AddFont("DejaVu Serif");
  // Numbers 0 and 1 are taken by fonts with other names, so the block's 0 becomes 2 and its 1
  // becomes 3, and the texts follow. The -1 of the system font is no table number and stays.
  ASSERT_EQ(Paste(block.bytes, 0, 0), 1);
  EXPECT_EQ(NumFonts, 4);
  EXPECT_EQ(TextFonts(), (std::vector<int>{2, 3, -1}));
  LOGFONT font;
  ASSERT_EQ(drawing->GetFont(3, &font), 1);
  EXPECT_STREQ(font.lfFaceName, "Liberation Serif");
}

TEST_F(TransferBlock, MoreThanAHundredRenumberedFontsFailThePaste) {
  AddFont("Taken");  // font 0 is another, so every entry gets a new number
  BlockBuilder block;
  block.Int(101);
  // The entries all carry number 0, which "Taken" holds, so each of the 101 needs a new number,
  // one more than the reader keeps track of.
  for (int i = 0; i < 101; ++i) block.Font(0, ("Face " + std::to_string(i)).c_str());
  block.Double(0).Double(0).Int(0);
  EXPECT_EQ(Paste(block.bytes, 0, 0), 0);
  EXPECT_TRUE(Elements().empty());
}

TEST_F(TransferBlock, FivePastedElementsGoWithOneUndo) {
  BlockBuilder block;
  block.Int(0).Double(0).Double(0);
  for (int i = 0; i < 5; ++i) block.Line(i, 0, i, 1);
  block.Int(0);
  ASSERT_EQ(Paste(block.bytes, 0, 0), 1);
  ASSERT_EQ(Elements().size(), 5u);
  EXPECT_EQ(Steps(), 1);
  ASSERT_EQ(drawing->Undo(), 1);
  // Undo marks elements as deleted, so the check is on the mark of whatever the walk still
  // returns, not on the number of elements.
  for (DwgElement* e : Elements()) EXPECT_NE(e->GetDelete(), 0);
  EXPECT_EQ(drawing->UndoAvail(), 0);
}

// A selection of texts without text copies as such a block.
TEST_F(TransferBlock, ABlockWithoutElementsAddsNothingAndLeavesNoStep) {
  BlockBuilder block;
  block.Int(0).Double(5).Double(5).Int(0);
  ASSERT_EQ(Paste(block.bytes, 0, 0), 1);
  EXPECT_TRUE(Elements().empty());
  EXPECT_EQ(Steps(), 0);
}

// Every shorter piece of a good block fails, never reading past its end
// (the sanitizers watch the reads); what came before the cut stays.
TEST_F(TransferBlock, EveryTruncatedBlockFailsCleanly) {
  BlockBuilder good;
  good.Int(1).Font(0, "Liberation Sans").Double(1).Double(1);
  good.Line(1, 1, 2, 2).TextRecord(0, 4, "abc", 4).Common(TypePoint, 0, 3, 3).Int(1).Double(1).Int(0);
  // From no bytes at all up to one byte short of the whole, which cuts the end mark in half. The
  // drawing is kept over the rounds, and the whole block must still paste after them.
  for (size_t length = 0; length < good.bytes.size(); ++length) {
    // Exactly the bytes of the piece, in a buffer of their own.
    std::vector<unsigned char> piece(good.bytes.begin(), good.bytes.begin() + length);
    // The piece ends where its buffer ends, so reading one byte too many is a read outside the
    // vector and not a read of the next field.
    EXPECT_EQ(drawing->FromMem(piece.data(), piece.size(), 0, 0), 0) << length << " bytes";
  }
  EXPECT_EQ(Paste(good.bytes, 0, 0), 1);
}

TEST_F(TransferBlock, DamagedBlocksFailThePaste) {
  // Builds a new intact header at each call: no fonts and reference point (0, 0). What a case
  // appends is then the one thing wrong with its block.
  auto header = [] {
    BlockBuilder b;
    b.Int(0).Double(0).Double(0);
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    // A paste that fails does not take back what it had added, so a line read before the damage
    // still counts.
    size_t kept;  // elements read before the damage
  } cases[] = {
      {"negative font count", BlockBuilder().Int(-1).Double(0).Double(0).Int(0).bytes, 0},
      {"font count beyond the block", BlockBuilder().Int(30000).Font(0, "A").Double(0).Double(0).Int(0).bytes, 0},
      {"unknown type code", header().Int(3).Common(3, 0, 0, 0).Int(0).bytes, 0},
      {"type code 13", header().Int(13).Int(0).bytes, 0},
      {"no end mark", header().Line(0, 0, 1, 1).bytes, 1},
      {"text length above 130", header().TextRecord(-1, 131, std::string(131, 'a').c_str(), 131).Int(0).bytes, 0},
      {"text length beyond the block", header().TextRecord(-1, 100, "abc", 4).bytes, 0},
      {"second element damaged", header().Line(0, 0, 1, 1).Int(99).Int(0).bytes, 1},
  };
  for (const Case& c : cases) {
    // A fresh drawing for each case, or the elements kept by one case would be counted in the
    // next.
    NewDrawingInPlace();
    EXPECT_EQ(Paste(c.bytes, 0, 0), 0) << c.what;
    EXPECT_EQ(Elements().size(), c.kept) << c.what;
  }
}

// Odd lengths in a record are not damage: the paste succeeds and the element is there. The
// 130-character record is within the length the reader accepts but too long for a text to hold, so
// its element comes in empty.
TEST_F(TransferBlock, OddTextRecordsAreReadSafely) {
  struct Case {
    const char* what;
    int16_t length;
    // A string with its own size, since one case has a zero byte in the middle.
    std::string chars;
    const char* text;  // what the element holds
  } cases[] = {
      {"length 0", 0, "", ""},
      {"negative length", -5, "", ""},
      {"no terminator", 3, "xyz", "xyz"},
      {"129 characters, too long for a text", 130, std::string(130, 'q'), ""},
      {"terminator early", 6, std::string("ab\0cde", 6), "ab"},
  };
  for (const Case& c : cases) {
    NewDrawingInPlace();
    BlockBuilder block;
    // The claimed length comes from the case and the bytes from chars, so with a negative length
    // no text bytes follow and the end mark comes next.
    block.Int(0).Double(0).Double(0).TextRecord(-1, c.length, c.chars.data(), c.chars.size()).Int(0);
    ASSERT_EQ(Paste(block.bytes, 0, 0), 1) << c.what;
    ASSERT_EQ(Elements().size(), 1u) << c.what;
    char chars[String::MaxLength + 2] = "";
    static_cast<TextElem*>(Elements()[0])->GetText()->GetString(chars);
    EXPECT_STREQ(chars, c.text) << c.what;
  }
}

// A font entry's face name without its terminator is cut to fit.
TEST_F(TransferBlock, AFaceNameWithoutTerminatorIsCut) {
  BlockBuilder block;
  LOGFONT font;
  // Fills the whole structure, so the face name has no zero byte anywhere in its field.
  std::memset(&font, 'F', sizeof font);
  block.Int(1).Int(TypeFontTable).Int(0).Raw(&font, sizeof font).Double(0).Double(0).Int(0);
  ASSERT_EQ(Paste(block.bytes, 0, 0), 1);
  LOGFONT read;
  ASSERT_EQ(drawing->GetFont(0, &read), 1);
  // strnlen stops at the field's size, so the check stays inside the name even if the terminator
  // were missing.
  EXPECT_EQ(strnlen(read.lfFaceName, LF_FACESIZE), static_cast<size_t>(LF_FACESIZE - 1));
}

// Random changes to a good block never crash the reader or read outside it.
TEST_F(TransferBlock, CorruptedBlocksNeverReadOutsideThemselves) {
  BlockBuilder good;
  good.Int(1).Font(0, "Liberation Sans").Double(1).Double(1);
  good.Line(1, 1, 2, 2).TextRecord(0, 4, "abc", 4).Common(TypePoint, 0, 3, 3).Int(1).Double(1).Int(0);
  // A fixed seed gives the same 300 blocks on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    // Blocks that still read well, in whole or in part, add elements; starting over every 50
    // rounds keeps them from filling the store.
    if (round % 50 == 0) NewDrawingInPlace();
    Bytes bytes = good.bytes;
    // One to four bytes change. The same byte may be hit twice or get the value it had, so a block
    // can also come out unchanged.
    for (int flips = 1 + next() % 4; flips > 0; --flips)
      bytes[next() % bytes.size()] = static_cast<unsigned char>(next());
    std::vector<unsigned char> exact(bytes);
    drawing->FromMem(exact.data(), exact.size(), 0, 0);
  }
  // The result of FromMem is not looked at, because a changed coordinate still makes a good block.
  // The test fails by crashing or by what the sanitizers report.
  SUCCEED();
}

// --- The clipboard ---------------------------------------------------------

class Clipboard : public TransferBlock {
 protected:
  // The store and drawing come first, then the clipboard is emptied, as it outlives a test and
  // would hand its content to the next.
  void SetUp() override {
    TransferBlock::SetUp();
    testing_hook::ClearClipboard();
  }
};

// Names are compared without regard to case, and an empty name gets 0. Registered formats start at
// 0xC000, which keeps them apart from the predefined ones.
TEST_F(Clipboard, EachNameHasOneFormatForTheWholeRun) {
  const UINT ours = RegisterClipboardFormat("DRWT Vector Graphics");
  EXPECT_GE(ours, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("drwt vector graphics"), ours);
  const UINT other = RegisterClipboardFormat("Another Format");
  EXPECT_NE(other, ours);
  EXPECT_GE(other, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("Another Format"), other);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST_F(Clipboard, DataGoesToTheDesktopUnderItsMimeType) {
  const UINT format = RegisterClipboardFormat("DRWT Vector Graphics");
  // Three bytes with a zero in the middle: anything that took them for a C string would lose the
  // last one.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(block), "a\0b", 3);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_FALSE(OpenClipboard(0)) << "open already";
  // The refusal leaves the block with the caller, which is why the same handle can be offered
  // again below. Once accepted it belongs to the clipboard and is not freed here.
  EXPECT_EQ(SetClipboardData(format, block), 0u) << "the clipboard must be emptied first";
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(format, block), block);
  ASSERT_TRUE(CloseClipboard());
  // The desktop sees the data after the clipboard is closed. The type is made from the format's
  // name, in small letters with hyphens for the spaces.
  EXPECT_EQ(testing_hook::ClipboardMimeTypes(), std::vector<std::string>{"application/x-drwt-vector-graphics"});
  EXPECT_EQ(testing_hook::ClipboardBytes("application/x-drwt-vector-graphics"), std::string("a\0b", 3));
  EXPECT_TRUE(IsClipboardFormatAvailable(format));

  ASSERT_TRUE(OpenClipboard(0));
  const HGLOBAL got = GetClipboardData(format);
  ASSERT_NE(got, 0u);
  EXPECT_EQ(GlobalSize(got), 3u);
  EXPECT_EQ(std::memcmp(GlobalLock(got), "a\0b", 3), 0);
  GlobalUnlock(got);
  EXPECT_EQ(GetClipboardData(RegisterClipboardFormat("Another Format")), 0u);
  CloseClipboard();
}

TEST_F(Clipboard, NothingOfOursToPasteFromAnEmptyOrTextClipboard) {
  drawing->AddLine(0, 0, 0, 0, 0, 0, 1, 1);
  // The first round finds the clipboard as SetUp left it, empty; the second finds text, which is
  // data but not in the drawing's format.
  for (bool text : {false, true}) {
    if (text) testing_hook::SetClipboardText("a line");
    EXPECT_EQ(ClipBAvail(), 0) << text;
    EXPECT_EQ(ClipBToDrawing(0, drawing, 0, 0), 0) << text;
  }
  EXPECT_EQ(Elements().size(), 1u);
}

TEST_F(Clipboard, WithoutASelectionTheClipboardIsNotTouched) {
  testing_hook::SetClipboardText("kept");
  EXPECT_EQ(SelectionToClipB(0, drawing, 0, 0), 0);
  EXPECT_EQ(testing_hook::ClipboardBytes("text/plain"), "kept");
}

TEST_F(Clipboard, CopyThenNewThenPasteBringsTheElementsAndEveryFont) {
  AddFont("Liberation Sans");
  AddFont("Liberation Serif");
  drawing->AddText(0, 0, 2, 2, 1, 0.2, 0, 0, 0, "abc");
  SelectAll();
  ASSERT_EQ(SelectionToClipB(0, drawing, 2, 2), 1);
  EXPECT_NE(ClipBAvail(), 0);
  // The new drawing has no fonts, so the two found below came with the block, font 0 too, which
  // the copied text does not use.
  NewDrawingInPlace();
  ASSERT_EQ(ClipBToDrawing(0, drawing, 5, 5), 1);
  ASSERT_EQ(ClipBToDrawing(0, drawing, 7, 5), 1);
  ASSERT_EQ(Elements().size(), 2u);
  EXPECT_DOUBLE_EQ(Elements()[1]->GetPosition().GetX(), 7);
  EXPECT_EQ(Steps(), 2) << "each paste its own undo step";
  LOGFONT font;
  EXPECT_EQ(drawing->GetFont(0, &font), 1);
  EXPECT_EQ(drawing->GetFont(1, &font), 1);
  EXPECT_EQ(TextFonts(), (std::vector<int>{1, 1}));
}

// A selection past 65,535 bytes is copied all the same.
TEST_F(Clipboard, ALargeSelectionIsCopiedWhole) {
  delete drawing;
  // Four times the blocks the fixture uses, as the test ends with 3000 lines in the drawing.
  ASSERT_EQ(InitMem(51200, 400), 1);
  drawing = NewDrawing();
  for (int i = 0; i < 1500; ++i) drawing->AddLine(0, 0, i, 0, 0, 0, i, 1);
  SelectAll();
  ASSERT_GT(drawing->SelectionSize(), 65535);
  ASSERT_EQ(SelectionToClipB(0, drawing, 0, 0), 1);
  // 76,520 bytes: 20 for the frame and 51 set aside for each line, one more than its record takes.
  // The clipboard gets the whole size, not the written part.
  EXPECT_EQ(testing_hook::ClipboardBytes("application/x-drwt-vector-graphics").size(), 20u + 1500u * 51u);
  ASSERT_EQ(ClipBToDrawing(0, drawing, 0, 10), 1);
  EXPECT_EQ(Elements().size(), 3000u);
}

}  // namespace
