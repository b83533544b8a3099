// The test hook over the real windowing layer: a library of its own that
// only the tests, the benchmarks and the fuzz targets link.
#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/raster_bands.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/user_internal.h"
#include "platform/testing.h"

namespace qtplat {

namespace {

// Drives the windowing layer for a test and reads back what it shows. Input goes in as Qt events
// or widget calls; answers come from the Window records, the widgets and the surface images. A
// control's click or edit posts its notification, so a test pumps the queue with PumpUntilIdle
// before it looks for the effect. Callbacks are kept in function-local statics, and a plain
// function in the matching seam forwards to them, because a seam cannot hold a std::function. An
// empty callback sets its seam back to null.
testing_hook::DialogCallback& Callback() {
  static testing_hook::DialogCallback callback;
  return callback;
}

// Direct children only: a window the dialog merely owns lacks WS_CHILD or has another parent. The
// pointers belong to the layer's records and are good only while those windows live.
std::vector<Window*> ControlsOf(HWND dialog) {
  std::vector<Window*> controls;
  for (HWND h : AllWindows())
    if (Window* w = FindWindow(h); w && w->parent == dialog && (w->style & WS_CHILD)) controls.push_back(w);
  return controls;
}

// The application's focused widget wins even when it lies in a window other than the one asked
// for, as real keys go to the focus. The window matters only when nothing has the focus.
QWidget* FocusTarget(HWND window) {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  Window* w = FindWindow(window);
  return w ? (w->client ? w->client : w->top) : nullptr;
}

// The help window is found by its object name among Qt's top-level widgets, not by a handle. A
// hidden one counts as absent.
QWidget* HelpFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "help" && w->isVisible()) return w;
  return nullptr;
}

QTextBrowser* Help() { return HelpFrame() ? HelpFrame()->findChild<QTextBrowser*>() : nullptr; }

// The layer's hook while a callback is set.
void AnswerDialog(HWND dialog) {
  // A callback may open further dialogs; it stays registered for them.
  testing_hook::DialogCallback callback = Callback();
  // Running the local copy lets the callback replace or clear the registered one without
  // destroying the function that is being executed.
  callback(dialog);
}

}  // namespace

}  // namespace qtplat

using namespace qtplat;

namespace testing_hook {

// RunModal tests the seam's pointer before it calls, so an empty callback must leave null there;
// AnswerDialog would otherwise call an empty function, which throws.
void SetDialogCallback(DialogCallback callback) {
  Callback() = std::move(callback);
  seams::dialogOpened = Callback() ? AnswerDialog : nullptr;
}

// The timer fires only while Qt's events are processed, so the caller has to keep pumping. The
// application object is its context, and the callback is dropped if that object is gone first.
void CallLater(int milliseconds, std::function<void()> callback) {
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(callback));
}
void ClearDialogCallback() { SetDialogCallback(nullptr); }

// Returns true when WM_QUIT was met, which takes it off the queue, and false once the queue is
// empty and the idle procedure has nothing more to do.
bool PumpUntilIdle(HWND accelWindow, HACCEL accelerators) {
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // As the program's loop does before it waits.
      if (RunIdleProc()) continue;
      return false;
    }
    if (msg.message == WM_QUIT) return true;
    // A message that an accelerator turned into a command is not dispatched as well, or the key
    // would act twice.
    if (!accelerators || !TranslateAccelerator(accelWindow, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// The hooks go first, so that nothing in the teardown calls back into a finished test. The queue
// is cleared after the windows are destroyed, so that messages still waiting for them go too.
void ResetWindowing() {
  OnMessagesPeeked(nullptr);
  ClearDialogCallback();
  CloseMenus();
  DestroyAllWindows();
  ClearQueue();
  ResetMenus();
  ResetCursors();
  QCoreApplication::processEvents();
}

// Reads the text the layer has stored, not the widget's; for an edit field FieldShownText gives
// the widget's side, and comparing the two shows whether they agree.
std::string WindowText(HWND window) {
  Window* w = FindWindow(window);
  return w ? w->text : std::string();
}

std::string DialogItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

// An icon control is left out because its text is the name of its picture, such as "#stop". Frames
// and rectangles usually drop out by having no text.
std::vector<std::string> DialogStaticTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (Window* c : ControlsOf(dialog))
    if (c->kind == WindowKind::Static && (c->style & 0x1F) != SS_ICON && !c->text.empty()) texts.push_back(c->text);
  return texts;
}

// Texts keep their mnemonic mark, as in "&Yes". Group boxes share the button class and are told
// apart by the low four style bits.
std::vector<std::string> DialogButtonTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (Window* c : ControlsOf(dialog))
    if (c->kind == WindowKind::Button && (c->style & 0x0F) != BS_GROUPBOX) texts.push_back(c->text);
  return texts;
}

