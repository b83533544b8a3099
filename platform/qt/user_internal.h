// Internals shared by the window half of the layer: the window records, the
// Qt widgets behind them, text conversion and the queue.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/surface.h"
#include "platform/user.h"

class QMenuBar;

namespace qtplat {

// Text at the layer's edge: the program's bytes are Windows-1252.
QString ToQt(const char* text);
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);
// Copies at most size - 1 bytes and a 0; returns the bytes copied.
int CopyText(const std::string& text, char* buffer, int size);

// The program's resources by name (case-insensitively), from the tables
// PlatformStart took; null when there is none of that name.
const MenuResource* FindMenuResource(const char* name);
const AccelResource* FindAccelResource(const char* name);
const DialogResource* FindDialogResource(const char* name);
const ImageResource* FindCursorResource(const char* name);
const IconResource* FindIconResource(const char* name);

// Virtual keys and Qt keys, both ways; 0 for a key without a counterpart.
UINT VirtualKeyOfQtKey(int key);
int QtKeyOfVirtualKey(UINT vk);

enum class WindowKind { Frame, Child, Dialog, Static, Button, Edit, ListBox };

struct WindowClassRecord {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menuName;
};

struct Window {
  HWND handle = 0;
  WindowKind kind = WindowKind::Child;
  std::shared_ptr<WindowClassRecord> windowClass;  // null for dialogs and controls
  WNDPROC proc = nullptr;
  DWORD style = 0;
  HWND parent = 0;
  HWND owner = 0;
  int id = 0;
  HINSTANCE instance = 0;
  std::string text;

  QWidget* top = nullptr;     // the widget that Qt shows: frame, dialog or control
  QWidget* client = nullptr;  // the client area: where the surface is shown
  QMenuBar* menuBar = nullptr;
  std::unique_ptr<Surface> surface;
  QColor background = Qt::white;  // erase colour when there is no class brush
  HDC ownDC = 0;

  QRect invalid;  // client pixels still to paint
  bool eraseNeeded = false;
  bool painting = false;
  QSize reportedSize{-1, -1};
  bool minimised = false;

  HMENU menu = 0;
  HMENU systemMenu = 0;

  // Dialogs.
  DLGPROC dialogProc = nullptr;
  bool modal = false;  // runs its own loop while its owner is disabled
  bool dialogEnded = false;
  int dialogResult = 0;
  QFont dialogFont;

  // Controls.
  UINT checkState = 0;
  int textLimit = 30000;
  bool editing = false;  // a user edit is being copied in
};

Window* FindWindow(HWND handle);
Window* WindowOfWidget(const QWidget* widget);
std::vector<HWND> AllWindows();  // in creation order
HWND NewWindowRecord(std::unique_ptr<Window> window);
void CreateSurfaceFor(Window* window);
void ResizeSurface(Window* window, QSize size);
// Copies every changed surface to its widget.
void PresentSurfaces();
// The window under a Qt event's widget that receives its messages.
HWND HandleOfWidget(const QWidget* widget);
// The top-level window (frame or dialog) of a window.
Window* TopLevelOf(Window* window);
// Called when a top-level window's activation changes: a disabled one
// gives it to the modal dialog that disabled it.
void PassActivationToModal(HWND handle);
void DestroyAllWindows();

// Queue internals.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT character = 0);
bool QuitPosted();
void ClearQueue();
// Pumps Qt without waiting, then presents surfaces.
void ProcessQtEvents();
// Runs the program's idle procedure; true when it did something.
bool RunIdleProc();

// The control that takes the focus given to w: a group box passes it to the
// marked radio button of its group, else to the group's first button, so
// that the arrow keys move in the group at once; any other control keeps it.
Window* FocusableFor(Window* w);

// Menus.
// Gives a new frame the bar of a menu; nothing when the handle names none.
void AttachMenuBar(Window* window, HMENU menu);
void ResetMenus();
// False once the window's system menu grays SC_CLOSE.
bool IsSystemCloseEnabled(HWND window);

// Cursors and icons.
void ApplyClassCursor(Window* window);
void ResetCursors();
void PointerMoved();
QIcon IconOf(HICON icon);
// Controls of the classes "STATIC", "BUTTON" and "EDIT"; the rectangle is
// in the parent's client pixels.
HWND CreateControl(const std::string& classKey, const char* text, DWORD style, QRect placement, Window* parent, int id,
                   HINSTANCE instance);
// Sets a window's text and shows it: caption, control text or title.
void ShowText(Window* window, const std::string& text);
// Default control procedures and the dialog manager.
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QFont DialogFont();
// The program's prompt watcher's answer for this message box (text and
// style) or dialog (null text); 0 when it may show.
int PromptAnswer(const char* text, UINT style);

// Widgets.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(HWND handle, QWidget* parent);
  HWND handle() const { return handle_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  // Drawn over the surface (the texts and frames of static controls).
  virtual void paintOverlay(QPainter&) {}

 private:
  HWND handle_;
};

}  // namespace qtplat
