#include "app/command_line.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/drwt.h"
#include "commands/document.h"
#include "commands/script_file.h"
#include "exchange/dxf_file.h"
#include "exchange/png_file.h"
#include "exchange/svg_file.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/fileio.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

namespace {

// The resolution of a PNG image that --export writes.
int ExportDpi = DefaultImageDpi;

// The formats --export writes, found by the output's extension in any
// letter case. Each writer takes the drawing that was read and the path.
struct ExportFormat {
  const char* extension;
  int (*write)(HWND window, const char* path, Drawing* drawing);
};
const ExportFormat ExportFormats[] = {
    {".dwg", DwgWrite},
    {".dxf",
     [](HWND window, const char* path, Drawing* dwg) { return DxfWrite(window, path, dwg, DxfCurrentSettings()); }},
    {".svg", [](HWND window, const char* path, Drawing* dwg) { return SvgWrite(window, path, dwg, PlotScale); }},
    {".png",
     [](HWND window, const char* path, Drawing* dwg) { return PngWrite(window, path, dwg, PlotScale, ExportDpi); }},
};

bool HasExtension(const std::string& path, const char* extension) {
  const size_t length = std::strlen(extension);
  return path.size() > length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

const ExportFormat* FindExportFormat(const std::string& path) {
  for (const ExportFormat& format : ExportFormats)
    if (HasExtension(path, format.extension)) return &format;
  return nullptr;
}

std::string ExportExtensions() {
  std::string list;
  for (const ExportFormat& format : ExportFormats) list += (list.empty() ? "" : ", ") + std::string(format.extension);
  return list;
}

// A store number as WinMain's "%u" reads it, and nothing else in the word.
bool IsNumber(const char* word) {
  char* end = nullptr;
  std::strtoull(word, &end, 10);
  return end != word && *end == '\0' && !std::isspace(static_cast<unsigned char>(*word));
}

bool IsOption(const char* word) { return word[0] == '-' && word[1] != '\0' && !IsNumber(word); }

// A plot scale: a finite number greater than 0, read the same whatever the
// locale.
bool ReadScale(const std::string& text, double* scale) {
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0) return false;
  *scale = value;
  return true;
}

// A count of pixels: a whole number from 1 to most, in decimal digits.
bool ReadPixels(const std::string& text, int most, int* pixels) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most) return false;
  *pixels = value;
  return true;
}

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.mode = RunMode::UsageError;
  line.error = std::move(error);
  return line;
}

// Options come anywhere before "--"; the words that are not options are
// the operands, in order: up to two leading numbers, then the file.
struct Words {
  bool help = false, version = false, plot = false, exportTo = false, fit = false, scale = false, dpi = false,
       script = false;
  std::string plotFile, exportFile, scaleText, dpiText, scriptFile;
  std::vector<std::string> operands;
  size_t firstAfterDashes = SIZE_MAX;  // operands from here on are never numbers
};

// Reads the words into w; an error text when one is wrong.
std::string ReadWords(int argc, const char* const* argv, Words* w) {
  struct ValueOption {
    const char* name;
    bool* given;
    std::string* value;
  } valueOptions[] = {{"--plot", &w->plot, &w->plotFile},
                      {"--export", &w->exportTo, &w->exportFile},
                      {"--scale", &w->scale, &w->scaleText},
                      {"--dpi", &w->dpi, &w->dpiText},
                      {"--script", &w->script, &w->scriptFile}};
  struct FlagOption {
    const char* name;
    bool* given;
  } flagOptions[] = {{"--help", &w->help}, {"--version", &w->version}, {"--fit", &w->fit}};
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (w->firstAfterDashes != SIZE_MAX || !IsOption(word)) {
      w->operands.push_back(word);
      continue;
    }
    if (std::strcmp(word, "--") == 0) {
      w->firstAfterDashes = w->operands.size();
      continue;
    }
    bool known = false;
    for (const FlagOption& option : flagOptions)
      if (std::strcmp(word, option.name) == 0) known = *option.given = true;
    for (const ValueOption& option : valueOptions) {
      if (std::strcmp(word, option.name) != 0) continue;
      if (i + 1 >= argc) return std::string(option.name) + " needs a file name or value after it";
      if (*option.given) return std::string(option.name) + " is given twice";
      known = *option.given = true;
      *option.value = argv[++i];
    }
    if (!known) return "unknown option " + std::string(word);
  }
  return {};
}

