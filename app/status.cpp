/*
 * Draws a fixed-pitch text panel in a child window and turns clicks on its switches into commands.
 * InitStatus must succeed before the drawing calls, since they take their device context from
 * hStatusWnd; SizeStatus then fixes the geometry that repainting and StatusClick share.
 * RepaintStatus lays down background and labels, then UpdateStatus writes values and switches over
 * them. UpdateXYStatus writes the pointer's position and ends in UpdateStatus too, so the other
 * values are refreshed with it.
 */
#include "app/status.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "input/num_fmt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_aids.h"
#include "model/mem_mgr.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "resources/resources.h"

HWND hStatusWnd = 0;

namespace {

constexpr COLORREF PANEL_COLOR = 0x00FFFF00;  // cyan
constexpr DWORD FRAME_STYLE = 0x50000007;     // child, visible, black frame
constexpr int STATUS_ID = 101;
constexpr int PANEL_CHARS = 14;

int panelLeft = 0;
int panelWidth = 0;
int panelHeight = 0;
char szX[NUMSTR_SIZE];
char szY[NUMSTR_SIZE];

const char* const labels[] = {"X:", "Y:", "Memory:", "Element Snap:", "# of Fonts:", "Layer:"};
constexpr int LabelCount = static_cast<int>(sizeof labels / sizeof labels[0]);

// A device context on the panel with the fixed-pitch font selected, and
// that font's cell: rows are h apart, texts start at x = w.
struct PanelDC {
  // Must stay declared before oldFont: members are initialised in declaration order, and
  // SelectObject needs the context that GetDC has just returned.
  HDC dc;
  HGDIOBJ oldFont;
  int w;
  int h;
  PanelDC() : dc(GetDC(hStatusWnd)), oldFont(SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT))) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    w = metrics.tmMaxCharWidth;
    h = metrics.tmHeight;
  }
  ~PanelDC() {
    SelectObject(dc, oldFont);
    ReleaseDC(hStatusWnd, dc);
  }
  void Row(int row, const char* text) { TextOut(dc, w, row * h, text, static_cast<int>(std::strlen(text))); }
  // Values overwrite the previous ones: opaque, in the panel's colour.
  void Value(int row, const char* text) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, PANEL_COLOR);
    Row(row, text);
  }
};

int CharWidth() { return PanelDC().w; }

// The switches of the aids to precise pointing, two to a row below the
// other rows: a click on one sends its command. Those on show in black,
// the others in grey.
struct AidSwitch {
  const char* name;
  int row, column;  // in character cells
  UINT command;
  bool (*on)();
};
// Rows 12 and 13 follow the last value row, 11; column 6 leaves one blank cell after the five
// letters of ORTHO.
const AidSwitch switches[] = {
    {"SNAP", 12, 0, IDM_TOGGLESNAPS, [] { return Aids.snapsOn; }},
    {"GRID", 12, 6, IDM_TOGGLEGRID, [] { return Aids.gridShown; }},
    {"ORTHO", 13, 0, IDM_TOGGLEORTHO, [] { return Aids.ortho; }},
    {"POLAR", 13, 6, IDM_TOGGLEPOLAR, [] { return Aids.polar; }},
};
constexpr COLORREF OFF_COLOR = 0x00808080;

void ShowSwitches(PanelDC& panel) {
  SetBkMode(panel.dc, OPAQUE);
  SetBkColor(panel.dc, PANEL_COLOR);
  for (const AidSwitch& s : switches) {
    const COLORREF old = SetTextColor(panel.dc, s.on() ? 0 : OFF_COLOR);
    TextOut(panel.dc, panel.w * (1 + s.column), s.row * panel.h, s.name, static_cast<int>(std::strlen(s.name)));
    SetTextColor(panel.dc, old);
  }
}

}  // namespace

const char* SnapModeName(int mode) {
  switch (mode) {
    case SnapEnd: return "END";
    case SnapCenter: return "CENTER";
    case SnapPoint: return "POINT";
    default: return "NONE";
  }
}

