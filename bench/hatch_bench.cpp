/*
 * Times the clipping of a cross hatch to a square, each pass building the boundary anew and
 * filling the same segment vector, whose size after the last pass becomes the lines counter.
 */
#include "bench/hatch_bench.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/hatch.h"

namespace {

// state.range(0): the rows per 100 units; CROSS makes two lines a row.
void BM_HatchSquare(benchmark::State& state) {
  const std::vector<HatchEdge> square = {HatchEdge::Line(0, 0, 100, 0), HatchEdge::Line(100, 0, 100, 100),
                                         HatchEdge::Line(100, 100, 0, 100), HatchEdge::Line(0, 100, 0, 0)};
  const double spacing = 100.0 / static_cast<double>(state.range(0));
  std::vector<HatchSegment> lines;
  for (auto _ : state) {
    HatchBoundary boundary;
    Location where;
    MakeHatchBoundary(square, 1e-7, &boundary, &where);
    if (FillHatch(boundary, HatchFamilies(HatchPattern::Cross, 0.0, spacing), 200000, &lines) != HatchFill::Done)
      state.SkipWithError("the hatch was refused");
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}

}  // namespace

void RegisterHatchBenchmarks(bool smoke) {
  for (int64_t rows : {int64_t{1000}, int64_t{100000}}) {
    auto* b = benchmark::RegisterBenchmark("HatchSquare", BM_HatchSquare)->Arg(rows)->Unit(benchmark::kMillisecond);
    // A smoke run keeps both row counts and cuts only the passes to one.
    if (smoke) b->Iterations(1);
  }
}
