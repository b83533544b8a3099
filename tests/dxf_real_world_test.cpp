// DXF files as other programs write them: fixtures made by ezdxf
// (tests/dxf/make_real_world.py), each imported and compared with the
// elements it must give, and with what the import message says was left out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/dxf_file.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "tests/file_bytes.h"
#include "tests/test_support.h"

namespace {

const std::string FixtureDir = std::string(DRAFTWRIGHT_SOURCE_DIR) + "/tests/dxf/";

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  char buffer[400];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The height in plot inches (at the plot scale of 100) of a text whose
// capitals are that high: they fill 0.62 of the font's cell.
double Height(double capitals) { return capitals / 0.62 / 100; }

// Rounding noise shown as 0.
double Clean(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

// An element as one line of text, numbers to 6 significant digits.
std::string Describe(Element* e) {
  auto* d = static_cast<DwgElement*>(e);
  const double x = Clean(d->GetPosition().GetX()), y = Clean(d->GetPosition().GetY());
  const unsigned long color = d->GetColor();
  switch (e->GetType()) {
    case TypeLine: {
      auto* l = static_cast<LineElem*>(e);
      return Fmt("line %g %g %g %g color %06lx width %g", x, y, Clean(l->GetEndPoint().GetX()),
                 Clean(l->GetEndPoint().GetY()), color, l->GetLineWidth());
    }
    case TypeArc: {
      auto* a = static_cast<ArcElem*>(e);
      return Fmt("arc %g %g r %g from %g to %g color %06lx", x, y, a->GetRadius(), a->GetStartAngle(), a->GetEndAngle(),
                 color);
    }
    case TypeCircle: return Fmt("circle %g %g r %g color %06lx", x, y, static_cast<CircleElem*>(e)->GetRadius(), color);
    case TypeText: {
      auto* t = static_cast<TextElem*>(e);
      char text[130] = "";
      t->GetText()->GetString(text);
      return Fmt("text \"%s\" %g %g height %g angle %g just %u color %06lx", text, x, y, t->GetTextHgt(),
                 Clean(t->GetTextAngle()), t->GetTextJust(), color);
    }
    default: return Fmt("type %d", e->GetType());
  }
}

class DxfRealWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitMem(51200, 100), 1);
    messagesBefore_ = test_support::UnansweredDialogs().size();
  }
  void TearDown() override {
    delete drawing_;
    FreeMem();
  }

  // Imports a fixture into a new drawing; 1 when it was imported.
  int Import(const std::string& name, DxfSettings settings = {}) {
    DxfImport import;
    if (!DxfRead(0, (FixtureDir + name).c_str(), settings, &import)) return 0;
    summary_ = DxfImportSummary(import);
    delete drawing_;
    drawing_ = NewDrawing();
    int numFonts = 0;
    return DxfBuild(import, drawing_, &numFonts);
  }

  std::vector<std::string> Described() {
    std::vector<std::string> lines;
    Group* figure = drawing_->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) lines.push_back(Describe(e));
    return lines;
  }

  // The messages shown since the test started.
  std::vector<std::string> Messages() const {
    const auto& all = test_support::UnansweredDialogs();
    return std::vector<std::string>(all.begin() + static_cast<long>(messagesBefore_), all.end());
  }

  Drawing* drawing_ = nullptr;
  std::string summary_;
  size_t messagesBefore_ = 0;
};

// ---- MTEXT with an embedded object ----

TEST_F(DxfRealWorldTest, MTextColumnsKeepTheMTextsOwnPointHeightAndDirection) {
  ASSERT_EQ(Import("mtext_columns.dxf"), 1);
  // The second column stands a column width and a gutter (50 + 5) to the
  // right of the first.
  const std::vector<std::string> expected = {
      Fmt("text \"First column\" 10 20 height %g angle 0 just 0 color 000000", Height(2.5)),
      Fmt("text \"Second column\" 65 20 height %g angle 0 just 0 color 000000", Height(2.5)),
      Fmt("text \"After\" 0 -10 height %g angle 0 just 8 color 000000", Height(2)),
  };
  EXPECT_EQ(Described(), expected);
  EXPECT_EQ(summary_, "Imported 3 elements.");
}

// ---- White ----

TEST_F(DxfRealWorldTest, WhiteOfEveryKindIsDrawnBlackOnThePaper) {
  ASSERT_EQ(Import("white.dxf"), 1);
  std::vector<std::string> expected;
  for (int y = 0; y < 6; ++y) expected.push_back(Fmt("line 0 %d 1 %d color 000000 width 0", y, y));
  expected.push_back("line 0 6 1 6 color 0000ff width 0");
  expected.push_back("line 0 7 1 7 color fefefe width 0");
  EXPECT_EQ(Described(), expected);
}

// ---- Texts ----

