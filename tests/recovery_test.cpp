// Recovery copies: when they are written and what they hold, that they
// leave the drawing alone, when they go, and the offer at the next start,
// down to a process killed after its edits.
#include "commands/recovery.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "commands/document.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/session.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using file_bytes::Get;
using file_bytes::Put;
using Clock = std::chrono::steady_clock;

Clock::time_point FakeNow;
Clock::time_point FakeClock() { return FakeNow; }

// A process id that no process has: a child that has ended.
long GoneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// The questions the program asked, each answered in turn from answers (the
// last one for the rest).
struct Answers {
  std::vector<int> buttons;
  std::vector<std::string> asked;
};
Answers* Current = nullptr;

void AnswerInTurn(HWND box) {
  std::string joined;
  for (const std::string& text : testing_hook::DialogStaticTexts(box)) joined += text;
  const size_t n = Current->asked.size();
  Current->asked.push_back(joined);
  const int button = Current->buttons[std::min(n, Current->buttons.size() - 1)];
  if (!testing_hook::ClickButton(box, button)) testing_hook::ClickButton(box, IDOK);
}

class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ignored;
    fs::remove_all(RecoveryFolder(), ignored);
    FakeNow = Clock::now();
    SetRecoveryClock(FakeClock);
  }
  void TearDown() override {
    test_support::StopProgram();
    SetRecoveryClock(nullptr);
    Current = nullptr;
    std::error_code ignored;
    fs::remove_all(RecoveryFolder(), ignored);
  }

  // Starts the program answering its questions with buttons in turn.
  void Start(std::vector<int> buttons = {IDOK}) {
    answers_ = Answers{std::move(buttons), {}};
    Current = &answers_;
    testing_hook::SetDialogCallback(AnswerInTurn);
    ASSERT_TRUE(test_support::StartProgram());
    testing_hook::SetDialogCallback(AnswerInTurn);
  }
  static void Pump() { test_support::PumpProgram(); }
  // One change as a command step makes it, looked at by the idle procedure.
  static void Change(int i) {
    SaveFlag = 1;
    ASSERT_EQ(drawing->AddLine(0, 0, 0, i, 0, 0, i + 10, i + 5), 1);
    Pump();
  }
  static bool CopyExists() { return fs::exists(RecoveryCopyPath()); }
  static std::vector<std::string> Copies() { return file_bytes::Entries(RecoveryFolder()); }
  // What Save would write of the drawing open now, without touching it.
  std::string AsSaved() {
    double xmin, ymin, xmax, ymax, kept[4];
    GetWorldWindow(&xmin, &ymin, &xmax, &ymax);
    drawing->GetWindow(&kept[0], &kept[1], &kept[2], &kept[3]);
    drawing->SetWindow(xmin, ymin, xmax, ymax);
    const std::string path = folder_.File("AS-SAVED.DWG");
    EXPECT_EQ(DwgWrite(hMainWnd, path.c_str(), drawing), 1);
    drawing->SetWindow(kept[0], kept[1], kept[2], kept[3]);
    return Get(path);
  }
  // A copy as a process that is gone left it, of the drawing named name.
  std::string LeaveCopy(const std::string& name, const std::string& bytes) {
    fs::create_directories(RecoveryFolder());
    const std::string stem =
        RecoveryFolder() + "/" + fs::path(name).filename().string() + "." + std::to_string(GoneProcess());
    Put(stem + ".DWG", bytes);
    Put(stem + ".path", name);
    return stem + ".DWG";
  }

  fixtures::TempFolder folder_{"recovery_test"};
  Answers answers_;
};

