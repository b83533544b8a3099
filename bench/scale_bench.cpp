// Benchmarks of drawings at scale, on the program's own main window with a
// 1920 x 1080 view and the largest store ("64511 64511"): reading, writing,
// opening to painted, redrawing, Zoom Extents, the edits of a large
// selection, reading a drawing of 1,000 layers and hiding and showing a
// layer, each with its elements per second; and the store's bytes per
// element by kind.
//
//   draftwright_bench            the figures, at 100k, 1M and 10M elements
//   draftwright_bench --smoke    every benchmark once on a small drawing
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "bench/dimension_bench.h"
#include "bench/mix.h"
#include "bench/modify_bench.h"
#include "bench/modify_edges_bench.h"
#include "bench/hatch_bench.h"
#include "bench/plot_bench.h"
#include "bench/script_bench.h"
#include "bench/snap_bench.h"
#include "bench/symbol_bench.h"
#include "commands/document.h"
#include "commands/recovery.h"
#include "commands/layers.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/view_index.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

constexpr int kViewWidth = 1920, kViewHeight = 1080;
constexpr unsigned kBlockSize = 64511, kBlockCount = 64511;

std::string Folder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/draftwright-bench-" + std::to_string(getpid());
}

void Pump() { testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

// The program, started once, its frame sized so that the view is
// kViewWidth x kViewHeight logical units.
void StartProgram(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The recent drawings of a run are its own, never the user's.
  if (testing_hook::UsePrivateProfile().empty()) std::exit(1);
  PlatformStart(argc, argv, ProgramResources);
  testing_hook::SetDialogCallback([](HWND dialog) {
    for (const std::string& text : testing_hook::DialogStaticTexts(dialog))
      std::fprintf(stderr, "box: %s\n", text.c_str());
    testing_hook::ClickButton(dialog, IDOK);
  });
  char commandLine[32];
  std::snprintf(commandLine, sizeof commandLine, "%u %u", kBlockSize, kBlockCount);
  if (!StartApplication(PlatformInstance(), 0, commandLine, SW_SHOWNORMAL)) std::exit(1);
  Pump();
  RECT frame;
  GetWindowRect(hMainWnd, &frame);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  for (int round = 0; round < 3; ++round) {
    width += kViewWidth - static_cast<int>(LogWidth);
    height += kViewHeight - static_cast<int>(LogHeight);
    MoveWindow(hMainWnd, 0, 0, width, height, TRUE);
    Pump();
  }
}

// Opens the file as File > Open does: a fresh store, the file's view, and
// the paint that follows.
void OpenAndPaint(const std::string& path) {
  DwgOpenFile(hMainWnd, path.c_str(), 1);
  UpdateWindow(hMainWnd);
  Pump();
}

void Report(benchmark::State& state, int64_t count) {
  state.counters["elements"] = static_cast<double>(count);
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
}

// Writing the mix takes the store: the program's drawing goes first, and
// the caller opens one again.
std::string MixFile(benchmark::State& state, int64_t count, bench_mix::Kinds kinds = bench_mix::Kinds::Mix) {
  delete drawing;
  drawing = nullptr;
  std::string path = bench_mix::File(Folder(), count, kinds);
  if (path.empty()) state.SkipWithError("the mix could not be written");
  return path;
}

// ---- Files ----

void BM_DwgRead(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = MixFile(state, count);
  for (auto _ : state) {
    state.PauseTiming();
    delete drawing;
    InitMem(kBlockSize, kBlockCount);
    NumFonts = 0;
    drawing = new Drawing();
    state.ResumeTiming();
    if (!DwgRead(hMainWnd, path.c_str(), drawing)) state.SkipWithError("read failed");
  }
  Report(state, count);
  OpenAndPaint(path);
}

void BM_DwgWrite(benchmark::State& state) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  const std::string out = Folder() + "/written.DWG";
  for (auto _ : state) {
    if (!DwgWrite(hMainWnd, out.c_str(), drawing)) state.SkipWithError("write failed");
  }
  Report(state, count);
  std::remove(out.c_str());
}

