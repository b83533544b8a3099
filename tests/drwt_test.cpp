// The application shell: start-up, dispatch, the menus, the document's life
// and the save question, driven through the real windowing layer.
#include "app/drwt.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "clipboard/clip_brd.h"
#include "commands/document.h"
#include "commands/draw_menu.h"
#include "commands/edit_menu.h"
#include "commands/file_menu.h"
#include "commands/help_menu.h"
#include "commands/point_input.h"
#include "commands/view_menu.h"
#include "input/num_fmt.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/kernel.h"
#include "platform/qt/user_internal.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "resources/resources.h"
#include "tests/fixtures.h"
#include "tests/scoped_profile.h"
#include "tests/test_support.h"

namespace {

// ---- The command line --------------------------------------------------

TEST(CommandLine, BothNumbersOrTheDefaults) {
  struct Case {
    const char* line;
    unsigned int size, count;
  } cases[] = {
      {"2048 10", 2048, 10},
      {"  4096\t7 and more", 4096, 7},
      {"65000 70000", 65000, 70000},  // read as given; the store judges them
      {"", 51200, 100},
      {nullptr, 51200, 100},
      {"2048", 51200, 100},  // one number is not enough for either
      {"abc 5", 51200, 100},
      {"12,34", 51200, 100},
      // Too large for an unsigned int, or negative: a number the store refuses.
      {"99999999999 5", UINT_MAX, 5},
      {"4294969344 5", UINT_MAX, 5},  // would wrap around to 2048
      {"-1 5", UINT_MAX, 5},
  };
  for (const Case& c : cases) {
    bsize = 1;
    numb = 1;
    ReadCommandLine(c.line);
    EXPECT_EQ(bsize, c.size) << (c.line ? c.line : "(null)");
    EXPECT_EQ(numb, c.count) << (c.line ? c.line : "(null)");
  }
  ReadCommandLine("");
}

// ---- The running program ------------------------------------------------

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    TTOnly = 1;
    testing_hook::ClearClipboard();  // what an earlier test copied is not offered
    ASSERT_TRUE(test_support::StartProgram());
  }
  void TearDown() override {
    test_support::StopProgram();
    ReadCommandLine("");
    TTOnly = 1;
  }
  static bool Pump() { return test_support::PumpProgram(); }
  static LRESULT Command(UINT id) { return SendMessage(hMainWnd, WM_COMMAND, id, 0); }

  // A line in "MAIN", selected, so that the selection and Undo are there.
  static void DrawSelectedLine() {
    ASSERT_EQ(drawing->AddLine(0, 0, 10.0, 10.0, 0, 0.0, 40.0, 40.0), 1);
    Location c1(0.0, 0.0), c2(50.0, 50.0);
    ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
  }

  // Opens the pop-up at position as a user would and gives its handle.
  static HMENU OpenedMenu(int position) {
    testing_hook::OpenMenu(hMainWnd, position);
    Pump();
    HMENU popup = GetSubMenu(GetMenu(hMainWnd), position);
    testing_hook::CloseMenus();
    return popup;
  }
  static bool Grayed(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED; }
  static bool Checked(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED; }
};