// The new text replaces the old one. Unlike setText, insert takes the path of typed text: the
// validator can refuse it, and textEdited carries it into the window's record, cut to the field's
// limit.
void TypeIntoField(HWND dialog, int id, const std::string& text) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  auto* edit = w ? qobject_cast<QLineEdit*>(w->top) : nullptr;
  if (!edit) return;
  // The mouse reason matters: the focus notifier posts EN_SETFOCUS for mouse and Tab focus only.
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  edit->insert(QString::fromUtf8(text));
}

// Gives the field's real contents even for a password field, whose screen shows only masks.
std::string FieldShownText(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  auto* edit = w ? qobject_cast<QLineEdit*>(w->top) : nullptr;
  return edit ? edit->text().toStdString() : std::string();
}

std::string ToolTipShown() { return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(); }

// Refuses what a user could not click: a disabled or hidden button, and a group box, which is no
// QAbstractButton. True means the click was made; its BN_CLICKED is still waiting in the queue.
bool ClickButton(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  auto* button = w ? qobject_cast<QAbstractButton*>(w->top) : nullptr;
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  button->click();
  return true;
}

namespace {

QListWidget* ListBoxOf(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  return w ? qobject_cast<QListWidget*>(w->top) : nullptr;
}

}  // namespace

// An empty answer can mean an empty list, a missing control or one of another kind.
std::vector<std::string> ListBoxItems(HWND dialog, int id) {
  std::vector<std::string> items;
  if (QListWidget* list = ListBoxOf(dialog, id))
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

bool ClickListItem(HWND dialog, int id, int index) {
  QListWidget* list = ListBoxOf(dialog, id);
  if (!list || index < 0 || index >= list->count() || !list->isEnabled()) return false;
  // The item must be scrolled into view first, or its rectangle would lie outside the viewport
  // that gets the mouse events.
  list->scrollToItem(list->item(index));
  const QPointF local = list->visualItemRect(list->item(index)).center();
  const QPointF global = list->viewport()->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  // Qt's held buttons are those still down after the event, so a release of the only button
  // carries none.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
  return list->currentRow() == index;
}

// The match is exact, mark included: "&Yes" finds the button, "Yes" does not. 0 means no match.
int ButtonWithText(HWND dialog, const std::string& text) {
  for (Window* c : ControlsOf(dialog))
    if (c->kind == WindowKind::Button && c->text == text) return c->id;
  return 0;
}

// Qt counts a control as disabled when any parent widget within its window is disabled, so this is
// not just the control's own setting.
bool IsControlEnabled(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  return w && w->top && w->top->isEnabled();
}

bool IsControlFocused(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  return w && w->top && (w->top->hasFocus() || QApplication::focusWidget() == w->top);
}

// The rectangle is relative to the parent widget, with right and bottom exclusive. They are
// computed because QRect::right() is inclusive: left 10 and width 80 give 90 here, where right()
// gives 89.
RECT ControlRect(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  if (!w || !w->top) return RECT{0, 0, 0, 0};
  QRect r = w->top->geometry();
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

RECT DialogClientRect(HWND dialog) {
  RECT r{0, 0, 0, 0};
  GetClientRect(dialog, &r);
  return r;
}

namespace {

Qt::KeyboardModifiers QtModifiers(int modifiers) {
  Qt::KeyboardModifiers mods;
  if (modifiers & Shift) mods |= Qt::ShiftModifier;
  if (modifiers & Control) mods |= Qt::ControlModifier;
  if (modifiers & Alt) mods |= Qt::AltModifier;
  if (modifiers & Keypad) mods |= Qt::KeypadModifier;
  return mods;
}

}  // namespace

// Events are sent, not posted, so the widget has handled them on return. A key that a control
// ignores passes to its parents, which is how Escape in a field reaches the dialog.
void PressKey(HWND window, UINT key, int modifiers, const std::string& text) {
  int qtKey = QtKeyOfVirtualKey(key);
  // Both Enter keys share one virtual key, while Qt has a separate code for the one on the keypad.
  if ((modifiers & Keypad) && qtKey == Qt::Key_Return) qtKey = Qt::Key_Enter;
  const Qt::KeyboardModifiers mods = QtModifiers(modifiers);
  QWidget* target = FocusTarget(window);
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, QString::fromUtf8(text));
  QApplication::sendEvent(target, &press);
  // The release goes to the widget picked before the press, even if the press moved the focus.
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, QString::fromUtf8(text));
  QApplication::sendEvent(target, &release);
}