// The copy comes after the set number of changes, or after the set minutes
// with unsaved changes, whichever is first; 0 turns either off.
TEST_F(RecoveryTest, CopyIsWrittenAfterTheChangesOrTheMinutesSet) {
  struct Case {
    const char* what;
    RecoveryPolicy policy;
    int changes;
    int minutesLater;
    bool written;
  };
  const Case cases[] = {
      {"fewer changes than set", {0, 5}, 4, 0, false},
      {"as many changes as set", {0, 5}, 5, 0, true},
      {"one change, not long enough", {2, 20}, 1, 1, false},
      {"one change, the minutes past", {2, 20}, 1, 2, true},
      {"both off", {0, 0}, 50, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecoveryPolicy(c.policy);
    Start();
    for (int i = 0; i < c.changes; ++i) Change(i);
    FakeNow += std::chrono::minutes(c.minutesLater);
    SendMessage(hMainWnd, WM_TIMER, 0, 0);
    Pump();
    EXPECT_EQ(CopyExists(), c.written);
    if (c.written) {
      EXPECT_EQ(Get(RecoveryCopyPath()), AsSaved());
    }
    test_support::StopProgram();
  }
}

// The copy goes to the state folder only: the drawing's own file, SaveFlag,
// the undo steps, the drawing's stored window and the view are as before.
TEST_F(RecoveryTest, CopyLeavesTheDrawingItsFileAndTheViewAlone) {
  SetRecoveryPolicy({0, 3});
  Start();
  const std::string path = folder_.File("PLAN.DWG");
  ASSERT_EQ(DwgWrite(hMainWnd, path.c_str(), drawing), 1);
  const std::string file = Get(path);
  std::strcpy(szFileName, path.c_str());
  SetWorldWindow(-20, -20, 80, 80);
  double view[4], stored[4];
  GetWorldWindow(&view[0], &view[1], &view[2], &view[3]);
  drawing->GetWindow(&stored[0], &stored[1], &stored[2], &stored[3]);
  for (int i = 0; i < 3; ++i) Change(i);

  ASSERT_TRUE(CopyExists());
  EXPECT_EQ(fs::path(RecoveryCopyPath()).filename().string(),
            "PLAN.DWG." + std::to_string(CurrentProcessId()) + ".DWG");
  EXPECT_EQ(Get(path), file);
  EXPECT_EQ(SaveFlag, 1);
  EXPECT_EQ(drawing->UndoAvail(), 1);
  ASSERT_EQ(drawing->Undo(), 1);
  ASSERT_EQ(drawing->Undo(), 1);
  ASSERT_EQ(drawing->Undo(), 1);
  EXPECT_EQ(drawing->UndoAvail(), 0) << "three steps, no more";
  double after[4], storedAfter[4];
  GetWorldWindow(&after[0], &after[1], &after[2], &after[3]);
  drawing->GetWindow(&storedAfter[0], &storedAfter[1], &storedAfter[2], &storedAfter[3]);
  EXPECT_EQ(std::vector<double>(after, after + 4), std::vector<double>(view, view + 4));
  EXPECT_EQ(std::vector<double>(storedAfter, storedAfter + 4), std::vector<double>(stored, stored + 4));
  EXPECT_TRUE(test_support::UnansweredDialogs().empty());
}

// A change made while a copy is being written part by part starts the copy
// again, so that it holds the drawing as it is at the end.
TEST_F(RecoveryTest, ChangeDuringTheWriteStartsTheCopyAgain) {
  SetRecoveryPolicy({0, 1});
  Start();
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(drawing->AddPoint(0, 0, i, i, 1, 1), 1);
  SaveFlag = 1;
  FakeNow -= std::chrono::hours(1);  // every part's time is up at once
  EXPECT_EQ(RecoveryIdle(), TRUE) << "starts the copy";
  EXPECT_EQ(RecoveryIdle(), TRUE) << "writes a part";
  ASSERT_FALSE(CopyExists()) << "20,000 elements take more than one part";
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 7, 7), 1);
  Pump();
  ASSERT_TRUE(CopyExists());
  EXPECT_EQ(Get(RecoveryCopyPath()), AsSaved());
}

