// The commands behind the common dialogs.
#include "files/commdlg.h"

#include <strings.h>

#include <cstring>

#include "app/drwt.h"
#include "exchange/dxf_file.h"
#include "exchange/svg_file.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "render/print.h"
#include "resources/resources.h"

int BreakFlag = 0;

namespace {

// The file dialogs' filter pairs and the extension a typed name gets.
const char szFilter[] = "Drawing File (*.DWG)\0*.DWG\0All Files (*.*)\0*.*\0";
const char szDefExt[] = "DWG";

}  // namespace

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr DWORD FileBufferSize = 256;

constexpr char WhiteQuestion[] =
    "The color you selected maps to WHITE and\n will NOT be visible on the white background.\n\nUse it anyway?";

// The folder of the current drawing's file; null for a drawing without one.
const char* DrawingFolder() {
  static char folder[sizeof szFileName];
  const char* slash = std::strrchr(szFileName, '/');
  if (std::strcmp(szFileName, szDefName) == 0 || !slash) return nullptr;
  const size_t length = slash == szFileName ? 1 : static_cast<size_t>(slash - szFileName);
  std::memcpy(folder, szFileName, length);
  folder[length] = '\0';
  return folder;
}

// Every file dialog opens in the current drawing's folder.
OPENFILENAME FileRecord(HWND window, DWORD flags, const char* defaultExtension) {
  OPENFILENAME ofn = {};
  ofn.lpstrInitialDir = DrawingFolder();
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  ofn.lpstrFilter = szFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = szTemp;
  ofn.nMaxFile = FileBufferSize;
  ofn.Flags = flags;
  ofn.lpstrDefExt = defaultExtension;
  return ofn;
}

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

}  // namespace

LRESULT DoMenuOpen(HWND window, UINT, WPARAM, LPARAM) {
  if (!QuerySaveDrawing(window)) return 0;
  szTemp[0] = '\0';
  OPENFILENAME ofn = FileRecord(window, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, nullptr);
  if (GetOpenFileName(&ofn)) DwgOpenFile(window, 1);
  return 0;
}

LRESULT DoMenuSaveAs(HWND window, UINT, WPARAM, LPARAM) {
  std::strcpy(szTemp, szFileName);
  OPENFILENAME ofn =
      FileRecord(window, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE, szDefExt);
  if (GetSaveFileName(&ofn)) DwgSaveFile(window);
  return 0;
}

namespace {

const char szImportFilter[] = "DXF Drawing (*.DXF)\0*.DXF\0All Files (*.*)\0*.*\0";
// The export's file types, in the order of ExportTypes.
const char szExportFilter[] = "DXF Drawing (*.DXF)\0*.DXF\0SVG Image (*.SVG)\0*.SVG\0";
const char* const ExportTypes[] = {".DXF", ".SVG"};

bool HasExtension(const char* path, const char* extension) {
  const size_t n = std::strlen(path), e = std::strlen(extension);
  return n > e && strcasecmp(path + n - e, extension) == 0;
}

// The drawing's own name with the extension of the first export type, or
// nothing for a drawing without a name.
void ProposeExportName(char* path, size_t size) {
  path[0] = '\0';
  if (std::strcmp(szFileName, szDefName) == 0) return;
  std::snprintf(path, size, "%s", szFileName);
  char* dot = std::strrchr(path, '.');
  char* slash = std::strrchr(path, '/');
  if (dot && (!slash || dot > slash)) *dot = '\0';
  if (std::strlen(path) + 4 < size) std::strcat(path, ExportTypes[0]);
}

}  // namespace

LRESULT DoMenuImport(HWND window, UINT, WPARAM, LPARAM) {
  if (!QuerySaveDrawing(window)) return 0;
  char path[FileBufferSize + 1] = "";
  OPENFILENAME ofn = FileRecord(window, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, nullptr);
  ofn.lpstrFilter = szImportFilter;
  ofn.lpstrFile = path;
  ofn.lpstrTitle = "Import";
  if (GetOpenFileName(&ofn)) DxfImportFile(window, path);
  return 0;
}

LRESULT DoMenuExport(HWND window, UINT, WPARAM, LPARAM) {
  char path[FileBufferSize + 1];
  ProposeExportName(path, sizeof path);
  OPENFILENAME ofn = FileRecord(window, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, nullptr);
  ofn.lpstrFilter = szExportFilter;
  ofn.lpstrFile = path;
  ofn.lpstrTitle = "Export";
  if (!GetSaveFileName(&ofn)) return 0;
  // A name typed without a known extension gets the chosen type's.
  if (!HasExtension(path, ExportTypes[0]) && !HasExtension(path, ExportTypes[1])) {
    const char* extension = ExportTypes[ofn.nFilterIndex == 2 ? 1 : 0];
    if (std::strlen(path) + std::strlen(extension) >= sizeof path) return 0;
    std::strcat(path, extension);
  }
  ExportFile(window, path);
  return 0;
}

int ExportFile(HWND window, const char* path) {
  WaitCursor();
  const int written = HasExtension(path, ExportTypes[1]) ? SvgWrite(window, path, drawing, PlotScale)
                                                         : DxfWrite(window, path, drawing, DxfCurrentSettings());
  RestoreCursor();
  return written;
}

LRESULT DoMenuColor(HWND window, UINT, WPARAM command, LPARAM) {
  COLORREF* target = ColorOf(static_cast<UINT>(command));
  if (!target) return 0;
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
LRESULT DoMenuFont(HWND window, UINT, WPARAM, LPARAM) {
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
  return 0;
}
