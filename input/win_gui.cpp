#include "input/win_gui.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/object_snap.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

char InputBuffer[129];
double TypedX = 0.0, TypedY = 0.0;
HWND LinePreview = 0, PointPreview = 0;
const NumberRange AnyNumber = {-HUGE_VAL, HUGE_VAL, false};
const NumberRange PositiveNumber = {0.0, HUGE_VAL, true};
const NumberRange NonNegativeNumber = {0.0, HUGE_VAL, false};

namespace {

// The plot-scale dialog's value and options while it runs.
double ScaleValue = 0.0;
int ScaleOptions = 0;
int FitToPage = 0;
int MetricScale = 0;

// The button each property dialog shows marked.
int JustHorzChoice = IDC_JUST_LEFT, JustVertChoice = IDC_JUST_TOP;
int LineTypeChoice = IDC_LT_SOLID, PointTypeChoice = IDC_PT_PLUS, EditTypeChoice = PropLineColor, SnapChoice = SnapNone;

// The dialog procedures and the previews they paint.
BOOL INPUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LOCATIONDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCALEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TEXTJUSTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LINETYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL POINTTYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDITTYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ELEMSNAPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void ShowLine(UINT preview);
void ShowPoint(UINT preview);

}  // namespace

// --- The prompt dialog's template ----------------------------------------

namespace {

// Writes little-endian fields one after the other.
struct TemplateWriter {
  BYTE* at;
  void Byte(int v) { *at++ = static_cast<BYTE>(v); }
  void Word(int v) {
    Byte(v & 0xFF);
    Byte((v >> 8) & 0xFF);
  }
  void Long(uint32_t v) {
    Word(static_cast<int>(v & 0xFFFF));
    Word(static_cast<int>(v >> 16));
  }
  void Text(const char* text) {
    size_t length = std::strlen(text) + 1;
    std::memcpy(at, text, length);
    at += length;
  }
  void Item(int x, int y, int width, int height, int id, uint32_t style, const char* cls, const char* text) {
    Word(x);
    Word(y);
    Word(width);
    Word(height);
    Word(id);
    Long(style);
    Text(cls);
    Text(text);
    Byte(0);  // no extra bytes
  }
};

constexpr uint32_t INPUT_DIALOG_STYLE = 0x00080080;  // system menu, modal frame
constexpr uint32_t INPUT_STATIC_STYLE = 0x50000000;  // child, visible
constexpr uint32_t INPUT_EDIT_STYLE = 0x50810080;    // ... border, tab stop, auto scroll
constexpr uint32_t INPUT_BUTTON_STYLE = 0x50010000;  // ... tab stop, push button

}  // namespace

int BuildInputTemplate(BYTE* block, const char* prompt, const char* value) {
  int n = static_cast<int>(std::strlen(prompt));
  if (n > INPUT_TEXT_MAX || std::strlen(value) > INPUT_TEXT_MAX) return 0;
  TemplateWriter out{block};
  out.Long(INPUT_DIALOG_STYLE);
  out.Byte(4);  // items
  out.Word(56);
  out.Word(63);
  out.Word(5 * n + 90);
  out.Word(79);
  out.Byte(0);  // no menu
  out.Byte(0);  // standard dialog class
  out.Byte(0);  // no caption
  out.Item(9, 22, 5 * n, 8, IDC_INPUT_PROMPT, INPUT_STATIC_STYLE, "STATIC", prompt);
  out.Item(5 * n + 15, 20, 65, 15, IDC_INPUT_VALUE, INPUT_EDIT_STYLE, "EDIT", value);
  out.Item(26, 46, 34, 13, IDOK, INPUT_BUTTON_STYLE, "BUTTON", "OK");
  out.Item(82, 46, 35, 13, IDCANCEL, INPUT_BUTTON_STYLE, "BUTTON", "Cancel");
  return 1;
}

// --- Buttons and values --------------------------------------------------

void TextIndexToJust(int vertical, int horizontal, UINT* alignment) {
  UINT horz = horizontal == IDC_JUST_CENTER ? 6u : horizontal == IDC_JUST_RIGHT ? 2u : 0u;
  UINT vert = vertical == IDC_JUST_BASELINE ? 24u : vertical == IDC_JUST_BOTTOM ? 8u : 0u;
  *alignment = horz | vert;
}

void JustToTextIndex(UINT alignment, int* vertical, int* horizontal) {
  *horizontal = (alignment & 6) == 6 ? IDC_JUST_CENTER : (alignment & 2) ? IDC_JUST_RIGHT : IDC_JUST_LEFT;
  *vertical = (alignment & 24) == 24 ? IDC_JUST_BASELINE : (alignment & 8) ? IDC_JUST_BOTTOM : IDC_JUST_TOP;
}

// The line types 0 to 4 and the point types 1 to 4 in button order.
int DlgIndexToLineType(int button) {
  return button > IDC_LT_SOLID && button <= IDC_LT_DASHDOTDOT ? button - IDC_LT_SOLID : 0;
}
int LineTypeToDlgIndex(int type) { return type >= 1 && type <= 4 ? type + IDC_LT_SOLID : IDC_LT_SOLID; }
int DlgIndexToPointType(int button) {
  return button > IDC_PT_PLUS && button <= IDC_PT_BOX ? button - IDC_PT_PLUS + 1 : 1;
}
int PointTypeToDlgIndex(int type) { return type >= 2 && type <= 4 ? type - 1 + IDC_PT_PLUS : IDC_PT_PLUS; }

// --- Running a dialog ----------------------------------------------------

namespace {

// Runs a dialog resource modally, owned by window; returns its result.
int RunDialog(UINT window, const char* resource, DLGPROC proc) {
  HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
  FARPROC instanceProc = MakeProcInstance(proc, instance);
  int result = DialogBox(instance, resource, window, instanceProc);
  FreeProcInstance(instanceProc);
  return result;
}

// The coordinate and plot-scale fields are read into buffers of this size.
constexpr int FIELD_SIZE = 30;

int WindowCommand(WPARAM wParam) { return LOWORD(wParam); }

}  // namespace

// --- The prompt dialog ---------------------------------------------------

int GetString(UINT window, const char* prompt, char* value) {
  std::string typed;
  if (TakeTypedAnswer(&typed)) {
    if (typed.size() > INPUT_TEXT_MAX) {
      RefuseTypedAnswer("The text is longer than " + std::to_string(INPUT_TEXT_MAX) + " characters.");
      return 0;
    }
    if (typed.empty()) return 0;
    std::strcpy(value, typed.c_str());
    return 1;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, INPUT_TEMPLATE_SIZE);
  if (!block) return 0;
  BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return 0;
  }
  int built = BuildInputTemplate(bytes, prompt, value);
  GlobalUnlock(block);
  if (!built) {
    GlobalFree(block);
    return 0;
  }
  HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
  FARPROC proc = MakeProcInstance(INPUTDLGPROC, instance);
  int result = DialogBoxIndirect(instance, block, window, proc);
  FreeProcInstance(proc);
  GlobalFree(block);
  if (result != 1 || InputBuffer[0] == '\0') return 0;
  if (value != InputBuffer) std::strcpy(value, InputBuffer);
  return 1;
}