// New, Open, Save and a normal exit each remove the copy.
TEST_F(RecoveryTest, NewOpenSaveAndExitRemoveTheCopy) {
  const std::string path = folder_.File("PLAN.DWG");
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"New", [] { SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0); }},
      {"Open", [&] { DwgOpenFile(hMainWnd, path.c_str(), 1); }},
      {"Save", [&] { DwgSaveFile(hMainWnd, path.c_str()); }},
      {"exit", [] { SendMessage(hMainWnd, WM_CLOSE, 0, 0); }},
  };
  SetRecoveryPolicy({0, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start({IDNO});  // "Save current drawing?" No
    ASSERT_EQ(DwgWrite(hMainWnd, path.c_str(), drawing), 1);
    Change(1);
    ASSERT_TRUE(CopyExists());
    c.act();
    Pump();
    EXPECT_EQ(Copies(), std::vector<std::string>{});
    test_support::StopProgram();
  }
}

// The start offers the copy a gone process left; Yes opens it as an unsaved
// drawing named as its original, which Save then writes. The copy becomes
// this process's own until then.
TEST_F(RecoveryTest, CopyLeftIsOfferedAndOpensAsTheUnsavedOriginal) {
  const std::string original = folder_.File("PLAN.DWG");
  Start();
  ASSERT_EQ(drawing->AddCircle(0, 0, 5, 5, 0, 0, 3), 1);
  const std::string edited = AsSaved();
  test_support::StopProgram();
  Put(original, "the drawing as last saved");
  const std::string copy = LeaveCopy(original, edited);

  Start({IDYES});
  ASSERT_EQ(answers_.asked.size(), 1u);
  EXPECT_EQ(answers_.asked[0].rfind("Draftwright did not close normally. Recover " + original + " from ", 0), 0u)
      << answers_.asked[0];
  EXPECT_STREQ(szFileName, original.c_str());
  EXPECT_EQ(SaveFlag, 1);
  EXPECT_EQ(drawing->GetCurrFigure()->NumElements(), 1);
  EXPECT_EQ(Get(original), "the drawing as last saved");
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(CopyExists()) << "taken over by this process";

  SendMessage(hMainWnd, WM_COMMAND, IDM_SAVE, 0);
  EXPECT_EQ(Get(original).size(), edited.size());
  EXPECT_EQ(Copies(), std::vector<std::string>{});
}

// No keeps the copy for the next start unless the second question has it
// deleted; a copy of a process still running is not offered.
TEST_F(RecoveryTest, CopyDeclinedIsKeptOrDeletedAsTheSecondAnswerSays) {
  Start();
  const std::string bytes = AsSaved();
  test_support::StopProgram();
  struct Case {
    int second;
    bool kept;
  };
  for (const Case c : {Case{IDNO, true}, Case{IDYES, false}}) {
    const std::string copy = LeaveCopy(folder_.File("A.DWG"), bytes);
    Start({IDNO, c.second});
    ASSERT_EQ(answers_.asked.size(), 2u);
    EXPECT_EQ(answers_.asked[1], "Delete the recovery copy of " + folder_.File("A.DWG") + "?");
    EXPECT_EQ(fs::exists(copy), c.kept);
    EXPECT_STREQ(szFileName, "UNTITLED");
    test_support::StopProgram();
    fs::remove_all(RecoveryFolder());
  }
  fs::create_directories(RecoveryFolder());
  Put(RecoveryFolder() + "/B.DWG." + std::to_string(getppid()) + ".DWG", bytes);
  Start({IDYES});
  EXPECT_TRUE(answers_.asked.empty()) << "another running copy's";
}

// A copy that cannot be read is reported and set aside, never deleted, and
// not offered again.
TEST_F(RecoveryTest, UnreadableCopyIsReportedAndKeptAside) {
  const std::string copy = LeaveCopy(folder_.File("BROKEN.DWG"), "no drawing at all");
  Start({IDYES});
  const std::string aside = RecoveryFolder() + "/unreadable/" + fs::path(copy).filename().string();
  ASSERT_EQ(answers_.asked.size(), 3u);
  EXPECT_EQ(answers_.asked[1], copy + " is not a Draftwright drawing.");
  EXPECT_EQ(answers_.asked[2], "The recovery copy could not be read. It is kept as " + aside + ".");
  EXPECT_EQ(Get(aside), "no drawing at all");
  EXPECT_STREQ(szFileName, "UNTITLED");
  test_support::StopProgram();
  Start({IDYES});
  EXPECT_TRUE(answers_.asked.empty());
}

