// Offset and Trim typed into a drawing of the benchmarks' mix.
#pragma once

// Registers them on a million elements, or a few thousand for a smoke run.
void RegisterModifyEdgesBenchmarks(bool smoke);