TEST_F(Shell, StartsWithAnEmptyUntitledDrawing) {
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - UNTITLED");
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_EQ(SaveFlag, 0);
  EXPECT_TRUE(IsWindowVisible(hMainWnd));
  ASSERT_NE(drawing, nullptr);
  ASSERT_NE(drawing->GetCurrTable(), nullptr);
  ASSERT_NE(drawing->GetCurrFigure(), nullptr);
  EXPECT_TRUE(drawing->GetCurrTable()->IsName("FONT"));
  EXPECT_TRUE(drawing->GetCurrFigure()->IsName("MAIN"));
  EXPECT_EQ(drawing->GetCurrFigure()->GetFirstElement(), nullptr);
  EXPECT_EQ(NumFonts, 0);
  EXPECT_EQ(CurrentFontIndex, -1);
  // The help file is looked for beside the program.
  const std::string help = szHelpFileName;
  EXPECT_EQ(help.substr(help.rfind('/') + 1), "drwt.hlp");
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

TEST_F(Shell, StoreParametersFromTheCommandLine) {
  test_support::StopProgram();
  // A refused store stops the program before its loop, with the store's
  // message.
  EXPECT_FALSE(test_support::StartProgram("1024 100"));
  ASSERT_EQ(test_support::UnansweredDialogs().size(), 1u);
  EXPECT_EQ(test_support::UnansweredDialogs()[0], "Invalid block size or number of blocks parameter.");
  test_support::StopProgram();

  // The smallest store allowed takes the drawing's first groups.
  test_support::UnansweredDialogs().clear();
  ASSERT_TRUE(test_support::StartProgram("1025 1"));
  EXPECT_EQ(bsize, 1025u);
  EXPECT_EQ(numb, 1u);
  ASSERT_NE(drawing, nullptr);
  EXPECT_NE(drawing->GetCurrFigure(), nullptr);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

TEST_F(Shell, StoreThatCannotBeResetClosesTheProgram) {
  SaveFlag = 1;
  testing_hook::SetDialogCallback([](HWND box) {
    test_support::UnansweredDialogs().push_back(testing_hook::DialogStaticTexts(box).at(0));
    testing_hook::ClickButton(box, testing_hook::DialogButtonTexts(box).size() == 3 ? IDNO : IDOK);
  });
  bsize = 1024;  // no longer a valid store
  Command(IDM_NEW);
  EXPECT_FALSE(IsWindow(hMainWnd));
  EXPECT_EQ(drawing, nullptr);
  // The save question came first; the close after the store's message asked
  // nothing more about the discarded drawing.
  EXPECT_EQ(test_support::UnansweredDialogs(),
            (std::vector<std::string>{"Save current drawing?", "Invalid block size or number of blocks parameter."}));
  EXPECT_TRUE(Pump());  // the quit message
}

// ---- Dispatch --------------------------------------------------------------

// What the active input handler saw, and the state when it was cancelled.
struct HandlerLog {
  std::vector<UINT> messages;
  Drawing* drawingAtCancel = nullptr;
  int saveFlagAtCancel = -1;
};
HandlerLog handlerLog;

LRESULT RecordingHandler(HWND, UINT message, WPARAM, LPARAM) {
  handlerLog.messages.push_back(message);
  if (message != WM_CANCELINPUT) return 1;
  handlerLog.drawingAtCancel = drawing;
  handlerLog.saveFlagAtCancel = SaveFlag;
  return 0;  // a cancelled handler ends
}

TEST_F(Shell, OptionCommandsLeaveTheRunningHandlerAlone) {
  test_support::CancelCommonDialogsAtOnce();  // the colour and font dialogs
  for (UINT id :
       {IDM_LINECOLOR, IDM_TTONLY, IDM_FONT, IDM_POINTCOLOR, IDM_SELECTCOLOR, IDM_ELEMSNAP, IDM_ENTERCOORDS}) {
    handlerLog = {};
    SpcMouse = RecordingHandler;
    Command(id);
    Pump();
    EXPECT_EQ(SpcMouse, RecordingHandler) << id;
    // Enter Coordinates asks the handler for a typed point; the others
    // do not speak to it.
    const std::vector<UINT> expected = id == IDM_ENTERCOORDS ? std::vector<UINT>{WM_RBUTTONDOWN} : std::vector<UINT>{};
    EXPECT_EQ(handlerLog.messages, expected) << id;
  }
  SpcMouse = nullptr;
}

TEST_F(Shell, OtherCommandsCancelTheHandlerFirst) {
  // Ids next to the Options range, unknown ones included, count as outside.
  for (UINT id : std::initializer_list<UINT>{IDM_NEW, IDM_SELECT, IDM_CLEARSEL, IDM_LINE, IDM_TEXT, IDM_REDRAW, 499u,
                                             516u, 9999u}) {
    handlerLog = {};
    SpcMouse = RecordingHandler;
    SaveFlag = 0;
    Drawing* before = drawing;
    Command(id);
    Pump();
    ASSERT_EQ(handlerLog.messages.size(), 1u) << id;
    EXPECT_EQ(handlerLog.messages[0], WM_CANCELINPUT) << id;
    EXPECT_NE(SpcMouse, RecordingHandler) << id;
    // Before the command did anything: the old drawing, no change recorded.
    EXPECT_EQ(handlerLog.drawingAtCancel, before) << id;
    EXPECT_EQ(handlerLog.saveFlagAtCancel, 0) << id;
    Command(IDM_CLEARSEL);  // ends what the command may have started
    SaveFlag = 0;
  }
}

TEST_F(Shell, ResizingCancelsTheHandlerUnlessMinimised) {
  struct Case {
    const char* what;
    WPARAM type;
    int width, height;
    bool cancels;
  } cases[] = {
      {"minimised", SIZE_MINIMIZED, 0, 0, false},
      {"restored", SIZE_RESTORED, 400, 300, true},
      {"maximised", SIZE_MAXIMIZED, 500, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pump();
    handlerLog = {};
    SpcMouse = RecordingHandler;
    SendMessage(hMainWnd, WM_SIZE, c.type, MAKELONG(c.width, c.height));
    Pump();
    if (c.cancels) {
      EXPECT_EQ(handlerLog.messages, std::vector<UINT>{WM_CANCELINPUT});
      EXPECT_EQ(SpcMouse, nullptr);
    } else {
      EXPECT_TRUE(handlerLog.messages.empty()) << "nothing is cancelled or repainted";
      EXPECT_EQ(SpcMouse, RecordingHandler);
    }
    SpcMouse = nullptr;
  }
}

TEST_F(Shell, APaintTellsTheHandlerItsBandIsGone) {
  handlerLog = {};
  SpcMouse = RecordingHandler;
  InvalidateRect(hMainWnd, nullptr, TRUE);
  Pump();
  EXPECT_EQ(handlerLog.messages, std::vector<UINT>{WM_INPUTREDRAWN});
  EXPECT_EQ(SpcMouse, RecordingHandler);
  EXPECT_EQ(testing_hook::CursorShapeName(hMainWnd), "cross") << "the hourglass went with the paint";
  SpcMouse = nullptr;
}

TEST_F(Shell, ModifyingCommandsMarkTheDrawingChanged) {
  struct Case {
    UINT id;
    int modifies;
  } cases[] = {
      {IDM_SELECT, 0},     {IDM_CUT, 1},    {IDM_DELETE, 1},       {IDM_CHANGE, 1}, {IDM_LIST, 0},
      {IDM_CLEARSEL, 0},   {IDM_LINE, 1},   {IDM_CIRCLE, 1},       {IDM_TEXT, 1},   {399, 0},
      {IDM_ZOOMWINDOW, 0}, {IDM_REDRAW, 0}, {IDM_RECTANGLE, 1},    {IDM_ARC3P, 1},  {IDM_MOVE, 1},
      {IDM_STRETCH, 1},    {IDM_DIST, 0},   {IDM_MEASUREANGLE, 0},
  };
  for (const Case& c : cases) {
    SaveFlag = 0;
    Command(c.id);
    Pump();
    EXPECT_EQ(SaveFlag, c.modifies) << c.id;
    SendMessage(hMainWnd, WM_COMMAND, IDM_CLEARSEL, 0);  // no command left running
  }
  SaveFlag = 0;
}

// Each key, as the keyboard gives it to the window, on a new drawing with
// only text on the clipboard: Save, Undo, the selection's commands, Paste and
// Zoom Previous are grayed, and their keys are taken without running them.
TEST_F(Shell, AcceleratorsReachTheirCommandsUnlessTheirItemIsGrayed) {
  // A draw command shows itself by its input handler; the others that are
  // built by what they do.
  constexpr InputHandler Kept = RecordingHandler;  // not cancelled
  constexpr InputHandler Arc = ArcElemInput;
  constexpr InputHandler Circle = CircleElemInput;
  struct Case {
    const char* name;
    int key, modifiers;
    const char* text;
    int modifies;          // the command marks the drawing changed
    InputHandler handler;  // what runs afterwards
    UINT askedForPoint;    // the handler was asked for a typed point
  } cases[] = {
      {"Ctrl+S", 'S', testing_hook::Control, "\x13", 0, Kept, 0},  // grayed: untitled
      {"Ctrl+Z", 'Z', testing_hook::Control, "\x1a", 0, Kept, 0},
      {"Ctrl+X", 'X', testing_hook::Control, "\x18", 0, Kept, 0},
      {"Ctrl+C", 'C', testing_hook::Control, "\x03", 0, Kept, 0},
      {"Ctrl+V", 'V', testing_hook::Control, "\x16", 0, Kept, 0},
      {"Ctrl+E", 'E', testing_hook::Control, "\x05", 0, SelectInput, 0},
      {"Ctrl+L", 'L', testing_hook::Control, "\x0c", 1, LineElemInput, 0},
      {"Ctrl+A", 'A', testing_hook::Control, "\x01", 1, Arc, 0},
      {"Ctrl+I", 'I', testing_hook::Control, "\x09", 1, Circle, 0},
      {"Tab", VK_TAB, testing_hook::NoModifier, "\t", 1, Circle, 0},
      {"Ctrl+P", 'P', testing_hook::Control, "\x10", 1, PointElemInput, 0},
      {"Ctrl+T", 'T', testing_hook::Control, "\x14", 1, TextElemInput, 0},
      {"Ctrl+H", 'H', testing_hook::Control, "\x08", 0, Kept, 0},
      {"Backspace", VK_BACK, testing_hook::NoModifier, "\x08", 0, Kept, 0},
      {"Ctrl+W", 'W', testing_hook::Control, "\x17", 0, ZoomWindowInput, 0},
      {"Ctrl+R", 'R', testing_hook::Control, "\x12", 0, Kept, 0},
      {"F2", VK_F2, testing_hook::NoModifier, "", 0, Kept, 1},
      {"plain L", 'L', testing_hook::NoModifier, "l", 0, Kept, 0},
      {"Ctrl+B", 'B', testing_hook::Control, "\x02", 0, Kept, 0},
  };
  testing_hook::SetClipboardText("only text");
  // The coordinate dialog is cancelled; nothing else may open.
  testing_hook::SetDialogCallback([](HWND box) { testing_hook::ClickButton(box, IDCANCEL); });
  test_support::CancelCommonDialogsAtOnce();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handlerLog = {};
    SpcMouse = RecordingHandler;
    SaveFlag = 0;
    const size_t cancelled = test_support::UnansweredDialogs().size();
    testing_hook::PressKey(hMainWnd, c.key, c.modifiers, c.text);
    Pump();
    EXPECT_EQ(SaveFlag, c.modifies);
    const auto count = [](UINT message) {
      return static_cast<UINT>(std::count(handlerLog.messages.begin(), handlerLog.messages.end(), message));
    };
    EXPECT_EQ(count(WM_CANCELINPUT), c.handler == Kept ? 0u : 1u) << "cancelled before any other command";
    EXPECT_EQ(count(WM_RBUTTONDOWN), c.askedForPoint);
    EXPECT_EQ(SpcMouse, c.handler);
    EXPECT_EQ(test_support::UnansweredDialogs().size(), cancelled);
    SpcMouse = nullptr;
    Command(IDM_CLEARSEL);
  }
  SaveFlag = 0;
}

// The keys of the items grayed above run their commands once the items are
// enabled, as the state the menu reads at that moment has it.
TEST_F(Shell, AcceleratorsOfItemsEnabledRunTheirCommands) {
  fixtures::TempFolder folder{"drwt_accel"};
  const std::string path = folder.File("PLAN.DWG");
  std::strcpy(szFileName, path.c_str());
  DrawSelectedLine();
  ASSERT_EQ(SelectionToClipB(hMainWnd, drawing, 0, 0), 1);
  struct Case {
    const char* name;
    int key, modifiers;
    const char* text;
    InputHandler handler;  // what runs afterwards
    int modifies;
  } cases[] = {
      {"Ctrl+X", 'X', testing_hook::Control, "\x18", CutInput, 1},
      {"Ctrl+C", 'C', testing_hook::Control, "\x03", CopyInput, 1},
      {"Ctrl+V", 'V', testing_hook::Control, "\x16", PasteInput, 1},
      {"Ctrl+H", 'H', testing_hook::Control, "\x08", nullptr, 1},
      {"Backspace", VK_BACK, testing_hook::NoModifier, "\x08", nullptr, 1},
  };
  testing_hook::SetDialogCallback([](HWND box) { testing_hook::ClickButton(box, IDCANCEL); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpcMouse = RecordingHandler;
    SaveFlag = 0;
    testing_hook::PressKey(hMainWnd, c.key, c.modifiers, c.text);
    Pump();
    EXPECT_EQ(SpcMouse, c.handler);
    EXPECT_EQ(SaveFlag, c.modifies);
    SpcMouse = nullptr;
    ASSERT_EQ(drawing->SelectionAvail(), 1) << "the selection stays for the next key";
  }
  // Zoom Previous goes back to the view saved.
  const double widthBefore = WinXMax - WinXMin;
  Command(IDM_ZOOMEXTENTS);
  Pump();
  ASSERT_NE(WinXMax - WinXMin, widthBefore);
  testing_hook::PressKey(hMainWnd, 'R', testing_hook::Control, "\x12");
  Pump();
  EXPECT_NEAR(WinXMax - WinXMin, widthBefore, 1e-9);
  // Undo takes the line back; Save writes the named drawing.
  ASSERT_EQ(drawing->UndoAvail(), 1);
  testing_hook::PressKey(hMainWnd, 'Z', testing_hook::Control, "\x1a");
  Pump();
  EXPECT_EQ(drawing->UndoAvail(), 0);
  testing_hook::PressKey(hMainWnd, 'S', testing_hook::Control, "\x13");
  Pump();
  EXPECT_TRUE(std::filesystem::exists(path));
  SaveFlag = 0;
}

TEST_F(Shell, CtrlZTakesBackTheLastChange) {
  ASSERT_EQ(drawing->AddLine(0, 0, 10.0, 10.0, 0, 0.0, 40.0, 40.0), 1);
  ASSERT_EQ(drawing->UndoAvail(), 1);
  testing_hook::PressKey(hMainWnd, 'Z', testing_hook::Control, "\x1a");
  Pump();
  EXPECT_EQ(drawing->UndoAvail(), 0);
}

TEST_F(Shell, F1ShowsTheHelpFile) {
  testing_hook::PressKey(hMainWnd, VK_F1);
  Pump();
  ASSERT_TRUE(testing_hook::HelpWindowShown());
  EXPECT_EQ(testing_hook::HelpWindowTitle(), "Draftwright Help");
  EXPECT_NE(testing_hook::HelpWindowText().find("Save current drawing?"), std::string::npos);
  WinHelp(hMainWnd, szHelpFileName, HELP_QUIT, 0);
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

TEST_F(Shell, WindowShowsTheDrwtIconAtEverySize) {
  EXPECT_EQ(testing_hook::WindowIconSizes(hMainWnd), (std::vector<int>{16, 32, 48, 256}));
  // The set square on the sheet, as drawn in resources/drwt.svg: outside the
  // sheet, the triangle's body, its opening and a line on the sheet.
  struct Case {
    int x, y;
    uint32_t argb;
  } cases[] = {{2, 2, 0}, {72, 208, 0xFFF0A030}, {100, 185, 0xFFFFFFFF}, {100, 48, 0xFF2F6FB0}};
  for (const Case& c : cases)
    EXPECT_EQ(testing_hook::WindowIconPixel(hMainWnd, 256, c.x, c.y), c.argb) << c.x << "," << c.y;
}

// ---- Menus -----------------------------------------------------------------

TEST_F(Shell, EachMenuWithItsItems) {
  // Each pop-up's title, then its items; "-" is a separator.
  const std::vector<std::vector<std::string>> expected = {
      {"&File", "&New", "&Open...", "&Save\tCtrl+S", "Save &As...", "Save Se&lection As...", "Insert &Drawing...",
       "&Import...", "&Export...", "&Run Script...", "-", "&Plot...", "Print Set&up...", "-", "E&xit"},
      {"&Edit", "&Undo\tCtrl+Z", "Red&o\tCtrl+Y", "-", "&Select\tCtrl+E", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
       "&Paste\tCtrl+V", "&Delete", "&Rotate...", "Sc&ale...", "C&hange...\tCtrl+H", "&List...", "Cl&ear Selection"},
      {"&Modify", "&Move\tCtrl+G", "&Copy\tCtrl+K", "M&irror", "&Array", "&Stretch", "Change &Layer...", "-", "&Offset",
       "&Trim", "&Extend", "&Fillet", "C&hamfer", "&Break", "-", "&Distance", "ID &Point", "A&rea", "An&gle"},
      {"&Draw", "&Line\tCtrl+L", "&Arc\tCtrl+A", "&Circle\tCtrl+I", "&Point\tCtrl+P", "&Text\tCtrl+T", "-",
       "&Rectangle", "Pol&ygon", "Arc &3 Points", "&Hatch..."},
      {"D&imension", "&Linear", "&Aligned", "&Radius", "&Diameter", "An&gular", "-", "&Continue", "&Baseline", "-",
       "L&eader"},
      {"&View", "Zoom &Window\tCtrl+W", "Zoom &Extents", "Zoom &Previous\tCtrl+R", "Zoom &Factor...", "P&an", "-",
       "&Redraw"},
      {"&Options",
       "Line &Color...",
       "Line &Type...",
       "Line &Width...",
       "-",
       "T&rue Type Fonts Only",
       "Text &Font...",
       "Text &Angle...",
       "Text &Orientation...",
       "Text &Justification...",
       "-",
       "&Point Color...",
       "Point T&ype...",
       "Point &Size...",
       "-",
       "Select&ion Set Color...",
       "P&lot Scale...",
       "C&ursor Increment...",
       "&Element Snap...",
       "Object S&naps...",
       "&Grid...",
       "Enter Coordinates...\tF2",
       "Reco&very...",
       "&Dimension Style...",
       "-",
       "Layers..."},
      {"&Help", "&Help...\tF1", "&About Draftwright..."},
  };
  // clang-format off
  const std::vector<std::vector<UINT>> ids = {
      {IDM_NEW, IDM_OPEN, IDM_SAVE, IDM_SAVEAS, IDM_SAVESELECTION, IDM_INSERTDRAWING, IDM_IMPORT, IDM_EXPORT, IDM_RUNSCRIPT, 0, IDM_PLOT, IDM_PRINTSETUP, 0,
       IDM_EXIT},
      {IDM_UNDO, IDM_REDO, 0, IDM_SELECT, IDM_CUT, IDM_COPY, IDM_PASTE, IDM_DELETE, IDM_ROTATE, IDM_SCALE, IDM_CHANGE,
       IDM_LIST, IDM_CLEARSEL},
      {IDM_MOVE, IDM_COPYOBJECTS, IDM_MIRROR, IDM_ARRAY, IDM_STRETCH, IDM_CHLAYER, 0, IDM_OFFSET, IDM_TRIM, IDM_EXTEND,
       IDM_FILLET, IDM_CHAMFER, IDM_BREAK, 0, IDM_DIST, IDM_ID, IDM_AREA, IDM_MEASUREANGLE},
      {IDM_LINE, IDM_ARC, IDM_CIRCLE, IDM_POINT, IDM_TEXT, 0, IDM_RECTANGLE, IDM_POLYGON, IDM_ARC3P, IDM_HATCH},
      {IDM_DIMLINEAR, IDM_DIMALIGNED, IDM_DIMRADIUS, IDM_DIMDIAMETER, IDM_DIMANGULAR, 0, IDM_DIMCONTINUE,
       IDM_DIMBASELINE, 0, IDM_LEADER},
      {IDM_ZOOMWINDOW, IDM_ZOOMEXTENTS, IDM_ZOOMPREV, IDM_ZOOMFACT, IDM_PAN, 0, IDM_REDRAW},
      {IDM_LINECOLOR,   IDM_LINETYPE,     IDM_LINEWIDTH,   0,            IDM_TTONLY,      IDM_FONT,
       IDM_TEXTANGLE,   IDM_TEXTORIENT,   IDM_TEXTJUST,    0,            IDM_POINTCOLOR,  IDM_POINTTYPE,
       IDM_POINTSIZE,   0,                IDM_SELECTCOLOR, IDM_PLOTSCALE, IDM_CURSORINC,   IDM_ELEMSNAP,
       IDM_OBJECTSNAPS, IDM_GRIDSETTINGS, IDM_ENTERCOORDS, IDM_RECOVERY,  IDM_DIMSTYLE,    0,
       IDM_LAYERS},
      {IDM_HELP, IDM_ABOUT},
  };
  // clang-format on
  HMENU bar = GetMenu(hMainWnd);
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(expected.size()));
  char text[80];
  for (int m = 0; m < static_cast<int>(expected.size()); ++m) {
    GetMenuString(bar, m, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(text, expected[m][0]);
    HMENU popup = GetSubMenu(bar, m);
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(ids[m].size())) << expected[m][0];
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const bool separator = GetMenuState(popup, i, MF_BYPOSITION) & MF_SEPARATOR;
      GetMenuString(popup, i, text, sizeof text, MF_BYPOSITION);
      EXPECT_EQ(separator ? std::string("-") : std::string(text), expected[m][i + 1]);
      if (!separator) {
        EXPECT_EQ(GetMenuItemID(popup, i), ids[m][i]) << text;
      }
    }
  }
}

TEST_F(Shell, MenuStatesOfANewDrawing) {
  // Before any menu opens, the resource's own states: Paste and Delete.
  HMENU edit = GetSubMenu(GetMenu(hMainWnd), 1);
  EXPECT_TRUE(Grayed(edit, 204));
  EXPECT_TRUE(Grayed(edit, 205));
  EXPECT_FALSE(Grayed(edit, 202));

  const std::vector<UINT> grayed = {IDM_SAVE,  IDM_UNDO,     IDM_REDO,     IDM_CUT,       IDM_COPY,
                                    IDM_PASTE, IDM_DELETE,   IDM_ROTATE,   IDM_SCALE,     IDM_CHANGE,
                                    IDM_LIST,  IDM_CLEARSEL, IDM_ZOOMPREV, IDM_TEXTORIENT};
  for (int m = 0; m < GetMenuItemCount(GetMenu(hMainWnd)); ++m) {
    HMENU popup = OpenedMenu(m);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;
      const bool expectGrayed = std::find(grayed.begin(), grayed.end(), id) != grayed.end();
      EXPECT_EQ(Grayed(popup, id), expectGrayed) << id;
      EXPECT_EQ(Checked(popup, id), id == 503) << id;
    }
  }
}

TEST_F(Shell, MenuStatesFollowTheDrawing) {
  DrawSelectedLine();
  HMENU edit = OpenedMenu(1);
  for (UINT id :
       {IDM_UNDO, IDM_SELECT, IDM_CUT, IDM_COPY, IDM_DELETE, IDM_ROTATE, IDM_SCALE, IDM_CHANGE, IDM_LIST, IDM_CLEARSEL})
    EXPECT_FALSE(Grayed(edit, id)) << id;
  EXPECT_TRUE(Grayed(edit, 204));  // nothing to paste

  drawing->ClearSelection();
  edit = OpenedMenu(1);
  for (UINT id : {IDM_CUT, IDM_COPY, IDM_DELETE, IDM_CLEARSEL}) EXPECT_TRUE(Grayed(edit, id)) << id;
  EXPECT_FALSE(Grayed(edit, 200));  // the line can still be undone

  TTOnly = 0;
  HMENU options = OpenedMenu(6);
  EXPECT_FALSE(Grayed(options, 506));
  EXPECT_FALSE(Checked(options, 503));
  TTOnly = 1;
  options = OpenedMenu(6);
  EXPECT_TRUE(Grayed(options, 506));
  EXPECT_TRUE(Checked(options, 503));
}

TEST_F(Shell, SaveIsGrayedOnlyForAnUntitledDrawing) {
  EXPECT_TRUE(Grayed(OpenedMenu(0), 102));
  std::strcpy(szFileName, "/tmp/plan.dwg");
  EXPECT_FALSE(Grayed(OpenedMenu(0), 102));
  std::strcpy(szFileName, "untitled");  // the name is compared exactly
  EXPECT_FALSE(Grayed(OpenedMenu(0), 102));
  // New names the drawing "UNTITLED" again.
  Command(IDM_NEW);
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_TRUE(Grayed(OpenedMenu(0), 102));
}

// ---- The save question -------------------------------------------------------

// Answers the save question with answer; any other dialog (such as the Save
// As that Yes leads to for an untitled drawing) is cancelled, or taken with
// OK when it has only that.
void AnswerSaveQuestion(int answer, int* asked) {
  testing_hook::SetDialogCallback([answer, asked](HWND box) {
    const std::vector<std::string> texts = testing_hook::DialogStaticTexts(box);
    if (!texts.empty() && texts[0] == "Save current drawing?") {
      ++*asked;
      EXPECT_EQ(testing_hook::WindowText(box), "Draftwright");
      EXPECT_EQ(testing_hook::DialogButtonTexts(box), (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
      testing_hook::ClickButton(box, answer);
    } else if (!testing_hook::ClickButton(box, IDCANCEL)) {
      testing_hook::ClickButton(box, IDOK);
    }
  });
}

TEST_F(Shell, CloseAsksOnlyWhenThereAreChanges) {
  int asked = 0;
  AnswerSaveQuestion(IDCANCEL, &asked);
  SendMessage(hMainWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(IsWindow(hMainWnd));
  EXPECT_EQ(drawing, nullptr);
  EXPECT_TRUE(Pump());  // WM_DESTROY posted the quit message
}

TEST_F(Shell, CloseWithChanges) {
  struct Case {
    int answer;
    bool closes;
  } cases[] = {
      {IDCANCEL, false},
      // Yes on an untitled drawing runs Save As; nothing was saved, so the
      // close is abandoned and the changes are kept.
      {IDYES, false},
      {IDNO, true},
  };
  test_support::CancelCommonDialogsAtOnce();
  for (const Case& c : cases) {
    DrawSelectedLine();
    Drawing* before = drawing;
    SaveFlag = 1;
    int asked = 0;
    AnswerSaveQuestion(c.answer, &asked);
    const size_t cancelled = test_support::UnansweredDialogs().size();
    SendMessage(hMainWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 1) << c.answer;
    // Yes led to the Save As, which was cancelled.
    EXPECT_EQ(test_support::UnansweredDialogs().size() - cancelled, c.answer == IDYES ? 1u : 0u) << c.answer;
    EXPECT_EQ(IsWindow(hMainWnd) == 0, c.closes) << c.answer;
    EXPECT_EQ(Pump(), c.closes) << c.answer;
    if (c.closes) {
      EXPECT_EQ(drawing, nullptr);
    } else {
      EXPECT_EQ(drawing, before) << c.answer;
      EXPECT_EQ(SaveFlag, 1) << c.answer;
      EXPECT_EQ(drawing->SelectionAvail(), 1) << c.answer;
      drawing->ClearSelection();
    }
  }
}

TEST_F(Shell, NewWithChanges) {
  struct Case {
    int answer;
    bool replaces;
  } cases[] = {{IDCANCEL, false}, {IDYES, false}, {IDNO, true}};
  test_support::CancelCommonDialogsAtOnce();  // the Save As that Yes opens
  for (const Case& c : cases) {
    DrawSelectedLine();
    SaveFlag = 1;
    int asked = 0;
    AnswerSaveQuestion(c.answer, &asked);
    Command(IDM_NEW);
    Pump();
    EXPECT_EQ(asked, 1) << c.answer;
    EXPECT_TRUE(IsWindow(hMainWnd));
    if (c.replaces) {
      EXPECT_EQ(SaveFlag, 0);
      EXPECT_EQ(drawing->GetCurrFigure()->GetFirstElement(), nullptr);
      EXPECT_EQ(drawing->SelectionAvail(), 0);
    } else {
      EXPECT_EQ(SaveFlag, 1) << c.answer;
      EXPECT_NE(drawing->GetCurrFigure()->GetFirstElement(), nullptr) << c.answer;
      drawing->ClearSelection();
    }
  }
}

TEST_F(Shell, ExitClosesThroughTheSameQuestion) {
  SaveFlag = 1;
  int asked = 0;
  AnswerSaveQuestion(IDCANCEL, &asked);
  Command(IDM_EXIT);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindow(hMainWnd));
  AnswerSaveQuestion(IDNO, &asked);
  Command(IDM_EXIT);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(IsWindow(hMainWnd));
}

TEST_F(Shell, ClosingTheWindowOnTheDesktopAsksToo) {
  DrawSelectedLine();
  SaveFlag = 1;
  int asked = 0;
  AnswerSaveQuestion(IDCANCEL, &asked);
  QWidget* frame = qtplat::FindWindow(hMainWnd)->top;
  frame->close();  // what the title bar's close button does
  EXPECT_FALSE(Pump());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindow(hMainWnd));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(drawing->SelectionAvail(), 1);

  AnswerSaveQuestion(IDNO, &asked);
  frame->close();
  EXPECT_TRUE(Pump());  // closed, and the loop's quit message is there
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(IsWindow(hMainWnd));
}

TEST_F(Shell, FailedQuestionBoxAbandonsTheClose) {
  // A box that cannot be shown answers 0: nothing is discarded.
  SaveFlag = 1;
  testing_hook::SetDialogCallback([](HWND box) { EndDialog(box, 0); });
  SendMessage(hMainWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hMainWnd));
  EXPECT_NE(drawing, nullptr);
}

// ---- Saving under a name ---------------------------------------------------------

// The shell with a folder of its own for drawing files.
class ShellWithFiles : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    ASSERT_FALSE(folder_.Path().empty());
  }
  void TearDown() override {
    SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
    Shell::TearDown();
  }
  std::string File(const char* name) const { return folder_.File(name); }
  // Names the drawing as a finished Save As or Open would have.
  static void Name(const std::string& path) { std::strcpy(szFileName, path.c_str()); }

 private:
  fixtures::TempFolder folder_{"drwt_test"};
};

