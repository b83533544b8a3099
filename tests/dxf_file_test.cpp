// DXF exchange against an independent peer: fixtures written by ezdxf
// (tests/dxf/make_fixtures.py) imported element by element, our exports read
// back by ezdxf and audited, drawings sent through DXF and back, and damaged
// files refused without touching anything.
#include "exchange/dxf_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "tests/file_bytes.h"
#include "tests/test_support.h"

namespace {

constexpr double Pi = std::numbers::pi;
// Built from the source folder given at compile time, so the tests find the fixtures from whatever
// folder they are run in.
const std::string FixtureDir = std::string(DRAFTWRIGHT_SOURCE_DIR) + "/tests/dxf/";

double Rad(double degrees) { return degrees * Pi / 180.0; }
// Rounding noise shown as 0.
double Clean(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

// An element as one line of text, numbers to 6 significant digits.
std::string Describe(Drawing* drawing, Element* e) {
  // Six digits let values that differ by rounding compare as equal; tests that need exact values
  // ask the element itself.
  char buffer[400];
  auto* d = static_cast<DwgElement*>(e);
  const double x = Clean(d->GetPosition().GetX()), y = Clean(d->GetPosition().GetY());
  // A COLORREF has red in its lowest byte, so the hex digits read blue, green, red: pure red shows
  // as 0000ff, and the DXF true colour 1193046 (hex 123456) as 563412.
  const unsigned long color = d->GetColor();
  switch (e->GetType()) {
    case TypeLine: {
      auto* l = static_cast<LineElem*>(e);
      std::snprintf(buffer, sizeof buffer, "line %g %g %g %g color %06lx type %d width %g", x, y,
                    Clean(l->GetEndPoint().GetX()), Clean(l->GetEndPoint().GetY()), color, l->GetLineType(),
                    l->GetLineWidth());
      break;
    }
    case TypeArc: {
      auto* a = static_cast<ArcElem*>(e);
      std::snprintf(buffer, sizeof buffer, "arc %g %g r %g from %g to %g color %06lx type %d width %g", x, y,
                    a->GetRadius(), Clean(a->GetStartAngle()), Clean(a->GetEndAngle()), color, a->GetLineType(),
                    a->GetLineWidth());
      break;
    }
    case TypeCircle: {
      auto* c = static_cast<CircleElem*>(e);
      std::snprintf(buffer, sizeof buffer, "circle %g %g r %g color %06lx type %d width %g", x, y, c->GetRadius(),
                    color, c->GetLineType(), c->GetLineWidth());
      break;
    }
    case TypePoint: {
      auto* p = static_cast<PointElem*>(e);
      std::snprintf(buffer, sizeof buffer, "point %g %g color %06lx type %d size %g", x, y, color, p->GetPointType(),
                    p->GetPointSize());
      break;
    }
    case TypeText: {
      auto* t = static_cast<TextElem*>(e);
      char text[130] = "";
      t->GetText()->GetString(text);
      LOGFONT font{};
      // The index is tested first, so a text in the system font (-1) never reaches GetFont; a
      // number without a font in the table shows as "system" too.
      const bool hasFont = t->GetFontIndex() >= 0 && drawing->GetFont(t->GetFontIndex(), &font);
      std::snprintf(buffer, sizeof buffer, "text \"%s\" %g %g height %g angle %g orient %g just %u font %s color %06lx",
                    text, x, y, t->GetTextHgt(), t->GetTextAngle(), t->GetTextOrient(), t->GetTextJust(),
                    hasFont ? font.lfFaceName : "system", color);
      break;
    }
    default: std::snprintf(buffer, sizeof buffer, "type %d", e->GetType());
  }
  return buffer;
}

// The group keeps the position of the walk, so the pointers are gathered before a caller does
// anything with them.
std::vector<Element*> Elements(Group* group) {
  std::vector<Element*> all;
  for (Element* e = group->GetFirstElement(); e; e = group->GetNextElement()) all.push_back(e);
  return all;
}

// The drawing's layers in table order, each as "NAME flags".
std::vector<std::string> LayersOf(Drawing* drawing) {
  // Layer "0" is not among the entries, so a drawing with that layer alone gives an empty list.
  // The flags add up: 1 hidden, 2 locked, 4 not plotted, so 5 is hidden and not plotted.
  std::vector<std::string> layers;
  for (LineTable* entry : drawing->LayerEntries())
    layers.push_back(std::string(entry->GetName()) + " " + std::to_string(entry->GetSystemValue()));
  return layers;
}

// Each element's layer name.
std::vector<std::string> ElementLayers(Drawing* drawing) {
  std::vector<std::string> names;
  for (Element* e : Elements(drawing->GetCurrFigure())) {
    char name[MaxLayerName + 1];
    // An element stores its layer as a number in its reserved field; 0 is layer "0".
    drawing->LayerName(static_cast<DwgElement*>(e)->GetReserved(), name);
    names.push_back(name);
  }
  return names;
}

// The attribute has the compiler check the arguments against the format, as it does for printf.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  // A result longer than 399 characters is cut without notice, so longer DXF text is put together
  // with string addition instead.
  char buffer[400];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Runs a command and returns what it printed.
std::string Output(const std::string& command) {
  // Stays empty when the command cannot be started. The exit status is dropped, so callers compare
  // the text, and add 2>&1 to see error output as well.
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Works with two drawings: drawing_ is the one exported, other_ the one the latest successful
// import made. Files go into a folder of the test's own, removed at the end.
class DxfFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitMem(51200, 100), 1);
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // Xs.
    char pattern[] = "/tmp/dxf_file_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    drawing_ = NewDrawing();
    ASSERT_NE(drawing_, nullptr);
    // The list of dialogs goes on from test to test, so its length now marks where this test's
    // messages begin.
    messagesBefore_ = test_support::UnansweredDialogs().size();
  }
  void TearDown() override {
    delete drawing_;
    // Still null in a test that imported nothing, which delete accepts. Both drawings go before
    // the store does.
    delete other_;
    FreeMem();
    // With KEEP_DXF set in the environment the command is "true", which does nothing, and the
    // files stay for a look at them.
    std::string command = getenv("KEEP_DXF") ? "true" : "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // Imports path into a new drawing (other_); 1 when it was imported.
  int Import(const std::string& path, DxfSettings settings = {}) {
    // Reading fills a DxfImport without a drawing; building turns that into elements. A refused
    // file returns in between, so other_ and summary_ then still hold the import before it. Check
    // the result before looking at them.
    DxfImport import;
    if (!DxfRead(0, path.c_str(), settings, &import)) return 0;
    summary_ = DxfImportSummary(import);
    delete other_;
    other_ = NewDrawing();
    // DxfBuild counts fonts into the variable it is given, so the import starts from none.
    int numFonts = 0;
    return DxfBuild(import, other_, &numFonts);
  }
  int ImportText(const std::string& text, DxfSettings settings = {}) {
    // The same file is overwritten at each call, and the last one stays until TearDown, so a test
    // can read it a second time.
    const std::string path = dir_ + "/in.dxf";
    file_bytes::Put(path, text);
    return Import(path, settings);
  }

  std::vector<std::string> Described(Drawing* drawing) {
    std::vector<std::string> lines;
    for (Element* e : Elements(drawing->GetCurrFigure())) lines.push_back(Describe(drawing, e));
    return lines;
  }

  // The messages shown since the test started.
  std::vector<std::string> Messages() const {
    // Skips the messages of earlier tests; empty when nothing was shown.
    const auto& all = test_support::UnansweredDialogs();
    return std::vector<std::string>(all.begin() + static_cast<long>(messagesBefore_), all.end());
  }

  // Made by SetUp and removed by TearDown with all that is in it.
  std::string dir_;
  Drawing* drawing_ = nullptr;
  Drawing* other_ = nullptr;
  // The summary line of the latest file that could be read.
  std::string summary_;
  size_t messagesBefore_ = 0;
};

// A minimal ASCII DXF around the given ENTITIES pairs, with the given
// BLOCKS pairs and header variables.
std::string DxfWith(const std::string& entities, const std::string& blocks = "", const std::string& header = "") {
  // DXF is pairs of lines, a group code and its value, so each argument must be whole pairs ending
  // in a newline; a stray line would shift the rest. Extra header variables come after $ACADVER
  // and start with their own code 9.
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n" + header +
         "  0\nENDSEC\n"
         "  0\nSECTION\n  2\nBLOCKS\n" +
         blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}
// Coordinates are text, so that a test can write what no finite double prints as, such as "nan" or
// "inf". Codes 10 and 20 are the start, 11 and 21 the end.
std::string LinePairs(const char* x1, const char* y1, const char* x2, const char* y2) {
  return Fmt("  0\nLINE\n  8\n0\n 10\n%s\n 20\n%s\n 11\n%s\n 21\n%s\n", x1, y1, x2, y2);
}

// ---- Import of ezdxf's fixtures ----

TEST_F(DxfFileTest, EveryMappedEntityOfAnEzdxfFileBecomesTheElementsItDraws) {
  ASSERT_EQ(Import(FixtureDir + "entities.dxf"), 1);
  // A DXF line weight is in hundredths of a millimetre. Divided by 2540 it is in inches, and times
  // 100 in the drawing's units: 35 becomes about 1.378 and 50 about 1.969.
  const double lw35 = 35 / 2540.0 * 100, lw50 = 50 / 2540.0 * 100;
  const std::vector<std::string> expected = {
      Fmt("line 0.1 0.2 333333 -2.5 color 563412 type 0 width %g", lw35),
      Fmt("arc 10 20 r 5 from %g to %g color 00ff00 type 1 width 0", Rad(30), Rad(120)),
      Fmt("circle -4 4 r 2.5 color 0000ff type 1 width %g", lw50),
      "point 7 8 color ff0000 type 2 size 1.5",
      Fmt("text \"Hello \xB0\" 50 60 height %g angle %g orient %g just 30 font Times New Roman color 000000",
          2.5 / 0.62 / 100, Rad(30), Rad(30)),
      Fmt("text \"F\xFCr\" 100 100 height %g angle 0 orient 0 just 0 font Arial color 000000", 4 / 0.62 / 100),
      Fmt("text \"Second\" 100 %g height %g angle 0 orient 0 just 0 font Arial color 000000", 100 - 4 * 5 / 3.0,
          4 / 0.62 / 100),
      "line 0 0 10 0 color 000000 type 2 width 0",
      Fmt("arc 10 5 r 5 from %g to %g color 000000 type 2 width 0", 1.5 * Pi, 0.5 * Pi),
      "line 10 10 0 10 color 000000 type 2 width 0",
      "line 0 10 0 0 color 000000 type 2 width 0",
      "line 20 0 30 0 color 000000 type 3 width 0",
      Fmt("arc 40 0 r 10 from %g to %g color 000000 type 3 width 0", 0.5 * Pi, Pi),
      "line 100 0 100 4 color ff00ff type 0 width 0",
      "circle 100 8 r 2 color 000000 type 4 width 0",
  };
  // The hatches' boundaries and the spline's lines follow
  // (tests/dxf_real_world_test.cpp looks at them).
  std::vector<std::string> lines = Described(other_);
  // Must come before the resize, which would otherwise fill a list that is too short with empty
  // lines.
  ASSERT_GT(lines.size(), expected.size());
  lines.resize(expected.size());
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(summary_, "Imported 78 elements. 2 are on hidden layers. Outlines only, without their fill: 2 HATCH.");
  // Coordinates come through exactly.
  auto* first = static_cast<LineElem*>(Elements(other_->GetCurrFigure())[0]);
  // Compared without tolerance; the described line above shows this value as 333333 and would hide
  // a loss past the sixth digit.
  EXPECT_EQ(first->GetEndPoint().GetX(), 1e6 / 3);
  // The window is fitted round the extents.
  double xmin, ymin, xmax, ymax;
  // The bounds take in whole elements: the circle at (-4, 4) with radius 2.5 reaches x -6.5, so
  // its centre alone would not do.
  other_->GetWindow(&xmin, &ymin, &xmax, &ymax);
  EXPECT_LT(xmin, -4 - 2.5);
  EXPECT_GT(xmax, 1e6 / 3);
  EXPECT_LT(ymin, -2.5);
  EXPECT_GT(ymax, 100);
}

TEST_F(DxfFileTest, EachLayerOfAnEzdxfFileBecomesALayerWithItsFlags) {
  // Covers names, flags, order and the layer of each element. "HVAC-DUCTS-SUPPLY-LE" is exactly 20
  // characters; the next name that begins the same gives up its last two for "~2" and so keeps to
  // 20.
  ASSERT_EQ(Import(FixtureDir + "layers.dxf"), 1);
  // Frozen and off are hidden, plot 0 not plotted (Defpoints both), names
  // shortened to 20 characters and kept apart, "UNLISTED" from an entity.
  const std::vector<std::string> layers = {"Defpoints 5",
                                           "Walls 0",
                                           "FROZEN 1",
                                           "OFF 1",
                                           "LOCKED 2",
                                           "NOPLOT 4",
                                           "HVAC-DUCTS-SUPPLY-LE 0",
                                           "HVAC-DUCTS-SUPPLY-~2 0",
                                           "M\xF6"
                                           "bel 0",
                                           "EMPTY 0",
                                           "UNLISTED 0"};
  // File order counts here, with a layer that only an entity names at the end.
  EXPECT_EQ(LayersOf(other_), layers);
  // The block's line on layer 0 takes the insert's layer, its circle keeps its own.
  const std::vector<std::string> onLayers = {"Walls",
                                             "FROZEN",
                                             "OFF",
                                             "LOCKED",
                                             "NOPLOT",
                                             "HVAC-DUCTS-SUPPLY-LE",
                                             "HVAC-DUCTS-SUPPLY-~2",
                                             "M\xF6"
                                             "bel",
                                             "0",
                                             "UNLISTED",
                                             "LOCKED",
                                             "Walls",
                                             "FROZEN"};
  EXPECT_EQ(ElementLayers(other_), onLayers);
  // BYLAYER still resolved through the layer: red and dashed.
  EXPECT_EQ(Described(other_)[0], "line 0 0 10 0 color 0000ff type 1 width 0");
  // The three are the two elements on FROZEN and the one on OFF. They are imported all the same,
  // and counted in the 13.
  EXPECT_EQ(summary_, "Imported 13 elements. 3 are on hidden layers.");
  // The window is fitted round what is shown, not the far hidden circle.
  double xmin, ymin, xmax, ymax;
  other_->GetWindow(&xmin, &ymin, &xmax, &ymax);
  EXPECT_LT(xmax, 100);
}

// A minimal ASCII DXF with a layer table of the given entries.
std::string DxfWithLayers(const std::string& layerEntries, const std::string& entities) {
  // The layer table has to stand before the entities that refer to it. Unlike DxfWith, this file
  // has a TABLES section and no BLOCKS.
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n" +
         layerEntries + "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
         "  0\nENDSEC\n  0\nEOF\n";
}
// In the flags of code 70, 1 is frozen and 4 is locked. A layer is off when its colour, code 62,
// is negative: -7 is colour 7, switched off.
std::string LayerPairs(const std::string& name, int flags, int color) {
  return Fmt("  0\nLAYER\n  2\n%s\n 70\n%d\n 62\n%d\n  6\nCONTINUOUS\n", name.c_str(), flags, color);
}
// The name goes in as it is, so an empty one gives an empty value line and the pairs stay in step.
std::string LineOn(const std::string& layer) {
  return "  0\nLINE\n  8\n" + layer + "\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
}

// Runs names and flags through an import and checks the table and the elements together: a renamed
// layer is of no use if its elements do not follow.
TEST_F(DxfFileTest, LayerNamesAndFlagsTheDrawingCannotHoldAreMadeToFit) {
  struct Case {
    const char* name;
    std::string layers, entities;
    // The expected layer table, as "NAME flags", and the layer name of each element in file order.
    std::vector<std::string> table, onLayers;
  };
  const std::vector<Case> cases = {
      // The drawing's "0" has no flags: the file's hidden "0" is a layer of its own.
      {"layer 0 off", LayerPairs("0", 0, -7), LineOn("0"), {"0~2 1"}, {"0~2"}},
      {"layer 0 frozen and locked", LayerPairs("0", 5, 7), LineOn("0"), {"0~2 3"}, {"0~2"}},
      {"a name taken by that of layer 0's stand-in",
       LayerPairs("0~2", 0, 7) + LayerPairs("0", 4, 7),
       LineOn("0~2") + LineOn("0"),
       {"0~2 0", "0~3 2"},
       {"0~2", "0~3"}},
      {"a control character", LayerPairs("A\tB", 0, 7), LineOn("A\tB"), {"A_B 0"}, {"A_B"}},
      {"an empty name", "", LineOn(""), {"_ 0"}, {"_"}},
      {"names the same ignoring Windows-1252 case",
       LayerPairs("\xC4", 0, 7) + LayerPairs("\xE4", 1, 7),
       LineOn("\xE4"),
       {"\xC4 0", "\xE4~2 1"},
       {"\xE4~2"}},
      {"a file of layer 0 only has no layer table", LayerPairs("0", 0, 7), LineOn("0"), {}, {"0"}},
  };
  // Import makes a new drawing for each case, so no names are taken from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ImportText(DxfWithLayers(c.layers, c.entities)), 1);
    EXPECT_EQ(LayersOf(other_), c.table);
    EXPECT_EQ(ElementLayers(other_), c.onLayers);
  }
}