namespace {

// What the prompt dialog checks on OK while GetReal or GetInt runs it with
// a range; no range while GetString runs it alone.
struct EntryCheck {
  const NumberRange* range;
  bool whole;  // an integer, read as "%d" reads it
};
EntryCheck Check = {nullptr, false};

class ScopedCheck {
 public:
  ScopedCheck(const NumberRange* range, bool whole) : saved_(Check) { Check = {range, whole}; }
  ~ScopedCheck() { Check = saved_; }
  ScopedCheck(const ScopedCheck&) = delete;
  ScopedCheck& operator=(const ScopedCheck&) = delete;

 private:
  EntryCheck saved_;
};

// Reads the text as "%d" does, but a number outside int's range counts as
// no number.
bool ReadInt(const char* text, int* value) {
  char* end = nullptr;
  errno = 0;
  long read = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
  *value = static_cast<int>(read);
  return true;
}

// StrToNum on a copy: it turns the separator of its text into a point.
bool ReadReal(const char* text, double* value) {
  char copy[sizeof InputBuffer];
  std::snprintf(copy, sizeof copy, "%s", text);
  return StrToNum(copy, value);
}

bool InRange(const NumberRange& range, double v) {
  return (range.lowOpen ? v > range.low : v >= range.low) && v <= range.high;
}

// A bound as the user types numbers: the regional separator, no zeros.
void BoundText(double bound, char* text, int size) {
  std::snprintf(text, size, "%g", bound);
  if (char* point = std::strchr(text, '.')) *point = sDecChar;
}

// Tells the user what the field needs and gives it the focus again.
void AskAgain(HWND dialog, int field, const char* message) {
  MessageBox(dialog, message, szCaption, MB_OK | MB_ICONEXCLAMATION);
  HWND edit = GetDlgItem(dialog, field);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
}

// The entry is a number in the range; else the user has been told.
bool NumberInRange(HWND dialog, int field, double v, bool read, const NumberRange& range) {
  if (!read) {
    AskAgain(dialog, field, "Please enter a number.");
    return false;
  }
  if (InRange(range, v)) return true;
  char message[96];
  RangeMessage(range, message);
  AskAgain(dialog, field, message);
  return false;
}

// Whether OK may end the prompt dialog: always without a check, and for an
// empty field (no entry).
bool EntryAccepted(HWND dialog) {
  if (!Check.range || InputBuffer[0] == '\0') return true;
  double v = 0.0;
  bool read;
  if (Check.whole) {
    int whole = 0;
    read = ReadInt(InputBuffer, &whole);
    v = whole;
  } else {
    read = ReadReal(InputBuffer, &v);
  }
  return NumberInRange(dialog, IDC_INPUT_VALUE, v, read, *Check.range);
}

}  // namespace

void RangeMessage(const NumberRange& range, char* text) {
  char low[32], high[32];
  BoundText(range.low, low, sizeof low);
  BoundText(range.high, high, sizeof high);
  const bool lowBound = std::isfinite(range.low), highBound = std::isfinite(range.high);
  if (lowBound && highBound)
    std::snprintf(text, 96, "Please enter a number from %s to %s.", low, high);
  else if (lowBound)
    std::snprintf(text, 96,
                  range.lowOpen ? "Please enter a number greater than %s." : "Please enter a number of %s or more.",
                  low);
  else if (highBound)
    std::snprintf(text, 96, "Please enter a number of %s or less.", high);
  else
    std::snprintf(text, 96, "Please enter a number.");
}

namespace {

BOOL INPUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetFocus(GetDlgItem(dialog, IDC_INPUT_VALUE));
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (WindowCommand(wParam)) {
    case IDOK:
      if (EntryAccepted(dialog)) EndDialog(dialog, 1);
      return 1;
    case IDCANCEL: EndDialog(dialog, 0); return 1;
    case IDC_INPUT_VALUE:
      GetDlgItemText(dialog, IDC_INPUT_VALUE, InputBuffer, 128);
      InputBuffer[128] = '\0';
      return 1;
  }
  return 0;
}

}  // namespace

namespace {

// A typed number for a value prompt, checked as the prompt dialog checks
// its entry; the reason when it will not do.
bool TypedNumberInRange(const NumberRange* range, bool whole, double* value) {
  std::string typed;
  if (!TakeTypedAnswer(&typed)) return false;
  double v = 0.0;
  const bool read = ReadTypedNumber(typed, &v) && (!whole || (v == std::floor(v) && v >= INT_MIN && v <= INT_MAX));
  if (!read) {
    RefuseTypedAnswer("Please enter a number.");
    return false;
  }
  if (range && !InRange(*range, v)) {
    char message[96];
    RangeMessage(*range, message);
    RefuseTypedAnswer(message);
    return false;
  }
  *value = v;
  return true;
}

}  // namespace

int GetReal(UINT window, const char* prompt, double* value, const NumberRange* range) {
  if (TypedAnswerPending()) return TypedNumberInRange(range, false, value) ? 1 : 0;
  NumToStr(*value, InputBuffer);
  ScopedCheck check(range, false);
  if (!GetString(window, prompt, InputBuffer)) return 0;
  return ReadReal(InputBuffer, value);
}

int GetInt(UINT window, const char* prompt, int* value, const NumberRange* range) {
  double typed = 0.0;
  if (TypedAnswerPending()) {
    if (!TypedNumberInRange(range, true, &typed)) return 0;
    *value = static_cast<int>(typed);  // a whole number in int's range
    return 1;
  }
  std::snprintf(InputBuffer, sizeof InputBuffer, "%d", *value);
  ScopedCheck check(range, true);
  if (!GetString(window, prompt, InputBuffer)) return 0;
  return ReadInt(InputBuffer, value);
}

// --- The coordinate dialog -----------------------------------------------

namespace {

// Reads a coordinate field; on a text that is not a number tells the user
// and puts the focus on the field.
bool ReadCoordinate(HWND dialog, int field, double* value) {
  char text[FIELD_SIZE];
  GetDlgItemText(dialog, field, text, FIELD_SIZE);
  const bool read = StrToNum(text, value);
  return NumberInRange(dialog, field, *value, read, AnyNumber);
}

BOOL LOCATIONDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    char zero[NUMSTR_SIZE];
    NumToStr(0.0, zero);
    SetDlgItemText(dialog, IDC_LOC_X, zero);
    SetDlgItemText(dialog, IDC_LOC_Y, zero);
    SetFocus(GetDlgItem(dialog, IDC_LOC_X));
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (WindowCommand(wParam)) {
    case IDOK: {
      double x = TypedX, y = TypedY;
      if (ReadCoordinate(dialog, IDC_LOC_X, &x) && ReadCoordinate(dialog, IDC_LOC_Y, &y)) {
        TypedX = x;
        TypedY = y;
        EndDialog(dialog, 1);
      }
      return 1;
    }
    case IDCANCEL: EndDialog(dialog, 2); return 1;
    case IDEND: EndDialog(dialog, IDEND); return 1;
  }
  return 0;
}

}  // namespace

