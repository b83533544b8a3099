#include <gtest/gtest.h>

#include <cstdlib>

#include "app/drwt.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/types.h"
#include "platform/user.h"
#include "tests/test_support.h"

namespace {

void AnswerWithOk(HWND dialog) {
  std::string joined;
  for (const std::string& text : testing_hook::DialogStaticTexts(dialog)) joined += (joined.empty() ? "" : "\n") + text;
  test_support::UnansweredDialogs().push_back(joined);
  if (!testing_hook::ClickButton(dialog, IDOK)) testing_hook::ClickButton(dialog, IDCANCEL);
}

}  // namespace

namespace test_support {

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
class DefaultAnswer : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    test_support::UnansweredDialogs().clear();
    testing_hook::SetDialogCallback(AnswerWithOk);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Window tests run off screen unless told otherwise (test discovery runs
  // this program without the test environment).
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlatformStart(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultAnswer);
  return RUN_ALL_TESTS();
}