void BM_OpenToPainted(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = MixFile(state, count);
  for (auto _ : state) OpenAndPaint(path);
  Report(state, count);
}

// ---- Redraws ----

void Redraw(benchmark::State& state, bench_mix::Kinds kinds) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count, kinds));
  for (auto _ : state) {
    ReDraw(hMainWnd, drawing);
    Pump();
  }
  Report(state, count);
}

void BM_ReDraw(benchmark::State& state) { Redraw(state, bench_mix::Kinds::Mix); }
void BM_ReDrawTexts(benchmark::State& state) { Redraw(state, bench_mix::Kinds::TextsOnly); }

// A detail of about 1 % of the plan's area, in the middle.
void ShowDetail() {
  const double side = bench_mix::kPlanSize * 0.1;
  SetWorldWindow(4500.0, 4500.0, 4500.0 + side * 4.0 / 3.0, 4500.0 + side * 0.75);
}

// Repeated redraws of the detail; the first one, which builds the view
// index, is ReDrawDetailFirst.
void BM_ReDrawDetail(benchmark::State& state) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  ShowDetail();
  ReDraw(hMainWnd, drawing);
  Pump();
  for (auto _ : state) {
    ReDraw(hMainWnd, drawing);
    Pump();
  }
  state.counters["index bytes/element"] = static_cast<double>(view_index::MemoryBytes()) / static_cast<double>(count);
  Report(state, count);
}

// The first redraw of the detail after an open.
void BM_ReDrawDetailFirst(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = MixFile(state, count);
  for (auto _ : state) {
    state.PauseTiming();
    OpenAndPaint(path);
    ShowDetail();
    state.ResumeTiming();
    ReDraw(hMainWnd, drawing);
    Pump();
  }
  Report(state, count);
}

// Zoom Extents when the extents have moved since the last redraw: two
// passes, as after a zoom into a detail.
void BM_ZoomExtents(benchmark::State& state) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  for (auto _ : state) {
    state.PauseTiming();
    ExtXMin = ExtYMin = 4000.0;
    ExtXMax = ExtYMax = 5000.0;
    state.ResumeTiming();
    ZoomExtents(hMainWnd, drawing);
    Pump();
  }
  Report(state, count);
}

// ---- Edits of a selection of every element ----

void SelectAll() {
  Location c1(-100.0, -100.0), c2(bench_mix::kPlanSize + 100.0, bench_mix::kPlanSize + 100.0);
  drawing->SelectElement(&c1, &c2);
  ShowSelection(hMainWnd, drawing);
  Pump();
}

// Runs edit on the selection of every element of the drawing in each
// iteration, and undo (untimed) when an edit leaves a step, so that the
// store does not fill up over many iterations.
void SelectionEdit(benchmark::State& state, const std::function<void(int64_t iteration)>& edit, bool selected,
                   bool undo) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  if (selected) SelectAll();
  int64_t iteration = 0;
  for (auto _ : state) {
    edit(iteration++);
    Pump();
    state.PauseTiming();
    if (undo) drawing->DelEdit();
    state.ResumeTiming();
  }
  Report(state, count);
}

void BM_Select(benchmark::State& state) {
  SelectionEdit(
      state, [](int64_t) { SelectAll(); }, false, false);
}

// Each iteration sets up untimed, times the action alone, and puts things
// back untimed, on the opened mix.
void Timed(benchmark::State& state, const std::function<void()>& setUp, const std::function<void()>& action,
           const std::function<void()>& putBack) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  for (auto _ : state) {
    state.PauseTiming();
    setUp();
    state.ResumeTiming();
    action();
    Pump();
    state.PauseTiming();
    putBack();
    state.ResumeTiming();
  }
  Report(state, count);
}

void BM_ClearSelection(benchmark::State& state) {
  Timed(
      state, SelectAll, [] { drawing->ClearSelection(); }, [] {});
}