void MovePointer(HWND window, int x, int y) {
  Window* w = FindWindow(window);
  if (!w || !w->client) return;
  QPointF local(x, y);
  QPointF global = w->client->mapToGlobal(local);
  // The real cursor is moved as well, so that code asking for its position agrees with the event.
  QCursor::setPos(global.toPoint());
  QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->client, &move);
}

// The coordinates are in the client area's logical pixels. The cursor itself stays put; a test
// that needs it there calls MovePointer first.
void ClickPointer(HWND window, int x, int y, bool right) {
  Window* w = FindWindow(window);
  if (!w || !w->client) return;
  QPointF local(x, y);
  QPointF global = w->client->mapToGlobal(local);
  Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
  QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
  QApplication::sendEvent(w->client, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->client, &release);
}

// Only a top-level widget can be activated, so a control's handle activates the window around it.
void ActivateWindow(HWND window) {
  if (Window* w = FindWindow(window); w && w->top) w->top->window()->activateWindow();
}

// Qt counts 120 units to a wheel notch, so -2 notches send -240, a turn towards the user.
void TurnWheel(HWND window, int x, int y, int notches, int modifiers) {
  Window* w = FindWindow(window);
  if (!w || !w->client) return;
  QPointF local(x, y);
  QPointF global = w->client->mapToGlobal(local);
  QWheelEvent wheel(local, global, QPoint(), QPoint(0, notches * 120), Qt::NoButton, QtModifiers(modifiers),
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(w->client, &wheel);
}

// Drags with the middle button. With steps 0 there are no moves, only the press at the start and
// the release at the end.
void DragPointer(HWND window, int x1, int y1, int x2, int y2, int steps) {
  Window* w = FindWindow(window);
  if (!w || !w->client) return;
  auto send = [w](QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, local, w->client->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w->client, &event);
  };
  send(QEvent::MouseButtonPress, QPointF(x1, y1), Qt::MiddleButton, Qt::MiddleButton);
  for (int i = 1; i <= steps; ++i) {
    // Dividing by a double keeps fractions. From x 10 to 30 in 4 steps the moves are at 15, 20, 25
    // and 30, so the last one lands on the end point.
    QPointF at(x1 + (x2 - x1) * i / double(steps), y1 + (y2 - y1) * i / double(steps));
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::MiddleButton);
  }
  send(QEvent::MouseButtonRelease, QPointF(x2, y2), Qt::MiddleButton, Qt::NoButton);
}

