// Placeholder until the application shell lands.
#include "app/drwt.h"

COLORREF LineColor = 0;
int LineType = 0;
double LineWidth = 0.0;
int NumFonts = 0;
int CurrentFontIndex = -1;
double TextHgt = 0.2;
COLORREF TextColor = 0;
double TextAngle = 0.0;
double TextOrient = 0.0;
unsigned int TextJust = 0;
COLORREF PointColor = 0;
int PointType = 0;
double PointSize = 2.0;
int ESnapMode = 101;
int SaveFlag = 0;
double PlotScale = 100.0;
int TTOnly = 1;
int CursorInc = 5;
int ReverseTextAngle = 0;
COLORREF SelectColor = 0x00C0C0C0;

Drawing* drawing = nullptr;
char szFileName[257] = "UNTITLED";
char szTemp[257] = "";
char szHelpFileName[257] = "";
const char szCaption[] = "Draftwright";
const char szDefName[] = "UNTITLED";
HINSTANCE hInst = 0;
HWND hMainWnd = 0;
HCURSOR hCursor = 0;
unsigned int bsize = 51200;
unsigned int numb = 100;

int WinMain(HINSTANCE, HINSTANCE, const char*, int) { return 0; }