// The limit shrinks as decimals grow: with 2 decimals it is 10^8, so 99999999 goes on to NumToStr
// and 100000000 becomes OUT OF RANGE, whose 12 characters exactly fill STATUS_FIELD.
void FormatStatusCoord(double value, char* text) {
  // The panel has room for 10 digits in all, decimals included.
  bool fits = value / std::pow(10.0, 10 - GetNumDec()) < 1.0;
  if (!fits || !NumToStr(value, text)) std::strcpy(text, "OUT OF RANGE");
  strprepad(text, STATUS_FIELD);
}

void FormatStatusMemory(char* text) { std::snprintf(text, 32, "%*lu", STATUS_FIELD, FreeStoreBytes()); }

void FormatStatusLayer(char* text) {
  char name[MaxLayerName + 1] = "0";
  if (drawing) drawing->LayerName(drawing->LayerForNew(), name);
  // The first STATUS_FIELD is the minimum width and the second the maximum, so short names are
  // padded and long ones cut.
  std::snprintf(text, 32, "%*.*s", STATUS_FIELD, STATUS_FIELD, name);
}

int InitStatus(HWND window) {
  hStatusWnd =
      CreateWindow("static", "", FRAME_STYLE, 0, 0, 0, 0, window, static_cast<HMENU>(STATUS_ID), hInst, nullptr);
  return hStatusWnd != 0;
}

// With 8-pixel characters the panel takes 14 * 8 = 112 pixels, so a *width of 800 puts its left
// edge at 688 and hands 688 back.
void SizeStatus(int* width, int* height) {
  panelWidth = PANEL_CHARS * CharWidth();
  panelHeight = *height;
  panelLeft = *width - panelWidth;
  MoveWindow(hStatusWnd, panelLeft, 0, panelWidth, panelHeight, TRUE);
  *width -= panelWidth;
  RepaintStatus();
}

void RepaintStatus() {
  {
    PanelDC panel;
    HBRUSH brush = CreateSolidBrush(PANEL_COLOR);
    HGDIOBJ oldBrush = SelectObject(panel.dc, brush);
    Rectangle(panel.dc, 0, 0, panelWidth, panelHeight);
    SelectObject(panel.dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(panel.dc, TRANSPARENT);
    // Labels take the even rows 0 to 10, leaving the odd rows 1 to 11 for the values.
    for (int i = 0; i < LabelCount; ++i) panel.Row(2 * i, labels[i]);
  }
  UpdateStatus();
}

void UpdateStatus() {
  char memory[32], snap[32], fonts[32], layer[32];
  FormatStatusMemory(memory);
  FormatStatusLayer(layer);
  std::snprintf(snap, sizeof snap, "%*.*s", STATUS_FIELD, STATUS_FIELD, SnapModeName(ESnapMode));
  std::snprintf(fonts, sizeof fonts, "%*d", 5, NumFonts);
  PanelDC panel;
  panel.Value(5, memory);
  panel.Value(7, snap);
  panel.Value(9, fonts);
  panel.Value(11, layer);
  ShowSwitches(panel);
}

// x is in the main window's coordinates, hence panelLeft; y needs no offset because the panel
// starts at 0. With 8 by 16 cells and panelLeft 688, GRID covers x 744 to 775 and y 192 to 207. A
// click elsewhere on the panel returns false.
bool StatusClick(HWND window, int x, int y) {
  if (x < panelLeft || x >= panelLeft + panelWidth) return false;
  PanelDC panel;
  for (const AidSwitch& s : switches) {
    const int left = panelLeft + panel.w * (1 + s.column);
    const int right = left + panel.w * static_cast<int>(std::strlen(s.name));
    if (x >= left && x < right && y >= s.row * panel.h && y < (s.row + 1) * panel.h) {
      SendMessage(window, WM_COMMAND, s.command, 0);
      return true;
    }
  }
  return false;
}

void UpdateXYStatus(double x, double y) {
  FormatStatusCoord(x, szX);
  FormatStatusCoord(y, szY);
  {
    PanelDC panel;
    panel.Value(1, szX);
    panel.Value(3, szY);
  }
  UpdateStatus();
}
