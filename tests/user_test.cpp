// The windowing layer on its own: the queue and painting, message boxes,
// cursors, texts, menus and help, through a plain window of a class of its own.
#include "platform/user.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/user_internal.h"
#include "platform/testing.h"
#include "platform/types.h"
#include "tests/fixtures.h"

namespace {

// What the window procedure saw, in order.
std::vector<UINT> seen;
// RecordingProc reads this flag on WM_PAINT. When it is false the window stays invalid after the
// procedure returns, so the paint is generated again. It is a namespace variable that outlives
// each fixture object, which is why SetUp and TearDown both put it back to true.
bool validateOnPaint = true;

// Records just the messages the tests compare and passes the rest to DefWindowProc unrecorded. The
// tests match `seen` against exact lists, so a message added to these cases can break expectations
// in tests that never mention it.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      seen.push_back(message);
      if (validateOnPaint) {
        // The BeginPaint and EndPaint pair is what validates the window, although nothing is
        // drawn. Without it Drain would be handed WM_PAINT again at every turn and its loop would
        // not end.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_USER + 10:
    case WM_USER + 11:
    case WM_USER + 12:
    // Returning 0 for WM_CLOSE keeps the window alive, because DefWindowProc would answer the same
    // message by destroying it. ClosingTheWindowOnTheDesktopAsksTheProcedure relies on this.
    case WM_CLOSE: seen.push_back(message); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

class User : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts without classes (the windowing is reset after each).
    window_ = fixtures::OpenWindow("USERTEST", 300, 200,
                                   {RecordingProc, LoadCursor(0, IDC_CROSS), "Test", CW_USEDEFAULT, CW_USEDEFAULT});
    ASSERT_NE(window_, 0u);
    // A new window starts with work outstanding, so it is painted here and Drain then dispatches
    // whatever else is queued. Clearing `seen` has to come after both, since each can make
    // RecordingProc add entries. The test body then starts with a valid window and an empty
    // record.
    UpdateWindow(window_);
    Drain();
    seen.clear();
    validateOnPaint = true;
  }
  void TearDown() override {
    validateOnPaint = true;
    testing_hook::ResetWindowing();
  }
  // Takes every message there is, as the program's loop would.
  static std::vector<MSG> Drain() {
    std::vector<MSG> taken;
    MSG msg;
    // Each message is stored before it is dispatched, so the result shows the order of the queue
    // while `seen` shows what reached the procedure. WM_QUIT is stored but not dispatched, and it
    // ends the loop. A WM_PAINT goes away because dispatching it validates the window, not because
    // of PM_REMOVE.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      taken.push_back(msg);
      if (msg.message == WM_QUIT) break;
      DispatchMessage(&msg);
    }
    return taken;
  }
  HWND window_ = 0;
};

// ---- The queue and painting --------------------------------------------------

TEST_F(User, PostedMessagesComeInOrderThenOnePaintThenQuit) {
  // The invalidations are mixed in with the posts on purpose. A paint is made only when no posted
  // message is left, and both invalidations merge into one, so five calls give four messages: the
  // two posted ones, the paint and the quit.
  PostMessage(window_, WM_USER + 10, 1, 0);
  InvalidateRect(window_, nullptr, TRUE);
  PostMessage(window_, WM_USER + 11, 2, 0);
  InvalidateRect(window_, nullptr, TRUE);  // still one paint
  PostQuitMessage(7);
  const std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].message, WM_USER + 10u);
  EXPECT_EQ(taken[0].wParam, 1u);
  EXPECT_EQ(taken[1].message, WM_USER + 11u);
  EXPECT_EQ(taken[2].message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(taken[3].message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(taken[3].wParam, 7u);
  // One entry fewer than `taken`, because Drain stops at WM_QUIT without dispatching it.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 10, WM_USER + 11, WM_PAINT}));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "the quit message is taken once";
}

TEST_F(User, AKeysCharacterComesBeforeLaterInput) {
  // Pressed and clicked before the program looks at its queue.
  testing_hook::PressKey(window_, 'L', testing_hook::Control, "\x0c");
  testing_hook::ClickPointer(window_, 20, 20);
  MSG msg;
  // The loop is written out because Drain does not call TranslateMessage, which turns the key
  // press into WM_CHAR. By then the click is already waiting, so the character has to be placed
  // ahead of it; simply appending it would give key, click, character.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN}));
}

TEST_F(User, SendMessageCallsTheProcedureAtOnce) {
  PostMessage(window_, WM_USER + 10, 0, 0);
  // SendMessage bypasses the queue, so the message sent second is recorded first. The posted one
  // stays waiting until Drain dispatches it.
  SendMessage(window_, WM_USER + 11, 0, 0);
  EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 11});
  Drain();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 11, WM_USER + 10}));
  // A window that is gone takes nothing.
  DestroyWindow(window_);
  EXPECT_FALSE(PostMessage(window_, WM_USER + 12, 0, 0));
  EXPECT_EQ(SendMessage(window_, WM_USER + 12, 0, 0), 0);
}

