// Inserting a symbol of 10,000 elements: from the file's name typed to the
// elements drawn in the window.
#pragma once

// Registers the symbol benchmark, or a smoke run of it once.
void RegisterSymbolBenchmarks(bool smoke);
