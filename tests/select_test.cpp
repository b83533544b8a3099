// Box selection: the elements each box selects over a drawing of every kind,
// texts by their measured box at the view of the moment, and what the
// screen shows after one selection replaces another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "model/attributes.h"
#include "geometry/cad_math.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

struct Box {
  double x1, y1, x2, y2;
};

class Selecting : public ::testing::Test {
 protected:
  void SetUp() override {
    WinXMin = WinYMin = WinXMax = WinYMax = WinScale = 0.0;
    LogWidth = LogHeight = 1.0;
    const RECT client = fixtures::OpenMainWindow("SELECTTEST", 700, 560);
    ASSERT_NE(hMainWnd, 0u);
    width = client.right;
    height = client.bottom;
    SetWorldWindow(0, 0, width, height);  // a world unit to a pixel
    NewStore(51200, 100);
  }
  void TearDown() override {
    SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
    delete dwg;
    FreeMem();
    fixtures::CloseMainWindow();
  }

  // A fresh store of that shape and an empty drawing in it, on a white view.
  void NewStore(unsigned int blockSize, unsigned int blocks) {
    delete dwg;
    ASSERT_EQ(InitMem(blockSize, blocks), 1);
    dwg = NewDrawing();
    ASSERT_NE(dwg, nullptr);
    fonts = 0;
    ReDraw(hMainWnd, dwg);
  }
  int AddFont(const char* face) {
    LOGFONT font{};
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, face);
    int index = fonts;
    if (dwg->AddFontTable(&index, &font) == 1) ++fonts;
    return index;
  }

  // One of each kind apart from the others, texts at several angles and
  // justifications in two fonts and the system font, and a deleted line.
  // With overlap, the elements are drawn across one another.
  void AddEveryKind(bool overlap) {
    const int arial = AddFont("Arial");
    const int times = AddFont("Times New Roman");
    const double shift = overlap ? 60.0 : 0.0;
    dwg->AddLine(0, kBlack, 20, 20, PS_SOLID, 0.0, 200, 20);
    dwg->AddLine(0, kRed, 20, 60, PS_DASH, 0.0, 200 + shift, 100 + shift);
    dwg->AddLine(0, kBlue, 20, 130, PS_SOLID, 4.0, 120, 130);
    dwg->AddLine(0, kBlack, 150, 140, PS_SOLID, 0.0, 150, 140);  // of no length
    dwg->AddArc(0, kGreen, 300 - shift, 80, PS_SOLID, 2.0, 0.5, 4.0, 50);
    dwg->AddCircle(0, kRed, 450 - shift, 80, PS_DOT, 0.0, 45);
    dwg->AddPoint(0, kBlue, 580, 60, 1, 12.0);
    dwg->AddPoint(0, kBlack, 620, 60, 3, 12.0);
    struct Text {
      double x, y;
      int font;
      double angle;  // degrees
      unsigned int just;
      const char* text;
    };
    const Text texts[] = {
        {30, 250, arial, 0.0, TA_LEFT | TA_BASELINE, "Left on its baseline"},
        {330 - shift, 250, times, 30.0, TA_CENTER | TA_TOP, "Centred under, at 30"},
        {600, 250 - shift, arial, 90.0, TA_RIGHT | TA_BOTTOM, "Upward"},
        {200, 400 - shift, times, 200.0, TA_CENTER | TA_BASELINE, "Turned past half"},
        {400, 420, -1, 45.0, TA_LEFT | TA_TOP, "System font"},
        {560, 480, arial, 315.0, TA_RIGHT | TA_TOP, "Down to the right"},
    };
    for (const Text& t : texts)
      dwg->AddText(0, t.font < 0 ? kBlack : kBlue, t.x, t.y, t.font, 0.15, dtr(t.angle), 0.0, t.just, t.text);
    dwg->AddLine(0, kBlack, 20, 520, PS_SOLID, 0.0, 300, 520);
    Elements().back()->SetDelete();
    deleted = Elements().size() - 1;
  }

  std::vector<DwgElement*> Elements() {
    std::vector<DwgElement*> elements;
    Group* figure = dwg->GetCurrFigure();
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      elements.push_back(static_cast<DwgElement*>(e));
    return elements;
  }
  std::vector<DwgElement*> Selected() {
    std::vector<DwgElement*> selected;
    Group* selection = dwg->GetSelection();
    if (!selection) return selected;
    for (Element* e = selection->GetFirstElement(); e; e = selection->GetNextElement())
      selected.push_back(static_cast<DwgElement*>(e));
    return selected;
  }

  // The box each text is drawn in at the present view.
  std::vector<Box> TextBoxes() {
    std::vector<Box> boxes;
    for (DwgElement* e : Elements()) {
      if (e->GetType() != TypeText) continue;
      ExtXMin = ExtYMin = 1e99;
      ExtXMax = ExtYMax = -1e99;
      DrawElement(dwg, e);
      boxes.push_back({ExtXMin, ExtYMin, ExtXMax, ExtYMax});
    }
    return boxes;
  }

  // Boxes at the corners and across, inside and just beside the edges of
  // every text's box, and a sweep of the whole view in squares and strips.
  std::vector<Box> Boxes() {
    std::vector<Box> boxes{{-10, -10, width + 10.0, height + 10.0}, {680, 540, 690, 550}};
    for (const Box& t : TextBoxes()) {
      const double midX = (t.x1 + t.x2) / 2, midY = (t.y1 + t.y2) / 2;
      for (double x : {t.x1, t.x2})
        for (double y : {t.y1, t.y2}) boxes.push_back({x - 2, y - 2, x + 2, y + 2});
      boxes.push_back({midX - 3, t.y2 - 1, midX + 3, t.y2 + 1});
      boxes.push_back({t.x1 - 1, midY - 3, t.x1 + 1, midY + 3});
      boxes.push_back({midX - 2, midY - 2, midX + 2, midY + 2});
      boxes.push_back({t.x2 + 1, midY - 3, t.x2 + 4, midY + 3});
      boxes.push_back({midX - 3, t.y1 - 4, midX + 3, t.y1 - 1});
    }
    for (int y = 0; y < height; y += 40)
      for (int x = 0; x < width; x += 40) boxes.push_back({x + 0.5, y + 0.5, x + 40.5, y + 40.5});
    for (int y = 0; y < height; y += 25) boxes.push_back({-5, y + 0.25, width + 5.0, y + 10.25});
    return boxes;
  }

  int width = 0, height = 0;
  Drawing* dwg = nullptr;
  int fonts = 0;
  size_t deleted = 0;  // the deleted line's place in the figure
};