void BM_DeleteSelection(benchmark::State& state) {
  Timed(
      state, SelectAll, [] { DeleteSelection(hMainWnd, drawing); },
      [] {
        drawing->Undo();
        Pump();
      });
}

void BM_UndoDelete(benchmark::State& state) {
  Timed(
      state,
      [] {
        SelectAll();
        DeleteSelection(hMainWnd, drawing);
        Pump();
      },
      [] { drawing->Undo(); }, [] {});
}

void BM_RotateSelection(benchmark::State& state) {
  SelectionEdit(
      state, [](int64_t) { drawing->RotateSelection(5000.0, 5000.0, 1.0); }, true, true);
}

void BM_ScaleSelection(benchmark::State& state) {
  SelectionEdit(
      state, [](int64_t i) { drawing->ScaleSelection(5000.0, 5000.0, i % 2 ? 1.0 / 1.01 : 1.01); }, true, true);
}

void BM_ChangeLineColor(benchmark::State& state) {
  SelectionEdit(
      state, [](int64_t i) { drawing->ChangeColor(PropLineColor, i % 2 ? 0x0000FF : 0x00FF00); }, true, true);
}

// ---- Plotting ----

// ---- Layers ----

// The mix with its elements spread in turn over layers "L1" to "L<n>" (all
// on "L1" for one layer), written once per count and number of layers.
std::string LayeredFile(benchmark::State& state, int64_t count, int layers) {
  const std::string path = Folder() + "/layered-" + std::to_string(count) + "-" + std::to_string(layers) + ".DWG";
  if (std::filesystem::exists(path)) return path;
  OpenAndPaint(MixFile(state, count));
  if (!drawing || !drawing->SetCurrFigure("MAIN")) {
    state.SkipWithError("the mix could not be opened");
    return path;
  }
  std::vector<int> numbers;
  for (int i = 1; i <= layers; ++i) numbers.push_back(drawing->AddLayer(("L" + std::to_string(i)).c_str()));
  Group* main = drawing->GetCurrFigure();
  size_t next = 0;
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
    static_cast<DwgElement*>(e)->SetReserved(numbers[next++ % numbers.size()]);
  if (!DwgWrite(hMainWnd, path.c_str(), drawing)) state.SkipWithError("the layered mix could not be written");
  return path;
}

// Against DwgRead of the same count without layers, each run on its own
// (--benchmark_filter): a run after others starts from the memory they
// left, which changes the count of the store's first page faults.
void BM_DwgReadLayers(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = LayeredFile(state, count, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    delete drawing;
    InitMem(kBlockSize, kBlockCount);
    NumFonts = 0;
    drawing = new Drawing();
    state.ResumeTiming();
    if (!DwgRead(hMainWnd, path.c_str(), drawing)) state.SkipWithError("read failed");
  }
  Report(state, count);
  OpenAndPaint(path);
}

// Each iteration hides or shows the layer that holds every element, and
// the window's repaint that follows; against ReDraw of the same count.
void BM_HideShowLayer(benchmark::State& state) {
  const int64_t count = state.range(0);
  OpenAndPaint(LayeredFile(state, count, 1));
  bool hidden = false;
  for (auto _ : state) {
    hidden = !hidden;
    if (!(hidden ? LayerHide("L1") : LayerShow("L1"))) state.SkipWithError(LayerMessage());
    UpdateWindow(hMainWnd);
    Pump();
  }
  if (hidden) LayerShow("L1");
  Report(state, count);
}

