// The view window and coordinate transform, and drawing elements.
//
// World coordinates (doubles, y up) map onto logical coordinates (integers
// the graphics layer takes, y up, origin at the drawing area's bottom-left
// corner) by one uniform scale and an offset; SetCoordTrans puts the logical
// grid on a device context.
#pragma once

#include "platform/types.h"

class Drawing;
class DwgElement;

// The device context every element's Draw and Erase paints into.
extern HDC hDrawDC;

// A drawn element whose box lies wholly outside the surface of hDrawDC
// skips its rasterising; it widens the extents all the same. Tests turn
// this off to compare.
extern bool CullOutsideSurface;
// Erases of most of what the window shows leave it to be repainted whole at
// the next quiet moment, and the erases and draws before that skip their
// rasterising. Tests turn this off to compare with erasing and drawing each
// element in turn.
extern bool RepaintWholeAfterLargeErases;
// Set while a plot draws its page: the selection is shown on the screen
// only, and on paper every element has its own colour.
extern bool DrawingOnPaper;

// The view: the world box shown, world units per logical unit, and the size
// of the drawing surface in logical units.
extern double WinXMin, WinYMin, WinXMax, WinYMax;
extern double WinScale;
extern double LogWidth, LogHeight;
// The running extents of everything drawn since the last Zoom Extents.
extern double ExtXMin, ExtYMin, ExtXMax, ExtYMax;
// Previous views, newest first; an entry of four zeros is empty.
constexpr int NumPrevViews = 10;
extern double PrevViews[NumPrevViews][4];

void SetCoordTrans(HDC dc, int width, int height);
// 0, keeping the view, for a window that is not finite or has no size.
int SetWorldWindow(double x1, double y1, double x2, double y2);
void GetWorldWindow(double* xmin, double* ymin, double* xmax, double* ymax);
void PanWorldWindow(double dx, double dy);
void ZoomFactor(double factor);
void ZoomExtents(HWND window, Drawing* drawing);
void SavePrev();
int ZoomPrev();
int ZoomPrevAvail();

void WPtoLP(double* x, double* y);
void LPtoWP(double* x, double* y);
void WDtoLD(double* d);
void LDtoWD(double* d);
void UpdateExtents(double x, double y);

// Window-level entry points: each takes the window's DC into hDrawDC for the
// length of the call.
void ReDraw(HWND window, Drawing* drawing);
// ReDraw that asks stop(window) now and then, at most every
// RedrawPollMillis and every RedrawPollStride elements; once it answers
// true the rest of the walk paints nothing, the extents stay as they were
// before it, and it returns 0. 1 when it drew the whole view.
int ReDrawUnlessStopped(HWND window, Drawing* drawing, bool (*stop)(HWND window));
extern int RedrawPollStride;
extern int RedrawPollMillis;
// Builds the view index of the figure "MAIN" when it does not hold, by a
// walk that paints nothing: finding the elements under the pointer then
// takes the index, whatever the view.
void BuildViewIndex(HWND window, Drawing* drawing);
void ShowSelection(HWND window, Drawing* drawing);
void EraseSelection(HWND window, Drawing* drawing);
void DeleteSelection(HWND window, Drawing* drawing);
void DrawElement(Drawing* drawing, DwgElement* element);
// Draws the selection's elements on the main window, as DrawElement draws
// each, in one walk that shares their pens.
void DrawSelected(Drawing* drawing);
// Erases the element through hDrawDC; nothing when the window is to be
// repainted whole anyway.
void EraseElement(Drawing* drawing, DwgElement* element);
// Has the drawing's elements drawn and erased on the main window as the
// model announces them, and the view index dropped when they change;
// called once at start-up.
void ListenToModel();
// Draws the figure into hDrawDC, as Drawing::DrawFigure does; elements with
// the same pen share one, which the DC gives back at the end.
void DrawFigureOn(Drawing* drawing, const char* name);
// The box (xmin, ymin, xmax, ymax) that drawing the figure into hDrawDC in
// the current view would cover, texts with their laid-out width, found
// without painting; 0 when it would draw nothing.
int MeasureFigureOn(Drawing* drawing, const char* name, double extents[4]);
// Erasing paints the element's pixels white, and with them the pixels of
// whatever it crossed. Draws again, from the figure "MAIN", every element
// that touches what was erased since the window was last repainted, or has
// the whole window repainted; 1 when anything had been erased, else 0.
int RepaintErased(HWND window, Drawing* drawing);

// Drawing primitives on world geometry. Geometry that leaves the logical
// range is drawn by its part within the range.
HPEN CreateScaledPen(int style, double width, COLORREF color);
void DrawLine(HDC dc, double x1, double y1, double x2, double y2);
void DrawArc(HDC dc, double cx, double cy, double r, double start, double end);
void DrawCircle(HDC dc, double cx, double cy, double r);
void DrawPoint(HDC dc, double x, double y, int type, double size);
void DrawText(HDC dc, double x, double y, const char* text);
