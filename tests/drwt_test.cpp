// The application shell: start-up, dispatch, the document's life and the
// keyboard cursor, driven through the real windowing layer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/drwt.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    static char name[] = "draftwright_tests";
    static char* argv[] = {name, nullptr};
    PlatformStart(1, argv);
    SaveFlag = 0;
    SpcMouse = nullptr;
    ASSERT_TRUE(StartApplication(PlatformInstance(), 0, "", SW_SHOWNORMAL));
    Pump();
  }
  void TearDown() override {
    testing_hook::ResetWindowing();
    hMainWnd = 0;
  }
  bool Pump() { return testing_hook::PumpUntilIdle(hMainWnd, hAccel); }
};

TEST_F(Shell, StartsWithUntitledCaption) {
  EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - UNTITLED");
}

}  // namespace
