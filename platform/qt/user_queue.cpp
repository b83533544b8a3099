// The message queue: posted messages in order, WM_PAINT for an invalidated
// window when nothing else is queued, and WM_QUIT last.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "platform/qt/test_seams.h"
#include "platform/qt/user_internal.h"

namespace qtplat {

namespace {

struct QueuedMessage {
  MSG msg;
  UINT character;  // what a WM_KEYDOWN's key produces, for TranslateMessage
};

struct Queue {
  std::deque<QueuedMessage> messages;
  bool quit = false;
  int quitCode = 0;
  UINT lastCharacter = 0;  // of the WM_KEYDOWN most recently taken
  DWORD time = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

IDLEPROC IdleProc = nullptr;

// The running timers by window and id.
std::map<std::pair<HWND, UINT>, std::unique_ptr<QTimer>>& Timers() {
  static std::map<std::pair<HWND, UINT>, std::unique_ptr<QTimer>> timers;
  return timers;
}

bool TimerMessageWaits(HWND window, UINT id) {
  for (const QueuedMessage& queued : TheQueue().messages)
    if (queued.msg.hwnd == window && queued.msg.message == WM_TIMER && queued.msg.wParam == id) return true;
  return false;
}

bool InFilter(const MSG& m, HWND window, UINT first, UINT last) {
  if (window && m.hwnd != window) {
    // A filter window also takes its children's messages.
    Window* w = FindWindow(m.hwnd);
    while (w && w->parent && w->handle != window) w = FindWindow(w->parent);
    if (!w || w->handle != window) return false;
  }
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

// The first window (in creation order) with an invalid area.
HWND WindowToPaint(HWND filter) {
  for (HWND h : AllWindows()) {
    Window* w = FindWindow(h);
    if (!w || w->invalid.isEmpty() || !w->surface || w->painting) continue;
    if (w->top && !w->top->isVisible()) continue;
    MSG probe{h, WM_PAINT, 0, 0, 0, {0, 0}};
    if (InFilter(probe, filter, 0, 0)) return h;
  }
  return 0;
}

bool TakeMessage(MSG* out, HWND window, UINT first, UINT last, bool remove) {
  Queue& q = TheQueue();
  for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
    if (!InFilter(it->msg, window, first, last)) continue;
    *out = it->msg;
    if (remove) {
      if (it->msg.message == WM_KEYDOWN) q.lastCharacter = it->character;
      q.messages.erase(it);
    }
    return true;
  }
  if (first == 0 || (WM_PAINT >= first && WM_PAINT <= last)) {
    if (HWND h = WindowToPaint(window)) {
      *out = MSG{h, WM_PAINT, 0, 0, q.time, {0, 0}};
      return true;
    }
  }
  if (q.quit) {
    *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, q.time, {0, 0}};
    if (remove) q.quit = false;
    return true;
  }
  return false;
}

}  // namespace

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT character) {
  Queue& q = TheQueue();
  QPoint cursor = QCursor::pos();
  q.messages.push_back({MSG{window, message, wParam, lParam, ++q.time, {cursor.x(), cursor.y()}}, character});
}

bool QuitPosted() { return TheQueue().quit; }

void ClearQueue() {
  Timers().clear();
  Queue& q = TheQueue();
  q.messages.clear();
  q.quit = false;
  q.quitCode = 0;
  q.lastCharacter = 0;
}

bool RunIdleProc() { return IdleProc && IdleProc(); }

void ProcessQtEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  PresentSurfaces();
}

}  // namespace qtplat

void (*qtplat::seams::messagesPeeked)() = nullptr;

using namespace qtplat;

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  ProcessQtEvents();
  if (seams::messagesPeeked) seams::messagesPeeked();
  return TakeMessage(message, window, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  for (;;) {
    ProcessQtEvents();
    if (TakeMessage(message, window, first, last, true)) return message->message == WM_QUIT ? FALSE : TRUE;
    if (RunIdleProc()) continue;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

BOOL TranslateMessage(const MSG* message) {
  if (message->message != WM_KEYDOWN) return FALSE;
  UINT character = TheQueue().lastCharacter;
  TheQueue().lastCharacter = 0;
  if (!character) return FALSE;
  // The character comes next, before input that arrived after its key (a
  // click right after an accelerator must reach the command it starts).
  Queue& q = TheQueue();
  QPoint cursor = QCursor::pos();
  q.messages.push_front(
      {MSG{message->hwnd, WM_CHAR, character, message->lParam, ++q.time, {cursor.x(), cursor.y()}}, 0});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message->hwnd || !IsWindow(message->hwnd)) return 0;
  return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(handle);
  if (!w || !w->proc) return 0;
  if (message != WM_PAINT) return w->proc(handle, message, wParam, lParam);
  // A window whose procedure does not validate its area in WM_PAINT is
  // painted again at the next turn of the loop, not within this one.
  w->painting = true;
  LRESULT result = w->proc(handle, message, wParam, lParam);
  if (Window* after = FindWindow(handle)) after->painting = false;
  return result;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  PostInputMessage(window, message, wParam, lParam);
  return TRUE;
}

void SetIdleProc(IDLEPROC proc) { IdleProc = proc; }

void PostQuitMessage(int exitCode) {
  TheQueue().quit = true;
  TheQueue().quitCode = exitCode;
}

UINT SetTimer(HWND window, UINT id, UINT elapse) {
  if (!IsWindow(window)) return 0;
  auto& timer = Timers()[{window, id}];
  if (!timer) timer = std::make_unique<QTimer>();
  timer->disconnect();
  QObject::connect(timer.get(), &QTimer::timeout, [window, id] {
    if (!IsWindow(window)) {
      KillTimer(window, id);
    } else if (!TimerMessageWaits(window, id)) {
      PostInputMessage(window, WM_TIMER, id, 0);
    }
  });
  timer->start(static_cast<int>(std::min<UINT>(elapse, INT32_MAX)));
  return id;
}

BOOL KillTimer(HWND window, UINT id) {
  auto found = Timers().find({window, id});
  if (found == Timers().end()) return FALSE;
  // The timer may be the one whose timeout called this: it goes once that
  // call has returned.
  found->second.release()->deleteLater();
  Timers().erase(found);
  return TRUE;
}
