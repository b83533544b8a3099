/*
 * Makes the benchmarks' drawings from a seeded random sequence and saves them as files that are
 * reused within the process. File sets up a store of its own, has Fill put the elements into a new
 * drawing, writes that and frees the store again, so a caller must give up its own drawing first
 * and make a new store afterwards. The elements draw in turn from one sequence, so one more draw
 * for an element changes those after it.
 */
#include "bench/mix.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/kernel.h"

namespace bench_mix {
namespace {

// SplitMix64: a fixed sequence on every platform, unlike the standard
// library's distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits fit a double exactly; times 2 to the power -53 they give 0 up to but not
  // including 1. From -20 to 20, a half gives 0.
  double Uniform(double low, double high) { return low + (high - low) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // n must be above zero; the result runs from 0 to n - 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

constexpr COLORREF kColors[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};
constexpr int kColorCount = sizeof kColors / sizeof kColors[0];

// Mostly solid hairlines, as plans are; some dashed lines and wide ones.
int PickLineType(Random& random) { return random.Below(10) < 8 ? 0 : 1 + random.Below(4); }
double PickWidth(Random& random) { return random.Below(10) == 0 ? 2.0 : 0.0; }

int AddTextFont(Drawing* drawing) {
  LOGFONT font{};
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "Liberation Sans");
  int index = NumFonts;
  // The index is read back after the call, which gets its address; the count grows only when the
  // call returns 1.
  if (drawing->AddFontTable(&index, &font) == 1) ++NumFonts;
  return index;
}

DwgElement* MakeElement(Random& random, int64_t i, int slot, int fontIndex) {
  const double x = random.Uniform(0.0, kPlanSize), y = random.Uniform(0.0, kPlanSize);
  const COLORREF color = kColors[random.Below(kColorCount)];
  // In the mix the slots are 0, 5, 10 up to 95: fourteen of the twenty fall below 70, two each go
  // to arcs and circles, one to points and one to texts.
  if (slot < 70) {
    const double dx = random.Uniform(-20.0, 20.0), dy = random.Uniform(-20.0, 20.0);
    return new LineElem(TypeLine, 0, color, x, y, PickLineType(random), PickWidth(random), x + dx, y + dy);
  }
  if (slot < 80) {
    const double start = random.Uniform(0.0, 6.28), sweep = random.Uniform(0.5, 5.5);
    return new ArcElem(TypeArc, 0, color, x, y, PickLineType(random), PickWidth(random), start, start + sweep,
                       random.Uniform(2.0, 20.0));
  }
  if (slot < 90)
    return new CircleElem(TypeCircle, 0, color, x, y, PickLineType(random), PickWidth(random),
                          random.Uniform(1.0, 15.0));
  if (slot < 95) return new PointElem(TypePoint, 0, color, x, y, 1 + random.Below(4), random.Uniform(1.0, 5.0));
  char text[16];
  // The remainder keeps the text to six characters at most: 123456 gives T23456.
  std::snprintf(text, sizeof text, "T%lld", static_cast<long long>(i % 100000));
  // Most texts run along x, some up the page; a few in the system font.
  const double angle = random.Below(10) == 0 ? 1.5707963267948966 : 0.0;
  const int font = random.Below(10) == 0 ? -1 : fontIndex;
  return new TextElem(TypeText, 0, color, x, y, font, 0.05, angle, 0.0, 0, text);
}

}  // namespace

void Fill(Drawing* drawing, int64_t count, Kinds kinds) {
  // The count is part of the seed, so a drawing of 1000 is not the start of one of 2000.
  Random random(0x5EED0000ull + static_cast<uint64_t>(count));
  const int fontIndex = AddTextFont(drawing);
  Group* figure = drawing->GetCurrFigure();
  for (int64_t i = 0; i < count; ++i) {
    // The kinds come round in a fixed order of 20 slots, so that every
    // prefix of the drawing holds the same mix.
    const int slot = kinds == Kinds::TextsOnly ? 99 : static_cast<int>(i % 20) * 5;
    DwgElement* element = MakeElement(random, i, slot, fontIndex);
    if (!element || !figure->AddElement(element)) return;
  }
}

std::string File(const std::string& folder, int64_t count, Kinds kinds) {
  static std::map<std::pair<std::string, int64_t>, std::string> written;
  // Both kinds share one map: 1000 elements of the mix are kept under 1000, 1000 texts under
  // -1000.
  const int64_t key = kinds == Kinds::TextsOnly ? -count : count;
  if (auto found = written.find({folder, key}); found != written.end()) return found->second;
  mkdir(folder.c_str(), 0777);
  const std::string path =
      folder + "/mix-" + std::to_string(count) + (kinds == Kinds::TextsOnly ? "-texts" : "") + ".DWG";
  if (!InitMem(64511, 64511)) return {};
  NumFonts = 0;
  Drawing* drawing = NewDrawing();
  int ok = drawing != nullptr;
  if (ok) {
    Fill(drawing, count, kinds);
    drawing->SetWindow(0.0, 0.0, kPlanSize, kPlanSize);
    ok = DwgWrite(hMainWnd, path.c_str(), drawing);
  }
  delete drawing;
  FreeMem();
  GlobalCompact(0);  // the figures of what follows start from a lean process
  // Only a written file is remembered, so a failed one is tried again at the next call.
  if (!ok) return {};
  written[{folder, key}] = path;
  return path;
}

}  // namespace bench_mix