TEST_F(ShellWithFiles, YesGoesOnOnlyWhenTheDrawingWasSaved) {
  struct Case {
    const char* what;
    bool close;     // WM_CLOSE, else New
    bool writable;  // the drawing's file can be written
  } cases[] = {
      {"New, saved", false, true},
      {"New, write failed", false, false},
      {"Close, write failed", true, false},
      {"Close, saved", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.writable ? File("plan.dwg") : File("missing/plan.dwg");
    Name(path);
    DrawSelectedLine();
    SaveFlag = 1;
    int asked = 0;
    AnswerSaveQuestion(IDYES, &asked);
    if (c.close)
      SendMessage(hMainWnd, WM_CLOSE, 0, 0);
    else
      Command(IDM_NEW);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(std::filesystem::exists(path), c.writable);
    if (!c.writable) {
      // The changes are still there to be saved elsewhere.
      EXPECT_TRUE(IsWindow(hMainWnd));
      EXPECT_EQ(SaveFlag, 1);
      EXPECT_STREQ(szFileName, path.c_str());
      ASSERT_NE(drawing->GetCurrFigure()->GetFirstElement(), nullptr);
      drawing->ClearSelection();
    } else if (c.close) {
      EXPECT_FALSE(IsWindow(hMainWnd));
      EXPECT_TRUE(Pump());
    } else {
      EXPECT_STREQ(szFileName, "UNTITLED");
      EXPECT_EQ(drawing->GetCurrFigure()->GetFirstElement(), nullptr);
      EXPECT_EQ(SaveFlag, 0);
    }
  }
}

TEST_F(ShellWithFiles, SaveIsEnabledOnceTheDrawingHasAName) {
  const std::string path = File("named.dwg");
  DrawSelectedLine();
  DwgSaveFile(hMainWnd, path.c_str());
  EXPECT_STREQ(szFileName, path.c_str());
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + path);
  EXPECT_FALSE(Grayed(OpenedMenu(0), 102));
  // The reload brought the line back, with no undo and no selection.
  ASSERT_NE(drawing->GetCurrFigure()->GetFirstElement(), nullptr);
  EXPECT_EQ(drawing->UndoAvail(), 0);
  EXPECT_EQ(drawing->SelectionAvail(), 0);

  Command(IDM_NEW);
  EXPECT_TRUE(Grayed(OpenedMenu(0), 102));
  DwgOpenFile(hMainWnd, path.c_str(), 1);
  EXPECT_STREQ(szFileName, path.c_str());
  EXPECT_FALSE(Grayed(OpenedMenu(0), 102));
  EXPECT_NE(drawing->GetCurrFigure()->GetFirstElement(), nullptr);
}

