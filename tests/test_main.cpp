#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/drwt.h"
#include "commands/point_input.h"
#include "input/listing.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/types.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/test_support.h"

namespace {

constexpr int kCommonDialogGraceMs = 1500;
int commonDialogGraceMs = kCommonDialogGraceMs;
bool acceptCommonDialogs = false;

void AnswerWithOk(HWND dialog) {
  std::string joined;
  for (const std::string& text : testing_hook::DialogStaticTexts(dialog)) joined += (joined.empty() ? "" : "\n") + text;
  test_support::UnansweredDialogs().push_back(joined);
  if (!testing_hook::ClickButton(dialog, IDOK) && !testing_hook::ClickButton(dialog, IDCANCEL))
    testing_hook::ClickButton(dialog, IDNO);
}

// The common dialogs (files, colours, fonts) are Qt's own, which the dialog
// callback does not reach. One that no test answers within a moment is
// cancelled and remembered, so that a command opening it cannot hang a test.
void WatchCommonDialogs() {
  static QPointer<QDialog> watched;
  static QElapsedTimer shownFor;
  auto* poll = new QTimer(QApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      watched = nullptr;  // a dialog shown again gets its grace again
      return;
    }
    if (dialog != watched) {
      watched = dialog;
      shownFor.start();
    } else if (shownFor.elapsed() >= commonDialogGraceMs) {
      test_support::UnansweredDialogs().push_back(dialog->windowTitle().toStdString());
      if (acceptCommonDialogs)
        dialog->accept();
      else
        dialog->reject();
    }
  });
  poll->start(50);
}

}  // namespace

namespace test_support {

void CancelCommonDialogsAtOnce() { commonDialogGraceMs = 0; }

void AcceptCommonDialogsAtOnce() {
  commonDialogGraceMs = 0;
  acceptCommonDialogs = true;
}

double& PixelRatioAsked() {
  static double ratio = 1.0;
  return ratio;
}
double RequestedPixelRatio() { return PixelRatioAsked(); }

std::vector<std::string>& UnansweredDialogs() {
  static std::vector<std::string> texts;
  return texts;
}

bool StartProgram(const char* commandLine) {
  SaveFlag = 0;
  SpcMouse = nullptr;
  if (!StartApplication(PlatformInstance(), 0, commandLine, SW_SHOWNORMAL)) return false;
  PumpProgram();
  return true;
}

bool PumpProgram() { return testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

void StopProgram() {
  SaveFlag = 0;
  if (IsWindow(hMainWnd)) SendMessage(hMainWnd, WM_CLOSE, 0, 0);
  PumpProgram();
  testing_hook::ResetWindowing();
  testing_hook::SetDialogCallback(AnswerWithOk);  // the reset forgot it
  hMainWnd = 0;
  FreeMem();
}

}  // namespace test_support

namespace {

// A dialog nobody answers would wait for a user forever; each test starts
// with the default answer in place, and may set its own.
// The profile the program writes to (its list of recent drawings) and the
// state folder its recovery copies go to are the run's own, never the
// user's, and each test starts without a profile.
std::string TestProfile;

class DefaultAnswer : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!TestProfile.empty()) std::remove(TestProfile.c_str());
    test_support::UnansweredDialogs().clear();
    testing_hook::SetDialogCallback(AnswerWithOk);
    commonDialogGraceMs = kCommonDialogGraceMs;
    acceptCommonDialogs = false;
  }
  // A drawing left behind lives in the memory store, which the next start
  // of the program sets up afresh: it is discarded while its store is
  // still there.
  void OnTestEnd(const ::testing::TestInfo&) override {
    delete drawing;
    drawing = nullptr;
  }
};

}  // namespace

// The leak checker of a sanitizer build reads its suppressions (Qt's own
// allocations) from here, however the tests are started.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" DRAFTWRIGHT_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

namespace {

// --pixel-ratio=N has Qt scale the screen by N, as a high-density screen
// does, before the application starts; it is taken off the arguments.
void TakePixelRatio(int& argc, char** argv) {
  constexpr std::string_view kFlag = "--pixel-ratio=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, kFlag.size()) != kFlag) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string value(argument.substr(kFlag.size()));
    char* end = nullptr;
    const double ratio = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !(ratio >= 1.0 && ratio <= 8.0)) {
      std::fprintf(stderr, "--pixel-ratio wants a ratio from 1 to 8, not \"%s\"\n", value.c_str());
      std::exit(2);
    }
    test_support::PixelRatioAsked() = ratio;
    setenv("QT_SCALE_FACTOR", value.c_str(), 1);
  }
  argc = kept;
  argv[argc] = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TakePixelRatio(argc, argv);
  // Window tests run off screen unless told otherwise (test discovery runs
  // this program without the test environment).
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TestProfile = testing_hook::UsePrivateProfile();
  // New drawings start in the system font, as they do for a user whose
  // profile says so, unless a test sets a face of its own.
  OverrideProfileString("Draftwright", "NewDrawingFont", "");
  PlatformStart(argc, argv, ProgramResources);
  // Tests that build drawings on a stand-in window see them drawn as the
  // program does.
  ListenToModel();
  ListenToListings();
  WatchCommonDialogs();
  ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultAnswer);
  return RUN_ALL_TESTS();
}