// Takes device pixels, not logical ones. 0xFFFFFFFF stands for no surface or a point outside it;
// RGB leaves the top byte zero, so no real colour equals it.
COLORREF SurfaceDevicePixel(HWND window, int x, int y) {
  Window* w = FindWindow(window);
  if (!w || !w->surface) return 0xFFFFFFFFu;
  FlushSurface(w->surface.get());
  const QImage& image = w->surface->image;
  if (!image.rect().contains(x, y)) return 0xFFFFFFFFu;
  QRgb p = image.pixel(x, y);
  return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qBlue(p)));
}

// The first device pixel of the window's pixel, where a one-pixel line
// through it is drawn.
COLORREF SurfacePixel(HWND window, int x, int y) {
  // At a ratio of 2, logical pixel 5 is read at device pixel 10.
  const double ratio = SurfacePixelRatio(window);
  return SurfaceDevicePixel(window, ToPixel(x * ratio), ToPixel(y * ratio));
}

double SurfacePixelRatio(HWND window) {
  Window* w = FindWindow(window);
  return w && w->surface ? w->surface->ratio : 1.0;
}

// Saves only what was drawn into the surface, at device pixels; child widgets are missing from it.
// SaveScreenshot grabs the top widget with its children.
bool SaveSurface(HWND window, const std::string& path) {
  Window* w = FindWindow(window);
  if (!w || !w->surface) return false;
  FlushSurface(w->surface.get());
  return w->surface->image.save(QString::fromStdString(path), "PNG");
}

bool SaveScreenshot(HWND window, const std::string& path) {
  Window* w = FindWindow(window);
  if (!w || !w->top) return false;
  PresentSurfaces();
  return w->top->grab().save(QString::fromStdString(path), "PNG");
}

// What the screen keeps of a top-level widget is its backing store's image,
// at device pixels. The offscreen platform's grab of a window reaches only
// as many device pixels as the window has of its own, so the image is read
// itself.
static const QImage* ShownImage(QWidget* top) {
  QBackingStore* store = top->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  // The device type is checked because the cast holds only for a QImage; with any other device the
  // callers report that nothing could be read.
  return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
}

// Gives the client area row by row from the top left as 0xRRGGBB, child windows over it included.
// It reads the screen as it stands, without processing events first as ScreenShowsSurface does.
// Empty means that something was missing or the area did not lie wholly on the screen image.
std::vector<uint32_t> ScreenPixels(HWND window) {
  Window* w = FindWindow(window);
  if (!w || !w->surface || !w->client || !w->top) return {};
  const QImage* screen = ShownImage(w->top->window());
  if (!screen) return {};
  const double ratio = w->surface->ratio;
  const QPoint origin = w->client->mapTo(w->top->window(), QPoint(0, 0));
  // The client's logical offset is scaled and cut to whole device pixels: 30 at a ratio of 1.5
  // becomes 45.
  const QRect shown(QPoint(static_cast<int>(origin.x() * ratio), static_cast<int>(origin.y() * ratio)),
                    w->surface->image.size());
  if (!screen->rect().contains(shown)) return {};
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(shown.width()) * shown.height());
  for (int y = shown.top(); y <= shown.bottom(); ++y)
    for (int x = shown.left(); x <= shown.right(); ++x) pixels.push_back(screen->pixel(x, y) & 0xFFFFFFu);
  return pixels;
}

namespace {
std::function<void()>& PeekCallback() {
  static std::function<void()> callback;
  return callback;
}
void CallPeekCallback() {
  if (PeekCallback()) PeekCallback()();
}
}  // namespace

// The seam runs before the queue is looked at, so a message the callback posts can be found by the
// same peek. One that posts every time would keep PumpUntilIdle from ending.
void OnMessagesPeeked(std::function<void()> callback) {
  PeekCallback() = std::move(callback);
  seams::messagesPeeked = PeekCallback() ? CallPeekCallback : nullptr;
}

