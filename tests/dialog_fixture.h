// The program's main window for tests that open its dialogs, and a way to
// answer the next dialog through its controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/drwt.h"
#include "commands/point_input.h"
#include "input/num_fmt.h"
#include "model/attributes.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "tests/test_support.h"

class ProgramWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    savedChar_ = sDecChar;
    savedDigits_ = iDecDigits;
    ASSERT_TRUE(test_support::StartProgram());
  }
  void TearDown() override {
    test_support::StopProgram();
    SpcMouse = nullptr;
    sDecChar = savedChar_;
    iDecDigits = savedDigits_;
  }
  void Pump() { testing_hook::PumpUntilIdle(hMainWnd, hAccel); }
  void UseNumbers(char separator, int digits) {
    sDecChar = separator;
    iDecDigits = digits;
  }
  UINT Main() const { return hMainWnd; }

  // The next dialog is answered by answer; opened tells whether one came.
  void Answer(std::function<void(HWND)> answer) {
    opened_ = 0;
    testing_hook::SetDialogCallback([this, answer](HWND dialog) {
      ++opened_;
      answer(dialog);
    });
  }
  int Opened() const { return opened_; }

  // Saves what the dialog looks like for a person to check.
  static void Screenshot(HWND dialog, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(DRAFTWRIGHT_TEST_OUTPUT) / "dialogs";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(testing_hook::SaveScreenshot(dialog, path)) << name;
    std::printf("[ screenshot ] %s\n", path.c_str());
  }

 private:
  char savedChar_ = '.';
  int savedDigits_ = 3;
  int opened_ = 0;
};