int GetLocation(UINT window, Location* location) {
  int result = RunDialog(window, "LOC_DLG", LOCATIONDLGPROC);
  if (result == 1) {
    location->SetX(TypedX);
    location->SetY(TypedY);
  }
  return result;
}

// --- The object snap and grid dialogs -------------------------------------

namespace {

int PolarButton(int increment) {
  for (int i = 0; i < 4; ++i)
    if (PolarIncrements[i] == increment) return IDC_OSNAP_POLAR15 + i;
  return IDC_OSNAP_POLAR15 + 2;
}

void ShowWhole(HWND dialog, int field, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemText(dialog, field, text);
}

void ShowReal(HWND dialog, int field, double value) {
  char text[NUMSTR_SIZE];
  if (NumToStr(value, text)) SetDlgItemText(dialog, field, text);
}

// The dialog's choice, taken only on an OK that every field allows.
DrawingAids Chosen;

const NumberRange ApertureRange{MinSnapAperture, MaxSnapAperture, false};
const NumberRange SpacingRange{MinGridSpacing, MaxGridSpacing, false};

bool ReadAperture(HWND dialog, int* aperture) {
  char text[FIELD_SIZE];
  GetDlgItemText(dialog, IDC_OSNAP_APERTURE, text, FIELD_SIZE);
  int value = 0;
  const bool read = ReadInt(text, &value);
  if (!NumberInRange(dialog, IDC_OSNAP_APERTURE, value, read, ApertureRange)) return false;
  *aperture = value;
  return true;
}

BOOL OBJECTSNAPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CheckDlgButton(dialog, IDC_OSNAP_ON, Chosen.snapsOn ? 1 : 0);
    for (int k = 0; k < SnapKindCount; ++k)
      CheckDlgButton(dialog, IDC_OSNAP_FIRSTKIND + k, (Chosen.runningSnaps & SnapBit(SnapKind(k))) ? 1 : 0);
    ShowWhole(dialog, IDC_OSNAP_APERTURE, Chosen.aperture);
    CheckRadioButton(dialog, IDC_OSNAP_POLAR15, IDC_OSNAP_POLAR15 + 3, PolarButton(Chosen.polarIncrement));
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  const int id = WindowCommand(wParam);
  if (id >= IDC_OSNAP_POLAR15 && id <= IDC_OSNAP_POLAR15 + 3) {
    CheckRadioButton(dialog, IDC_OSNAP_POLAR15, IDC_OSNAP_POLAR15 + 3, id);
    return 1;
  }
  switch (id) {
    case IDOK: {
      if (!ReadAperture(dialog, &Chosen.aperture)) return 1;
      Chosen.snapsOn = IsDlgButtonChecked(dialog, IDC_OSNAP_ON) != 0;
      Chosen.runningSnaps = 0;
      for (int k = 0; k < SnapKindCount; ++k)
        if (IsDlgButtonChecked(dialog, IDC_OSNAP_FIRSTKIND + k)) Chosen.runningSnaps |= SnapBit(SnapKind(k));
      for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(dialog, IDC_OSNAP_POLAR15 + i)) Chosen.polarIncrement = PolarIncrements[i];
      EndDialog(dialog, 1);
      return 1;
    }
    case IDCANCEL: EndDialog(dialog, 0); return 1;
  }
  return 0;
}

bool ReadSpacing(HWND dialog, int field, double* spacing) {
  char text[FIELD_SIZE];
  GetDlgItemText(dialog, field, text, FIELD_SIZE);
  double value = 0.0;
  const bool read = StrToNum(text, &value);
  if (!NumberInRange(dialog, field, value, read, SpacingRange)) return false;
  *spacing = value;
  return true;
}

BOOL GRIDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    ShowReal(dialog, IDC_GRID_X, Chosen.gridX);
    ShowReal(dialog, IDC_GRID_Y, Chosen.gridY);
    SetFocus(GetDlgItem(dialog, IDC_GRID_X));
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (WindowCommand(wParam)) {
    case IDOK:
      if (ReadSpacing(dialog, IDC_GRID_X, &Chosen.gridX) && ReadSpacing(dialog, IDC_GRID_Y, &Chosen.gridY))
        EndDialog(dialog, 1);
      return 1;
    case IDCANCEL: EndDialog(dialog, 0); return 1;
  }
  return 0;
}

int RunAidsDialog(UINT window, const char* resource, DLGPROC proc) {
  Chosen = Aids;
  if (RunDialog(window, resource, proc) != 1) return 0;
  Aids = Chosen;
  return 1;
}

}  // namespace

int GetObjectSnaps(UINT window) { return RunAidsDialog(window, "ObjectSnapDlg", OBJECTSNAPDLGPROC); }
int GetGridSpacing(UINT window) { return RunAidsDialog(window, "GridDlg", GRIDDLGPROC); }

// --- The plot-scale dialog -----------------------------------------------

namespace {

constexpr double CM_PER_INCH = 2.54;

void ShowCheck(HWND dialog, int box, int on) { CheckDlgButton(dialog, box, on ? 1 : 0); }

BOOL SCALEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    char measure[31];
    GetProfileString("intl", "iMeasure", "1", measure, sizeof measure);
    MetricScale = std::strcmp(measure, "0") == 0;
    if (MetricScale) {
      SetDlgItemText(dialog, IDC_SCALE_PROMPT, "Plot Scale: 1 cm =");
      ScaleValue /= CM_PER_INCH;
    }
    char text[NUMSTR_SIZE];
    NumToStr(ScaleValue, text);
    SetDlgItemText(dialog, IDC_SCALE_VALUE, text);
    if (ScaleOptions) {
      ShowCheck(dialog, IDFITTOPAGE, 0);
      ShowCheck(dialog, IDC_SCALE_REVERSE, ReverseTextAngle);
    } else {
      CheckDlgButton(dialog, IDFITTOPAGE, 2);
      CheckDlgButton(dialog, IDC_SCALE_REVERSE, 2);
    }
    SetFocus(GetDlgItem(dialog, IDC_SCALE_VALUE));
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (WindowCommand(wParam)) {
    case IDOK: {
      // The dialog stays open until its entry will do.
      char text[FIELD_SIZE];
      GetDlgItemText(dialog, IDC_SCALE_VALUE, text, FIELD_SIZE);
      double typed = ScaleValue;
      const bool read = StrToNum(text, &typed);
      if (!NumberInRange(dialog, IDC_SCALE_VALUE, typed, read, PositiveNumber)) return 1;
      const double scale = MetricScale ? typed * CM_PER_INCH : typed;
      if (!std::isfinite(scale)) {  // a vast entry scaled to inches
        AskAgain(dialog, IDC_SCALE_VALUE, "Please enter a smaller number.");
        return 1;
      }
      ScaleValue = scale;
      EndDialog(dialog, 1);
      return 1;
    }
    case IDCANCEL: EndDialog(dialog, 2); return 1;
    case IDFITTOPAGE:
      if (ScaleOptions) {
        FitToPage = !FitToPage;
        ShowCheck(dialog, IDFITTOPAGE, FitToPage);
      }
      return 1;
    case IDC_SCALE_REVERSE:
      if (ScaleOptions) {
        ReverseTextAngle = !ReverseTextAngle;
        ShowCheck(dialog, IDC_SCALE_REVERSE, ReverseTextAngle);
      }
      return 1;
  }
  return 0;
}

}  // namespace