// True when each device pixel of the surface that no child window covers is the same on the
// screen. Missing parts count as a mismatch.
bool ScreenShowsSurface(HWND window) {
  Window* w = FindWindow(window);
  if (!w || !w->surface || !w->client || !w->top) return false;
  ProcessQtEvents();  // the repaints asked for reach the screen
  FlushSurface(w->surface.get());
  const QImage& surface = w->surface->image;
  const double ratio = w->surface->ratio;
  const QImage* screen = ShownImage(w->top->window());
  if (!screen) return false;
  auto devicePixels = [ratio](const QRect& area) {
    return QRect(QPoint(static_cast<int>(area.left() * ratio), static_cast<int>(area.top() * ratio)),
                 DeviceSize(area.size(), ratio));
  };
  const QRect shown = devicePixels(QRect(w->client->mapTo(w->top->window(), QPoint(0, 0)), ClientSize(*w->surface)));
  // A size that differs means the surface does not match the client area, and the pixel loop would
  // then compare unlike places.
  if (!screen->rect().contains(shown) || shown.size() != surface.size()) return false;
  // Child windows (the status panel, the prompt bar) cover parts of it.
  QRegion visible(surface.rect());
  // Direct children are enough, since Qt clips deeper ones to their parents. Their geometry is
  // relative to the client, as the surface's pixels are.
  for (QWidget* child : w->client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) visible -= devicePixels(child->geometry());
  // The screen's pixel is made opaque before comparing, so the alpha its image carries plays no
  // part.
  for (const QRect& part : visible)
    for (int y = part.top(); y <= part.bottom(); ++y)
      for (int x = part.left(); x <= part.right(); ++x)
        if ((screen->pixel(x + shown.left(), y + shown.top()) | 0xFF000000u) != surface.pixel(x, y)) return false;
  return true;
}

void SetRasterBands(int threads, int bandHeight) { SetBands(threads, bandHeight); }

std::vector<int> WindowIconSizes(HWND window) {
  Window* w = FindWindow(window);
  std::vector<int> sizes;
  if (!w || !w->top) return sizes;
  // Only square sizes are listed, each by its width, and sorted below because the icon promises no
  // order.
  for (QSize size : w->top->windowIcon().availableSizes())
    if (size.width() == size.height()) sizes.push_back(size.width());
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

uint32_t WindowIconPixel(HWND window, int size, int x, int y) {
  Window* w = FindWindow(window);
  if (!w || !w->top) return 0;
  QIcon icon = w->top->windowIcon();
  // Without this check Qt would scale another size down and the pixel would not be from a stored
  // image. The 0 returned is also what a fully transparent black pixel gives.
  if (!icon.availableSizes().contains(QSize(size, size))) return 0;
  // The ratio of 1.0 keeps the image at the size asked for on a scaled screen.
  QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
  return image.rect().contains(x, y) ? image.pixel(x, y) : 0;
}

// The position counts the menu bar's entries from 0; an entry without a submenu is ignored. popup
// returns at once, unlike exec, so the menu is still open when the test goes on.
void OpenMenu(HWND window, int position) {
  Window* w = FindWindow(window);
  if (!w || !w->menuBar) return;
  QList<QAction*> actions = w->menuBar->actions();
  if (position < 0 || position >= actions.size() || !actions[position]->menu()) return;
  QMenu* menu = actions[position]->menu();
  menu->popup(w->menuBar->mapToGlobal(w->menuBar->actionGeometry(actions[position]).bottomLeft()));
  QCoreApplication::processEvents();
}

void CloseMenus() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) menu->hide();
}

bool HelpWindowShown() { return Help() != nullptr; }

