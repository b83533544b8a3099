// Graphics: device contexts and their mapping, pens, brushes, fonts, raster
// operations, lines, arcs, ellipses, rectangles, text output and metrics.
//
// Coordinates handed to the drawing calls are logical integers; the DC's
// mapping turns them into device pixels (origin top-left, y down). Objects
// are small handles: creating, selecting and deleting them is cheap, so a
// caller may make a pen for every line it draws. A DC keeps copies of what is
// selected into it, so deleting a selected object never leaves it dangling.
// Calls given an unknown handle do nothing and return 0.
#pragma once

#include "platform/types.h"

// Mapping modes.
constexpr int MM_TEXT = 1;         // one logical unit is one pixel, y down
constexpr int MM_ANISOTROPIC = 8;  // window and viewport extents and origins

// GetDeviceCaps indices.
constexpr int HORZRES = 8;      // width of the surface in pixels
constexpr int VERTRES = 10;     // height of the surface in pixels
constexpr int LOGPIXELSX = 88;  // pixels per inch along x
constexpr int LOGPIXELSY = 90;  // pixels per inch along y

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;        // proportional raster font
constexpr int SYSTEM_FIXED_FONT = 16;  // fixed-pitch raster font

// Pen styles. Dashed and dotted styles are drawn dashed only for widths 0
// and 1; wider pens of those styles draw solid.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;  // ellipses and rectangles keep the pen inside their box

// Raster operations of SetROP2: how a pen's or brush's colour combines with
// the pixel under it.
constexpr int R2_XORPEN = 7;      // pixel ^ colour: a white pen inverts
constexpr int R2_NOTXORPEN = 10;  // ~(pixel ^ colour): a black pen inverts
constexpr int R2_COPYPEN = 13;    // colour (the default)

// Background modes: whether text first fills its cell with the background
// colour.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment flags of SetTextAlign: where the reference point of
// TextOut lies on the text.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// Font weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Flags of TEXTMETRIC::tmPitchAndFamily.
constexpr BYTE TMPF_FIXED_PITCH = 1;  // set for a proportional (not fixed-pitch) font
constexpr BYTE TMPF_VECTOR = 2;
constexpr BYTE TMPF_TRUETYPE = 4;

// Metrics of the font selected into a DC, in logical units.
struct TEXTMETRIC {
  int16_t tmHeight;  // cell height: ascent + descent
  int16_t tmAscent;
  int16_t tmDescent;
  int16_t tmInternalLeading;
  int16_t tmExternalLeading;
  int16_t tmAveCharWidth;
  int16_t tmMaxCharWidth;
  int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
};

// Device capabilities: the surface's size and resolution.
int GetDeviceCaps(HDC dc, int index);

// Mapping. The setters return the previous value (a mode, or x in the low
// and y in the high word); extents of zero are refused (0). Extents apply
// only in MM_ANISOTROPIC; origins apply in both modes.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
DWORD SetWindowOrg(HDC dc, int x, int y);
DWORD SetWindowExt(HDC dc, int x, int y);
DWORD SetViewportOrg(HDC dc, int x, int y);
DWORD SetViewportExt(HDC dc, int x, int y);
// Convert points in place between logical and device coordinates, rounding
// to the nearest integer.
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);
// The logical coordinates that the DC's surface covers, unrounded: x from
// *left to *right and y from *low to *high (whichever way the axes run).
// FALSE for a DC without a surface of its own size.
BOOL GetSurfaceBox(HDC dc, double* left, double* low, double* right, double* high);

// Objects.
HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);  // width in logical units; 0 is one pixel
HBRUSH CreateSolidBrush(COLORREF color);
// A font from a logical font record. lfHeight > 0 is the cell height and
// lfHeight < 0 the character height (cell less internal leading), both in
// logical units; 0 gives a default size. The face name is looked up through
// the system's font configuration, so common faces resolve to their metric
// equivalents. lfEscapement turns the text in tenths of a degree,
// counter-clockwise from the logical x axis as on a surface whose y runs
// down (MM_TEXT): under a mapping that turns y up, a positive escapement
// turns the text clockwise as the viewer sees it.
HFONT CreateFontIndirect(const LOGFONT* font);
// Selects a pen, brush or font and returns the one it replaces.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a created object; stock objects stay.
BOOL DeleteObject(HGDIOBJ object);

// State.
int SetROP2(HDC dc, int mode);  // returns the previous mode
int GetROP2(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT flags);
UINT GetTextAlign(HDC dc);

// Drawing. MoveTo returns the previous position (x low word, y high word).
// LineTo draws from the current position up to, not including, the end
// point, which becomes the current position.
DWORD MoveTo(HDC dc, int x, int y);
BOOL LineTo(HDC dc, int x, int y);
// The arc of the ellipse inscribed in the box, counter-clockwise as the
// viewer sees it, from where the ray from the centre through the first point
// crosses the ellipse to where the ray through the second point does. Equal
// rays give the whole ellipse.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
// Ellipse and Rectangle outline with the pen and fill with the brush; the
// box covers the pixels from its first corner up to, not including, its
// second (after ordering them on the device).
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Deferred drawing, for a redraw of many figures: while it is on, the
// drawing calls in R2_COPYPEN on the DC's window may draw their pixels a
// little later, on other threads, each pixel as if drawn at once; anything
// that reads the window's pixels or draws otherwise waits for them. Turning
// it off waits for every pixel. TRUE when it was turned on (or off); FALSE
// when the DC draws alone on one thread, another window defers, or it was
// not on.
BOOL SetDeferredDrawing(HDC dc, BOOL deferred);

// Text, 8-bit UTF-8 (bytes that are not UTF-8 are read as Windows-1252).
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// The width (low word) and height (high word) of the text in logical units.
DWORD GetTextExtent(HDC dc, const char* text, int count);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// ---------------------------------------------------------------------------
// Printers
//
// A printer DC draws onto the pages of a print job, as vectors: lines, arcs
// and outlines keep their exact geometry and text stays text. Its mapping,
// objects and state work as on any DC; GetDeviceCaps gives the printable
// area in dots (HORZRES, VERTRES) and the dots per inch. The drivers:
//   "cups": the CUPS queue named by device (the port is not used);
//   "pdf":  a PDF file named by port, written when the job ends;
//   "svg":  an SVG image named by port, written when the job ends, on one
//           page of the size device gives in inches, "WIDTHxHEIGHT".

// Escapes.
constexpr int NEWFRAME = 1;      // ends the page
constexpr int SETABORTPROC = 9;  // inData: the abort procedure
constexpr int STARTDOC = 10;     // inData: the job's name, count bytes
constexpr int ENDDOC = 11;       // ends the job: it is printed or written
// Escape failures.
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;  // the abort procedure stopped the job

// Called often while a page is drawn and sent; returns 0 to stop the job,
// which then prints nothing.
using AbortProcedure = BOOL (*)(HDC dc, int code);

// A printer DC, or 0 for an unknown driver or a device or port it cannot
// use. initData is not used.
HDC CreateDC(const char* driver, const char* device, const char* port, const void* initData);
// Deletes a printer DC; a job not ended goes with it, printing nothing.
BOOL DeleteDC(HDC dc);
// A positive result on success; 0 for an escape the DC does not know.
int Escape(HDC dc, int escape, int count, const void* inData, void* outData);
