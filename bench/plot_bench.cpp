// Plotting a large drawing through the "pdf" printer: the whole page, and how
// soon a Cancel in the cancel dialog takes effect.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/drwt.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program as it starts, with a profile whose printer is a PDF file and a
// store large enough for a million lines.
const std::filesystem::path& StartProgram() {
  static std::filesystem::path pdf;
  if (!pdf.empty()) return pdf;
  char dir[] = "/tmp/dwbench-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  pdf = std::filesystem::path(dir) / "page.pdf";
  const std::string profile = std::string(dir) + "/profile.ini";
  if (FILE* file = std::fopen(profile.c_str(), "w")) {
    std::fprintf(file, "[windows]\ndevice=PDF,pdf,%s\n", pdf.c_str());
    std::fclose(file);
  }
  setenv("DRAFTWRIGHT_PROFILE", profile.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static char name[] = "draftwright_bench";
  static char* argv[] = {name, nullptr};
  PlatformStart(1, argv);
  if (!StartApplication(PlatformInstance(), 0, "64000 4000", SW_SHOWNORMAL)) std::abort();
  testing_hook::PumpUntilIdle(hMainWnd, hAccel);
  return pdf;
}

// Short lines scattered over the view, in a new drawing: of the first
// `types` line types at random (pens change from line to line), or solid.
void FillWithLines(int count, int types = 5) {
  SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0);
  SetWorldWindow(0.0, 0.0, 1000.0, 750.0);
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> where(0.0, 1000.0), step(-20.0, 20.0);
  std::uniform_int_distribution<int> type(0, types - 1);
  Group* figure = drawing->GetCurrFigure();
  for (int i = 0; i < count; ++i) {
    const double x = where(random), y = where(random) * 0.75;
    figure->AddElement(new LineElem(TypeLine, 0, 0, x, y, type(random), 0.0, x + step(random), y + step(random)));
  }
}

void BM_PlotLines(benchmark::State& state) {
  const std::filesystem::path& pdf = StartProgram();
  FillWithLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (DwgPlot(hMainWnd, drawing, 0) != 0) state.SkipWithError("the plot failed");
  }
  std::error_code error;
  state.counters["MB of PDF"] = static_cast<double>(std::filesystem::file_size(pdf, error)) / 1e6;
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(), benchmark::Counter::kIsRate);
}

// A window that clicks Cancel when its message comes. Posted before the
// plot, the message comes with the abort procedure's first turn, so that
// nearly the whole drawing is still to go when the plot is cancelled.
constexpr UINT WM_CLICKCANCEL = WM_USER + 50;
Clock::time_point clicked;
LRESULT CancellerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLICKCANCEL) return DefWindowProc(window, message, wParam, lParam);
  clicked = Clock::now();
  testing_hook::ClickButton(hDlgPrint, IDCANCEL);
  return 0;
}

// The time from the click to DwgPlot's return, with the main window usable
// again.
void BM_CancelPlot(benchmark::State& state) {
  StartProgram();
  FillWithLines(static_cast<int>(state.range(0)));
  WNDCLASS wc{};
  wc.lpfnWndProc = CancellerProc;
  wc.lpszClassName = "PlotCanceller";
  RegisterClass(&wc);
  HWND canceller = CreateWindow("PlotCanceller", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  for (auto _ : state) {
    PostMessage(canceller, WM_CLICKCANCEL, 0, 0);
    if (DwgPlot(hMainWnd, drawing, 0) != 1 || !bUserAbort) state.SkipWithError("the plot was not cancelled");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - clicked).count());
  }
  DestroyWindow(canceller);
}

// A Cancel late in the plot (after the milliseconds of the second
// argument), with much of the page drawn and thrown away; the third is the
// number of line types.
void BM_CancelPlotLate(benchmark::State& state) {
  StartProgram();
  FillWithLines(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  const int after = static_cast<int>(state.range(1));
  for (auto _ : state) {
    testing_hook::CallLater(after, [] {
      clicked = Clock::now();
      testing_hook::ClickButton(hDlgPrint, IDCANCEL);
    });
    if (DwgPlot(hMainWnd, drawing, 0) != 1 || !bUserAbort) state.SkipWithError("the plot was not cancelled");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - clicked).count());
  }
}

BENCHMARK(BM_PlotLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelPlot)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelPlotLate)
    ->Args({1000000, 1500, 5})
    ->Args({1000000, 1000, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
