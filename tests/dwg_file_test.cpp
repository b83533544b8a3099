// Drawing files against bytes laid out by hand: what the writer puts down,
// what the reader takes and refuses, and saves that fail part-way.
#include "files/dwg_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// Builds with the address sanitizer have its leak checker (gcc says so
// with a macro, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define DRAFTWRIGHT_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAFTWRIGHT_LEAK_CHECKER 1
#endif
#endif
#ifdef DRAFTWRIGHT_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include "app/drwt.h"
#include "clipboard/dwg_mem.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "commands/view_menu.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/fileio.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

using file_bytes::Get;
using file_bytes::Put;

// ---- Bytes by hand ----

// "01 00 ff" to its bytes.
std::string Hex(const char* text) {
  std::string bytes;
  std::istringstream in(text);
  unsigned value;
  while (in >> std::hex >> value) bytes += static_cast<char>(value);
  return bytes;
}

// Little-endian fields one after another.
class Bytes {
 public:
  Bytes& Int(int value) { return Le(static_cast<uint16_t>(value), 2); }
  Bytes& Long(uint32_t value) { return Le(value, 4); }
  Bytes& Double(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Le(bits, 8);
  }
  Bytes& Raw(const std::string& bytes) {
    data_ += bytes;
    return *this;
  }
  // text padded with zero bytes to size.
  Bytes& Padded(const std::string& text, size_t size) {
    data_ += text;
    data_.append(size - text.size(), '\0');
    return *this;
  }
  const std::string& str() const { return data_; }

 private:
  Bytes& Le(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) data_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }
  std::string data_;
};

const std::string HeaderText = "Draftwright 1.00c             ";

std::string Header(double scale, double xmin = 0, double ymin = 0, double xmax = 100, double ymax = 100) {
  Bytes b;
  b.Raw(HeaderText).Double(scale).Double(xmin).Double(ymin).Double(xmax).Double(ymax);
  for (int i = 0; i < 4; ++i) b.Double(0.0);
  return b.str();
}
std::string FigureMain() { return Hex("04 00 4d 41 49 4e 00 00 00"); }
std::string TableFont() { return Hex("05 00 46 4f 4e 54 00 00 00"); }

std::string CommonPart(int type, int reserved, COLORREF color, double x, double y) {
  return Bytes().Int(type).Int(reserved).Long(color).Double(x).Double(y).str();
}
std::string TextRecord(const std::string& text, int storedLength) {
  return Bytes()
      .Raw(CommonPart(8, 0, RGB(0, 0, 255), 3, 4))
      .Int(2)
      .Double(0.25)
      .Double(0.5)
      .Double(0.75)
      .Int(6 | 24)
      .Int(storedLength)
      .Raw(text)
      .str();
}
std::string LineRecord() {
  return Bytes().Raw(CommonPart(1, 7, RGB(1, 2, 3), -1.5, 2)).Int(3).Double(0.5).Double(4).Double(-8).str();
}
LOGFONT SampleFont() {
  LOGFONT font = {};
  font.lfHeight = -16;
  font.lfWidth = 0;
  font.lfEscapement = 900;
  font.lfOrientation = 450;
  font.lfWeight = 700;
  font.lfItalic = 1;
  font.lfUnderline = 1;
  font.lfStrikeOut = 0;
  font.lfCharSet = 2;
  font.lfOutPrecision = 3;
  font.lfClipPrecision = 4;
  font.lfQuality = 5;
  font.lfPitchAndFamily = 0x22;
  std::strcpy(font.lfFaceName, "DejaVu Sans");
  return font;
}
std::string FontRecord(int index) {
  return Bytes()
      .Int(13)
      .Int(index)
      .Int(-16)
      .Int(0)
      .Int(900)
      .Int(450)
      .Int(700)
      .Raw(Hex("01 01 00 02 03 04 05 22"))
      .Padded("DejaVu Sans", 32)
      .str();
}

// ---- The fixture ----

class DwgFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitMem(51200, 100), 1);
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    path_ = dir_ + "/TEST.DWG";
    plotScaleBefore_ = PlotScale;
    numFontsBefore_ = NumFonts;
    PlotScale = 100.0;
    NumFonts = 0;
    drawing_ = NewDrawing();
    ASSERT_NE(drawing_, nullptr);
  }
  void TearDown() override {
    FileFailNthWrite(0);
    FileFailSync(false);
    delete drawing_;
    delete read_;
    FreeMem();
    PlotScale = plotScaleBefore_;
    NumFonts = numFontsBefore_;
  }

  Group* Main() { return drawing_->GetCurrFigure(); }
  void Append(Element* element) { ASSERT_TRUE(Main()->AddElement(element)); }

  std::string Written() {
    EXPECT_EQ(DwgWrite(0, path_.c_str(), drawing_), 1);
    return Get(path_);
  }
  // Reads bytes as a file into a new, empty drawing (kept in read_).
  int ReadBytes(const std::string& bytes) {
    Put(path_, bytes);
    delete read_;
    read_ = new Drawing();
    return DwgRead(0, path_.c_str(), read_);
  }
  std::vector<Element*> Elements(Group* group) {
    std::vector<Element*> all;
    for (Element* e = group->GetFirstElement(); e; e = group->GetNextElement()) all.push_back(e);
    return all;
  }
  std::vector<std::string> Entries() const { return file_bytes::Entries(dir_); }

  // The messages shown since the test started.
  static const std::vector<std::string>& Messages() { return test_support::UnansweredDialogs(); }

  fixtures::TempFolder folder_{"dwg_file_test"};
  std::string dir_, path_;
  Drawing* drawing_ = nullptr;
  Drawing* read_ = nullptr;
  double plotScaleBefore_ = 0;
  int numFontsBefore_ = 0;
};

// ---- Writing ----

TEST_F(DwgFileTest, EmptyDrawingIsTheHeaderAndTwoGroupHeaders) {
  const std::string expected =
      Hex("44 72 61 66 74 77 72 69 67 68 74 20 31 2e 30 30 63 20 20 20 20 20 20 20 20 20 20 20 20 20"  // text
          " 00 00 00 00 00 00 59 40"                                                                   // 100.0
          " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"                                          // 0, 0
          " 00 00 00 00 00 00 59 40  00 00 00 00 00 00 59 40"                                          // 100, 100
          " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
          " 04 00 4d 41 49 4e 00 00 00"    // figure MAIN
          " 05 00 46 4f 4e 54 00 00 00");  // table FONT
  ASSERT_EQ(expected.size(), 120u);
  EXPECT_EQ(Written(), expected);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DwgFileTest, HeaderCarriesThePlotScaleAndTheWindow) {
  PlotScale = 48.0;
  drawing_->SetWindow(-10, -20.5, 30, 1e6);
  EXPECT_EQ(Written(), Header(48.0, -10, -20.5, 30, 1e6) + FigureMain() + TableFont());
}

