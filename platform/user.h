// Windowing: window classes and windows, the message queue, painting,
// menus and accelerators, dialogs and their controls, message boxes,
// cursors and help.
//
// Texts are UTF-8 byte strings; the layer converts them at its edge. A byte
// string that is not valid UTF-8 is shown as Windows-1252 and kept as it is.
#pragma once

#include "platform/resources.h"
#include "platform/types.h"

// Sets up the layer for this process (the Qt application) with the program's
// resources, which it finds menus, dialogs, cursors and icons in; called
// once by main() before WinMain, and by tests. False when there is no
// display to show windows on (the layer is then set up, but shows nothing).
bool PlatformStart(int argc, char** argv, const ResourceTables& resources);
// Sets the layer up for work without a display, whatever DISPLAY says:
// windows are never shown, and message boxes print their text to standard
// error instead (see PlatformMessagesToStderr).
void PlatformStartWithoutDisplay(int argc, char** argv, const ResourceTables& resources);
HINSTANCE PlatformInstance();

// ---------------------------------------------------------------------------
// Window classes and windows

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_OWNDC = 0x0020;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// WM_SIZE size types (wParam).
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// More window messages (the common ones are in types.h).
constexpr UINT WM_GETTEXTLENGTH = 14;
constexpr UINT WM_SHOWWINDOW = 24;
constexpr UINT WM_SETCURSOR = 32;
constexpr UINT WM_NEXTDLGCTL = 40;
constexpr UINT WM_INITMENUPOPUP = 279;

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

// Non-zero when the class was registered. A class name is registered once.
BOOL RegisterClass(const WNDCLASS* windowClass);

// Creates a window of a registered class, or of the built-in control classes
// "STATIC", "BUTTON" and "EDIT" (names match case-insensitively). Sends
// WM_CREATE. For a top-level window, menu 0 takes the class menu.
HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int showCommand);
BOOL IsWindowVisible(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND GetParent(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
// Caption of a window, text of a control.
void SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
void GetClientRect(HWND window, RECT* rect);
void GetWindowRect(HWND window, RECT* rect);
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);

constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
WORD GetWindowWord(HWND window, int index);

constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
// Changes a value of the window's class; returns the previous one.
WORD SetClassWord(HWND window, int index, WORD value);
WORD GetClassWord(HWND window, int index);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// The message queue

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Waits for the next message (a queued one, or WM_PAINT for an invalidated
// window when nothing else is queued). Returns 0 for WM_QUIT.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
// As GetMessage without waiting; FALSE when there is no message.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Whether a modifier key (VK_CONTROL, VK_SHIFT, VK_MENU) was held at the
// last key the program was given: the high bit set when it was.
int16_t GetKeyState(int key);
// Posts WM_CHAR for a WM_KEYDOWN whose key produces a character. A key
// without a virtual key of its own (punctuation) comes as WM_CHAR alone.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Work that waits for a quiet moment: the procedure runs each time
// GetMessage finds the queue empty, before it waits. It returns TRUE when it
// did something, and the queue is looked at again before the next call.
using IDLEPROC = BOOL (*)();
void SetIdleProc(IDLEPROC proc);

// Timers: every elapse milliseconds WM_TIMER (wParam the timer's id) is
// posted to the window, once: a timer whose message still waits in the
// queue posts no other. Setting a window's timer id again restarts it.
constexpr UINT WM_TIMER = 275;
UINT SetTimer(HWND window, UINT id, UINT elapse);
BOOL KillTimer(HWND window, UINT id);

// ---------------------------------------------------------------------------
// Painting

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
// The window's device context; for a class with CS_OWNDC always the same one,
// keeping its state between GetDC and ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// rect null: the whole client area.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT at once when the window has an invalid area.
void UpdateWindow(HWND window);

// Frames of a view that moves. The window keeps a picture of its client
// area; a frame shows that picture moved and scaled at once, and the screen
// stays on the frame, whatever is drawn meanwhile, until it is released.
// Keeps what the window's surface holds now as its picture.
BOOL KeepPicture(HWND window);
// Shows the kept picture with its pixel (x, y) at (x * scale + dx,
// y * scale + dy), in the window's pixels, and the rest of the client area
// in the colour; FALSE, showing nothing, when no picture is kept.
BOOL ShowPictureMoved(HWND window, double scale, double dx, double dy, COLORREF fill);
// The screen shows the surface again as it is drawn.
void ReleaseScreen(HWND window);

// ---------------------------------------------------------------------------
// Menus and accelerators

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT SC_CLOSE = 0xF060;

// Menu resources by name ("DRWT").
HMENU LoadMenu(HINSTANCE instance, const char* name);
HMENU GetMenu(HWND window);
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
// The item's text (with & and the \t shortcut part) and its flags.
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Both return the previous state (MF_GRAYED/MF_DISABLED resp. MF_CHECKED),
// or -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Puts an item (or, with MF_SEPARATOR, a separator) before the one at
// position (MF_BYPOSITION); past the end it goes last. Pop-ups cannot be
// inserted.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, const char* text);
// Removes an item by command or by position.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
// The dialog's or window's system menu; it holds SC_CLOSE.
HMENU GetSystemMenu(HWND window, BOOL revert);

HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
// When the message is a key of the table for this window, sends WM_COMMAND
// with the command and returns non-zero.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* message);

// ---------------------------------------------------------------------------
// Dialog boxes and controls

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;

constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_NOPREFIX = 0x80;

constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_LEFTTEXT = 0x20;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;

// Notifications in the high word of WM_COMMAND's lParam (the low word is
// the control's window).
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
// List boxes: the current item changed (by the user), or was double-clicked.
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;

// Control messages.
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT WM_GETDLGCODE = 135;
// List boxes ("LISTBOX"; AddDlgListItem appends a text): LB_GETCURSEL gives
// the current item, LB_ERR when none; LB_SETCURSEL makes item wParam current
// (-1 for none) without a notification.
constexpr UINT LB_RESETCONTENT = WM_USER + 41;
constexpr UINT LB_GETCURSEL = WM_USER + 42;
constexpr UINT LB_SETCURSEL = WM_USER + 43;
constexpr UINT LB_GETCOUNT = WM_USER + 44;
constexpr LRESULT LB_ERR = -1;

// Check states of buttons.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// A procedure instance is the procedure itself here.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
inline FARPROC MakeProcInstance(DLGPROC procedure, HINSTANCE instance) {
  return MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance);
}

// Modal dialogs from a dialog resource (by name, case-insensitive) and from a
// template in memory (a locked global block in the platform's byte layout).
// The owner is disabled while the dialog runs and the nested message loop
// keeps every window painting. Return the EndDialog result, -1 when the
// dialog could not be created.
int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, FARPROC dialogProc);
int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, FARPROC dialogProc);
// A modeless dialog; its keys reach it through IsDialogMessage.
HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, FARPROC dialogProc);
BOOL IsDialogMessage(HWND dialog, MSG* message);
void EndDialog(HWND dialog, int result);

