// DXF files as other programs write them: fixtures made by ezdxf
// (tests/dxf/make_real_world.py), each imported and compared with the
// elements it must give, and with what the import message says was left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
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
constexpr double Pi = 3.141592653589793;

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

  // Imports a fixture, or the file at path, into a new drawing; 1 when it
  // was imported.
  int Import(const std::string& name) { return ImportPath(FixtureDir + name); }
  int ImportPath(const std::string& path) {
    DxfImport import;
    if (!DxfRead(0, path.c_str(), DxfSettings{}, &import)) return 0;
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

TEST_F(DxfRealWorldTest, InsertsOfAnExternalReferenceOrOfNoBlockAreCounted) {
  ASSERT_EQ(Import("inserts_of_nothing.dxf"), 1);
  EXPECT_EQ(Described(), std::vector<std::string>{"line 0 0 1 0 color 000000 width 0"});
  EXPECT_EQ(summary_, "Imported 1 element. Skipped: 1 INSERT of a missing block, 1 INSERT of an external reference.");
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

// ---- Entities other programs use everywhere ----

struct Point {
  double x, y;
};

// Each curve of tests/dxf/spline_points.txt: ezdxf's points along it.
std::vector<std::vector<Point>> ReferenceSplines() {
  std::ifstream in(FixtureDir + "spline_points.txt");
  std::vector<std::vector<Point>> curves;
  std::string word;
  size_t count = 0;
  while (in >> word >> count) {
    curves.emplace_back(count);
    for (Point& p : curves.back()) in >> p.x >> p.y;
  }
  return curves;
}

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// How far the farthest of the points lies from the polyline.
double Farthest(const std::vector<Point>& points, const std::vector<Point>& polyline) {
  double farthest = 0;
  for (const Point& p : points) {
    double nearest = INFINITY;
    for (size_t i = 1; i < polyline.size(); ++i)
      nearest = std::min(nearest, DistanceToSegment(p, polyline[i - 1], polyline[i]));
    farthest = std::max(farthest, nearest);
  }
  return farthest;
}

double Extent(const std::vector<Point>& points) {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Point& p : points)
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  return std::hypot(x1 - x0, y1 - y0);
}

TEST_F(DxfRealWorldTest, SplinesAreLinesWithinAThousandthOfTheirSize) {
  ASSERT_EQ(Import("entities_real_world.dxf"), 1);
  // The splines' lines come first, each spline a chain of them.
  std::vector<std::vector<Point>> chains;
  Group* figure = drawing_->GetCurrFigure();
  for (Element* e = figure->GetFirstElement(); e && chains.size() <= 5; e = figure->GetNextElement()) {
    if (e->GetType() != TypeLine) break;
    auto* line = static_cast<LineElem*>(e);
    const Point a{line->GetPosition().GetX(), line->GetPosition().GetY()};
    const Point b{line->GetEndPoint().GetX(), line->GetEndPoint().GetY()};
    if (chains.empty() || chains.back().back().x != a.x || chains.back().back().y != a.y) chains.push_back({a});
    chains.back().push_back(b);
  }
  const std::vector<std::vector<Point>> reference = ReferenceSplines();
  ASSERT_EQ(reference.size(), 5u);
  ASSERT_GE(chains.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const double tolerance = Extent(reference[i]) / 1000;
    EXPECT_LE(Farthest(reference[i], chains[i]), tolerance);
    EXPECT_LE(Farthest(chains[i], reference[i]), tolerance);
  }
}

TEST_F(DxfRealWorldTest, FilledShapesLeadersAttributesAndFacesComeInAsTheirLines) {
  ASSERT_EQ(Import("entities_real_world.dxf"), 1);
  const std::vector<std::string> expected = {
      // SOLID square, its corners 1, 2, 4, 3 round; SOLID triangle; TRACE
      "line 200 0 210 0 color 000000 width 0",
      "line 210 0 210 10 color 000000 width 0",
      "line 210 10 200 10 color 000000 width 0",
      "line 200 10 200 0 color 000000 width 0",
      "line 220 0 230 0 color 000000 width 0",
      "line 230 0 225 10 color 000000 width 0",
      "line 225 10 220 0 color 000000 width 0",
      "line 240 0 250 0 color 000000 width 0",
      "line 250 0 250 2 color 000000 width 0",
      "line 250 2 240 2 color 000000 width 0",
      "line 240 2 240 0 color 000000 width 0",
      // 3DFACE from above, without its hidden third edge
      "line 300 0 310 0 color 000000 width 0",
      "line 310 0 310 10 color 000000 width 0",
      "line 300 10 300 0 color 000000 width 0",
      // HATCH boundaries: a polyline with a half circle; lines with a
      // counter-clockwise and a clockwise half circle
      "line 400 0 410 0 color 0000ff width 0",
      Fmt("arc 410 5 r 5 from %g to %g color 0000ff", 1.5 * Pi, 0.5 * Pi),
      "line 410 10 400 10 color 0000ff width 0",
      "line 400 10 400 0 color 0000ff width 0",
      "line 420 0 430 0 color 00ff00 width 0",
      Fmt("arc 430 5 r 5 from %g to %g color 00ff00", 1.5 * Pi, 0.5 * Pi),
      "line 430 10 420 10 color 00ff00 width 0",
      Fmt("arc 420 5 r 5 from %g to %g color 00ff00", 0.5 * Pi, 1.5 * Pi),
      // LEADER and its arrowhead ($TEXTSIZE long) at the first point
      "line 500 0 510 10 color 000000 width 0",
      "line 510 10 520 10 color 000000 width 0",
      "line 500 0 501.326 2.20971 color 000000 width 0",
      "line 500 0 502.21 1.32583 color 000000 width 0",
      // the insert's block, and its one visible ATTRIB
      "circle 600 0 r 1 color 000000",
      Fmt("text \"shown\" 600 -3 height %g angle 0 just 24 color 000000", Height(1)),
  };
  const std::vector<std::string> all = Described();
  ASSERT_GT(all.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(expected.size()), all.end()), expected);
  EXPECT_EQ(summary_,
            Fmt("Imported %zu elements. Skipped: 1 WIPEOUT. Outlines only, without their fill: 2 HATCH, 2 SOLID, 1 "
                "TRACE.",
                all.size()));
}

