// The process set-up, cursors and icons, the help window and beeps.
#include <strings.h>

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <map>
#include <optional>

#include "platform/kernel.h"
#include "platform/qt/user_internal.h"

namespace qtplat {

namespace {

ResourceTables resourceTables = {};

template <class T>
const T* FindByName(const std::vector<T>* table, const char* name) {
  if (!table || !name) return nullptr;
  for (const T& entry : *table)
    if (strcasecmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

}  // namespace

const MenuResource* FindMenuResource(const char* name) { return FindByName(resourceTables.menus, name); }
const AccelResource* FindAccelResource(const char* name) { return FindByName(resourceTables.accelerators, name); }
const DialogResource* FindDialogResource(const char* name) { return FindByName(resourceTables.dialogs, name); }
const ImageResource* FindCursorResource(const char* name) { return FindByName(resourceTables.cursors, name); }
const IconResource* FindIconResource(const char* name) { return FindByName(resourceTables.icons, name); }

namespace {

struct CursorTable {
  std::map<HCURSOR, QCursor> cursors;
  std::map<std::string, HCURSOR> byName;
  HCURSOR next = 1;
  HCURSOR current = 0;  // set by SetCursor until the pointer moves
  int showCount = 0;
  std::map<HICON, QIcon> icons;
  HICON nextIcon = 1;
};

CursorTable& Cursors() {
  static CursorTable table;
  return table;
}

QPixmap PixmapOf(const ImageResource& image) {
  int height = static_cast<int>(image.rows.size());
  int width = 0;
  for (const char* row : image.rows) width = std::max(width, static_cast<int>(std::strlen(row)));
  QImage pixels(width, height, QImage::Format_ARGB32);
  pixels.fill(Qt::transparent);
  for (int y = 0; y < height; ++y)
    for (int x = 0; image.rows[y][x]; ++x) {
      char c = image.rows[y][x];
      if (c == '#')
        pixels.setPixel(x, y, qRgb(0, 0, 0));
      else if (c == 'o')
        pixels.setPixel(x, y, qRgb(255, 255, 255));
    }
  return QPixmap::fromImage(pixels);
}

std::optional<Qt::CursorShape> SystemCursor(const char* name) {
  std::string n = name;
  if (n == IDC_ARROW) return Qt::ArrowCursor;
  if (n == IDC_IBEAM) return Qt::IBeamCursor;
  if (n == IDC_WAIT) return Qt::WaitCursor;
  if (n == IDC_CROSS) return Qt::CrossCursor;
  if (n == IDC_UPARROW) return Qt::UpArrowCursor;
  return std::nullopt;
}

const QCursor* CursorOf(HCURSOR handle) {
  auto it = Cursors().cursors.find(handle);
  return it == Cursors().cursors.end() ? nullptr : &it->second;
}

void ShowCurrentCursor(HCURSOR cursor) {
  const QCursor* shape = CursorOf(cursor);
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (shape) QApplication::setOverrideCursor(*shape);
}

QPointer<QWidget>& HelpWindow() {
  static QPointer<QWidget> window;
  return window;
}

// The help text over a Close button. Escape closes it too, so that it can
// be closed on a desktop without a window manager.
QWidget* MakeHelpWindow() {
  auto* frame = new QWidget();
  frame->setObjectName("help");
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->resize(640, 520);
  auto* layout = new QVBoxLayout(frame);
  auto* text = new QTextBrowser(frame);
  text->setOpenExternalLinks(false);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, frame);
  QObject::connect(buttons, &QDialogButtonBox::rejected, frame, &QWidget::close);
  layout->addWidget(buttons);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame);
  QObject::connect(escape, &QShortcut::activated, frame, &QWidget::close);
  return frame;
}

// Without a window manager nothing takes the keyboard when the help window
// goes: the window that asked for help gets it back.
void GiveFocusBackOnClose(QWidget* help, HWND asker) {
  Window* top = TopLevelOf(FindWindow(asker));
  if (!top || !top->top) return;
  QPointer<QWidget> frame = top->top;
  const HWND handle = top->handle;
  QObject::connect(help, &QObject::destroyed, [frame, handle] {
    if (!frame || !frame->isVisible()) return;
    frame->activateWindow();
    if (IsWindow(handle)) SetFocus(handle);
  });
}

}  // namespace

void ApplyClassCursor(Window* window) {
  if (!window->client) return;
  if (Cursors().showCount < 0) {
    window->client->setCursor(Qt::BlankCursor);
    return;
  }
  const QCursor* shape = window->windowClass ? CursorOf(window->windowClass->cursor) : nullptr;
  if (shape)
    window->client->setCursor(*shape);
  else
    window->client->unsetCursor();
}

void ResetCursors() {
  CursorTable& table = Cursors();
  if (table.current) ShowCurrentCursor(0);
  table.current = 0;
  table.showCount = 0;
  if (HelpWindow()) delete HelpWindow().data();
}

// The pointer's moving shows the class cursor again, as the platform does.
void PointerMoved() {
  if (Cursors().current) SetCursor(0);
}

namespace {

// What the profile file holds, or nothing when it cannot be read; the
// path is part of it, so that pointing the program at another file counts
// as a change too.
std::optional<std::pair<std::string, QByteArray>> ProfileContents() {
  const char* path = GetProfileFileName();
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return std::make_pair(std::string(path), file.readAll());
}

// Tells every main window that the settings changed, as the platform does
// when its profile is written: the profile is read again every half second
// and compared with what was last seen.
void WatchProfile(QApplication* app) {
  static std::optional<std::pair<std::string, QByteArray>> seen = ProfileContents();
  auto* poll = new QTimer(app);
  QObject::connect(poll, &QTimer::timeout, [] {
    auto now = ProfileContents();
    if (now == seen) return;
    seen = std::move(now);
    for (HWND handle : AllWindows())
      if (Window* window = FindWindow(handle); window && window->kind == WindowKind::Frame)
        PostMessage(handle, WM_WININICHANGE, 0, 0);
  });
  poll->start(500);
}

}  // namespace

}  // namespace qtplat

