// Start-up, the main window, the dispatch tables and the current drawing
// attributes.
#pragma once

#include "platform/types.h"

class Drawing;

// Current drawing attributes: what new elements get. Angles in degrees.
extern COLORREF LineColor;
extern int LineType;
extern double LineWidth;
extern int NumFonts;
extern int CurrentFontIndex;
extern double TextHgt;
extern COLORREF TextColor;
extern double TextAngle;
extern double TextOrient;
extern unsigned int TextJust;
extern COLORREF PointColor;
extern int PointType;
extern double PointSize;
extern int ESnapMode;
extern int SaveFlag;
extern double PlotScale;
extern int TTOnly;
extern int CursorInc;
extern int ReverseTextAngle;
extern COLORREF SelectColor;

// The document and the main window.
extern Drawing* drawing;
extern char szFileName[257];
extern char szTemp[257];
extern char szHelpFileName[257];
extern const char szCaption[];
extern const char szDefName[];
extern HINSTANCE hInst;
extern HWND hMainWnd;
extern HCURSOR hCursor;
extern unsigned int bsize;
extern unsigned int numb;

// The active input handler (null when no command collects points) and the
// two private messages that end or refresh it. They reach a handler only
// through DoCursor, never through the queue.
using InputHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern InputHandler SpcMouse;
constexpr UINT WM_CANCELINPUT = WM_USER + 1;
constexpr UINT WM_INPUTREDRAWN = WM_USER + 2;

// The accelerator table "DRWT" the message loop applies.
extern HACCEL hAccel;

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
// WinMain's two halves: everything up to the message loop (0 when the
// program cannot start), and the loop itself, returning the quit code.
int StartApplication(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
int RunMessageLoop();
// "%u %u": block size and block count, both or neither.
void ReadCommandLine(const char* commandLine);

int InitApplication(HINSTANCE instance);
int InitInstance(HINSTANCE instance);
LRESULT FRAMEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoInit(HWND window, int showCommand);

// Window-message handlers.
LRESULT DoSetFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoKillFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoInitMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Command handlers of the File, Edit and Help menus kept here.
LRESULT DoMenuNew(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuSave(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SaveIt(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPlot(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuExit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuUndo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
int DwgAddFont(COLORREF color, int pointSize, LOGFONT* font);
int GetCurrentFont(LOGFONT* font);

// The hourglass around long operations.
void WaitCursor();
void RestoreCursor();

// ===========================================================================
// Draw commands and the point-input options

// Taking one point for a command: TakePoint's results. POINT_ENDED and
// POINT_WAITING are what the command's handler returns.
constexpr int POINT_ENDED = 0;    // cancelled, or End in the coordinate dialog
constexpr int POINT_WAITING = 1;  // no point from this message
constexpr int POINT_TAKEN = 2;    // (x, y) holds the point in world coordinates
// A click (snapped when snapping is on) or a typed point (kept exactly).
int TakePoint(HWND window, UINT message, LPARAM lParam, double* x, double* y);

LRESULT DoMenuLine(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuArc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuCircle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPoint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuText(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuElemSnap(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuEnterCoords(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The draw commands' input handlers.
LRESULT LineElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ArcElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CircleElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PointElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TextElemInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
