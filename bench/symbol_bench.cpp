/*
 * Times placing a whole symbol file into an empty drawing through typed INSERT answers, up to the
 * window's repaint. The symbol is written once; each pass then replaces the global drawing with a
 * fresh one, submits the answers and updates the window. The elements are counted after the last
 * pass, whose drawing stays in place.
 */
#include "bench/symbol_bench.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "commands/typed_commands.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

// count elements, a fifth of each kind, in rows of a hundred.
std::vector<ElementFields> SymbolElements(int64_t count) {
  std::vector<ElementFields> fieldList(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    ElementFields& s = fieldList[static_cast<size_t>(i)];
    const int kinds[] = {TypeLine, TypeArc, TypeCircle, TypePoint, TypeText};
    // Kind and place both follow from i: element 204 has 204 % 5 = 4, so it is a text at (4, 2).
    s.type = kinds[i % 5];
    s.x = static_cast<double>(i % 100);
    s.y = static_cast<double>(i / 100);
    s.x2 = s.x + 0.5;
    s.y2 = s.y + 0.25;
    s.radius = 0.4;
    s.start = 0.5;
    s.end = 2.5;
    s.width = s.type == TypeText ? 0.1 : 0.05;
    s.style = s.type == TypeText ? -1 : 1;
    s.text = "Door";
  }
  return fieldList;
}

void BM_InsertSymbol(benchmark::State& state) {
  const int64_t count = state.range(0);
  // The process id keeps runs at the same time from writing one another's file.
  const std::string path =
      std::filesystem::temp_directory_path() / ("drwt-symbol-" + std::to_string(getpid()) + ".DWG");
  const double view[4] = {0, 0, 100, 100};
  if (!DwgWriteSymbol(hMainWnd, path.c_str(), drawing, SymbolElements(count), view)) {
    state.SkipWithError("the symbol could not be written");
    return;
  }
  TypedInScript = true;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Cleared before InitMem, so a failure there leaves null, which the count below checks, and
    // not a deleted drawing.
    delete drawing;
    drawing = nullptr;
    if (!InitMem(64511, 64511) || !(drawing = NewDrawing())) {
      state.SkipWithError("no store");
      break;
    }
    InvalidateRect(hMainWnd, nullptr, TRUE);
    // Drains the empty drawing's repaint while the timer is paused.
    testing_hook::PumpUntilIdle(hMainWnd, hAccel);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : {"INSERT " + path, std::string("10,10"), std::string("2"), std::string("30")})
      SubmitTypedLine(hMainWnd, line);
    // Paints at once instead of waiting for the message loop, which puts the redraw inside the
    // measured time.
    UpdateWindow(hMainWnd);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  TypedInScript = false;
  std::remove(path.c_str());
  int64_t placed = 0;
  Group* main = drawing ? drawing->GetCurrFigure() : nullptr;
  for (Element* e = main ? main->GetFirstElement() : nullptr; e; e = main->GetNextElement()) ++placed;
  if (placed != count) state.SkipWithError("the symbol was not inserted whole");
  // Mean per pass: 0.5 s over 20 passes prints 25.00 ms.
  std::printf("INSERT of a %lld-element symbol: %.2f ms\n", static_cast<long long>(count),
              total * 1000.0 / static_cast<double>(state.iterations()));
  state.counters["elements"] = static_cast<double>(count);
}

}  // namespace

void RegisterSymbolBenchmarks(bool smoke) {
  auto* b = benchmark::RegisterBenchmark("InsertSymbol", BM_InsertSymbol)->Arg(10000)->Unit(benchmark::kMillisecond);
  b->Iterations(smoke ? 1 : 20);
}