TEST_F(DxfRealWorldTest, TextsComeInAtTheirSizeSpanTheirPointsAndDecodeTheirCodes) {
  ASSERT_EQ(Import("texts.dxf"), 1);
  const std::vector<std::string> texts = Described();
  ASSERT_EQ(texts.size(), 8u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0], Fmt("text \"CAPS\" 0 0 height %g angle 0 just 24 color 000000", Height(5)));
  // Arial sets "ALIGNED" 4.39 em wide and "FIT" 1.5 em, an em being 0.895 of
  // the cell: the heights that make them span 50 and 30 units.
  const std::vector<Element*> elements = [&] {
    std::vector<Element*> all;
    Group* figure = drawing_->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) all.push_back(e);
    return all;
  }();
  auto* aligned = static_cast<TextElem*>(elements[1]);
  EXPECT_EQ(aligned->GetPosition().GetX(), 0);
  EXPECT_EQ(aligned->GetPosition().GetY(), 10);
  EXPECT_DOUBLE_EQ(aligned->GetTextAngle(), std::atan2(30, 40));
  EXPECT_NEAR(aligned->GetTextHgt(), 50 / (4.39 * 0.895) / 100, 0.001);
  EXPECT_EQ(aligned->GetTextJust(), 24u);
  auto* fit = static_cast<TextElem*>(elements[2]);
  EXPECT_EQ(fit->GetTextAngle(), 0);
  EXPECT_NEAR(fit->GetTextHgt(), 30 / (1.5 * 0.895) / 100, 0.001);
  EXPECT_EQ(texts[3], Fmt("text \"45\xB0 \xD8"
                          "10 \xB1"
                          "0.1 100%% under\" 0 60 height %g angle 0 just 24 color 000000",
                          Height(1)));
  EXPECT_EQ(texts[4], Fmt("text \"Bold\" 0 70 height %g angle 0 just 0 color 000000", Height(1)));
  EXPECT_EQ(texts[5], Fmt("text \"line two \x97 big 1 1/2\" 0 %g height %g angle 0 just 0 color 000000", 70 - 5 / 3.0,
                          Height(1)));
  // Quotes and a dash of Windows-1252, letters without their accents, the
  // diameter sign as an O with stroke; a star and a Chinese sign have no form.
  EXPECT_EQ(texts[6],
            Fmt("text \"\x93q\x94 \x97 \xE9 e l ? \xD8 ?\" 0 80 height %g angle 0 just 24 color 000000", Height(1)));
  EXPECT_EQ(summary_, "Imported 8 elements. 2 characters without a Windows-1252 form became \"?\".");
}

TEST_F(DxfRealWorldTest, TheWindowHoldsEveryTextWhole) {
  ASSERT_EQ(Import("texts.dxf"), 1);
  // "A long line of text at the edge" from x = 100, capitals 10 high: in
  // Arial 13.4 em, some 215 units.
  double xmin, ymin, xmax, ymax;
  drawing_->GetWindow(&xmin, &ymin, &xmax, &ymax);
  EXPECT_GT(xmax, 100 + 13.4 * 0.895 * 10 / 0.62);
}

// ---- Nothing silently lost ----

TEST_F(DxfRealWorldTest, PaperSpaceIsImportedWhenModelSpaceIsEmptyAndOtherwiseNamed) {
  ASSERT_EQ(Import("paper_only.dxf"), 1);
  EXPECT_EQ(Described(), (std::vector<std::string>{
                             "line 0 0 100 0 color 000000 width 0",
                             Fmt("text \"TITLE\" 10 10 height %g angle 0 just 24 color 000000", Height(5)),
                         }));
  EXPECT_EQ(summary_, "Imported 2 elements. Model space is empty: the elements are paper space's.");

  ASSERT_EQ(Import("paper_and_model.dxf"), 1);
  EXPECT_EQ(Described(), std::vector<std::string>{"line 0 0 1 1 color 000000 width 0"});
  EXPECT_EQ(summary_, "Imported 1 element. Left out: 2 entities of paper space.");
}

