// Plotting: the printer DC, the page's transform, the cancel dialog and the
// abort procedure.
#include "render/print.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/win_gdi.h"

int bUserAbort = 0;
HWND hDlgPrint = 0;
const char szPrintJobName[] = "Draftwright: Printing";

// The cancel dialog's procedure, and the one the printer calls while the
// page is drawn: it pumps the messages of the cancel dialog and the rest of
// the program, and is non-zero to go on printing.
static BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
static BOOL ABORTPROC(HDC dc, int code);

namespace {

// Set when the main window asked to be repainted during a plot: it is
// repainted afterwards, with the screen's view rather than the page's.
bool RepaintAfterPlot = false;

// What a plot borrows of the screen's view: the view itself (pushed onto the
// previous views), the size of the drawing surface and the DC elements draw
// into. All of it is back as it was when the plot ends, the previous views
// too: the push and the pop cancel out even when all ten were in use.
class BorrowedView {
 public:
  explicit BorrowedView(HDC printer) : drawDC_(hDrawDC), logWidth_(LogWidth), logHeight_(LogHeight) {
    std::copy(PrevViews[NumPrevViews - 1], PrevViews[NumPrevViews - 1] + 4, oldest_);
    hDrawDC = printer;
    SavePrev();
  }
  ~BorrowedView() {
    LogWidth = logWidth_;
    LogHeight = logHeight_;
    ZoomPrev();
    std::copy(oldest_, oldest_ + 4, PrevViews[NumPrevViews - 1]);
    hDrawDC = drawDC_;
  }
  BorrowedView(const BorrowedView&) = delete;
  BorrowedView& operator=(const BorrowedView&) = delete;

 private:
  HDC drawDC_;
  double logWidth_, logHeight_;
  double oldest_[4];
};

// The printable area mapped like the drawing area of the screen: the screen's
// view re-fitted onto it from its bottom-left corner, or for a scaled plot
// the page's size in drawing units from that corner. A view given instead
// is for a scaled plot the page's bottom-left corner, and for a fitted one
// the box (x1, y1, x2, y2) that the page fits.
void MapPage(HDC printer, int fit, const double* view = nullptr) {
  const int width = GetDeviceCaps(printer, HORZRES), height = GetDeviceCaps(printer, VERTRES);
  const double pageW = static_cast<double>(width) / GetDeviceCaps(printer, LOGPIXELSX) * PlotScale;
  const double pageH = static_cast<double>(height) / GetDeviceCaps(printer, LOGPIXELSY) * PlotScale;
  SetCoordTrans(printer, width, height);
  if (fit && view) SetWorldWindow(view[0], view[1], view[2], view[3]);
  const double x = view ? view[0] : WinXMin, y = view ? view[1] : WinYMin;
  if (!fit) SetWorldWindow(x, y, x + pageW, y + pageH);
}

// The page's margin on each side when the drawing is fitted to it, as a
// part of its width and height, and the most measuring passes of a fit.
constexpr double kFitMargin = 0.02;
constexpr int kFitPasses = 6;

// The page's view set to show the box (xmin, ymin, xmax, ymax) as large as
// the margins allow, centred. A box of a single point keeps the scale.
void FitBoxOnPage(const double box[4]) {
  const double usable = 1.0 - 2.0 * kFitMargin;
  double scale = std::max((box[2] - box[0]) / (usable * LogWidth), (box[3] - box[1]) / (usable * LogHeight));
  if (!(scale > 0.0) || !std::isfinite(scale)) scale = WinScale;
  const double cx = (box[0] + box[2]) / 2.0, cy = (box[1] + box[3]) / 2.0;
  const double hw = LogWidth * scale / 2.0, hh = LogHeight * scale / 2.0;
  SetWorldWindow(cx - hw, cy - hh, cx + hw, cy + hh);
}

// Whether two boxes differ by less than a pixel of the page.
bool SameToAPixel(const double a[4], const double b[4]) {
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(a[i] - b[i]) < WinScale)) return false;
  return true;
}

// Fits the page's view to everything the main figure draws on it. A text
// of a fixed size on paper covers more of the drawing the smaller the
// scale, so the fit is measured again on the page until what it shows no
// longer changes, a few passes at most. A drawing with nothing to draw
// keeps the view.
// What is measured is what goes on paper: layers not plotted are left out.
void FitMeasured(Drawing* dwg) {
  double fitted[4];
  if (!dwg || !MeasureFigureOn(dwg, "MAIN", fitted)) return;
  FitBoxOnPage(fitted);
  for (int pass = 1; pass < kFitPasses; ++pass) {
    double box[4];
    if (!MeasureFigureOn(dwg, "MAIN", box) || SameToAPixel(box, fitted)) return;
    std::copy(box, box + 4, fitted);
    FitBoxOnPage(fitted);
  }
}

void FitDrawingOnPage(Drawing* dwg) {
  DrawingOnPaper = true;
  FitMeasured(dwg);
  DrawingOnPaper = false;
}