int GetPlotScale(UINT window, int optionsEnabled, double* scale) {
  // A typed scale is drawing units per inch, whatever the measurement system.
  if (TypedAnswerPending()) return TypedNumberInRange(&PositiveNumber, false, scale) ? 1 : IDCANCEL;
  ScaleValue = *scale;
  ScaleOptions = optionsEnabled;
  FitToPage = 0;
  int result = RunDialog(window, "PLOTSCALE", SCALEDLGPROC);
  if (result == 1 && FitToPage == 1) return IDFITTOPAGE;
  if (result == 1) *scale = ScaleValue;
  return result;
}

// --- The property dialogs ------------------------------------------------

namespace {

// A run of radio buttons and the choice it shows.
struct RadioGroup {
  int first;
  int last;
  int* choice;
};

// What the five property dialogs differ in.
struct RadioDialog {
  RadioGroup groups[2];
  int groupCount;
  int focus;        // control that gets the focus at the start
  BOOL initResult;  // WM_INITDIALOG's result
  HWND* preview;    // the preview control's handle, or null
  int previewId;
  void (*show)(UINT);  // draws the preview
};

BOOL RadioDlgProc(const RadioDialog& d, HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      for (int i = 0; i < d.groupCount; ++i)
        CheckRadioButton(dialog, d.groups[i].first, d.groups[i].last, *d.groups[i].choice);
      if (d.preview) *d.preview = GetDlgItem(dialog, d.previewId);
      SetFocus(GetDlgItem(dialog, d.focus));
      return d.initResult;
    case WM_PAINT:
      if (d.show) d.show(*d.preview);
      return 0;
    case WM_COMMAND: {
      int id = WindowCommand(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? 1 : 2);
        return 1;
      }
      for (int i = 0; i < d.groupCount; ++i) {
        const RadioGroup& g = d.groups[i];
        if (id < g.first || id > g.last) continue;
        *g.choice = id;
        CheckRadioButton(dialog, g.first, g.last, id);
        if (d.show) d.show(*d.preview);
        return 1;
      }
      return 0;
    }
  }
  return 0;
}

const RadioDialog textJustDialog = {
    {{IDC_JUST_LEFT, IDC_JUST_RIGHT, &JustHorzChoice}, {IDC_JUST_TOP, IDC_JUST_BOTTOM, &JustVertChoice}},
    2,
    IDOK,
    1,
    nullptr,
    0,
    nullptr};
const RadioDialog lineTypeDialog = {{{IDC_LT_SOLID, IDC_LT_DASHDOTDOT, &LineTypeChoice}, {}},
                                    1,
                                    IDC_LT_GROUP,
                                    0,
                                    &LinePreview,
                                    IDC_LT_PREVIEW,
                                    ShowLine};
const RadioDialog pointTypeDialog = {
    {{IDC_PT_PLUS, IDC_PT_BOX, &PointTypeChoice}, {}}, 1, IDC_PT_GROUP, 0, &PointPreview, IDC_PT_PREVIEW, ShowPoint};
const RadioDialog editTypeDialog = {
    {{PropLineColor, PropPointSize, &EditTypeChoice}, {}}, 1, IDC_EDITTYPE_GROUP, 0, nullptr, 0, nullptr};
const RadioDialog elemSnapDialog = {
    {{SnapNone, SnapPoint, &SnapChoice}, {}}, 1, IDC_SNAP_GROUP, 0, nullptr, 0, nullptr};

// A preview control painted empty by itself first, then its device context
// and client rectangle for drawing the choice.
struct PreviewDC {
  HWND window;
  HDC dc;
  RECT r;
  explicit PreviewDC(UINT preview) : window(preview) {
    // Let the control paint itself empty first.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    dc = GetDC(window);
    GetClientRect(window, &r);
  }
  ~PreviewDC() { ReleaseDC(window, dc); }
};

BOOL TEXTJUSTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return RadioDlgProc(textJustDialog, dialog, message, wParam);
}
BOOL LINETYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return RadioDlgProc(lineTypeDialog, dialog, message, wParam);
}
BOOL POINTTYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return RadioDlgProc(pointTypeDialog, dialog, message, wParam);
}
BOOL EDITTYPEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return RadioDlgProc(editTypeDialog, dialog, message, wParam);
}
BOOL ELEMSNAPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return RadioDlgProc(elemSnapDialog, dialog, message, wParam);
}

void ShowLine(UINT preview) {
  PreviewDC p(preview);
  HPEN pen = CreatePen(DlgIndexToLineType(LineTypeChoice), 0, 0);
  HGDIOBJ old = SelectObject(p.dc, pen);
  MoveTo(p.dc, p.r.left, p.r.top);
  LineTo(p.dc, p.r.left, p.r.bottom);
  SelectObject(p.dc, old);
  DeleteObject(pen);
}

void ShowPoint(UINT preview) {
  PreviewDC p(preview);
  HGDIOBJ old = SelectObject(p.dc, GetStockObject(BLACK_PEN));
  const RECT& r = p.r;
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  switch (PointTypeChoice) {
    case IDC_PT_X:
      MoveTo(p.dc, r.left, r.top);
      LineTo(p.dc, r.right, r.bottom);
      MoveTo(p.dc, r.right, r.top);
      LineTo(p.dc, r.left, r.bottom);
      break;
    case IDC_PT_CIRCLE: Ellipse(p.dc, r.left, r.top, r.right, r.bottom); break;
    case IDC_PT_BOX: Rectangle(p.dc, r.left, r.top, r.right, r.bottom); break;
    default:
      MoveTo(p.dc, cx, r.top);
      LineTo(p.dc, cx, r.bottom);
      MoveTo(p.dc, r.left, cy);
      LineTo(p.dc, r.right, cy);
  }
  SelectObject(p.dc, old);
}

}  // namespace