TEST_F(DxfRealWorldTest, MultiLeadersAndAttributeDefinitionsComeInAsTheyAreShown) {
  ASSERT_EQ(Import("multileader.dxf"), 1);
  const std::vector<std::string> expected = {
      // the leader line to the landing point, its arrowhead (4 long, as the
      // file says), the dogleg, the text hanging from its point
      "line -20 -10 0 3.75 color 000000 width 0",
      "line -20 -10 -17.2704 -6.90984 color 000000 width 0",
      "line -20 -10 -16.1373 -8.55793 color 000000 width 0",
      "line 0 3.75 8 3.75 color 000000 width 0",
      Fmt("text \"Note\" 10 5 height %g angle 0 just 0 color 000000", Height(2.5)),
      // the visible ATTDEF's tag; the block's line without its ATTDEF
      Fmt("text \"PART_NO\" 0 20 height %g angle 0 just 24 color 000000", Height(2)),
      "line 0 30 1 30 color 000000 width 0",
  };
  EXPECT_EQ(Described(), expected);
  EXPECT_EQ(summary_, "Imported 7 elements.");
}

TEST_F(DxfRealWorldTest, AnEllipseSeenFromBelowKeepsItsCentreAndGoesRoundTheOtherWay) {
  ASSERT_EQ(Import("ellipse_from_below.dxf"), 1);
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  Group* figure = drawing_->GetCurrFigure();
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
    ASSERT_EQ(e->GetType(), TypeLine);
    auto* line = static_cast<LineElem*>(e);
    for (const Location* p : {&line->GetPosition(), &line->GetEndPoint()}) {
      EXPECT_NEAR(std::hypot((p->GetX() - 10) / 4, (p->GetY() - 5) / 2), 1.0, 1e-9);
      xmin = std::min(xmin, p->GetX()), ymin = std::min(ymin, p->GetY());
      xmax = std::max(xmax, p->GetX()), ymax = std::max(ymax, p->GetY());
    }
  }
  // The quarter below its centre, from (14, 5) to (10, 3).
  EXPECT_NEAR(xmin, 10, 1e-9);
  EXPECT_NEAR(ymin, 3, 1e-9);
  EXPECT_NEAR(xmax, 14, 1e-9);
  EXPECT_NEAR(ymax, 5, 1e-9);
}

// ---- Binary and UTF-16 ----