// Each box, one after another, selects what each element on its own says
// the box touches, in figure order and nothing else; texts at two views.
// Only the selected elements carry the mark, and the deleted line alone is
// deleted.
TEST_F(Selecting, EveryBoxSelectsExactlyWhatItsElementsPick) {
  AddEveryKind(false);
  const std::vector<DwgElement*> elements = Elements();
  std::vector<int> timesSelected(elements.size(), 0);
  int boxes = 0;
  for (double zoom : {1.0, 1.6}) {
    SetWorldWindow(0, 0, width * zoom, height * zoom);
    ReDraw(hMainWnd, dwg);
    for (const Box& b : Boxes()) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + ", box " + std::to_string(b.x1) + "," + std::to_string(b.y1) +
                   " to " + std::to_string(b.x2) + "," + std::to_string(b.y2));
      Location c1(b.x1, b.y1), c2(b.x2, b.y2);
      std::vector<DwgElement*> picked;
      for (DwgElement* e : elements)
        if (e->Select(dwg, &c1, &c2) == 1) picked.push_back(e);
      ASSERT_EQ(dwg->SelectElement(&c1, &c2), picked.empty() ? 0 : 1);
      if (!picked.empty()) ShowSelection(hMainWnd, dwg);
      EXPECT_EQ(Selected(), picked);
      for (size_t i = 0; i < elements.size(); ++i) {
        const bool in = std::find(picked.begin(), picked.end(), elements[i]) != picked.end();
        EXPECT_EQ(elements[i]->GetSelect() != 0, in) << "element " << i;
        EXPECT_EQ(elements[i]->GetDelete() != 0, i == deleted) << "element " << i;
        timesSelected[i] += in;
      }
      ++boxes;
    }
  }
  // The table reaches every element but the deleted one, and each is left
  // out by most boxes.
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i == deleted) continue;
    EXPECT_GT(timesSelected[i], 0) << "element " << i;
    EXPECT_LT(timesSelected[i], boxes / 2) << "element " << i;
  }
  EXPECT_EQ(timesSelected[deleted], 0);
}

// The boxes of a run of selections, each replacing the last: some elements
// stay selected, some leave the selection and some join it.
const Box kRun[] = {
    {-10, -10, 710, 570}, {-10, -10, 350, 570}, {250, -10, 710, 570}, {250, -10, 710, 570},
    {28, 240, 36, 256},   {680, 540, 690, 550}, {-10, -10, 710, 570}, {100, 0, 500, 300},
};