// The thumbnailer's form, which stands alone: --thumbnail SIZE IN OUT.png.
CommandLine ParseThumbnail(int argc, const char* const* argv) {
  if (argc != 5) return UsageError("--thumbnail takes a size, a drawing and a PNG file, and nothing else");
  CommandLine line;
  if (!ReadPixels(argv[2], MostImagePixels, &line.size))
    return UsageError("--thumbnail needs a size from 1 to " + std::to_string(MostImagePixels) + " pixels, not " +
                      argv[2]);
  line.mode = RunMode::Thumbnail;
  line.file = argv[3];
  line.output = argv[4];
  if (!HasExtension(line.output, ".png")) return UsageError("--thumbnail writes a .png file, not " + line.output);
  return line;
}

// --dpi goes with --export of a PNG image.
std::string ReadDpi(const Words& w, CommandLine* line) {
  if (!w.dpi) return {};
  if (!w.exportTo || !HasExtension(w.exportFile, ".png")) return "--dpi goes with --export OUT.png";
  if (!ReadPixels(w.dpiText, MostImagePixels, &line->dpi))
    return "--dpi needs a whole number of pixels per inch from 1 to " + std::to_string(MostImagePixels) + ", not " +
           w.dpiText;
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  if (argc > 1 && std::strcmp(argv[1], "--thumbnail") == 0) return ParseThumbnail(argc, argv);
  Words w;
  if (std::string error = ReadWords(argc, argv, &w); !error.empty()) return UsageError(error);
  CommandLine line;
  if (w.help || w.version) {
    line.mode = w.help ? RunMode::Help : RunMode::Version;
    return line;
  }
  size_t numbers = 0;
  while (numbers < 2 && numbers < w.operands.size() && numbers < w.firstAfterDashes &&
         IsNumber(w.operands[numbers].c_str())) {
    if (numbers) line.numbers += ' ';
    line.numbers += w.operands[numbers++];
  }
  std::vector<std::string> files(w.operands.begin() + static_cast<std::ptrdiff_t>(numbers), w.operands.end());
  if (files.size() > 1) return UsageError("one drawing at a time: " + files[1] + " is one too many");
  if (!files.empty()) line.file = files[0];

  if (w.plot && w.exportTo) return UsageError("--plot and --export cannot be given together");
  if (w.script && (w.plot || w.exportTo))
    return UsageError(std::string("--script and ") + (w.plot ? "--plot" : "--export") + " cannot be given together");
  if ((w.fit || w.scale) && !w.plot) return UsageError("--fit and --scale go with --plot");
  if (w.scale && !ReadScale(w.scaleText, &line.scale))
    return UsageError("--scale needs a number of drawing units per inch greater than 0, not " + w.scaleText);
  line.scaleGiven = w.scale;
  line.fit = w.fit;
  if (w.exportTo && !FindExportFormat(w.exportFile))
    return UsageError("--export writes " + ExportExtensions() + " files, not " + w.exportFile);
  if (std::string error = ReadDpi(w, &line); !error.empty()) return UsageError(error);
  if (w.script) {
    line.mode = RunMode::Script;
    line.script = w.scriptFile;
  }
  if (w.plot || w.exportTo) {
    line.mode = w.plot ? RunMode::Plot : RunMode::Export;
    line.output = w.plot ? w.plotFile : w.exportFile;
    if (line.file.empty())
      return UsageError("the drawing to " + std::string(w.plot ? "plot" : "export") + " is missing");
  }
  return line;
}

