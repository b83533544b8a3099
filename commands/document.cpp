#include "commands/document.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "commands/recent.h"
#include "commands/recovery.h"
#include "exchange/dxf_file.h"
#include "exchange/png_file.h"
#include "exchange/svg_file.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/fileio.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/win_gdi.h"

char szFileName[257] = "UNTITLED";
const char szDefName[] = "UNTITLED";
HCURSOR hCursor = 0;
unsigned int bsize = 51200;
unsigned int numb = 100;

// Discards the current drawing: its selection, undo groups, tables and
// figures, then the object itself. Its storage goes with the next InitMem.
// Its recovery copy goes with it.
void DiscardDrawing() {
  ForgetRecoveryCopy();
  delete drawing;
  drawing = nullptr;
}

bool HasExtension(const char* path, const char* extension) {
  const size_t n = std::strlen(path), e = std::strlen(extension);
  return n > e && strcasecmp(path + n - e, extension) == 0;
}

namespace {

// Reads the drawing at path as DwgOpenFile does and names it name.
int OpenDrawingAs(HWND window, const char* path, const char* name, int refit);

// Puts a new, empty Drawing object in place of the current one. Its groups
// are made only after the store has been reset.
void ReplaceDrawing() {
  DiscardDrawing();
  drawing = new Drawing();
}

// Finds the font in the drawing's table, or adds it there, and makes it the
// one new texts take.
// 0, keeping the current font, when every index is in use (after saying
// so). Past the last index the free ones are taken again, lowest first.
int MakeFontCurrent(const LOGFONT* font) {
  const int next = drawing->NextFontIndex(NumFonts);
  int index = next;
  if (drawing->AddFontTable(&index, font) == 1) {
    if (index == NumFonts) ++NumFonts;
  } else if (next < 0 && index < 0) {
    MessageBox(hMainWnd, "All 32767 fonts of the drawing are in use.", szCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  CurrentFontIndex = index;
  return 1;
}

// The font chosen for new texts is the user's, like the colours: it outlives
// the drawing whose table holds it and goes into the next drawing's table.
// The face a new drawing starts with is no choice of the user's: it stays
// with that drawing, and a drawing opened after it keeps its own fonts.
struct ChosenFont {
  int chosen;
  LOGFONT font;
};
bool UserChoseFont = false;

ChosenFont TakeChosenFont() {
  ChosenFont chosen{};
  chosen.chosen = UserChoseFont && drawing && GetCurrentFont(&chosen.font);
  return chosen;
}

// The reload after a save finds the font at the index it had, the file
// holding the same table in the same order.
void KeepChosenFont(const ChosenFont& chosen) {
  if (chosen.chosen) MakeFontCurrent(&chosen.font);
}

// Sets the memory store up afresh for the next drawing. When it cannot be
// (the memory manager has told the user why), the program closes: the old
// drawing is gone already, so the close asks nothing. Returns 0 then, and
// the caller must leave the drawing and the window alone.
int ResetStore(HWND window) {
  if (InitMem(bsize, numb)) return 1;
  SaveFlag = 0;
  SendMessage(window, WM_CLOSE, 0, 0);
  return 0;
}

// Shows the drawing's own window (a new drawing's, or the one its file
// stored) and has the whole window repainted.
void FitViewToDrawing(HWND window) {
  if (drawing) {
    double xmin, ymin, xmax, ymax;
    drawing->GetWindow(&xmin, &ymin, &xmax, &ymax);
    // A stored window that cannot be shown gives way to the extents.
    if (!SetWorldWindow(xmin, ymin, xmax, ymax)) ZoomExtents(window, drawing);
  }
  InvalidateRect(window, nullptr, TRUE);
}

// The profile's face for new drawings, while no font has been chosen.
ChosenFont NewDrawingFont() {
  ChosenFont chosen{};
  const std::string face = NewDrawingFace();
  std::snprintf(chosen.font.lfFaceName, sizeof chosen.font.lfFaceName, "%s", face.c_str());
  chosen.font.lfWeight = FW_NORMAL;
  chosen.chosen = !face.empty();
  return chosen;
}

}  // namespace

const char NewDrawingFontSection[] = "Draftwright";
const char NewDrawingFontKey[] = "NewDrawingFont";

std::string NewDrawingFace() {
  char face[LF_FACESIZE];
  GetProfileString(NewDrawingFontSection, NewDrawingFontKey, "Liberation Sans", face, sizeof face);
  return face;
}

void NewDrawing(HWND window) {
  const ChosenFont font = TakeChosenFont();
  ReplaceDrawing();
  NewFile(window);
  if (!drawing) return;  // the program has closed
  KeepChosenFont(font.chosen ? font : NewDrawingFont());
  FitViewToDrawing(window);
}

int NewFile(HWND window) {
  if (!ResetStore(window)) return 0;
  std::strcpy(szFileName, szDefName);
  SetWindowCaption(szFileName);
  drawing->AddTable("FONT");
  NumFonts = 0;
  CurrentFontIndex = -1;
  CurrentLayer = 0;
  const int result = drawing->AddFigure("MAIN");
  SaveFlag = 0;
  return result;
}

void SetWindowCaption(const char* fileName) {
  char caption[300];
  std::snprintf(caption, sizeof caption, "%s - %s", szCaption, PathShownText(fileName).c_str());
  SetWindowText(hMainWnd, caption);
}

// Writes the drawing with its view, then reads the file back so that the
// drawing in memory is what the file holds: no deleted elements, no undo.
void DwgSaveFile(HWND window, const char* path) {
  WaitCursor();
  double xmin, ymin, xmax, ymax;
  GetWorldWindow(&xmin, &ymin, &xmax, &ymax);
  drawing->SetWindow(xmin, ymin, xmax, ymax);
  const int written = DwgWrite(window, path, drawing);
  RestoreCursor();
  if (written) DwgOpenFile(window, path, 0);
}

int DwgOpenFile(HWND window, const char* path, int refit) { return OpenDrawingAs(window, path, path, refit); }

int DwgRecoverFile(HWND window, const char* copy, const char* name) {
  if (!OpenDrawingAs(window, copy, name, 1)) return 0;
  SaveFlag = 1;
  return 1;
}

namespace {

int OpenDrawingAs(HWND window, const char* path, const char* name, int refit) {
  // The path or the name may be szFileName itself, which the read replaces.
  char opened[sizeof szFileName], named[sizeof szFileName];
  if (std::strlen(path) >= sizeof opened || std::strlen(name) >= sizeof named) {
    OkMessageBox(window, "Cannot open file %s", PathShownText(path).c_str());
    return 0;
  }
  std::strcpy(opened, path);
  std::strcpy(named, name);
  WaitCursor();
  // A file that would not read leaves the drawing open as it was.
  if (!DwgCheck(window, opened)) {
    RestoreCursor();
    return 0;
  }
  const ChosenFont font = TakeChosenFont();
  ReplaceDrawing();
  if (!ResetStore(window)) {  // the program has closed
    RestoreCursor();
    return 0;
  }
  NumFonts = 0;
  CurrentFontIndex = -1;
  int read = DwgRead(window, opened, drawing);
  if (read) {
    std::strcpy(szFileName, named);
    SetWindowCaption(szFileName);
    // A recovered drawing that never had a file has no place in the list.
    if (std::strcmp(opened, named) == 0 || std::strcmp(named, szDefName) != 0) RememberRecentFile(window, szFileName);
  } else {
    ReplaceDrawing();
    NewFile(window);
    // The store the failed read filled is gone; its memory goes back to
    // the system rather than staying with the process.
    GlobalCompact(0);
  }
  if (drawing) KeepChosenFont(font);
  if (refit) FitViewToDrawing(window);
  if (refit) CurrentLayer = 0;  // another drawing; the reload after a save keeps it
  SaveFlag = 0;
  RestoreCursor();
  return read;
}

}  // namespace

int DxfImportFile(HWND window, const char* path) {
  WaitCursor();
  DxfImport import;
  DxfSettings settings = DxfCurrentSettings();
  settings.storeBlockSize = bsize;
  settings.storeBlocks = numb;
  const int read = DxfRead(window, path, settings, &import);
  const int fits = read && DxfFitsStore(import, bsize, numb);
  if (read && !fits)
    OkMessageBox(window, "The drawing in %s needs more memory than the program was started with.",
                 PathShownText(path).c_str());
  if (!fits) {
    RestoreCursor();
    return 0;
  }
  const ChosenFont font = TakeChosenFont();
  ReplaceDrawing();
  if (!NewFile(window)) {  // the program has closed
    RestoreCursor();
    return 0;
  }
  const int built = DxfBuild(import, drawing, &NumFonts);
  if (built) {
    SaveFlag = 1;  // nothing but Save As keeps it, so the DXF is never overwritten
  } else {
    ReplaceDrawing();
    NewFile(window);
  }
  if (drawing) KeepChosenFont(font);
  FitViewToDrawing(window);
  RestoreCursor();
  if (built) MessageBox(window, DxfImportSummary(import).c_str(), szCaption, MB_OK | MB_ICONINFORMATION);
  return built;
}

int DwgAddFont(COLORREF color, int pointSize, LOGFONT* font) {
  TextColor = color;
  TextHgt = pointSize / 720.0;
  // The size and angles are set when the text is drawn.
  font->lfHeight = font->lfWidth = font->lfEscapement = font->lfOrientation = 0;
  UserChoseFont = true;
  return MakeFontCurrent(font);
}

int GetCurrentFont(LOGFONT* font) {
  if (CurrentFontIndex == -1) return 0;
  return drawing->GetFont(CurrentFontIndex, font);
}

int PlotDrawing(HWND window, int fit) {
  if (!DwgPlot(window, drawing, fit)) return 1;
  MessageBox(window, "Could not plot drawing", szCaption, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void WaitCursor() { hCursor = SetCursor(LoadCursor(0, IDC_WAIT)); }
void RestoreCursor() { SetCursor(hCursor); }

int ExportFile(HWND window, const char* path) {
  WaitCursor();
  const int written = HasExtension(path, ".SVG")   ? SvgWrite(window, path, drawing, PlotScale)
                      : HasExtension(path, ".PNG") ? PngWrite(window, path, drawing, PlotScale, DefaultImageDpi)
                                                   : DxfWrite(window, path, drawing, DxfCurrentSettings());
  RestoreCursor();
  return written;
}