TEST_F(DxfRealWorldTest, BinaryDxfIsReadAsItsAsciiTwin) {
  for (const char* version : {"r12", "r2018"}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(Import(Fmt("binary_%s_ascii.dxf", version)), 1);
    const std::vector<std::string> ascii = Described();
    const std::string asciiSummary = summary_;
    ASSERT_EQ(Import(Fmt("binary_%s.dxf", version)), 1);
    EXPECT_EQ(Described(), ascii);
    EXPECT_EQ(summary_, asciiSummary);
    ASSERT_GE(ascii.size(), 6u);
    EXPECT_EQ(ascii[3], Fmt("text \"Gr\xF6\xDF"
                            "e 10\xB0\" 5 5 height %g angle %g just 24 color 000000",
                            Height(2), 15 * Pi / 180));
  }
  // Numbers come through exactly, and so do true colours and lineweights.
  Element* first = drawing_->GetCurrFigure()->GetFirstElement();
  ASSERT_EQ(first->GetType(), TypeLine);
  EXPECT_EQ(static_cast<LineElem*>(first)->GetEndPoint().GetX(), 1e6 / 3);
  EXPECT_EQ(Describe(first), Fmt("line 0.1 0.2 333333 -2.5 color 804020 width %g", 50 / 2540.0 * 100));
}

TEST_F(DxfRealWorldTest, Utf16WithAByteOrderMarkIsRead) {
  ASSERT_EQ(Import("utf16.dxf"), 1);
  EXPECT_EQ(Described(), (std::vector<std::string>{
                             Fmt("text \"Gr\xF6\xDF"
                                 "e \x93x\x94\" 0 0 height %g angle 0 just 24 color 000000",
                                 Height(2)),
                             "line 0 0 1 1 color 000000 width 0",
                         }));
}

// ---- Damage ----

TEST_F(DxfRealWorldTest, ADamagedDxfFileIsToldFromOneThatIsNoDxfFile) {
  const std::string path = testing::TempDir() + "dxf_real_world_bad.dxf";
  std::string damaged = file_bytes::Get(FixtureDir + "white.dxf");
  // Line 9 is a group code ("  9"), after the first section's pairs.
  size_t at = 0;
  for (int line = 1; line < 9; ++line) at = damaged.find('\n', at) + 1;
  damaged.replace(at, damaged.find('\n', at) - at, "x9");
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"damaged", damaged, "The DXF file " + path + " is damaged: line 9 is not a group code."},
      {"no section before it", "999\ncomment\nnot a code\n", path + " is not a DXF file."},
      {"binary cut short", file_bytes::Get(FixtureDir + "binary_cut.dxf"), "The DXF file " + path + " is incomplete."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    file_bytes::Put(path, c.bytes);
    const size_t before = test_support::UnansweredDialogs().size();
    EXPECT_EQ(ImportPath(path), 0);
    ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
    EXPECT_EQ(test_support::UnansweredDialogs().back(), c.message);
  }
  std::remove(path.c_str());
}

// Damaged copies of the binary fixture and of the one with splines,
// hatches and leaders: bytes changed, the file cut, runs of bytes dropped.
// Each is refused with a message or imported, never harmed (the sanitizer
// build runs this too).
TEST_F(DxfRealWorldTest, DamagedBinaryAndCurveFilesAreRefusedOrImportedWithoutHarm) {
  const std::string path = testing::TempDir() + "dxf_real_world_damaged.dxf";
  std::mt19937 random(20270104);
  for (const char* name : {"binary_r2018.dxf", "binary_r12.dxf", "entities_real_world.dxf", "multileader.dxf"}) {
    const std::string whole = file_bytes::Get(FixtureDir + name);
    int imported = 0, refused = 0;
    for (int run = 0; run < 60; ++run) {
      SCOPED_TRACE(Fmt("%s %d", name, run));
      std::string bytes = whole;
      for (int d = 1 + static_cast<int>(random() % 4); d > 0 && !bytes.empty(); --d) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0: bytes[at] = static_cast<char>(random()); break;
          case 1: bytes.resize(at); break;
          default: bytes.erase(at, std::min<size_t>(bytes.size() - at, 1 + random() % 16));
        }
      }
      file_bytes::Put(path, bytes);
      const size_t before = test_support::UnansweredDialogs().size();
      if (ImportPath(path) == 1) {
        ++imported;
      } else {
        ++refused;
        EXPECT_EQ(test_support::UnansweredDialogs().size(), before + 1);
      }
    }
    std::printf("%s: %d damaged copies imported, %d refused\n", name, imported, refused);
  }
  std::remove(path.c_str());
}

}  // namespace