TEST_F(DxfRealWorldTest, DimensionsWithoutABlockAreDrawnFromTheirPoints) {
  ASSERT_EQ(Import("dimensions_without_blocks.dxf"), 1);
  // Arrows and texts are $TEXTSIZE (2.5) large; a text stands on its
  // dimension line, half its capitals' height above it.
  const std::string text = Fmt("height %g", Height(2.5));
  const std::vector<std::string> expected = {
      // linear, from (0, 0) and (10, 0) to the line at y = 5
      "line 0 0 0 5 color 000000 width 0",
      "line 10 0 10 5 color 000000 width 0",
      "line 0 5 10 5 color 000000 width 0",
      "line 0 5 2.5 5.625 color 000000 width 0",
      "line 0 5 2.5 4.375 color 000000 width 0",
      "line 10 5 7.5 4.375 color 000000 width 0",
      "line 10 5 7.5 5.625 color 000000 width 0",
      "text \"10\" 5 6.25 " + text + " angle 0 just 30 color 000000",
      // aligned with (20, 0) to (23, 4), 2 away
      "line 20 0 18.4 1.2 color 000000 width 0",
      "line 23 4 21.4 5.2 color 000000 width 0",
      "line 18.4 1.2 21.4 5.2 color 000000 width 0",
      "line 18.4 1.2 19.4 3.575 color 000000 width 0",
      "line 18.4 1.2 20.4 2.825 color 000000 width 0",
      "line 21.4 5.2 20.4 2.825 color 000000 width 0",
      "line 21.4 5.2 19.4 3.575 color 000000 width 0",
      "text \"5\" 18.9 3.95 " + text + Fmt(" angle %g just 30 color 000000", std::atan2(4, 3)),
      // radius 5 from the centre (50, 0), straight up
      "line 50 0 50 5 color 000000 width 0",
      "line 50 5 50.625 2.5 color 000000 width 0",
      "line 50 5 49.375 2.5 color 000000 width 0",
      "text \"R5\" 48.75 2.5 " + text + Fmt(" angle %g just 30 color 000000", std::atan2(1, 0)),
      // diameter 8 across the centre (80, 0)
      "line 76 0 84 0 color 000000 width 0",
      "line 84 0 81.5 -0.625 color 000000 width 0",
      "line 84 0 81.5 0.625 color 000000 width 0",
      "line 76 0 78.5 0.625 color 000000 width 0",
      "line 76 0 78.5 -0.625 color 000000 width 0",
      "text \"\xD8"
      "8\" 80 1.25 " +
          text + " angle 0 just 30 color 000000",
  };
  EXPECT_EQ(Described(), expected);
  // The angular one is not drawn from its points.
  EXPECT_EQ(summary_, "Imported 26 elements. Skipped: 1 DIMENSION without its block.");
}

TEST_F(DxfRealWorldTest, ValuesOfAnyLengthAreRead) {
  ASSERT_EQ(Import("long_lines.dxf"), 1);
  // Texts keep their first 128 characters; the MTEXT's text of 3011 in one
  // group 1 still breaks at its \P; the lines around the long extended data
  // and the XRECORD are there.
  const std::vector<std::string> expected = {
      Fmt("text \"%s\" 0 0 height %g angle 0 just 24 color 000000", std::string(128, 'T').c_str(), Height(1)),
      Fmt("text \"first%s\" 0 10 height %g angle 0 just 0 color 000000", std::string(123, 'x').c_str(), Height(1)),
      Fmt("text \"last\" 0 %g height %g angle 0 just 0 color 000000", 10 - 5 / 3.0, Height(1)),
      "line 0 20 5 20 color 000000 width 0",
      "line 0 30 5 30 color 000000 width 0",
  };
  EXPECT_EQ(Described(), expected);
  EXPECT_EQ(summary_, "Imported 5 elements.");
}

// ---- Export ----

// The x and y of a point header variable of a DXF file's text.
std::string HeaderPoint(const std::string& dxf, const std::string& name) {
  std::istringstream in(dxf.substr(dxf.find("\n" + name + "\n") + name.size() + 2));
  std::string code, x, y;
  std::getline(in, code), std::getline(in, x), std::getline(in, code), std::getline(in, y);
  return x + " " + y;
}

TEST_F(DxfRealWorldTest, ExportWritesTheExtentsOfItsElements) {
  const std::string path = testing::TempDir() + "dxf_real_world_extents.dxf";
  Drawing* drawing = NewDrawing();
  Group* main = drawing->GetCurrFigure();
  main->AddElement(new LineElem(TypeLine, 0, 0, 0, 0, 0, 0, 10, 5));
  // A quarter arc of radius 5 round (20, 0): up to x 25 and y 5.
  main->AddElement(new ArcElem(TypeArc, 0, 0, 20, 0, 0, 0, 0, std::atan2(1, 0), 5));
  // A text 10 units high at (-10, 0) on its base line reaches a quarter of
  // its height below it; the deleted line is not counted.
  main->AddElement(new TextElem(TypeText, 0, 0, -10, 0, -1, 0.1, 0, 0, 24, "Wide"));
  auto* deleted = new LineElem(TypeLine, 0, 0, -100, -100, 0, 0, 100, 100);
  main->AddElement(deleted);
  deleted->SetDelete();
  ASSERT_EQ(DxfWrite(0, path.c_str(), drawing, DxfSettings{}), 1);
  delete drawing;
  const std::string dxf = file_bytes::Get(path);
  EXPECT_EQ(HeaderPoint(dxf, "$EXTMIN"), "-10 -2.5");
  EXPECT_EQ(HeaderPoint(dxf, "$EXTMAX"), "25 7.5");
  std::remove(path.c_str());
}

}  // namespace