// False when no help window is shown or it has no Close button.
bool ClickHelpClose() {
  QWidget* frame = HelpFrame();
  auto* buttons = frame ? frame->findChild<QDialogButtonBox*>() : nullptr;
  if (!buttons || !buttons->button(QDialogButtonBox::Close)) return false;
  buttons->button(QDialogButtonBox::Close)->click();
  return true;
}

void PressEscapeInHelp() {
  QWidget* frame = HelpFrame();
  if (!frame) return;
  frame->activateWindow();
  // The frame's own focus widget is used rather than the application's, so the key lands in the
  // help window even if activation has not taken effect yet.
  QWidget* target = frame->focusWidget() ? frame->focusWidget() : frame;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

std::string HelpWindowTitle() { return HelpFrame() ? HelpFrame()->windowTitle().toStdString() : std::string(); }

std::string HelpWindowText() { return Help() ? Help()->toPlainText().toStdString() : std::string(); }

std::string CursorShapeName(HWND window) {
  Window* w = FindWindow(window);
  // An override cursor holds for the whole application, so it comes before the window's own and is
  // reported even for an unknown window. A blank override reads as "other", not "hidden".
  if (const QCursor* over = QApplication::overrideCursor()) {
    switch (over->shape()) {
      case Qt::WaitCursor: return "wait";
      case Qt::CrossCursor: return "cross";
      case Qt::ArrowCursor: return "arrow";
      default: return over->shape() == Qt::BitmapCursor ? "bitmap" : "other";
    }
  }
  if (!w || !w->client) return {};
  switch (w->client->cursor().shape()) {
    case Qt::BlankCursor: return "hidden";
    case Qt::WaitCursor: return "wait";
    case Qt::CrossCursor: return "cross";
    case Qt::ArrowCursor: return "arrow";
    case Qt::BitmapCursor: return "bitmap";
    default: return "other";
  }
}

}  // namespace testing_hook

// ---------------------------------------------------------------------------
// The clipboard

namespace testing_hook {

// The clipboard takes ownership of the data object, and each call replaces all that was there, so
// only one type is offered at a time. The explicit length keeps zero bytes.
void SetClipboardBytes(const std::string& mimeType, const std::string& bytes) {
  auto* data = new QMimeData();
  data->setData(QString::fromStdString(mimeType), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

void SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

void ClearClipboard() { QGuiApplication::clipboard()->clear(); }

std::vector<std::string> ClipboardMimeTypes() {
  std::vector<std::string> types;
  if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
    for (const QString& type : data->formats()) types.push_back(type.toStdString());
  return types;
}

// A type that is not on the clipboard and one with no bytes both come back empty;
// ClipboardMimeTypes tells them apart.
std::string ClipboardBytes(const std::string& mimeType) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return {};
  const QByteArray bytes = data->data(QString::fromStdString(mimeType));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace testing_hook

// ---------------------------------------------------------------------------
// Print jobs

void testing_hook::DrawPdfVectorsThroughQt(bool throughQt) { seams::pdfVectorsThroughQt = throughQt; }

namespace {

std::function<void()>& PageWritingCallback() {
  static std::function<void()> callback;
  return callback;
}
// Needs no check for an empty callback, because the seam points here only while one is set.
void PageWriting() { PageWritingCallback()(); }

}  // namespace

void testing_hook::WhenAPrintJobWritesItsPage(std::function<void()> callback) {
  PageWritingCallback() = std::move(callback);
  seams::printPageWriting = PageWritingCallback() ? PageWriting : nullptr;
}

// ---------------------------------------------------------------------------
// Failures on demand

void SetGlobalMemoryLimit(uint64_t limit) { seams::globalMemoryLimit = limit; }

// Stays in force until called with false, as the memory limit above stays until UINT64_MAX lifts
// it.
void RefuseGlobalReserves(bool refused) { seams::globalReservesRefused = refused; }

void FileFailNthWrite(int n) { seams::FailNthFileWrite(n); }

void FileFailSync(bool fails) { seams::fileSyncFails = fails; }
