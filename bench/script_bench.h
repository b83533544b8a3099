// Running a script of typed LINE commands without a window.
#pragma once

// Registers the script benchmark: a million commands, or a few thousand
// for a smoke run.
void RegisterScriptBenchmarks(bool smoke);
