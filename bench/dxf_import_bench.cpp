// Importing a DXF file of a million entities: short lines, arcs, circles,
// points and texts, written as AutoCAD 2000 writes them (handles, owners,
// subclass markers), read, checked and made into a drawing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "commands/document.h"
#include "exchange/dxf_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"

namespace {

// A multiple of the five kinds, so that the file gets 200,000 of each.
constexpr int kEntities = 1000000;

// The file, made once per run in the temporary folder.
const std::string& MillionEntityFile() {
  static const std::string path = [] {
    const std::string p = "/tmp/draftwright_bench_million_" + std::to_string(getpid()) + ".dxf";
    FILE* f = std::fopen(p.c_str(), "w");
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> where(0.0, 10000.0), step(-5.0, 5.0), size(0.5, 5.0), angle(0.0, 360.0);
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n", f);
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < kEntities; ++i) {
      const double x = where(random), y = where(random);
      const char* kinds[] = {"LINE", "ARC", "CIRCLE", "POINT", "TEXT"};
      const int kind = i % 5;
      // The handles count up in hexadecimal from 100 to F433F, so no two entities share one. The
      // colours run from 1 to 250 and round again, which keeps clear of 0 and 256, the DXF numbers
      // for by block and by layer.
      std::fprintf(f, "  0\n%s\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n 62\n%d\n", kinds[kind], 0x100 + i,
                   1 + i % 250);
      switch (kind) {
        case 0:
          std::fprintf(f, "100\nAcDbLine\n 10\n%.15g\n 20\n%.15g\n 30\n0.0\n 11\n%.15g\n 21\n%.15g\n 31\n0.0\n", x, y,
                       x + step(random), y + step(random));
          break;
        case 1:
          std::fprintf(
              f,
              "100\nAcDbCircle\n 10\n%.15g\n 20\n%.15g\n 30\n0.0\n 40\n%.15g\n100\nAcDbArc\n 50\n%.15g\n 51\n%.15g\n",
              x, y, size(random), angle(random), angle(random));
          break;
        case 2:
          std::fprintf(f, "100\nAcDbCircle\n 10\n%.15g\n 20\n%.15g\n 30\n0.0\n 40\n%.15g\n", x, y, size(random));
          break;
        case 3: std::fprintf(f, "100\nAcDbPoint\n 10\n%.15g\n 20\n%.15g\n 30\n0.0\n", x, y); break;
        default:
          std::fprintf(f, "100\nAcDbText\n 10\n%.15g\n 20\n%.15g\n 30\n0.0\n 40\n%.15g\n  1\nT%d\n100\nAcDbText\n", x,
                       y, size(random), i);
      }
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    return p;
  }();
  return path;
}

void BM_ImportMillionEntityDxf(benchmark::State& state) {
  const std::string& path = MillionEntityFile();
  size_t elements = 0;
  // The import has the store to itself; the program's document comes back
  // afterwards for the benchmarks that follow.
  delete drawing;
  drawing = nullptr;
  for (auto _ : state) {
    // The timer is not paused in here, so a pass counts making and freeing the store as well as
    // reading and building. The store has to be there before NewDrawing.
    InitMem(64000, 4000);
    Drawing* dwg = NewDrawing();
    DxfImport import;
    if (!DxfRead(0, path.c_str(), DxfSettings{}, &import)) state.SkipWithError("the file was refused");
    int fonts = 0;
    if (!DxfBuild(import, dwg, &fonts)) state.SkipWithError("the store ran out");
    elements = DxfElementCount(import);
    // The drawing goes before the store it was made in, and both go in each pass, so that no pass
    // starts with the elements of the one before.
    delete dwg;
    FreeMem();
  }
  // The sizes come from bsize and numb here, not from the loop's own 64000 and 4000.
  InitMem(bsize, numb);
  drawing = NewDrawing();
  std::remove(path.c_str());
  // On Linux ru_maxrss is in KiB and is the highest the whole process has reached, so a larger
  // benchmark run earlier shows here too; 2048000 gives 2000.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ImportMillionEntityDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
