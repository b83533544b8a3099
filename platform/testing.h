// What tests use to drive the real windowing layer: start the program's
// windows, pump the queue, answer dialogs and message boxes through their
// controls, press keys, read surfaces, and shut everything down again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace testing_hook {

// Called when a modal dialog or message box has opened and its queue is idle;
// the callback answers it through its controls (or leaves it open).
using DialogCallback = std::function<void(HWND dialog)>;
void SetDialogCallback(DialogCallback callback);
void ClearDialogCallback();
// Calls the callback from a message pump (GetMessage, PeekMessage) once the
// time has passed, as a user's action at that moment would come.
void CallLater(int milliseconds, std::function<void()> callback);

// Dispatches everything queued (applying the accelerator table to messages
// for accelWindow, as the program's loop does) until the queue is idle and
// the idle procedure has nothing left to do.
// Returns true when WM_QUIT was reached (and taken).
bool PumpUntilIdle(HWND accelWindow = 0, HACCEL accelerators = 0);
// Destroys every window and forgets queued messages, menus and cursors, so
// that the next test starts from nothing.
void ResetWindowing();

// Dialogs and message boxes.
std::string WindowText(HWND window);  // caption, or a control's text
std::string DialogItemText(HWND dialog, int id);
// Every text shown by the dialog's static controls, in order.
std::vector<std::string> DialogStaticTexts(HWND dialog);
// Every button's text (push buttons, radio buttons, check boxes), in order.
std::vector<std::string> DialogButtonTexts(HWND dialog);
// Types into an edit field as a user would: the old text is replaced. The
// typed text is UTF-8, as a keyboard gives it; the field keeps what it can.
void TypeIntoField(HWND dialog, int id, const std::string& text);
// What an edit field shows, as UTF-8 (the control's text is the program's
// Windows-1252 bytes).
std::string FieldShownText(HWND dialog, int id);
// The tip shown at a control, as UTF-8; empty when none shows.
std::string ToolTipShown();
// Clicks a button through its widget; false when there is no such button or
// it is disabled.
bool ClickButton(HWND dialog, int id);
// The texts of a list box, and a click on one of its items as the user
// makes it; false when there is no such list box or item.
std::vector<std::string> ListBoxItems(HWND dialog, int id);
bool ClickListItem(HWND dialog, int id, int index);
// A button's text, e.g. "&Yes", to the button's id; 0 when none has it.
int ButtonWithText(HWND dialog, const std::string& text);
bool IsControlEnabled(HWND dialog, int id);
bool IsControlFocused(HWND dialog, int id);
// The pixel geometry of a control in its dialog's client area.
RECT ControlRect(HWND dialog, int id);
// The dialog's client size in pixels.
RECT DialogClientRect(HWND dialog);

// Keys reach the focused widget of the window (or of the active dialog) as
// a keyboard gives them. key is a virtual key ('A' to 'Z', '0' to '9',
// VK_RETURN, ...); Keypad sends the key of the numeric keypad (Enter for
// VK_RETURN); text is what the key types, in UTF-8.
enum Modifier { NoModifier = 0, Shift = 1, Control = 2, Alt = 4, Keypad = 8 };
void PressKey(HWND window, UINT key, int modifiers = NoModifier, const std::string& text = {});
// The pointer: moves over or clicks in a window's client area as Qt events.
void MovePointer(HWND window, int x, int y);
void ClickPointer(HWND window, int x, int y, bool right = false);
// Makes a top-level window active, as the X server does when a window is
// clicked on a desktop without a window manager, even one that is disabled.
void ActivateWindow(HWND window);
// Turns the wheel over (x, y) by whole notches, forward when positive.
void TurnWheel(HWND window, int x, int y, int notches, int modifiers = NoModifier);
// Drags with the middle button held from (x1, y1) to (x2, y2) in steps moves.
void DragPointer(HWND window, int x1, int y1, int x2, int y2, int steps = 4);

