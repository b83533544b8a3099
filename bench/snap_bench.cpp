// Finding the snap under the pointer, as each pointer move does while
// running snaps are on: every kind at once over the benchmarks' mix of a
// million elements (in a detail and in the whole plan), and intersections
// near a spot where a thousand lines cross. Times are per pointer move.
#include "bench/snap_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

#include "app/drwt.h"
#include "bench/mix.h"
#include "input/object_snap.h"
#include "input/typed_answer.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/view_index.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

void Pump() { testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

void NewDrawing() {
  SaveFlag = 0;  // what the benchmarks before left is not saved
  SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0);
  Pump();
}

// Pointer moves at random spots of the view: where each lands.
void MovesOverTheView(benchmark::State& state) {
  std::mt19937 random(2027);
  std::uniform_real_distribution<double> across(WinXMin, WinXMax), up(WinYMin, WinYMax);
  const Location base(across(random), up(random));
  RememberPoint(base.GetX(), base.GetY());
  int64_t snapped = 0;
  for (auto _ : state) {
    const AidedPoint a = AidPoint(drawing, SnapNone, Location(across(random), up(random)), &base, AidUse::Move);
    snapped += a.aid == PointAid::Snap;
    benchmark::DoNotOptimize(a);
  }
  state.counters["snapped %"] = 100.0 * static_cast<double>(snapped) / static_cast<double>(state.iterations());
}

void SnapInMix(benchmark::State& state, bool detail) {
  const int64_t count = state.range(0);
  NewDrawing();
  bench_mix::Fill(drawing, count);
  InvalidateRect(hMainWnd, nullptr, TRUE);
  ZoomExtents(hMainWnd, drawing);
  Pump();
  if (detail) SetWorldWindow(4500.0, 4500.0, 5833.0, 5250.0);
  Aids = DrawingAids{};
  Aids.runningSnaps = AllSnapKinds;
  // The first move builds the view index when no redraw has: timed apart.
  AidPoint(drawing, SnapNone, Location(WinXMin, WinYMin), nullptr, AidUse::Move);
  if (view_index::Holding(drawing, drawing->GetCurrFigure()) != view_index::Held::FigureAndTexts)
    state.SkipWithError("the view index does not hold the figure");
  MovesOverTheView(state);
  state.counters["elements"] = static_cast<double>(count);
  Aids = DrawingAids{};
}

void BM_SnapUnderPointerInADetail(benchmark::State& state) { SnapInMix(state, true); }
void BM_SnapUnderPointerInTheWholePlan(benchmark::State& state) { SnapInMix(state, false); }

// The first move after the drawing changed: the index is built by a walk.
void BM_FirstSnapAfterAChange(benchmark::State& state) {
  const int64_t count = state.range(0);
  NewDrawing();
  bench_mix::Fill(drawing, count);
  ZoomExtents(hMainWnd, drawing);
  Pump();
  Aids.runningSnaps = AllSnapKinds;
  for (auto _ : state) {
    state.PauseTiming();
    InvalidateViewIndex();
    state.ResumeTiming();
    benchmark::DoNotOptimize(AidPoint(drawing, SnapNone, Location(5000, 5000), nullptr, AidUse::Move));
  }
  state.counters["elements"] = static_cast<double>(count);
  Aids = DrawingAids{};
}

// Lines through one spot at as many directions, and the pointer a few
// pixels off it: every pair crosses within the aperture.
void BM_IntersectionNearACrossing(benchmark::State& state) {
  const int64_t count = state.range(0);
  NewDrawing();
  SetWorldWindow(0.0, 0.0, 1000.0, 750.0);
  for (int64_t i = 0; i < count; ++i) {
    const double a = std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
    drawing->AddLine(0, 0, 500 - 300 * std::cos(a), 375 - 300 * std::sin(a), 0, 0.0, 500 + 300 * std::cos(a),
                     375 + 300 * std::sin(a));
  }
  InvalidateRect(hMainWnd, nullptr, TRUE);
  Pump();
  Aids = DrawingAids{};
  Aids.runningSnaps = SnapBit(SnapKindIntersection);
  const double off = 3 * WinScale;
  AidPoint(drawing, SnapNone, Location(500 + off, 375 + off), nullptr, AidUse::Move);
  int64_t snapped = 0;
  for (auto _ : state) {
    const AidedPoint a = AidPoint(drawing, SnapNone, Location(500 + off, 375 + off * 0.5), nullptr, AidUse::Move);
    snapped += a.aid == PointAid::Snap;
    benchmark::DoNotOptimize(a);
  }
  if (snapped != state.iterations()) state.SkipWithError("the crossing did not snap");
  state.counters["lines"] = static_cast<double>(count);
  Aids = DrawingAids{};
}

void Register(const char* name, void (*function)(benchmark::State&), int64_t count, bool smoke) {
  auto* b = benchmark::RegisterBenchmark(name, function)->Arg(smoke ? 200 : count)->Unit(benchmark::kMicrosecond);
  if (smoke) b->Iterations(1);
}

}  // namespace

void RegisterSnapBenchmarks(bool smoke) {
  Register("SnapUnderPointerInADetail", BM_SnapUnderPointerInADetail, 1000000, smoke);
  Register("SnapUnderPointerInTheWholePlan", BM_SnapUnderPointerInTheWholePlan, 1000000, smoke);
  Register("FirstSnapAfterAChange", BM_FirstSnapAfterAChange, 1000000, smoke);
  Register("IntersectionNearACrossing", BM_IntersectionNearACrossing, 1000, smoke);
}