std::string UsageText() {
  return "Usage: draftwright [BLOCKSIZE BLOCKS] [FILE]\n"
         "       draftwright [BLOCKSIZE BLOCKS] --plot OUT.pdf [--fit] [--scale UNITS_PER_INCH] FILE\n"
         "       draftwright [BLOCKSIZE BLOCKS] --export OUT [--dpi N] FILE\n"
         "       draftwright [BLOCKSIZE BLOCKS] --script FILE.scr [FILE]\n"
         "       draftwright --thumbnail SIZE FILE OUT.png\n"
         "       draftwright --help | --version\n"
         "\n"
         "Without --plot, --export or --script, opens the drawing window, with FILE in\n"
         "it when one is named. --plot, --export and --script need no display and show\n"
         "no window.\n"
         "FILE is a drawing (.DWG) or a DXF file (.DXF), which is imported.\n"
         "\n"
         "  BLOCKSIZE BLOCKS  the drawing store: the size of a block in bytes and the\n"
         "                    number of blocks; both or neither (51200 100)\n"
         "  --plot OUT.pdf    plot the drawing as File > Plot does, into the PDF file\n"
         "                    OUT.pdf, at the drawing's stored view and plot scale\n"
         "  --fit             fit the whole drawing to the page, centred, with a\n"
         "                    margin of 2 % of the printable area on each side\n"
         "  --scale U         plot at U drawing units per inch instead\n"
         "  --export OUT      write the drawing to OUT in the format its extension\n"
         "                    names (" +
         ExportExtensions() +
         ", any letter case)\n"
         "  --script FILE.scr run the commands of FILE.scr on FILE or a new drawing;\n"
         "                    nothing is saved that the script does not save\n"
         "  --dpi N           the pixels per plot inch of a .png image (150)\n"
         "  --thumbnail SIZE  write FILE fitted into a PNG image of SIZE pixels on its\n"
         "                    longer side, as a file manager's preview\n"
         "  --help            print this and exit\n"
         "  --version         print the version and exit\n"
         "\n"
         "Commands: the command line below the prompt bar and scripts take the same\n"
         "words, one command or answer a line, in any letter case: LINE (L), ARC (A),\n"
         "CIRCLE (C), POINT (PO), TEXT (T), SELECT, ERASE (E), ROTATE (RO), SCALE (SC),\n"
         "CUT, COPYCLIP, PASTE, CHANGE, LIST (LI), UNDO (U), REDO, ZOOM (Z) E|W|P|factor,\n"
         "PAN (P), REDRAW (R), NEW, OPEN path, SAVE, SAVEAS path, IMPORT path,\n"
         "EXPORT path, PLOT, SCRIPT path, COLOR r,g,b, LINETYPE name, LINEWIDTH n,\n"
         "TEXTHEIGHT h, TEXTANGLE deg, POINTTYPE n, POINTSIZE s, PLOTSCALE s,\n"
         "SNAP NONE|END|CENTER|POINT. A command's first answers may follow it on its\n"
         "line, separated by spaces; an answer with spaces goes in double quotes.\n"
         "\n"
         "Points at any point prompt:\n"
         "  x,y      absolute           @dx,dy   relative to the last point\n"
         "  @d<a     polar: distance d at a degrees counter-clockwise from +X\n"
         "  d        distance d toward the pointer (in a script along +X)\n"
         "Numbers take the profile's decimal sign; where it is a comma, x and y are\n"
         "separated by ';' (1,5;2,5).\n"
         "\n"
         "Scripts: one command or answer a line; ';' starts a comment; an empty line\n"
         "ends the running command (a line chain) or a selection. Select objects with\n"
         "ALL, W x1,y1 x2,y2, LAST or a point. The first line that fails stops the\n"
         "script: \"FILE.scr:LINE: message\" on standard error, exit status 1. Example:\n"
         "  ; a 100 x 50 rectangle and a circle in it, saved as plan.dwg\n"
         "  LINE 0,0 @100,0 @0,50 @-100,0 0,0\n"
         "\n"
         "  CIRCLE 50,25 20\n"
         "  SAVEAS plan.dwg\n"
         "\n"
         "Environment:\n"
         "  DRAFTWRIGHT_PROFILE  the profile file (number format, default printer);\n"
         "                       $XDG_CONFIG_HOME/draftwright/profile.ini when unset\n"
         "\n"
         "Exit status: 0 done, 1 failed (the message says why), 2 wrong usage.\n";
}