namespace {

// A choice of a property dialog by a typed name (any letter case) or number.
struct NamedChoice {
  const char* name;
  const char* number;
  int value;
};

// A choice taken from the pending answer; false, with the reason given,
// when the answer names none of them.
template <size_t N>
bool TypedChoice(const NamedChoice (&choices)[N], const char* what, int* value) {
  std::string typed;
  if (!TakeTypedAnswer(&typed)) return false;
  std::string names;
  for (const NamedChoice& choice : choices) {
    if (strcasecmp(typed.c_str(), choice.name) == 0 || typed == choice.number) {
      *value = choice.value;
      return true;
    }
    names += std::string(names.empty() ? "" : ", ") + choice.name;
  }
  RefuseTypedAnswer(std::string("Unknown ") + what + ": " + typed + " (one of " + names + ")");
  return false;
}

const NamedChoice LineTypeNames[] = {
    {"SOLID", "0", 0}, {"DASH", "1", 1}, {"DOT", "2", 2}, {"DASHDOT", "3", 3}, {"DASHDOTDOT", "4", 4}};
const NamedChoice PointTypeNames[] = {{"PLUS", "1", 1}, {"X", "2", 2}, {"CIRCLE", "3", 3}, {"BOX", "4", 4}};
const NamedChoice SnapNames[] = {
    {"NONE", "0", SnapNone}, {"END", "1", SnapEnd}, {"CENTER", "2", SnapCenter}, {"POINT", "3", SnapPoint}};

}  // namespace

int GetTextJust(UINT window, UINT* alignment) {
  JustToTextIndex(*alignment, &JustVertChoice, &JustHorzChoice);
  if (RunDialog(window, "TEXTJUSTDLG", TEXTJUSTDLGPROC) != 1) return 0;
  TextIndexToJust(JustVertChoice, JustHorzChoice, alignment);
  return 1;
}

int GetLineType(UINT window, int* type) {
  if (TypedAnswerPending()) return TypedChoice(LineTypeNames, "line type", type) ? 1 : 0;
  LineTypeChoice = LineTypeToDlgIndex(*type);
  if (RunDialog(window, "LINETYPEDLG", LINETYPEDLGPROC) != 1) return 0;
  *type = DlgIndexToLineType(LineTypeChoice);
  return 1;
}

int GetPointType(UINT window, int* type) {
  if (TypedAnswerPending()) return TypedChoice(PointTypeNames, "point type", type) ? 1 : 0;
  PointTypeChoice = PointTypeToDlgIndex(*type);
  if (RunDialog(window, "POINTTYPEDLG", POINTTYPEDLGPROC) != 1) return 0;
  *type = DlgIndexToPointType(PointTypeChoice);
  return 1;
}

// The property and snap dialogs exchange the button number itself.
namespace {
int GetButtonValue(UINT window, const char* resource, DLGPROC proc, int* choice, int* value) {
  *choice = *value;
  if (RunDialog(window, resource, proc) != 1) return 0;
  *value = *choice;
  return 1;
}
}  // namespace

int GetEditType(UINT window, int* property) {
  return GetButtonValue(window, "EDITTYPEDLG", EDITTYPEDLGPROC, &EditTypeChoice, property);
}

int GetElemSnap(UINT window, int* mode) {
  if (TypedAnswerPending()) return TypedChoice(SnapNames, "snap mode", mode) ? 1 : 0;
  return GetButtonValue(window, "ELEMSNAPDLG", ELEMSNAPDLGPROC, &SnapChoice, mode);
}

// --- Options commands ----------------------------------------------------

namespace {
// Cursor steps move the pointer by whole pixels on a screen.
constexpr NumberRange CursorSteps = {1.0, 32767.0, false};
}  // namespace

LRESULT DoMenuLineType(HWND window, UINT, WPARAM, LPARAM) {
  GetLineType(window, &LineType);
  return 0;
}

LRESULT DoMenuLineWidth(HWND window, UINT, WPARAM, LPARAM) {
  GetReal(window, "Enter Line Width:", &LineWidth, &NonNegativeNumber);
  return 0;
}

LRESULT DoMenuTTOnly(HWND window, UINT, WPARAM, LPARAM) {
  TTOnly = TTOnly ? 0 : 1;
  CheckMenuItem(GetMenu(window), IDM_TTONLY, MF_BYCOMMAND | (TTOnly ? MF_CHECKED : MF_UNCHECKED));
  return 0;
}

LRESULT DoMenuTextAngle(HWND window, UINT, WPARAM, LPARAM) {
  GetReal(window, "Enter Text Angle:", &TextAngle, &AnyNumber);
  return 0;
}

LRESULT DoMenuTextOrient(HWND window, UINT, WPARAM, LPARAM) {
  GetReal(window, "Enter Text Orientation:", &TextOrient, &AnyNumber);
  return 0;
}

LRESULT DoMenuTextJust(HWND window, UINT, WPARAM, LPARAM) {
  GetTextJust(window, &TextJust);
  return 0;
}

LRESULT DoMenuPointType(HWND window, UINT, WPARAM, LPARAM) {
  GetPointType(window, &PointType);
  return 0;
}

LRESULT DoMenuPointSize(HWND window, UINT, WPARAM, LPARAM) {
  GetReal(window, "Enter Point Size:", &PointSize, &PositiveNumber);
  return 0;
}

LRESULT DoMenuCursorInc(HWND window, UINT, WPARAM, LPARAM) {
  GetInt(window, "Enter cursor increment:", &CursorInc, &CursorSteps);
  return 0;
}

LRESULT DoMenuPlotScale(HWND window, UINT, WPARAM, LPARAM) {
  GetPlotScale(window, 0, &PlotScale);
  return 0;
}

// =========================================================================
// Rubber-band point input, arcs and circles
//
// The line, arc and circle input share one engine. It places points one
// after another on the window's logical grid; once all but the last are
// placed, pointer moves drag a figure (band or preview) whose last point
// follows the pointer, and the next point completes it. A clicked point that
// snaps, and every typed point, also keeps its exact world value, so that
// neither reaches the caller rounded to the pixel grid.
//
// Figures are shown by inverting the pixels they cover and taken away by
// inverting them again, which gives back the screen exactly. Point markers
// are never taken away; the next repaint removes them.

namespace {

// A point on the window's logical grid.
struct LogPoint {
  int16_t x, y;
};

enum class InputEvent { Going, Completed, Ended };

// One engine's state, kept between messages. state counts the points placed
// so far, plus one while the figure is on screen (it is on screen only when
// every point but the last is placed).
struct PointInput {
  using Figure = void (*)(const PointInput& input, HDC dc);
  PointInput(int pointCount, Figure figure, const char* prompt1, const char* prompt2)
      : count(pointCount), drawFigure(figure), prompts{prompt1, prompt2} {}