// A plot of the whole mix fitted to the page, through the "pdf" driver.
void BM_Plot(benchmark::State& state) {
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  const std::string profile = Folder() + "/profile.ini", pdf = Folder() + "/plot.pdf";
  std::FILE* file = std::fopen(profile.c_str(), "w");
  if (!file) {
    state.SkipWithError("no profile");
    return;
  }
  std::fprintf(file, "[windows]\ndevice=PDF,pdf,%s\n", pdf.c_str());
  std::fclose(file);
  const char* before = std::getenv("DRAFTWRIGHT_PROFILE");
  const std::string previous = before ? before : "";
  setenv("DRAFTWRIGHT_PROFILE", profile.c_str(), 1);
  Pump();  // nothing left over from an earlier benchmark reaches the plot
  for (auto _ : state) {
    if (DwgPlot(hMainWnd, drawing, 1) != 0) state.SkipWithError("the plot failed");
    Pump();
  }
  if (before) {
    setenv("DRAFTWRIGHT_PROFILE", previous.c_str(), 1);
  } else {
    unsetenv("DRAFTWRIGHT_PROFILE");
  }
  std::error_code error;
  state.counters["MB of PDF"] = static_cast<double>(std::filesystem::file_size(pdf, error)) / 1e6;
  Report(state, count);
}

// ---- The store ----

// The store's bytes per element of each kind: the blocks a drawing of only
// that kind takes, divided by its count.
void BM_StoreBytes(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = MixFile(state, count);
  for (auto _ : state) {
    delete drawing;
    InitMem(kBlockSize, kBlockCount);
    NumFonts = 0;
    drawing = new Drawing();
    DwgRead(hMainWnd, path.c_str(), drawing);
  }
  state.counters["bytes/element"] = static_cast<double>(MemBytesUsed()) / static_cast<double>(count);
  struct Kind {
    const char* name;
    std::function<DwgElement*()> make;
  };
  const Kind each[] = {
      {"line", [] { return new LineElem(TypeLine, 0, 0, 0, 0, 0, 0, 1, 1); }},
      {"arc", [] { return new ArcElem(TypeArc, 0, 0, 0, 0, 0, 0, 0, 1, 1); }},
      {"circle", [] { return new CircleElem(TypeCircle, 0, 0, 0, 0, 0, 0, 1); }},
      {"point", [] { return new PointElem(TypePoint, 0, 0, 0, 0, 1, 1); }},
      {"text", [] { return new TextElem(TypeText, 0, 0, 0, 0, 0, 0.1, 0, 0, 0, "T1234"); }},
  };
  for (const Kind& kind : each) {
    // The store after the mix: the same drawing, so a fresh store per kind.
    delete drawing;
    InitMem(kBlockSize, kBlockCount);
    drawing = NewDrawing();
    const unsigned long long before = MemBytesUsed();
    constexpr int kPerKind = 100000;
    for (int i = 0; i < kPerKind; ++i) drawing->GetCurrFigure()->AddElement(kind.make());
    state.counters[std::string("bytes/") + kind.name] =
        static_cast<double>(MemBytesUsed() - before) / static_cast<double>(kPerKind);
  }
  Report(state, count);
  OpenAndPaint(path);
}

// Resident memory of the process, in MiB.
double ResidentMiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0.0;
  char line[256];
  double kib = 0.0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %lf", &kib) == 1) break;
  std::fclose(status);
  return kib / 1024.0;
}

// An open that fails with "Memory table overflow." part way through a
// drawing too big for the store (a quarter of the blocks it needs): the
// memory the process keeps afterwards, against before the open.
void BM_FailedOpen(benchmark::State& state) {
  const int64_t count = state.range(0);
  const std::string path = MixFile(state, count);
  const unsigned blocksBefore = numb;
  numb = static_cast<unsigned>(std::max<int64_t>(2, count * 96 / 4 / kBlockSize));
  OpenAndPaint(MixFile(state, 10));
  const double before = ResidentMiB();
  double after = before;
  for (auto _ : state) {
    OpenAndPaint(path);
    after = ResidentMiB();
  }
  numb = blocksBefore;
  state.counters["MiB before"] = before;
  state.counters["MiB kept"] = after - before;
  Report(state, count);
}

// ---- Recovery copies ----