TEST_F(User, UpdateWindowPaintsNowAndOnlyWhenInvalid) {
  // SetUp left the window valid, so this call must not reach the procedure. After the invalidation
  // the same call delivers WM_PAINT directly, without the queue, and the later Drain has nothing
  // to take.
  UpdateWindow(window_);
  EXPECT_TRUE(seen.empty());
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  EXPECT_EQ(seen, std::vector<UINT>{WM_PAINT});
  EXPECT_TRUE(Drain().empty()) << "BeginPaint and EndPaint validated the window";
}

TEST_F(User, AnUnvalidatedPaintComesAgainAtTheNextTurnOnly) {
  // With the flag off, this test takes messages one PeekMessage at a time; Drain would go round
  // forever on a paint that nobody validates.
  validateOnPaint = false;
  InvalidateRect(window_, nullptr, TRUE);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  DispatchMessage(&msg);
  // Still invalid: the next look at the queue finds the paint again, but a
  // message posted meanwhile goes first.
  PostMessage(window_, WM_USER + 10, 0, 0);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 10u);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  // ValidateRect with a null rectangle clears the whole invalid area without painting. That alone
  // stops further WM_PAINT messages, as the empty queue shows.
  ValidateRect(window_, nullptr);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(User, ClosingTheWindowOnTheDesktopAsksTheProcedure) {
  // The window stays until its procedure destroys it.
  qtplat::FindWindow(window_)->top->close();
  Drain();
  EXPECT_EQ(seen, std::vector<UINT>{WM_CLOSE});
  EXPECT_TRUE(IsWindow(window_));
}

// ---- Message boxes --------------------------------------------------------------

TEST_F(User, MessageBoxesGiveThePlatformsResultCodes) {
  struct Case {
    UINT style;
    std::vector<std::string> buttons;
    int click;  // the id of the button clicked, and the result
  } cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, {"OK"}, IDOK},
      {MB_OKCANCEL | MB_ICONSTOP, {"OK", "Cancel"}, IDOK},
      {MB_OKCANCEL, {"OK", "Cancel"}, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {"&Yes", "&No"}, IDYES},
      {MB_YESNO | MB_ICONQUESTION, {"&Yes", "&No"}, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {"&Yes", "&No", "Cancel"}, IDYES},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {"&Yes", "&No", "Cancel"}, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {"&Yes", "&No", "Cancel"}, IDCANCEL},
  };
  // MessageBox does not return until a button is clicked, so the callback must be set before the
  // call and must do the clicking. It copies out what can be seen only while the box is open; the
  // comparisons follow once the box has closed.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", click " << c.click);
    std::vector<std::string> buttons, texts;
    std::string title;
    // Starts as true so that the check for a disabled owner fails if the callback never runs.
    bool ownerEnabled = true;
    testing_hook::SetDialogCallback([&](HWND box) {
      buttons = testing_hook::DialogButtonTexts(box);
      texts = testing_hook::DialogStaticTexts(box);
      title = testing_hook::WindowText(box);
      ownerEnabled = IsWindowEnabled(window_);
      EXPECT_TRUE(testing_hook::ClickButton(box, c.click));
    });
    EXPECT_EQ(MessageBox(window_, "Out of memory.\nSave your drawing!", "Draftwright", c.style), c.click);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(texts, std::vector<std::string>{"Out of memory.\nSave your drawing!"});
    EXPECT_EQ(title, "Draftwright");
    EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the box is open";
    EXPECT_TRUE(IsWindowEnabled(window_));
  }
}