TEST_F(DwgFileTest, EachElementWritesItsRecord) {
  struct Case {
    const char* name;
    std::function<DwgElement*()> make;
    std::string record;
  };
  const Case cases[] = {
      {"line from (0, 0) to (1, 0)", [] { return new LineElem(TypeLine, 0, RGB(1, 2, 3), 0, 0, 2, 0.5, 1, 0); },
       Hex("01 00  00 00  01 02 03 00"
           " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"     // first end
           " 02 00  00 00 00 00 00 00 e0 3f"                       // type 2, width 0.5
           " 00 00 00 00 00 00 f0 3f  00 00 00 00 00 00 00 00")},  // second end (1, 0)
      {"arc", [] { return new ArcElem(TypeArc, 0, RGB(9, 8, 7), 1, 2, 1, 0.25, 0.5, 1.5, 3); },
       Bytes().Raw(CommonPart(2, 0, RGB(9, 8, 7), 1, 2)).Int(1).Double(0.25).Double(0.5).Double(1.5).Double(3).str()},
      {"circle", [] { return new CircleElem(TypeCircle, 0, RGB(0, 255, 0), -1, -2, 4, 2, 5); },
       Bytes().Raw(CommonPart(6, 0, RGB(0, 255, 0), -1, -2)).Int(4).Double(2).Double(5).str()},
      {"point of size 0", [] { return new PointElem(TypePoint, 0, RGB(255, 0, 0), 7, 8, 3, 0); },
       Bytes().Raw(CommonPart(7, 0, RGB(255, 0, 0), 7, 8)).Int(3).Double(0).str()},
      {"text abc", [] { return new TextElem(TypeText, 0, RGB(0, 0, 255), 3, 4, 2, 0.25, 0.5, 0.75, 6 | 24, "abc"); },
       TextRecord(std::string("abc") + '\0', 4)},
      {"empty text: its terminator alone",
       [] { return new TextElem(TypeText, 0, RGB(0, 0, 255), 3, 4, 2, 0.25, 0.5, 0.75, 6 | 24, ""); },
       TextRecord(std::string(1, '\0'), 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete drawing_;
    drawing_ = NewDrawing();
    Append(c.make());
    EXPECT_EQ(Written(), Header(100) + FigureMain() + c.record + TableFont());
  }
  EXPECT_EQ(cases[0].record.size(), 50u);
  EXPECT_EQ(cases[4].record.size(), 58u);
  EXPECT_EQ(cases[5].record.size(), 55u);
}

// Enough records of every kind that the file's buffer fills and empties
// several times, each record of other fields: the bytes are the records laid
// out by hand, whether the fields go into the buffer in place or each
// through a call of its own (as while writes are counted to make one fail).
TEST_F(DwgFileTest, LargeDrawingIsItsRecordsWrittenInPlaceOrCallByCall) {
  delete drawing_;
  FreeMem();
  ASSERT_EQ(InitMem(60000, 200), 1);
  drawing_ = NewDrawing();
  std::string records;
  for (int i = 0; i < 9000; ++i) {
    const double x = i * 0.5, y = -i * 0.25;
    const COLORREF color = RGB(i % 251, i % 13, i % 7);
    const std::string text(static_cast<size_t>(i % (String::MaxLength + 1)), static_cast<char>('a' + i % 26));
    Append(new LineElem(TypeLine, i % 5, color, x, y, i % 4, 0.5, x + 1, y - 2));
    Append(new ArcElem(TypeArc, 0, color, x, y, 1, 0.25, 0.5, 1.5, 1 + i));
    Append(new CircleElem(TypeCircle, 0, color, x, y, 2, 0, 3 + i));
    Append(new PointElem(TypePoint, 0, color, x, y, i % 3, 0.125));
    Append(new TextElem(TypeText, 0, color, x, y, 1, 0.25, 0.5, 0.75, 6 | 24, text.c_str()));
    records += Bytes().Raw(CommonPart(1, i % 5, color, x, y)).Int(i % 4).Double(0.5).Double(x + 1).Double(y - 2).str();
    records +=
        Bytes().Raw(CommonPart(2, 0, color, x, y)).Int(1).Double(0.25).Double(0.5).Double(1.5).Double(1 + i).str();
    records += Bytes().Raw(CommonPart(6, 0, color, x, y)).Int(2).Double(0).Double(3 + i).str();
    records += Bytes().Raw(CommonPart(7, 0, color, x, y)).Int(i % 3).Double(0.125).str();
    records += Bytes()
                   .Raw(CommonPart(8, 0, color, x, y))
                   .Int(1)
                   .Double(0.25)
                   .Double(0.5)
                   .Double(0.75)
                   .Int(6 | 24)
                   .Int(static_cast<int>(text.size() + 1))
                   .Raw(text + '\0')
                   .str();
  }
  const std::string expected = Header(100) + FigureMain() + records + TableFont();
  ASSERT_GT(expected.size(), 2u << 20);

  EXPECT_TRUE(Written() == expected) << "in place";
  FileFailNthWrite(std::numeric_limits<int>::max());
  EXPECT_TRUE(Written() == expected) << "call by call";
}

TEST_F(DwgFileTest, EmptyElementsAndDeletedOnesAreLeftOut) {
  Append(new LineElem(TypeLine, 0, 0, 1, 1, 0, 0, 1, 1));
  Append(new LineElem(TypeLine, 0, 0, 1e6, 1e6, 0, 0, 1e6 + 1e-12, 1e6));  // within the tolerance
  Append(new ArcElem(TypeArc, 0, 0, 5, 5, 0, 0, 0, 1, 0));
  Append(new CircleElem(TypeCircle, 0, 0, 5, 5, 0, 0, 0));
  Append(new TextElem(TypeText, 0, 0, 5, 5, -1, 0.2, 0, 0, 0, nullptr));
  Append(new TextElem(TypeText, 0, 0, 5, 5, -1, 0.2, 0, 0, 0, std::string(129, 'x').c_str()));  // too long to hold
  auto* deleted = new PointElem(TypePoint, 0, 0, 1, 2, 1, 2);
  Append(deleted);
  deleted->SetDelete();
  EXPECT_EQ(Written().size(), 120u);
}

TEST_F(DwgFileTest, FontEntriesFollowTheFontTable) {
  const LOGFONT font = SampleFont();
  int index = 5;
  ASSERT_EQ(drawing_->AddFontTable(&index, &font), 1);
  const std::string record = FontRecord(5);
  ASSERT_EQ(record.size(), 54u);
  EXPECT_EQ(Written(), Header(100) + FigureMain() + TableFont() + record);
}

TEST_F(DwgFileTest, DeletedElementIsGoneAfterSaveAndReloadWithNoUndo) {
  ASSERT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  ASSERT_EQ(drawing_->AddPoint(0, 0, 50, 50, 1, 2), 1);
  Location c1(40, 40), c2(60, 60);
  ASSERT_EQ(drawing_->SelectElement(&c1, &c2), 1);
  drawing_->DeleteSelection();
  ASSERT_EQ(drawing_->UndoAvail(), 1);

  ASSERT_EQ(ReadBytes(Written()), 1);
  const std::vector<Element*> kept = Elements(read_->GetCurrFigure());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetType(), TypeLine);
  EXPECT_EQ(read_->UndoAvail(), 0);
  EXPECT_EQ(read_->SelectionAvail(), 0);
}

// ---- Reading ----

// A file with every record this system knows, in the order it writes them,
// plus a line-type table that only files bring.
std::string EveryRecord() {
  return Header(250, -5, -6, 7, 8) + FigureMain() + LineRecord() +
         Bytes().Raw(CommonPart(2, 0, RGB(9, 8, 7), 1, 2)).Int(1).Double(0.25).Double(0.5).Double(1.5).Double(3).str() +
         Bytes().Raw(CommonPart(6, 0, RGB(0, 255, 0), -1, -2)).Int(4).Double(2).Double(5).str() +
         Bytes().Raw(CommonPart(7, 0, RGB(255, 0, 0), 7, 8)).Int(3).Double(1.5).str() +
         TextRecord(std::string("abc") + '\0', 4) + TableFont() + FontRecord(7) + Hex("05 00 4c 49 4e 45 00 00 00") +
         Bytes().Int(9).Padded("DASHED", 21).Int(1).Int(-2).str();
}

TEST_F(DwgFileTest, ReaderTakesEveryField) {
  NumFonts = 2;
  ASSERT_EQ(ReadBytes(EveryRecord()), 1);
  EXPECT_EQ(PlotScale, 250.0);
  double w[4];
  read_->GetWindow(&w[0], &w[1], &w[2], &w[3]);
  EXPECT_EQ(std::vector<double>(w, w + 4), (std::vector<double>{-5, -6, 7, 8}));
  EXPECT_EQ(NumFonts, 8) << "a font entry with index 7 makes room for 8 fonts";

  ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
  const std::vector<Element*> elements = Elements(read_->GetCurrFigure());
  ASSERT_EQ(elements.size(), 5u);
  for (Element* e : elements) {
    EXPECT_EQ(e->GetSelect(), 0);
    EXPECT_EQ(e->GetDelete(), 0);
  }
  auto* line = static_cast<LineElem*>(elements[0]);
  EXPECT_EQ(line->GetType(), TypeLine);
  EXPECT_EQ(line->GetReserved(), 7);
  EXPECT_EQ(line->GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(line->GetPosition().GetX(), -1.5);
  EXPECT_EQ(line->GetPosition().GetY(), 2);
  EXPECT_EQ(line->GetLineType(), 3);
  EXPECT_EQ(line->GetLineWidth(), 0.5);
  EXPECT_EQ(line->GetEndPoint().GetX(), 4);
  EXPECT_EQ(line->GetEndPoint().GetY(), -8);
  auto* arc = static_cast<ArcElem*>(elements[1]);
  EXPECT_EQ(arc->GetType(), TypeArc);
  EXPECT_EQ(arc->GetLineType(), 1);
  EXPECT_EQ(arc->GetLineWidth(), 0.25);
  EXPECT_EQ(arc->GetStartAngle(), 0.5);
  EXPECT_EQ(arc->GetEndAngle(), 1.5);
  EXPECT_EQ(arc->GetRadius(), 3);
  auto* circle = static_cast<CircleElem*>(elements[2]);
  EXPECT_EQ(circle->GetType(), TypeCircle);
  EXPECT_EQ(circle->GetColor(), RGB(0, 255, 0));
  EXPECT_EQ(circle->GetLineType(), 4);
  EXPECT_EQ(circle->GetLineWidth(), 2);
  EXPECT_EQ(circle->GetRadius(), 5);
  auto* point = static_cast<PointElem*>(elements[3]);
  EXPECT_EQ(point->GetType(), TypePoint);
  EXPECT_EQ(point->GetPointType(), 3);
  EXPECT_EQ(point->GetPointSize(), 1.5);
  auto* text = static_cast<TextElem*>(elements[4]);
  EXPECT_EQ(text->GetType(), TypeText);
  EXPECT_EQ(text->GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(text->GetFontIndex(), 2);
  EXPECT_EQ(text->GetTextHgt(), 0.25);
  EXPECT_EQ(text->GetTextAngle(), 0.5);
  EXPECT_EQ(text->GetTextOrient(), 0.75);
  EXPECT_EQ(text->GetTextJust(), 30u);
  char chars[String::MaxLength + 2];
  ASSERT_TRUE(text->GetText()->GetString(chars));
  EXPECT_STREQ(chars, "abc");

  LOGFONT font;
  ASSERT_EQ(read_->GetFont(7, &font), 1);
  const LOGFONT expected = SampleFont();
  EXPECT_EQ(std::memcmp(&font, &expected, sizeof font), 0);
  ASSERT_EQ(read_->SetCurrTable("LINE"), 1);
  const std::vector<Element*> types = Elements(read_->GetCurrTable());
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(static_cast<LineTable*>(types[0])->GetLineTypeIndex(), 1);
  EXPECT_EQ(static_cast<LineTable*>(types[0])->GetSystemValue(), -2);
}

TEST_F(DwgFileTest, FileReadIsWrittenBackByteForByte) {
  const std::string file = EveryRecord();
  ASSERT_EQ(ReadBytes(file), 1);
  ASSERT_EQ(DwgWrite(0, path_.c_str(), read_), 1);
  EXPECT_EQ(Get(path_), file);
}

TEST_F(DwgFileTest, FontIndexRaisesTheFontCountOnlyUpwards) {
  struct Case {
    int before, index, after;
  } cases[] = {{2, 7, 8}, {2, 1, 2}, {2, 2, 3}, {9, 7, 9}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    NumFonts = c.before;
    ASSERT_EQ(ReadBytes(Header(100) + TableFont() + FontRecord(c.index)), 1);
    EXPECT_EQ(NumFonts, c.after);
  }
}

TEST_F(DwgFileTest, CodesThisSystemDoesNotWriteArePassedOver) {
  const std::string file = Header(100) + Hex("03 00") + FigureMain() + Hex("63 00") + LineRecord() + Hex("00 00") +
                           TableFont() + Hex("ff ff");
  ASSERT_EQ(ReadBytes(file), 1);
  ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
  EXPECT_EQ(Elements(read_->GetCurrFigure()).size(), 1u);
}

TEST_F(DwgFileTest, FileEndingAfterACompleteRecordReads) {
  const std::string file = EveryRecord();
  const size_t ends[] = {102,               // the header alone
                         102 + 9,           // the figure header
                         102 + 9 + 50,      // the line
                         file.size() - 27,  // the font entry
                         file.size()};
  for (size_t end : ends) {
    SCOPED_TRACE(end);
    EXPECT_EQ(ReadBytes(file.substr(0, end)), 1);
    EXPECT_EQ(ReadBytes(file.substr(0, end) + Hex("01")), 1) << "a single byte is no type code";
  }
  EXPECT_TRUE(Messages().empty());
}

// The check reads each record into the object it read the records of that
// kind before into: of every file it still says what the read says.
TEST_F(DwgFileTest, CheckSaysWhatTheReadSaysAfterRecordsOfTheSameKind) {
  const std::string text = TextRecord(std::string("abc") + '\0', 4);
  struct Case {
    const char* what;
    std::string records;
    int reads;
  };
  const Case cases[] = {
      {"whole records", text + LineRecord() + text + LineRecord(), 1},
      {"no text after a text", text + TextRecord("", 0), 1},
      {"a text without its terminator after whole ones", text + text + TextRecord("abcd", 4), 0},
      {"a text of negative length after a whole one", text + TextRecord("", -1), 0},
      {"a line cut short after whole ones", LineRecord() + LineRecord() + LineRecord().substr(0, 30), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Header(100) + FigureMain() + c.records;
    Put(path_, file);
    EXPECT_EQ(DwgCheck(0, path_.c_str()), c.reads);
    EXPECT_EQ(ReadBytes(file), c.reads);
  }
}

TEST_F(DwgFileTest, TextWithoutCharactersReadsAsNoTextAndTheTerminatorAloneAsAnEmptyOne) {
  ASSERT_EQ(ReadBytes(Header(100) + FigureMain() + TextRecord("", 0) + TableFont()), 1);
  ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
  const std::vector<Element*> elements = Elements(read_->GetCurrFigure());
  ASSERT_EQ(elements.size(), 1u);
  char none[String::MaxLength + 2];
  EXPECT_FALSE(static_cast<TextElem*>(elements[0])->GetText()->GetString(none));
  // The terminator alone is an empty text, which is written back as it came.
  const std::string empty = Header(100) + FigureMain() + TextRecord(std::string(1, '\0'), 1) + TableFont();
  ASSERT_EQ(ReadBytes(empty), 1);
  ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
  char chars[String::MaxLength + 2] = "x";
  ASSERT_TRUE(static_cast<TextElem*>(Elements(read_->GetCurrFigure())[0])->GetText()->GetString(chars));
  EXPECT_STREQ(chars, "");
  ASSERT_EQ(DwgWrite(0, path_.c_str(), read_), 1);
  EXPECT_EQ(Get(path_), empty);
}

TEST_F(DwgFileTest, LongestTextReads) {
  const std::string longest(String::MaxLength, 'w');
  ASSERT_EQ(ReadBytes(Header(100) + FigureMain() + TextRecord(longest + '\0', 129) + TableFont()), 1);
  ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
  char chars[String::MaxLength + 2];
  ASSERT_TRUE(static_cast<TextElem*>(Elements(read_->GetCurrFigure())[0])->GetText()->GetString(chars));
  EXPECT_EQ(std::string(chars), longest);
}

// Damaged files: each is refused with the one message, and the plot scale
// stays what it was before the read, also when the header was fine.
TEST_F(DwgFileTest, DamagedFileIsRefused) {
  const std::string good = EveryRecord();
  // A text's length field of -1 (65535) with a line hidden in its bytes.
  const std::string negativeLength =
      Header(100) + FigureMain() + TextRecord(LineRecord() + Hex("00"), -1) + TableFont();
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut inside the header text", good.substr(0, 20)},
      {"cut inside the header numbers", good.substr(0, 101)},
      {"cut inside a group name", good.substr(0, 102 + 5)},
      {"cut inside the line", good.substr(0, 102 + 9 + 49)},
      {"cut inside a text's characters", good.substr(0, good.find("abc") + 2)},
      {"cut inside the font entry", good.substr(0, good.find("LINE") - 2 - 10)},
      {"cut inside the line-type entry", good.substr(0, good.size() - 1)},
      {"text without its terminator", Header(100) + FigureMain() + TextRecord("abcd", 4)},
      {"text of a negative length", negativeLength},
      {"element before any figure", Header(100) + LineRecord()},
      {"font entry before any table", Header(100) + FigureMain() + FontRecord(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::UnansweredDialogs().clear();
    PlotScale = 37.5;
    EXPECT_EQ(ReadBytes(c.bytes), 0);
    EXPECT_EQ(PlotScale, 37.5);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot read file " + path_ + " from disk"});
  }
}

// A file that does not start as a drawing of this version says so instead
// of blaming the disk.
TEST_F(DwgFileTest, FileThatIsNoDrawingOfThisVersionSaysSo) {
  const std::string good = EveryRecord();
  std::string otherVersion = good;
  otherVersion[16] = 'd';
  std::string lowerCase = good;
  lowerCase[0] = 'd';
  std::string tabInPadding = good;
  tabInPadding[29] = '\t';
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"another version letter", otherVersion},
      {"another first letter", lowerCase},
      {"a tab in the padding", tabInPadding},
      {"empty file", ""},
      {"a picture", Hex("89 50 4e 47 0d 0a 1a 0a 00 00 00 0d 49 48 44 52")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::UnansweredDialogs().clear();
    EXPECT_EQ(ReadBytes(c.bytes), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{path_ + " is not a Draftwright drawing."});
  }
}

// A text longer than an element holds (up to the longest the 16-bit field
// gives) is read whole and kept cut; the records after it are read as
// records, and one message after the read counts the texts cut.
TEST_F(DwgFileTest, TextLongerThanAnElementHoldsIsCutAndTheFileReads) {
  const std::string longest(32766, 'y');
  const std::string file = Header(100) + FigureMain() + TextRecord(std::string(200, 'x') + '\0', 201) +
                           TextRecord(longest + '\0', 32767) + LineRecord() +
                           TextRecord("ok" + std::string(1, '\0'), 3) + TableFont() + FontRecord(4);
  ASSERT_EQ(ReadBytes(file), 1);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"2 texts of " + path_ + " held more than 128 characters and were cut to fit."});
  ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
  const std::vector<Element*> elements = Elements(read_->GetCurrFigure());
  ASSERT_EQ(elements.size(), 4u);
  const std::string expected[] = {std::string(128, 'x'), std::string(128, 'y')};
  for (int i = 0; i < 2; ++i) {
    char chars[String::MaxLength + 2];
    ASSERT_TRUE(static_cast<TextElem*>(elements[i])->GetText()->GetString(chars));
    EXPECT_EQ(std::string(chars), expected[i]);
  }
  EXPECT_EQ(elements[2]->GetType(), TypeLine);
  EXPECT_EQ(elements[3]->GetType(), TypeText);
  EXPECT_EQ(NumFonts, 5) << "the font table after the texts was read";
}

// When the store has room for a text element but not for its node, the read
// fails and the element goes with its string: nothing is left behind (the
// sanitizer build's leak check at the end of the test would find it).
TEST_F(DwgFileTest, ElementWhoseNodeFindsNoRoomIsReleased) {
  delete drawing_;
  drawing_ = nullptr;
  ASSERT_EQ(InitMem(2048, 1), 1);
  ASSERT_NE(GetMem(2048 - sizeof(Group) - sizeof(TextElem)), nullptr);
  EXPECT_EQ(ReadBytes(Header(100) + FigureMain() + TextRecord(std::string("abc") + '\0', 4) + TableFont()), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Memory table overflow.\nSave your drawing!",
                                                  "Cannot read file " + path_ + " from disk"}));
}

