// Plotting a large drawing through the "pdf" printer, and cancelling it.
#pragma once

// Registers the plot benchmarks: at their sizes, or once each on a small
// drawing for a smoke run.
void RegisterPlotBenchmarks(bool smoke);
