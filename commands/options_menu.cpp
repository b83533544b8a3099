#include "commands/options_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/document.h"
#include "input/num_fmt.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/print.h"
#include "resources/resources.h"

int BreakFlag = 0;

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

constexpr char WhiteQuestion[] =
    "The color you selected maps to WHITE and\n will NOT be visible on the white background.\n\nUse it anyway?";

// The global a colour command sets; null for any other command.
COLORREF* ColorOf(UINT command) {
  switch (command) {
    case IDM_LINECOLOR: return &LineColor;
    case IDM_POINTCOLOR: return &PointColor;
    case IDM_SELECTCOLOR: return &SelectColor;
    default: return nullptr;
  }
}

// A colour the display shows as white cannot be seen on the background:
// it is used only when the user says so.
bool UseColor(HWND window, COLORREF color) {
  HDC dc = GetDC(window);
  const COLORREF shown = GetNearestColor(dc, color);
  ReleaseDC(window, dc);
  if ((shown & 0x00FFFFFF) != White) return true;
  return MessageBox(window, WhiteQuestion, szCaption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// A typed colour: red, green and blue from 0 to 255, separated as the x
// and y of a point are.
bool ReadTypedColor(const std::string& text, COLORREF* color) {
  const char separator = sDecChar == ',' ? ';' : ',';
  double parts[3];
  size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find(separator, from) : text.size();
    if (end == std::string::npos || !ReadTypedNumber(text.substr(from, end - from), &parts[i])) return false;
    if (parts[i] < 0 || parts[i] > 255 || parts[i] != static_cast<int>(parts[i])) return false;
    from = end + 1;
  }
  *color = RGB(static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]));
  return true;
}

}  // namespace

LRESULT DoMenuColor(HWND window, UINT, WPARAM command, LPARAM) {
  COLORREF* target = ColorOf(static_cast<UINT>(command));
  if (!target) return 0;
  // A colour typed by its numbers is meant as typed, white included.
  if (std::string typed; TakeTypedAnswer(&typed)) {
    BreakFlag = ReadTypedColor(typed, target) ? 0 : 1;
    if (BreakFlag) RefuseTypedAnswer("A colour is red, green and blue from 0 to 255, not " + typed);
    return 0;
  }
  // The custom colours start white on every call and are not kept.
  COLORREF custom[CustomColorCount];
  for (COLORREF& c : custom) c = White;
  CHOOSECOLOR cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = window;
  cc.rgbResult = *target;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
  if (!ChooseColor(&cc) || !UseColor(window, cc.rgbResult)) {
    BreakFlag = 1;
    return 0;
  }
  *target = cc.rgbResult;
  BreakFlag = 0;
  return 0;
}

// The font dialog lists the default printer's fonts too; the system beeps
// when there is no default printer.
int ChooseTextFont(HWND window) {
  const HDC printer = GetPrinterDC(TRUE);
  LOGFONT font;
  CHOOSEFONT cf = {};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = window;
  cf.hDC = printer;
  cf.lpLogFont = &font;
  cf.Flags = CF_BOTH | CF_EFFECTS | CF_FORCEFONTEXIST | CF_NOSIZESEL | (TTOnly ? CF_TTONLY : 0);
  if (GetCurrentFont(&font))
    cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  else
    std::memset(&font, 0, sizeof font);
  cf.rgbColors = TextColor;
  if (ChooseFont(&cf) && UseColor(window, cf.rgbColors)) {
    BreakFlag = 0;
    DwgAddFont(cf.rgbColors, cf.iPointSize, &font);
  } else {
    BreakFlag = 1;
  }
  if (printer) DeleteDC(printer);
  return !BreakFlag;
}

// Text Font... offers a face other than the one new drawings start with
// for them too; the profile keeps the answer.
LRESULT DoMenuFont(HWND window, UINT, WPARAM, LPARAM) {
  LOGFONT font;
  if (!ChooseTextFont(window) || !GetCurrentFont(&font) || font.lfFaceName == NewDrawingFace()) return 0;
  char question[LF_FACESIZE + 40];
  std::snprintf(question, sizeof question, "Use %s for new drawings?", font.lfFaceName);
  if (MessageBox(window, question, szCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
    WriteProfileString(NewDrawingFontSection, NewDrawingFontKey, font.lfFaceName);
  return 0;
}

LRESULT DoMenuElemSnap(HWND window, UINT, WPARAM, LPARAM) {
  if (!GetElemSnap(window, &ESnapMode)) return 0;
  // The pick-box cursor shows that clicked points snap.
  const HCURSOR cursor = ESnapMode == SnapNone ? LoadCursor(0, IDC_CROSS) : LoadCursor(hInst, "DRWTSEL");
  SetClassWord(window, GCW_HCURSOR, static_cast<WORD>(cursor));
  return 0;
}

LRESULT DoMenuEnterCoords(HWND window, UINT, WPARAM, LPARAM) {
  SendMessage(window, WM_RBUTTONDOWN, 0, 0);
  return 0;
}