// ---- Messages and failed saves ----

TEST_F(DwgFileTest, MissingFileCannotBeOpened) {
  Drawing empty;
  EXPECT_EQ(DwgRead(0, (dir_ + "/NONE.DWG").c_str(), &empty), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot open file " + dir_ + "/NONE.DWG"});
}

TEST_F(DwgFileTest, FileInAMissingFolderCannotBeCreated) {
  const std::string path = dir_ + "/none/PLAN.DWG";
  EXPECT_EQ(DwgWrite(0, path.c_str(), drawing_), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot create file " + path});
}

TEST_F(DwgFileTest, MessageBoxIsTitledAndCutWithoutSplittingACharacter) {
  std::string title;
  testing_hook::SetDialogCallback([&](HWND box) {
    title = testing_hook::WindowText(box);
    test_support::UnansweredDialogs().push_back(testing_hook::DialogStaticTexts(box).at(0));
    testing_hook::ClickButton(box, IDOK);
  });
  // "Cannot open file " is 17 bytes: the 199-byte limit falls on the last
  // byte of the 61st three-byte character.
  std::string name;
  for (int i = 0; i < 80; ++i) name += "\xe2\x82\xac";
  OkMessageBox(0, "Cannot open file %s", name.c_str());
  EXPECT_EQ(title, "Draftwright");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Cannot open file " + name.substr(0, 60 * 3));
}

// Every write of the save made to fail in turn, as on a disk that fills up
// at that point: the old file stays as it was, nothing else is left in the
// folder, and the drawing in memory can still be saved.
TEST_F(DwgFileTest, SaveFailingAtAnyWriteKeepsTheOldFile) {
  ASSERT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  ASSERT_EQ(drawing_->AddText(0, 0, 1, 1, -1, 0.2, 0, 0, 0, "note"), 1);
  const LOGFONT font = SampleFont();
  int index = 0;
  ASSERT_EQ(drawing_->AddFontTable(&index, &font), 1);
  const std::string old = "the drawing saved before";
  Put(path_, old);

  int failures = 0;
  for (int n = 1;; ++n) {
    test_support::UnansweredDialogs().clear();
    FileFailNthWrite(n);
    const int written = DwgWrite(0, path_.c_str(), drawing_);
    FileFailNthWrite(0);
    if (written) break;
    ++failures;
    SCOPED_TRACE(n);
    EXPECT_EQ(Get(path_), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"TEST.DWG"});
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot write file " + path_ + " to disk"});
  }
  EXPECT_GT(failures, 30) << "every field is a write of its own";
  const std::string saved = Get(path_);
  EXPECT_EQ(saved.size(), 120u + 50u + 59u + 54u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"TEST.DWG"});
  EXPECT_EQ(Written(), saved) << "the drawing is whole after the failures";
}

