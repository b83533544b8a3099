// Start-up, the main window procedure, its table of window messages and the
// dispatch of menu commands through the command table, and the keyboard
// cursor.
#include "app/drwt.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_field.h"
#include "app/getpath.h"
#include "app/navigate.h"
#include "app/status.h"
#include "clipboard/clip_brd.h"
#include "commands/aids_menu.h"
#include "commands/command_table.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "commands/help_menu.h"
#include "commands/point_input.h"
#include "commands/recent.h"
#include "commands/recovery.h"
#include "commands/typed_commands.h"
#include "input/listing.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/fileio.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

HACCEL hAccel = 0;

// The start-up steps and the window's message handlers.
static int InitApplication(HINSTANCE instance);
static int InitInstance(HINSTANCE instance);
static LRESULT FRAMEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoInit(HWND window, int showCommand);

static LRESULT DoSetFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoKillFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoInitMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The idle procedure of the message loop: TRUE when it repainted something.
static BOOL DoIdle();

namespace {

constexpr const char* ClassName = "DRWT";
constexpr UINT FrameClassStyle = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

using Handler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
struct DispatchRow {
  UINT key;
  Handler handler;
};

// One row per line.
// clang-format off
const DispatchRow messages[] = {
    {WM_SETFOCUS, DoSetFocus},
    {WM_KILLFOCUS, DoKillFocus},
    {WM_INITMENU, DoInitMenu},
    {WM_SIZE, DoSize},
    {WM_PAINT, DoPaint},
    {WM_COMMAND, DoCommand},
    {WM_WININICHANGE, DoInitNumFmt},
    {WM_MOUSEMOVE, DoCursor},
    {WM_KEYDOWN, DoKeys},
    {WM_RBUTTONDOWN, DoCursor},
    {WM_LBUTTONDOWN, DoCursor},
    {WM_CLOSE, DoClose},
    {WM_DESTROY, DoDestroy},
};

// Ways to reach what the table above gives that it does not list: the
// wheel and the middle button move the view, and characters go to the
// command line. They are looked up after it.
const DispatchRow moreMessages[] = {
    {WM_CHAR, DoChar},
    {WM_MOUSEWHEEL, DoMouseWheel},
    {WM_MBUTTONDOWN, DoMiddleButton},
    {WM_MBUTTONUP, DoMiddleButton},
    {WM_TIMER, DoRecoveryTimer},
};
// clang-format on
static_assert(sizeof(messages) / sizeof(messages[0]) == 13);

const DispatchRow* FindMessageRow(UINT message) {
  for (const DispatchRow& row : messages)
    if (row.key == message) return &row;
  for (const DispatchRow& row : moreMessages)
    if (row.key == message) return &row;
  return nullptr;
}

bool IsAidCommand(UINT id) { return id >= IDM_FIRSTAID && id <= IDM_LASTAID; }
bool IsOptionCommand(UINT id) { return (id >= IDM_LINECOLOR && id <= IDM_ENTERCOORDS) || IsAidCommand(id); }
bool IsModifyingCommand(UINT id) {
  return (id >= IDM_CUT && id <= IDM_CHANGE) || (id >= IDM_LINE && id <= IDM_TEXT) ||
         (id >= IDM_RECTANGLE && id <= IDM_ARC3P) || (id >= IDM_MOVE && id <= IDM_STRETCH) ||
         (id >= IDM_OFFSET && id <= IDM_BREAK) || (id >= IDM_DIMLINEAR && id <= IDM_LEADER) || id == IDM_HATCH;
}

// The main window's own device context keeps what is set here: new texts
// start with its default alignment, and text is drawn without a background.
void UseWindowDC(HWND window) {
  HDC dc = GetDC(window);
  TextJust = GetTextAlign(dc);
  SetBkMode(dc, TRANSPARENT);
  ReleaseDC(window, dc);
}

// The help file sits beside the program (the built copy) or in the data
// folder of the prefix the program was installed to. A directory too long
// to take the name gets a name that names no file.
constexpr const char* HelpBesideProgram = "drwt.hlp";
constexpr const char* HelpInPrefix = "../share/draftwright/drwt.hlp";

bool FileExists(const char* path) {
  HFILE file = FileOpen(path);
  if (file == HFILE_ERROR) return false;
  FileClose(file);
  return true;
}

void BuildHelpFileName() {
  GetPath(szHelpFileName);
  size_t directory = std::strlen(szHelpFileName);
  if (directory + 13 >= 256) {
    std::strcat(szHelpFileName, "?");
    return;
  }
  std::strcat(szHelpFileName, HelpBesideProgram);
  if (FileExists(szHelpFileName) || directory + std::strlen(HelpInPrefix) >= sizeof szHelpFileName) return;
  char installed[sizeof szHelpFileName];
  std::snprintf(installed, sizeof installed, "%.*s%s", static_cast<int>(directory), szHelpFileName, HelpInPrefix);
  if (FileExists(installed)) std::strcpy(szHelpFileName, installed);
}

// One "%u" conversion: optional white space and sign, then decimal digits.
// A number too large for an unsigned int (or a negative one) becomes the
// largest one, which the memory store refuses with its message. False when
// there are no digits.
bool ReadUnsigned(const char*& text, unsigned int* value) {
  char* end = nullptr;
  errno = 0;
  unsigned long long number = std::strtoull(text, &end, 10);
  if (end == text) return false;
  // strtoull negates a signed number, so "-1" comes out as a huge one too.
  if (errno == ERANGE || number > UINT_MAX) number = UINT_MAX;
  *value = static_cast<unsigned int>(number);
  text = end;
  return true;
}

// Inside the half-open client rectangle in screen pixels.
bool InsideRect(const RECT& r, const POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ClientRectOnScreen(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT topLeft{client.left, client.top};
  POINT bottomRight{client.right, client.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

LPARAM ClientPointParam(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
}

// The world point under a pointer position (client pixels in lParam) goes to
// the status panel.
void ShowPointerPosition(HWND window, LPARAM lParam) {
  POINT p{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
          static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
  HDC dc = GetDC(window);
  DPtoLP(dc, &p, 1);
  ReleaseDC(window, dc);
  double x = p.x, y = p.y;
  LPtoWP(&x, &y);
  UpdateXYStatus(x, y);
}

// A resize fits the view the user last set (by a zoom, a pan, Open or New)
// to the new size, never the view an earlier resize made of it: refitting
// those would drift, each fit widening the view along one axis. A window
// other than the one the last resize left means the user has set a view.
struct View {
  double xmin, ymin, xmax, ymax;
  bool operator==(const View&) const = default;
};

View UserView{}, FittedView{};

View CurrentView() {
  View view;
  GetWorldWindow(&view.xmin, &view.ymin, &view.xmax, &view.ymax);
  return view;
}

// shown is the window before the resize; the surface has its new size.
void RefitUserView(const View& shown) {
  if (!(shown == FittedView)) UserView = shown;
  SetWorldWindow(UserView.xmin, UserView.ymin, UserView.xmax, UserView.ymax);
  FittedView = CurrentView();
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

void ReadCommandLine(const char* commandLine) {
  unsigned int size = 0, count = 0;
  const char* text = commandLine ? commandLine : "";
  if (ReadUnsigned(text, &size) && ReadUnsigned(text, &count)) {
    bsize = size;
    numb = count;
  } else {
    numb = DefaultBlockCount;
    bsize = DefaultBlockSize;
  }
}

int StartApplication(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
  // A write past a file-size limit then fails as on a full disk, instead of
  // killing the program with the drawing unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  ListenToModel();
  ListenToListings();
  hInst = instance;
  if (!previous && !InitApplication(instance)) return 0;
  if (!InitInstance(instance)) return 0;
  LoadCommandFieldAccelerators(instance);
  ReadCommandLine(commandLine);
  if (!InitMem(bsize, numb)) return 0;
  DoInit(hMainWnd, showCommand);
  return 1;
}

int RunMessageLoop() {
  MSG msg{};
  while (GetMessage(&msg, 0, 0, 0)) {
    if (!TranslateAccelerator(hMainWnd, hAccel, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
  if (!StartApplication(instance, previous, commandLine, showCommand)) return 0;
  return RunMessageLoop();
}

int InitApplication(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = FrameClassStyle;
  wc.lpfnWndProc = FRAMEWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "DRWT");
  wc.hCursor = LoadCursor(0, IDC_CROSS);
  wc.lpszMenuName = "DRWT";
  wc.lpszClassName = ClassName;
  return RegisterClass(&wc);
}

int InitInstance(HINSTANCE instance) {
  hMainWnd = CreateWindow(ClassName, szCaption, FrameStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          0, 0, instance, nullptr);
  return hMainWnd != 0;
}

LRESULT FRAMEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const DispatchRow* row = FindMessageRow(message)) return row->handler(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

// At a quiet moment, what erases wiped is drawn again, and a recovery copy
// that is due is written a part further.
BOOL DoIdle() {
  const BOOL repainted = RepaintErased(hMainWnd, drawing);
  return RecoveryIdle() || repainted;
}

LRESULT DoInit(HWND window, int showCommand) {
  SetIdleProc(DoIdle);
  DoInitNumFmt(window, WM_WININICHANGE, 0, 0);
  InitStatus(window);
  InitPrompt(window);
  InitCommandField(window);
  SetPromptBanner();
  DoMenuNew(window, 0, 0, 0);
  if (!IsWindow(window)) return 0;  // no store for the first drawing: closed
  UseWindowDC(window);
  LoadRecentFiles(window);
  LoadDrawingAids();
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  BuildHelpFileName();
  // The batch forms, which never show the window, keep no recovery copies.
  if (showCommand != SW_HIDE) {
    StartRecovery(window);
    OfferRecoveryCopies(window);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Window messages

LRESULT DoSetFocus(HWND, UINT, WPARAM, LPARAM) {
  ShowCursor(TRUE);
  return 0;
}

LRESULT DoKillFocus(HWND, UINT, WPARAM, LPARAM) {
  ShowCursor(FALSE);
  return 0;
}

LRESULT DoInitMenu(HWND, UINT, WPARAM wParam, LPARAM) {
  HMENU menu = static_cast<HMENU>(wParam);
  auto gray = [menu](UINT id, bool enabled) { EnableMenuItem(menu, id, enabled ? MF_ENABLED : MF_GRAYED); };
  const bool selection = drawing && drawing->SelectionAvail() == 1;
  gray(IDM_CUT, selection);
  gray(IDM_COPY, selection);
  for (UINT id = IDM_DELETE; id <= IDM_CLEARSEL; ++id) gray(id, selection);
  gray(IDM_UNDO, drawing && drawing->UndoAvail() == 1);
  gray(IDM_REDO, drawing && drawing->RedoAvail() == 1);
  gray(IDM_PASTE, ClipBAvail() != 0);
  gray(IDM_SAVE, std::strcmp(szFileName, szDefName) != 0);
  gray(IDM_ZOOMPREV, ZoomPrevAvail() == 1);
  gray(IDM_TEXTORIENT, !TTOnly);
  CheckMenuItem(menu, IDM_TTONLY, TTOnly ? MF_CHECKED : MF_UNCHECKED);
  return 0;
}

LRESULT DoSize(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  if (wParam == SIZE_MINIMIZED) return 0;
  DoCursor(window, WM_CANCELINPUT, 0, 0);
  int width = LOWORD(static_cast<uint32_t>(lParam));
  int height = HIWORD(static_cast<uint32_t>(lParam));
  // The command line, the prompt bar above it and the status panel take
  // their share first; the view fits what is left.
  SizeCommandField(&width, &height);
  SizePrompt(&width, &height);
  SizeStatus(&width, &height);
  const View shown = CurrentView();
  HDC dc = GetDC(window);
  SetCoordTrans(dc, width, height);
  ReleaseDC(window, dc);
  RefitUserView(shown);
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT DoPaint(HWND window, UINT, WPARAM, LPARAM) {
  WaitCursor();
  const int whole = PaintView(window, drawing);
  if (whole) {
    UpdatePrompt();
    RepaintStatus();
    DoCursor(window, WM_INPUTREDRAWN, 0, 0);
  }
  RestoreCursor();
  if (whole) ViewPainted(window);
  return 0;
}

LRESULT DoCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT id = wParam;
  // The command line is typed into from the main window, which keeps the
  // keyboard.
  if (id == COMMAND_FIELD_ID) {
    SetFocus(window);
    return 0;
  }
  if (!IsOptionCommand(id)) DoCursor(window, WM_CANCELINPUT, 0, 0);
  if (IsModifyingCommand(id)) SaveFlag = 1;
  if (const CommandRow* row = FindCommand(id)) {
    const LRESULT result = row->handler(window, message, wParam, lParam);
    if (IsAidCommand(id)) UpdateStatus();  // the panel shows the switches
    return result;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT DoCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN &&
      StatusClick(window, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))))
    return 0;
  if (message == WM_MOUSEMOVE) {
    ShowPointerPosition(window, lParam);
    if (DragView(window, lParam)) return 0;
  }
  if (!SpcMouse) return 0;
  if (SpcMouse(window, message, wParam, lParam) == 0) SpcMouse = nullptr;
  // A point may have changed the font table (a paste merges its fonts even
  // when it then fails): the panel shows the table's count at once.
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) UpdateStatus();
  return 0;
}

namespace {

// Escape ends the running command as choosing another one would; with none
// running it clears the selection.
LRESULT EscapeKey(HWND window) {
  if (SpcMouse) {
    DoCursor(window, WM_CANCELINPUT, 0, 0);
    SpcMouse = nullptr;
    ClearPrompt();
  } else if (drawing) {
    drawing->ClearSelection();
  }
  return 0;
}

}  // namespace

namespace {

// The keys whose characters go to the command line, whatever the pointer.
bool TypesCharacter(UINT key) { return key == VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'); }

}  // namespace

LRESULT DoKeys(HWND window, UINT, WPARAM key, LPARAM) {
  if (CommandFieldKey(window, key) || TypesCharacter(key)) return 0;
  if (key == VK_ESCAPE) {
    // A typed command that waits for its answer ends alone; otherwise
    // Escape does what it always did, and anything held goes with it.
    if (!SpcMouse && TypedCommandRunning()) {
      EndTypedCommand(window);
      ClearPrompt();
      return 0;
    }
    EscapeKey(window);
    EndTypedCommand(window);
    return 0;
  }
  POINT p;
  GetCursorPos(&p);
  const RECT client = ClientRectOnScreen(window);
  if (!InsideRect(client, p)) {
    SetCursorPos((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    return 0;
  }
  switch (key) {
    case VK_RETURN: SendMessage(window, WM_LBUTTONDOWN, 0, ClientPointParam(window, p)); return 0;
    case VK_LEFT: p.x -= CursorInc; break;
    case VK_UP: p.y -= CursorInc; break;
    case VK_RIGHT: p.x += CursorInc; break;
    case VK_DOWN: p.y += CursorInc; break;
    default: return 0;
  }
  if (InsideRect(client, p)) {
    SetCursorPos(p.x, p.y);
    SendMessage(window, WM_MOUSEMOVE, 0, ClientPointParam(window, p));
  }
  return 0;
}

LRESULT DoClose(HWND window, UINT, WPARAM, LPARAM) {
  if (!QuerySaveDrawing(window)) return 0;
  DiscardDrawing();
  DestroyWindow(window);
  return 0;
}

LRESULT DoDestroy(HWND, UINT, WPARAM, LPARAM) {
  PostQuitMessage(0);
  return 0;
}

// ---------------------------------------------------------------------------
// Commands