TEST_F(DxfFileTest, LayersBeyondTheLastNumberLeaveTheirElementsOnLayerZero) {
  // More layers than numbers, all alike in their first 20 characters.
  std::string layers;
  // The loop takes in MaxLayerNumber itself, so there is one layer more than the numbers from 1
  // upward can serve, 0 being layer "0".
  for (int i = 0; i <= MaxLayerNumber; ++i) layers += LayerPairs(Fmt("SHARED-PREFIX-OF-TWENTY-%d", i), 0, 7);
  const std::string entities = LineOn("SHARED-PREFIX-OF-TWENTY-0") + LineOn("SHARED-PREFIX-OF-TWENTY-32766") +
                               LineOn(Fmt("SHARED-PREFIX-OF-TWENTY-%d", MaxLayerNumber));
  ASSERT_EQ(ImportText(DxfWithLayers(layers, entities)), 1);
  const std::vector<std::string> table = LayersOf(other_);
  // The table is full and the last layer found no number. Layer 0 of the file keeps the bare name,
  // layer 1 gets "~2", and so layer 32766 gets "~32767", with the name cut shorter to make room
  // for the longer suffix.
  ASSERT_EQ(table.size(), static_cast<size_t>(MaxLayerNumber));
  EXPECT_EQ(table.front(), "SHARED-PREFIX-OF-TWE 0");
  EXPECT_EQ(table.back(), "SHARED-PREFIX-~32767 0");
  // The third line names the layer that got no number, so it lands on "0", and the import still
  // succeeds.
  EXPECT_EQ(ElementLayers(other_), (std::vector<std::string>{"SHARED-PREFIX-OF-TWE", "SHARED-PREFIX-~32767", "0"}));
}