// A selection as the program makes one: the box, then the selection shown
// when it holds anything. The reference clears the old selection first, so
// that every element of it is drawn again in its own colour.
void Select(Drawing* dwg, const Box& b, bool clearFirst) {
  if (clearFirst) dwg->ClearSelection();
  Location c1(b.x1, b.y1), c2(b.x2, b.y2);
  if (dwg->SelectElement(&c1, &c2)) ShowSelection(hMainWnd, dwg);
  testing_hook::PumpUntilIdle();
}

// After each selection of the run the screen shows what it shows when the
// old selection is first cleared and drawn again whole; where no element
// crosses another, that is also what a full redraw of the drawing paints.
TEST_F(Selecting, EachSelectionOfARunShowsWhatClearingFirstShowed) {
  for (bool overlap : {false, true}) {
    SCOPED_TRACE(overlap ? "elements across one another" : "elements apart");
    NewStore(51200, 100);
    AddEveryKind(overlap);
    std::vector<std::vector<COLORREF>> shown[2];
    for (bool clearFirst : {true, false}) {
      dwg->ClearSelection();
      ReDraw(hMainWnd, dwg);
      testing_hook::PumpUntilIdle();
      for (const Box& b : kRun) {
        Select(dwg, b, clearFirst);
        EXPECT_TRUE(testing_hook::ScreenShowsSurface(hMainWnd));
        shown[clearFirst].push_back(fixtures::SurfacePixels(width, height));
      }
    }
    for (size_t step = 0; step < std::size(kRun); ++step) {
      SCOPED_TRACE("selection " + std::to_string(step));
      EXPECT_TRUE(shown[false][step] == shown[true][step]);
    }
    EXPECT_TRUE(shown[false][0] != shown[false][5]) << "all selected against none";
    if (overlap) continue;
    ReDraw(hMainWnd, dwg);
    for (size_t step = 0; step < std::size(kRun); ++step) {
      SCOPED_TRACE("selection " + std::to_string(step));
      Select(dwg, kRun[step], false);
      const std::vector<COLORREF> selected = fixtures::SurfacePixels(width, height);
      ReDraw(hMainWnd, dwg);
      EXPECT_TRUE(selected == fixtures::SurfacePixels(width, height));
    }
  }
}

// When the new selection finds no room, the same messages come as when the
// old one is cleared first, the same elements end up selected and the
// screen shows the same: the store too full for it, or memory running out
// while it is made (the elements still selected come last, and do not get
// into the selection).
TEST_F(Selecting, ASelectionWithoutRoomShowsWhatClearingFirstShowed) {
  struct Case {
    const char* name;
    std::function<void(Drawing*)> shortOfRoom;
    const char* message;
  };
  const Case cases[] = {
      {"a full store",
       [](Drawing* d) {
         while (FreeStoreBytes() > 200) ASSERT_EQ(d->AddLine(0, kBlack, 690, 10, PS_SOLID, 0.0, 695, 10), 1);
       },
       "Memory table overflow.\nSave your drawing!"},
      {"out of memory", [](Drawing*) { SetGlobalMemoryLimit(0); }, "Out of memory.\nSave your drawing!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<COLORREF> shown[2];
    std::vector<std::string> messages[2];
    std::vector<size_t> selected[2];
    for (bool clearFirst : {true, false}) {
      SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
      NewStore(1025, 20);
      AddEveryKind(false);
      for (int i = 0; i < 40; ++i) dwg->AddLine(0, kRed, 20 + 9 * i, 540, PS_SOLID, 0.0, 26 + 9 * i, 550);
      Select(dwg, {-10, 535, 385, 555}, false);  // the last lines
      ASSERT_EQ(Selected().size(), 40u);
      c.shortOfRoom(dwg);
      test_support::UnansweredDialogs().clear();
      Select(dwg, {-10, -10, 710, 570}, clearFirst);
      shown[clearFirst] = fixtures::SurfacePixels(width, height);
      messages[clearFirst] = test_support::UnansweredDialogs();
      const std::vector<DwgElement*> elements = Elements();
      for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->GetSelect()) selected[clearFirst].push_back(i);
        EXPECT_EQ(elements[i]->GetDelete() != 0, i == deleted) << "element " << i;
      }
    }
    EXPECT_TRUE(shown[false] == shown[true]);
    EXPECT_EQ(messages[false], messages[true]);
    ASSERT_FALSE(messages[false].empty());
    EXPECT_EQ(messages[false].front(), c.message);
    EXPECT_EQ(selected[false], selected[true]);
  }
}

}  // namespace
