// Start-up, the main window, the dispatch tables and the commands kept
// with them. The current attributes the whole program reads are in
// app/attributes.h.
#pragma once

#include "model/attributes.h"
#include "platform/types.h"

class Drawing;

// The document and the main window.
extern char szFileName[257];
extern char szTemp[257];
extern char szHelpFileName[257];
extern const char szDefName[];
extern HCURSOR hCursor;
extern unsigned int bsize;
extern unsigned int numb;

// The active input handler (null when no command collects points). The
// messages that end or refresh it are in app/attributes.h.
using InputHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern InputHandler SpcMouse;

// The accelerator table "DRWT" the message loop applies.
extern HACCEL hAccel;

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
// Everything of WinMain up to the message loop; 0 when the program cannot
// start.
int StartApplication(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
// The message loop; returns the quit code.
int RunMessageLoop();
// "%u %u": block size and block count, both or neither.
void ReadCommandLine(const char* commandLine);

// Passes a window message to the active input handler.
LRESULT DoCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT DoMenuNew(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSave(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// DoMenuSave under the name the file dialogs use.
LRESULT SaveIt(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Asks "Save current drawing?" when the drawing has unsaved changes.
// Returns 1 when the command may go on (No, nothing to save, or Yes and the
// drawing was saved) and 0 when it must be abandoned (Cancel, a failed box,
// or Yes and the save did not happen).
int QuerySaveDrawing(HWND window);

// The document.
int NewFile(HWND window);
void SetWindowCaption(const char* fileName);
// Reads the file named in szTemp; 1 when it was read, 0 when an empty
// "UNTITLED" drawing (or a closed program) took its place.
int DwgOpenFile(HWND window, int refit);
void DwgSaveFile(HWND window);
// Reads the DXF file at path into a new drawing "UNTITLED", marked changed
// and fitted to its extents, and tells what was imported; a file that cannot
// be imported leaves the current drawing as it was. 1 when imported.
int DxfImportFile(HWND window, const char* path);
int DwgAddFont(COLORREF color, int pointSize, LOGFONT* font);
int GetCurrentFont(LOGFONT* font);

// Plots the drawing as File > Plot does once the scale is chosen, fitted
// to the page or not; 1 when it was plotted, 0 after telling the user it
// could not be.
int PlotDrawing(HWND window, int fit);

// The hourglass around long operations, in pairs.
void WaitCursor();
void RestoreCursor();

// The draw commands' input handlers.
LRESULT LineElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ArcElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CircleElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PointElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TextElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The input handlers of Zoom Window (a box) and Pan (a line from a point to
// where it moves).
LRESULT ZoomWindowInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PanInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ===========================================================================
// Edit commands

// The edit commands' input handlers. Select, Cut and Copy end after one
// point; Paste, Rotate and Scale stay for further points.
LRESULT SelectInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CutInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CopyInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PasteInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RotateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScaleInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The last rotation angle (degrees) and scale factor, proposed again.
extern double RotationAngle;
extern double ScaleFactor;