// The data of the save does not reach the disk: the old file stays, nothing
// else is left, and the next save that syncs replaces it.
TEST_F(DwgFileTest, SaveWhoseDataDoesNotReachTheDiskKeepsTheOldFile) {
  ASSERT_EQ(drawing_->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  const std::string old = "the drawing saved before";
  Put(path_, old);
  FileFailSync(true);
  const int written = DwgWrite(0, path_.c_str(), drawing_);
  FileFailSync(false);

  EXPECT_EQ(written, 0);
  EXPECT_EQ(Get(path_), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"TEST.DWG"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot write file " + path_ + " to disk"});
  EXPECT_EQ(Written().size(), 120u + 50u);
}

// A real short write: the process may not make files as large as the
// drawing, so the data fails to reach the disk when the save completes.
TEST_F(DwgFileTest, SaveOnAFullDiskKeepsTheOldFileAndTheDrawing) {
  for (int i = 0; i < 20; ++i) ASSERT_EQ(drawing_->AddLine(0, 0, i, 0, 0, 0, i, 10), 1);
  const std::string old = "the drawing saved before";
  Put(path_, old);
  int written;
  {
    fixtures::FileSizeLimit limit(512);
    ASSERT_TRUE(limit.Set());
    written = DwgWrite(0, path_.c_str(), drawing_);
  }

  EXPECT_EQ(written, 0);
  EXPECT_EQ(Get(path_), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"TEST.DWG"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot write file " + path_ + " to disk"});
  EXPECT_EQ(Elements(Main()).size(), 20u);
  EXPECT_EQ(Written().size(), 120u + 20u * 50u);
}

TEST_F(DwgFileTest, SaveKeepsTheOldFilesPermissions) {
  Put(path_, "old");
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  Written();
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---- Saving and opening in the running program ----

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    path_ = dir_ + "/PLAN.DWG";
    plotScaleBefore_ = PlotScale;
    PlotScale = 100.0;
    ASSERT_TRUE(test_support::StartProgram());
  }
  void TearDown() override {
    FileFailNthWrite(0);
    test_support::StopProgram();
    ReadCommandLine("");
    PlotScale = plotScaleBefore_;
  }

  static LRESULT Command(UINT id) { return SendMessage(hMainWnd, WM_COMMAND, id, 0); }
  static std::vector<double> View() {
    std::vector<double> w(4);
    GetWorldWindow(&w[0], &w[1], &w[2], &w[3]);
    return w;
  }
  static std::vector<double> HeaderWindow(const std::string& file) {
    std::vector<double> w(4);
    std::memcpy(w.data(), file.data() + 38, 4 * sizeof(double));
    return w;
  }
  static size_t ElementCount() { return static_cast<size_t>(drawing->GetCurrFigure()->NumElements()); }
  // Opens the test's file as File > Open does.
  void OpenFile() { DwgOpenFile(hMainWnd, path_.c_str(), 1); }
  // A line kept and a point deleted, so that the drawing has undo.
  static void DrawLineAndDeletedPoint() {
    ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
    ASSERT_EQ(drawing->AddPoint(0, 0, 50, 50, 1, 2), 1);
    Location c1(40, 40), c2(60, 60);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
    drawing->DeleteSelection();
    ASSERT_EQ(drawing->UndoAvail(), 1);
  }

  fixtures::TempFolder folder_{"dwg_document_test"};
  std::string dir_, path_;
  double plotScaleBefore_ = 0;
};

TEST_F(DocumentTest, SaveStoresTheViewAndReloadsWhatTheFileHolds) {
  std::strcpy(szFileName, path_.c_str());
  DrawLineAndDeletedPoint();
  SetWorldWindow(-50, -40, 150, 160);
  const std::vector<double> view = View();
  SaveFlag = 1;
  Command(IDM_SAVE);

  const std::string file = Get(path_);
  ASSERT_EQ(file.size(), 120u + 50u);
  EXPECT_EQ(HeaderWindow(file), view);
  EXPECT_EQ(View(), view) << "the reload keeps the view";
  EXPECT_EQ(ElementCount(), 1u);
  EXPECT_EQ(drawing->UndoAvail(), 0);
  EXPECT_EQ(SaveFlag, 0);
  EXPECT_STREQ(szFileName, path_.c_str());
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + path_);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

TEST_F(DocumentTest, OpenShowsTheStoredWindowAndNamesTheDrawing) {
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  drawing->SetWindow(200, 300, 400, 500);
  PlotScale = 48;
  ASSERT_EQ(DwgWrite(hMainWnd, path_.c_str(), drawing), 1);
  PlotScale = 100;
  SetWorldWindow(0, 0, 10, 10);
  SaveFlag = 1;

  OpenFile();
  const std::vector<double> view = View();
  EXPECT_EQ(view[0], 200);
  EXPECT_EQ(view[1], 300);
  EXPECT_GE(view[2], 400);
  EXPECT_GE(view[3], 500);
  EXPECT_EQ(PlotScale, 48);
  EXPECT_EQ(ElementCount(), 1u);
  EXPECT_EQ(SaveFlag, 0);
  EXPECT_STREQ(szFileName, path_.c_str());
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + path_);
}

// A drawing too big for the store is refused before the drawing open now is
// touched, with the numbers of a store that holds it: blocks of the size the
// program was started with when few enough of them would, else the largest
// blocks. Started with those numbers the program opens it, with one block
// fewer it does not.
TEST_F(DocumentTest, DrawingTooBigForTheStoreNamesTheNumbersThatHoldIt) {
  struct Case {
    const char* commandLine;
    int lines;
    unsigned int blockSize;
  };
  // 700,000 lines take more than the most blocks of 1025 bytes.
  const Case cases[] = {{"4096 4", 300, 4096}, {"1025 4", 700000, 64511}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::string file = Header(100) + FigureMain();
    const std::string line = LineRecord();
    file.reserve(file.size() + line.size() * static_cast<size_t>(c.lines) + 9);
    for (int i = 0; i < c.lines; ++i) file += line;
    file += TableFont();
    Put(path_, file);
    auto open = [&](const std::string& commandLine) {
      test_support::StopProgram();
      EXPECT_TRUE(test_support::StartProgram(commandLine.c_str()));
      test_support::UnansweredDialogs().clear();
      OpenFile();
    };
    open(c.commandLine);
    ASSERT_EQ(test_support::UnansweredDialogs().size(), 1u);
    const std::string message = test_support::UnansweredDialogs()[0];
    const std::string start = path_ + " is too big for the memory store.\nStart Draftwright with the numbers \"";
    ASSERT_EQ(message.substr(0, start.size()), start) << message;
    unsigned blockSize = 0, blocks = 0;
    ASSERT_EQ(std::sscanf(message.c_str() + start.size(), "%u %u", &blockSize, &blocks), 2) << message;
    EXPECT_EQ(blockSize, c.blockSize);
    EXPECT_STREQ(szFileName, "UNTITLED");

    open(std::to_string(blockSize) + " " + std::to_string(blocks));
    EXPECT_TRUE(test_support::UnansweredDialogs().empty());
    EXPECT_STREQ(szFileName, path_.c_str());
    EXPECT_EQ(ElementCount(), static_cast<size_t>(c.lines));

    open(std::to_string(blockSize) + " " + std::to_string(blocks - 1));
    EXPECT_STREQ(szFileName, "UNTITLED");
    EXPECT_EQ(test_support::UnansweredDialogs().size(), 1u);
  }
}

// A file that fails the check leaves everything as it was: the drawing with
// its undo, its name, the view, the plot scale, the fonts and the changes.
TEST_F(DocumentTest, FailedOpenKeepsTheDrawingAsItWas) {
  const std::string old = dir_ + "/OLD.DWG";
  std::strcpy(szFileName, old.c_str());
  SetWindowCaption(szFileName);
  DrawLineAndDeletedPoint();
  Drawing* before = drawing;
  SetWorldWindow(-50, -40, 150, 160);
  const std::vector<double> view = View();
  NumFonts = 3;
  CurrentFontIndex = 2;
  PlotScale = 48;
  SaveFlag = 1;
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const std::string damaged = "Cannot read file " + path_ + " from disk";
  std::vector<Case> cases = {
      {"a picture", Hex("89 50 4e 47 0d 0a 1a 0a"), path_ + " is not a Draftwright drawing."},
      {"text without its terminator", Header(100) + FigureMain() + TextRecord("abcd", 4), damaged},
      {"text of a negative length", Header(100) + FigureMain() + TextRecord(LineRecord(), -1) + TableFont(), damaged},
      {"element before any figure", Header(100) + LineRecord(), damaged},
      {"font entry before any table", Header(100) + FigureMain() + FontRecord(0), damaged},
  };
  // Every record of a file that holds one of each, cut in its middle.
  const std::string every = EveryRecord();
  const size_t sizes[] = {102, 9, 50, 58, 42, 34, 58, 9, 54, 9, 27};
  size_t start = 0;
  for (size_t size : sizes) {
    cases.push_back({"cut inside a record", every.substr(0, start + size / 2), damaged});
    start += size;
  }
  ASSERT_EQ(start, every.size());
  // The store of the program as the tests start it holds 51200 * 100 bytes.
  std::string big = Header(100) + FigureMain();
  for (int i = 0; i < 70000; ++i) big += LineRecord();
  cases.push_back({"too big for the store", big, path_ + " is too big for the memory store."});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(c.bytes.size());
    test_support::UnansweredDialogs().clear();
    Put(path_, c.bytes);
    OpenFile();
    ASSERT_EQ(test_support::UnansweredDialogs().size(), 1u);
    EXPECT_EQ(test_support::UnansweredDialogs()[0].substr(0, c.message.size()), c.message);
    EXPECT_EQ(drawing, before);
    EXPECT_EQ(ElementCount(), 2u);
    EXPECT_EQ(drawing->UndoAvail(), 1);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(PlotScale, 48.0);
    EXPECT_EQ(NumFonts, 3);
    EXPECT_EQ(CurrentFontIndex, 2);
    EXPECT_EQ(SaveFlag, 1);
    EXPECT_STREQ(szFileName, old.c_str());
    EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + old);
  }
}

