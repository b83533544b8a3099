// SVG export: the plot drawn onto an image the size of the drawing.
#include "exchange/svg_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "model/mem_mgr.h"
#include "tests/file_bytes.h"
#include "tests/test_support.h"

namespace {

class SvgFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitMem(51200, 100), 1);
    char pattern[] = "/tmp/svg_file_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/out.svg";
    dwg_ = NewDrawing();
    ASSERT_NE(dwg_, nullptr);
  }
  void TearDown() override {
    delete dwg_;
    FreeMem();
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // The number an attribute of the svg element holds, in its unit.
  static double Attribute(const std::string& svg, const char* name) {
    std::smatch m;
    const std::regex re(std::string("<svg[^>]*\\s") + name + "=\"([0-9.]+)mm\"");
    return std::regex_search(svg, m, re) ? std::stod(m[1]) : -1;
  }

  std::string dir_, path_;
  Drawing* dwg_ = nullptr;
};

TEST_F(SvgFileTest, PageIsTheDrawingsExtentsAtThePlotScaleWithVectorsAndText) {
  Group* main = dwg_->GetCurrFigure();
  main->AddElement(new LineElem(TypeLine, 0, RGB(255, 0, 0), 0, 0, 0, 0, 400, 0));
  main->AddElement(new ArcElem(TypeArc, 0, 0, 200, 0, 0, 0, 0, 3.14159265358979, 100));
  main->AddElement(new TextElem(TypeText, 0, 0, 10, 10, -1, 0.2, 0, 0, 0, "Plan A"));
  ASSERT_EQ(SvgWrite(0, path_.c_str(), dwg_, 100.0), 1);
  const std::string svg = file_bytes::Get(path_);
  // 400 x 100 drawing units and a fiftieth more on each side, at 100 to the
  // inch.
  EXPECT_NEAR(Attribute(svg, "width"), (4 + 2 * 0.08) * 25.4, 0.2);
  EXPECT_NEAR(Attribute(svg, "height"), (1 + 0.2 + 2 * 0.08) * 25.4, 3.0);
  EXPECT_NE(svg.find(">Plan A</text>"), std::string::npos);
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_NE(svg.find("#ff0000"), std::string::npos);
}

// The grid is the screen's alone: an export with it shown holds the
// drawing only.
TEST_F(SvgFileTest, TheGridIsNotExported) {
  dwg_->GetCurrFigure()->AddElement(new LineElem(TypeLine, 0, RGB(255, 0, 0), 0, 0, 0, 0, 400, 0));
  Aids.gridShown = true;
  ASSERT_EQ(SvgWrite(0, path_.c_str(), dwg_, 100.0), 1);
  Aids = DrawingAids{};
  const std::string svg = file_bytes::Get(path_);
  EXPECT_NE(svg.find("#ff0000"), std::string::npos) << "the line";
  EXPECT_EQ(svg.find("#e0e0e0"), std::string::npos) << "no line in the grid's colour";
}

