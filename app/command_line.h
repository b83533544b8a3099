// The program's command line: the two store numbers WinMain reads, a
// drawing to open, and the batch forms that plot or convert a drawing or
// run a script of commands without a window.
#pragma once

#include <string>

#include "exchange/png_file.h"
#include "platform/types.h"

// What a command line asks for.
enum class RunMode { Window, Plot, Export, Script, Thumbnail, Help, Version, UsageError };

struct CommandLine {
  RunMode mode = RunMode::Window;
  std::string numbers;  // the leading numbers, for WinMain's "%u %u"
  std::string file;     // the drawing to open, plot or convert; may be empty in a window
  std::string output;   // --plot's PDF or --export's file
  std::string script;   // --script's file of commands
  bool fit = false;     // --fit
  bool scaleGiven = false;
  double scale = 0.0;         // --scale, drawing units per plot inch
  int dpi = DefaultImageDpi;  // --dpi, pixels per plot inch of a PNG image
  int size = 0;               // --thumbnail's pixels on the longer side
  std::string error;          // for UsageError: what is wrong
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage that --help prints.
std::string UsageText();
constexpr const char* VersionText = "Draftwright 1.00c";
// What --version prints under the version.
constexpr const char* LicenceText =
    "Copyright (C) 2026-2027 the Draftwright developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Exit codes of the batch forms and of a usage error.
constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Runs the program as the command line says; returns the exit code.
int DraftwrightMain(int argc, char** argv);

// The batch forms, once the layer runs without a display: each opens the
// drawing in a main window that is never shown, and reports failures
// through the program's message boxes (which print to standard error).
int RunPlot(const CommandLine& line);
int RunExport(const CommandLine& line);
// Runs the script's commands on the drawing named (or a new one); the first
// line that fails is told on standard error as "FILE.scr:LINE: message".
int RunScriptJob(const CommandLine& line);
// --thumbnail SIZE IN OUT.png: IN fitted into a PNG image of SIZE pixels on
// its longer side, as a file manager's preview.
int RunThumbnail(const CommandLine& line);

// Opens the named drawing as File > Open does; 1 when it was read. A name
// too long to be kept is refused with the reader's message.
int OpenNamedDrawing(HWND window, const std::string& name);
