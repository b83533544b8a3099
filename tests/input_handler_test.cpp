// The main window's input path: pointer messages to the active handler,
// the keyboard cursor, the prompt bar and the status panel.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/command_field.h"
#include "app/status.h"
#include "commands/point_input.h"
#include "input/prompt.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/gdi.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/dialog_fixture.h"
#include "tests/fixtures.h"
#include "tests/scoped_profile.h"

namespace {

// A COLORREF holds blue, green and red from the high byte down, so this is full blue and green
// with no red.
constexpr COLORREF Cyan = 0x00FFFF00;

// A message as the handler got it, with the position in client coordinates.
struct Received {
  UINT message;
  int x, y;
};
// The handler is a plain function with nowhere to keep state of its own, so its record is a global
// that SetUp empties for each test.
std::vector<Received> received;
// What the handler answers to ordinary messages: nonzero keeps it installed, 0 says that it has
// finished.
LRESULT keepResult = 1;

// A point input that records what reaches it.
LRESULT RecordingHandler(HWND, UINT message, WPARAM, LPARAM lParam) {
  // The halves of lParam are unsigned, so they go through int16_t to get their sign back: 0xFFFF
  // is -1, a pixel left of or above the client area, and not 65535.
  received.push_back({message, static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
                      static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))});
  // A cancel is answered with 0 whatever keepResult says.
  return message == WM_CANCELINPUT ? 0 : keepResult;
}

// The panel's pixels in the given text rows, black as '#'.
std::string PanelRows(HWND panel, int h, std::initializer_list<int> rows) {
  RECT r;
  GetClientRect(panel, &r);
  std::string pixels;
  for (int row : rows) {
    for (int y = row * h; y < (row + 1) * h; ++y) {
      // Text row n covers the pixel lines from n * h up to, but not including, (n + 1) * h. The
      // outermost column on each side is left out, and any colour other than black counts as
      // background.
      for (int x = 1; x < r.right - 1; ++x) pixels += testing_hook::SurfacePixel(panel, x, y) == 0 ? '#' : '.';
      pixels += '\n';
    }
  }
  return pixels;
}

// The rows of the X and Y values.
std::string CoordinateRows(HWND panel, int h) { return PanelRows(panel, h, {1, 3}); }

