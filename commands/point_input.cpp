/*
 * Turns window messages and typed input into points and words for the running command. The handler
 * in SpcMouse passes its messages to TakePoint or TakeUnsnappedPoint, and both rely on PointFrom
 * to sort them. Typed points and words are put in globals first and then announced to the handler
 * by a message, so it reads them during that call. A handler that returns 0 to such a message is
 * dropped.
 */
#include "commands/point_input.h"

#include "input/object_snap.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

InputHandler SpcMouse = nullptr;

LRESULT StartDrawCommand(const char* prompt, InputHandler handler) {
  SetPrompt1(prompt);
  SetPrompt2("MOUSE: position cursor, press left button. Right button for manual entry.");
  SetPrompt3("KEYBOARD: position with arrow keys, press Enter. F2 for manual entry.");
  UpdatePrompt();
  SpcMouse = handler;
  // Clears the word request of an earlier command; a handler that wants words asks after this
  // call.
  AskForWord(handler, WordAsk::None);
  return 0;
}

// The point a click finally gives is the last point for relative input.
// Without a band to run from, ortho and polar do not apply.
void SnapClickedPoint(double* x, double* y) {
  const AidedPoint aided = AidPoint(drawing, ESnapMode, Location(*x, *y), nullptr);
  PointTaken();
  *x = aided.at.GetX();
  *y = aided.at.GetY();
  RememberPoint(*x, *y);
}

int TakePoint(HWND window, UINT message, LPARAM lParam, double* x, double* y) {
  const int taken = TakeUnsnappedPoint(window, message, lParam, x, y);
  if (taken != POINT_CLICKED) return taken;
  SnapClickedPoint(x, y);
  return POINT_TAKEN;
}

namespace {

// Sets x and y only with POINT_TAKEN or POINT_CLICKED; after the other results they hold nothing
// new.
int PointFrom(HWND window, UINT message, LPARAM lParam, double* x, double* y) {
  switch (message) {
    case WM_CANCELINPUT:
      HideSnapMarker(window);
      PointTaken();
      ClearPrompt();
      return POINT_ENDED;
    case WM_MOUSEMOVE: ShowPointerSnap(window, lParam); return POINT_WAITING;
    case WM_INPUTREDRAWN: ForgetSnapMarker(); return POINT_WAITING;
    case WM_LBUTTONDOWN:
      HideSnapMarker(window);
      PointerToWorld(window, lParam, x, y);
      return POINT_CLICKED;
    case WM_TYPEDPOINT:
      *x = TypedPointX;
      *y = TypedPointY;
      return POINT_TAKEN;
    case WM_RBUTTONDOWN: {
      Location typed;
      switch (GetLocation(window, &typed)) {
        case IDOK:
          *x = typed.GetX();
          *y = typed.GetY();
          return POINT_TAKEN;
        case IDCANCEL: return POINT_WAITING;
        case IDEND: ClearPrompt(); return POINT_ENDED;
        // A dialog that cannot open leaves the click where it was.
        default: PointerToWorld(window, lParam, x, y); return POINT_CLICKED;
      }
    }
    default: return POINT_WAITING;
  }
}

}  // namespace

// A typed point is kept exactly and is the last point at once.
int TakeUnsnappedPoint(HWND window, UINT message, LPARAM lParam, double* x, double* y) {
  const int taken = PointFrom(window, message, lParam, x, y);
  // A click is not remembered yet, because snapping may still move it; SnapClickedPoint does that.
  if (taken == POINT_TAKEN) RememberPoint(*x, *y);
  return taken;
}

void GiveTypedPoint(HWND window, double x, double y) {
  TypedPointX = x;
  TypedPointY = y;
  // The result is tested after the call, so a 0 also clears a handler installed during it.
  if (SpcMouse && SpcMouse(window, WM_TYPEDPOINT, 0, 0) == 0) SpcMouse = nullptr;
}

std::string TypedWord;
WordTaken WordVerdict = WordTaken::Taken;
std::string WordRefusal;

namespace {

InputHandler WordAsker = nullptr;
WordAsk Asked = WordAsk::None;

}  // namespace

void AskForWord(InputHandler handler, WordAsk ask) {
  WordAsker = handler;
  Asked = ask;
}

// A request counts only while its asker is the active handler, so one left by an ended command
// reads as None.
WordAsk RunningInputAsks() { return SpcMouse && SpcMouse == WordAsker ? Asked : WordAsk::None; }

WordTaken GiveTypedWord(HWND window, const std::string& word) {
  TypedWord = word;
  // Preset, so a handler need set a verdict only to refuse the word or call it a point; with no
  // handler the answer is Taken too.
  WordVerdict = WordTaken::Taken;
  WordRefusal.clear();
  if (SpcMouse && SpcMouse(window, WM_TYPEDWORD, 0, 0) == 0) SpcMouse = nullptr;
  return WordVerdict;
}
