// Making a dimension in a large drawing.
#pragma once

// Registers the dimension benchmarks: a linear dimension and a radius
// dimension (which looks for its circle) in a drawing of a million
// elements, or of a few thousand for a smoke run.
void RegisterDimensionBenchmarks(bool smoke);