// A stored window or plot scale that cannot be used: the drawing opens with
// all its elements, the view fitted to their extents and the plot scale
// 100, and it saves.
TEST_F(DocumentTest, UnusableStoredViewOpensAtTheExtentsAndSaves) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double scale, xmin, ymin, xmax, ymax;
  };
  const Case cases[] = {
      {"a window whose width overflows", 100, -1e308, 0, 1e308, 100},
      {"a window not a number", 100, 0, nan, 100, 100},
      {"a window infinite", 100, 0, 0, -inf, 100},
      {"a window of no size", 100, 5, 5, 5, 5},
      {"a window upside down", 100, 100, 100, 0, 0},
      {"plot scale zero", 0, 0, 0, 100, 100},
      {"plot scale negative", -100, 0, 0, 100, 100},
      {"plot scale not a number", nan, 0, 0, 100, 100},
      {"plot scale infinite", inf, 0, 0, 100, 100},
  };
  const std::string lines = Bytes().Raw(CommonPart(1, 0, 0, 20, 30)).Int(0).Double(0).Double(40).Double(50).str() +
                            Bytes().Raw(CommonPart(1, 0, 0, 25, 35)).Int(0).Double(0).Double(30).Double(40).str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::UnansweredDialogs().clear();
    Put(path_, Header(c.scale, c.xmin, c.ymin, c.xmax, c.ymax) + FigureMain() + lines + TableFont());
    SetWorldWindow(0, 0, 10, 10);
    OpenFile();
    EXPECT_STREQ(szFileName, path_.c_str());
    EXPECT_EQ(ElementCount(), 2u);
    const std::vector<double> view = View();
    if (c.xmin == 0 && c.ymin == 0) {  // the stored window is usable
      EXPECT_EQ(view[0], 0);
      EXPECT_EQ(PlotScale, 100.0);
    } else {
      EXPECT_EQ(view[0], 20);
      EXPECT_EQ(view[1], 30);
      EXPECT_GE(view[2], 40);
      EXPECT_GE(view[3], 50);
    }
    Command(102);
    EXPECT_TRUE(test_support::UnansweredDialogs().empty());
    EXPECT_EQ(Get(path_).size(), 120u + 2 * 50u);
  }
}

