// Window classes and windows, their surfaces and painting, and the Qt
// widgets that turn pointer, key, size, focus and close events into
// messages.
#include <strings.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/gdi.h"
#include "platform/qt/raster_bands.h"
#include "platform/qt/user_internal.h"

namespace qtplat {

namespace {

// The keys other than letters, digits and function keys. Where two Qt keys
// give one virtual key, the first is the one that virtual key is sent as.
struct NamedKey {
  int qt;
  UINT vk;
};
constexpr NamedKey NamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},     {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},   {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};

}  // namespace

// Returns 0 for a key with no virtual key, which keyPressEvent takes as the cue to try the key as
// punctuation. Letters and digits keep their ASCII codes, and function keys go by offset: Key_F5
// is 4 past Key_F1, so it gives VK_F1 + 4.
UINT VirtualKeyOfQtKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  for (const NamedKey& named : NamedKeys)
    if (named.qt == key) return named.vk;
  return 0;
}

// The inverse of VirtualKeyOfQtKey, except where two Qt keys share a virtual key: Key_Enter
// becomes VK_RETURN there, and VK_RETURN comes back here as Key_Return, the earlier entry in the
// table. Reordering NamedKeys would change which one is sent.
int QtKeyOfVirtualKey(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  for (const NamedKey& named : NamedKeys)
    if (named.vk == vk) return named.qt;
  return 0;
}

namespace {

constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 600;
constexpr int DefaultX = 40;
constexpr int DefaultY = 40;
// The dynamic property that ties a widget to its window's handle. HandleOfWidget looks for it on a
// widget and then up through its parents.
constexpr const char* HandleProperty = "draftwright.hwnd";

// Keyed by ClassKey's upper-case name. Each window shares ownership of its class record, so
// clearing this map leaves the records of windows still open intact.
std::map<std::string, std::shared_ptr<WindowClassRecord>>& Classes() {
  static std::map<std::string, std::shared_ptr<WindowClassRecord>> classes;
  return classes;
}

// Owns the windows. The records sit behind unique_ptr, so a Window* stays good while other windows
// come and go, and ends only when its own entry is destroyed. Handle 0 is kept to mean no window,
// hence the start at 1.
struct WindowTable {
  std::map<HWND, std::unique_ptr<Window>> windows;
  HWND next = 1;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

// Makes class names compare without regard to case: "Edit" and "EDIT" both give "EDIT", the form
// IsControlClass expects. The cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes above 127 can be. A null name gives an empty key.
std::string ClassKey(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// The top-level widget of an overlapped window: the menu bar above the
// client area. Closing it asks the window procedure with WM_CLOSE.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(HWND handle) : handle_(handle) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps Qt from hiding the window itself. The posted WM_CLOSE leaves the
    // choice to the window procedure, and only DefWindowProc's answer to it destroys the window.
    event->ignore();
    PostMessage(handle_, WM_CLOSE, 0, 0);
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange) PassActivationToModal(handle_);
    if (event->type() == QEvent::WindowStateChange) {
      if (Window* w = FindWindow(handle_)) {
        bool minimised = isMinimized();
        // Qt also sends this event for maximising and the like, so only a change of the minimised
        // state is reported. Minimising sends a size of 0 by 0; coming back sends the client's
        // real size and has the whole client area erased and painted again.
        if (minimised != w->minimised) {
          w->minimised = minimised;
          QSize size = w->client->size();
          PostMessage(handle_, WM_SIZE, minimised ? SIZE_MINIMIZED : SIZE_RESTORED,
                      minimised ? 0 : MAKELONG(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
          if (!minimised) InvalidateRect(handle_, nullptr, TRUE);
        }
      }
    }
    QWidget::changeEvent(event);
  }

 private:
  // A handle and not a pointer, because DestroyWindow takes the record out of the table before it
  // deletes the widget. Events that arrive in between find no window and do nothing.
  HWND handle_;
};

UINT VirtualKeyOf(const QKeyEvent* event) { return VirtualKeyOfQtKey(event->key()); }

// The character a key produces: control codes for Ctrl+letter, 8, 9, 13 and
// 27 for Backspace, Tab, Enter and Escape, else the key's text.
UINT CharacterOf(const QKeyEvent* event, UINT vk) {
  // Ctrl+C gives 'C' - 'A' + 1 = 3. With Ctrl held, any key but a letter gives 0, no character,
  // and that includes Enter and Backspace, since this test comes before theirs.
  if (event->modifiers() & Qt::ControlModifier) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    return 0;
  }
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: return vk;
    default: break;
  }
  QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return 0;
  return text.at(0).unicode();
}

// Qt's buttons() holds the state after the event: a press includes the button just pressed, a
// release no longer includes the one let go. WM_LBUTTONUP therefore arrives without MK_LBUTTON.
WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  return keys;
}

