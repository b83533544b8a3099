// Value-entry dialogs (a text prompt built in memory, the coordinate dialog,
// the plot-scale dialog), the property dialogs with their radio buttons, and
// the Options commands that use them.
#pragma once

#include "platform/types.h"
#include "resources/resources.h"

class Location;

// The coordinate dialog's End (IDEND, the user ends the command) and the
// plot-scale dialog's IDFITTOPAGE are among the dialogs' control ids.

// --- Value entry ---------------------------------------------------------

// The prompt dialog's in-memory template.
constexpr int INPUT_TEMPLATE_SIZE = 632;
// The longest prompt and initial value, in bytes.
constexpr int INPUT_TEXT_MAX = 128;

extern char InputBuffer[129];
extern double TypedX, TypedY;

// Writes the prompt dialog's template for prompt and value into block
// (INPUT_TEMPLATE_SIZE bytes). Returns 0 without writing when either text
// is longer than INPUT_TEXT_MAX bytes, else 1.
int BuildInputTemplate(BYTE* block, const char* prompt, const char* value);

// The numbers a value dialog accepts: from low to high, low itself left out
// when lowOpen ("greater than low"). Infinite bounds leave that side open.
struct NumberRange {
  double low;
  double high;
  bool lowOpen;
};
extern const NumberRange AnyNumber;          // any finite number
extern const NumberRange PositiveNumber;     // greater than 0
extern const NumberRange NonNegativeNumber;  // 0 or more

int GetString(UINT window, const char* prompt, char* value);
// Given a range, the dialog stays open on OK until its entry is a number in
// the range, telling the user "Please enter a number." or which range, with
// the focus back in the field; without one, OK with no number returns 0. An
// empty field on OK is no entry: 0 either way.
int GetReal(UINT window, const char* prompt, double* value, const NumberRange* range = nullptr);
int GetInt(UINT window, const char* prompt, int* value, const NumberRange* range = nullptr);
// The message for an entry outside the range, e.g. "Please enter a number
// greater than 0."; text holds at least 96 bytes.
void RangeMessage(const NumberRange& range, char* text);
int GetLocation(UINT window, Location* location);
int GetPlotScale(UINT window, int optionsEnabled, double* scale);

// --- Property dialogs ----------------------------------------------------

// The preview controls of the line-type and point-type dialogs while open.
extern HWND LinePreview, PointPreview;

int GetTextJust(UINT window, UINT* alignment);
int GetLineType(UINT window, int* type);
int GetPointType(UINT window, int* type);
int GetEditType(UINT window, int* property);
int GetElemSnap(UINT window, int* mode);
// The running snaps, aperture and polar increment, and the grid's spacing,
// set in Aids on OK (1); an aperture or spacing out of range is refused
// with the range named, and the dialog stays open.
int GetObjectSnaps(UINT window);
int GetGridSpacing(UINT window);

void TextIndexToJust(int vertical, int horizontal, UINT* alignment);
void JustToTextIndex(UINT alignment, int* vertical, int* horizontal);
int DlgIndexToLineType(int button);
int LineTypeToDlgIndex(int type);
int DlgIndexToPointType(int button);
int PointTypeToDlgIndex(int type);

// --- Options commands (they leave a running point input alone) -----------

LRESULT DoMenuLineType(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuLineWidth(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuTTOnly(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuTextAngle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuTextOrient(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuTextJust(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPointType(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPointSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuCursorInc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuPlotScale(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// =========================================================================
// Rubber-band point input, arcs and circles
//
// The engines the point-taking commands hand their messages to. A left click
// fixes a point, a right click (or F2) types one in the coordinate dialog,
// pointer moves drag an inverting band or preview from the last point, and
// WM_CANCELINPUT or End in the dialog stop the input. Clicked points snap to
// elements when a snap mode is set; typed points are kept exactly.

class Drawing;

// LineInput's results.
constexpr int LINE_INPUT_GOING = 0;  // the message was used or ignored
constexpr int LINE_INPUT_PAIR = 1;   // x1, y1, x2, y2 hold a complete pair
constexpr int LINE_INPUT_ENDED = 2;  // End or WM_CANCELINPUT: back to the start

// Two points from the user; mode 1 drags a box between them, any other mode
// a line. After a pair the second point starts the next one.
int LineInput(int mode, UINT window, UINT message, LPARAM lParam, double* x1, double* y1, double* x2, double* y2);
// Three points (first end, centre, a point on the end direction) make an
// arc, two (centre, a point on the circle) a circle, each added to drawing
// with the current line attributes. Non-zero while the input goes on.
int ArcElemInput(UINT window, UINT message, LPARAM lParam, Drawing* drawing);
int CircleElemInput(UINT window, UINT message, LPARAM lParam, Drawing* drawing);
// The snap marker of an input that takes single points (no band): shown
// where a click at the pointer would land, taken away at the next move,
// click or end; forgotten after a repaint has wiped it.
void ShowPointerSnap(UINT window, LPARAM lParam);
void HideSnapMarker(UINT window);
void ForgetSnapMarker();
// The world point under a pointer position (client pixels packed as in a
// pointer message's lParam).
void PointerToWorld(UINT window, LPARAM lParam, double* x, double* y);