// Elements at infinity or near the largest double are kept, and Zoom
// Extents leaves out what it cannot show: the view stays finite and saves.
TEST_F(DocumentTest, ElementsAtInfinityKeepTheViewFiniteAndSavable) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::string far =
      Bytes().Raw(CommonPart(1, 0, 0, -inf, -inf)).Int(0).Double(0).Double(1e308).Double(1e308).str() +
      Bytes().Raw(CommonPart(7, 0, 0, inf, 0)).Int(1).Double(2).str() +
      Bytes().Raw(CommonPart(1, 0, 0, 0, 0)).Int(0).Double(0).Double(10).Double(10).str();
  Put(path_, Header(100, 0, nan(""), 100, 100) + FigureMain() + far + TableFont());
  OpenFile();
  EXPECT_EQ(ElementCount(), 3u);
  ZoomExtents(hMainWnd, drawing);
  for (double v : View()) EXPECT_TRUE(std::isfinite(v)) << v;
  EXPECT_LT(View()[0], View()[2]);
  EXPECT_LT(View()[1], View()[3]);
  Command(102);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
  EXPECT_STREQ(szFileName, path_.c_str());
  EXPECT_EQ(ElementCount(), 3u);
}

// A line-type entry that a file puts into the "FONT" table is no font: the
// font look-ups pass over it, and the drawing draws, selects, takes a new
// font and saves with the entry kept.
TEST_F(DocumentTest, LineTypeEntryInTheFontTableIsPassedOver) {
  // Its name's bytes lie where a font entry keeps its index: 5.
  const std::string lineType = Bytes().Int(9).Padded(std::string("A\x05", 2), 21).Int(1).Int(2).str();
  const std::string text = TextRecord(std::string("abc") + '\0', 4);  // in font 2
  Put(path_, Header(100) + FigureMain() + text + TableFont() + lineType + FontRecord(2));
  OpenFile();
  test_support::PumpProgram();
  ASSERT_STREQ(szFileName, path_.c_str());
  LOGFONT font;
  EXPECT_EQ(drawing->GetFont(5, &font), 0);
  ASSERT_EQ(drawing->GetFont(2, &font), 1);
  EXPECT_STREQ(font.lfFaceName, "DejaVu Sans");
  Location c1(-1000, -1000), c2(1000, 1000);
  ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  std::vector<unsigned char> block(SelectionBlockSize(drawing));
  ASSERT_EQ(drawing->SelectionToMem(block.data(), block.size(), 0, 0), 1);
  EXPECT_EQ(block[0] | block[1] << 8, 1) << "a copy carries the one font entry";
  LOGFONT chosen = {};
  chosen.lfWeight = 400;
  std::strcpy(chosen.lfFaceName, "Liberation Serif");
  ASSERT_EQ(DwgAddFont(0, 120, &chosen), 1);
  EXPECT_EQ(CurrentFontIndex, 3);
  SaveFlag = 1;
  Command(102);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
  const std::string saved = Get(path_);
  EXPECT_EQ(saved.size(), 120u + 58u + 27u + 2 * 54u);
  EXPECT_NE(saved.find(lineType), std::string::npos);
}

