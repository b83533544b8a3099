// For tests that drive the program's commands as a user does: menu
// commands, the pointer at world points, and the dialogs the commands open,
// answered in the order they open from a queue the test fills. Message
// boxes titled with the program's name are recorded and closed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "model/attributes.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "tests/fixtures.h"

class CommandDriver {
 protected:
  bool Pump() { return testing_hook::PumpUntilIdle(hMainWnd, hAccel); }
  void Command(UINT id) {
    SendMessage(hMainWnd, WM_COMMAND, id, 0);
    Pump();
  }

  // The client pixel of a world point.
  POINT Pixel(double x, double y) { return fixtures::WorldToClient(x, y); }
  void Move(double x, double y) {
    POINT p = Pixel(x, y);
    testing_hook::MovePointer(hMainWnd, p.x, p.y);
    Pump();
  }
  void Click(double x, double y) {
    POINT p = Pixel(x, y);
    testing_hook::ClickPointer(hMainWnd, p.x, p.y);
    Pump();
  }
  void MoveAndClick(double x, double y) {
    Move(x, y);
    Click(x, y);
  }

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
