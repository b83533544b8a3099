// The current drawing attributes, which new elements get, and the document
// and the little of the main window that the modules below the application
// also read.
#pragma once

#include "platform/types.h"

// Current drawing attributes: what new elements get. Angles in degrees.
extern COLORREF LineColor;
extern int LineType;
extern double LineWidth;
extern int NumFonts;
extern int CurrentFontIndex;
// The number of the layer new elements go on (Drawing::LayerForNew checks
// that the drawing has it).
extern int CurrentLayer;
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

// The document, the program's instance and main window, and the caption of
// its message boxes.
class Drawing;
extern Drawing* drawing;
extern HINSTANCE hInst;
extern HWND hMainWnd;
extern const char szCaption[];

// The two private messages that end or refresh the active point input. They
// reach an input handler only through DoCursor, never through the queue.
constexpr UINT WM_CANCELINPUT = WM_USER + 1;
constexpr UINT WM_INPUTREDRAWN = WM_USER + 2;

// Shows format, with string in place of its %s, in a message box owned by
// window, with the exclamation icon and an OK button.
void OkMessageBox(HWND window, const char* format, const char* string);
