// Each iteration types a command's lines into the interpreter on the
// program's window, with its redraw, and undoes it untimed.
#include "bench/modify_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/drwt.h"
#include "bench/mix.h"
#include "commands/file_menu.h"
#include "commands/typed_commands.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

void Pump() { testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

// A new drawing of count elements of the mix; the first one alone
// selected, or all of them.
void Prepare(int64_t count, bool all) {
  SaveFlag = 0;
  DoMenuNew(hMainWnd, 0, 0, 0);
  bench_mix::Fill(drawing, count);
  if (all) {
    // Lines reach at most 20 units beyond the plan, so a box 100 units wider on each side takes
    // them in whole.
    Location c1(-100.0, -100.0), c2(bench_mix::kPlanSize + 100.0, bench_mix::kPlanSize + 100.0);
    drawing->SelectElement(&c1, &c2);
  } else {
    // The first element falls in slot 0 of the mix, so the one selected is a line.
    drawing->SelectOne(static_cast<DwgElement*>(drawing->GetCurrFigure()->GetFirstElement()));
  }
  InvalidateRect(hMainWnd, nullptr, TRUE);
  // The first paint of the new drawing is done here, before the timed loop starts.
  Pump();
  TypedInScript = true;
}

// Sets the drawing up once and runs each pass on it; TypedInScript stays on from Prepare until the
// loop is over.
void Typed(benchmark::State& state, bool all, const std::vector<std::string>& lines) {
  const int64_t count = state.range(0);
  Prepare(count, all);
  for (auto _ : state) {
    for (const std::string& line : lines)
      if (!SubmitTypedLine(hMainWnd, line).ok) state.SkipWithError(("refused: " + line).c_str());
    // Still timed, so that the repaint the command causes counts.
    Pump();
    state.PauseTiming();
    // One Undo stands against the whole list of lines: what it left behind would pile up from pass
    // to pass.
    drawing->Undo();
    Pump();
    state.ResumeTiming();
  }
  TypedInScript = false;
  state.counters["elements"] = static_cast<double>(count);
}

void BM_Move(benchmark::State& state) { Typed(state, false, {"MOVE", "0,0", "1.5,2"}); }
void BM_MoveSelection(benchmark::State& state) { Typed(state, true, {"MOVE", "0,0", "1.5,2"}); }
void BM_CopyOnce(benchmark::State& state) { Typed(state, false, {"COPY", "0,0", "1.5,2", ""}); }
void BM_Mirror(benchmark::State& state) { Typed(state, false, {"MIRROR", "0,0", "0,1", "N"}); }
void BM_Array10x10(benchmark::State& state) { Typed(state, false, {"ARRAY", "R", "10", "10", "3", "4"}); }

void Register(const char* name, void (*function)(benchmark::State&), int64_t count, bool smoke) {
  // A smoke run takes 2000 elements whatever count is given, and one pass.
  auto* b = benchmark::RegisterBenchmark(name, function)->Arg(smoke ? 2000 : count)->Unit(benchmark::kMillisecond);
  if (smoke) b->Iterations(1);
}

}  // namespace

void RegisterModifyBenchmarks(bool smoke) {
  Register("ModifyMove", BM_Move, 1000000, smoke);
  Register("ModifyCopyOnce", BM_CopyOnce, 1000000, smoke);
  Register("ModifyMirror", BM_Mirror, 1000000, smoke);
  Register("ModifyArray10x10", BM_Array10x10, 1000000, smoke);
  Register("ModifyMoveSelection", BM_MoveSelection, 100000, smoke);
}
