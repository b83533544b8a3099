// Start-up, the main window procedure, the two dispatch tables, the active
// input handler, the keyboard cursor and the document's life.
#include "app/drwt.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/about.h"
#include "app/getpath.h"
#include "app/navigate.h"
#include "app/recent.h"
#include "app/status.h"
#include "clipboard/clip_brd.h"
#include "exchange/dxf_file.h"
#include "files/commdlg.h"
#include "files/dwg_file.h"
#include "geometry/cad_math.h"
#include "input/listing.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "input/win_gui.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/fileio.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

char szFileName[257] = "UNTITLED";
char szTemp[257] = "";
char szHelpFileName[257] = "";
const char szDefName[] = "UNTITLED";
HCURSOR hCursor = 0;
unsigned int bsize = 51200;
unsigned int numb = 100;

InputHandler SpcMouse = nullptr;
HACCEL hAccel = 0;

// The start-up steps, the window's message handlers, the commands of the
// dispatch tables and the point taking that only this file uses.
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

static LRESULT DoMenuPlot(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuExit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuUndo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuRedo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuLine(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuArc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuCircle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuPoint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuText(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuElemSnap(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuEnterCoords(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuSelect(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuCut(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuCopy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuPaste(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuDelete(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuRotate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuScale(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuList(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuClearSelection(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuZoomWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuZoomExtents(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuZoomPrev(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuZoomFact(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuPan(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static LRESULT DoMenuRedraw(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Taking one point for a command: TakePoint's results. POINT_ENDED and
// POINT_WAITING are what the command's handler returns.
constexpr int POINT_ENDED = 0;    // cancelled, or End in the coordinate dialog
constexpr int POINT_WAITING = 1;  // no point from this message
constexpr int POINT_TAKEN = 2;    // (x, y) holds the point in world coordinates
// A click (snapped when snapping is on) or a typed point (kept exactly).
static int TakePoint(HWND window, UINT message, LPARAM lParam, double* x, double* y);

namespace {

constexpr unsigned int DefaultBlockSize = 51200;
constexpr unsigned int DefaultBlockCount = 100;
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

// Ways to reach what the tables above give that the tables themselves do
// not list: the wheel and the middle button move the view, Redo takes back
// an Undo, the recent drawings reopen, and Import and Export exchange with
// other programs. They are looked up after the tables.
const DispatchRow moreMessages[] = {
    {WM_MOUSEWHEEL, DoMouseWheel},
    {WM_MBUTTONDOWN, DoMiddleButton},
    {WM_MBUTTONUP, DoMiddleButton},
};
const DispatchRow moreMenuItems[] = {
    {IDM_REDO, DoMenuRedo},   {IDM_RECENT1, DoMenuRecent}, {IDM_RECENT2, DoMenuRecent},
    {IDM_RECENT3, DoMenuRecent}, {IDM_RECENT4, DoMenuRecent}, {IDM_IMPORT, DoMenuImport},
    {IDM_EXPORT, DoMenuExport},
};

const DispatchRow menuitems[] = {
    {IDM_NEW, DoMenuNew},
    {IDM_OPEN, DoMenuOpen},
    {IDM_SAVE, DoMenuSave},
    {IDM_SAVEAS, DoMenuSaveAs},
    {IDM_PLOT, DoMenuPlot},
    {IDM_EXIT, DoMenuExit},
    {IDM_UNDO, DoMenuUndo},
    {IDM_SELECT, DoMenuSelect},
    {IDM_CUT, DoMenuCut},
    {IDM_COPY, DoMenuCopy},
    {IDM_PASTE, DoMenuPaste},
    {IDM_DELETE, DoMenuDelete},
    {IDM_ROTATE, DoMenuRotate},
    {IDM_SCALE, DoMenuScale},
    {IDM_CHANGE, DoMenuChange},
    {IDM_LIST, DoMenuList},
    {IDM_CLEARSEL, DoMenuClearSelection},
    {IDM_LINE, DoMenuLine},
    {IDM_ARC, DoMenuArc},
    {IDM_CIRCLE, DoMenuCircle},
    {IDM_POINT, DoMenuPoint},
    {IDM_TEXT, DoMenuText},
    {IDM_ZOOMWINDOW, DoMenuZoomWindow},
    {IDM_ZOOMEXTENTS, DoMenuZoomExtents},
    {IDM_ZOOMPREV, DoMenuZoomPrev},
    {IDM_ZOOMFACT, DoMenuZoomFact},
    {IDM_PAN, DoMenuPan},
    {IDM_REDRAW, DoMenuRedraw},
    {IDM_LINECOLOR, DoMenuColor},
    {IDM_LINETYPE, DoMenuLineType},
    {IDM_LINEWIDTH, DoMenuLineWidth},
    {IDM_TTONLY, DoMenuTTOnly},
    {IDM_FONT, DoMenuFont},
    {IDM_TEXTANGLE, DoMenuTextAngle},
    {IDM_TEXTORIENT, DoMenuTextOrient},
    {IDM_TEXTJUST, DoMenuTextJust},
    {IDM_POINTCOLOR, DoMenuColor},
    {IDM_POINTTYPE, DoMenuPointType},
    {IDM_POINTSIZE, DoMenuPointSize},
    {IDM_ELEMSNAP, DoMenuElemSnap},
    {IDM_ENTERCOORDS, DoMenuEnterCoords},
    {IDM_SELECTCOLOR, DoMenuColor},
    {IDM_CURSORINC, DoMenuCursorInc},
    {IDM_PLOTSCALE, DoMenuPlotScale},
    {IDM_HELP, DoMenuHelp},
    {IDM_ABOUT, DoMenuAbout},
};
// clang-format on
static_assert(sizeof(messages) / sizeof(messages[0]) == 13);
static_assert(sizeof(menuitems) / sizeof(menuitems[0]) == 46);

template <size_t N, size_t M>
const DispatchRow* FindRow(const DispatchRow (&table)[N], const DispatchRow (&more)[M], UINT key) {
  for (const DispatchRow& row : table)
    if (row.key == key) return &row;
  for (const DispatchRow& row : more)
    if (row.key == key) return &row;
  return nullptr;
}

bool IsOptionCommand(UINT id) { return id >= IDM_LINECOLOR && id <= IDM_ENTERCOORDS; }
bool IsModifyingCommand(UINT id) { return (id >= IDM_CUT && id <= IDM_CHANGE) || (id >= IDM_LINE && id <= IDM_TEXT); }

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

// Discards the current drawing: its selection, undo groups, tables and
// figures, then the object itself. Its storage goes with the next InitMem.
void DiscardDrawing() {
  delete drawing;
  drawing = nullptr;
}

// Puts a new, empty Drawing object in place of the current one. Its groups
// are made only after the store has been reset.
void ReplaceDrawing() {
  DiscardDrawing();
  drawing = new Drawing();
}

// Finds the font in the drawing's table, or adds it there, and makes it the
// one new texts take.
// 0, keeping the current font, when every index is in use (after saying
// so). Past the last index the free ones are taken again, lowest first.
int MakeFontCurrent(const LOGFONT* font) {
  const int next = drawing->NextFontIndex(NumFonts);
  int index = next;
  if (drawing->AddFontTable(&index, font) == 1) {
    if (index == NumFonts) ++NumFonts;
  } else if (next < 0 && index < 0) {
    MessageBox(hMainWnd, "All 32767 fonts of the drawing are in use.", szCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  CurrentFontIndex = index;
  return 1;
}

// The font chosen for new texts is the user's, like the colours: it outlives
// the drawing whose table holds it and goes into the next drawing's table.
struct ChosenFont {
  int chosen;
  LOGFONT font;
};

ChosenFont TakeChosenFont() {
  ChosenFont chosen{};
  chosen.chosen = drawing && GetCurrentFont(&chosen.font);
  return chosen;
}

// The reload after a save finds the font at the index it had, the file
// holding the same table in the same order.
void KeepChosenFont(const ChosenFont& chosen) {
  if (chosen.chosen) MakeFontCurrent(&chosen.font);
}

// Sets the memory store up afresh for the next drawing. When it cannot be
// (the memory manager has told the user why), the program closes: the old
// drawing is gone already, so the close asks nothing. Returns 0 then, and
// the caller must leave the drawing and the window alone.
int ResetStore(HWND window) {
  if (InitMem(bsize, numb)) return 1;
  SaveFlag = 0;
  SendMessage(window, WM_CLOSE, 0, 0);
  return 0;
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

// Shows the drawing's own window (a new drawing's, or the one its file
// stored) and has the whole window repainted.
void FitViewToDrawing(HWND window) {
  if (drawing) {
    double xmin, ymin, xmax, ymax;
    drawing->GetWindow(&xmin, &ymin, &xmax, &ymax);
    // A stored window that cannot be shown gives way to the extents.
    if (!SetWorldWindow(xmin, ymin, xmax, ymax)) ZoomExtents(window, drawing);
  }
  InvalidateRect(window, nullptr, TRUE);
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
  hAccel = LoadAccelerators(instance, "DRWT");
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
  if (const DispatchRow* row = FindRow(messages, moreMessages, message))
    return row->handler(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

// At a quiet moment, what erases wiped is drawn again.
BOOL DoIdle() { return RepaintErased(hMainWnd, drawing); }

LRESULT DoInit(HWND window, int showCommand) {
  SetIdleProc(DoIdle);
  DoInitNumFmt(window, WM_WININICHANGE, 0, 0);
  InitStatus(window);
  InitPrompt(window);
  SetPromptBanner();
  DoMenuNew(window, 0, 0, 0);
  if (!IsWindow(window)) return 0;  // no store for the first drawing: closed
  UseWindowDC(window);
  LoadRecentFiles(window);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  BuildHelpFileName();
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
  // The prompt bar and the status panel take their share first; the view
  // fits what is left.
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
  ReDraw(window, drawing);
  UpdatePrompt();
  RepaintStatus();
  DoCursor(window, WM_INPUTREDRAWN, 0, 0);
  RestoreCursor();
  return 0;
}

LRESULT DoCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT id = wParam;
  if (!IsOptionCommand(id)) DoCursor(window, WM_CANCELINPUT, 0, 0);
  if (IsModifyingCommand(id)) SaveFlag = 1;
  if (const DispatchRow* row = FindRow(menuitems, moreMenuItems, id))
    return row->handler(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT DoCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) {
    ShowPointerPosition(window, lParam);
    if (DragView(window, lParam)) return 0;
  }
  if (SpcMouse && SpcMouse(window, message, wParam, lParam) == 0) SpcMouse = nullptr;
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

LRESULT DoKeys(HWND window, UINT, WPARAM key, LPARAM) {
  if (key == VK_ESCAPE) return EscapeKey(window);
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

int QuerySaveDrawing(HWND window) {
  if (!SaveFlag) return 1;
  switch (MessageBox(window, "Save current drawing?", szCaption, MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES:
      DoMenuSave(window, WM_COMMAND, IDM_SAVE, 0);
      // A cancelled Save As or a failed write leaves the changes unsaved.
      return SaveFlag ? 0 : 1;
    case IDNO: return 1;
    default: return 0;
  }
}

LRESULT DoMenuNew(HWND window, UINT, WPARAM, LPARAM) {
  if (!QuerySaveDrawing(window)) return 0;
  const ChosenFont font = TakeChosenFont();
  ReplaceDrawing();
  NewFile(window);
  if (!drawing) return 0;  // the program has closed
  KeepChosenFont(font);
  FitViewToDrawing(window);
  return 0;
}

int NewFile(HWND window) {
  if (!ResetStore(window)) return 0;
  std::strcpy(szFileName, szDefName);
  SetWindowCaption(szFileName);
  drawing->AddTable("FONT");
  NumFonts = 0;
  CurrentFontIndex = -1;
  const int result = drawing->AddFigure("MAIN");
  SaveFlag = 0;
  return result;
}

void SetWindowCaption(const char* fileName) {
  char caption[300];
  std::snprintf(caption, sizeof caption, "%s - %s", szCaption, fileName);
  SetWindowText(hMainWnd, caption);
}

LRESULT DoMenuSave(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::strcmp(szFileName, szDefName) == 0) return DoMenuSaveAs(window, message, wParam, lParam);
  // The file dialogs leave their own choice in szTemp, also when cancelled.
  std::strcpy(szTemp, szFileName);
  DwgSaveFile(window);
  return 0;
}

LRESULT SaveIt(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DoMenuSave(window, message, wParam, lParam);
}

// Writes the drawing with its view, then reads the file back so that the
// drawing in memory is what the file holds: no deleted elements, no undo.
void DwgSaveFile(HWND window) {
  WaitCursor();
  double xmin, ymin, xmax, ymax;
  GetWorldWindow(&xmin, &ymin, &xmax, &ymax);
  drawing->SetWindow(xmin, ymin, xmax, ymax);
  const int written = DwgWrite(window, szTemp, drawing);
  RestoreCursor();
  if (written) DwgOpenFile(window, 0);
}

int DwgOpenFile(HWND window, int refit) {
  WaitCursor();
  // A file that would not read leaves the drawing open as it was.
  if (!DwgCheck(window, szTemp)) {
    RestoreCursor();
    return 0;
  }
  const ChosenFont font = TakeChosenFont();
  ReplaceDrawing();
  if (!ResetStore(window)) {  // the program has closed
    RestoreCursor();
    return 0;
  }
  NumFonts = 0;
  CurrentFontIndex = -1;
  int read = DwgRead(window, szTemp, drawing);
  if (read) {
    std::strcpy(szFileName, szTemp);
    SetWindowCaption(szFileName);
    RememberRecentFile(window, szFileName);
  } else {
    ReplaceDrawing();
    NewFile(window);
    // The store the failed read filled is gone; its memory goes back to
    // the system rather than staying with the process.
    GlobalCompact(0);
  }
  if (drawing) KeepChosenFont(font);
  if (refit) FitViewToDrawing(window);
  SaveFlag = 0;
  RestoreCursor();
  return read;
}

int DxfImportFile(HWND window, const char* path) {
  WaitCursor();
  DxfImport import;
  const int read = DxfRead(window, path, DxfCurrentSettings(), &import);
  const int fits = read && DxfFitsStore(import, bsize, numb);
  if (read && !fits)
    OkMessageBox(window, "The drawing in %s needs more memory than the program was started with.", path);
  if (!fits) {
    RestoreCursor();
    return 0;
  }
  const ChosenFont font = TakeChosenFont();
  ReplaceDrawing();
  if (!NewFile(window)) {  // the program has closed
    RestoreCursor();
    return 0;
  }
  const int built = DxfBuild(import, drawing, &NumFonts);
  if (built) {
    SaveFlag = 1;  // nothing but Save As keeps it, so the DXF is never overwritten
  } else {
    ReplaceDrawing();
    NewFile(window);
  }
  if (drawing) KeepChosenFont(font);
  FitViewToDrawing(window);
  RestoreCursor();
  if (built) MessageBox(window, DxfImportSummary(import).c_str(), szCaption, MB_OK | MB_ICONINFORMATION);
  return built;
}

int DwgAddFont(COLORREF color, int pointSize, LOGFONT* font) {
  TextColor = color;
  TextHgt = pointSize / 720.0;
  // The size and angles are set when the text is drawn.
  font->lfHeight = font->lfWidth = font->lfEscapement = font->lfOrientation = 0;
  return MakeFontCurrent(font);
}

int GetCurrentFont(LOGFONT* font) {
  if (CurrentFontIndex == -1) return 0;
  return drawing->GetFont(CurrentFontIndex, font);
}

LRESULT DoMenuExit(HWND window, UINT, WPARAM, LPARAM) {
  SendMessage(window, WM_CLOSE, 0, 0);
  return 0;
}

// Undo erases and redraws the elements it restores on the main window
// (through hDrawDC, which stays on the window's own DC).
LRESULT DoMenuUndo(HWND, UINT, WPARAM, LPARAM) {
  WaitCursor();
  if (drawing) drawing->Undo();
  RestoreCursor();
  return 0;
}

LRESULT DoMenuRedo(HWND, UINT, WPARAM, LPARAM) {
  WaitCursor();
  if (drawing) drawing->Redo();
  RestoreCursor();
  return 0;
}

LRESULT DoMenuPlot(HWND window, UINT, WPARAM, LPARAM) {
  const int answer = GetPlotScale(window, 1, &PlotScale);
  if (answer == IDCANCEL) return 0;
  PlotDrawing(window, answer == IDFITTOPAGE);
  return 0;
}

int PlotDrawing(HWND window, int fit) {
  if (!DwgPlot(window, drawing, fit)) return 1;
  MessageBox(window, "Could not plot drawing", szCaption, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

LRESULT DoMenuHelp(HWND window, UINT, WPARAM, LPARAM) {
  WinHelp(window, szHelpFileName, HELP_INDEX, 0);
  return 0;
}

void WaitCursor() { hCursor = SetCursor(LoadCursor(0, IDC_WAIT)); }
void RestoreCursor() { SetCursor(hCursor); }

// ===========================================================================
// Draw commands and the point-input options

namespace {

// The text the last Text command took, proposed again the next time.
char TextBuffer[129] = "";

LRESULT StartDrawCommand(const char* prompt, InputHandler handler) {
  SetPrompt1(prompt);
  SetPrompt2("MOUSE: position cursor, press left button. Right button for manual entry.");
  SetPrompt3("KEYBOARD: position with arrow keys, press Enter. F2 for manual entry.");
  UpdatePrompt();
  SpcMouse = handler;
  return 0;
}

void ClickedPoint(HWND window, LPARAM lParam, double* x, double* y) {
  PointerToWorld(window, lParam, x, y);
  if (ESnapMode > SnapNone) drawing->ElemSnap(ESnapMode, x, y);
}

}  // namespace

int TakePoint(HWND window, UINT message, LPARAM lParam, double* x, double* y) {
  switch (message) {
    case WM_CANCELINPUT: ClearPrompt(); return POINT_ENDED;
    case WM_LBUTTONDOWN: ClickedPoint(window, lParam, x, y); return POINT_TAKEN;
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
        default: ClickedPoint(window, lParam, x, y); return POINT_TAKEN;
      }
    }
    default: return POINT_WAITING;
  }
}

LRESULT DoMenuLine(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first end point of line", LineElemInput);
}

LRESULT DoMenuArc(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first end point of arc", ArcElemInput);
}

LRESULT DoMenuCircle(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select center point of circle", CircleElemInput);
}

LRESULT DoMenuPoint(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select point position", PointElemInput); }

LRESULT DoMenuText(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select text alignment point", TextElemInput);
}

LRESULT LineElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  switch (LineInput(0, window, message, lParam, &x1, &y1, &x2, &y2)) {
    case LINE_INPUT_ENDED: return 0;
    case LINE_INPUT_PAIR:
      // The chain goes on from the second point either way.
      if (Equal(Distance(x1, y1, x2, y2), 0.0)) {
        MessageBox(hMainWnd, "Invalid Line - end points must be different!", szCaption, MB_OK | MB_ICONEXCLAMATION);
      } else {
        drawing->AddLine(0, LineColor, x1, y1, LineType, LineWidth, x2, y2);
      }
      return 1;
    default: return 1;
  }
}

LRESULT ArcElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return ArcElemInput(window, message, lParam, drawing) ? 1 : 0;
}

LRESULT CircleElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return CircleElemInput(window, message, lParam, drawing) ? 1 : 0;
}

LRESULT PointElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  drawing->AddPoint(0, PointColor, x, y, PointType, PointSize);
  return 1;
}

LRESULT TextElemInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  if (GetString(window, "Enter Text String:", TextBuffer) != 1) return 1;
  // The current angles are degrees; elements keep radians.
  drawing->AddText(0, TextColor, x, y, CurrentFontIndex, TextHgt, dtr(TextAngle), dtr(TextOrient), TextJust,
                   TextBuffer);
  return 1;
}

LRESULT DoMenuElemSnap(HWND window, UINT, WPARAM, LPARAM) {
  if (!GetElemSnap(window, &ESnapMode)) return 0;
  // The pick-box cursor shows that clicked points snap.
  const HCURSOR cursor = ESnapMode == SnapNone ? LoadCursor(0, IDC_CROSS) : LoadCursor(hInst, "DRWTSEL");
  SetClassWord(window, GCW_HCURSOR, static_cast<WORD>(cursor));
  return 0;
}

LRESULT DoMenuEnterCoords(HWND window, UINT, WPARAM, LPARAM) {
  SendMessage(window, WM_RBUTTONDOWN, 0, 0);
  return 0;
}

// ===========================================================================
// Edit commands

double RotationAngle = 0.0;
double ScaleFactor = 1.0;

namespace {

// The property last changed, proposed again by the next Change.
int LastChangeProperty = PropLineColor;

// Runs one change of the selection under the hourglass.
template <typename ChangeOp>
void ChangeSelected(ChangeOp change) {
  WaitCursor();
  change();
  RestoreCursor();
}

// Line and point colours: the colour command puts its choice in the current
// colour, which is given back afterwards; a cancelled dialog changes nothing.
void ChangeColorProperty(HWND window, int property, UINT command, COLORREF* current) {
  const COLORREF saved = *current;
  DoMenuColor(window, WM_COMMAND, command, 0);
  if (!BreakFlag) ChangeSelected([&] { drawing->ChangeColor(property, *current); });
  *current = saved;
}

// Text font: colour, font and height together, as three undo steps; the
// current text attributes are given back afterwards.
void ChangeFontProperty(HWND window) {
  const COLORREF savedColor = TextColor;
  const int savedFont = CurrentFontIndex;
  const double savedHeight = TextHgt;
  DoMenuFont(window, WM_COMMAND, IDM_FONT, 0);
  if (!BreakFlag) {
    ChangeSelected([] {
      drawing->ChangeColor(PropTextFont, TextColor);
      drawing->ChangeType(PropTextFont, CurrentFontIndex);
      drawing->ChangeSize(PropTextFont, TextHgt);
    });
  }
  TextColor = savedColor;
  CurrentFontIndex = savedFont;
  TextHgt = savedHeight;
}

// A number in the range asked on a copy of the current value; true when
// one was entered.
bool AskValue(HWND window, const char* prompt, double current, const NumberRange& range, double* value) {
  *value = current;
  return GetReal(window, prompt, value, &range) == 1;
}

void ChangeSelectedProperty(HWND window, int property) {
  double value;
  int type;
  UINT just;
  switch (property) {
    case PropLineColor: ChangeColorProperty(window, property, IDM_LINECOLOR, &LineColor); break;
    case PropLineType:
      type = LineType;
      if (GetLineType(window, &type)) ChangeSelected([&] { drawing->ChangeType(property, type); });
      break;
    case PropLineWidth:
      if (AskValue(window, "Enter Line Width:", LineWidth, NonNegativeNumber, &value))
        ChangeSelected([&] { drawing->ChangeSize(property, value); });
      break;
    case PropTextFont: ChangeFontProperty(window); break;
    case PropTextAngle:
      if (AskValue(window, "Enter Text Angle:", TextAngle, AnyNumber, &value))
        ChangeSelected([&] { drawing->ChangeTextAngle(dtr(value)); });
      break;
    case PropTextOrient:
      if (AskValue(window, "Enter Text Orientation:", TextOrient, AnyNumber, &value))
        ChangeSelected([&] { drawing->ChangeTextOrient(dtr(value)); });
      break;
    case PropTextJust:
      just = TextJust;
      if (GetTextJust(window, &just)) ChangeSelected([&] { drawing->ChangeTextJust(just); });
      break;
    case PropPointColor: ChangeColorProperty(window, property, IDM_POINTCOLOR, &PointColor); break;
    case PropPointType:
      type = PointType;
      if (GetPointType(window, &type)) ChangeSelected([&] { drawing->ChangeType(property, type); });
      break;
    case PropPointSize:
      if (AskValue(window, "Enter Point Size:", PointSize, PositiveNumber, &value))
        ChangeSelected([&] { drawing->ChangeSize(property, value); });
      break;
  }
}

void Complain(const char* message) { MessageBox(hMainWnd, message, szCaption, MB_OK | MB_ICONEXCLAMATION); }

// The selection's rotation or scaling about (x, y), shown in the selection
// colour afterwards.
template <typename Transform>
void TransformSelected(HWND window, Transform transform) {
  WaitCursor();
  EraseSelection(window, drawing);
  transform();
  ShowSelection(window, drawing);
  RestoreCursor();
}

// Runs act on the point that the message gives; a message that gives none
// gets the handler's result for it.
template <typename Act>
LRESULT OnPoint(HWND window, UINT message, LPARAM lParam, Act act) {
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  return taken == POINT_TAKEN ? act(x, y) : taken;
}

// Cut and Copy: the selection goes to the clipboard with (x, y) as its
// reference point; Cut then deletes it. Both end after the one point.
LRESULT PutOnClipboard(HWND window, bool cut, double x, double y) {
  WaitCursor();
  if (!SelectionToClipB(window, drawing, x, y))
    Complain(cut ? "Could not perform cut operation" : "Could not perform copy operation");
  else if (cut)
    DeleteSelection(window, drawing);
  ClearPrompt();
  RestoreCursor();
  return 0;
}

}  // namespace

LRESULT DoMenuSelect(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first corner of selection area.", SelectInput);
}
LRESULT DoMenuCut(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select cut reference point", CutInput); }
LRESULT DoMenuCopy(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select copy reference point", CopyInput); }
LRESULT DoMenuPaste(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select paste alignment point", PasteInput); }
LRESULT DoMenuRotate(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select rotation center point", RotateInput);
}
LRESULT DoMenuScale(HWND, UINT, WPARAM, LPARAM) { return StartDrawCommand("Select scale reference point", ScaleInput); }

LRESULT DoMenuDelete(HWND window, UINT, WPARAM, LPARAM) {
  WaitCursor();
  DeleteSelection(window, drawing);
  RestoreCursor();
  return 0;
}

LRESULT DoMenuChange(HWND window, UINT, WPARAM, LPARAM) {
  if (GetEditType(window, &LastChangeProperty)) ChangeSelectedProperty(window, LastChangeProperty);
  return 0;
}

LRESULT DoMenuList(HWND, UINT, WPARAM, LPARAM) {
  drawing->List();
  return 0;
}

LRESULT DoMenuClearSelection(HWND, UINT, WPARAM, LPARAM) {
  WaitCursor();
  drawing->ClearSelection();
  RestoreCursor();
  return 0;
}

// One box per Select; it replaces the selection.
LRESULT SelectInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  const int result = LineInput(1, window, message, lParam, &x1, &y1, &x2, &y2);
  if (result == LINE_INPUT_ENDED) return 0;
  if (result != LINE_INPUT_PAIR) return 1;
  WaitCursor();
  Location c1(x1, y1), c2(x2, y2);
  if (drawing->SelectElement(&c1, &c2)) ShowSelection(window, drawing);
  LineInput(1, window, WM_CANCELINPUT, 0, &x1, &y1, &x2, &y2);
  RestoreCursor();
  return 0;
}

LRESULT CutInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnPoint(window, message, lParam, [window](double x, double y) { return PutOnClipboard(window, true, x, y); });
}

LRESULT CopyInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnPoint(window, message, lParam, [window](double x, double y) { return PutOnClipboard(window, false, x, y); });
}

// Each further point pastes another copy; a failed paste ends the command.
LRESULT PasteInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnPoint(window, message, lParam, [window](double x, double y) -> LRESULT {
    WaitCursor();
    const int pasted = ClipBToDrawing(window, drawing, x, y);
    RestoreCursor();
    if (pasted) return 1;
    Complain("Could not perform paste operation");
    ClearPrompt();
    return 0;
  });
}

LRESULT RotateInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnPoint(window, message, lParam, [window](double x, double y) -> LRESULT {
    if (GetReal(window, "Enter Rotation Angle:", &RotationAngle, &AnyNumber) == 1)
      TransformSelected(window, [&] { drawing->RotateSelection(x, y, RotationAngle); });
    return 1;
  });
}

// Only a factor above 0 is used, and only then kept as the last one.
LRESULT ScaleInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  return OnPoint(window, message, lParam, [window](double x, double y) -> LRESULT {
    double factor;
    if (AskValue(window, "Enter Scale Factor:", ScaleFactor, PositiveNumber, &factor)) {
      ScaleFactor = factor;
      TransformSelected(window, [&] { drawing->ScaleSelection(x, y, factor); });
    }
    return 1;
  });
}

// ===========================================================================
// View commands

LRESULT DoMenuZoomWindow(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first corner of window", ZoomWindowInput);
}

LRESULT DoMenuZoomExtents(HWND window, UINT, WPARAM, LPARAM) {
  SavePrev();
  WaitCursor();
  ZoomExtents(window, drawing);
  RestoreCursor();
  return 0;
}

LRESULT DoMenuZoomPrev(HWND window, UINT, WPARAM, LPARAM) {
  if (ZoomPrev() == 1) InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT DoMenuZoomFact(HWND window, UINT, WPARAM, LPARAM) {
  // The factor last used is proposed again.
  static double lastFactor = 1.0;
  double factor = lastFactor;
  if (GetReal(window, "Enter Zoom Factor:", &factor, &PositiveNumber) != 1) return 0;
  lastFactor = factor;
  SavePrev();
  ZoomFactor(factor);
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT DoMenuPan(HWND, UINT, WPARAM, LPARAM) {
  return StartDrawCommand("Select first point to define the displacement", PanInput);
}

LRESULT DoMenuRedraw(HWND window, UINT, WPARAM, LPARAM) {
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT ZoomWindowInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  switch (LineInput(1, window, message, lParam, &x1, &y1, &x2, &y2)) {
    case LINE_INPUT_ENDED: return 0;
    case LINE_INPUT_PAIR: break;
    default: return 1;
  }
  // A box with no width still has a height to show, and the other way round;
  // only a single point shows nothing.
  if (x1 != x2 || y1 != y2) {
    SavePrev();
    SetWorldWindow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    InvalidateRect(window, nullptr, TRUE);
  } else {
    MessageBox(hMainWnd, "Invalid window!", szCaption, MB_OK | MB_ICONEXCLAMATION);
  }
  LineInput(1, window, WM_CANCELINPUT, lParam, &x1, &y1, &x2, &y2);
  return 0;
}

LRESULT PanInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  double x1, y1, x2, y2;
  switch (LineInput(0, window, message, lParam, &x1, &y1, &x2, &y2)) {
    case LINE_INPUT_ENDED: return 0;
    case LINE_INPUT_PAIR: break;
    default: return 1;
  }
  // The drawing follows the pointer from the first point to the second.
  SavePrev();
  PanWorldWindow(x2 - x1, y2 - y1);
  InvalidateRect(window, nullptr, TRUE);
  LineInput(1, window, WM_CANCELINPUT, lParam, &x1, &y1, &x2, &y2);
  return 0;
}