// A recovery copy of the whole drawing, written a part at a time at quiet
// moments as the program's loop writes it: the longest that one part holds
// the loop (the window waits that long at most), and the parts.
void BM_RecoveryCopy(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int64_t count = state.range(0);
  OpenAndPaint(MixFile(state, count));
  if (!drawing) {
    state.SkipWithError("the mix did not open");
    return;
  }
  SetRecoveryPolicy({0, 1});
  double longest = 0;
  int parts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SaveFlag = 1;
    drawing->AddPoint(0, 0, 1, 1, 1, 1);  // the change that makes a copy due
    state.ResumeTiming();
    for (bool more = true; more;) {
      const Clock::time_point start = Clock::now();
      more = RecoveryIdle();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      parts += more;
    }
  }
  state.counters["longest stall ms"] = longest;
  state.counters["parts"] = static_cast<double>(parts) / static_cast<double>(state.iterations());
  std::printf("recovery copy of %lld elements: longest stall %.1f ms in %d parts\n", static_cast<long long>(count),
              longest, parts / static_cast<int>(state.iterations()));
  ForgetRecoveryCopy();
  SaveFlag = 0;
  Report(state, count);
}

void Register(const char* name, void (*function)(benchmark::State&), std::vector<int64_t> counts, bool smoke) {
  if (smoke) counts = {2000};
  for (int64_t count : counts) {
    auto* b = benchmark::RegisterBenchmark(name, function)->Arg(count)->Unit(benchmark::kMillisecond);
    // The big drawings take seconds to set up per iteration: a few runs.
    if (smoke) {
      b->Iterations(1);
    } else if (count >= 10000000) {
      b->Iterations(3);
    } else {
      b->MinTime(0.5);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      smoke = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const int64_t k100 = 100000, m1 = 1000000, m10 = 10000000;
  Register("DwgRead", BM_DwgRead, {k100, m1, m10}, smoke);
  Register("DwgWrite", BM_DwgWrite, {k100, m1, m10}, smoke);
  Register("OpenToPainted", BM_OpenToPainted, {k100, m1, m10}, smoke);
  Register("ReDraw", BM_ReDraw, {k100, m1, m10}, smoke);
  Register("ReDrawTexts", BM_ReDrawTexts, {m1}, smoke);
  Register("ReDrawDetail", BM_ReDrawDetail, {m10}, smoke);
  Register("ReDrawDetailFirst", BM_ReDrawDetailFirst, {m10}, smoke);
  Register("ZoomExtents", BM_ZoomExtents, {m1}, smoke);
  Register("Select", BM_Select, {k100}, smoke);
  Register("ClearSelection", BM_ClearSelection, {k100}, smoke);
  Register("DeleteSelection", BM_DeleteSelection, {k100}, smoke);
  Register("UndoDelete", BM_UndoDelete, {k100}, smoke);
  Register("RotateSelection", BM_RotateSelection, {k100}, smoke);
  Register("ScaleSelection", BM_ScaleSelection, {k100}, smoke);
  Register("ChangeLineColor", BM_ChangeLineColor, {k100}, smoke);
  Register("Plot", BM_Plot, {m1}, smoke);
  Register("StoreBytes", BM_StoreBytes, {m1}, smoke);
  Register("RecoveryCopy", BM_RecoveryCopy, {m1}, smoke);
  Register("DwgReadLayers", BM_DwgReadLayers, {m1}, smoke);
  Register("HideShowLayer", BM_HideShowLayer, {m1}, smoke);
  Register("FailedOpen", BM_FailedOpen, {m10}, smoke);
  RegisterPlotBenchmarks(smoke);
  RegisterHatchBenchmarks(smoke);
  RegisterScriptBenchmarks(smoke);
  RegisterModifyBenchmarks(smoke);
  RegisterModifyEdgesBenchmarks(smoke);
  RegisterDimensionBenchmarks(smoke);
  RegisterSnapBenchmarks(smoke);
  RegisterSymbolBenchmarks(smoke);
  StartProgram(count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return 0;
}