int OpenNamedDrawing(HWND window, const std::string& name) {
  if (HasExtension(name, ".dxf")) return DxfImportFile(window, name.c_str());
  return DwgOpenFile(window, name.c_str(), 1);
}

namespace {

// The batch forms work in a main window made as at start-up but never
// shown. False when it cannot be made or the store is refused.
bool StartHidden(const CommandLine& line) {
  return StartApplication(PlatformInstance(), 0, line.numbers.c_str(), SW_HIDE) && IsWindow(hMainWnd);
}

// Showing the window queues its first sizing, to which the view of the
// drawing opened next is fitted.
void DispatchQueued() {
  MSG msg{};
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

constexpr const char* PdfDriver = "pdf";

// With no screen to show it on, the view is the drawing's stored window
// itself, not that window widened to the proportions of the hidden one: the
// hidden window's view takes the stored window's proportions first.
void ViewStoredWindow() {
  double x1, y1, x2, y2;
  drawing->GetWindow(&x1, &y1, &x2, &y2);
  const double width = x2 - x1, height = y2 - y1;
  if (!(width > 0 && height > 0 && std::isfinite(width / height))) return;
  constexpr double Span = 30000;  // view units along the longer side
  const double across = width >= height ? Span : std::max(1.0, std::round(Span * width / height));
  const double up = width >= height ? std::max(1.0, std::round(Span * height / width)) : Span;
  HDC dc = GetDC(hMainWnd);
  SetCoordTrans(dc, static_cast<int>(across), static_cast<int>(up));
  ReleaseDC(hMainWnd, dc);
  SetWorldWindow(x1, y1, x2, y2);
}

// A folder of its own in the temporary folder for the plot, its name short
// and plain enough for the printer entry; empty when none can be made.
std::string TemporaryFolder() {
  std::string name = "/tmp/draftwright-XXXXXX";
  return mkdtemp(name.data()) ? name : std::string();
}

// Moves the finished plot to its place, replacing an older file only when
// all of it got there; false after telling the user.
bool MoveFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (!error) return true;
  // Another file system: a copy beside the target, renamed over it.
  std::string copy = to + ".XXXXXX";
  int fd = mkstemp(copy.data());
  if (fd >= 0) {
    close(fd);
    std::filesystem::copy_file(from, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) std::filesystem::rename(copy, to, error);
    if (!error) return true;
    std::remove(copy.c_str());
  }
  OkMessageBox(hMainWnd, "Cannot create file %s", PathShownText(to.c_str()).c_str());
  return false;
}

// A batch job keeps nothing in the drawing it read (an imported DXF counts
// as changed), so the close asks nothing.
void EndHidden() {
  SaveFlag = 0;
  if (IsWindow(hMainWnd)) SendMessage(hMainWnd, WM_CLOSE, 0, 0);
}

}  // namespace

int RunExport(const CommandLine& line) {
  ExportDpi = line.dpi;
  const ExportFormat* format = FindExportFormat(line.output);
  bool done = format && StartHidden(line) && OpenNamedDrawing(hMainWnd, line.file) &&
              format->write(hMainWnd, line.output.c_str(), drawing);
  EndHidden();
  return done ? ExitDone : ExitFailed;
}