HWND GetDlgItem(HWND dialog, int id);
void SetDlgItemText(HWND dialog, int id, const char* text);
// Appends a text to the dialog's list box; its index, LB_ERR when the
// control is no list box.
int AddDlgListItem(HWND dialog, int id, const char* text);
// Copies at most size - 1 bytes (never a part of a character) and a 0.
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// Marks the button last and clears the others in first..last.
void CheckRadioButton(HWND dialog, int first, int last, int check);
// check: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (three-state).
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Message boxes

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONHAND = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Shows a modal message box owned by the window (0 for none) and returns
// IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE; 0 when it could
// not be shown. The text may hold newlines and tabs.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
// While on, a message box shows nothing: it prints "caption: text" as one
// line to standard error and answers with its most cautious button
// (Cancel, else No, else its first button).
void PlatformMessagesToStderr(bool on);
// While set, every message box (with its text and style) and every modal or
// common dialog (with a null text and style 0) is passed to the watcher
// before it shows. A result of 0 lets it show; any other keeps it from
// showing: a message box returns that result as its answer, a dialog acts
// as if cancelled (DialogBox -1, a common dialog FALSE). Null removes the
// watcher.
using PROMPTWATCHER = int (*)(const char* text, UINT style);
void PlatformWatchPrompts(PROMPTWATCHER watcher);
// type: an MB_ICON value, MB_OK, or 0xFFFFFFFF for the plain beep.
void MessageBeep(UINT type);

// ---------------------------------------------------------------------------
// Cursors and icons

// System cursors and icons, loaded with instance 0.
inline constexpr const char* IDC_ARROW = "#32512";
inline constexpr const char* IDC_IBEAM = "#32513";
inline constexpr const char* IDC_WAIT = "#32514";
inline constexpr const char* IDC_CROSS = "#32515";
inline constexpr const char* IDC_UPARROW = "#32516";
inline constexpr const char* IDI_APPLICATION = "#32512";

// A system cursor (instance 0) or a cursor resource ("DRWTSEL").
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);
// Shows the cursor over every window of the program; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Raises or lowers the show count; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);
// Screen pixels.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// ---------------------------------------------------------------------------
// Help

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;

// Shows the help file (an HTML text) in the help window; HELP_QUIT closes it.
// FALSE when the file cannot be read (the user has been told).
BOOL WinHelp(HWND window, const char* helpFile, UINT command, DWORD data);
