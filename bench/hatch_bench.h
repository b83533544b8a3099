// Hatching a 100 by 100 square: the pattern lines clipped to it.
#pragma once

void RegisterHatchBenchmarks(bool smoke);