class InputPath : public ProgramWindow {
 protected:
  void SetUp() override {
    // The base class goes first here and last in TearDown, so the window exists for as long as the
    // test's own settings are in force.
    ProgramWindow::SetUp();
    received.clear();
    keepResult = 1;
    savedInc_ = CursorInc;
    // The expected positions below are worked out for a step of 5, so the tests don't depend on
    // the value they find.
    CursorInc = 5;
  }
  void TearDown() override {
    CursorInc = savedInc_;
    ProgramWindow::TearDown();
  }
  // The pointer is placed in screen coordinates while messages carry client ones; this rectangle
  // converts between them. Its right and bottom edges lie one pixel beyond the last column and
  // row.
  RECT ClientOnScreen() {
    RECT r;
    GetClientRect(Main(), &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(Main(), &a);
    ClientToScreen(Main(), &b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  POINT Pointer() {
    POINT p;
    GetCursorPos(&p);
    return p;
  }
  int FontHeight(HWND window, int* width = nullptr) {
    HDC dc = GetDC(window);
    // The measurements come from the fixed system font, so the layout tests can count in
    // characters and text lines. The old font must be selected again before the DC is released.
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC m;
    GetTextMetrics(dc, &m);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    if (width) *width = m.tmMaxCharWidth;
    return m.tmHeight;
  }

 private:
  int savedInc_ = 5;
};

// --- Keyboard cursor -----------------------------------------------------

TEST_F(InputPath, ArrowKeysMoveThePointerAndReportTheMove) {
  const RECT c = ClientOnScreen();
  const POINT start{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  const struct {
    UINT key;
    int dx, dy;
  } cases[] = {{VK_RIGHT, 5, 0}, {VK_LEFT, -5, 0}, {VK_UP, 0, -5}, {VK_DOWN, 0, 5}};
  SpcMouse = RecordingHandler;
  for (const auto& k : cases) {
    SetCursorPos(start.x, start.y);
    // Cleared after the pointer is placed, so that a move caused by placing it isn't taken for the
    // one the key makes.
    received.clear();
    SendMessage(Main(), WM_KEYDOWN, k.key, 0);
    POINT p = Pointer();
    EXPECT_EQ(p.x, start.x + k.dx) << k.key;
    EXPECT_EQ(p.y, start.y + k.dy) << k.key;
    ASSERT_EQ(received.size(), 1u) << k.key;
    EXPECT_EQ(received[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(received[0].x, p.x - c.left);
    EXPECT_EQ(received[0].y, p.y - c.top);
  }
  // The step is CursorInc, and the status panel follows the pointer.
  CursorInc = 12;
  SetCursorPos(start.x, start.y);
  // This brings the panel to the starting position first. Otherwise the change seen after the key
  // could come from an older position still on show.
  SendMessage(Main(), WM_MOUSEMOVE, 0, MAKELONG(start.x - c.left, start.y - c.top));
  const std::string before = CoordinateRows(hStatusWnd, FontHeight(hStatusWnd));
  SendMessage(Main(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Pointer().x, start.x + 12);
  EXPECT_NE(CoordinateRows(hStatusWnd, FontHeight(hStatusWnd)), before) << "the X/Y status stayed";
}

TEST_F(InputPath, KeysAtTheEdgeOrOutsideOnlyCentreOrStay) {
  const RECT c = ClientOnScreen();
  const POINT centre{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  // With a step of 5 a key at right - 3 would reach right + 2 and does nothing, while right - 6
  // reaches right - 1, the last column. From bottom - 5 the target is bottom itself, already
  // outside. A pointer that starts outside is only brought to the centre: the handler hears
  // nothing, and even Enter doesn't click.
  const struct {
    POINT at;
    UINT key;
    POINT after;
    bool moved;  // a WM_MOUSEMOVE reached the handler
  } cases[] = {
      {{c.right - 3, centre.y}, VK_RIGHT, {c.right - 3, centre.y}, false},  // would leave
      {{c.right - 6, centre.y}, VK_RIGHT, {c.right - 1, centre.y}, true},   // last column
      {{c.left + 4, centre.y}, VK_LEFT, {c.left + 4, centre.y}, false},
      {{centre.x, c.top + 2}, VK_UP, {centre.x, c.top + 2}, false},
      {{centre.x, c.bottom - 5}, VK_DOWN, {centre.x, c.bottom - 5}, false},  // bottom is outside
      {{c.right, centre.y}, VK_LEFT, centre, false},                         // just outside
      {{c.left - 40, c.top - 40}, VK_RIGHT, centre, false},
      {{c.left - 40, c.top - 40}, VK_RETURN, centre, false},
      {{centre.x, centre.y}, 'A', centre, false},  // not a cursor key
  };
  SpcMouse = RecordingHandler;
  for (const auto& k : cases) {
    SetCursorPos(k.at.x, k.at.y);
    received.clear();
    SendMessage(Main(), WM_KEYDOWN, k.key, 0);
    POINT p = Pointer();
    EXPECT_EQ(p.x, k.after.x) << k.at.x << ',' << k.at.y << " key " << k.key;
    EXPECT_EQ(p.y, k.after.y) << k.at.x << ',' << k.at.y << " key " << k.key;
    EXPECT_EQ(received.size(), k.moved ? 1u : 0u) << k.at.x << ',' << k.at.y << " key " << k.key;
  }
}

TEST_F(InputPath, EnterClicksWhereThePointerIs) {
  const RECT c = ClientOnScreen();
  SetCursorPos(c.left + 30, c.top + 40);
  // Installed after the pointer has been placed, so that the click is the one message recorded.
  SpcMouse = RecordingHandler;
  keepResult = 0;  // finished by its first click
  SendMessage(Main(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(received[0].x, 30);
  EXPECT_EQ(received[0].y, 40);
  EXPECT_EQ(SpcMouse, nullptr) << "a finished handler stays installed";
  // With the handler gone, neither the key nor a real click may add to the record.
  SendMessage(Main(), WM_KEYDOWN, VK_RETURN, 0);
  SendMessage(Main(), WM_LBUTTONDOWN, 0, MAKELONG(30, 40));
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(InputPath, PointerMessagesReachTheHandlerUntilItFinishes) {
  SpcMouse = RecordingHandler;
  testing_hook::MovePointer(Main(), 20, 25);
  testing_hook::ClickPointer(Main(), 21, 26);
  testing_hook::ClickPointer(Main(), 22, 27, true);
  Pump();
  // In this order, among the moves the pointer makes on its way.
  const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN};
  // Looks for the three messages as a subsequence: found moves on only at the next one expected,
  // so extra moves in between do no harm, but a wrong order stops it short of 3.
  size_t found = 0;
  for (const Received& r : received)
    if (found < 3 && r.message == expected[found]) ++found;
  EXPECT_EQ(found, 3u);
  // A command outside the Options menu ends it.
  received.clear();
  // keepResult is still 1, so the handler has outlasted the clicks; it is the command that ends
  // it, and the cancel must arrive before anything else the command causes.
  SendMessage(Main(), WM_COMMAND, IDM_REDRAW, 0);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received[0].message, WM_CANCELINPUT);
  EXPECT_EQ(SpcMouse, nullptr);
}

// --- Repainting while a dialog is open -----------------------------------

TEST_F(InputPath, TheMainWindowRepaintsUnderAModalDialog) {
  SpcMouse = RecordingHandler;
  // Paints still waiting are dealt with before the dialog opens, so they can't be mistaken for the
  // one asked for below.
  Pump();
  bool redrawnDuringDialog = false;
  COLORREF promptDuringDialog = 0;
  // The callback runs while GetInt is waiting in its dialog, so the Pump inside it is the main
  // window painting under a modal dialog. It has to press Cancel, or GetInt would not return. The
  // locals it refers to outlive the call.
  Answer([&](HWND dialog) {
    received.clear();
    InvalidateRect(Main(), nullptr, TRUE);
    Pump();
    for (const Received& r : received) redrawnDuringDialog |= r.message == WM_INPUTREDRAWN;
    promptDuringDialog = testing_hook::SurfacePixel(hPromptWnd, 5, 5);
    testing_hook::ClickButton(dialog, IDCANCEL);
  });
  int value = 1;
  GetInt(Main(), "Enter cursor increment:", &value);
  EXPECT_EQ(Opened(), 1);
  EXPECT_TRUE(redrawnDuringDialog);
  EXPECT_EQ(promptDuringDialog, Cyan);
  // WM_INPUTREDRAWN goes to the handler like any other message, and its nonzero answer keeps it
  // installed.
  EXPECT_EQ(SpcMouse, RecordingHandler) << "a repaint ended the point input";
}

// --- Prompt bar and status panel -----------------------------------------

TEST_F(InputPath, PromptBarAndStatusPanelShareTheClientArea) {
  RECT client, prompt, status;
  GetClientRect(Main(), &client);
  GetWindowRect(hPromptWnd, &prompt);
  GetWindowRect(hStatusWnd, &status);
  int w = 0;
  // Heights and widths are expected in units of the font: with characters of 8 by 16 pixels the
  // prompt bar would be 48 high, for three lines, and the panel 112 wide, for 14 characters.
  const int h = FontHeight(hPromptWnd, &w);
  const RECT c = ClientOnScreen();
  RECT field;
  GetWindowRect(hCommandWnd, &field);
  EXPECT_EQ(prompt.left, c.left);
  EXPECT_EQ(prompt.right, c.right);
  // The command line takes the bottom row below the prompt bar.
  EXPECT_EQ(prompt.bottom, field.top);
  EXPECT_EQ(field.bottom, c.bottom);
  EXPECT_EQ(field.left, c.left);
  EXPECT_EQ(field.right, c.right);
  EXPECT_EQ(prompt.bottom - prompt.top, 3 * h);
  EXPECT_EQ(status.right, c.right);
  EXPECT_EQ(status.right - status.left, 14 * w);
  EXPECT_EQ(status.top, c.top);
  EXPECT_EQ(status.bottom, prompt.top);
  // Both are cyan after the window has painted (and they themselves).
  Pump();
  for (HWND panel : {hPromptWnd, hStatusWnd}) {
    RECT r;
    GetClientRect(panel, &r);
    EXPECT_EQ(testing_hook::SurfacePixel(panel, r.right / 2, r.bottom - 3), Cyan) << panel;
    EXPECT_EQ(testing_hook::SurfacePixel(panel, r.right - 3, 2), Cyan) << panel;
  }
  // A new size places them again.
  MoveWindow(Main(), 10, 10, 500, 400, TRUE);
  Pump();
  GetWindowRect(hPromptWnd, &prompt);
  GetWindowRect(hStatusWnd, &status);
  // The window has moved as well as changed size, so the client area is measured again; the
  // earlier rectangle no longer fits.
  const RECT after = ClientOnScreen();
  GetWindowRect(hCommandWnd, &field);
  EXPECT_EQ(prompt.right, after.right);
  EXPECT_EQ(prompt.bottom, field.top);
  EXPECT_EQ(field.bottom, after.bottom);
  EXPECT_EQ(status.right, after.right);
  EXPECT_EQ(status.bottom, prompt.top);
}

TEST_F(InputPath, PromptLinesAreCutTo80CharactersAndClearLeavesAnEmptyBar) {
  EXPECT_STREQ(GetPromptLine(0), "Draftwright");
  const std::string longText(85, 'p');
  SetPrompt1(longText.c_str());
  SetPrompt2("Select first end point of line");
  SetPrompt3("\xe9");
  EXPECT_EQ(std::string(GetPromptLine(0)), std::string(80, 'p'));
  EXPECT_STREQ(GetPromptLine(1), "Select first end point of line");
  // Windows-1252: the limit counts characters and bytes alike.
  const std::string accented = std::string(79, 'a') + "\xe9\xe9";
  SetPrompt3(accented.c_str());
  EXPECT_EQ(std::string(GetPromptLine(2)), std::string(79, 'a') + "\xe9");
  EXPECT_EQ(UpdatePrompt(), 1);
  RECT r;
  GetClientRect(hPromptWnd, &r);
  bool textDrawn = false;
  // One line of pixels through the first prompt is enough: any black on it is text, as the bar
  // itself is cyan.
  for (int x = 0; x < r.right && !textDrawn; ++x) textDrawn = testing_hook::SurfacePixel(hPromptWnd, x, 5) == 0;
  EXPECT_TRUE(textDrawn);

  EXPECT_EQ(ClearPrompt(), 1);
  for (int line = 0; line < 3; ++line) EXPECT_STREQ(GetPromptLine(line), "");
  Pump();
  std::string row;
  // Every pixel line is looked at but only each seventh column, close enough together to meet
  // leftover text. The frame is left out.
  for (int y = 1; y < r.bottom - 1; ++y)
    for (int x = 1; x < r.right - 1; x += 7) row += testing_hook::SurfacePixel(hPromptWnd, x, y) == Cyan ? "" : "x";
  EXPECT_EQ(row, "") << "the cleared bar is not plain cyan";
}

TEST_F(InputPath, StatusCoordinatesFitTwelveCharactersOrAreOutOfRange) {
  // The upper limit depends on the decimals: 10^7 with three and 10^10 with none. 9999999.000
  // takes 11 characters and is padded to 12. Not-a-number fails every comparison, so it must be
  // caught as well as the infinities. The row for -1e9 gives 15 characters, so a buffer of twelve
  // and a terminator would be too small.
  const struct {
    int digits;
    double value;
    const char* shown;
  } cases[] = {
      {3, 9999999.0, " 9999999.000"}, {3, 1e7, "OUT OF RANGE"},          {3, 12.5, "      12.500"},
      {3, -1e9, "-1000000000.000"},   {0, 9999999999.0, "  9999999999"}, {0, 1e10, "OUT OF RANGE"},
      {3, 0.0 / 0.0, "OUT OF RANGE"}, {3, -1.0 / 0.0, "OUT OF RANGE"},
  };
  for (const auto& c : cases) {
    UseNumbers('.', c.digits);
    char text[32];
    FormatStatusCoord(c.value, text);
    EXPECT_STREQ(text, c.shown) << c.value;
  }
  // 0 and 105 are no snap modes and must read as NONE.
  const struct {
    int mode;
    const char* name;
  } modes[] = {{SnapNone, "NONE"},   {SnapEnd, "END"}, {SnapCenter, "CENTER"},
               {SnapPoint, "POINT"}, {0, "NONE"},      {105, "NONE"}};
  for (const auto& m : modes) EXPECT_STREQ(SnapModeName(m.mode), m.name) << m.mode;
}

TEST_F(InputPath, PointerMovesShowWorldCoordinatesWithoutAHandler) {
  const int h = FontHeight(hStatusWnd);
  Pump();
  // A view of the test's own, whatever the document's is.
  fixtures::SetViewToClient(Main());
  SetWorldWindow(0.0, 0.0, 1000.0, 1000.0);
  // The value rows must start blank, or ink found after the first move would say nothing about it.
  const std::string before = CoordinateRows(hStatusWnd, h);
  EXPECT_EQ(before.find('#'), std::string::npos) << "values before any move";
  SendMessage(Main(), WM_MOUSEMOVE, 0, MAKELONG(40, 50));
  const std::string first = CoordinateRows(hStatusWnd, h);
  EXPECT_NE(first.find('#'), std::string::npos);
  SendMessage(Main(), WM_MOUSEMOVE, 0, MAKELONG(140, 90));
  const std::string second = CoordinateRows(hStatusWnd, h);
  EXPECT_NE(first, second);
  // The same position shows the same text again, the longer one not left over.
  SendMessage(Main(), WM_MOUSEMOVE, 0, MAKELONG(40, 50));
  EXPECT_EQ(CoordinateRows(hStatusWnd, h), first);
}

TEST_F(InputPath, ThePanelShowsOutOfRangeForCoordinatesTooLargeForIt) {
  // Three decimals put the limit at 10^7, which the world windows below are chosen to pass and to
  // stay under.
  UseNumbers('.', 3);
  const int h = FontHeight(hStatusWnd);
  Pump();
  // What the panel shows for a value surely out of range, and for one in it.
  UpdateXYStatus(1e12, 1e12);
  const std::string outOfRange = CoordinateRows(hStatusWnd, h);
  UpdateXYStatus(12.5, 12.5);
  const std::string inRange = CoordinateRows(hStatusWnd, h);
  // The two pictures serve as the measure for the rest. If they were alike, for instance both
  // blank, the comparisons below would pass without proving anything.
  ASSERT_NE(outOfRange, inRange);
  // A view a billion units wide puts the pointer beyond 10^7 on both axes.
  const RECT client = fixtures::SetViewToClient(Main());
  SetWorldWindow(0.0, 0.0, 1e9, 1e9);
  // Halfway across a billion units x is about 5e8, far over the limit, and y a quarter of the way
  // down is far over it too.
  SendMessage(Main(), WM_MOUSEMOVE, 0, MAKELONG(client.right / 2, client.bottom / 4));
  EXPECT_EQ(CoordinateRows(hStatusWnd, h), outOfRange);
  Screenshot(Main(), "MainWindow_out_of_range");
  // Back in range the number replaces the text.
  SetWorldWindow(0.0, 0.0, 1000.0, 1000.0);
  SendMessage(Main(), WM_MOUSEMOVE, 0, MAKELONG(client.right / 2, client.bottom / 4));
  const std::string back = CoordinateRows(hStatusWnd, h);
  EXPECT_NE(back, outOfRange);
  // A blank panel would also differ from the out-of-range text, so there must be ink as well.
  EXPECT_NE(back.find('#'), std::string::npos);
}

TEST_F(InputPath, SnapModeAndFontCountShowAtTheNextUpdate) {
  const int h = FontHeight(hStatusWnd);
  // Both are globals that other tests see. This test uses only EXPECT, which doesn't return on
  // failure, so the lines that restore them at the end are reached.
  const int savedMode = ESnapMode, savedFonts = NumFonts;
  auto snapRow = [&] { return PanelRows(hStatusWnd, h, {7}); };
  auto fontRow = [&] { return PanelRows(hStatusWnd, h, {9}); };
  ESnapMode = SnapNone;
  NumFonts = 1;
  // Draws the panel with the known values, whatever it showed before, to have something to compare
  // with.
  RepaintStatus();
  const std::string none = snapRow(), oneFont = fontRow();
  ESnapMode = SnapCenter;
  NumFonts = 12;
  // Changing the variables alone must leave the panel as it was; only UpdateStatus brings it up to
  // date.
  EXPECT_EQ(snapRow(), none) << "shown before the update";
  UpdateStatus();
  const std::string center = snapRow();
  EXPECT_NE(center, none);
  EXPECT_NE(fontRow(), oneFont);
  // A shorter value replaces a longer one wholly; an unknown mode reads NONE.
  ESnapMode = 7;
  NumFonts = 1;
  UpdateStatus();
  EXPECT_EQ(snapRow(), none);
  EXPECT_EQ(fontRow(), oneFont);
  ESnapMode = savedMode;
  NumFonts = savedFonts;
}

// A paste block whose one font entry is read and merged before the block
// ends where its reference point and elements should follow.
std::string BlockCutAfterItsFont() {
  std::string face = "Arial";
  face.resize(LF_FACESIZE, '\0');
  // The length is given because the bytes contain zeros: without it the string would end at the
  // first one, after a single byte. The face name is padded with zeros to LF_FACESIZE for the same
  // fixed layout.
  return std::string(
             "\x01\x00"
             "\x0D\x00"
             "\x00\x00",
             6) +
         std::string(18, '\0') + face + std::string(8, '\0');
}

TEST_F(InputPath, TheFontCountFollowsAFailedPasteAtOnce) {
  const int h = FontHeight(hStatusWnd);
  auto fontRow = [&] { return PanelRows(hStatusWnd, h, {9}); };
  Pump();
  // The count has to start at 0 for the 1 expected later to be this block's font.
  ASSERT_EQ(NumFonts, 0);
  const std::string none = fontRow();
  testing_hook::SetClipboardBytes("application/x-drwt-vector-graphics", BlockCutAfterItsFont());
  // The command only starts a point input; the click further down gives the place, and the paste
  // then fails.
  SendMessage(Main(), WM_COMMAND, IDM_PASTE, 0);
  Pump();
  const RECT client = fixtures::SetViewToClient(Main());
  testing_hook::ClickPointer(Main(), client.right / 2, client.bottom / 2);
  Pump();
  EXPECT_EQ(SpcMouse, nullptr) << "the paste failed and ended";
  ASSERT_EQ(NumFonts, 1) << "the block's font stays in the table";
  const std::string shown = fontRow();
  // The test hasn't called UpdateStatus, so the failing paste itself must have refreshed the row.
  EXPECT_NE(shown, none);
  // A full repaint draws from the table, so an unchanged row proves that the number already on
  // show was the right one.
  RepaintStatus();
  EXPECT_EQ(fontRow(), shown) << "the panel shows the table's count";
}

TEST_F(InputPath, ProfileChangesReachTheNumberFormat) {
  ScopedProfile profile("[intl]\nsDecimal=,\niDigits=1\n");
  // The profile has to be in place before this message, which makes the program read the decimal
  // sign and the number of decimals again.
  SendMessage(Main(), WM_WININICHANGE, 0, 0);
  EXPECT_EQ(sDecChar, ',');
  EXPECT_EQ(GetNumDec(), 1);
}

}  // namespace
