#include "model/attributes.h"

#include <cstdio>
#include <cstring>

#include "model/drawing.h"
#include "platform/user.h"

COLORREF LineColor = 0;
int LineType = 0;
double LineWidth = 0.0;
int NumFonts = 0;
int CurrentFontIndex = -1;
int CurrentLayer = 0;
double TextHgt = 0.2;
COLORREF TextColor = 0;
double TextAngle = 0.0;
double TextOrient = 0.0;
unsigned int TextJust = 0;
COLORREF PointColor = 0;
int PointType = 0;
double PointSize = 2.0;
int ESnapMode = SnapNone;
int SaveFlag = 0;
double PlotScale = 100.0;
int TTOnly = 1;
int CursorInc = 5;
int ReverseTextAngle = 0;
COLORREF SelectColor = 0x00C0C0C0;

Drawing* drawing = nullptr;
const char szCaption[] = "Draftwright";
HINSTANCE hInst = 0;
HWND hMainWnd = 0;

namespace {

// The longest text a message box shows, terminator included.
constexpr size_t MessageBoxTextSize = 200;

}  // namespace

// A message that does not fit is cut before the character that would
// cross the limit, never inside it.
void OkMessageBox(HWND window, const char* format, const char* string) {
  char full[MessageBoxTextSize + 260];
  std::snprintf(full, sizeof full, format, string);
  size_t end = MessageBoxTextSize - 1;
  if (std::strlen(full) > end) {
    while (end > 0 && (static_cast<unsigned char>(full[end]) & 0xC0) == 0x80) --end;
    full[end] = '\0';
  }
  MessageBox(window, full, szCaption, MB_OK | MB_ICONEXCLAMATION);
}