// A text's height is stored as on paper: the DXF height of the capitals divided by 0.62 and by the
// plot scale. 2.5 gives about 0.0403 at the scale of 100 the other tests expect, and twice that,
// about 0.0806, at 50.
TEST_F(DxfFileTest, TextHeightsFollowThePlotScale) {
  DxfSettings settings;
  settings.plotScale = 50;
  ASSERT_EQ(Import(FixtureDir + "entities.dxf", settings), 1);
  // The fifth element of the fixture is the text "Hello".
  auto* text = static_cast<TextElem*>(Elements(other_->GetCurrFigure())[4]);
  EXPECT_DOUBLE_EQ(text->GetTextHgt(), 2.5 / 0.62 / 50);  // capitals 2.5 high
}

TEST_F(DxfFileTest, DimensionIsDrawnFromItsBlock) {
  ASSERT_EQ(Import(FixtureDir + "dimension.dxf"), 1);
  std::vector<std::string> lines = Described(other_);
  // Its lines, arrows and the measured text "10".
  ASSERT_GE(lines.size(), 3u);
  bool text = false, line = false;
  // Looks for one text and one line anywhere in the list, since the order of a dimension's parts
  // is not what is tested. rfind with position 0 asks whether the string begins with the words.
  for (const std::string& l : lines) {
    text = text || l.rfind("text \"1000\"", 0) == 0;  // ezdxf's style measures in centimetres
    line = line || l.rfind("line ", 0) == 0;
  }
  EXPECT_TRUE(text) << ::testing::PrintToString(lines);
  EXPECT_TRUE(line);
}

TEST_F(DxfFileTest, BlockInsertingItselfIsExpandedToAFixedDepthAndReported) {
  ASSERT_EQ(Import(FixtureDir + "self_insert.dxf"), 1);
  // One line per level: the top insert and sixteen nested ones.
  const std::vector<std::string> lines = Described(other_);
  // The expansion ends by itself and what it made is kept: sixteen lines, the last one starting at
  // x 15. The import counts as a success, and the summary names the block.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.back(), "line 15 0 16 0 color 000000 type 0 width 0");
  EXPECT_NE(summary_.find("Block LOOP refers to itself"), std::string::npos) << summary_;
}

// ---- Import, one table of cases per entity kind ----

// An entity kind's cases: the pairs of an ENTITIES section (and of a BLOCKS
// one), and the elements they become; the summary too where it is given.
struct EntityCase {
  // Names the case in a failure's trace.
  const char* name;
  std::string entities;
  // One described line for each element, in the order they are made; empty when the entity gives
  // none.
  std::vector<std::string> elements;
  // The parts most cases do without come last and have defaults, so a case can stop after its
  // elements.
  std::string blocks = "";
  std::string header = "";
  // Null means the summary is not compared; an empty string would be compared.
  const char* summary = nullptr;
};
struct EntityKind {
  // A kind's cases run one after the other in a single test.
  const char* kind;
  std::vector<EntityCase> cases;
};

// The pairs that turn an entity's plane upside down: seen from below, its
// x runs the other way.
constexpr char FromBelow[] = "210\n0\n220\n0\n230\n-1\n";

