// A script of LINE commands with typed points (absolute, relative and
// polar), run by the program's --script without a window.
#include "bench/script_bench.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string WriteScript(int64_t commands) {
  const std::string path = "/tmp/draftwright_bench_lines_" + std::to_string(getpid()) + ".scr";
  std::FILE* f = std::fopen(path.c_str(), "w");
  for (int64_t i = 0; i < commands; ++i) {
    const int64_t x = i % 1000, y = i / 1000;
    switch (i % 3) {
      case 0: std::fprintf(f, "LINE %lld,%lld @10,0\n", static_cast<long long>(x), static_cast<long long>(y)); break;
      case 1: std::fprintf(f, "LINE %lld,%lld @7.5<30\n", static_cast<long long>(x), static_cast<long long>(y)); break;
      default:
        std::fprintf(f, "LINE %lld.5,%lld.25 %lld,%lld\n", static_cast<long long>(x), static_cast<long long>(y),
                     static_cast<long long>(x + 3), static_cast<long long>(y + 4));
    }
  }
  std::fclose(f);
  return path;
}

// The built program runs the script as a user runs one; the time is the
// whole run, start-up included.
void BM_ScriptOfLineCommands(benchmark::State& state) {
  const std::string path = WriteScript(state.range(0));
  const std::string command = "env -u DISPLAY '" DRAFTWRIGHT_BINARY "' 64511 64511 --script '" + path + "'";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the script failed");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["commands"] = static_cast<double>(state.range(0));
  std::remove(path.c_str());
}

}  // namespace

void RegisterScriptBenchmarks(bool smoke) {
  auto* b = benchmark::RegisterBenchmark("ScriptOfLineCommands", BM_ScriptOfLineCommands)
                ->Arg(smoke ? 2000 : 1000000)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
  b->Iterations(smoke ? 1 : 3);
}