// The header alone (which the format allows), a file without "MAIN" and
// one with two: after the open the first "MAIN" and "FONT" are current, so
// that what is drawn next is in the figure shown and saved, and a font
// chosen is kept.
TEST_F(DocumentTest, DrawingReadHasItsMainFigureAndFontTableCurrent) {
  const std::string part = Hex("04 00 50 41 52 54 00 00 00");
  const std::string lineTable =
      Hex("05 00 4c 49 4e 45 00 00 00") + Bytes().Int(9).Padded("DASHED", 21).Int(1).Int(2).str();
  struct Case {
    const char* name;
    std::string bytes;
    size_t inMain;  // elements of the first "MAIN" as read
  };
  const Case cases[] = {
      {"the header alone", Header(100), 0},
      {"no MAIN", Header(100) + part + LineRecord() + TableFont(), 0},
      {"two MAINs",
       Header(100) + FigureMain() + LineRecord() + FigureMain() + LineRecord() + LineRecord() + TableFont(), 1},
      {"no FONT, another table", Header(100) + FigureMain() + LineRecord() + lineTable, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::UnansweredDialogs().clear();
    Put(path_, c.bytes);
    OpenFile();
    ASSERT_STREQ(szFileName, path_.c_str());
    Group* firstMain = nullptr;
    for (Group* g = drawing->GetFirstFigure(); g && !firstMain; g = g->GetNextGroup())
      if (g->IsName("MAIN")) firstMain = g;
    EXPECT_EQ(drawing->GetCurrFigure(), firstMain);
    ASSERT_NE(drawing->GetCurrTable(), nullptr);
    EXPECT_TRUE(drawing->GetCurrTable()->IsName("FONT"));
    EXPECT_EQ(ElementCount(), c.inMain);

    ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 10), 1);
    LOGFONT chosen = {};
    std::strcpy(chosen.lfFaceName, "Liberation Serif");
    ASSERT_EQ(DwgAddFont(0, 120, &chosen), 1);
    const int index = CurrentFontIndex;
    ASSERT_GE(index, 0);
    SaveFlag = 1;
    Command(102);
    EXPECT_TRUE(test_support::UnansweredDialogs().empty());
    EXPECT_EQ(ElementCount(), c.inMain + 1) << "the line is in the figure read back";
    LOGFONT kept;
    ASSERT_EQ(drawing->GetFont(index, &kept), 1);
    EXPECT_STREQ(kept.lfFaceName, "Liberation Serif");
  }
}