// Seen from below, x is mirrored, so a point (2, 3) becomes (-2, 3) and an arc from 30 to 100
// degrees becomes one from 180 - 100 = 80 to 180 - 30 = 150. An insert first takes off the base
// point, then scales, turns and moves. In the first INSERT case (3, 1) less (1, 1) is (2, 0),
// doubled (4, 0), turned by 90 degrees (0, 4), and moved to (100, 4).
std::vector<EntityKind> EntityKinds() {
  // The width a line weight of 50 gets, about 1.969; it is worked out here because more digits
  // than Describe prints would be needed to write it down exactly.
  const double lw50 = 50 / 2540.0 * 100;
  // A bulge, code 42, is the tangent of a quarter of the arc's angle, positive when it runs
  // counter-clockwise: 1 is a half circle, -0.4142 a clockwise quarter. Arcs come out
  // counter-clockwise, so the clockwise ones have their ends swapped. Lines of an MTEXT are 5/3 of
  // the height apart, 5 for a height of 3. Attached at the bottom, the last line stands on the
  // insertion point and the ones before it move up.
  return {
      {"LINE",
       {
           {"ends",
            "  0\nLINE\n  8\n0\n 10\n1.5\n 20\n-2\n 11\n4\n 21\n8.25\n",
            {"line 1.5 -2 4 8.25 color 000000 type 0 width 0"},
            "",
            "",
            "Imported 1 element."},
           {"colour, line type and weight",
            "  0\nLINE\n 62\n1\n  6\nDASHED\n370\n50\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n",
            {Fmt("line 0 0 1 1 color 0000ff type 1 width %g", lw50)}},
           {"true colour",
            "  0\nLINE\n420\n1193046\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n",
            {"line 0 0 1 0 color 563412 type 0 width 0"}},
       }},
      {"ARC",
       {
           {"counter-clockwise from its start",
            "  0\nARC\n 10\n2\n 20\n3\n 40\n4\n 50\n30\n 51\n300\n",
            {Fmt("arc 2 3 r 4 from %g to %g color 000000 type 0 width 0", Rad(30), Rad(300))}},
           {"seen from below",
            std::string("  0\nARC\n 10\n2\n 20\n3\n 40\n4\n 50\n30\n 51\n100\n") + FromBelow,
            {Fmt("arc -2 3 r 4 from %g to %g color 000000 type 0 width 0", Rad(80), Rad(150))}},
       }},
      {"CIRCLE",
       {
           {"centre and radius",
            "  0\nCIRCLE\n 62\n5\n 10\n-4\n 20\n4\n 40\n2.5\n",
            {"circle -4 4 r 2.5 color ff0000 type 0 width 0"}},
           {"seen from below",
            std::string("  0\nCIRCLE\n 10\n5\n 20\n6\n 40\n1\n") + FromBelow,
            {"circle -5 6 r 1 color 000000 type 0 width 0"}},
       }},
      {"POINT",
       {
           {"the default marker", "  0\nPOINT\n 10\n7\n 20\n8\n", {"point 7 8 color 000000 type 1 size 2"}},
           {"a cross of the header's size",
            "  0\nPOINT\n 10\n7\n 20\n8\n",
            {"point 7 8 color 000000 type 2 size 1.5"},
            "",
            "  9\n$PDMODE\n 70\n3\n  9\n$PDSIZE\n 40\n1.5\n"},
           {"a circle",
            "  0\nPOINT\n 10\n1\n 20\n2\n",
            {"point 1 2 color 000000 type 3 size 2"},
            "",
            "  9\n$PDMODE\n 70\n34\n"},
           {"a square",
            "  0\nPOINT\n 10\n1\n 20\n2\n",
            {"point 1 2 color 000000 type 4 size 2"},
            "",
            "  9\n$PDMODE\n 70\n66\n"},
       }},
      {"TEXT",
       {
           {"left on its base line",
            "  0\nTEXT\n 10\n1\n 20\n2\n 40\n2.5\n 50\n30\n  1\nHello %%d\n",
            {Fmt("text \"Hello \xB0\" 1 2 height 0.0403226 angle %g orient %g just 24 font Arial color 000000", Rad(30),
                 Rad(30))}},
           {"centred on its alignment point",
            "  0\nTEXT\n 10\n1\n 20\n2\n 11\n7\n 21\n8\n 40\n1\n 72\n1\n  1\nC\n",
            {"text \"C\" 7 8 height 0.016129 angle 0 orient 0 just 30 font Arial color 000000"}},
           {"right on its bottom",
            "  0\nTEXT\n 10\n1\n 20\n2\n 11\n7\n 21\n8\n 40\n1\n 72\n2\n 73\n1\n  1\nR\n",
            {"text \"R\" 7 8 height 0.016129 angle 0 orient 0 just 10 font Arial color 000000"}},
           {"seen from below",
            std::string("  0\nTEXT\n 10\n1\n 20\n2\n 40\n1\n 50\n0\n  1\nM\n") + FromBelow,
            {Fmt("text \"M\" -1 2 height 0.016129 angle %g orient %g just 24 font Arial color 000000", Pi, Pi)}},
       }},
      {"MTEXT",
       {
           {"lines hanging from the top left",
            "  0\nMTEXT\n 10\n100\n 20\n100\n 40\n3\n 71\n1\n  1\none\\Ptwo\n",
            {"text \"one\" 100 100 height 0.0483871 angle 0 orient 0 just 0 font Arial color 000000",
             "text \"two\" 100 95 height 0.0483871 angle 0 orient 0 just 0 font Arial color 000000"}},
           {"lines standing on the bottom right",
            "  0\nMTEXT\n 10\n0\n 20\n0\n 40\n3\n 71\n9\n  1\none\\Ptwo\n",
            {"text \"one\" 0 5 height 0.0483871 angle 0 orient 0 just 10 font Arial color 000000",
             "text \"two\" 0 0 height 0.0483871 angle 0 orient 0 just 10 font Arial color 000000"}},
           {"turned by its direction",
            "  0\nMTEXT\n 10\n0\n 20\n0\n 11\n0\n 21\n1\n 40\n3\n 71\n1\n  1\none\\Ptwo\n",
            {Fmt("text \"one\" 0 0 height 0.0483871 angle %g orient %g just 0 font Arial color 000000", Pi / 2, Pi / 2),
             Fmt("text \"two\" 5 0 height 0.0483871 angle %g orient %g just 0 font Arial color 000000", Pi / 2,
                 Pi / 2)}},
       }},
      {"LWPOLYLINE",
       {
           {"open",
            "  0\nLWPOLYLINE\n 90\n3\n 70\n0\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 10\n10\n 20\n5\n",
            {"line 0 0 10 0 color 000000 type 0 width 0", "line 10 0 10 5 color 000000 type 0 width 0"}},
           {"closed",
            "  0\nLWPOLYLINE\n 90\n3\n 70\n1\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n 10\n0\n 20\n3\n",
            {"line 0 0 4 0 color 000000 type 0 width 0", "line 4 0 0 3 color 000000 type 0 width 0",
             "line 0 3 0 0 color 000000 type 0 width 0"}},
           {"a half circle each way",
            "  0\nLWPOLYLINE\n 90\n3\n 70\n0\n 10\n0\n 20\n0\n 42\n1\n 10\n2\n 20\n0\n 42\n-1\n 10\n4\n 20\n0\n",
            {Fmt("arc 1 0 r 1 from %g to %g color 000000 type 0 width 0", Pi, 2 * Pi),
             Fmt("arc 3 0 r 1 from 0 to %g color 000000 type 0 width 0", Pi)}},
           {"seen from below",
            std::string("  0\nLWPOLYLINE\n 90\n2\n 70\n0\n 10\n1\n 20\n0\n 10\n2\n 20\n1\n") + FromBelow,
            {"line -1 0 -2 1 color 000000 type 0 width 0"}},
       }},
      {"POLYLINE",
       {
           {"a line and a clockwise quarter circle",
            "  0\nPOLYLINE\n 66\n1\n 70\n0\n  0\nVERTEX\n 10\n20\n 20\n0\n  0\nVERTEX\n 10\n30\n 20\n0\n 42\n"
            "-0.41421356237309503\n  0\nVERTEX\n 10\n40\n 20\n10\n  0\nSEQEND\n",
            {"line 20 0 30 0 color 000000 type 0 width 0",
             Fmt("arc 40 0 r 10 from %g to %g color 000000 type 0 width 0", Pi / 2, Pi)}},
           {"closed",
            "  0\nPOLYLINE\n 66\n1\n 70\n1\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n4\n 20\n0\n  0\nVERTEX\n"
            " 10\n0\n 20\n3\n  0\nSEQEND\n",
            {"line 0 0 4 0 color 000000 type 0 width 0", "line 4 0 0 3 color 000000 type 0 width 0",
             "line 0 3 0 0 color 000000 type 0 width 0"}},
           {"a mesh is skipped",
            "  0\nPOLYLINE\n 66\n1\n 70\n16\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n1\n 20\n0\n  0\nSEQEND\n",
            {},
            "",
            "",
            "Imported 0 elements. Skipped: 1 POLYLINE."},
       }},
      {"INSERT",
       {
           {"scaled and turned about the block's base point",
            "  0\nINSERT\n  2\nB\n 10\n100\n 20\n0\n 41\n2\n 42\n2\n 50\n90\n",
            {"line 100 0 100 4 color 000000 type 0 width 0"},
            "  0\nBLOCK\n  2\nB\n 70\n0\n 10\n1\n 20\n1\n" + LinePairs("1", "1", "3", "1") + "  0\nENDBLK\n"},
           {"by block colour and line type",
            "  0\nINSERT\n  2\nB\n 62\n1\n  6\nDASHED\n 10\n0\n 20\n0\n",
            {"line 0 0 1 0 color 0000ff type 1 width 0"},
            "  0\nBLOCK\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n  0\nLINE\n  8\n0\n 62\n0\n  6\nBYBLOCK\n 10\n0\n 20\n0\n"
            " 11\n1\n 21\n0\n  0\nENDBLK\n"},
           {"an array of columns and rows",
            "  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n 70\n2\n 71\n2\n 44\n10\n 45\n5\n",
            {"line 0 0 1 0 color 000000 type 0 width 0", "line 10 0 11 0 color 000000 type 0 width 0",
             "line 0 5 1 5 color 000000 type 0 width 0", "line 10 5 11 5 color 000000 type 0 width 0"},
            "  0\nBLOCK\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n" + LinePairs("0", "0", "1", "0") + "  0\nENDBLK\n"},
           {"a nested block's arc, turned and scaled",
            "  0\nINSERT\n  2\nOUTER\n 10\n5\n 20\n5\n 41\n2\n 42\n2\n 50\n90\n",
            {Fmt("arc 5 9 r 2 from %g to %g color 000000 type 0 width 0", Pi / 2, Pi)},
            "  0\nBLOCK\n  2\nINNER\n 70\n0\n 10\n0\n 20\n0\n  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n0\n 51\n90\n"
            "  0\nENDBLK\n  0\nBLOCK\n  2\nOUTER\n 70\n0\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nINNER\n 10\n2\n 20\n0\n"
            "  0\nENDBLK\n"},
       }},
      {"ATTRIB",
       {
           {"visible attributes are texts, hidden ones are not",
            "  0\nINSERT\n 66\n1\n  2\nB\n 10\n0\n 20\n0\n"
            "  0\nATTRIB\n 10\n1\n 20\n2\n 40\n1\n  1\nShown\n  2\nTAG\n 70\n0\n"
            "  0\nATTRIB\n 10\n3\n 20\n4\n 40\n1\n  1\nHidden\n  2\nTAG2\n 70\n1\n  0\nSEQEND\n",
            {"text \"Shown\" 1 2 height 0.016129 angle 0 orient 0 just 24 font Arial color 000000"},
            "  0\nBLOCK\n  2\nB\n 70\n2\n 10\n0\n 20\n0\n  0\nENDBLK\n"},
       }},
      {"DIMENSION",
       {
           {"drawn by its block",
            "  0\nDIMENSION\n  2\n*D1\n 10\n0\n 20\n5\n 70\n0\n",
            {"line 0 0 10 0 color 000000 type 0 width 0"},
            "  0\nBLOCK\n  2\n*D1\n 70\n1\n 10\n0\n 20\n0\n" + LinePairs("0", "0", "10", "0") + "  0\nENDBLK\n"},
           {"drawn from its points without a block",
            "  0\nDIMENSION\n 10\n0\n 20\n5\n 70\n0\n",
            {"line 0 0 0 5 color 000000 type 0 width 0", "line 0 0 0 5 color 000000 type 0 width 0",
             "line 0 5 0 5 color 000000 type 0 width 0",
             "text \"0\" 0 6.25 height 0.0403226 angle 0 orient 0 just 30 font Arial color 000000"},
            "",
            "",
            "Imported 4 elements."},
       }},
  };
}