TEST_F(User, TheOwnerKeepsPaintingUnderAMessageBox) {
  // The starting value of -1 tells a callback that never ran apart from a box under which no paint
  // arrived, which would give 0.
  int paintsDuring = -1;
  testing_hook::SetDialogCallback([&](HWND box) {
    // Clearing inside the callback drops whatever was recorded before the box opened, so the count
    // covers just the paint asked for on the next line.
    seen.clear();
    InvalidateRect(window_, nullptr, TRUE);
    testing_hook::PumpUntilIdle();
    paintsDuring = static_cast<int>(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_PAINT)));
    testing_hook::ClickButton(box, IDOK);
  });
  MessageBox(window_, "Busy", "Draftwright", MB_OK);
  EXPECT_EQ(paintsDuring, 1);
}

// ---- Cursors ----------------------------------------------------------------------

TEST_F(User, SetCursorReturnsThePreviousOneAndTheShowCountHides) {
  EXPECT_EQ(testing_hook::CursorShapeName(window_), "cross");  // the class cursor
  const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  // SetCursor hands back the cursor it replaces. Passing that handle in again restores the class
  // cursor, and the second call in turn returns the wait cursor.
  const HCURSOR before = SetCursor(wait);
  EXPECT_EQ(testing_hook::CursorShapeName(window_), "wait");
  EXPECT_EQ(SetCursor(before), wait);
  EXPECT_EQ(testing_hook::CursorShapeName(window_), "cross");

  // ShowCursor changes a counter and returns the new count, so one step up minus 1 gives the count
  // before the test. With a start of 0 the calls return 1, then 0, -1 and -2.
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(FALSE), start - 2);
  // The cursor is hidden only while the count is below zero. The condition is there because the
  // starting count is measured, not assumed.
  if (start - 2 < 0) {
    EXPECT_EQ(testing_hook::CursorShapeName(window_), "hidden");
  }
  // Two steps up undo the two below the start, and the final pair goes one above it and back, so
  // the counter ends where it began.
  ShowCursor(TRUE);
  ShowCursor(TRUE);
  EXPECT_EQ(ShowCursor(TRUE), start + 1);
  EXPECT_EQ(ShowCursor(FALSE), start);
}

TEST_F(User, ClassCursorChangesForTheWholeClass) {
  const HCURSOR cross = LoadCursor(0, IDC_CROSS);
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  // SetClassWord returns the former value, here the cross given to the class in SetUp. Handles are
  // compared as WORD because that is the width of a class word. The visible cursor follows the
  // class without a SetCursor call.
  EXPECT_EQ(SetClassWord(window_, GCW_HCURSOR, static_cast<WORD>(arrow)), static_cast<WORD>(cross));
  EXPECT_EQ(testing_hook::CursorShapeName(window_), "arrow");
  EXPECT_EQ(GetClassWord(window_, GCW_HCURSOR), static_cast<WORD>(arrow));
  SetClassWord(window_, GCW_HCURSOR, static_cast<WORD>(cross));
  EXPECT_EQ(testing_hook::CursorShapeName(window_), "cross");
}

TEST_F(User, ClientAndScreenPointsConvertBothWays) {
  // The position of the window cancels out in the round trip, so the test holds wherever the
  // desktop placed it. The cursor calls work in screen coordinates and therefore use the converted
  // point.
  POINT p{10, 20};
  ClientToScreen(window_, &p);
  POINT back = p;
  ScreenToClient(window_, &back);
  EXPECT_EQ(back.x, 10);
  EXPECT_EQ(back.y, 20);
  ASSERT_TRUE(SetCursorPos(p.x, p.y));
  POINT at;
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, p.x);
  EXPECT_EQ(at.y, p.y);
}

// ---- Texts ---------------------------------------------------------------------------