// Packs x in the low word and y in the high word, each cut to 16 bits. A negative coordinate, as
// in a drag past the left edge, survives as two's complement: -5 travels as 0xFFFB and must be
// read back as a signed word.
LPARAM PointParam(QPoint p) { return MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

void EraseSurface(Window* w) {
  if (!w->surface || w->surface->image.isNull()) return;
  // A class brush may be a pattern, so it is painted through a device context. Without one, the
  // image is filled directly with the window's own background colour.
  if (w->windowClass && w->windowClass->background) {
    HDC dc = CreateSurfaceDC(w->surface.get(), false);
    HGDIOBJ oldBrush = SelectObject(dc, w->windowClass->background);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const QSize size = ClientSize(*w->surface);
    // With a null pen, GDI's Rectangle covers one pixel less in each direction, so a client area
    // of 800 by 600 is asked for as 801 by 601 to reach the last column and row.
    Rectangle(dc, 0, 0, size.width() + 1, size.height() + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteSurfaceDC(dc);
  } else {
    // The fill writes to the image behind the back of drawing still pending on the surface, which
    // must be finished first or it could land on top of the fresh background.
    FlushSurface(w->surface.get());
    w->surface->image.fill(w->background);
  }
  w->surface->dirty = w->surface->image.rect();
}

}  // namespace

// ---------------------------------------------------------------------------
// The window table

Window* FindWindow(HWND handle) {
  // The pointer is good only until that window is destroyed. Any message sent to a window
  // procedure may do that, so look the handle up again after SendMessage, as DestroyWindow does.
  auto& windows = Table().windows;
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

// A copy of the handles, so that callers can destroy windows while they go through it. They must
// look each handle up again, since an earlier step may have removed it.
std::vector<HWND> AllWindows() {
  std::vector<HWND> handles;
  for (auto& [handle, w] : Table().windows) handles.push_back(handle);
  return handles;
}

HWND NewWindowRecord(std::unique_ptr<Window> window) {
  WindowTable& table = Table();
  // Handles are 16-bit (they travel in a message's low word); reuse freed ones.
  while (table.windows.count(table.next) || table.next == 0) table.next = static_cast<HWND>((table.next + 1) & 0xFFFF);
  HWND handle = table.next;
  // Moves on even though the handle may soon be free again, so a destroyed window's handle is not
  // given out at once to a new one. After 0xFFFF the count wraps to 0, which the loop above steps
  // over.
  table.next = static_cast<HWND>((table.next + 1) & 0xFFFF);
  window->handle = handle;
  table.windows[handle] = std::move(window);
  return handle;
}

// Climbs from the widget to the nearest ancestor that carries a handle, so a widget nested inside
// a control answers with the control's handle. A null widget, or a chain without the property,
// gives 0.
HWND HandleOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(HandleProperty);
    if (v.isValid()) return v.toUInt();
  }
  return 0;
}

Window* WindowOfWidget(const QWidget* widget) { return FindWindow(HandleOfWidget(widget)); }

// Climbs only through windows with WS_CHILD, so it stops at a frame or dialog even if that has an
// owner. The result is null if a parent on the way no longer exists.
Window* TopLevelOf(Window* window) {
  while (window && window->parent && (window->style & WS_CHILD)) window = FindWindow(window->parent);
  return window;
}

// The surface keeps the pixel ratio of the screen its window was made on,
// which its device contexts map onto.
void CreateSurfaceFor(Window* window) {
  // Needs the window's handle and client to be set. The surface has no image yet; ResizeSurface
  // makes it, and until then EraseSurface and SurfaceOfWindow treat the window as having nothing
  // to draw on.
  window->surface = std::make_unique<Surface>();
  window->surface->window = window->handle;
  window->surface->ratio = std::max(1.0, window->client->devicePixelRatioF());
  window->client->setProperty(HandleProperty, window->handle);
}

void ResizeSurface(Window* window, QSize size) {
  Surface* surface = window->surface.get();
  if (!surface) return;
  // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
  const QSize pixels = DeviceSize(size.expandedTo(QSize(1, 1)), surface->ratio);
  if (surface->image.size() == pixels) return;
  // Pending drawing belongs to the old image, so it has to be finished there before that image is
  // copied into the new one.
  FlushSurface(surface);
  EndDeferred(surface);  // a walk drawing meanwhile goes on onto the new image, which its threads do not know
  QImage image(pixels, QImage::Format_RGB32);
  image.fill(window->background);
  // The old picture stays in the top left corner and any area gained shows the background colour.
  // The painter is a temporary that ends with this statement, so the image is free to be shared on
  // the next line.
  QPainter(&image).drawImage(0, 0, surface->image);
  surface->image = image;
  surface->dirty = image.rect();
}