// A failing kind is named by its DXF name.
void PrintTo(const EntityKind& kind, std::ostream* out) { *out << kind.kind; }

// One test for each entity kind, with the fixture's import helpers. A new kind needs an entry in
// EntityKinds and nothing here.
class DxfEntityImportTest : public DxfFileTest, public ::testing::WithParamInterface<EntityKind> {};

TEST_P(DxfEntityImportTest, EachCaseBecomesTheElementsItDraws) {
  // The cases share one fixture, and each import replaces the drawing of the one before. A failed
  // EXPECT lets the rest go on; a file that is refused ends the kind, as there would be no new
  // drawing to compare.
  for (const EntityCase& c : GetParam().cases) {
    SCOPED_TRACE(c.name);
    // Messages shown so far are printed on failure, since they say why the file was refused.
    ASSERT_EQ(ImportText(DxfWith(c.entities, c.blocks, c.header)), 1) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Described(other_), c.elements);
    if (c.summary) {
      EXPECT_EQ(summary_, c.summary);
    }
  }
}

// The kind becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores. A single kind can then be run with a filter that ends in, say, /LINE.
INSTANTIATE_TEST_SUITE_P(EachKind, DxfEntityImportTest, ::testing::ValuesIn(EntityKinds()),
                         [](const ::testing::TestParamInfo<EntityKind>& kind) { return kind.param.kind; });

// ---- Bad input ----

