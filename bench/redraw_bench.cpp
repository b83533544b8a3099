// Redrawing a large drawing: every element makes, selects and deletes its own
// pen and paints straight into the window's surface.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/drwt.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/fixtures.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// A main window of the program's kind (a DC of its own) with the view on
// (0, 0)-(1000, 750), and an empty drawing.
Drawing* StartWindow() {
  static char name[] = "draftwright_bench";
  static char* argv[] = {name, nullptr};
  static bool started = false;
  if (!started) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatformStart(1, argv, ProgramResources);
    started = true;
  }
  fixtures::OpenMainWindow("BENCHVIEW", kWidth, kHeight);
  SetWorldWindow(0, 0, 1000, 750);
  InitMem(64000, 4000);
  return NewDrawing();
}

void StopWindow(Drawing* dwg) {
  delete dwg;
  FreeMem();
  fixtures::CloseMainWindow();
}

enum class Mix { Lines, Kinds, Texts };

// Elements scattered over the view: short lines of the five line types and
// some widths; with Kinds also arcs, circles and points; Texts are short
// texts in an outline font and in the system font.
void Fill(Drawing* dwg, Mix mix, int count) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> where(0.0, 1000.0), step(-20.0, 20.0), size(1.0, 15.0);
  std::uniform_int_distribution<int> type(0, 4), pick(0, 9);
  LOGFONT font{};
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "Arial");
  int fontIndex = 0;
  dwg->AddFontTable(&fontIndex, &font);
  Group* figure = dwg->GetCurrFigure();
  for (int i = 0; i < count; ++i) {
    double x = where(random), y = where(random) * 0.75;
    int kind = mix == Mix::Kinds ? pick(random) : 0;
    COLORREF color = static_cast<COLORREF>(random() & 0x00FFFFFF);
    DwgElement* e;
    if (mix == Mix::Texts) {
      // Most texts run along x, some up the page.
      double angle = i % 10 == 0 ? 1.5707963267948966 : 0.0;
      e = new TextElem(TypeText, 0, color, x, y, i % 2 ? fontIndex : -1, 0.1, angle, 0.0, 0, "Text");
    } else if (kind < 6) {
      double width = i % 8 == 0 ? 2.0 : 0.0;
      e = new LineElem(TypeLine, 0, color, x, y, type(random), width, x + step(random), y + step(random));
    } else if (kind == 6) {
      e = new ArcElem(TypeArc, 0, color, x, y, type(random), 0.0, 0.3, 2.5, size(random));
    } else if (kind < 9) {
      e = new CircleElem(TypeCircle, 0, color, x, y, type(random), 0.0, size(random));
    } else {
      e = new PointElem(TypePoint, 0, color, x, y, 1 + type(random) % 4, size(random));
    }
    figure->AddElement(e);
  }
}

void ReportRate(benchmark::State& state, int count) {
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
}

void Redraw(benchmark::State& state, Mix mix) {
  Drawing* dwg = StartWindow();
  const int count = static_cast<int>(state.range(0));
  Fill(dwg, mix, count);
  for (auto _ : state) {
    ReDraw(hMainWnd, dwg);
    benchmark::ClobberMemory();
  }
  state.counters["elements"] = count;
  ReportRate(state, count);
  StopWindow(dwg);
}

// Elements drawn one at a time, as adding, pasting and editing do: each
// takes the window's DC and releases it again.
void BM_DrawElementOneByOne(benchmark::State& state) {
  Drawing* dwg = StartWindow();
  const int count = static_cast<int>(state.range(0));
  Fill(dwg, Mix::Kinds, count);
  Group* figure = dwg->GetCurrFigure();
  for (auto _ : state) {
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement())
      DrawElement(dwg, static_cast<DwgElement*>(e));
  }
  ReportRate(state, count);
  StopWindow(dwg);
}

void BM_RedrawLines(benchmark::State& state) { Redraw(state, Mix::Lines); }
void BM_RedrawEveryKind(benchmark::State& state) { Redraw(state, Mix::Kinds); }
void BM_RedrawTexts(benchmark::State& state) { Redraw(state, Mix::Texts); }

BENCHMARK(BM_RedrawLines)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawEveryKind)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawTexts)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawElementOneByOne)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
