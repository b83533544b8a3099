#include "commands/file_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "commands/document.h"
#include "commands/script_file.h"
#include "exchange/image_page.h"
#include "input/print_setup.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/printers.h"
#include "platform/user.h"
#include "render/print.h"
#include "resources/resources.h"

char szTemp[257] = "";

namespace {

// The file dialogs' filter pairs and the extension a typed name gets.
const char szFilter[] = "Drawing File (*.DWG)\0*.DWG\0All Files (*.*)\0*.*\0";
const char szDefExt[] = "DWG";

constexpr DWORD FileBufferSize = 256;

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

}  // namespace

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

// The file dialog's answer: a file name typed for the command, or the
// user's choice in the dialog.
BOOL AskFileName(OPENFILENAME* ofn, bool save) {
  std::string typed;
  if (!TakeTypedAnswer(&typed)) return save ? GetSaveFileName(ofn) : GetOpenFileName(ofn);
  if (typed.size() >= ofn->nMaxFile) {
    RefuseTypedAnswer("The file name is too long: " + typed);
    return FALSE;
  }
  std::strcpy(ofn->lpstrFile, typed.c_str());
  return TRUE;
}

int QuerySaveDrawing(HWND window) {
  if (!SaveFlag) return 1;
  switch (MessageBox(window, "Save current drawing?", szCaption, MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES:
      DoMenuSave(window, WM_COMMAND, IDM_SAVE, 0);
      // A cancelled Save As or a failed write leaves the changes unsaved.
      return SaveFlag ? 0 : 1;
    case IDNO: return 1;
    default: return 0;
  }
}

LRESULT DoMenuNew(HWND window, UINT, WPARAM, LPARAM) {
  if (QuerySaveDrawing(window)) NewDrawing(window);
  return 0;
}

LRESULT DoMenuSave(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::strcmp(szFileName, szDefName) == 0) return DoMenuSaveAs(window, message, wParam, lParam);
  DwgSaveFile(window, szFileName);
  return 0;
}

LRESULT SaveIt(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DoMenuSave(window, message, wParam, lParam);
}

LRESULT DoMenuExit(HWND window, UINT, WPARAM, LPARAM) {
  SendMessage(window, WM_CLOSE, 0, 0);
  return 0;
}