namespace {

// The pixels of the window that hold an area of device pixels.
QRect ClientArea(const Surface& surface, const QRect& device) {
  if (surface.ratio == 1.0) return device;
  // Rounding down at both ends keeps each partly touched pixel, because QRect's right and bottom
  // are the last pixels inside. At ratio 1.5, device columns 3 to 7 become client columns 2 to 4.
  auto client = [&](int pixel) { return static_cast<int>(std::floor(pixel / surface.ratio)); };
  return QRect(QPoint(client(device.left()), client(device.top())),
               QPoint(client(device.right()), client(device.bottom())));
}

// Has the widget repaint what was drawn on the window's surface since the
// last time. Until it paints, it is asked for one rectangle that holds
// everything asked so far: a region of many small rectangles (one per
// element drawn on its own) would cost more to merge with each one added.
// The painter goes on: the widget's paint ends it before it copies.
void PresentSurface(Window* w) {
  // Two areas are tracked in different units: dirty is in device pixels and gathers what was
  // drawn; requested is in client pixels and holds what the widget was asked to repaint. Dirty
  // moves into requested here, and paintEvent empties requested. While a held frame is shown,
  // dirty keeps gathering for later.
  Surface* surface = w->surface.get();
  if (surface && !surface->held.isNull()) return;  // the screen stays on its frame
  WaitForSurface(surface);                         // lines drawn by the threads add to the dirty area as they are drawn
  if (!surface || surface->dirty.isEmpty() || !w->client) return;
  const QRect dirty = ClientArea(*surface, surface->dirty);
  const bool asked = surface->requested.contains(dirty);  // the widget will repaint it anyway
  surface->requested |= dirty;
  surface->dirty = QRect();
  if (!asked) w->client->update(surface->requested);
}

}  // namespace

void PresentSurfaces() {
  for (auto& [handle, w] : Table().windows) PresentSurface(w.get());
}

void DestroyAllWindows() {
  std::vector<HWND> handles = AllWindows();
  // Top-level windows go first and take their children and owned windows with them. The second
  // pass rereads the table for whatever is left, such as children whose parent is gone or windows
  // opened by a WM_DESTROY handler. Handles already destroyed just return FALSE.
  for (HWND h : handles)
    if (Window* w = FindWindow(h); w && !(w->style & WS_CHILD)) DestroyWindow(h);
  for (HWND h : AllWindows()) DestroyWindow(h);
  Classes().clear();
}

// ---------------------------------------------------------------------------
// SurfaceWidget

SurfaceWidget::SurfaceWidget(HWND handle, QWidget* parent) : QWidget(parent), handle_(handle) {
  setProperty(HandleProperty, handle);
  // The surface image covers the widget, so Qt need not clear the background before each paint,
  // which would cost time and could flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is down, and the program would miss
  // WM_MOUSEMOVE for a plain hover.
  setMouseTracking(true);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (Window* w = FindWindow(handle_); w && w->surface) {
    const bool held = !w->surface->held.isNull();
    // Finishes pending drawing so the image is complete before it is copied to the screen. A held
    // frame is a finished picture of its own and needs no flush.
    if (!held) FlushSurface(w->surface.get());
    // Cleared so that the next PresentSurface asks for a repaint again; if it stayed set, new
    // drawing inside the old area would count as already asked for and not appear.
    w->surface->requested = QRect();
    // The image's pixels as they are, one to a device pixel: a view of them
    // that says their ratio, which neither copies them nor changes the image.
    const QImage& image = held ? w->surface->held : w->surface->image;
    QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    pixels.setDevicePixelRatio(w->surface->ratio);
    painter.drawImage(0, 0, pixels);
  }
  // The overlay goes onto the widget after the image and never into it, so each repaint draws it
  // afresh and KeepPicture does not pick it up.
  paintOverlay(painter);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Window* w = FindWindow(handle_);
  if (!w || w->client != this) return;
  ResizeSurface(w, size());
  // The reported size is shared with ShowWindow: whichever sees a new size first records it and
  // tells the program, so the same size is not sent twice. A minimised frame is left out, as
  // changeEvent reports that state.
  if (w->reportedSize != size() && w->kind == WindowKind::Frame && !w->minimised) {
    w->reportedSize = size();
    PostMessage(handle_, WM_SIZE, SIZE_RESTORED, PointParam(QPoint(width(), height())));
  }
  if (w->windowClass && (w->windowClass->style & (CS_HREDRAW | CS_VREDRAW))) InvalidateRect(handle_, nullptr, TRUE);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  PointerMoved();
  PostInputMessage(handle_, WM_MOUSEMOVE, MouseKeys(event->buttons(), event->modifiers()),
                   PointParam(event->position().toPoint()));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  UINT message = event->button() == Qt::LeftButton     ? WM_LBUTTONDOWN
                 : event->button() == Qt::RightButton  ? WM_RBUTTONDOWN
                 : event->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                       : 0;
  // The focus moves for any button, including those that have no message here.
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  if (message)
    PostInputMessage(handle_, message, MouseKeys(event->buttons(), event->modifiers()),
                     PointParam(event->position().toPoint()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  UINT message = event->button() == Qt::LeftButton     ? WM_LBUTTONUP
                 : event->button() == Qt::RightButton  ? WM_RBUTTONUP
                 : event->button() == Qt::MiddleButton ? WM_MBUTTONUP
                                                       : 0;
  if (message)
    PostInputMessage(handle_, message, MouseKeys(event->buttons(), event->modifiers()),
                     PointParam(event->position().toPoint()));
}

// One message a notch or part of one. Qt turns a Shift+wheel into a
// sideways turn on some desktops; the program reads Shift itself, so the
// turn is whichever axis moved.
void SurfaceWidget::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // The vertical axis wins when both moved. A notch is normally 120 in Qt as in WM_MOUSEWHEEL, so
  // the value passes through unscaled, and finer devices send smaller parts.
  const int turn = angle.y() != 0 ? angle.y() : angle.x();
  if (turn == 0) return;
  const WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
  // The turn goes in the high word as a signed 16-bit number: -120 becomes 0xFF88. The clamp stops
  // a huge turn from wrapping round to the opposite direction. Unlike the other pointer messages,
  // this one carries screen coordinates.
  const WORD delta = static_cast<WORD>(static_cast<int16_t>(std::clamp(turn, -32768, 32767)));
  PostInputMessage(handle_, WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(keys), delta)),
                   PointParam(mapToGlobal(event->position().toPoint())));
  event->accept();
}