using namespace qtplat;

namespace qtplat {
namespace {

constexpr char Offscreen[] = "offscreen";

// Qt's messages while it looks for a display would only say again what the
// program says when there is none.
void DropStartMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace
}  // namespace qtplat

bool PlatformStart(int argc, char** argv, const ResourceTables& resources) {
  resourceTables = resources;
  if (QApplication::instance()) return true;
  // Without a display Qt would abort: it falls back to the offscreen
  // platform instead, which tells the program there is none.
  QByteArray wanted = qgetenv("QT_QPA_PLATFORM");
  if (wanted.isEmpty()) wanted = "xcb";
  bool offscreenWanted = wanted.split(';').contains(Offscreen);
  if (!offscreenWanted) qputenv("QT_QPA_PLATFORM", wanted + ';' + Offscreen);
  static int count = argc;
  static char** arguments = argv;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QtMessageHandler previous = qInstallMessageHandler(DropStartMessages);
  auto* app = new QApplication(count, arguments);
  qInstallMessageHandler(previous);
  app->setQuitOnLastWindowClosed(false);
  WatchProfile(app);
  return offscreenWanted || QGuiApplication::platformName() != QLatin1String(Offscreen);
}

void PlatformStartWithoutDisplay(int argc, char** argv, const ResourceTables& resources) {
  qputenv("QT_QPA_PLATFORM", Offscreen);
  PlatformStart(argc, argv, resources);
  PlatformMessagesToStderr(true);
}

HINSTANCE PlatformInstance() { return 1; }

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  if (!name) return 0;
  CursorTable& table = Cursors();
  std::string key = (instance ? "res:" : "sys:") + std::string(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (auto it = table.byName.find(key); it != table.byName.end()) return it->second;
  QCursor cursor;
  if (!instance) {
    auto shape = SystemCursor(name);
    if (!shape) return 0;
    cursor = QCursor(*shape);
  } else {
    const ImageResource* image = FindCursorResource(name);
    if (!image) return 0;
    cursor = QCursor(PixmapOf(*image), image->hotX, image->hotY);
  }
  HCURSOR handle = table.next++;
  table.cursors[handle] = cursor;
  table.byName[key] = handle;
  return handle;
}

// An icon resource holds its picture at several sizes; the window system
// picks the one it needs.
HICON LoadIcon(HINSTANCE instance, const char* name) {
  const IconResource* resource = instance && name ? FindIconResource(name) : nullptr;
  if (!resource) return 0;
  QIcon icon;
  for (size_t i = 0; i < resource->count; ++i) {
    const IconImage& image = resource->images[i];
    QPixmap pixmap;
    if (pixmap.loadFromData(image.png, static_cast<uint>(image.length), "PNG")) icon.addPixmap(pixmap);
  }
  if (icon.isNull()) return 0;
  HICON handle = Cursors().nextIcon++;
  Cursors().icons[handle] = icon;
  return handle;
}

QIcon qtplat::IconOf(HICON icon) {
  auto it = Cursors().icons.find(icon);
  return it == Cursors().icons.end() ? QIcon() : it->second;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = Cursors().current;
  if (cursor != previous) ShowCurrentCursor(cursor);
  Cursors().current = cursor;
  return previous;
}

HCURSOR GetCursor() { return Cursors().current; }

int ShowCursor(BOOL show) {
  CursorTable& table = Cursors();
  bool wasShown = table.showCount >= 0;
  table.showCount += show ? 1 : -1;
  if (wasShown != (table.showCount >= 0))
    for (HWND h : AllWindows())
      if (Window* w = FindWindow(h)) ApplyClassCursor(w);
  return table.showCount;
}

BOOL GetCursorPos(POINT* point) {
  QPoint p = QCursor::pos();
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
  return TRUE;
}

void MessageBeep(UINT) { QApplication::beep(); }

BOOL WinHelp(HWND window, const char* helpFile, UINT command, DWORD) {
  QPointer<QWidget>& help = HelpWindow();
  if (command == HELP_QUIT) {
    if (help) help->close();
    return TRUE;
  }
  QFile file(ToQt(helpFile));
  if (!helpFile || !*helpFile || !file.open(QIODevice::ReadOnly)) {
    std::string text = "Cannot open the help file " + std::string(helpFile ? helpFile : "") + ".";
    MessageBox(window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (!help) {
    help = MakeHelpWindow();
    GiveFocusBackOnClose(help, window);
  }
  auto* text = help->findChild<QTextBrowser*>();
  text->setHtml(QString::fromUtf8(file.readAll()));
  help->setWindowTitle(text->documentTitle().isEmpty() ? QStringLiteral("Help") : text->documentTitle());
  help->show();
  help->raise();
  help->activateWindow();
  return TRUE;
}
