// Finding the snap under the pointer: in a drawing of a million elements,
// and an intersection near a crossing of a thousand lines.
#pragma once

// Registers the snap benchmarks: at their sizes, or once each on a small
// drawing for a smoke run.
void RegisterSnapBenchmarks(bool smoke);