  int count;  // points that make the figure
  // Draws the figure between points[0 .. count - 1].
  Figure drawFigure;
  // What the user is asked after each point but the last is placed.
  const char* prompts[2];
  int state = 0;
  LogPoint points[3] = {};
  // Exact world values; the coordinate dialog writes into the last one.
  Location locs[3];
  int exact[3] = {};
  int mode = 0;                // the line engine: 1 drags a box, else a line
  Drawing* drawing = nullptr;  // where clicked points snap

  int Last() const { return count - 1; }
  bool Shown() const { return state == count; }
};

// Truncates toward zero into the 16-bit logical range; a value beyond the
// range lands on its nearest edge.
int16_t ToLogical(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// Figure coordinates around logical points stay far inside int's range.
int Trunc(double v) { return static_cast<int>(v); }

// The window's own device context for the length of one message.
struct InputDC {
  explicit InputDC(UINT w) : window(w), dc(GetDC(w)) {}
  ~InputDC() { ReleaseDC(window, dc); }
  InputDC(const InputDC&) = delete;
  InputDC& operator=(const InputDC&) = delete;

  UINT window;
  HDC dc;
};

LogPoint PointerLogical(HDC dc, LPARAM lParam) {
  const uint32_t packed = static_cast<uint32_t>(lParam);
  POINT p{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
  DPtoLP(dc, &p, 1);
  return {ToLogical(p.x), ToLogical(p.y)};
}

LogPoint LogicalOf(const Location& world) {
  double x = world.GetX(), y = world.GetY();
  WPtoLP(&x, &y);
  return {ToLogical(x), ToLogical(y)};
}

void WorldValue(const PointInput& in, int i, double* x, double* y) {
  if (in.exact[i]) {
    *x = in.locs[i].GetX();
    *y = in.locs[i].GetY();
    return;
  }
  *x = in.points[i].x;
  *y = in.points[i].y;
  LPtoWP(x, y);
}

void Prompt(const char* text) {
  SetPrompt1(text);
  UpdatePrompt();
}

// Shows the figure (NOT-XOR with the context's black pen) or takes it away
// (XOR with the white pen): both invert every pixel the figure covers. The
// null brush keeps boxes and circles unfilled.
void InvertFigure(const PointInput& in, HDC dc, bool erase) {
  const int oldRop = SetROP2(dc, erase ? R2_XORPEN : R2_NOTXORPEN);
  const HGDIOBJ oldPen = erase ? SelectObject(dc, GetStockObject(WHITE_PEN)) : 0;
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  in.drawFigure(in, dc);
  SelectObject(dc, oldBrush);
  if (erase) SelectObject(dc, oldPen);
  SetROP2(dc, oldRop);
}

// A small box with the context's black pen and white brush. The marker of
// the point that completes a figure is drawn in XOR: its outline leaves the
// screen alone and its inside is inverted.
void DrawMarker(HDC dc, LogPoint p, bool completing) {
  const int oldRop = completing ? SetROP2(dc, R2_XORPEN) : 0;
  Rectangle(dc, p.x - 1, p.y + 1, p.x + 1, p.y - 1);
  if (completing) SetROP2(dc, oldRop);
}

// --- The snap marker ------------------------------------------------------
//
// While the pointer moves, a small glyph shows where a click would snap (and
// a dotted line the ray that ortho or polar holds the point on). It is drawn
// by inverting pixels, so drawing it again takes it away exactly.

struct Marker {
  bool shown = false;
  LogPoint at{};
  SnapKind kind = SnapKindEnd;
  bool ray = false;  // a tracking line from base through at
  LogPoint base{}, rayEnd{};
};
Marker ShownMarker;

constexpr int kGlyph = 5;  // half the glyph's size in logical units

void Polyline(HDC dc, std::initializer_list<LogPoint> points) {
  bool first = true;
  for (const LogPoint& q : points) {
    if (first) {
      MoveTo(dc, q.x, q.y);
    } else {
      LineTo(dc, q.x, q.y);
    }
    first = false;
  }
}

void DrawGlyph(HDC dc, LogPoint c, SnapKind kind) {
  const int x = c.x, y = c.y, s = kGlyph;
  const auto at = [](int px, int py) { return LogPoint{static_cast<int16_t>(px), static_cast<int16_t>(py)}; };
  switch (kind) {
    case SnapKindEnd:
      Polyline(dc, {at(x - s, y - s), at(x + s, y - s), at(x + s, y + s), at(x - s, y + s), at(x - s, y - s)});
      break;
    case SnapKindMid: Polyline(dc, {at(x - s, y - s), at(x + s, y - s), at(x, y + s), at(x - s, y - s)}); break;
    case SnapKindCentre: Ellipse(dc, x - s, y + s, x + s, y - s); break;
    case SnapKindQuadrant: Polyline(dc, {at(x, y - s), at(x + s, y), at(x, y + s), at(x - s, y), at(x, y - s)}); break;
    case SnapKindIntersection:
      Polyline(dc, {at(x - s, y - s), at(x + s, y + s)});
      Polyline(dc, {at(x - s, y + s), at(x + s, y - s)});
      break;
    case SnapKindPerpendicular:
      Polyline(dc, {at(x - s, y + s), at(x - s, y - s), at(x + s, y - s)});
      Polyline(dc, {at(x - s, y), at(x, y), at(x, y - s)});
      break;
    case SnapKindTangent:
      Ellipse(dc, x - s, y + s, x + s, y - s);
      Polyline(dc, {at(x - s, y + s + 1), at(x + s, y + s + 1)});
      break;
    case SnapKindNearest:
      Polyline(dc, {at(x - s, y + s), at(x + s, y + s), at(x - s, y - s), at(x + s, y - s), at(x - s, y + s)});
      break;
    case SnapKindNode:
      Ellipse(dc, x - s, y + s, x + s, y - s);
      Polyline(dc, {at(x - s + 2, y - s + 2), at(x + s - 2, y + s - 2)});
      break;
    default:
      Polyline(dc, {at(x - s, y), at(x + s, y)});
      Polyline(dc, {at(x, y - s), at(x, y + s)});
      break;
  }
}

// Inverts the marker's pixels: NOT-XOR with a black pen, no fill.
void InvertMarker(HDC dc, const Marker& m) {
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (m.ray) {
    const HPEN dotted = CreatePen(PS_DOT, 0, 0);
    const HGDIOBJ oldPen = SelectObject(dc, dotted);
    Polyline(dc, {m.base, m.rayEnd});
    SelectObject(dc, oldPen);
    DeleteObject(dotted);
  } else {
    DrawGlyph(dc, m.at, m.kind);
  }
  SelectObject(dc, oldBrush);
  SetROP2(dc, oldRop);
}

void HideMarker(HDC dc) {
  if (!ShownMarker.shown) return;
  InvertMarker(dc, ShownMarker);
  ShownMarker.shown = false;
}

// The tracking line runs from the base through the point to the window's
// edge, as far as the logical range goes.
LogPoint RayEnd(const Location& base, const AidedPoint& a) {
  const double far = (WinXMax - WinXMin) + (WinYMax - WinYMin);
  return LogicalOf(Location(base.GetX() + a.rayX * far, base.GetY() + a.rayY * far));
}

void ShowMarker(HDC dc, const AidedPoint& a, const Location* base) {
  HideMarker(dc);
  if (a.aid == PointAid::Snap) {
    ShownMarker = {true, LogicalOf(a.at), a.kind, false, {}, {}};
  } else if (base && (a.aid == PointAid::Ortho || a.aid == PointAid::Polar)) {
    ShownMarker = {true, LogicalOf(a.at), a.kind, true, LogicalOf(*base), RayEnd(*base, a)};
  } else {
    return;
  }
  InvertMarker(dc, ShownMarker);
}

// The prompt bar's third line while a tip stands in for it.
std::string LineUnderTip;
bool TipShown = false;

void HideTrackingTip() {
  ReleaseRay();
  if (!TipShown) return;
  TipShown = false;
  SetPrompt3(LineUnderTip.c_str());
  UpdatePrompt();
}

// The tip of a held ray, in the prompt bar's third line: the distance and
// angle from the base.
void ShowTrackingTip(const AidedPoint& a, const Location* base) {
  if (!base || (a.aid != PointAid::Ortho && a.aid != PointAid::Polar)) {
    HideTrackingTip();
    return;
  }
  HoldRay(*base, a.rayX, a.rayY);
  if (!TipShown) LineUnderTip = GetPromptLine(2);
  TipShown = true;
  char distance[NUMSTR_SIZE];
  NumToStr(Distance(base->GetX(), base->GetY(), a.at.GetX(), a.at.GetY()), distance);
  char tip[128];
  std::snprintf(tip, sizeof tip, "%s: %s < %g", a.aid == PointAid::Ortho ? "Ortho" : "Polar", distance, a.rayDegrees);
  SetPrompt3(tip);
  UpdatePrompt();
}

// The world point where the pointer at logical p lands, and the base that
// ortho and polar work from (the point before i, when there is one).
AidedPoint AidAt(const PointInput& in, int i, LogPoint p, int snapMode, AidUse use, Location* base, bool* hasBase) {
  double x = p.x, y = p.y;
  LPtoWP(&x, &y);
  *hasBase = i > 0;
  if (*hasBase) {
    double bx, by;
    WorldValue(in, i - 1, &bx, &by);
    *base = Location(bx, by);
  }
  return AidPoint(in.drawing, snapMode, Location(x, y), *hasBase ? base : nullptr, use);
}

// Puts point i at p; when a snap, ortho, polar or the grid moves it, the
// point takes the exact world value and moves onto its logical position. A
// typed point (already exact) stays as it is.
void PlacePoint(PointInput& in, HDC dc, int i, LogPoint p, int snapMode) {
  HideMarker(dc);
  HideTrackingTip();
  in.points[i] = p;
  if (in.drawing && !in.exact[i]) {
    Location base;
    bool hasBase;
    const AidedPoint a = AidAt(in, i, p, snapMode, AidUse::Click, &base, &hasBase);
    if (a.aid != PointAid::None) {
      in.locs[i] = a.at;
      in.exact[i] = 1;
      in.points[i] = LogicalOf(a.at);
    }
    PointTaken();
  }
  DrawMarker(dc, in.points[i], i == in.Last());
  double x, y;
  WorldValue(in, i, &x, &y);
  RememberPoint(x, y);
}

// The figure's last point follows the pointer where a click would land it,
// and the marker shows why.
void Drag(PointInput& in, HDC dc, LPARAM lParam, int snapMode) {
  const int i = std::min(in.state, in.Last());
  Location base;
  bool hasBase = false;
  const LogPoint pointer = PointerLogical(dc, lParam);
  const AidedPoint a = in.drawing ? AidAt(in, i, pointer, snapMode, AidUse::Move, &base, &hasBase) : AidedPoint{};
  HideMarker(dc);
  if (in.state >= in.Last()) {
    if (in.Shown()) InvertFigure(in, dc, true);
    in.points[in.Last()] = a.aid == PointAid::None ? pointer : LogicalOf(a.at);
    InvertFigure(in, dc, false);
    in.state = in.count;
  }
  ShowMarker(dc, a, hasBase ? &base : nullptr);
  ShowTrackingTip(a, hasBase ? &base : nullptr);
}

InputEvent Complete(PointInput& in, HDC dc, LogPoint p, int snapMode) {
  if (in.Shown()) InvertFigure(in, dc, true);
  PlacePoint(in, dc, in.Last(), p, snapMode);
  return InputEvent::Completed;
}

// A point at p: one more point, or the completing one once the figure is on
// screen (a click before the pointer has moved does nothing).
InputEvent Click(PointInput& in, HDC dc, LogPoint p, int snapMode) {
  if (in.Shown()) return Complete(in, dc, p, snapMode);
  if (in.state == in.Last()) return InputEvent::Going;
  const int i = in.state;
  PlacePoint(in, dc, i, p, snapMode);
  in.state = i + 1;
  Prompt(in.prompts[i]);
  return InputEvent::Going;
}

void Reset(PointInput& in) {
  in.state = 0;
  for (int& e : in.exact) e = 0;
}

InputEvent End(PointInput& in, HDC dc) {
  HideMarker(dc);
  HideTrackingTip();
  PointTaken();
  if (in.Shown()) InvertFigure(in, dc, true);
  Reset(in);
  ClearPrompt();
  return InputEvent::Ended;
}

// A typed point, kept exactly: the next point, or the completing one.
InputEvent PlaceTyped(PointInput& in, HDC dc, const Location& typed) {
  const LogPoint p = LogicalOf(typed);
  if (in.state < in.Last()) {
    in.locs[in.state] = typed;
    in.exact[in.state] = 1;
    return Click(in, dc, p, SnapNone);
  }
  in.locs[in.Last()] = typed;
  in.exact[in.Last()] = 1;
  return Complete(in, dc, p, SnapNone);
}

// The coordinate dialog. The state is read only after it has closed: a
// repaint meanwhile has taken the figure off the screen.
InputEvent Typed(PointInput& in, UINT window, LPARAM lParam, int snapMode) {
  Location typed;
  const int result = GetLocation(window, &typed);
  if (result == IDCANCEL) return InputEvent::Going;
  InputDC dc(window);
  if (result == IDEND) return End(in, dc.dc);
  if (result != IDOK) return Click(in, dc.dc, PointerLogical(dc.dc, lParam), snapMode);
  return PlaceTyped(in, dc.dc, typed);
}

InputEvent Handle(PointInput& in, UINT window, UINT message, LPARAM lParam) {
  // The snap mode in force is the one at entry: a dialog may change it.
  const int snapMode = ESnapMode;
  switch (message) {
    case WM_MOUSEMOVE: {
      InputDC dc(window);
      Drag(in, dc.dc, lParam, snapMode);
      return InputEvent::Going;
    }
    case WM_LBUTTONDOWN: {
      InputDC dc(window);
      return Click(in, dc.dc, PointerLogical(dc.dc, lParam), snapMode);
    }
    case WM_RBUTTONDOWN: return Typed(in, window, lParam, snapMode);
    case WM_TYPEDPOINT: {
      InputDC dc(window);
      return PlaceTyped(in, dc.dc, Location(TypedPointX, TypedPointY));
    }
    case WM_CANCELINPUT: {
      InputDC dc(window);
      return End(in, dc.dc);
    }
    case WM_INPUTREDRAWN:
      if (in.Shown()) in.state = in.Last();
      ShownMarker.shown = false;
      return InputEvent::Going;
    default: return InputEvent::Going;
  }
}

void DrawBand(const PointInput& in, HDC dc) {
  const LogPoint& a = in.points[0];
  const LogPoint& b = in.points[1];
  if (in.mode == 1) {
    Rectangle(dc, a.x, a.y, b.x, b.y);
  } else {
    MoveTo(dc, a.x, a.y);
    LineTo(dc, b.x, b.y);
  }
}

// The arc about the centre (point 1) with the first end point's radius, from
// its direction counter-clockwise to the pointer's.
void DrawArcPreview(const PointInput& in, HDC dc) {
  const double ex = in.points[0].x, ey = in.points[0].y;
  const double cx = in.points[1].x, cy = in.points[1].y;
  const double px = in.points[2].x, py = in.points[2].y;
  const double r = Distance(ex, ey, cx, cy);
  const double a1 = Angle(cx, cy, ex, ey), a2 = Angle(cx, cy, px, py);
  Arc(dc, Trunc(cx - r), Trunc(cy + r), Trunc(cx + r), Trunc(cy - r), Trunc(cx + r * std::cos(a1)),
      Trunc(cy + r * std::sin(a1)), Trunc(cx + r * std::cos(a2)), Trunc(cy + r * std::sin(a2)));
}

void DrawCirclePreview(const PointInput& in, HDC dc) {
  const double cx = in.points[0].x, cy = in.points[0].y;
  const double r = Distance(cx, cy, in.points[1].x, in.points[1].y);
  Ellipse(dc, Trunc(cx - r), Trunc(cy + r), Trunc(cx + r), Trunc(cy - r));
}

PointInput BandInput(2, DrawBand, "Select second point", nullptr);
PointInput ArcInput(3, DrawArcPreview, "Select center point of arc", "Select second end point of arc");
PointInput CircleInput(2, DrawCirclePreview, "Select point on circle", nullptr);

// The arc from the first end point about the centre; its radius comes from
// the first end point, the second point only gives the end direction.
void AddArcFrom(const PointInput& in, Drawing* drawing) {
  double ex, ey, cx, cy, px, py;
  WorldValue(in, 0, &ex, &ey);
  WorldValue(in, 1, &cx, &cy);
  WorldValue(in, 2, &px, &py);
  const double r = Distance(ex, ey, cx, cy);
  if (Equal(r, 0.0)) {
    MessageBox(hMainWnd, "Invalid Arc - radius cannot be 0!", szCaption, MB_ICONEXCLAMATION);
    return;
  }
  drawing->AddArc(drawing->LayerForNew(), LineColor, cx, cy, LineType, LineWidth, Angle(cx, cy, ex, ey),
                  Angle(cx, cy, px, py), r);
}

void AddCircleFrom(const PointInput& in, Drawing* drawing) {
  double cx, cy, px, py;
  WorldValue(in, 0, &cx, &cy);
  WorldValue(in, 1, &px, &py);
  const double r = Distance(cx, cy, px, py);
  if (Equal(r, 0.0)) {
    MessageBox(hMainWnd, "Invalid Circle - radius cannot be 0!", szCaption, MB_ICONEXCLAMATION);
    return;
  }
  drawing->AddCircle(drawing->LayerForNew(), LineColor, cx, cy, LineType, LineWidth, r);
}

// Runs an element's input; after each element (added or refused) it starts
// over with the first prompt. 0 once the input has ended.
int RunElementInput(PointInput& in, UINT window, UINT message, LPARAM lParam, Drawing* drawing,
                    void (*add)(const PointInput&, Drawing*), const char* firstPrompt) {
  in.drawing = drawing;
  switch (Handle(in, window, message, lParam)) {
    case InputEvent::Ended: return 0;
    case InputEvent::Going: return 1;
    case InputEvent::Completed: break;
  }
  add(in, drawing);
  Reset(in);
  Prompt(firstPrompt);
  return 1;
}

}  // namespace

void PointerToWorld(UINT window, LPARAM lParam, double* x, double* y) {
  InputDC dc(window);
  const LogPoint p = PointerLogical(dc.dc, lParam);
  *x = p.x;
  *y = p.y;
  LPtoWP(x, y);
}

void ShowPointerSnap(UINT window, LPARAM lParam) {
  InputDC dc(window);
  const LogPoint p = PointerLogical(dc.dc, lParam);
  double x = p.x, y = p.y;
  LPtoWP(&x, &y);
  ShowMarker(dc.dc, AidPoint(drawing, ESnapMode, Location(x, y), nullptr, AidUse::Move), nullptr);
}

void HideSnapMarker(UINT window) {
  InputDC dc(window);
  HideMarker(dc.dc);
}

void ForgetSnapMarker() { ShownMarker.shown = false; }

int LineInput(int mode, UINT window, UINT message, LPARAM lParam, double* x1, double* y1, double* x2, double* y2) {
  PointInput& in = BandInput;
  in.mode = mode;
  in.drawing = drawing;
  switch (Handle(in, window, message, lParam)) {
    case InputEvent::Ended: return LINE_INPUT_ENDED;
    case InputEvent::Going: return LINE_INPUT_GOING;
    case InputEvent::Completed: break;
  }
  WorldValue(in, 0, x1, y1);
  WorldValue(in, 1, x2, y2);
  // The second point starts the next pair, exact if it was.
  in.points[0] = in.points[1];
  in.locs[0] = in.locs[1];
  in.exact[0] = in.exact[1];
  in.exact[1] = 0;
  in.state = 1;
  return LINE_INPUT_PAIR;
}

int ArcElemInput(UINT window, UINT message, LPARAM lParam, Drawing* dwg) {
  return RunElementInput(ArcInput, window, message, lParam, dwg, AddArcFrom, "Select first end point of arc");
}

int CircleElemInput(UINT window, UINT message, LPARAM lParam, Drawing* dwg) {
  return RunElementInput(CircleInput, window, message, lParam, dwg, AddCircleFrom, "Select center point of circle");
}