namespace {

// The modifier keys held at the last key pressed or released.
Qt::KeyboardModifiers HeldModifiers;

// The character of a key that has no virtual key of its own (punctuation),
// or 0.
UINT PunctuationOf(const QKeyEvent* event) {
  const QString text = event->text();
  // Text above 0xFF is refused because the program's characters are single bytes. Both this and
  // the Ctrl test give 0, which sends the key on to Qt's default handling.
  if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).unicode() > 0xFF) return 0;
  if (event->modifiers() & Qt::ControlModifier) return 0;
  return text.at(0).unicode();
}

}  // namespace

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  HeldModifiers = event->modifiers();
  UINT vk = VirtualKeyOf(event);
  if (!vk) {
    // Punctuation has no virtual key to report, so it skips WM_KEYDOWN and goes straight out as
    // WM_CHAR. Other keys send WM_KEYDOWN with their character alongside. What neither path takes
    // goes to QWidget, which lets the parent widget have it.
    if (UINT character = PunctuationOf(event)) {
      PostInputMessage(handle_, WM_CHAR, character, 1);
      return;
    }
    QWidget::keyPressEvent(event);
    return;
  }
  PostInputMessage(handle_, WM_KEYDOWN, vk, 1, CharacterOf(event, vk));
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
  HeldModifiers = event->modifiers();
  // The modifiers that come with a release can still include the key being released. Taking it out
  // here makes GetKeyState report Ctrl or Shift as up once its release has arrived.
  if (event->key() == Qt::Key_Control) HeldModifiers &= ~Qt::ControlModifier;
  if (event->key() == Qt::Key_Shift) HeldModifiers &= ~Qt::ShiftModifier;
  if (UINT vk = VirtualKeyOf(event)) PostInputMessage(handle_, WM_KEYUP, vk, 1);
}

void SurfaceWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Opening a menu takes Qt's focus for a while, but to the program the window never lost it. The
  // same two reasons are skipped in focusOutEvent, so WM_SETFOCUS and WM_KILLFOCUS stay paired.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason)
    PostMessage(handle_, WM_SETFOCUS, 0, 0);
}

void SurfaceWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason)
    PostMessage(handle_, WM_KILLFOCUS, 0, 0);
}

// Tab is a key of the program's like any other: it must not move the focus.
bool SurfaceWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // QWidget::event uses Tab to move the focus before keyPressEvent would run, so the key has to
    // be caught here. Dialogs keep Qt's handling, which steps between their controls, as do
    // widgets that take no focus.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && focusPolicy() != Qt::NoFocus &&
        FindWindow(handle_) && FindWindow(handle_)->kind != WindowKind::Dialog) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

}  // namespace qtplat

using namespace qtplat;

// ---------------------------------------------------------------------------
// Classes and windows

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
  std::string key = ClassKey(wc->lpszClassName);
  // A second registration fails and leaves the first in place, even if the names differ only in
  // case. The strings are copied into the record, so the caller's structure need not outlive the
  // call.
  if (Classes().count(key)) return FALSE;
  auto record = std::make_shared<WindowClassRecord>();
  record->name = wc->lpszClassName;
  record->style = wc->style;
  record->proc = wc->lpfnWndProc;
  record->instance = wc->hInstance;
  record->icon = wc->hIcon;
  record->cursor = wc->hCursor;
  record->background = wc->hbrBackground;
  record->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
  Classes()[key] = record;
  return TRUE;
}