TEST_F(DxfFileTest, DamagedFilesAreRefusedWithAMessage) {
  const std::string whole = file_bytes::Get(FixtureDir + "entities.dxf");
  struct Case {
    const char* name;
    std::string bytes;
    // A part of the message that must be shown, so the wording around it can change.
    const char* message;
  };
  // The last three declare counts far above the data that follows; they must be refused for the
  // number itself. The garbage is split into two literals because the E after \x7f would be read
  // as another hex digit.
  const std::vector<Case> cases = {
      {"truncated", whole.substr(0, whole.size() / 2), "is incomplete"},
      {"binary cut short", file_bytes::Get(FixtureDir + "binary_cut.dxf"), "is incomplete"},
      {"garbage",
       std::string("\x7f"
                   "ELF\x01\x02 not a drawing at all\n\n\xff\xfe",
                   30),
       "is not a DXF file"},
      {"empty", "", "is not a DXF file"},
      {"text", "hello\nworld\n", "is not a DXF file"},
      {"huge vertex count", DxfWith("  0\nLWPOLYLINE\n  8\n0\n 90\n2000000000\n 70\n0\n 10\n0\n 20\n0\n"), "too large"},
      {"count beyond int", DxfWith("  0\nLWPOLYLINE\n 90\n99999999999999\n 10\n0\n 20\n0\n"), "too large"},
      {"spline knots", DxfWith("  0\nSPLINE\n 72\n1000000000\n"), "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so that exactly one message is asked of each: neither a silent
    // refusal nor two dialogs in a row.
    const size_t before = test_support::UnansweredDialogs().size();
    EXPECT_EQ(ImportText(c.bytes), 0);
    ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
    EXPECT_NE(test_support::UnansweredDialogs().back().find(c.message), std::string::npos)
        << test_support::UnansweredDialogs().back();
  }
}

// Damaged copies of the fixture: bytes changed, numbers replaced by extreme
// ones, lines dropped (which puts values where codes belong), the file cut.
// Each is refused with a message or imported; none crashes or hangs (the
// sanitizer build runs this too). DRAFTWRIGHT_FUZZ_RUNS asks for more.
TEST_F(DxfFileTest, DamagedCopiesOfAFixtureAreRefusedOrImportedWithoutHarm) {
  const std::string whole = file_bytes::Get(FixtureDir + "entities.dxf");
  // Offsets in the undamaged file. Once a damage has changed the length they can point into the
  // middle of a line, which only makes for other damage.
  std::vector<size_t> lineStarts{0};
  // Stops before the last character, so the newline that ends the file starts no empty line after
  // it.
  for (size_t i = 0; i + 1 < whole.size(); ++i)
    if (whole[i] == '\n') lineStarts.push_back(i + 1);
  // Past the range of int, of 32 bits or of sensible coordinates, not finite, nearly zero, empty,
  // or no number at all.
  const char* extremes[] = {"1e308", "-1e308", "nan", "inf", "99999999999", "-2147483649", "", "1e-320", "x", "9e9"};
  const char* env = std::getenv("DRAFTWRIGHT_FUZZ_RUNS");
  // A value that is no number gives 0 runs, and the test then passes without trying anything.
  const int runs = env ? std::atoi(env) : 200;
  // The seed is fixed and mt19937 gives the same numbers with any standard library, so the run
  // number in the trace is enough to get a failing copy again.
  std::mt19937 random(20261231);
  int imported = 0, refused = 0;
  for (int run = 0; run < runs; ++run) {
    std::string bytes = whole;
    // One to four damages, each made to the result of the ones before.
    const int damages = 1 + static_cast<int>(random() % 4);
    for (int d = 0; d < damages; ++d) {
      const size_t line = lineStarts[random() % lineStarts.size()];
      if (line >= bytes.size()) continue;  // cut off by an earlier damage
      // On the last line find returns npos, and the minimum turns that into the end of the text.
      const size_t end = std::min(bytes.find('\n', line), bytes.size());
      switch (random() % 4) {
        // Changes one of the eight bytes from the line's start on, held to the last byte of the
        // text. The text cannot be empty here, as line lies inside it.
        case 0: bytes[std::min(line + random() % 8, bytes.size() - 1)] = static_cast<char>(random()); break;
        case 1: bytes.replace(line, end - line, extremes[random() % std::size(extremes)]); break;
        // The newline goes too, so the lines after it move up by one and codes and values change
        // places.
        case 2: bytes.erase(line, std::min(end + 1, bytes.size()) - line); break;
        // Cuts at most 63 bytes after the line's start; the minimum keeps resize from making the
        // text longer.
        default: bytes.resize(std::min(bytes.size(), line + random() % 64));
      }
    }
    SCOPED_TRACE(run);
    // Either outcome is accepted, as some damage leaves a file that can still be read.
    if (ImportText(bytes))
      ++imported;
    else
      ++refused;
    // other_ is null until a first copy was imported, and drawing_ stands in for it. After a
    // refusal it is still the last imported drawing. Walking the elements also shows that the list
    // can be followed to its end.
    EXPECT_LE(Elements(other_ ? other_->GetCurrFigure() : drawing_->GetCurrFigure()).size(), 4000000u);
  }
  std::printf("%d damaged copies: %d imported, %d refused\n", runs, imported, refused);
}

TEST_F(DxfFileTest, EllipseBecomesLinesWithinAThousandthOfItsSize) {
  // Centre (5, 5), major axis 10 along x, minor 5: the whole ellipse.
  ASSERT_EQ(
      ImportText(DxfWith("  0\nELLIPSE\n 10\n5\n 20\n5\n 11\n10\n 21\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n")),
      1);
  const std::vector<Element*> lines = Elements(other_->GetCurrFigure());
  // A low floor that catches a missing or very coarse ellipse; the check on the chords below asks
  // for more.
  ASSERT_GE(lines.size(), 20u);
  for (Element* e : lines) {
    // Fatal, because the cast below holds for lines only.
    ASSERT_EQ(e->GetType(), TypeLine);
    auto* l = static_cast<LineElem*>(e);
    // Each end on the ellipse, and the middle of each chord close to it.
    for (double t : {0.0, 0.5, 1.0}) {
      // The point at t along the chord, taken from the ellipse's centre (5, 5).
      const double x = l->GetPosition().GetX() + t * (l->GetEndPoint().GetX() - l->GetPosition().GetX()) - 5;
      const double y = l->GetPosition().GetY() + t * (l->GetEndPoint().GetY() - l->GetPosition().GetY()) - 5;
      // Dividing by the half axes turns the ellipse into the unit circle, so one bound serves all
      // round.
      const double r = std::hypot(x / 10, y / 5);  // 1 on the ellipse
      // The middle of a chord that spans an angle a lies at cos(a / 2). To stay above 0.999 a can
      // be about 0.089 at most, so a full turn takes about 71 lines or more.
      EXPECT_NEAR(r, 1.0, t == 0.5 ? 0.001 : 1e-12);
    }
  }
}

TEST_F(DxfFileTest, TextAlignmentsPickTheirPointAndJustification) {
  // Insertion point (1, 2), alignment point (7, 8).
  struct Case {
    // Codes 72 and 73 of the TEXT entity, its horizontal and vertical alignment.
    int h, v;
    const char* at;
    // The horizontal part is 0 left, 6 centre or 2 right, the vertical part 24, 8 bottom or 0 top.
    // Both the base line and the middle give 24.
    unsigned int just;
  } cases[] = {
      {0, 0, "1 2", 0 | 24}, {1, 0, "7 8", 6 | 24}, {2, 0, "7 8", 2 | 24}, {3, 0, "1 2", 0 | 24}, {4, 0, "7 8", 6 | 24},
      {5, 0, "1 2", 0 | 24}, {0, 1, "7 8", 0 | 8},  {1, 2, "7 8", 6 | 24}, {2, 3, "7 8", 2 | 0},
  };
  // With 0 and 0 the insertion point counts, otherwise the alignment point. Horizontal 3 and 5,
  // which fit a text between the two points, are the exception: they start at the insertion point,
  // left on the base line.
  for (const Case& c : cases) {
    SCOPED_TRACE(Fmt("%d %d", c.h, c.v));
    ASSERT_EQ(ImportText(DxfWith(
                  Fmt("  0\nTEXT\n 10\n1\n 20\n2\n 11\n7\n 21\n8\n 40\n1\n  1\nT\n 72\n%d\n 73\n%d\n", c.h, c.v))),
              1);
    // at throws when the import made no element, so the test fails instead of reading past the
    // vector's end.
    auto* t = static_cast<TextElem*>(Elements(other_->GetCurrFigure()).at(0));
    EXPECT_EQ(Fmt("%g %g", t->GetPosition().GetX(), t->GetPosition().GetY()), c.at);
    EXPECT_EQ(t->GetTextJust(), c.just);
  }
}

// Font, height and underline codes vanish, \P ends a line, \~ is a space and \S1^2; a fraction,
// set off by a space from the 1 before it. Escaped braces and backslashes stay as characters.
TEST_F(DxfFileTest, MTextFormattingIsDroppedAndItsLinesSplit) {
  struct Case {
    const char* mtext;
    // An empty line makes no text: of "one\Ptwo\P\Pfour" three are left.
    std::vector<std::string> lines;
  } cases[] = {
      {"{\\fArial|b1|i0;Bold} and \\H2.5x;big", {"Bold and big"}},
      {"one\\Ptwo\\P\\Pfour", {"one", "two", "four"}},
      {"1\\S1^2; inch\\~wide", {"1 1/2 inch wide"}},
      {"braces \\{kept\\} and back\\\\slash", {"braces {kept} and back\\slash"}},
      {"\\LUnder\\l and \\U+00B0 degree", {"Under and \xB0 degree"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mtext);
    // The text is passed as an argument and not as part of the format, so its characters are taken
    // as they are.
    ASSERT_EQ(ImportText(DxfWith(Fmt("  0\nMTEXT\n 10\n0\n 20\n0\n 40\n1\n  1\n%s\n", c.mtext))), 1);
    std::vector<std::string> texts;
    for (Element* e : Elements(other_->GetCurrFigure())) {
      char text[130] = "";
      static_cast<TextElem*>(e)->GetText()->GetString(text);
      texts.push_back(text);
    }
    EXPECT_EQ(texts, c.lines);
  }
}

TEST_F(DxfFileTest, UnusableNumbersAreLeftOutAndCounted) {
  // One good line, then one bad value at a time: not a number, far too large, infinite, and a
  // negative radius. The four are left out and counted as one group, while the good line is kept.
  const std::string entities = LinePairs("0", "0", "1", "1") + LinePairs("nan", "0", "1", "1") +
                               LinePairs("1e300", "0", "1", "1") + LinePairs("0", "inf", "1", "1") +
                               "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n-5\n";
  ASSERT_EQ(ImportText(DxfWith(entities)), 1);
  EXPECT_EQ(Described(other_), std::vector<std::string>{"line 0 0 1 1 color 000000 type 0 width 0"});
  EXPECT_EQ(summary_, "Imported 1 element. Skipped: 4 with unusable numbers.");
}

// Blocks B0 to B(levels-1), each inserting the next one ten times at x 0 to
// 9; the last holds innermost. The file inserts B0 once.
std::string NestedBlocks(int levels, const std::string& innermost, int copies = 10) {
  std::string blocks;
  for (int i = 0; i < levels; ++i) {
    blocks += Fmt("  0\nBLOCK\n  2\nB%d\n 10\n0\n 20\n0\n", i);
    if (i == levels - 1) blocks += innermost;
    // The last block has no inserts, as there is no next one to name.
    for (int k = 0; i < levels - 1 && k < copies; ++k)
      blocks += Fmt("  0\nINSERT\n  2\nB%d\n 10\n%d\n 20\n0\n", i + 1, k);
    blocks += "  0\nENDBLK\n";
  }
  return DxfWith("  0\nINSERT\n  2\nB0\n 10\n0\n 20\n0\n", blocks);
}

// However little the innermost block makes (here nothing: a hatch or a
// point on DEFPOINTS take the same walk), the walk through the inserts is
// bounded, and the file ends with a message. One case only: the walk takes
// a minute under the sanitizers.
TEST_F(DxfFileTest, BlocksThatInsertEachOtherWithoutEndAreRefusedWithAMessage) {
  // 16 levels would reach the innermost block 10 to the power of 15 times. It draws nothing, so no
  // count of elements could end this; the count of inserts does.
  EXPECT_EQ(ImportText(NestedBlocks(16, "")), 0);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("insert one another more than 160000000 times"), std::string::npos)
      << Messages().back();
}

// Lines past what the largest store holds: the count stops there.
TEST_F(DxfFileTest, BlocksNestedWithoutEndStopAtTheLargestStore) {
  // 10 levels ask for a thousand million lines. The inserts are counted too, but the lines get
  // past the largest store first, so this message is the one shown.
  EXPECT_EQ(ImportText(NestedBlocks(10, LinePairs("0", "0", "1", "0"))), 0);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("too many for the largest memory store"), std::string::npos) << Messages().back();
}