// The child of the test below: makes its edits, writes what Save would
// write of them beside the copy, and waits to be killed once the copy is
// written.
TEST(RecoveryChild, EditsThenWaitsToBeKilled) {
  const char* ready = std::getenv("RECOVERY_CHILD_READY");
  if (!ready) GTEST_SKIP() << "run by RecoveryTest.KilledProcessLeavesACopyTheNextStartOpensToTheEdits";
  // The copy goes where the parent looks for it, not to the child's own
  // private folder.
  setenv("XDG_STATE_HOME", std::getenv("RECOVERY_CHILD_STATE_HOME"), 1);
  SetRecoveryPolicy({0, 4});
  ASSERT_TRUE(test_support::StartProgram());
  std::strcpy(szFileName, std::getenv("RECOVERY_CHILD_DRAWING"));
  SaveFlag = 1;
  drawing->AddLine(0, 0, 0, 0, 0, 0, 100, 50);
  test_support::PumpProgram();
  drawing->AddText(0, 0, 10, 10, -1, 0.2, 0, 0, 0, "kept across a crash");
  test_support::PumpProgram();
  drawing->AddArc(0, 0, 50, 50, 0, 0, 0, 1.5, 20);
  test_support::PumpProgram();
  Location c1(-1, -1), c2(200, 200);
  drawing->SelectElement(&c1, &c2);
  drawing->MoveSelection(5, 5);
  test_support::PumpProgram();
  ASSERT_TRUE(fs::exists(RecoveryCopyPath()));
  double w[4];
  GetWorldWindow(&w[0], &w[1], &w[2], &w[3]);
  drawing->SetWindow(w[0], w[1], w[2], w[3]);
  ASSERT_EQ(DwgWrite(hMainWnd, (std::string(ready) + ".DWG").c_str(), drawing), 1);
  Put(ready, "ready");
  for (;;) pause();
}

TEST_F(RecoveryTest, KilledProcessLeavesACopyTheNextStartOpensToTheEdits) {
  const std::string original = folder_.File("PLAN.DWG"), ready = folder_.File("ready");
  Put(original, "the drawing as last saved");
  const pid_t child = fork();
  if (child == 0) {
    setenv("RECOVERY_CHILD_READY", ready.c_str(), 1);
    setenv("RECOVERY_CHILD_DRAWING", original.c_str(), 1);
    setenv("RECOVERY_CHILD_STATE_HOME", std::getenv("XDG_STATE_HOME"), 1);
    execl("/proc/self/exe", "recovery_child", "--gtest_filter=RecoveryChild.EditsThenWaitsToBeKilled", nullptr);
    _exit(127);
  }
  // The child needs a second or two to start; it is waited for by the file
  // it writes, or its end.
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 6000 && !fs::exists(ready) && !ended; ++i) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(10000);
  }
  ASSERT_FALSE(ended) << "the child ended with status " << status;
  ASSERT_TRUE(fs::exists(ready));
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  Start({IDYES});
  ASSERT_EQ(answers_.asked.size(), 1u);
  EXPECT_STREQ(szFileName, original.c_str());
  EXPECT_EQ(SaveFlag, 1);
  const std::string recovered = folder_.File("RECOVERED.DWG");
  ASSERT_EQ(DwgWrite(hMainWnd, recovered.c_str(), drawing), 1);
  EXPECT_EQ(Get(recovered), Get(ready + ".DWG"));
  EXPECT_EQ(Get(original), "the drawing as last saved");
}

}  // namespace
