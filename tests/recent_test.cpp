// The File menu's recent drawings: kept newest first across runs, opened
// from the menu, and dropped when their file has gone.
#include "commands/recent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/document.h"
#include "commands/file_menu.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "resources/resources.h"
#include "tests/fixtures.h"
#include "tests/test_support.h"

namespace {

class RecentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_TRUE(test_support::StartProgram());
  }
  void TearDown() override { test_support::StopProgram(); }

  std::string PathOf(const char* name) const { return folder_.File(name); }

  // Saves the drawing under a new name as Save As does after its dialog.
  void SaveAs(const char* name) {
    DwgSaveFile(hMainWnd, PathOf(name).c_str());
    ASSERT_STREQ(szFileName, PathOf(name).c_str());
  }

  // The File menu's items from the last one before Exit's separator run.
  static std::vector<std::string> FileMenu() {
    HMENU file = GetSubMenu(GetMenu(hMainWnd), 0);
    std::vector<std::string> items;
    char text[400];
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
      const bool separator = GetMenuState(file, i, MF_BYPOSITION) & MF_SEPARATOR;
      GetMenuString(file, i, text, sizeof text, MF_BYPOSITION);
      items.push_back(separator ? "-" : text);
    }
    return items;
  }

  // The items between Plot's separator and Exit.
  static std::vector<std::string> RecentItems() {
    std::vector<std::string> all = FileMenu();
    std::vector<std::string> recent;
    for (const std::string& item : all)
      if (item.size() > 1 && item[0] == '&' && item[1] >= '1' && item[1] <= '4') recent.push_back(item);
    return recent;
  }

  void Restart() {
    test_support::StopProgram();
    ASSERT_TRUE(test_support::StartProgram());
  }

  fixtures::TempFolder folder_{"draftwright-recent"};
};

TEST_F(RecentFiles, SavedAndOpenedDrawingsAreListedNewestFirstAboveExit) {
  EXPECT_TRUE(RecentItems().empty());
  const std::vector<std::string> bare = FileMenu();
  SaveAs("A.DWG");
  SaveAs("B&C.DWG");
  EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + PathOf("B&&C.DWG"), "&2 " + PathOf("A.DWG")}));
  std::vector<std::string> menu = FileMenu();
  ASSERT_GE(menu.size(), 4u);
  EXPECT_EQ(menu[menu.size() - 1], "E&xit");
  EXPECT_EQ(menu[menu.size() - 2], "-");
  EXPECT_EQ(menu.size(), bare.size() + 3);

  // Opening one again moves it to the top without listing it twice.
  SendMessage(hMainWnd, WM_COMMAND, IDM_RECENT2, 0);
  test_support::PumpProgram();
  EXPECT_STREQ(szFileName, PathOf("A.DWG").c_str());
  EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + PathOf("A.DWG"), "&2 " + PathOf("B&&C.DWG")}));
}

TEST_F(RecentFiles, OnlyTheLastFourAreKeptAndTheyOutliveTheProgram) {
  const size_t bare = FileMenu().size();
  for (const char* name : {"1.DWG", "2.DWG", "3.DWG", "4.DWG", "5.DWG"}) SaveAs(name);
  const std::vector<std::string> expected = {"&1 " + PathOf("5.DWG"), "&2 " + PathOf("4.DWG"), "&3 " + PathOf("3.DWG"),
                                             "&4 " + PathOf("2.DWG")};
  EXPECT_EQ(RecentItems(), expected);
  Restart();
  EXPECT_EQ(RecentItems(), expected);
  EXPECT_EQ(FileMenu().size(), bare + 5);  // four drawings and a separator
}

// The title Qt shows for the main window, as UTF-8.
std::string ShownTitle() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle().startsWith("Draftwright - "))
      return widget->windowTitle().toStdString();
  return {};
}

// A file's name is the file system's UTF-8; the caption, the menu and the
// messages show its letters, in the program's Windows-1252 text.
TEST_F(RecentFiles, PathsShowTheirLettersBeyondAscii) {
  const struct {
    const char* name;   // on the disk, UTF-8
    const char* shown;  // Windows-1252
    const char* title;  // as the window shows it, UTF-8
  } cases[] = {
      {"B\xC3\xBCro.DWG", "B\xFCro.DWG", "B\xC3\xBCro.DWG"},
      {"Preis \xE2\x82\xAC.DWG", "Preis \x80.DWG", "Preis \xE2\x82\xAC.DWG"},
      // Letters Windows-1252 lacks: the name still shows, with '?' for them.
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA.DWG",
       "?\xF3"
       "d?.DWG",
       "?\xC3\xB3"
       "d?.DWG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SaveAs(c.name);
    test_support::PumpProgram();
    const std::string shown = PathOf(c.shown);  // the folder is ASCII
    EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + shown);
    EXPECT_EQ(ShownTitle(), "Draftwright - " + PathOf(c.title));
    ASSERT_FALSE(RecentItems().empty());
    EXPECT_EQ(RecentItems()[0], "&1 " + shown);
    // The message for a file that has gone names it as the menu does.
    SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0);
    test_support::PumpProgram();
    ASSERT_EQ(std::remove(PathOf(c.name).c_str()), 0);
    test_support::UnansweredDialogs().clear();
    SendMessage(hMainWnd, WM_COMMAND, IDM_RECENT1, 0);
    test_support::PumpProgram();
    EXPECT_EQ(test_support::UnansweredDialogs(), std::vector<std::string>{"Cannot open file " + shown});
  }
}

TEST_F(RecentFiles, AFileThatHasGoneIsReportedAndDropped) {
  SaveAs("KEEP.DWG");
  SaveAs("GONE.DWG");
  SendMessage(hMainWnd, WM_COMMAND, IDM_NEW, 0);
  test_support::PumpProgram();
  ASSERT_EQ(std::remove(PathOf("GONE.DWG").c_str()), 0);
  Restart();
  SendMessage(hMainWnd, WM_COMMAND, IDM_RECENT1, 0);
  test_support::PumpProgram();
  ASSERT_EQ(test_support::UnansweredDialogs().size(), 1u);
  EXPECT_NE(test_support::UnansweredDialogs()[0].find("Cannot open file " + PathOf("GONE.DWG")), std::string::npos);
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + PathOf("KEEP.DWG")}));
  Restart();
  EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + PathOf("KEEP.DWG")}));
}

}  // namespace

namespace {

TEST_F(RecentFiles, DrawingsReadWithTheWindowHiddenAreNotListed) {
  // As the batch plot and conversion work: in a window never shown.
  ShowWindow(hMainWnd, SW_HIDE);
  SaveAs("BATCH.DWG");
  ShowWindow(hMainWnd, SW_SHOWNORMAL);
  EXPECT_TRUE(RecentItems().empty());
}

}  // namespace
