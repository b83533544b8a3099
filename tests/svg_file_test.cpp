// SVG export: the plot drawn onto an image the size of the drawing.
#include "exchange/svg_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "model/attributes.h"
#include "model/drawing.h"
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

TEST_F(SvgFileTest, ADrawingTooLargeForAnImageIsRefused) {
  dwg_->GetCurrFigure()->AddElement(new LineElem(TypeLine, 0, 0, 0, 0, 0, 0, 1e12, 0));
  const size_t before = test_support::UnansweredDialogs().size();
  EXPECT_EQ(SvgWrite(0, path_.c_str(), dwg_, 100.0), 0);
  ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
  EXPECT_NE(test_support::UnansweredDialogs().back().find("too large"), std::string::npos);
}

}  // namespace