// Surfaces: one pixel (0x00bbggrr) of a window's client image; PNG files.
// On a screen of more than one device pixel per pixel of the window, the
// image holds device pixels: SurfacePixel reads the first device pixel of
// the window's pixel (x, y), where a one-pixel line through it lies, and
// SurfaceDevicePixel reads device pixels themselves.
COLORREF SurfacePixel(HWND window, int x, int y);
COLORREF SurfaceDevicePixel(HWND window, int x, int y);
// Device pixels per pixel of the window's surface: 1 unless the screen's
// pixel ratio (QT_SCALE_FACTOR) is above 1.
double SurfacePixelRatio(HWND window);
bool SaveSurface(HWND window, const std::string& path);
// The window as the screen shows it, widgets included.
bool SaveScreenshot(HWND window, const std::string& path);
// Whether the screen shows the window's client area exactly as its surface
// holds it, once the repaints asked for so far have been made: what the
// platform's screen keeps, not a fresh paint of the widget.
bool ScreenShowsSurface(HWND window);
// The device pixels the screen keeps of the window's client area, row by
// row, as 0x00RRGGBB; empty when it cannot be read.
std::vector<uint32_t> ScreenPixels(HWND window);
// Calls the callback from every PeekMessage, once Qt's events have become
// messages; null stops it.
void OnMessagesPeeked(std::function<void()> callback);

// Deferred drawing (SetDeferredDrawing) from the next redraw on: the number
// of threads that draw it, each owning every threads-th band of rows of the
// height given; 0 for the machine's default.
void SetRasterBands(int threads, int bandHeight);

// The window's icon: the sizes it holds in pixels, smallest first, and one
// pixel of the picture at a size as 0xAARRGGBB (0 outside it or with no
// such size).
std::vector<int> WindowIconSizes(HWND window);
uint32_t WindowIconPixel(HWND window, int size, int x, int y);

// Menus: opens the pop-up at a position of the window's menu bar as a user
// would (it sends WM_INITMENU), and closes every open pop-up.
void OpenMenu(HWND window, int position);
void CloseMenus();

// The help window.
bool HelpWindowShown();
// Its Close button; false when there is no help window.
bool ClickHelpClose();
// Escape pressed in the help window, as a user would with it active.
void PressEscapeInHelp();
std::string HelpWindowTitle();
std::string HelpWindowText();

// The cursor shown for the window: its class cursor unless SetCursor set
// another; "hidden" while the show count is below 0.
std::string CursorShapeName(HWND window);

// The desktop's clipboard as another program leaves it: bytes under one
// MIME type, plain text, or nothing at all.
void SetClipboardBytes(const std::string& mimeType, const std::string& bytes);
void SetClipboardText(const std::string& text);
void ClearClipboard();
// The MIME types the clipboard offers, and the bytes under one of them.
std::vector<std::string> ClipboardMimeTypes();
std::string ClipboardBytes(const std::string& mimeType);

// PDF print jobs begun from now on leave their lines and figures to Qt's PDF
// engine (true), as a plot to compare with, or write them themselves (false,
// the default).
void DrawPdfVectorsThroughQt(bool throughQt);
// Called as each print job starts writing its page at ENDDOC, until cleared
// with an empty callback.
void WhenAPrintJobWritesItsPage(std::function<void()> callback);

// Points DRAFTWRIGHT_PROFILE at a file in a new folder of the process's own
// (and XDG_STATE_HOME, where recovery copies go, at a folder in it),
// removed at exit, so that a test, benchmark or fuzz run never reads or
// writes the user's profile. Returns the file's path (it does not exist
// yet); empty when no folder could be made.
std::string UsePrivateProfile();

// The print queues that PrintQueues finds, and its default one, instead of
// the print system's; until ClearPrintQueues.
void SetPrintQueues(const std::vector<std::string>& names, const std::string& defaultQueue);
void ClearPrintQueues();

}  // namespace testing_hook

// Failures on demand, for the kernel's memory and for files.
//
// Makes every allocation fail that would take the bytes held in global
// memory above limit; kNoGlobalMemoryLimit lifts the limit.
constexpr uint64_t kNoGlobalMemoryLimit = UINT64_MAX;
void SetGlobalMemoryLimit(uint64_t limit);
// While refused is set, GlobalReserve finds no address space, as under a
// tight limit of the process's address space.
void RefuseGlobalReserves(bool refused);
// The n-th FileWrite from now (n >= 1) fails as on a full disk, transferring
// nothing, and every write after it on that file fails too. 0 turns the
// failure off.
void FileFailNthWrite(int n);
// While fails is set, every commit finds that its data did not reach the
// disk, as after an error of the device.
void FileFailSync(bool fails);
