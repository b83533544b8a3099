// The running program that the fuzz targets feed: its main window started
// once under the offscreen platform, every message box answered and kept.
#pragma once

#include <string>
#include <vector>

namespace fuzz_program {

// Starts the program up to its message loop; aborts when it cannot start.
// At exit the last drawing and the store are let go of.
void Start(int* argc, char*** argv);
// A folder of the process's own for the files the targets write.
const std::string& Folder();
// Writes bytes to a file in Folder() and returns its path.
std::string PutFile(const char* name, const unsigned char* data, size_t size);
// Dispatches what the program's queue holds (paints included).
void Pump();
// The texts of the message boxes answered since the last call.
std::vector<std::string> TakeMessages();
// Reports what went wrong and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const std::string& detail);
// Selects the whole drawing, moves it, undoes the move and saves the
// drawing to path; fails unless it saved and opened again.
void EditAndSave(const std::string& path);

}  // namespace fuzz_program
