// The document's life: a new drawing, opening, saving, importing and
// exporting one, plotting it, and the font new texts take. Every file is
// named by its path; the File commands and the batch forms of the command
// line both call these.
#pragma once

#include <string>

#include "platform/types.h"

// The drawing's file ("UNTITLED" until it has one) and the store's block
// size and count that every drawing is set up in.
extern char szFileName[257];
extern const char szDefName[];
extern unsigned int bsize;
extern unsigned int numb;

// File > New once the save question is answered: a new, empty drawing in
// the new drawing's view, with the font chosen for texts kept.
void NewDrawing(HWND window);
// A new, empty drawing "UNTITLED" in a store set up afresh; 0 when there is
// no store for it (the program has closed).
int NewFile(HWND window);
void SetWindowCaption(const char* fileName);
// Reads the drawing at path; 1 when it was read, 0 when an empty "UNTITLED"
// drawing (or a closed program) took its place. A file that would not read
// leaves the drawing as it was. refit shows the file's own view.
int DwgOpenFile(HWND window, const char* path, int refit);
// Reads the recovery copy at copy as Open does, as an unsaved drawing named
// name, so that Save writes name; 1 when it was read.
int DwgRecoverFile(HWND window, const char* copy, const char* name);
// Writes the drawing with its view to path and reads it back from there.
void DwgSaveFile(HWND window, const char* path);
// Reads the DXF file at path into a new drawing "UNTITLED", marked changed
// and fitted to its extents, and tells what was imported; a file that cannot
// be imported leaves the current drawing as it was. 1 when imported.
int DxfImportFile(HWND window, const char* path);
// Writes the current drawing to path as SVG or PNG when its extension is
// .SVG or .PNG (in any case), else as DXF; 1 when written, 0 after telling
// the user.
int ExportFile(HWND window, const char* path);
// Plots the drawing as File > Plot does once the scale is chosen, fitted
// to the page or not; 1 when it was plotted, 0 after telling the user it
// could not be.
int PlotDrawing(HWND window, int fit);

// The profile's face for new drawings ([Draftwright] NewDrawingFont):
// Liberation Sans while there is no entry; an empty entry keeps the system
// font, which does not scale with the view.
extern const char NewDrawingFontSection[];
extern const char NewDrawingFontKey[];
std::string NewDrawingFace();

// The font new texts take, in the drawing's font table.
int DwgAddFont(COLORREF color, int pointSize, LOGFONT* font);
int GetCurrentFont(LOGFONT* font);

// Whether path ends in extension (".SVG"), in any case.
bool HasExtension(const char* path, const char* extension);

// Discards the current drawing, as closing the program does.
void DiscardDrawing();

// The hourglass around long operations, in pairs.
extern HCURSOR hCursor;
void WaitCursor();
void RestoreCursor();
