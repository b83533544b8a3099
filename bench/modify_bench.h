// The Modify menu's commands typed on a large drawing.
#pragma once

// Registers Move, Copy (one copy), Mirror and a 10 x 10 Array of one
// element in a drawing of a million, and Move of a selection of 100,000
// in a drawing of as many; a small drawing for a smoke run.
void RegisterModifyBenchmarks(bool smoke);
