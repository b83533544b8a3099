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

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
