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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/drwt.h"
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

TEST_F(DwgFileTest, TextWithoutCharactersReadsAsNoTextAndTheTerminatorAloneAsAnEmptyOne) {
  for (int length : {0, -1}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(ReadBytes(Header(100) + FigureMain() + TextRecord("", length) + TableFont()), 1);
    ASSERT_EQ(read_->SetCurrFigure("MAIN"), 1);
    const std::vector<Element*> elements = Elements(read_->GetCurrFigure());
    ASSERT_EQ(elements.size(), 1u);
    char chars[String::MaxLength + 2];
    EXPECT_FALSE(static_cast<TextElem*>(elements[0])->GetText()->GetString(chars));
  }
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
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string good = EveryRecord();
  std::string otherVersion = good;
  otherVersion[16] = 'd';
  std::string lowerCase = good;
  lowerCase[0] = 'd';
  std::string tabInPadding = good;
  tabInPadding[29] = '\t';
  const std::string body = FigureMain() + LineRecord() + TableFont();
  const std::string text = Header(100) + FigureMain() + TextRecord(std::string(129, 'x') + '\0', 130);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"another version letter", otherVersion},
      {"another first letter", lowerCase},
      {"a tab in the padding", tabInPadding},
      {"empty file", ""},
      {"cut inside the header text", good.substr(0, 20)},
      {"cut inside the header numbers", good.substr(0, 101)},
      {"cut inside a group name", good.substr(0, 102 + 5)},
      {"cut inside the line", good.substr(0, 102 + 9 + 49)},
      {"cut inside a text's characters", good.substr(0, good.find("abc") + 2)},
      {"cut inside the font entry", good.substr(0, good.find("LINE") - 2 - 10)},
      {"cut inside the line-type entry", good.substr(0, good.size() - 1)},
      {"text longer than an element holds", text},
      {"text without its terminator", Header(100) + FigureMain() + TextRecord("abcd", 4)},
      {"element before any figure", Header(100) + LineRecord()},
      {"font entry before any table", Header(100) + FigureMain() + FontRecord(0)},
      {"plot scale zero", Header(0) + body},
      {"plot scale negative", Header(-100) + body},
      {"plot scale not a number", Header(nan) + body},
      {"plot scale infinite", Header(inf) + body},
      {"window not a number", Header(100, 0, nan, 100, 100) + body},
      {"window infinite", Header(100, 0, 0, -inf, 100) + body},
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

// What the reader would refuse is not written either, so the reload after
// a save cannot lose the drawing.
TEST_F(DwgFileTest, HeaderTheReaderWouldRefuseIsNotWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double scale, xmax;
  };
  const Case cases[] = {
      {"plot scale zero", 0, 100}, {"plot scale not a number", nan, 100}, {"window infinite", 100, inf}};
  Put(path_, "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::UnansweredDialogs().clear();
    PlotScale = c.scale;
    drawing_->SetWindow(0, 0, c.xmax, 100);
    EXPECT_EQ(DwgWrite(0, path_.c_str(), drawing_), 0);
    EXPECT_EQ(Get(path_), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"TEST.DWG"});
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot write file " + path_ + " to disk"});
  }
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
  static size_t ElementCount() {
    size_t n = 0;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) ++n;
    return n;
  }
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
  EXPECT_STREQ(szTemp, path_.c_str());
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

  std::strcpy(szTemp, path_.c_str());
  DwgOpenFile(hMainWnd, 1);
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

TEST_F(DocumentTest, FailedOpenLeavesAnEmptyUntitledDrawing) {
  std::strcpy(szFileName, (dir_ + "/OLD.DWG").c_str());
  NumFonts = 3;
  CurrentFontIndex = 2;
  SaveFlag = 1;
  Put(path_, Header(250) + FigureMain() + LineRecord().substr(0, 20));
  std::strcpy(szTemp, path_.c_str());
  DwgOpenFile(hMainWnd, 1);

  EXPECT_EQ(test_support::UnansweredDialogs(), std::vector<std::string>{"Cannot read file " + path_ + " from disk"});
  EXPECT_EQ(PlotScale, 100.0);
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - UNTITLED");
  ASSERT_NE(drawing->GetCurrFigure(), nullptr);
  EXPECT_TRUE(drawing->GetCurrFigure()->IsName("MAIN"));
  EXPECT_TRUE(drawing->GetCurrTable()->IsName("FONT"));
  EXPECT_EQ(ElementCount(), 0u);
  EXPECT_EQ(NumFonts, 0);
  EXPECT_EQ(CurrentFontIndex, -1);
  EXPECT_EQ(SaveFlag, 0);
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
  std::strcpy(szTemp, path_.c_str());
  bsize = 1024;  // no longer a valid store
  DwgOpenFile(hMainWnd, 1);
  EXPECT_FALSE(IsWindow(hMainWnd));
  EXPECT_EQ(drawing, nullptr);
  EXPECT_EQ(test_support::UnansweredDialogs(),
            std::vector<std::string>{"Invalid block size or number of blocks parameter."});
}

}  // namespace
