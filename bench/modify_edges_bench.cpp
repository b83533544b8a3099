// OFFSET of one element and TRIM of one element against a selection of a
// tenth of the drawing, typed as a script types them into a drawing of the
// benchmarks' mix; each timed from its first line to its last, its undo
// untimed.
#include "bench/modify_edges_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/drwt.h"
#include "bench/mix.h"
#include "commands/typed_commands.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

void Pump() { testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

// A new drawing of count mix elements, a line of 400 units in the plan's
// middle and two lines that cross it on either side of its middle, the
// whole plan in view.
void MixWithLine(int64_t count) {
  SaveFlag = 0;
  SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0);
  bench_mix::Fill(drawing, count);
  drawing->AddLine(0, 0, 4800.0, 5000.25, 0, 0.0, 5200.0, 5000.25);
  drawing->AddLine(0, 0, 4990.0, 4600.0, 0, 0.0, 4990.0, 5400.0);
  drawing->AddLine(0, 0, 5010.0, 4600.0, 0, 0.0, 5010.0, 5400.0);
  SetWorldWindow(0.0, 0.0, bench_mix::kPlanSize, bench_mix::kPlanSize);
  InvalidateRect(hMainWnd, nullptr, TRUE);
  Pump();
  TypedInScript = true;
  ResetTypedInput();
}

bool TypeLines(benchmark::State& state, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!SubmitTypedLine(hMainWnd, line).ok) {
      state.SkipWithError(("refused: " + line).c_str());
      return false;
    }
  }
  Pump();
  return true;
}

void Run(benchmark::State& state, const std::vector<std::string>& lines) {
  for (auto _ : state) {
    if (!TypeLines(state, lines)) break;
    state.PauseTiming();
    drawing->Undo();
    Pump();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(state.range(0));
}

void BM_OffsetOneElement(benchmark::State& state) {
  MixWithLine(state.range(0));
  Run(state, {"OFFSET 0.125", "5000,5000.25", "5000,5001", ""});
}

// The edges: every element in a band a tenth of the plan high about the
// line, the line among them.
void BM_TrimOneElement(benchmark::State& state) {
  MixWithLine(state.range(0));
  Location c1(-100.0, 4500.0), c2(bench_mix::kPlanSize + 100.0, 5500.0);
  drawing->SelectElement(&c1, &c2);
  ShowSelection(hMainWnd, drawing);
  Pump();
  state.counters["edges"] = static_cast<double>(drawing->GetSelection() ? drawing->GetSelection()->NumElements() : 0);
  Run(state, {"TRIM", "5000,5000.25", ""});
}

}  // namespace

void RegisterModifyEdgesBenchmarks(bool smoke) {
  const int64_t count = smoke ? 2000 : 1000000;
  for (auto* b : {benchmark::RegisterBenchmark("OffsetOneElement", BM_OffsetOneElement),
                  benchmark::RegisterBenchmark("TrimOneElement", BM_TrimOneElement)}) {
    b->Arg(count)->Unit(benchmark::kMillisecond);
    if (smoke) b->Iterations(1);
  }
}
