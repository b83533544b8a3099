// For tests that drive commands: the dialogs the commands open are answered
// in the order they open, from a queue the test fills; message boxes titled
// with the program's name are recorded and closed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "platform/testing.h"
#include "platform/user.h"

class DialogAnswering {
 protected:
  void Answer(HWND dialog) {
    if (testing_hook::WindowText(dialog) == szCaption) {
      for (const std::string& text : testing_hook::DialogStaticTexts(dialog)) messages_.push_back(text);
      testing_hook::ClickButton(dialog, IDOK);
      return;
    }
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected dialog \"" << testing_hook::WindowText(dialog) << "\"";
      testing_hook::ClickButton(dialog, IDCANCEL);
      return;
    }
    auto answer = answers_.front();
    answers_.pop_front();
    answer(dialog);
  }

  std::deque<std::function<void(HWND)>> answers_;
  std::vector<std::string> messages_;
};