TEST_F(ShellWithFiles, NoStoreForTheReloadClosesTheProgram) {
  const std::string path = File("kept.dwg");
  Name(path);
  DrawSelectedLine();
  SaveFlag = 1;
  SetGlobalMemoryLimit(0);  // the write needs none; the new store does
  Command(IDM_SAVE);
  // The file holds the drawing; the program then closed without asking.
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(IsWindow(hMainWnd));
  EXPECT_EQ(drawing, nullptr);
  EXPECT_EQ(test_support::UnansweredDialogs(), std::vector<std::string>{"Not enough memory to run program!"});
  EXPECT_TRUE(Pump());
}

// ---- Help, About and focus -----------------------------------------------------

TEST_F(Shell, AboutBoxEndsWithOk) {
  std::vector<std::string> texts;
  testing_hook::SetDialogCallback([&texts](HWND box) {
    texts = testing_hook::DialogStaticTexts(box);
    EXPECT_FALSE(IsWindowEnabled(hMainWnd));  // modal to the main window
    EXPECT_TRUE(testing_hook::ClickButton(box, IDOK));
  });
  Command(IDM_ABOUT);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Draftwright");
  // The licence, in the room between the banner and the version.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Licence: GNU GPL 3 or later"), texts.end());
  EXPECT_TRUE(IsWindowEnabled(hMainWnd));
}

TEST_F(Shell, CursorShowsOnlyWhileTheWindowHasTheFocus) {
  auto count = [] {
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
  };
  const int start = count();
  SendMessage(hMainWnd, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(count(), start + 1);
  SendMessage(hMainWnd, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(count(), start);
}

// The profile is read again when its file changes: the main window is told
// with WM_WININICHANGE, and numbers take the new separator.
TEST_F(Shell, AnEditedProfileChangesTheNumberFormat) {
  const char savedChar = sDecChar;
  const int savedDigits = iDecDigits;
  const auto separatorBecomes = [](char separator) {
    for (int i = 0; i < 250 && sDecChar != separator; ++i) {
      Pump();
      usleep(20000);
    }
    return sDecChar == separator;
  };
  {
    ScopedProfile profile("[intl]\nsDecimal=,\n");
    EXPECT_TRUE(separatorBecomes(','));  // another file: the settings changed
    profile.Rewrite("[intl]\nsDecimal=;\n");
    EXPECT_TRUE(separatorBecomes(';'));
  }
  sDecChar = savedChar;
  iDecDigits = savedDigits;
}

}  // namespace