// Draws the main figure on the page and ends the job; false when the job
// failed or was stopped. A job that could not be printed or written after
// its page was drawn counts as failed.
bool PrintPage(HDC printer, Drawing* dwg) {
  if (Escape(printer, STARTDOC, static_cast<int>(std::strlen(szPrintJobName)), szPrintJobName, nullptr) <= 0)
    return false;
  if (ReverseTextAngle) ReverseTextAngle = 2;
  DrawingOnPaper = true;
  if (dwg) DrawFigureOn(dwg, "MAIN");
  DrawingOnPaper = false;
  if (ReverseTextAngle == 2) ReverseTextAngle = 1;
  if (Escape(printer, NEWFRAME, 0, nullptr, nullptr) <= 0) return false;
  return Escape(printer, ENDDOC, 0, nullptr, nullptr) > 0;
}

// Prints with the main window disabled and the cancel dialog up; 1 when the
// plot failed or was cancelled.
int PrintWithCancelDialog(HWND window, HDC printer, Drawing* dwg) {
  EnableWindow(window, FALSE);
  bUserAbort = 0;
  RepaintAfterPlot = false;
  FARPROC dialogProc = MakeProcInstance(PRINTDLGPROC, hInst);
  FARPROC abortProc = MakeProcInstance(reinterpret_cast<FARPROC>(ABORTPROC), hInst);
  hDlgPrint = dialogProc && abortProc ? CreateDialog(hInst, "PrintDlgBox", window, dialogProc) : 0;
  bool printed = false;
  if (hDlgPrint) {
    Escape(printer, SETABORTPROC, 0, abortProc, nullptr);
    printed = PrintPage(printer, dwg);
  }
  // A cancel has enabled the window and destroyed the dialog already.
  if (!bUserAbort) {
    EnableWindow(window, TRUE);
    if (hDlgPrint) DestroyWindow(hDlgPrint);
    hDlgPrint = 0;
  }
  if (dialogProc) FreeProcInstance(dialogProc);
  if (abortProc) FreeProcInstance(abortProc);
  return printed && !bUserAbort ? 0 : 1;
}

// Plots onto printer and deletes it.
int PlotOnto(HWND window, Drawing* dwg, HDC printer, int fit, const double* pageView) {
  SetBkMode(printer, TRANSPARENT);
  int result;
  {
    BorrowedView view(printer);
    MapPage(printer, fit, pageView);
    if (fit == PlotFitsDrawing) FitDrawingOnPage(dwg);
    result = PrintWithCancelDialog(window, printer, dwg);
  }
  DeleteDC(printer);
  if (RepaintAfterPlot) InvalidateRect(hMainWnd, nullptr, TRUE);
  return result;
}

}  // namespace

namespace {

// The "pdf" driver's port is a file's path, which may hold spaces and
// commas: the rest of the entry after its second comma, whole.
const char* PathAfterSecondComma(const std::string& entry) {
  const size_t first = entry.find(',');
  const size_t second = first == std::string::npos ? first : entry.find(',', first + 1);
  return second == std::string::npos || second + 1 == entry.size() ? nullptr : entry.c_str() + second + 1;
}

}  // namespace

HDC GetPrinterDC(BOOL beepWhenNone) {
  // Room for a path of any length a file system takes.
  char entry[4352];
  GetProfileString("windows", "device", ",,,", entry, sizeof entry);
  const std::string whole = entry;
  const char* device = std::strtok(entry, ",");
  const char* driver = std::strtok(nullptr, ", ");
  const char* port =
      driver && strcasecmp(driver, "pdf") == 0 ? PathAfterSecondComma(whole) : std::strtok(nullptr, ", ");
  const HDC printer = device && driver && port ? CreateDC(driver, device, port, nullptr) : 0;
  if (!printer && beepWhenNone) MessageBeep(0xFFFFFFFF);
  return printer;
}

int DwgPlot(HWND window, Drawing* dwg, int fit) {
  const HDC printer = GetPrinterDC();
  if (!printer) return 1;
  return PlotOnto(window, dwg, printer, fit, nullptr);
}

int DwgPlotAt(HWND window, Drawing* dwg, HDC printer, double x, double y) {
  const double corner[2] = {x, y};
  return PlotOnto(window, dwg, printer, 0, corner);
}

int DwgPlotFitted(HWND window, Drawing* dwg, HDC printer, double x1, double y1, double x2, double y2) {
  const double box[4] = {x1, y1, x2, y2};
  return PlotOnto(window, dwg, printer, 1, box);
}

BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowText(dialog, szCaption);
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
      return TRUE;
    case WM_COMMAND:
      bUserAbort = TRUE;
      EnableWindow(GetParent(dialog), TRUE);
      DestroyWindow(dialog);
      hDlgPrint = 0;
      return TRUE;
    default: return FALSE;
  }
}

BOOL ABORTPROC(HDC, int) {
  MSG msg;
  while (!bUserAbort && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // Painting the main window now would draw with the page's view, and
    // leave the elements drawing into the window's DC.
    if (msg.message == WM_PAINT && msg.hwnd == hMainWnd) {
      ValidateRect(hMainWnd, nullptr);
      RepaintAfterPlot = true;
      continue;
    }
    if (!hDlgPrint || !IsDialogMessage(hDlgPrint, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return !bUserAbort;
}
