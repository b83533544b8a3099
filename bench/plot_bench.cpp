// Plotting a large drawing through the "pdf" printer: the whole page, and how
// soon a Cancel in the cancel dialog takes effect.
#include "bench/plot_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// The benchmarks run on the program that the benchmark runner starts; the
// plots go to a PDF file named in a profile of their own.
const std::filesystem::path& UsePdfPrinter() {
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
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(pdf.parent_path(), ignored);
  });
  return pdf;
}

// Short lines scattered over the view, in a new drawing: of the first
// `types` line types at random (pens change from line to line), or solid.
void FillWithLines(int count, int types = 5) {
  SaveFlag = 0;  // what the benchmarks before left is not saved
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
  const std::filesystem::path& pdf = UsePdfPrinter();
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
  UsePdfPrinter();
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

// Counts the turns of the message pump (each of the abort procedure's turns
// is one) and clicks Cancel at the turn given.
int turnsToGo = 0;
void CancelAtTurn() {
  if (--turnsToGo > 0) {
    testing_hook::CallLater(0, CancelAtTurn);
    return;
  }
  clicked = Clock::now();
  testing_hook::ClickButton(hDlgPrint, IDCANCEL);
}

// A Cancel late in the plot, when the second argument's percentage of the
// page has been drawn (the abort procedure is asked every 256 lines), with
// all that thrown away; the third argument is the number of line types.
void BM_CancelPlotLate(benchmark::State& state) {
  UsePdfPrinter();
  const int count = static_cast<int>(state.range(0));
  FillWithLines(count, static_cast<int>(state.range(2)));
  for (auto _ : state) {
    turnsToGo = std::max(1, static_cast<int>(count / 256 * state.range(1) / 100));
    testing_hook::CallLater(0, CancelAtTurn);
    if (DwgPlot(hMainWnd, drawing, 0) != 1 || !bUserAbort) state.SkipWithError("the plot was not cancelled");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - clicked).count());
  }
}

// The program run as a file manager runs its thumbnailer, on a drawing of
// the lines: start-up, reading the file, the plot onto the image and
// writing it, each time.
void BM_ThumbnailProgram(benchmark::State& state) {
  const std::filesystem::path dir = UsePdfPrinter().parent_path();
  FillWithLines(static_cast<int>(state.range(0)));
  const std::string drawingFile = (dir / "thumbnailed.dwg").string(), image = (dir / "thumbnail.png").string();
  if (!DwgWrite(hMainWnd, drawingFile.c_str(), drawing)) state.SkipWithError("the drawing was not written");
  const std::string command =
      "'" DRAFTWRIGHT_BINARY "' --thumbnail 256 '" + drawingFile + "' '" + image + "' >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("the thumbnail failed");
  }
}

}  // namespace

void RegisterPlotBenchmarks(bool smoke) {
  // The timed cancels run a few times: each sets up a million lines.
  auto plot = [&](const char* name, void (*function)(benchmark::State&), std::vector<int64_t> args,
                  int iterations = 0) {
    if (smoke) {
      args[0] = 2000;
      if (args.size() > 1) args[1] = 0;  // cancelled at once
    }
    auto* b = benchmark::RegisterBenchmark(name, function)->Args(args)->Unit(benchmark::kMillisecond);
    if (smoke || iterations) b->Iterations(smoke ? 1 : iterations);
    return b;
  };
  plot("PlotLines", BM_PlotLines, {100000});
  plot("PlotLines", BM_PlotLines, {1000000});
  plot("ThumbnailProgram", BM_ThumbnailProgram, {100000});
  plot("CancelPlot", BM_CancelPlot, {1000000})->UseManualTime();
  plot("CancelPlotLate", BM_CancelPlotLate, {1000000, 50, 5}, 3)->UseManualTime();
  plot("CancelPlotLate", BM_CancelPlotLate, {1000000, 90, 5}, 3)->UseManualTime();
  plot("CancelPlotLate", BM_CancelPlotLate, {1000000, 90, 1}, 3)->UseManualTime();
}