namespace {

bool IsControlClass(const std::string& key) { return key == "STATIC" || key == "BUTTON" || key == "EDIT"; }

QRect PlacementOf(int x, int y, int width, int height) {
  // The x value alone decides the default position, and y is then ignored; width does the same for
  // the size. For example (CW_USEDEFAULT, 0, 300, 200) gives a 300 by 200 window at 40, 40.
  if (x == CW_USEDEFAULT) x = DefaultX, y = DefaultY;
  if (width == CW_USEDEFAULT) width = DefaultWidth, height = DefaultHeight;
  return QRect(x, y, std::max(width, 1), std::max(height, 1));
}

HWND CreateFrame(const std::shared_ptr<WindowClassRecord>& cls, const char* name, DWORD style, QRect placement,
                 HMENU menu, HINSTANCE instance) {
  auto record = std::make_unique<Window>();
  Window* w = record.get();
  w->kind = WindowKind::Frame;
  w->windowClass = cls;
  w->proc = cls->proc;
  w->style = style;
  w->instance = instance;
  w->text = name ? name : "";
  // The widgets need the handle in their constructors, so the record goes into the table first.
  // Moving the unique_ptr does not move the Window, and w stays valid.
  HWND handle = NewWindowRecord(std::move(record));
  auto* frame = new FrameWidget(handle);
  frame->setProperty(HandleProperty, handle);
  w->top = frame;
  auto* client = new SurfaceWidget(handle, frame);
  client->setFocusPolicy(Qt::StrongFocus);
  w->client = client;
  CreateSurfaceFor(w);
  // A menu passed by the caller wins over the one named by the class.
  if (!menu && !cls->menuName.empty()) menu = LoadMenu(cls->instance, cls->menuName.c_str());
  if (menu) AttachMenuBar(w, menu);
  frame->layout()->addWidget(client);
  frame->setWindowTitle(ToQt(w->text));
  frame->move(placement.topLeft());
  frame->resize(placement.size());
  if (cls->icon) frame->setWindowIcon(IconOf(cls->icon));
  ApplyClassCursor(w);
  return handle;
}

HWND CreateChild(const std::shared_ptr<WindowClassRecord>& cls, const char* name, DWORD style, QRect placement,
                 Window* parent, HMENU menu, HINSTANCE instance) {
  auto record = std::make_unique<Window>();
  Window* w = record.get();
  w->windowClass = cls;
  w->proc = cls->proc;
  w->kind = WindowKind::Child;
  w->style = style;
  w->parent = parent->handle;
  // For a child window the menu argument carries its id instead of a menu, as in the Windows API.
  w->id = static_cast<int>(menu);
  w->instance = instance;
  w->text = name ? name : "";
  w->background = parent->background;
  HWND handle = NewWindowRecord(std::move(record));
  auto* client = new SurfaceWidget(handle, parent->client);
  // Top and client are the same widget for a child, whereas a frame's client sits inside its top.
  // DestroyWindow deletes only top, which covers both cases.
  w->top = w->client = client;
  CreateSurfaceFor(w);
  client->setGeometry(placement);
  // Qt holds back the resize event of a hidden widget, so the surface is sized by hand; WM_CREATE
  // can then already draw on it.
  ResizeSurface(w, placement.size());
  client->setFocusPolicy(Qt::ClickFocus);
  ApplyClassCursor(w);
  return handle;
}

}  // namespace

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void*) {
  std::string key = ClassKey(className);
  auto it = Classes().find(key);
  std::shared_ptr<WindowClassRecord> cls = it == Classes().end() ? nullptr : it->second;
  // A registered class comes first; only the three control names work without registration, and
  // then only as children. Controls return straight from CreateControl and skip the WM_CREATE step
  // below.
  if (!cls && !IsControlClass(key)) return 0;
  HWND handle;
  if (style & WS_CHILD) {
    Window* p = FindWindow(parent);
    if (!p || !p->client) return 0;
    if (!cls)
      return CreateControl(key, windowName, style, QRect(x, y, width, height), p, static_cast<int>(menu), instance);
    handle = CreateChild(cls, windowName, style, QRect(x, y, width, height), p, menu, instance);
  } else {
    if (!cls) return 0;
    handle = CreateFrame(cls, windowName, style, PlacementOf(x, y, width, height), menu, instance);
    // Without WS_CHILD the parent argument names an owner: the new window is not placed inside it,
    // but is destroyed with it and returned by GetParent.
    FindWindow(handle)->owner = parent;
  }
  Window* w = FindWindow(handle);
  w->invalid = QRect(QPoint(0, 0), w->client ? w->client->size() : QSize());
  w->eraseNeeded = true;
  // The procedure can refuse the window by answering -1, and the caller then gets 0. It may also
  // destroy the window while handling WM_CREATE, hence the IsWindow test before showing.
  if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  if (IsWindow(handle) && (style & WS_VISIBLE)) ShowWindow(handle, SW_SHOWNORMAL);
  return handle;
}

BOOL DestroyWindow(HWND handle) {
  Window* w = FindWindow(handle);
  if (!w) return FALSE;
  // Children first, then the window itself; WM_DESTROY reaches each while it
  // still exists.
  for (HWND child : AllWindows())
    if (Window* c = FindWindow(child); c && (c->parent == handle || c->owner == handle)) DestroyWindow(child);
  SendMessage(handle, WM_DESTROY, 0, 0);
  // The WM_DESTROY handler may itself have destroyed this window, so the old pointer cannot be
  // used until the handle is looked up again.
  w = FindWindow(handle);
  if (!w) return TRUE;
  if (w->ownDC) DeleteSurfaceDC(w->ownDC);
  if (w->surface) FlushSurface(w->surface.get());
  QWidget* top = w->top;
  // The record leaves the table before the widget is hidden and deleted, so events those steps set
  // off find no window and send no messages. It lives on in this local until the function returns.
  std::unique_ptr<Window> record = std::move(Table().windows[handle]);
  Table().windows.erase(handle);
  if (top) {
    top->hide();
    delete top;
  }
  return TRUE;
}

BOOL IsWindow(HWND handle) { return FindWindow(handle) != nullptr; }