int RunScriptJob(const CommandLine& line) {
  if (!StartHidden(line) || (!line.file.empty() && !OpenNamedDrawing(hMainWnd, line.file))) {
    EndHidden();
    return ExitFailed;
  }
  ViewStoredWindow();
  ScriptFailure failure;
  const bool done = RunScript(hMainWnd, line.script.c_str(), true, &failure);
  if (!done && failure.line > 0)
    std::fprintf(stderr, "%s:%d: %s\n", line.script.c_str(), failure.line, failure.message.c_str());
  else if (!done)
    std::fprintf(stderr, "%s: %s\n", line.script.c_str(), failure.message.c_str());
  EndHidden();
  return done ? ExitDone : ExitFailed;
}

namespace {

// The file manager names no store: a drawing too large for the default one
// gets one that holds it.
std::string StoreNumbersFor(const std::string& path) {
  unsigned int blockSize = DefaultBlockSize, blocks = 0;
  if (HasExtension(path, ".dxf") || !DwgStoreFor(path.c_str(), &blockSize, &blocks) || blocks <= DefaultBlockCount)
    return {};
  return std::to_string(blockSize) + " " + std::to_string(blocks);
}

}  // namespace

int RunThumbnail(const CommandLine& line) {
  CommandLine sized = line;
  sized.numbers = StoreNumbersFor(line.file);
  bool done = StartHidden(sized) && OpenNamedDrawing(hMainWnd, line.file) &&
              PngThumbnail(hMainWnd, line.output.c_str(), drawing, PlotScale, line.size);
  EndHidden();
  return done ? ExitDone : ExitFailed;
}

int RunPlot(const CommandLine& line) {
  if (!StartHidden(line) || !OpenNamedDrawing(hMainWnd, line.file)) {
    EndHidden();
    return ExitFailed;
  }
  ViewStoredWindow();
  if (line.scaleGiven) PlotScale = line.scale;
  // The printer entry of the profile holds a short name without spaces or
  // commas; the plot is made there and then takes OUT's place whole.
  const std::string folder = TemporaryFolder();
  bool done = false;
  if (folder.empty()) {
    OkMessageBox(hMainWnd, "Cannot create file %s", PathShownText(line.output.c_str()).c_str());
  } else {
    const std::string page = folder + "/plot.pdf";
    OverrideProfileString("windows", "device", ("Draftwright," + std::string(PdfDriver) + "," + page).c_str());
    done = PlotDrawing(hMainWnd, line.fit ? PlotFitsDrawing : 0) && MoveFile(page, line.output);
    std::filesystem::remove_all(folder);
  }
  EndHidden();
  return done ? ExitDone : ExitFailed;
}

namespace {

int RunBatch(const CommandLine& line) {
  switch (line.mode) {
    case RunMode::Plot: return RunPlot(line);
    case RunMode::Thumbnail: return RunThumbnail(line);
    case RunMode::Script: return RunScriptJob(line);
    default: return RunExport(line);
  }
}

}  // namespace

int DraftwrightMain(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  switch (line.mode) {
    case RunMode::Help: std::fputs(UsageText().c_str(), stdout); return ExitDone;
    case RunMode::Version: std::printf("%s\n%s", VersionText, LicenceText); return ExitDone;
    case RunMode::UsageError:
      std::fprintf(stderr, "draftwright: %s\n%s", line.error.c_str(), UsageText().c_str());
      return ExitUsage;
    case RunMode::Plot:
    case RunMode::Export:
    case RunMode::Script:
    case RunMode::Thumbnail:
      // Qt is given no words of the command line: they are file names.
      PlatformStartWithoutDisplay(1, argv, ProgramResources);
      return RunBatch(line);
    case RunMode::Window: break;
  }
  if (!PlatformStart(1, argv, ProgramResources)) {
    std::fprintf(stderr, "draftwright: no display to show the window on (--plot and --export need none)\n");
    return ExitFailed;
  }
  // A refused store has told the user and ends the program, as WinMain does.
  if (!StartApplication(PlatformInstance(), 0, line.numbers.c_str(), SW_SHOWNORMAL)) return 0;
  if (!line.file.empty() && IsWindow(hMainWnd)) {
    DispatchQueued();
    OpenNamedDrawing(hMainWnd, line.file);
  }
  return RunMessageLoop();
}