// 10 ** levels lines, cut or not at the sixteen levels of blocks within
// blocks: the summary says how many inserts were left out.
TEST_F(DxfFileTest, BlocksNestedPastTheDepthLimitAreSaidInTheSummary) {
  // With one copy per level the blocks form a single chain, so levels is also its depth. The
  // insert in ENTITIES is the first of the sixteen levels: B15 is still drawn, B16 is not.
  const struct {
    int levels;
    size_t elements;
    const char* summary;
  } cases[] = {
      {16, 1, "Imported 1 element."},
      {17, 0, "Imported 0 elements. Left out: 1 insert of blocks nested more than 16 levels deep."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    // Leaving out inserts that lie too deep does not make the import fail, even when nothing else
    // is left.
    ASSERT_EQ(ImportText(NestedBlocks(c.levels, LinePairs("0", "0", "1", "0"), 1)), 1);
    EXPECT_EQ(Elements(other_->GetCurrFigure()).size(), c.elements);
    EXPECT_EQ(summary_, c.summary);
  }
}

// 200 columns by 100 rows, 2 apart both ways. The cells go column by column within a row, so the
// last line stands at x = 199 * 2 = 398 and y = 99 * 2 = 198.
TEST_F(DxfFileTest, AnInsertArrayOfManyCellsIsExpandedWhole) {
  const std::string blocks = "  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n" + LinePairs("0", "0", "1", "0") + "  0\nENDBLK\n";
  ASSERT_EQ(ImportText(DxfWith("  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n 70\n200\n 71\n100\n 44\n2\n 45\n2\n", blocks)),
            1);
  EXPECT_EQ(summary_, "Imported 20000 elements.");
  const std::vector<Element*> lines = Elements(other_->GetCurrFigure());
  ASSERT_EQ(lines.size(), 20000u);
  auto* last = static_cast<LineElem*>(lines.back());
  EXPECT_EQ(Fmt("%g %g", last->GetPosition().GetX(), last->GetPosition().GetY()), "398 198");
}

// The limit is the store the import goes into; the message gives the
// numbers of a store that holds the drawing, and with those it imports.
TEST_F(DxfFileTest, ADrawingTooBigForTheStoreNamesTheStoreThatHoldsIt) {
  const std::string blocks = "  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n" + LinePairs("0", "0", "1", "0") + "  0\nENDBLK\n";
  const std::string text = DxfWith("  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n 70\n100\n 71\n100\n 44\n2\n 45\n2\n", blocks);
  // These numbers only describe a store for the check; the fixture's own store is not set up again
  // and has other sizes.
  DxfSettings small;
  small.storeBlockSize = 10000;
  small.storeBlocks = 10;
  EXPECT_EQ(ImportText(text, small), 0);
  ASSERT_FALSE(Messages().empty());
  const std::string message = Messages().back();
  // Ends with the opening quote, so the two numbers begin right after it.
  const std::string start =
      "makes 10000 elements, too many for the memory store.\nStart Draftwright with the numbers \"";
  const size_t at = message.find(start);
  ASSERT_NE(at, std::string::npos) << message;
  unsigned int blockSize = 0, blocksNeeded = 0;
  // Takes the numbers from the message as a user would, and uses them for the second try. Both
  // must be there.
  ASSERT_EQ(std::sscanf(message.c_str() + at + start.size(), "%u %u", &blockSize, &blocksNeeded), 2) << message;
  // The block size stays as it was; what the message raises is the number of blocks.
  EXPECT_EQ(blockSize, 10000u);
  DxfSettings held = small;
  held.storeBlocks = blocksNeeded;
  EXPECT_EQ(ImportText(text, held), 1);
  DxfImport import;
  // Reads the file ImportText left behind, to have a DxfImport of its own for the two checks.
  ASSERT_EQ(DxfRead(0, (dir_ + "/in.dxf").c_str(), held, &import), 1);
  EXPECT_EQ(DxfFitsStore(import, blockSize, blocksNeeded), 1);
  EXPECT_EQ(DxfFitsStore(import, blockSize, blocksNeeded - 1), 0) << "the numbers are the smallest store";
}

// ---- Export, read back by ezdxf ----

class DxfExportTest : public DxfFileTest {
 protected:
  // Adds one font and eight elements to the fixture's drawing. Tests use their positions: 0 is a
  // line, 1 the arc, 4 and 5 the turned texts.
  void SetUp() override {
    DxfFileTest::SetUp();
    LOGFONT font{};
    font.lfWeight = 400;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    // Font 0, which two of the three texts use; the other one has -1, the system font.
    int index = 0;
    ASSERT_EQ(drawing_->AddFontTable(&index, &font), 1);
    Group* main = drawing_->GetCurrFigure();
    // Values that decimal text cannot hold in few digits, every type and
    // justification.
    main->AddElement(new LineElem(TypeLine, 0, RGB(1, 2, 3), 0.1, 1.0 / 3, 2, 0.5, 1e7 / 7, -2.0 / 3));
    main->AddElement(new ArcElem(TypeArc, 0, RGB(200, 0, 100), 5, 6, 1, 0, 0.3, 4.0, std::sqrt(2.0)));
    main->AddElement(new CircleElem(TypeCircle, 0, RGB(0, 0, 0), -1, -2, 3, 0.25, 7.5));
    main->AddElement(new PointElem(TypePoint, 0, RGB(0, 255, 0), 3, 4, 3, 2.5));
    // Angle and orientation differ, 45 and 10 degrees, so that mixing up the two would show.
    main->AddElement(new TextElem(TypeText, 0, RGB(9, 8, 7), 10, 20, 0, 0.2, Rad(45), Rad(10), 6 | 24, "Centred"));
    main->AddElement(new TextElem(TypeText, 0, RGB(0, 0, 255), 30, 40, -1, 1.0 / 3, Pi / 7, 0, 2 | 8, "Right"));
    // The accented letter is one byte here and must reach the reader as the same letter in UTF-8,
    // two bytes.
    main->AddElement(new TextElem(TypeText, 0, 0, 50, 60, 0, 0.1, 0, 0, 0, "Top left \xE9"));
    main->AddElement(new LineElem(TypeLine, 0, 0, 0, 0, 4, 0, 1, 1));
    path_ = dir_ + "/out.dxf";
  }

  int Export() {
    DxfSettings settings;
    // Not the type and size of the point in the drawing, 3 and 2.5, so that the header's point
    // style can be told from the point's own.
    settings.pointType = 4;
    settings.pointSize = 1.25;
    return DxfWrite(0, path_.c_str(), drawing_, settings);
  }

  // What ezdxf reads from the export: its audit's errors, then one line per
  // entity.
  std::string ReadByEzdxf() {
    // Error output is joined in, so a failure of the script shows up in the comparison as text.
    return Output("/usr/bin/python3 '" + FixtureDir + "read_export.py' '" + path_ + "' 2>&1");
  }

  std::string path_;
};

TEST_F(DxfExportTest, EzdxfReadsEveryElementBackWithAClearAudit) {
  ASSERT_EQ(Export(), 1);
  // Angles leave in degrees: 0.3 radians is 17.19. A text of 0.2 becomes 0.2 * 0.62 * 100 = 12.4
  // high. A width of 0.5 is 12.7 hundredths of a millimetre and becomes 13, and 0.25 is 6.35 and
  // becomes 5, since DXF knows a fixed set of weights. Black goes out as colour 7. The system font
  // shows up as Arial.
  const std::string expected =
      "audit errors 0\n"
      "header PDMODE 64 PDSIZE 1.25\n"
      "LINE 0.1 0.3333333333333333 1428571.4285714286 -0.6666666666666666 rgb 1 2 3 ltype DOT lw 13\n"
      "ARC 5.0 6.0 r 1.4142135623730951 17.188733853924695 229.1831180523293 rgb 200 0 100 ltype DASHED lw 0\n"
      "CIRCLE -1.0 -2.0 r 7.5 aci 7 ltype DASHDOT lw 5\n"
      "POINT 3.0 4.0 rgb 0 255 0\n"
      "TEXT 'Centred' 10.0 20.0 h 12.4 rot 45.0 align 1 0 style DejaVu Sans family DejaVu Sans rgb 9 8 7\n"
      "TEXT 'Right' 30.0 40.0 h 20.666666666666664 rot 25.71428571428571 align 2 1 style STANDARD family Arial rgb 0 0 "
      "255\n"
      "TEXT 'Top left \xC3\xA9' 50.0 60.0 h 6.2 rot 0.0 align 0 3 style DejaVu Sans family DejaVu Sans aci 7\n"
      "LINE 0.0 0.0 1.0 1.0 aci 7 ltype DIVIDE lw 0\n";
  EXPECT_EQ(ReadByEzdxf(), expected);
}

TEST_F(DxfExportTest, DrawingSentThroughDxfComesBackTheSame) {
  ASSERT_EQ(Export(), 1);
  ASSERT_EQ(Import(path_), 1);
  // Compares all elements by their descriptions first, which also covers colours, justification
  // and font names.
  std::vector<std::string> before = Described(drawing_);
  // The point keeps its own type and size, not the ones of $PDMODE.
  EXPECT_EQ(Described(other_), before);
  // Exactly, not to six digits only.
  const std::vector<Element*> a = Elements(drawing_->GetCurrFigure()), b = Elements(other_->GetCurrFigure());
  // Fatal, as the elements are taken by their positions below.
  ASSERT_EQ(a.size(), b.size());
  auto* arcA = static_cast<ArcElem*>(a[1]);
  auto* arcB = static_cast<ArcElem*>(b[1]);
  // The file holds degrees, so the angles have been converted twice and must still be the same
  // doubles.
  EXPECT_EQ(arcA->GetStartAngle(), arcB->GetStartAngle());
  EXPECT_EQ(arcA->GetEndAngle(), arcB->GetEndAngle());
  EXPECT_EQ(arcA->GetRadius(), arcB->GetRadius());
  auto* lineA = static_cast<LineElem*>(a[0]);
  auto* lineB = static_cast<LineElem*>(b[0]);
  EXPECT_EQ(lineA->GetEndPoint().GetX(), lineB->GetEndPoint().GetX());
  // The line weight alone could not do this: 0.5 goes out as 13, which read back would be about
  // 0.512. The file has to carry the exact width besides.
  EXPECT_EQ(lineA->GetLineWidth(), lineB->GetLineWidth());
  // The texts "Centred" and "Right", the two that are turned. DXF has one rotation for a text, yet
  // both angles must come back.
  for (int i : {4, 5}) {
    auto* ta = static_cast<TextElem*>(a[i]);
    auto* tb = static_cast<TextElem*>(b[i]);
    EXPECT_EQ(ta->GetTextHgt(), tb->GetTextHgt());
    EXPECT_EQ(ta->GetTextAngle(), tb->GetTextAngle());
    EXPECT_EQ(ta->GetTextOrient(), tb->GetTextOrient());
  }
}

TEST_F(DxfExportTest, LayersGoOutWithTheirFlagsAndComeBackTheSame) {
  // A DXF table name cannot hold "/": two names become one there.
  std::vector<int> numbers;
  // numbers gets one layer number for each definition, in their order, which the elements are then
  // given.
  ASSERT_TRUE(drawing_->DefineLayers({{"WALLS", 0},
                                      {"HIDDEN", LayerFlagHidden},
                                      {"LOCKED", LayerFlagLocked},
                                      {"NOPLOT", LayerFlagNoPlot},
                                      {"A/B", 0},
                                      {"A_B", LayerFlagHidden | LayerFlagLocked | LayerFlagNoPlot}},
                                     &numbers));
  const std::vector<Element*> elements = Elements(drawing_->GetCurrFigure());
  numbers.resize(elements.size());  // the last two on "0"
  // Puts the first six elements on a layer each, so that a mixed-up layer shows in the list of
  // elements.
  for (size_t i = 0; i < elements.size(); ++i) static_cast<DwgElement*>(elements[i])->SetReserved(numbers[i]);
  ASSERT_EQ(Export(), 1);
  const std::string expected =
      "audit errors 0 fixes 0\n"
      "LAYER 0\nLAYER WALLS\nLAYER HIDDEN off\nLAYER LOCKED locked\nLAYER NOPLOT noplot\nLAYER A_B\n"
      "LAYER A_B~2 off locked noplot\n"
      "LAYER Defpoints noplot\n"  // ezdxf's own, made as it reads a file without it
      "LINE on WALLS\nARC on HIDDEN\nCIRCLE on LOCKED\nPOINT on NOPLOT\nTEXT on A_B\nTEXT on A_B~2\nTEXT on 0\n"
      "LINE on 0\n";
  // With --layers the script lists the layers with their flags and the layer of each entity.
  EXPECT_EQ(Output("/usr/bin/python3 '" + FixtureDir + "read_export.py' '" + path_ + "' --layers 2>&1"), expected);
  ASSERT_EQ(Import(path_), 1);
  // "A/B" took the name A_B when it was written, so the layer really called A_B came out as A_B~2.
  // The names stay changed after the import, but the two layers are still apart, and 7 is all
  // three flags.
  const std::vector<std::string> layers = {"WALLS 0", "HIDDEN 1", "LOCKED 2", "NOPLOT 4", "A_B 0", "A_B~2 7"};
  EXPECT_EQ(LayersOf(other_), layers);
  const std::vector<std::string> onLayers = {"WALLS", "HIDDEN", "LOCKED", "NOPLOT", "A_B", "A_B~2", "0", "0"};
  EXPECT_EQ(ElementLayers(other_), onLayers);
  // The layers must not alter how the elements themselves come back, whether hidden, locked or not
  // plotted.
  EXPECT_EQ(Described(other_), Described(drawing_));
}

TEST_F(DxfExportTest, DeletedElementsAreNotExported) {
  // SetDelete marks the element and does not take it out of the drawing's list by itself, so the
  // exporter has to look at the mark.
  Elements(drawing_->GetCurrFigure())[0]->SetDelete();
  ASSERT_EQ(Export(), 1);
  ASSERT_EQ(Import(path_), 1);
  // Seven of the eight are left, counted in the imported drawing.
  EXPECT_EQ(Elements(other_->GetCurrFigure()).size(), 7u);
}

TEST_F(DxfExportTest, ExportIntoAMissingFolderFailsWithAMessage) {
  // The folder is not made first, so the file cannot be created.
  path_ = dir_ + "/missing/out.dxf";
  const size_t before = test_support::UnansweredDialogs().size();
  EXPECT_EQ(Export(), 0);
  // One message and no more, on top of the result 0.
  ASSERT_EQ(test_support::UnansweredDialogs().size(), before + 1);
  EXPECT_NE(test_support::UnansweredDialogs().back().find("Cannot create file"), std::string::npos);
}

}  // namespace
