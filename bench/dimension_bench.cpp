// From the last point typed to the dimension drawn in the window, in a
// drawing of the benchmarks' mix: the time the user waits after the click.
#include "bench/dimension_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/drwt.h"
#include "bench/mix.h"
#include "commands/typed_commands.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

// A fresh drawing of count elements in the largest store, with a circle of
// radius 50 about (-500, -500), outside the mix's plan.
bool FreshDrawing(int64_t count) {
  delete drawing;
  drawing = nullptr;
  if (!InitMem(64511, 64511)) return false;
  drawing = NewDrawing();
  if (!drawing) return false;
  bench_mix::Fill(drawing, count);
  drawing->AddCircle(0, 0, -500, -500, 0, 0.0, 50);
  InvalidateRect(hMainWnd, nullptr, TRUE);
  testing_hook::PumpUntilIdle(hMainWnd, hAccel);
  return true;
}

// Types the command's name untimed, then its points timed through the
// paint that shows the dimension (every click, the one that picks the
// circle too, is well within a frame when their sum is).
void Dimension(benchmark::State& state, const std::vector<std::string>& lines, const char* name) {
  const int64_t count = state.range(0);
  if (!FreshDrawing(count)) {
    state.SkipWithError("the drawing did not fit");
    return;
  }
  TypedInScript = true;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SubmitTypedLine(hMainWnd, lines[0]);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < lines.size(); ++i) SubmitTypedLine(hMainWnd, lines[i]);
    UpdateWindow(hMainWnd);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  TypedInScript = false;
  std::printf("%s in %lld elements: %.2f ms\n", name, static_cast<long long>(count),
              total * 1000.0 / static_cast<double>(state.iterations()));
  state.counters["elements"] = static_cast<double>(count);
}

void BM_DimLinear(benchmark::State& state) { Dimension(state, {"DLI", "100,100", "900,100", "500,400"}, "DIMLINEAR"); }

void BM_DimRadius(benchmark::State& state) { Dimension(state, {"DRA", "-450,-500", "-380,-500"}, "DIMRADIUS"); }

}  // namespace

void RegisterDimensionBenchmarks(bool smoke) {
  const int64_t count = smoke ? 2000 : 1000000;
  using Function = void (*)(benchmark::State&);
  const std::pair<const char*, Function> benchmarks[] = {{"DimLinear", BM_DimLinear}, {"DimRadius", BM_DimRadius}};
  for (const auto& [name, function] : benchmarks) {
    auto* b = benchmark::RegisterBenchmark(name, function)->Arg(count)->Unit(benchmark::kMillisecond);
    b->Iterations(smoke ? 1 : 50);
  }
}