// A font entry numbered 32767 does not make the next index wrap: the next
// font takes the lowest index not in use, and with all 32767 in use the
// font command says so and keeps the current font.
TEST_F(DocumentTest, FontIndexAfterTheLastTakesTheLowestFreeOne) {
  Put(path_, Header(100) + FigureMain() + TableFont() + FontRecord(32767) + FontRecord(0));
  OpenFile();
  ASSERT_STREQ(szFileName, path_.c_str());
  LOGFONT serif = {};
  std::strcpy(serif.lfFaceName, "Liberation Serif");
  ASSERT_EQ(DwgAddFont(0, 120, &serif), 1);
  EXPECT_EQ(CurrentFontIndex, 1);
  ASSERT_EQ(drawing->AddText(0, 0, 1, 1, CurrentFontIndex, 0.2, 0, 0, 0, "x"), 1);
  Group* main = drawing->GetCurrFigure();
  Element* last = nullptr;
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) last = e;
  EXPECT_EQ(static_cast<TextElem*>(last)->GetFontIndex(), 1);

  std::string full = Header(100) + FigureMain() + TableFont();
  for (int i = 0; i < Drawing::MaxFonts; ++i) full += FontRecord(i);
  Put(path_, full);
  DwgOpenFile(hMainWnd, path_.c_str(), 1);
  ASSERT_STREQ(szFileName, path_.c_str());
  const LOGFONT known = SampleFont();
  LOGFONT same = known;
  ASSERT_EQ(DwgAddFont(0, 120, &same), 1);
  EXPECT_EQ(CurrentFontIndex, 0) << "a font in the table is found, full or not";
  test_support::UnansweredDialogs().clear();
  EXPECT_EQ(DwgAddFont(0, 120, &serif), 0);
  EXPECT_EQ(test_support::UnansweredDialogs(), std::vector<std::string>{"All 32767 fonts of the drawing are in use."});
  EXPECT_EQ(CurrentFontIndex, 0);
}

// Under a file-size limit the save fails as on a full disk instead of the
// signal killing the program: the drawing stays, the old file is kept and
// no temporary file is left.
TEST_F(DocumentTest, SaveUnderAFileSizeLimitFailsAsOnAFullDisk) {
  std::signal(SIGXFSZ, SIG_DFL);
  test_support::StopProgram();
  ASSERT_TRUE(test_support::StartProgram());
  struct sigaction action;
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &action), 0);
  EXPECT_EQ(action.sa_handler, SIG_IGN);

  Put(path_, "the drawing saved before");
  std::strcpy(szFileName, path_.c_str());
  for (int i = 0; i < 20; ++i) ASSERT_EQ(drawing->AddLine(0, 0, i, 0, 0, 0, i, 10), 1);
  SaveFlag = 1;
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit small = before;
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Command(102);
  setrlimit(RLIMIT_FSIZE, &before);

  EXPECT_EQ(test_support::UnansweredDialogs(), std::vector<std::string>{"Cannot write file " + path_ + " to disk"});
  EXPECT_EQ(Get(path_), "the drawing saved before");
  EXPECT_EQ(file_bytes::Entries(dir_), std::vector<std::string>{"PLAN.DWG"});
  EXPECT_EQ(ElementCount(), 20u);
  EXPECT_EQ(SaveFlag, 1);
}

// The disk fills up during the save: the old file, the drawing with its
// undo history and its name all stay as they were.
TEST_F(DocumentTest, FailedSaveKeepsTheOldFileTheDrawingAndItsName) {
  Put(path_, "the drawing saved before");
  std::strcpy(szFileName, path_.c_str());
  DrawLineAndDeletedPoint();
  Drawing* before = drawing;
  SaveFlag = 1;
  FileFailNthWrite(20);
  Command(IDM_SAVE);

  EXPECT_EQ(test_support::UnansweredDialogs(), std::vector<std::string>{"Cannot write file " + path_ + " to disk"});
  EXPECT_EQ(Get(path_), "the drawing saved before");
  EXPECT_EQ(drawing, before);
  EXPECT_EQ(ElementCount(), 2u);
  EXPECT_EQ(drawing->UndoAvail(), 1);
  EXPECT_EQ(SaveFlag, 1);
  EXPECT_STREQ(szFileName, path_.c_str());
}

// When the store cannot be set up for the drawing read, the program closes
// (as for New) instead of reading into a drawing that is gone.
TEST_F(DocumentTest, StoreThatCannotBeResetForTheReadClosesTheProgram) {
  ASSERT_EQ(DwgWrite(hMainWnd, path_.c_str(), drawing), 1);
  bsize = 1024;  // no longer a valid store
  DwgOpenFile(hMainWnd, path_.c_str(), 1);
  EXPECT_FALSE(IsWindow(hMainWnd));
  EXPECT_EQ(drawing, nullptr);
  EXPECT_EQ(test_support::UnansweredDialogs(),
            std::vector<std::string>{"Invalid block size or number of blocks parameter."});
}

// The texts of an open drawing are held by elements in the store, which
// lives in a mapping of its own: the leak checker must look there too, or
// every text's String of the drawing open now looks lost. These files,
// opened in turn as a fuzzer did (open, repaint, Zoom Extents, write), each
// leave texts in the drawing; the last is refused and keeps the one before.
TEST_F(DocumentTest, LeakCheckerSeesTheTextsOfTheDrawingOpenNow) {
#ifndef DRAFTWRIGHT_LEAK_CHECKER
  GTEST_SKIP() << "only a build with the leak checker can tell";
#else
  const std::string folder = DRAFTWRIGHT_SOURCE_DIR "/tests/dwg/text-leak/";
  struct Case {
    const char* file;
    int opens;
  };
  const Case cases[] = {{"1-0e485554.DWG", 1},
                        {"2-10fc8afa.DWG", 1},
                        {"3-1756d484.DWG", 1},
                        {"4-17596924.DWG", 1},
                        {"5-176c26df.DWG", 0}};
  for (const Case& c : cases) {
    const std::string path = folder + c.file;
    EXPECT_EQ(DwgOpenFile(hMainWnd, path.c_str(), 1), c.opens) << c.file;
    test_support::PumpProgram();
    DoMenuZoomExtents(hMainWnd, WM_COMMAND, IDM_ZOOMEXTENTS, 0);
    test_support::PumpProgram();
    EXPECT_EQ(DwgWrite(hMainWnd, path_.c_str(), drawing), 1) << c.file;
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "after " << c.file;
  }
#endif
}

}  // namespace