TEST_F(SvgFileTest, PageLeavesOutTheLayersThatAreNotPlotted) {
  struct Case {
    const char* name;
    int flags;
    double widthInches;  // of the 400-unit line, or with the far circle
  };
  const Case cases[] = {
      {"hidden", LayerFlagHidden, 4},
      {"not plotted", LayerFlagNoPlot, 4},
      {"locked", LayerFlagLocked, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete dwg_;
    dwg_ = NewDrawing();
    ASSERT_NE(dwg_, nullptr);
    std::vector<int> layer;
    ASSERT_TRUE(dwg_->DefineLayers({{"FAR", c.flags}}, &layer));
    ASSERT_GT(layer[0], 0);
    Group* main = dwg_->GetCurrFigure();
    main->AddElement(new LineElem(TypeLine, 0, 0, 0, 0, 0, 0, 400, 0));
    auto* far = new CircleElem(TypeCircle, 0, 0, 900, 0, 0, 0, 100);
    far->SetReserved(layer[0]);
    main->AddElement(far);
    ASSERT_EQ(SvgWrite(0, path_.c_str(), dwg_, 100.0), 1);
    EXPECT_NEAR(Attribute(file_bytes::Get(path_), "width"), c.widthInches * 1.04 * 25.4, 0.5);
  }
}

TEST_F(SvgFileTest, ADrawingTooLargeForAnImageIsRefused) {
  dwg_->GetCurrFigure()->AddElement(new LineElem(TypeLine, 0, 0, 0, 0, 0, 0, 1e12, 0));
  const size_t before = test_support::UnansweredDialogs().size();
  EXPECT_EQ(SvgWrite(0, path_.c_str(), dwg_, 100.0), 0);
  ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
  EXPECT_NE(test_support::UnansweredDialogs().back().find("too large"), std::string::npos);
}

// Circles and arcs land where the drawing puts them, to a tenth of a
// millimetre, on a page whose corner is the extents' lower left less a
// fiftieth: the circles bound the left, the bottom and the top of this
// drawing, an arc's end its right.
class SvgGeometryTest : public SvgFileTest {
 protected:
  static constexpr double kPlotScale = 100.0;  // drawing units to the inch
  static constexpr double kToleranceMm = 0.1;
  struct Circle {
    COLORREF color;
    double cx, cy, r;
  };
  struct Arc {
    COLORREF color;
    double cx, cy, r, start, end;
  };
  // x from 60 to 330, y from 10 to 145.
  static constexpr Circle kCircles[] = {{RGB(0, 0, 255), 100, 50, 40}, {RGB(0, 128, 0), 250, 120, 25}};
  static constexpr Arc kArcs[] = {{RGB(255, 0, 0), 300, 40, 30, 0.0, std::numbers::pi / 2},
                                  {RGB(128, 0, 128), 180, 70, 20, std::numbers::pi / 4, 7 * std::numbers::pi / 4}};
  static constexpr double kLeft = 60, kBottom = 10, kRight = 330, kTop = 145;
  static constexpr double kMargin = (kRight - kLeft) / 50;

  // A point of the SVG's view box, and the same point in millimetres from the
  // page's lower left corner.
  struct Point {
    double x, y;
  };
  struct Page {
    double width = 0, height = 0;  // the view box
    double mmPerUnit = 0;
    Point Mm(Point p) const { return {p.x * mmPerUnit, (height - p.y) * mmPerUnit}; }
  };
  // Where the page puts a point of the drawing.
  static Point MmOf(double x, double y) {
    return {(x - (kLeft - kMargin)) / kPlotScale * 25.4, (y - (kBottom - kMargin)) / kPlotScale * 25.4};
  }

  static Page PageOf(const std::string& svg) {
    Page page;
    std::smatch m;
    const std::regex viewBox("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"");
    if (!std::regex_search(svg, m, viewBox)) return page;
    page.width = std::stod(m[1]);
    page.height = std::stod(m[2]);
    page.mmPerUnit = Attribute(svg, "width") / page.width;
    return page;
  }

  // What the group drawn in the colour holds: a circle or a path.
  static std::string ShapeIn(const std::string& svg, COLORREF color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    std::smatch m;
    const std::regex group(std::string("stroke=\"") + hex + "\"[^>]*>\\s*(<(circle|path)[^>]*/>)");
    return std::regex_search(svg, m, group) ? m[1].str() : "";
  }

  static std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    const std::regex number("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
      numbers.push_back(std::stod(it->str()));
    return numbers;
  }

  static void ExpectAt(Point mm, Point expected, const std::string& what) {
    EXPECT_NEAR(mm.x, expected.x, kToleranceMm) << what << " x";
    EXPECT_NEAR(mm.y, expected.y, kToleranceMm) << what << " y";
  }

  void SetUp() override {
    SvgFileTest::SetUp();
    Group* main = dwg_->GetCurrFigure();
    for (const Circle& c : kCircles) main->AddElement(new CircleElem(TypeCircle, 0, c.color, c.cx, c.cy, 0, 0, c.r));
    for (const Arc& a : kArcs)
      main->AddElement(new ArcElem(TypeArc, 0, a.color, a.cx, a.cy, 0, 0, a.start, a.end, a.r));
    ASSERT_EQ(SvgWrite(0, path_.c_str(), dwg_, kPlotScale), 1);
    svg_ = file_bytes::Get(path_);
    page_ = PageOf(svg_);
    ASSERT_GT(page_.mmPerUnit, 0) << svg_;
    // The shapes are drawn in the view box's own units.
    for (const std::string& transform : Matches(svg_, "transform=\"[^\"]*\""))
      ASSERT_EQ(transform, "transform=\"matrix(1,0,0,1,0,0)\"");
  }

  static std::vector<std::string> Matches(const std::string& text, const char* pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
      found.push_back(it->str());
    return found;
  }

  std::string svg_;
  Page page_;
};

TEST_F(SvgGeometryTest, PageHoldsTheCirclesWholeWithAFiftiethRound) {
  EXPECT_NEAR(Attribute(svg_, "width"), (kRight - kLeft + 2 * kMargin) / kPlotScale * 25.4, kToleranceMm);
  // The page's height is whole points.
  EXPECT_NEAR(Attribute(svg_, "height"), (kTop - kBottom + 2 * kMargin) / kPlotScale * 25.4, 25.4 / 72);
  for (const Circle& c : kCircles) {
    SCOPED_TRACE(c.cx);
    const std::vector<double> v = Numbers(ShapeIn(svg_, c.color));
    ASSERT_EQ(v.size(), 3u) << svg_;
    const double cx = v[0], cy = v[1], r = v[2];
    EXPECT_GE(cx - r, 0) << "left of the picture";
    EXPECT_LE(cx + r, page_.width) << "right of the picture";
    EXPECT_GE(cy - r, 0) << "above the picture";
    EXPECT_LE(cy + r, page_.height) << "below the picture";
  }
}

TEST_F(SvgGeometryTest, CirclesAreAtTheirCentresWithTheirRadii) {
  for (const Circle& c : kCircles) {
    SCOPED_TRACE(c.cx);
    const std::string shape = ShapeIn(svg_, c.color);
    ASSERT_EQ(shape.rfind("<circle", 0), 0u) << svg_;
    const std::vector<double> v = Numbers(shape);
    ASSERT_EQ(v.size(), 3u) << shape;
    ExpectAt(page_.Mm({v[0], v[1]}), MmOf(c.cx, c.cy), "centre");
    EXPECT_NEAR(v[2] * page_.mmPerUnit, c.r / kPlotScale * 25.4, kToleranceMm) << "radius";
  }
}

// An arc is a path of curves from its start to its end, counter-clockwise;
// the end of every curve lies on it.
TEST_F(SvgGeometryTest, ArcsRunOnTheirCirclesFromStartToEnd) {
  for (const Arc& a : kArcs) {
    SCOPED_TRACE(a.cx);
    const std::string shape = ShapeIn(svg_, a.color);
    const std::regex curves(
        R"(<path[^>]* d="M[-0-9.e]+,[-0-9.e]+( C[-0-9.e]+,[-0-9.e]+ [-0-9.e]+,[-0-9.e]+ [-0-9.e]+,[-0-9.e]+)+ ?"/>)");
    ASSERT_TRUE(std::regex_match(shape, curves)) << shape;
    const std::vector<double> v = Numbers(shape.substr(shape.find(" d=")));
    std::vector<Point> ends{page_.Mm({v[0], v[1]})};
    for (size_t i = 6; i + 1 < v.size(); i += 6) ends.push_back(page_.Mm({v[i], v[i + 1]}));
    ASSERT_GE(ends.size(), 2u);
    ExpectAt(ends.front(), MmOf(a.cx + a.r * std::cos(a.start), a.cy + a.r * std::sin(a.start)), "start");
    ExpectAt(ends.back(), MmOf(a.cx + a.r * std::cos(a.end), a.cy + a.r * std::sin(a.end)), "end");
    const Point centre = MmOf(a.cx, a.cy);
    double swept = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      EXPECT_NEAR(std::hypot(ends[i].x - centre.x, ends[i].y - centre.y), a.r / kPlotScale * 25.4, kToleranceMm)
          << "curve end " << i;
      if (i == 0) continue;
      swept += std::remainder(std::atan2(ends[i].y - centre.y, ends[i].x - centre.x) -
                                  std::atan2(ends[i - 1].y - centre.y, ends[i - 1].x - centre.x),
                              2 * std::numbers::pi);
    }
    EXPECT_NEAR(swept, a.end - a.start, 0.01) << "counter-clockwise through the arc's angle";
  }
}

}  // namespace