BOOL ShowWindow(HWND handle, int command) {
  Window* w = FindWindow(handle);
  if (!w || !w->top) return FALSE;
  BOOL wasVisible = w->top->isVisible();
  switch (command) {
    case SW_HIDE: w->top->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->top->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->top->showMaximized(); break;
    default: w->top->show(); break;
  }
  if (command != SW_HIDE)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  // The first showing reports the client size at once, as the platform does.
  if (w->kind == WindowKind::Frame && command != SW_HIDE && w->reportedSize != w->client->size()) {
    // The surface gets its new size before WM_SIZE is sent, so a handler that draws at once draws
    // on an image of the right size.
    ResizeSurface(w, w->client->size());
    w->reportedSize = w->client->size();
    QSize size = w->client->size();
    SendMessage(handle, WM_SIZE, w->top->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELONG(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
    InvalidateRect(handle, nullptr, TRUE);
  }
  if (w->kind == WindowKind::Frame && command != SW_HIDE) {
    w->top->activateWindow();
    w->client->setFocus(Qt::ActiveWindowFocusReason);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND handle) {
  Window* w = FindWindow(handle);
  // Asks Qt and not the WS_VISIBLE bit: a child that was shown inside a hidden parent counts as
  // not visible.
  return w && w->top && w->top->isVisible();
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  Window* w = FindWindow(handle);
  if (!w || !w->top) return FALSE;
  QRect placement(x, y, std::max(width, 0), std::max(height, 0));
  if (w->kind == WindowKind::Frame || w->kind == WindowKind::Dialog) {
    // Qt's move places the outer frame with its title bar, while setGeometry would place the area
    // inside it, so top-level windows use move and resize. Children have no such frame.
    w->top->move(placement.topLeft());
    w->top->resize(placement.size());
  } else {
    w->top->setGeometry(placement);
    ResizeSurface(w, placement.size());
  }
  if (repaint) InvalidateRect(handle, nullptr, TRUE);
  return TRUE;
}

namespace {

// Qt disables a widget's child windows with it, but a window owned by a
// disabled one (the dialog that disabled it) keeps its own state.
void KeepOwnedWindowsEnabled(HWND owner) {
  for (HWND h : AllWindows())
    if (Window* owned = FindWindow(h); owned && owned->owner == owner && !(owned->style & (WS_CHILD | WS_DISABLED)) &&
                                       owned->top && owned->top->isWindow())
      owned->top->setEnabled(true);
}

}  // namespace

namespace {

// The modal dialog that keeps a window disabled: the one it owns, or that
// one's own modal dialog, and so on.
Window* ModalDialogOver(HWND owner) {
  // If frame A is disabled by dialog B, and B in turn by its own dialog C, the answer for A is C:
  // a disabled dialog is searched through for the enabled one above it.
  for (HWND h : AllWindows()) {
    Window* owned = FindWindow(h);
    if (!owned || owned->owner != owner || !owned->modal || !owned->top || !owned->top->isVisible()) continue;
    if (!(owned->style & WS_DISABLED)) return owned;
    if (Window* deeper = ModalDialogOver(h)) return deeper;
  }
  return nullptr;
}

}  // namespace

// A click on a window that a modal dialog disabled makes it active (the X
// server does so without a window manager), yet it takes no keys: the
// dialog gets the keyboard back.
void qtplat::PassActivationToModal(HWND handle) {
  Window* w = FindWindow(handle);
  // Activating the dialog makes this window inactive, which brings another ActivationChange here;
  // the isActiveWindow test ends it there instead of looping.
  if (!w || !(w->style & WS_DISABLED) || !w->top || !w->top->isActiveWindow()) return;
  if (Window* dialog = ModalDialogOver(handle)) dialog->top->activateWindow();
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* w = FindWindow(handle);
  if (!w || !w->top) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  w->top->setEnabled(enable != FALSE);
  if (!enable) KeepOwnedWindowsEnabled(handle);
  // The two sides are equal exactly when the state changed. Enabling a disabled window compares
  // TRUE with TRUE and sends WM_ENABLE; enabling one already enabled compares FALSE with TRUE and
  // sends nothing.
  if (wasDisabled == (enable ? TRUE : FALSE)) SendMessage(handle, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle) {
  Window* w = FindWindow(handle);
  return w && !(w->style & WS_DISABLED);
}

HWND GetParent(HWND handle) {
  Window* w = FindWindow(handle);
  if (!w) return 0;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetFocus(HWND handle) {
  HWND previous = GetFocus();
  Window* w = FindWindow(handle);
  if (!w || !w->top) return previous;
  w = FocusableFor(w);
  handle = w->handle;
  // A frame's keys are handled by its client, not by the outer widget. For other kinds the top
  // widget takes the focus.
  QWidget* target = w->kind == WindowKind::Frame ? w->client : w->top;
  target->setFocus(Qt::OtherFocusReason);
  // The parent hears EN_SETFOCUS only when the focus really moves to the edit control. The id is
  // in wParam; lParam has the handle in its low word and the code in its high word.
  if (w->kind == WindowKind::Edit && previous != handle)
    PostMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELONG(static_cast<WORD>(handle), EN_SETFOCUS));
  return previous;
}

HWND GetFocus() { return HandleOfWidget(QApplication::focusWidget()); }

HWND GetActiveWindow() { return HandleOfWidget(QApplication::activeWindow()); }

void SetWindowText(HWND handle, const char* text) {
  if (Window* w = FindWindow(handle)) ShowText(w, text ? text : "");
}

int GetWindowText(HWND handle, char* buffer, int size) {
  Window* w = FindWindow(handle);
  if (!w) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  // Text that does not fit is cut, and the result counts the bytes without the terminator:
  // "Drawing" into a buffer of 4 gives "Dra" and returns 3.
  return CopyText(w->text, buffer, size);
}

int GetWindowTextLength(HWND handle) {
  Window* w = FindWindow(handle);
  return w ? static_cast<int>(w->text.size()) : 0;
}

void GetClientRect(HWND handle, RECT* rect) {
  Window* w = FindWindow(handle);
  QSize size = w && w->client ? w->client->size() : w && w->top ? w->top->size() : QSize(0, 0);
  *rect = RECT{0, 0, size.width(), size.height()};
}

void GetWindowRect(HWND handle, RECT* rect) {
  Window* w = FindWindow(handle);
  if (!w || !w->top) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  // Top-level windows include their title bar and borders. The edges below are computed as left +
  // width because QRect::right() is one less: left 10 and width 100 must give a RECT right of 110,
  // not 109.
  QRect frame = w->top->isWindow() ? w->top->frameGeometry() : QRect(w->top->mapToGlobal(QPoint(0, 0)), w->top->size());
  *rect = RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void ClientToScreen(HWND handle, POINT* point) {
  Window* w = FindWindow(handle);
  QWidget* client = w ? (w->client ? w->client : w->top) : nullptr;
  if (!client) return;
  QPoint p = client->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}

void ScreenToClient(HWND handle, POINT* point) {
  Window* w = FindWindow(handle);
  QWidget* client = w ? (w->client ? w->client : w->top) : nullptr;
  if (!client) return;
  QPoint p = client->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}

WORD GetWindowWord(HWND handle, int index) {
  Window* w = FindWindow(handle);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE: return static_cast<WORD>(w->instance);
    case GWW_HWNDPARENT: return static_cast<WORD>(GetParent(handle));
    case GWW_ID: return static_cast<WORD>(w->id);
    default: return 0;
  }
}

WORD SetClassWord(HWND handle, int index, WORD value) {
  Window* w = FindWindow(handle);
  if (!w || !w->windowClass) return 0;
  // The record is shared, so a change reaches every window of the class. A new cursor is applied
  // to them at once, while a new brush shows at the next erase.
  WindowClassRecord& cls = *w->windowClass;
  WORD previous = 0;
  switch (index) {
    case GCW_HCURSOR:
      previous = static_cast<WORD>(cls.cursor);
      cls.cursor = value;
      for (HWND h : AllWindows())
        if (Window* other = FindWindow(h); other && other->windowClass.get() == &cls) ApplyClassCursor(other);
      break;
    case GCW_HBRBACKGROUND:
      previous = static_cast<WORD>(cls.background);
      cls.background = value;
      break;
    case GCW_HICON:
      previous = static_cast<WORD>(cls.icon);
      cls.icon = value;
      break;
    default: break;
  }
  return previous;
}

WORD GetClassWord(HWND handle, int index) {
  Window* w = FindWindow(handle);
  if (!w || !w->windowClass) return 0;
  switch (index) {
    case GCW_HCURSOR: return static_cast<WORD>(w->windowClass->cursor);
    case GCW_HBRBACKGROUND: return static_cast<WORD>(w->windowClass->background);
    case GCW_HICON: return static_cast<WORD>(w->windowClass->icon);
    default: return 0;
  }
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM, LPARAM) {
  Window* w = FindWindow(handle);
  if (!w) return 0;
  switch (message) {
    // The empty BeginPaint and EndPaint pair clears the invalid area. Without it a window that
    // ignores WM_PAINT would stay invalid and be asked to paint again.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(handle, &ps);
      EndPaint(handle, &ps);
      return 0;
    }
    // The 1 tells BeginPaint that the background is done, so it leaves fErase unset.
    case WM_ERASEBKGND: EraseSurface(w); return 1;
    case WM_CLOSE: DestroyWindow(handle); return 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Painting

void InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  Window* w = FindWindow(handle);
  if (!w || !w->surface) return;
  QRect whole(QPoint(0, 0), ClientSize(*w->surface));
  // A RECT excludes its right and bottom edges and a QRect includes them, hence the - 1: 10 to 20
  // becomes pixels 10 to 19. Parts outside the client area are cut off.
  QRect area = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) & whole : whole;
  if (area.isEmpty()) return;
  // One bounding rectangle is kept, so two small areas in opposite corners invalidate everything
  // between them. The erase flag is only ever set here; a later call with FALSE does not take back
  // an earlier request.
  w->invalid |= area;
  if (erase) w->eraseNeeded = true;
}

void ValidateRect(HWND handle, const RECT* rect) {
  Window* w = FindWindow(handle);
  if (!w) return;
  if (!rect) {
    w->invalid = QRect();
    w->eraseNeeded = false;
    return;
  }
  QRect area(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
  // A single rectangle cannot have a piece cut out of it, so validating only part of the invalid
  // area changes nothing.
  if (area.contains(w->invalid)) w->invalid = QRect();
}

void UpdateWindow(HWND handle) {
  Window* w = FindWindow(handle);
  if (w && !w->invalid.isEmpty()) SendMessage(handle, WM_PAINT, 0, 0);
}

namespace {

Surface* SurfaceOfWindow(HWND handle) {
  Window* w = FindWindow(handle);
  return w && w->surface && !w->surface->image.isNull() ? w->surface.get() : nullptr;
}

// A COLORREF has red in its lowest byte, then green, then blue: 0x0000FF is pure red.
QColor FillColor(COLORREF fill) { return QColor(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF); }

}  // namespace

BOOL KeepPicture(HWND handle) {
  Surface* surface = SurfaceOfWindow(handle);
  if (!surface) return FALSE;
  FlushSurface(surface);
  surface->kept = surface->image;  // shares the pixels: the next drawing copies them
  return TRUE;
}

// The frame is drawn without smoothing, each device pixel from the one it
// came from, and shown at once.
BOOL ShowPictureMoved(HWND handle, double scale, double dx, double dy, COLORREF fill) {
  Surface* surface = SurfaceOfWindow(handle);
  // The sum is not finite if any of the three is NaN or infinite, so one test covers them all.
  // KeepPicture must have been called before, or there is nothing to move.
  if (!surface || surface->kept.isNull() || !std::isfinite(scale + dx + dy) || !(scale > 0)) return FALSE;
  QImage frame(surface->image.size(), QImage::Format_RGB32);
  frame.fill(FillColor(fill));
  {
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Offsets are in client pixels and need the ratio; the scale works from device pixel to device
    // pixel and does not. With scale 2, dx 10 and ratio 1.5, kept column 100 lands at 200 + 15 =
    // 215.
    painter.setTransform(QTransform(scale, 0, 0, scale, dx * surface->ratio, dy * surface->ratio));
    painter.drawImage(0, 0, surface->kept);
  }
  // From here paintEvent shows this frame and PresentSurface holds back, while drawing on the
  // surface goes on unseen until ReleaseScreen.
  surface->held = frame;
  Window* w = FindWindow(handle);
  if (w->client) w->client->repaint();
  return TRUE;
}

void ReleaseScreen(HWND handle) {
  Surface* surface = SurfaceOfWindow(handle);
  if (!surface || surface->held.isNull()) return;
  surface->held = QImage();
  // Marks the whole image, so that the next PresentSurface replaces the held frame all over and
  // not just where something was drawn meanwhile.
  surface->dirty = surface->image.rect();
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  *paint = PAINTSTRUCT{};
  Window* w = FindWindow(handle);
  if (!w || !w->surface) return 0;
  QRect area = w->invalid.isEmpty() ? QRect() : w->invalid;
  bool erase = w->eraseNeeded;
  // Cleared before the window procedure is called for the erase, so anything invalidated during
  // the erase or the painting counts towards the next WM_PAINT and is not lost.
  w->invalid = QRect();
  w->eraseNeeded = false;
  HDC dc = GetDC(handle);
  if (erase && !SendMessage(handle, WM_ERASEBKGND, dc, 0)) paint->fErase = TRUE;
  paint->hdc = dc;
  paint->rcPaint = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return dc;
}

void EndPaint(HWND handle, const PAINTSTRUCT* paint) { ReleaseDC(handle, paint->hdc); }

HDC GetDC(HWND handle) {
  Window* w = FindWindow(handle);
  if (!w || !w->surface) return 0;
  bool own = w->windowClass && (w->windowClass->style & CS_OWNDC);
  // Other windows get a new device context at each call, and the caller must hand it back to
  // ReleaseDC. With CS_OWNDC one context is made on first use and lasts until DestroyWindow, so
  // what is selected into it stays.
  if (!own) return CreateSurfaceDC(w->surface.get(), false);
  if (!w->ownDC) w->ownDC = CreateSurfaceDC(w->surface.get(), true);
  return w->ownDC;
}

int ReleaseDC(HWND handle, HDC dc) {
  Window* w = FindWindow(handle);
  if (!w || !dc) return 0;
  if (dc != w->ownDC) DeleteSurfaceDC(dc);
  // This is the step that gets finished drawing to the screen, for EndPaint as well, and it runs
  // even when the context is the window's own and is kept.
  PresentSurface(w);
  return 1;
}

int16_t GetKeyState(int key) {
  const Qt::KeyboardModifier modifier = key == static_cast<int>(VK_CONTROL) ? Qt::ControlModifier
                                        : key == static_cast<int>(VK_SHIFT) ? Qt::ShiftModifier
                                        : key == static_cast<int>(VK_MENU)  ? Qt::AltModifier
                                                                            : Qt::NoModifier;
  // The high bit means the key is down, so -32768 (0x8000) tests as negative. Only Ctrl, Shift and
  // Alt are known, as of the last key event; any other key gives 0.
  return modifier != Qt::NoModifier && (HeldModifiers & modifier) ? static_cast<int16_t>(-32768) : 0;
}
