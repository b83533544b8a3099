// Plotting the drawing's main figure onto the default printer: one page, at
// PlotScale drawing units per inch or fitted to the page, with a cancel
// dialog and an abort procedure that keep the program responsive.
#pragma once

#include "platform/types.h"

class Drawing;

// Set when the user cancels the plot.
extern int bUserAbort;
// The cancel dialog "PrintDlgBox" while it exists, else 0.
extern HWND hDlgPrint;

// The job's name, as the print system shows it.
extern const char szPrintJobName[];

// The fit of DwgPlot that fits the drawing itself to the page: everything
// its main figure draws (texts with their width), with a margin of 2 % of
// the printable area on each side, centred. Any other non-zero fit fits the
// screen's view to the page; 0 plots at PlotScale from the view's
// bottom-left corner.
constexpr int PlotFitsDrawing = 2;

// 0 when the page was printed; 1 when there is no default printer, the job
// failed or the user cancelled it. The screen's view is as before either way.
int DwgPlot(HWND window, Drawing* drawing, int fit);
// The same plot at PlotScale onto a printer DC the caller made (and this
// deletes), with the page's bottom-left corner at (x, y) in the drawing.
int DwgPlotAt(HWND window, Drawing* drawing, HDC printer, double x, double y);
// The same plot fitted to the page onto a printer DC the caller made (and
// this deletes): the box from (x1, y1) to (x2, y2) fills the page as far as
// its proportions allow, from the page's bottom-left corner.
int DwgPlotFitted(HWND window, Drawing* drawing, HDC printer, double x1, double y1, double x2, double y2);
// A DC for the default printer, the profile's "windows" "device" entry
// "device,driver,port" (for the "pdf" driver the port is a file's path: all
// of the entry after its second comma); 0 when the entry is incomplete or
// names no printer that can be used. With beepWhenNone the system beeps for
// 0, as the font dialog's printer lookup does.
HDC GetPrinterDC(BOOL beepWhenNone = FALSE);
