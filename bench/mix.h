// The benchmarks' drawing: a plan of 10,000 by 10,000 units filled with a
// fixed mix of elements (70 % short lines, 10 % arcs, 10 % circles, 5 %
// points, 5 % texts), the same for a given count on every run and machine.
#pragma once

#include <cstdint>
#include <string>

class Drawing;

namespace bench_mix {

constexpr double kPlanSize = 10000.0;

enum class Kinds { Mix, TextsOnly };

// Appends count elements to the drawing's current figure; texts use a font
// entry that this adds to the current table.
void Fill(Drawing* drawing, int64_t count, Kinds kinds = Kinds::Mix);

// A .DWG file of the mix, written through DwgWrite into the folder given
// (made when missing), once per count and folder: the path, or empty when
// it could not be written. The window is the one DwgWrite reports to.
std::string File(const std::string& folder, int64_t count, Kinds kinds = Kinds::Mix);

}  // namespace bench_mix