TEST_F(User, CaptionsKeepTheirBytesAndCutsAreByBytes) {
  // The size counts the terminating zero: a buffer of 3 holds "Pl" and the zero, and the four
  // bytes of "Caf\xe9" need 5. The last row includes \x81, which has no character assigned in
  // Windows-1252 and must still come back unchanged.
  struct Case {
    const char* text;
    int size;  // of the buffer
    const char* expected;
  } cases[] = {
      {"Plan", 80, "Plan"},
      {"Plan", 3, "Pl"},
      // Windows-1252: one byte a character, each coming back as it was.
      {"Caf\xe9", 80, "Caf\xe9"},
      {"Caf\xe9", 4, "Caf"},
      {"Caf\xe9", 5, "Caf\xe9"},
      {"\x80\x81\x9f", 80, "\x80\x81\x9f"},
  };
  for (const Case& c : cases) {
    SetWindowText(window_, c.text);
    char buffer[80];
    // Filling the buffer with 'x' makes a missing terminator visible, since no stray zero byte can
    // end the string by luck.
    std::memset(buffer, 'x', sizeof buffer);
    const int copied = GetWindowText(window_, buffer, c.size);
    EXPECT_STREQ(buffer, c.expected) << c.text << " in " << c.size;
    EXPECT_EQ(copied, static_cast<int>(std::strlen(c.expected))) << c.text;
    // The length is that of the whole caption, however small the buffer was. For "Caf\xe9" it is
    // 4, where a count of UTF-8 bytes would give 5.
    EXPECT_EQ(GetWindowTextLength(window_), static_cast<int>(std::strlen(c.text))) << "counts bytes";
  }
}

// ---- Menus -------------------------------------------------------------------------------

TEST_F(User, MenuItemStatesReturnThePreviousOne) {
  HMENU menu = LoadMenu(PlatformInstance(), "DRWT");
  ASSERT_NE(menu, 0u);
  // Positions count from 0, so this is the second pop-up of the bar.
  HMENU edit = GetSubMenu(menu, 1);
  // Each call sets the new state and returns the old one, so every expectation names the state
  // left by the call before. MF_ENABLED and MF_UNCHECKED are both 0, which is why an unknown
  // command must give -1 and not 0.
  EXPECT_EQ(EnableMenuItem(edit, 204, MF_ENABLED), static_cast<int>(MF_GRAYED)) << "Paste starts grayed";
  EXPECT_EQ(EnableMenuItem(edit, 204, MF_GRAYED), static_cast<int>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(edit, 9999, MF_GRAYED), -1);
  // Items are found by command through the pop-ups of the whole bar.
  EXPECT_EQ(CheckMenuItem(menu, 503, MF_CHECKED), static_cast<int>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 503, MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 9999, MF_CHECKED), -1);
  // The menu was never attached to a window, so no window will destroy it along with itself.
  DestroyMenu(menu);
}

// ---- Help ------------------------------------------------------------------------------------

TEST_F(User, AHelpFileThatCannotBeReadIsReported) {
  std::vector<std::string> told;
  // The failure is reported in a modal box, so WinHelp returns only after the callback has clicked
  // OK. The text is copied first because the box is gone afterwards.
  testing_hook::SetDialogCallback([&told](HWND box) {
    told = testing_hook::DialogStaticTexts(box);
    testing_hook::ClickButton(box, IDOK);
  });
  EXPECT_FALSE(WinHelp(window_, "/nonexistent/drwt.hlp", HELP_INDEX, 0));
  EXPECT_EQ(told, std::vector<std::string>{"Cannot open the help file /nonexistent/drwt.hlp."});
  EXPECT_FALSE(testing_hook::HelpWindowShown());
}

TEST_F(User, HelpShowsTheFilesTitleAndQuitClosesIt) {
  fixtures::TempFolder folder("user_test_help");
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("help");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before WinHelp opens it.
  std::ofstream(path) << "<html><head><title>Plan Help</title></head><body><p>Draw a line.</p></body></html>";
  EXPECT_TRUE(WinHelp(window_, path.c_str(), HELP_INDEX, 0));
  EXPECT_TRUE(testing_hook::HelpWindowShown());
  EXPECT_EQ(testing_hook::HelpWindowTitle(), "Plan Help");
  EXPECT_NE(testing_hook::HelpWindowText().find("Draw a line."), std::string::npos);
  EXPECT_TRUE(WinHelp(window_, path.c_str(), HELP_QUIT, 0));
  EXPECT_FALSE(testing_hook::HelpWindowShown());
}

}  // namespace
