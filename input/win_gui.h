// Value-entry dialogs (a text prompt built in memory, the coordinate dialog,
// the plot-scale dialog), the property dialogs with their radio buttons, and
// the Options commands that use them.
#pragma once

#include "platform/types.h"

class Location;

// Result of the coordinate dialog's End button: the user ends the command.
constexpr int IDEND = 103;
// GetPlotScale's result for OK with "Fit plot to page" marked.
constexpr int IDFITTOPAGE = 102;

// --- Value entry ---------------------------------------------------------

// The prompt dialog's in-memory template.
constexpr int INPUT_TEMPLATE_SIZE = 632;
// The longest prompt and initial value, in bytes.
constexpr int INPUT_TEXT_MAX = 128;

extern char InputBuffer[129];
extern double TypedX, TypedY;
extern double ScaleValue;
extern int ScaleOptions;
extern int FitToPage;
extern int MetricScale;

// Writes the prompt dialog's template for prompt and value into block
// (INPUT_TEMPLATE_SIZE bytes). Returns 0 without writing when either text
// is longer than INPUT_TEXT_MAX bytes, else 1.
int BuildInputTemplate(BYTE* block, const char* prompt, const char* value);

int GetString(UINT window, const char* prompt, char* value);
int GetReal(UINT window, const char* prompt, double* value);
int GetInt(UINT window, const char* prompt, int* value);
int GetLocation(UINT window, Location* location);
int GetPlotScale(UINT window, int optionsEnabled, double* scale);

BOOL INPUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LOCATIONDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCALEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// --- Property dialogs ----------------------------------------------------

extern int JustHorzChoice, JustVertChoice;
extern int LineTypeChoice, PointTypeChoice, EditTypeChoice, SnapChoice;
extern HWND LinePreview, PointPreview;

int GetTextJust(UINT window, UINT* alignment);
int GetLineType(UINT window, int* type);
int GetPointType(UINT window, int* type);
int GetEditType(UINT window, int* property);
int GetElemSnap(UINT window, int* mode);

void TextIndexToJust(int vertical, int horizontal, UINT* alignment);
void JustToTextIndex(UINT alignment, int* vertical, int* horizontal);
int DlgIndexToLineType(int button);
int LineTypeToDlgIndex(int type);
int DlgIndexToPointType(int button);
int PointTypeToDlgIndex(int type);

void ShowLine(UINT preview);
void ShowPoint(UINT preview);

BOOL TEXTJUSTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LINETYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL POINTTYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDITTYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ELEMSNAPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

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