namespace {

// How many times the page the drawing is at the plot scale, along its
// side that is cut off most; 0 when it fits or there is no printer to ask.
double TimesThePage() {
  double x1, y1, x2, y2;
  if (!DrawnExtents(drawing, PlotScale, &x1, &y1, &x2, &y2)) return 0;
  const HDC printer = GetPrinterDC();
  if (!printer) return 0;
  const double pageW =
      static_cast<double>(GetDeviceCaps(printer, HORZRES)) / GetDeviceCaps(printer, LOGPIXELSX) * PlotScale;
  const double pageH =
      static_cast<double>(GetDeviceCaps(printer, VERTRES)) / GetDeviceCaps(printer, LOGPIXELSY) * PlotScale;
  DeleteDC(printer);
  const double times = std::max((x2 - x1) / pageW, (y2 - y1) / pageH);
  return times > 1 && std::isfinite(times) ? times : 0;
}

// A scaled plot of a drawing larger than the page goes ahead only when the
// user agrees to the part that fits.
bool PlotThePartThatFits(HWND window) {
  const double times = TimesThePage();
  if (times == 0) return true;
  char question[160];
  // Rounded up, so that a drawing just larger than the page is not "1.0 times" it.
  std::snprintf(question, sizeof question, "The drawing is %.1f times the page at this scale. Plot the part that fits?",
                std::ceil(std::min(times, 1e9) * 10) / 10);
  return MessageBox(window, question, szCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

LRESULT DoMenuPlot(HWND window, UINT, WPARAM, LPARAM) {
  const int answer = GetPlotScale(window, 1, &PlotScale);
  if (answer == IDCANCEL) return 0;
  if (answer != IDFITTOPAGE && !PlotThePartThatFits(window)) return 0;
  PlotDrawing(window, answer == IDFITTOPAGE);
  return 0;
}

LRESULT DoMenuOpen(HWND window, UINT, WPARAM, LPARAM) {
  if (!QuerySaveDrawing(window)) return 0;
  szTemp[0] = '\0';
  OPENFILENAME ofn = FileRecord(window, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, nullptr);
  if (AskFileName(&ofn, false)) DwgOpenFile(window, szTemp, 1);
  return 0;
}

LRESULT DoMenuSaveAs(HWND window, UINT, WPARAM, LPARAM) {
  std::strcpy(szTemp, szFileName);
  OPENFILENAME ofn =
      FileRecord(window, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE, szDefExt);
  if (AskFileName(&ofn, true)) DwgSaveFile(window, szTemp);
  return 0;
}

namespace {

const char szImportFilter[] = "DXF Drawing (*.DXF)\0*.DXF\0All Files (*.*)\0*.*\0";
// The export's file types, in the order of ExportTypes.
const char szExportFilter[] = "DXF Drawing (*.DXF)\0*.DXF\0SVG Image (*.SVG)\0*.SVG\0PNG Image (*.PNG)\0*.PNG\0";
const char* const ExportTypes[] = {".DXF", ".SVG", ".PNG"};

// The export type of a name's extension, or nullptr.
const char* ExportTypeOf(const char* path) {
  for (const char* type : ExportTypes)
    if (HasExtension(path, type)) return type;
  return nullptr;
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
  if (AskFileName(&ofn, false)) DxfImportFile(window, path);
  return 0;
}

LRESULT DoMenuExport(HWND window, UINT, WPARAM, LPARAM) {
  char path[FileBufferSize + 1];
  ProposeExportName(path, sizeof path);
  OPENFILENAME ofn = FileRecord(window, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, nullptr);
  ofn.lpstrFilter = szExportFilter;
  ofn.lpstrFile = path;
  ofn.lpstrTitle = "Export";
  if (!AskFileName(&ofn, true)) return 0;
  // A name typed without a known extension gets the chosen type's.
  if (!ExportTypeOf(path)) {
    const size_t type = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= std::size(ExportTypes) ? ofn.nFilterIndex - 1 : 0;
    const char* extension = ExportTypes[type];
    if (std::strlen(path) + std::strlen(extension) >= sizeof path) return 0;
    std::strcat(path, extension);
  }
  ExportFile(window, path);
  return 0;
}

namespace {
const char szScriptFilter[] = "Script (*.SCR)\0*.SCR\0All Files (*.*)\0*.*\0";
}  // namespace

LRESULT DoMenuRunScript(HWND window, UINT, WPARAM, LPARAM) {
  char path[FileBufferSize + 1] = "";
  OPENFILENAME ofn = FileRecord(window, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, nullptr);
  ofn.lpstrFilter = szScriptFilter;
  ofn.lpstrFile = path;
  ofn.lpstrTitle = "Run Script";
  if (AskFileName(&ofn, false)) RunScriptInWindow(window, path);
  return 0;
}

namespace {

constexpr const char* PdfDriver = "pdf";
constexpr const char* CupsDriver = "cups";

// The profile's printer entry as device, driver and port; the port of the
// pdf driver is all of the entry after its second comma.
struct PrinterEntry {
  std::string device, driver, port;
};
PrinterEntry ReadPrinterEntry() {
  char entry[4352] = "";
  GetProfileString("windows", "device", "", entry, sizeof entry);
  const std::string text = entry;
  const size_t first = text.find(','), second = first == std::string::npos ? first : text.find(',', first + 1);
  if (second == std::string::npos) return {};
  return {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// What the entry chooses among the queues: a queue it names, a PDF file, or
// with no entry the default queue.
int ChoiceOfEntry(const PrinterEntry& entry, const std::vector<std::string>& queues, const std::string& defaultQueue) {
  const std::string& queue = entry.driver.empty() ? defaultQueue : entry.driver == CupsDriver ? entry.port : "";
  const auto found = std::find(queues.begin(), queues.end(), queue);
  return found == queues.end() ? PdfFileChoice : static_cast<int>(found - queues.begin());
}

// Asks for the PDF file plots go to, proposing the one the entry names; an
// empty name when the user cancels.
std::string AskForPdfFile(HWND window, const PrinterEntry& entry) {
  static const char filter[] = "PDF File (*.PDF)\0*.PDF\0";
  char path[FileBufferSize + 1] = "";
  if (entry.driver == PdfDriver) std::snprintf(path, sizeof path, "%s", entry.port.c_str());
  OPENFILENAME ofn = FileRecord(window, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE, "pdf");
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = path;
  ofn.lpstrTitle = "Plot to PDF File";
  return GetSaveFileName(&ofn) ? std::string(path) : std::string();
}

}  // namespace

LRESULT DoMenuPrintSetup(HWND window, UINT, WPARAM, LPARAM) {
  std::string defaultQueue;
  const std::vector<std::string> queues = PrintQueues(&defaultQueue);
  const PrinterEntry entry = ReadPrinterEntry();
  int choice = ChoiceOfEntry(entry, queues, defaultQueue);
  if (!GetPrinterChoice(window, queues, defaultQueue, &choice)) return 0;
  std::string device;
  if (choice == PdfFileChoice) {
    const std::string path = AskForPdfFile(window, entry);
    if (path.empty()) return 0;
    device = "PDF," + std::string(PdfDriver) + "," + path;
  } else {
    const std::string& queue = queues[static_cast<size_t>(choice)];
    device = queue + "," + CupsDriver + "," + queue;
  }
  WriteProfileString("windows", "device", device.c_str());
  return 0;
}
