// The common dialogs, answered through their own controls.
#include "platform/commdlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/drwt.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "commands/options_menu.h"
#include "files/dwg_file.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/print.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/fixtures.h"
#include "tests/scoped_profile.h"
#include "tests/test_support.h"

namespace {

// How long a wait for a dialog or a folder listing may take before the test
// gives up: generous, since a loaded machine (the sanitizer build beside
// other jobs) can take seconds to list a folder.
constexpr int kPatienceMs = 60000;

// Waits, running events, until the condition holds; false after kPatienceMs,
// which the caller asserts, so that a test stops where it waited in vain.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition) {
  // The condition is tested before any event runs, so one that already holds returns at once. The
  // time limit is looked at only after a failed test, so a condition that comes true late still
  // counts.
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > kPatienceMs) return false;
    // The events run here include timers, so other answers armed with WhenShown can fire inside
    // this wait. This is also what lets a dialog fill its list while a test's own callback is
    // still running.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Gives the innermost modal widget if it is of the kind asked for and visible, else null. The
// match takes in derived classes: asking for QDialog, as the font tests do, would also take a
// message box or a file dialog.
template <class Dialog>
Dialog* ShownDialog() {
  auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The answers still waiting for their dialog.
std::vector<QPointer<QTimer>>& Polls() {
  // One list for the whole process, shared by WhenShown, DropPolls and TearDown. A QPointer turns
  // null when its timer is deleted, so answers already given can stay in the list without
  // dangling.
  static std::vector<QPointer<QTimer>> polls;
  return polls;
}

// Runs answer on the modal dialog of the given kind once it shows: call it
// before whatever opens the dialog. The check runs from a timer and never
// waits itself, so it cannot hold up the dialog it waits for. A dialog still
// open kPatienceMs after the answer is cancelled, so that a test fails instead
// of hanging.
template <class Dialog>
void WhenShown(std::function<void(Dialog*)> answer) {
  auto* poll = new QTimer;
  QElapsedTimer clock;
  clock.start();
  Polls().push_back(poll);
  // The clock is captured as a started copy, so it keeps measuring from the call of WhenShown and
  // not from the first tick. The answer is copied too, but what it captured by reference must
  // still live when the dialog shows.
  QObject::connect(poll, &QTimer::timeout, [poll, clock, answer] {
    QPointer<Dialog> dialog = ShownDialog<Dialog>();
    // Until the patience runs out a missing dialog just means another look at the next tick. After
    // that the code goes on with a null dialog, to end the poll and report it.
    if (!dialog && clock.elapsed() < kPatienceMs) return;
    // Stopped before the answer runs: an answer may run events itself, through WaitFor or a nested
    // message box, and a timer still going would then answer the same dialog a second time. The
    // deletion is put off because this lambda belongs to the timer and is still running.
    poll->stop();
    poll->deleteLater();
    if (!dialog) {
      ADD_FAILURE() << "the dialog did not show";
      return;
    }
    answer(dialog);
    // The watch starts only once the answer has returned, so the time an answer spends waiting
    // does not count. The QPointer is null if the dialog has been destroyed meanwhile, and then
    // nothing happens.
    QTimer::singleShot(kPatienceMs, [dialog] {
      if (dialog && dialog->isVisible()) {
        ADD_FAILURE() << "a dialog was left open";
        dialog->reject();
      }
    });
  });
  // The first look comes from the event loop, which is usually the dialog's own modal loop. That
  // is why the answer can be armed before a call that blocks until the dialog closes.
  poll->start(10);
}

// Drops the answers still waiting, for a test that expects no dialog.
void DropPolls() {
  // Emptying the list is what keeps TearDown from reporting these answers as dialogs that failed
  // to show.
  for (QPointer<QTimer>& poll : Polls())
    if (poll) poll->deleteLater();
  Polls().clear();
}

// An answer whose dialog never came must not answer the next test's.
class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A poll that has answered is stopped or already deleted, and is passed over. One still active
    // means that the code under test never opened the dialog the test armed an answer for, which
    // is a failure even if every other check held.
    for (QPointer<QTimer>& poll : Polls()) {
      if (!poll || !poll->isActive()) continue;
      ADD_FAILURE() << "an awaited dialog did not show";
      poll->stop();
      poll->deleteLater();
    }
    Polls().clear();
  }
};

// Sends real key events, so the widget goes through its own input handling, with validators and
// the signals for edited text, which setText would not raise. The key code is 0 because a line
// edit inserts the text of the event. sendEvent is synchronous: the text is in place on return.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// The old text is deleted on its own and not just typed over, since an empty new text sends no
// keys at all and would leave the old one standing. The test of usable font sizes relies on this
// for its empty case.
void ReplaceText(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(edit, &del);
  Type(edit, text);
}

// Null for a missing box as well as for a button the box does not have. Callers use the second
// case to tell an Open dialog from a Save dialog.
QPushButton* Button(QDialogButtonBox* box, QDialogButtonBox::StandardButton which) {
  return box ? box->button(which) : nullptr;
}

// Takes the first button box found below the dialog, which does for the colour and font dialogs.
// The file dialog's box is looked up by its object name instead.
QPushButton* ButtonOf(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  return Button(dialog->findChild<QDialogButtonBox*>(), which);
}

// Answers the message box that the next action opens with the given
// button, noting its text.
void AnswerMessageBox(QMessageBox::StandardButton which, QString* text) {
  // The string behind text is written when the box shows, so it must outlive the action that opens
  // the box. A null pointer means that the text is not wanted.
  WhenShown<QMessageBox>([which, text](QMessageBox* box) {
    if (text) *text = box->text();
    QAbstractButton* button = box->button(which);
    if (!button) {
      ADD_FAILURE() << "the message box has no such button: " << box->text().toStdString();
      // Without a button to press the box would hold its modal loop open, so it is rejected and
      // the failure already noted stands.
      box->reject();
      return;
    }
    button->click();
  });
}

// ---- Open and save ----

constexpr char Filter[] = "Drawing File (*.DWG)\0*.DWG\0All Files (*.*)\0*.*\0";

// Each test gets a folder of its own with five small files, and a buffer that serves as both input
// and output of the dialog call: a path to propose before it, the chosen path after it. Record
// ties the buffer to the request, and the static helpers work the dialog's controls from inside a
// WhenShown answer.
class FileDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    // The extension comes in three spellings of upper and lower case, and notes.txt is there to be
    // left out by the drawing filter. Tests that type a name depend on which of these exist, since
    // an existing one brings up the overwrite question when saving.
    for (const char* name : {"SITE.DWG", "lower.dwg", "Mixed.Dwg", "notes.txt", "OLD.DWG"})
      std::ofstream(dir_ + "/" + name) << "x";
  }
  void TearDown() override { DialogTest::TearDown(); }

  OPENFILENAME Record(DWORD flags, const char* defExt) {
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = Filter;
    // Filter pairs are counted from 1, so this picks the drawings and not all files.
    ofn.nFilterIndex = 1;
    // The record points into the fixture, so the result lands in file_ and a test can compare it
    // after the call. Only one request can use the buffer at a time.
    ofn.lpstrFile = file_;
    // One less than the 257 bytes of the buffer. The test of long paths lowers it further after
    // calling Record.
    ofn.nMaxFile = 256;
    ofn.Flags = flags;
    ofn.lpstrDefExt = defExt;
    return ofn;
  }

  // The names the dialog lists in its folder, once it has read them.
  static QStringList Listed(QFileDialog* dialog) {
    // The view, the name field and the button box are found by the object names that Qt gives
    // them, so these helpers work on Qt's own file dialog and not on a native one of the platform.
    auto* view = dialog->findChild<QAbstractItemView*>("listView");
    QStringList names;
    EXPECT_TRUE(WaitFor([&] {
      // The folder is read in the background, so each try starts from an empty list. Otherwise
      // names seen in an earlier try would be counted again and could reach three too early.
      names.clear();
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
      return names.size() >= 3;
    })) << "the file dialog did not list the files of its folder";
    // QString compares by character code, so capitals sort before small letters and "lower.dwg"
    // comes after "SITE.DWG". Expected lists must be written in that order.
    names.sort();
    return names;
  }

  // Types a name once the dialog has read its folder (which selects the
  // proposed name again).
  static void Enter(QFileDialog* dialog, const QString& name) {
    Listed(dialog);
    // Lets the late selection of the proposed name happen now, since coming in the middle of the
    // typing it would make the next key replace what was typed so far.
    QApplication::processEvents();
    ReplaceText(dialog->findChild<QLineEdit*>("fileNameEdit"), name);
  }
  // The Open or Save button.
  static QPushButton* AcceptButton(QFileDialog* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    return Button(box, QDialogButtonBox::Open) ? Button(box, QDialogButtonBox::Open)
                                               : Button(box, QDialogButtonBox::Save);
  }
  // A click on a disabled button does nothing, so this may be called while Open is greyed out, as
  // the test of a missing file does on purpose.
  static void Accept(QFileDialog* dialog) { AcceptButton(dialog)->click(); }
  // The open dialog offers Open once it has found the typed file, which on
  // a loaded machine may take a while: pressed then, as a user would.
  static void AcceptOffered(QFileDialog* dialog) {
    // The assertion leaves only this helper, not the test. The dialog then stays open until the
    // watch in WhenShown rejects it.
    ASSERT_TRUE(WaitFor([&] { return AcceptButton(dialog)->isEnabled(); }))
        << "the file dialog did not offer Open for the typed file";
    Accept(dialog);
  }
  static void Cancel(QFileDialog* dialog) {
    Button(dialog->findChild<QDialogButtonBox*>("buttonBox"), QDialogButtonBox::Cancel)->click();
  }

  fixtures::TempFolder folder_{"commdlg_test"};
  std::string dir_;
  char file_[257] = "";
};

constexpr DWORD OpenFlags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD SaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE;

TEST_F(FileDialogTest, OpenOffersDrawingsFirstInAnyLetterCase) {
  // The slash at the end gives the dialog a folder to start in and no file name to propose.
  std::snprintf(file_, sizeof file_, "%s/", dir_.c_str());
  OPENFILENAME ofn = Record(OpenFlags, nullptr);
  QStringList filters, listed;
  // Capturing by reference works here because the call that opens the dialog returns only after
  // the dialog has closed, while these locals still live.
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    EXPECT_EQ(dialog->selectedNameFilter(), "Drawing File (*.DWG)");
    listed = Listed(dialog);
    Enter(dialog, "lower.dwg");
    AcceptOffered(dialog);
  });
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(filters, QStringList({"Drawing File (*.DWG)", "All Files (*.*)"}));
  // All three spellings of the extension pass the "*.DWG" pattern, and notes.txt does not.
  EXPECT_EQ(listed, QStringList({"Mixed.Dwg", "OLD.DWG", "SITE.DWG", "lower.dwg"}));
  EXPECT_EQ(std::string(file_), dir_ + "/lower.dwg");
  EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, OpenAcceptsOnlyAFileThatExists) {
  std::snprintf(file_, sizeof file_, "%s/", dir_.c_str());
  OPENFILENAME ofn = Record(OpenFlags, nullptr);
  bool offered = true, stayedOpen = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    Enter(dialog, "MISSING.DWG");
    // Read before the click, so that it tells what the dialog offered for the typed name and not
    // what it did afterwards.
    offered = Button(dialog->findChild<QDialogButtonBox*>("buttonBox"), QDialogButtonBox::Open)->isEnabled();
    Accept(dialog);
    // A dialog about to close gets the chance to do so before its visibility is read.
    QApplication::processEvents();
    stayedOpen = dialog->isVisible();
    Cancel(dialog);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_FALSE(offered) << "Open is not offered for a file that does not exist";
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(std::string(file_), dir_ + "/") << "a cancelled dialog leaves the buffer alone";
}

TEST_F(FileDialogTest, SaveAsProposesTheCurrentNameAndAddsTheExtension) {
  struct Case {
    const char* typed;
    const char* saved;
  };
  // A bare name gets the default extension, and a name that has one keeps it in the case typed.
  // None of the three results is in the folder, so no overwrite question comes up that would need
  // an answer.
  const Case cases[] = {{"PLAN", "PLAN.DWG"}, {"other.dwg", "other.dwg"}, {"NEW.DWG", "NEW.DWG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Filled again in each round, because the call before has put its own result into the buffer.
    std::snprintf(file_, sizeof file_, "%s/OLD.DWG", dir_.c_str());
    OPENFILENAME ofn = Record(SaveFlags, "DWG");
    QString proposed, folder;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      // The proposal and the folder must be read first, since Enter replaces the name.
      proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      folder = dialog->directory().absolutePath();
      Enter(dialog, c.typed);
      Accept(dialog);
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(proposed, "OLD.DWG");
    EXPECT_EQ(folder.toStdString(), dir_);
    EXPECT_EQ(std::string(file_), dir_ + "/" + c.saved);
  }
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFile) {
  std::snprintf(file_, sizeof file_, "%s/OLD.DWG", dir_.c_str());
  OPENFILENAME ofn = Record(SaveFlags, "DWG");
  QString question;
  bool openAfterNo = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    Enter(dialog, "SITE");  // SITE.DWG exists
    // Armed before the click, because the click does not return until the question has been
    // answered. The question must name SITE.DWG though only "SITE" was typed, so the extension is
    // added before the check for an existing file.
    AnswerMessageBox(QMessageBox::No, &question);
    Accept(dialog);
    // Accept has returned, so the question is closed by now. A dialog still visible shows that No
    // led back to it instead of ending it.
    openAfterNo = dialog->isVisible();
    AnswerMessageBox(QMessageBox::Yes, nullptr);
    Accept(dialog);
  });
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_TRUE(question.contains("SITE.DWG")) << question.toStdString();
  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ(std::string(file_), dir_ + "/SITE.DWG");
}

TEST_F(FileDialogTest, SaveAsRefusesAFolderThatDoesNotExist) {
  std::snprintf(file_, sizeof file_, "%s/OLD.DWG", dir_.c_str());
  OPENFILENAME ofn = Record(SaveFlags, "DWG");
  QString warning;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    // An absolute path typed as the name overrides the dialog's folder, and its "nowhere" part
    // does not exist.
    Enter(dialog, QString::fromStdString(dir_) + "/nowhere/PLAN");
    AnswerMessageBox(QMessageBox::Ok, &warning);
    Accept(dialog);
    // The warning leads back to the dialog, which has to be cancelled for the call to return.
    // Hence the false result and the buffer left as it was.
    Cancel(dialog);
  });
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_TRUE(warning.contains("nowhere")) << warning.toStdString();
  EXPECT_EQ(std::string(file_), dir_ + "/OLD.DWG");
}

// A path longer than the caller's buffer is refused with a message that
// names the limit, and the dialog stays open.
TEST_F(FileDialogTest, APathLongerThanTheBufferIsRefusedAndTheDialogStaysOpen) {
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "open");
    std::snprintf(file_, sizeof file_, "%s/OLD.DWG", dir_.c_str());
    OPENFILENAME ofn = Record(save ? SaveFlags : OpenFlags, save ? "DWG" : nullptr);
    // With a folder path of 20 characters the limit is 20 + 1 + 9 = 30 bytes, terminator included.
    // The path to LONGER.DWG has 20 + 1 + 10 = 31 characters and does not fit, and the message
    // speaks of at most 29 bytes, the limit without the terminator.
    ofn.nMaxFile = static_cast<DWORD>(dir_.size() + 1 + 9);  // room for "SITE.DWG" and its terminator only
    std::ofstream(dir_ + "/LONGER.DWG") << "x";
    QString warning;
    bool stayedOpen = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      // Armed before the waits below. While they run it sees only the file dialog as the active
      // modal widget, which is not a message box, so it goes on waiting. When saving, LONGER.DWG
      // exists too, so the length must be refused before any overwrite question: that box would
      // have no OK button to press.
      AnswerMessageBox(QMessageBox::Ok, &warning);
      // The open dialog takes only a file its folder view lists.
      ASSERT_TRUE(WaitFor([&] { return Listed(dialog).contains("LONGER.DWG"); }))
          << "the file dialog did not list LONGER.DWG";
      Enter(dialog, "LONGER.DWG");
      AcceptOffered(dialog);
      stayedOpen = dialog->isVisible();
      Cancel(dialog);
    });
    EXPECT_FALSE(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(warning.contains(QString("at most %1 bytes").arg(dir_.size() + 9))) << warning.toStdString();
    EXPECT_EQ(std::string(file_), dir_ + "/OLD.DWG");
  }
}

// ---- Colour ----

class ColorDialogTest : public DialogTest {
 protected:
  // The field is recognised by its content, a colour written with a leading "#", and not by a
  // name. Null if no field looks like that.
  static QLineEdit* HtmlField(QColorDialog* dialog) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->text().startsWith('#')) return edit;
    return nullptr;
  }
};

TEST_F(ColorDialogTest, StartsOnTheGivenColourWithTheCustomColoursGivenAndReturnsTheChoice) {
  // Qt keeps the custom colours for the whole application, not for each dialog. The red must be
  // gone when the dialog opens, replaced by the white of the caller's array.
  QColorDialog::setCustomColor(3, Qt::red);  // left over from an earlier dialog
  COLORREF custom[CustomColorCount];
  for (COLORREF& c : custom) c = RGB(255, 255, 255);
  // Colour 10, 20, 30 is given with CC_RGBINIT, the flag that makes it the starting colour, and
  // the same member carries the choice back.
  CHOOSECOLOR cc = {sizeof cc, 0, RGB(10, 20, 30), custom, CC_RGBINIT | CC_PREVENTFULLOPEN};
  QColor shown;
  bool customWhite = true;
  WhenShown<QColorDialog>([&](QColorDialog* dialog) {
    shown = dialog->currentColor();
    for (int i = 0; i < CustomColorCount; ++i) customWhite &= QColorDialog::customColor(i) == QColor(Qt::white);
    ReplaceText(HtmlField(dialog), "#40ff80");
    ButtonOf(dialog, QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(shown, QColor(10, 20, 30));
  EXPECT_TRUE(customWhite);
  EXPECT_EQ(cc.rgbResult, RGB(0x40, 0xff, 0x80));
  // The user defined no custom colour, so the array comes back as it went in.
  for (COLORREF c : custom) EXPECT_EQ(c, RGB(255, 255, 255));
}

TEST_F(ColorDialogTest, CancelLeavesTheColour) {
  COLORREF custom[CustomColorCount] = {};
  CHOOSECOLOR cc = {sizeof cc, 0, RGB(1, 2, 3), custom, CC_RGBINIT};
  WhenShown<QColorDialog>([&](QColorDialog* dialog) {
    // The colour in the dialog is changed first, so that the check after Cancel shows the change
    // being dropped and not merely absent.
    ReplaceText(HtmlField(dialog), "#ffffff");
    ButtonOf(dialog, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
}

TEST(NearestColor, ATrueColourDeviceShowsEveryColourAsItIs) {
  // The second colour is one step away from white in red alone. It must not be rounded to white.
  for (COLORREF c : {RGB(255, 255, 255), RGB(254, 255, 255), RGB(0, 0, 0), RGB(12, 34, 56)})
    EXPECT_EQ(GetNearestColor(0, c), c);
}

// ---- Font ----

class FontDialogTest : public DialogTest {
 protected:
  static QStringList Families(QDialog* dialog) {
    QStringList names;
    auto* list = dialog->findChild<QListWidget*>("family");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  static void Pick(QListWidget* list, const QString& text) {
    // MatchFixedString compares the whole text without regard to case, so "Bold" does not find
    // "Bold Italic".
    const auto found = list->findItems(text, Qt::MatchFixedString);
    // This leaves only Pick. The answer that called it carries on with the selection the list had
    // before.
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
  }
  // The empty string stands for a list with no current item, so a comparison fails plainly instead
  // of reading through a null pointer.
  static QString Current(QDialog* dialog, const char* list) {
    QListWidgetItem* item = dialog->findChild<QListWidget*>(list)->currentItem();
    return item ? item->text() : QString();
  }

  // The record points at font_, which therefore carries the font into the dialog and the chosen
  // one out of it. The size in tenths of a point and the colour travel in the record itself.
  CHOOSEFONT Record(DWORD flags) { return CHOOSEFONT{sizeof(CHOOSEFONT), 0, 0, &font_, 0, flags, RGB(0, 0, 0)}; }

  LOGFONT font_ = {};
};

// A bitmap font, which the outline-only list must leave out.
void AddBitmapFont() {
  // An application font stays registered for the whole process, and several tests call this in any
  // order, so it is added once. The flag is set before the attempt: a failed registration is
  // reported once and not tried again.
  static bool added = false;
  if (added) return;
  added = true;
  QByteArray bdf =
      "STARTFONT 2.1\nFONT -misc-DwgTestBitmap-medium-r-normal--10-100-75-75-c-60-iso8859-1\n"
      "SIZE 10 75 75\nFONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 3\nFAMILY_NAME \"DwgTestBitmap\"\n"
      "FONT_ASCENT 8\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 600 0\n"
      "DWIDTH 6 0\nBBX 6 10 0 -2\nBITMAP\n";
  // One row of hex digits for each of the glyph's ten lines, to match the height in its BBX. Six
  // pixels are padded to a full byte, hence two digits a row.
  for (int row = 0; row < 10; ++row) bdf += "30\n";
  bdf += "ENDCHAR\nENDFONT\n";
  // Qt answers -1 if it cannot load the font. Without this check a font that never loaded would
  // make the outline-only test pass for the wrong reason.
  ASSERT_GE(QFontDatabase::addApplicationFontFromData(bdf), 0);
}

TEST_F(FontDialogTest, OutlineOnlyListsNoBitmapFont) {
  AddBitmapFont();
  struct Case {
    DWORD flags;
    bool bitmapListed;
  };
  // The two requests differ only in CF_TTONLY, so a change in the list can be put down to that
  // flag. Liberation Sans must be there both times, which keeps an empty list from passing.
  for (const Case& c : {Case{CF_BOTH, true}, Case{CF_BOTH | CF_TTONLY, false}}) {
    SCOPED_TRACE(c.flags);
    CHOOSEFONT cf = Record(c.flags);
    QStringList families;
    WhenShown<QDialog>([&](QDialog* dialog) {
      families = Families(dialog);
      ButtonOf(dialog, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(ChooseFont(&cf));
    EXPECT_EQ(families.contains("DwgTestBitmap"), c.bitmapListed);
    EXPECT_TRUE(families.contains("Liberation Sans"));
  }
}

TEST_F(FontDialogTest, ReturnsFaceStyleSizeEffectsAndColour) {
  CHOOSEFONT cf = Record(CF_BOTH | CF_EFFECTS | CF_FORCEFONTEXIST | CF_NOSIZESEL | CF_TTONLY);
  WhenShown<QDialog>([&](QDialog* dialog) {
    Pick(dialog->findChild<QListWidget*>("family"), "Liberation Serif");
    Pick(dialog->findChild<QListWidget*>("style"), "Bold Italic");
    ReplaceText(dialog->findChild<QComboBox*>("size")->lineEdit(), "12");
    dialog->findChild<QCheckBox*>("underline")->click();
    dialog->findChild<QCheckBox*>("strikeout")->click();
    auto* color = dialog->findChild<QComboBox*>("color");
    color->setCurrentIndex(color->findText("Red"));
    ButtonOf(dialog, QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_STREQ(font_.lfFaceName, "Liberation Serif");
  EXPECT_EQ(font_.lfWeight, 700);
  EXPECT_EQ(font_.lfItalic, 1);
  EXPECT_EQ(font_.lfUnderline, 1);
  EXPECT_EQ(font_.lfStrikeOut, 1);
  // 12 points at 96 dots to the inch are 12 * 96 / 72 = 16 pixels. The minus sign marks a
  // character height, as opposed to the height of a whole line.
  EXPECT_EQ(font_.lfHeight, -16);
  // The size is counted in tenths of a point, so 12 becomes 120.
  EXPECT_EQ(cf.iPointSize, 120);
  EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
}

TEST_F(FontDialogTest, OpensOnTheGivenFontAndSize) {
  std::strcpy(font_.lfFaceName, "Liberation Mono");
  font_.lfWeight = 400;
  font_.lfItalic = 1;
  font_.lfUnderline = 1;
  CHOOSEFONT cf = Record(CF_BOTH | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_NOSIZESEL);
  // In tenths of a point, so the size field must show "14.4". The height in font_ stays 0, which
  // leaves this as the only size given.
  cf.iPointSize = 144;
  cf.rgbColors = RGB(1, 2, 3);  // not one of the listed colours
  QString family, style, size, colorName;
  // The starting values are the opposite of what is expected, so a check cannot pass on a value
  // that was never read from the dialog.
  bool underline = false, strikeOut = true;
  WhenShown<QDialog>([&](QDialog* dialog) {
    family = Current(dialog, "family");
    style = Current(dialog, "style");
    size = dialog->findChild<QComboBox*>("size")->currentText();
    underline = dialog->findChild<QCheckBox*>("underline")->isChecked();
    strikeOut = dialog->findChild<QCheckBox*>("strikeout")->isChecked();
    colorName = dialog->findChild<QComboBox*>("color")->currentText();
    // OK is pressed with nothing changed, so the checks after the call show that a font, a size
    // and a colour outside the list pass through the dialog unaltered.
    ButtonOf(dialog, QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_EQ(family, "Liberation Mono");
  EXPECT_EQ(style, "Italic");
  EXPECT_EQ(size, "14.4");
  EXPECT_TRUE(underline);
  EXPECT_FALSE(strikeOut);
  EXPECT_EQ(colorName, "Custom");
  EXPECT_EQ(cf.iPointSize, 144);
  EXPECT_EQ(cf.rgbColors, RGB(1, 2, 3));
  EXPECT_EQ(font_.lfItalic, 1);
  // The two lowest bits hold the pitch, and the rest the font family, which is masked off here.
  EXPECT_EQ(font_.lfPitchAndFamily & 3, 1) << "fixed pitch";
}

TEST_F(FontDialogTest, WithoutEffectsOffersNoColourAndKeepsTheOldOne) {
  CHOOSEFONT cf = Record(CF_BOTH);
  cf.rgbColors = RGB(9, 9, 9);
  // Starts as true so that only a colour box found hidden can turn it false.
  bool colorVisible = true;
  WhenShown<QDialog>([&](QDialog* dialog) {
    colorVisible = dialog->findChild<QComboBox*>("color")->isVisible();
    ButtonOf(dialog, QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_FALSE(colorVisible);
  EXPECT_EQ(cf.rgbColors, RGB(9, 9, 9));
  // The request named no size, so this is the dialog's own default of 12 points.
  EXPECT_EQ(cf.iPointSize, 120);
}

TEST_F(FontDialogTest, OkIsOfferedOnlyWithAUsableSize) {
  CHOOSEFONT cf = Record(CF_BOTH | CF_EFFECTS);
  std::vector<std::pair<std::string, bool>> seen;
  WhenShown<QDialog>([&](QDialog* dialog) {
    QLineEdit* edit = dialog->findChild<QComboBox*>("size")->lineEdit();
    // 0.5 is refused and 1 taken, and 999.9 is still within range. 12.5 comes last because OK is
    // pressed with it afterwards, which gives the 125 tenths checked below.
    for (const char* text : {"", "0.5", "1", "999.9", "12.5"}) {
      ReplaceText(edit, text);
      seen.emplace_back(text, ButtonOf(dialog, QDialogButtonBox::Ok)->isEnabled());
    }
    ButtonOf(dialog, QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ChooseFont(&cf));
  const std::vector<std::pair<std::string, bool>> expected = {
      {"", false}, {"0.5", false}, {"1", true}, {"999.9", true}, {"12.5", true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(cf.iPointSize, 125);
}

// ---- The commands ----

// The commands run on a drawing of their own and answer the program's
// message boxes through their buttons; the globals they change are put back.
class CommandTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The store has to exist before the drawing is made, and TearDown goes the other way: first
    // the drawing, then the store.
    ASSERT_EQ(InitMem(51200, 100), 1);
    drawing = NewDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    // Each test starts with no fonts, none current and nothing unsaved. The previous values are
    // already in saved_, which was filled when the fixture was constructed, before SetUp.
    NumFonts = 0;
    CurrentFontIndex = -1;
    SaveFlag = 0;
  }
  void TearDown() override {
    DialogTest::TearDown();
    // This runs even when SetUp stopped at a failed assertion. Deleting a null drawing does
    // nothing.
    delete drawing;
    drawing = nullptr;
    FreeMem();
    saved_.Restore();
  }

  // Answers every message box with the button of that text, noting what
  // each said.
  void AnswerBoxes(const std::string& button) {
    // Unlike WhenShown, which answers one dialog, the callback stays in force for each box that
    // follows until another is set. Tests therefore clear boxes_ between rounds.
    testing_hook::SetDialogCallback([this, button](HWND box) {
      std::string text;
      for (const std::string& line : testing_hook::DialogStaticTexts(box)) text += (text.empty() ? "" : "\n") + line;
      // Noted before the click, so the text is recorded even if the wanted button is missing.
      boxes_.push_back(text);
      captions_.push_back(testing_hook::WindowText(box));
      if (!testing_hook::ClickButton(box, testing_hook::ButtonWithText(box, button))) {
        ADD_FAILURE() << "no button " << button << " in: " << text;
        // A box without the wanted button is still closed, so the command can return and the test
        // can fail with the message above.
        testing_hook::ClickButton(box, IDCANCEL);
      }
    });
  }

  static void ChooseColorInDialog(const char* html) {
    // Only the pointer is kept until the dialog shows, so the text must live that long. The
    // callers pass string literals.
    WhenShown<QColorDialog>([html](QColorDialog* dialog) {
      for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->text().startsWith('#')) ReplaceText(edit, html);
      ButtonOf(dialog, QDialogButtonBox::Ok)->click();
    });
  }

  struct Globals {
    // The initial values are read from the globals when the object is made. A global that a test
    // changes and that is not listed here is not put back by Restore; the test must do that
    // itself, as the import test does with numb.
    COLORREF line = LineColor, point = PointColor, select = SelectColor, text = TextColor;
    double textHgt = TextHgt, plotScale = PlotScale;
    int numFonts = NumFonts, currentFont = CurrentFontIndex, ttOnly = TTOnly, breakFlag = BreakFlag,
        saveFlag = SaveFlag;
    std::string fileName = szFileName;
    void Restore() const {
      LineColor = line;
      PointColor = point;
      SelectColor = select;
      TextColor = text;
      TextHgt = textHgt;
      PlotScale = plotScale;
      NumFonts = numFonts;
      CurrentFontIndex = currentFont;
      TTOnly = ttOnly;
      BreakFlag = breakFlag;
      SaveFlag = saveFlag;
      // The text was read from this same buffer, so it fits back into it.
      std::strcpy(szFileName, fileName.c_str());
    }
  };

  Globals saved_;
  fixtures::TempFolder folder_{"commdlg_cmd"};
  std::string dir_;
  std::vector<std::string> boxes_, captions_;
};

constexpr char WhiteQuestion[] =
    "The color you selected maps to WHITE and\n will NOT be visible on the white background.\n\nUse it anyway?";

TEST_F(CommandTest, ColourCommandsStartOnTheirColourWithWhiteCustomColours) {
  struct Case {
    UINT command;
    COLORREF* global;
  };
  for (const Case& c :
       {Case{IDM_LINECOLOR, &LineColor}, Case{IDM_POINTCOLOR, &PointColor}, Case{IDM_SELECTCOLOR, &SelectColor}}) {
    SCOPED_TRACE(c.command);
    *c.global = RGB(10, 20, 30);
    // Set to 1 so that both outcomes can be seen: a cancelled dialog leaves it at 1, a taken
    // colour brings it to 0.
    BreakFlag = 1;
    QColorDialog::setCustomColor(5, Qt::blue);  // as an earlier call may have left it
    QColor shown;
    bool customWhite = true;
    WhenShown<QColorDialog>([&](QColorDialog* dialog) {
      shown = dialog->currentColor();
      for (int i = 0; i < CustomColorCount; ++i) customWhite &= QColorDialog::customColor(i) == QColor(Qt::white);
      ButtonOf(dialog, QDialogButtonBox::Cancel)->click();
    });
    DoMenuColor(0, WM_COMMAND, c.command, 0);
    EXPECT_EQ(shown, QColor(10, 20, 30));
    EXPECT_TRUE(customWhite);
    EXPECT_EQ(*c.global, RGB(10, 20, 30)) << "cancelled";
    EXPECT_EQ(BreakFlag, 1);

    ChooseColorInDialog("#40ff80");
    DoMenuColor(0, WM_COMMAND, c.command, 0);
    EXPECT_EQ(*c.global, RGB(0x40, 0xff, 0x80));
    EXPECT_EQ(BreakFlag, 0);
  }
  EXPECT_TRUE(test_support::UnansweredDialogs().empty()) << "no question for a visible colour";
}

TEST_F(CommandTest, WhiteColourIsUsedOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* answer;
    COLORREF stored;
    int breakFlag;
  };
  // The order of the two cases matters. Yes leaves BreakFlag at 0, so the 1 expected after No has
  // to be set by the command itself and cannot be left over from before.
  for (const Case& c : {Case{"&Yes", RGB(255, 255, 255), 0}, Case{"&No", RGB(1, 2, 3), 1}}) {
    SCOPED_TRACE(c.answer);
    LineColor = RGB(1, 2, 3);
    boxes_.clear();
    AnswerBoxes(c.answer);
    ChooseColorInDialog("#ffffff");
    DoMenuColor(0, WM_COMMAND, IDM_LINECOLOR, 0);
    EXPECT_EQ(boxes_, std::vector<std::string>{WhiteQuestion});
    EXPECT_EQ(captions_.back(), "Draftwright");
    EXPECT_EQ(LineColor, c.stored);
    EXPECT_EQ(BreakFlag, c.breakFlag);
  }
  boxes_.clear();
  // 0xfe is 254 in each part, one step below white. The answer set above is still in force, so a
  // question would show up in boxes_.
  ChooseColorInDialog("#fefefe");
  DoMenuColor(0, WM_COMMAND, IDM_POINTCOLOR, 0);
  EXPECT_TRUE(boxes_.empty()) << "a near-white colour shows as itself";
  EXPECT_EQ(PointColor, RGB(254, 254, 254));
}

// Chooses a face and style, a size and a colour in the font dialog,
// noting the families it lists and the font it opened on.
struct FontChoice {
  const char* family;
  const char* style;
  const char* size;
  const char* color;
  // The members up to here say what to do in the dialog. With cancel set, the names, size and
  // colour are not used, but the three below are still filled in.
  bool cancel = false;
  QStringList listed = {};
  QString openFamily = {};
  QString openStyle = {};
};

// The pointer is kept until the dialog shows, and the results are written through it. The choice
// must therefore live until the font command has returned.
void ChooseFontInDialog(FontChoice* choice) {
  WhenShown<QDialog>([choice](QDialog* dialog) {
    auto* families = dialog->findChild<QListWidget*>("family");
    auto* styles = dialog->findChild<QListWidget*>("style");
    // The list and the opening selection are noted before anything is picked, and so also when the
    // dialog is about to be cancelled.
    for (int i = 0; i < families->count(); ++i) choice->listed << families->item(i)->text();
    choice->openFamily = families->currentItem() ? families->currentItem()->text() : QString();
    choice->openStyle = styles->currentItem() ? styles->currentItem()->text() : QString();
    if (choice->cancel) {
      ButtonOf(dialog, QDialogButtonBox::Cancel)->click();
      return;
    }
    const auto family = families->findItems(choice->family, Qt::MatchFixedString);
    // A name not found leaves the selection as it is, without a report. It comes out in the test's
    // own checks on the resulting font.
    if (!family.isEmpty()) families->setCurrentItem(family.first());
    const auto style = styles->findItems(choice->style, Qt::MatchFixedString);
    if (!style.isEmpty()) styles->setCurrentItem(style.first());
    ReplaceText(dialog->findChild<QComboBox*>("size")->lineEdit(), choice->size);
    auto* color = dialog->findChild<QComboBox*>("color");
    color->setCurrentIndex(color->findText(choice->color));
    ButtonOf(dialog, QDialogButtonBox::Ok)->click();
  });
}

TEST_F(CommandTest, FontCommandMakesTheChosenFontCurrent) {
  AddBitmapFont();
  TTOnly = 1;
  FontChoice choice{"Liberation Serif", "Bold", "12", "Red"};
  ChooseFontInDialog(&choice);
  DoMenuFont(0, WM_COMMAND, IDM_FONT, 0);
  EXPECT_FALSE(choice.listed.contains("DwgTestBitmap")) << "TrueType fonts only";
  EXPECT_TRUE(choice.listed.contains("Liberation Serif"));
  EXPECT_EQ(BreakFlag, 0);
  EXPECT_EQ(TextColor, RGB(255, 0, 0));
  // 12 points are 120 tenths, and an inch has 720 tenths of a point, so the text height is stored
  // in inches: 120 / 720 = 0.1667.
  EXPECT_DOUBLE_EQ(TextHgt, 120 / 720.0);
  EXPECT_NEAR(TextHgt * 100.0, 16.67, 0.005);
  EXPECT_EQ(NumFonts, 1);
  EXPECT_EQ(CurrentFontIndex, 0);
  LOGFONT font;
  ASSERT_EQ(drawing->GetFont(0, &font), 1);
  EXPECT_STREQ(font.lfFaceName, "Liberation Serif");
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfHeight, 0) << "the height is set when the text is drawn";
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfEscapement, 0);
  EXPECT_EQ(font.lfOrientation, 0);
}

TEST_F(CommandTest, FontCommandOpensOnTheCurrentFontAndKnowsItsFonts) {
  AddBitmapFont();
  TTOnly = 0;
  LOGFONT mono = {};
  std::strcpy(mono.lfFaceName, "Liberation Mono");
  mono.lfWeight = 400;
  mono.lfItalic = 1;
  mono.lfPitchAndFamily = 1;
  // This gives the drawing one font, which also becomes the current one at index 0. The dialog has
  // to open on it.
  ASSERT_EQ(DwgAddFont(0, 100, &mono), 1);
  ASSERT_EQ(CurrentFontIndex, 0);

  // The same face and style in another size and colour must find the existing entry, as size and
  // colour are kept outside the drawing's font list.
  FontChoice same{"Liberation Mono", "Italic", "10", "Black"};
  ChooseFontInDialog(&same);
  DoMenuFont(0, WM_COMMAND, IDM_FONT, 0);
  EXPECT_EQ(same.openFamily, "Liberation Mono");
  EXPECT_EQ(same.openStyle, "Italic");
  EXPECT_TRUE(same.listed.contains("DwgTestBitmap")) << "every font when not TrueType only";
  EXPECT_EQ(NumFonts, 1) << "a font the drawing knows gets no new entry";
  EXPECT_EQ(CurrentFontIndex, 0);

  FontChoice other{"Liberation Sans", "Regular", "24", "Blue"};
  ChooseFontInDialog(&other);
  DoMenuFont(0, WM_COMMAND, IDM_FONT, 0);
  EXPECT_EQ(NumFonts, 2);
  EXPECT_EQ(CurrentFontIndex, 1);
  // 24 points are 240 tenths, a third of an inch.
  EXPECT_DOUBLE_EQ(TextHgt, 240 / 720.0);
  EXPECT_EQ(TextColor, RGB(0, 0, 255));
}

TEST_F(CommandTest, FontDeclinedOrCancelledChangesNothing) {
  struct Case {
    const char* name;
    bool cancel;
    const char* answer;
    int breakFlag, numFonts;
    COLORREF textColor;
    size_t boxes;  // a taken font is offered for new drawings too
  };
  // The number of boxes tells how far the command went: none after a cancelled dialog, the
  // question about white when it is declined, and one more box when it is taken.
  const Case cases[] = {{"cancelled", true, "&Yes", 1, 0, RGB(1, 2, 3), 0},
                        {"white declined", false, "&No", 1, 0, RGB(1, 2, 3), 1},
                        {"white taken", false, "&Yes", 0, 1, RGB(255, 255, 255), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextColor = RGB(1, 2, 3);
    TextHgt = 0.2;
    NumFonts = 0;
    CurrentFontIndex = -1;
    boxes_.clear();
    AnswerBoxes(c.answer);
    FontChoice choice{"Liberation Sans", "Regular", "12", "White"};
    choice.cancel = c.cancel;
    ChooseFontInDialog(&choice);
    DoMenuFont(0, WM_COMMAND, IDM_FONT, 0);
    EXPECT_EQ(BreakFlag, c.breakFlag);
    EXPECT_EQ(NumFonts, c.numFonts);
    EXPECT_EQ(TextColor, c.textColor);
    EXPECT_EQ(boxes_.size(), c.boxes);
    // Only for the cases that change nothing. The taken font sets the height from its 12 points.
    if (c.breakFlag) {
      EXPECT_EQ(TextHgt, 0.2);
    }
  }
}

// The file dialogs' tests type into the dialog once it has read its folder.
void EnterFileName(QFileDialog* dialog, const QString& name) {
  auto* view = dialog->findChild<QAbstractItemView*>("listView");
  // Waits for one entry at least, so the folder must hold a file that the current filter lets
  // through, or the wait runs out. A failure leaves only this helper, and the watch in WhenShown
  // then closes the dialog.
  ASSERT_TRUE(WaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }))
      << "the file dialog did not list its folder";
  QApplication::processEvents();
  ReplaceText(dialog->findChild<QLineEdit*>("fileNameEdit"), name);
  auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
  QPushButton* accept =
      Button(box, QDialogButtonBox::Open) ? Button(box, QDialogButtonBox::Open) : Button(box, QDialogButtonBox::Save);
  accept->click();
}

void CancelFileDialog(QFileDialog* dialog) {
  Button(dialog->findChild<QDialogButtonBox*>("buttonBox"), QDialogButtonBox::Cancel)->click();
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a wrong size
// or a wrong beginning in the checks.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CommandTest, SaveAsProposesTheNameAndSavesWithTheExtension) {
  std::ofstream(dir_ + "/OLD.DWG") << "old";
  std::snprintf(szFileName, sizeof szFileName, "%s/OLD.DWG", dir_.c_str());
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 1, 0), 1);
  SaveFlag = 1;
  QString proposed;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    EnterFileName(dialog, "PLAN");
  });
  DoMenuSaveAs(0, WM_COMMAND, IDM_SAVEAS, 0);
  EXPECT_EQ(proposed, "OLD.DWG");
  const std::string plan = dir_ + "/PLAN.DWG";
  // An empty drawing takes 120 bytes, as the next test shows, and the one line adds 50. The size
  // thus tells that the line was written.
  EXPECT_EQ(FileBytes(plan).size(), 120u + 50u);
  EXPECT_EQ(std::string(szFileName), plan);
  EXPECT_EQ(std::string(szTemp), plan);
  EXPECT_EQ(SaveFlag, 0);
  // Saving under a new name must not touch the file the drawing had before.
  EXPECT_EQ(FileBytes(dir_ + "/OLD.DWG"), "old");
}

TEST_F(CommandTest, SaveWritesTheDrawingsOwnFileWhateverADialogLeftBehind) {
  const std::string named = dir_ + "/NAMED.DWG";
  std::strcpy(szFileName, named.c_str());
  // With szTemp empty, the file can be found under its name only if the command goes by
  // szFileName.
  std::strcpy(szTemp, "");  // as a cancelled Open leaves it
  SaveFlag = 1;
  DoMenuSave(0, WM_COMMAND, IDM_SAVE, 0);
  EXPECT_EQ(FileBytes(named).size(), 120u);
  EXPECT_EQ(SaveFlag, 0);
}

TEST_F(CommandTest, SaveOfAnUntitledDrawingAsksForAName) {
  std::strcpy(szFileName, szDefName);
  QString proposed;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    CancelFileDialog(dialog);
  });
  DoMenuSave(0, WM_COMMAND, IDM_SAVE, 0);
  EXPECT_EQ(proposed, "UNTITLED");
  EXPECT_STREQ(szFileName, "UNTITLED");
}

TEST_F(CommandTest, OpenReadsTheChosenDrawing) {
  const std::string site = dir_ + "/SITE.DWG";
  // Written into the file as 250 and then changed in memory, so the 250 expected at the end can
  // only have been read back from the file.
  PlotScale = 250;
  ASSERT_EQ(DwgWrite(0, site.c_str(), drawing), 1);
  PlotScale = 100;
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    dialog->setDirectory(QString::fromStdString(dir_));
    EnterFileName(dialog, "SITE.DWG");
  });
  DoMenuOpen(0, WM_COMMAND, IDM_OPEN, 0);
  EXPECT_EQ(filters.value(0), "Drawing File (*.DWG)");
  EXPECT_EQ(std::string(szFileName), site);
  EXPECT_EQ(PlotScale, 250.0);
  EXPECT_EQ(SaveFlag, 0);
}

TEST_F(CommandTest, OpenAsksAboutUnsavedChangesFirst) {
  struct Case {
    const char* answer;
    bool dialogShown;
  };
  for (const Case& c : {Case{"Cancel", false}, Case{"&No", true}}) {
    SCOPED_TRACE(c.answer);
    SaveFlag = 1;
    std::strcpy(szFileName, szDefName);
    boxes_.clear();
    AnswerBoxes(c.answer);
    bool shown = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      shown = true;
      CancelFileDialog(dialog);
    });
    DoMenuOpen(0, WM_COMMAND, IDM_OPEN, 0);
    // After Cancel the file dialog never comes and its answer is still waiting, which TearDown
    // would report as a failure. After No the answer has been given, and dropping it changes
    // nothing.
    DropPolls();
    EXPECT_EQ(boxes_, std::vector<std::string>{"Save current drawing?"});
    EXPECT_EQ(shown, c.dialogShown);
    EXPECT_STREQ(szFileName, "UNTITLED");
  }
}

// File > Open in the running program, answered through the file dialog.
class OpenInTheProgram : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this must be an array that can be
    // changed and not a pointer to a literal.
    char pattern[] = "/tmp/commdlg_open_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The two numbers set the size of the memory store. The drawing of 600 lines built in the test
    // below does not fit into it.
    ASSERT_TRUE(test_support::StartProgram("4096 8"));
  }
  void TearDown() override {
    test_support::StopProgram();
    ReadCommandLine("");
    DialogTest::TearDown();
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // Answers "Save current drawing?" with No and every other box with OK,
  // noting what each said.
  void AnswerBoxes() {
    testing_hook::SetDialogCallback([this](HWND box) {
      std::string text;
      for (const std::string& line : testing_hook::DialogStaticTexts(box)) text += (text.empty() ? "" : "\n") + line;
      boxes_.push_back(text);
      const int no = testing_hook::ButtonWithText(box, "&No");
      // ButtonWithText gives 0 when the box has no such button, and the box then gets OK.
      testing_hook::ClickButton(box, no ? no : IDOK);
    });
  }
  void Open(const std::string& name) {
    WhenShown<QFileDialog>([this, name](QFileDialog* dialog) {
      dialog->setDirectory(QString::fromStdString(dir_));
      EnterFileName(dialog, QString::fromStdString(name));
    });
    // The message is handled before SendMessage returns, with the file dialog and each box
    // answered on the way. The pump then lets the program deal with what was posted meanwhile.
    SendMessage(hMainWnd, WM_COMMAND, IDM_OPEN, 0);
    test_support::PumpProgram();
  }
  static std::vector<double> View() {
    std::vector<double> w(4);
    GetWorldWindow(&w[0], &w[1], &w[2], &w[3]);
    return w;
  }
  static size_t ElementCount() { return static_cast<size_t>(drawing->GetCurrFigure()->NumElements()); }

  std::string dir_;
  std::vector<std::string> boxes_;
};

// A picture renamed .DWG, an empty file, a drawing cut short and one too big
// for the store: each is refused with its reason, and the changed drawing
// stays open with its changes, its undo, its name and its view.
TEST_F(OpenInTheProgram, BadFileKeepsTheChangedDrawing) {
  const std::string old = dir_ + "/OLD.DWG";
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 0), 1);
  ASSERT_EQ(DwgWrite(hMainWnd, old.c_str(), drawing), 1);
  // Opening the file just written gives the program a drawing with a name and no changes. The line
  // added next is then the one unsaved change and the one step of undo that must survive.
  DwgOpenFile(hMainWnd, old.c_str(), 1);
  ASSERT_STREQ(szFileName, old.c_str());
  ASSERT_EQ(drawing->AddLine(0, 0, 5, 5, 0, 0, 20, 30), 1);
  SaveFlag = 1;
  ASSERT_EQ(SetWorldWindow(-50, -40, 150, 160), 1);
  // Kept to compare addresses: a refused file must leave the very same drawing object in place,
  // not an equal copy.
  Drawing* changed = drawing;
  const std::vector<double> view = View();

  const std::string good = FileBytes(old);
  // The saved file is 120 + 50 = 170 bytes long, and the line's 50 bytes begin at 102 + 9 = 111.
  // Repeating them 600 times gives a file of 111 + 30000 = 30111 bytes.
  std::string tooBig = good.substr(0, 102 + 9);
  for (int i = 0; i < 600; ++i) tooBig += good.substr(102 + 9, 50);
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  std::ofstream(dir_ + "/PICTURE.DWG", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  std::ofstream(dir_ + "/EMPTY.DWG", std::ios::binary) << "";
  // 30 bytes less leave 140 of 170, so the file starts as a drawing should and ends within its
  // line. The refusal must come from reading the contents, not from the check on the kind of file.
  std::ofstream(dir_ + "/CUT.DWG", std::ios::binary) << good.substr(0, good.size() - 30);
  std::ofstream(dir_ + "/BIG.DWG", std::ios::binary) << tooBig;
  struct Case {
    const char* name;
    std::string message;
  };
  const Case cases[] = {
      {"PICTURE.DWG", dir_ + "/PICTURE.DWG is not a Draftwright drawing."},
      {"EMPTY.DWG", dir_ + "/EMPTY.DWG is not a Draftwright drawing."},
      {"CUT.DWG", "Cannot read file " + dir_ + "/CUT.DWG from disk"},
      {"BIG.DWG", dir_ + "/BIG.DWG is too big for the memory store."},
  };
  AnswerBoxes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    Open(c.name);
    // The question about unsaved changes comes first, then the reason for the refusal.
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0], "Save current drawing?");
    // Only the beginning is compared, so the message may go on after the part expected here.
    EXPECT_EQ(boxes_[1].substr(0, c.message.size()), c.message);
    EXPECT_EQ(drawing, changed);
    EXPECT_EQ(ElementCount(), 2u);
    EXPECT_EQ(drawing->UndoAvail(), 1);
    EXPECT_EQ(SaveFlag, 1);
    EXPECT_STREQ(szFileName, old.c_str());
    EXPECT_EQ(testing_hook::WindowText(hMainWnd), "Draftwright - " + old);
    EXPECT_EQ(View(), view);
  }
  // The drawing kept is whole: it saves with both lines.
  SendMessage(hMainWnd, WM_COMMAND, IDM_SAVE, 0);
  EXPECT_EQ(FileBytes(old).size(), 120u + 2 * 50u);
}

// ---- Import and Export ----

int CountElements(Drawing* dwg) {
  int n = 0;
  Group* main = dwg->GetCurrFigure();
  // The group keeps the position of the walk itself, so two walks over the same group cannot be
  // nested. A group inside the figure counts as one element.
  for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement()) ++n;
  return n;
}

TEST_F(CommandTest, ImportReadsADxfIntoANewUntitledDrawingMarkedChanged) {
  const std::string dxf = dir_ + "/SITE.DXF";
  std::ofstream(dxf) << FileBytes(std::string(DRAFTWRIGHT_SOURCE_DIR) + "/tests/dxf/entities.dxf");
  const std::string named = dir_ + "/PLAN.DWG";
  // A name that is in place beforehand, so that "UNTITLED" afterwards shows the import giving up
  // the old name. Otherwise a later Save would write the imported drawing over PLAN.DWG.
  std::strcpy(szFileName, named.c_str());
  AnswerBoxes("OK");
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    dialog->setDirectory(QString::fromStdString(dir_));
    EnterFileName(dialog, "SITE.DXF");
  });
  DoMenuImport(0, WM_COMMAND, IDM_IMPORT, 0);
  EXPECT_EQ(filters.value(0), "DXF Drawing (*.DXF)");
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_EQ(SaveFlag, 1);
  EXPECT_EQ(CountElements(drawing), 78);  // two on the hidden layers
  EXPECT_EQ(boxes_, std::vector<std::string>{
                        "Imported 78 elements. 2 are on hidden layers. Outlines only, without their fill: 2 HATCH."});
}

TEST_F(CommandTest, ImportThatFailsLeavesTheDrawingAsItWas) {
  const std::string bad = dir_ + "/BAD.DXF";
  // The text ends after the first coordinate of the line, with no end of the section or of the
  // file.
  std::ofstream(bad) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n";  // cut short
  const std::string named = dir_ + "/PLAN.DWG";
  std::strcpy(szFileName, named.c_str());
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 1, 0), 1);
  Drawing* before = drawing;
  AnswerBoxes("OK");
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(dir_));
    EnterFileName(dialog, "BAD.DXF");
  });
  DoMenuImport(0, WM_COMMAND, IDM_IMPORT, 0);
  // The same object and the one line in it show that a failed import does not replace or add to
  // the open drawing.
  EXPECT_EQ(drawing, before);
  EXPECT_EQ(CountElements(drawing), 1);
  EXPECT_EQ(std::string(szFileName), named);
  EXPECT_EQ(SaveFlag, 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("is incomplete"), std::string::npos) << boxes_[0];
}

TEST_F(CommandTest, ImportTooLargeForTheStoreLeavesTheDrawingAsItWas) {
  const std::string dxf = dir_ + "/SITE.DXF";
  std::ofstream(dxf) << FileBytes(std::string(DRAFTWRIGHT_SOURCE_DIR) + "/tests/dxf/entities.dxf");
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 1, 0), 1);
  Drawing* before = drawing;
  const unsigned int blocks = numb;
  // The store made in SetUp is far larger. Only the number the command checks against is lowered,
  // so the import is refused and the message asks for 2 blocks of the same size.
  numb = 1;  // the program started with a store of one block
  AnswerBoxes("OK");
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(dir_));
    EnterFileName(dialog, "SITE.DXF");
  });
  DoMenuImport(0, WM_COMMAND, IDM_IMPORT, 0);
  // Put back before any check, since Globals does not hold this value and TearDown still has to
  // free the store.
  numb = blocks;
  EXPECT_EQ(drawing, before);
  EXPECT_EQ(CountElements(drawing), 1);
  EXPECT_EQ(boxes_,
            std::vector<std::string>{dxf + " makes 78 elements, too many for the memory store.\nStart Draftwright "
                                           "with the numbers \"51200 2\" to import it."});
}

TEST_F(CommandTest, ImportAsksAboutUnsavedChangesFirst) {
  SaveFlag = 1;
  AnswerBoxes("Cancel");
  bool shown = false;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    shown = true;
    CancelFileDialog(dialog);
  });
  DoMenuImport(0, WM_COMMAND, IDM_IMPORT, 0);
  DropPolls();
  EXPECT_EQ(boxes_, std::vector<std::string>{"Save current drawing?"});
  EXPECT_FALSE(shown);
}

TEST_F(CommandTest, ExportWritesDxfSvgOrPngByTheTypedExtensionOrTheChosenType) {
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;
    const char* begins;
  };
  // An extension in the typed name decides the format whatever type is chosen, and a bare name
  // follows the type. The results all have different names that are not in the folder yet, so no
  // overwrite question comes up.
  const Case cases[] = {
      {"OUT", "DXF Drawing (*.DXF)", "OUT.DXF", "999\ndxflib"},
      {"OUT", "SVG Image (*.SVG)", "OUT.SVG", "<?xml"},
      {"PIC.svg", "DXF Drawing (*.DXF)", "PIC.svg", "<?xml"},
      {"PLAN.dxf", "SVG Image (*.SVG)", "PLAN.dxf", "999\ndxflib"},
      {"OUT", "PNG Image (*.PNG)", "OUT.PNG", "\x89PNG"},
      {"PIC.png", "SVG Image (*.SVG)", "PIC.png", "\x89PNG"},
  };
  ASSERT_EQ(drawing->AddLine(0, 0, 0, 0, 0, 0, 10, 5), 1);
  const std::string named = dir_ + "/PLAN.DWG";
  // The dialog lists the folder, by the chosen type, before it takes a name.
  std::ofstream(dir_ + "/OLD.DXF") << "old";
  std::ofstream(dir_ + "/OLD.SVG") << "old";
  std::ofstream(dir_ + "/OLD.PNG") << "old";
  std::strcpy(szFileName, named.c_str());
  SaveFlag = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QStringList filters;
    QString proposed;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      dialog->setDirectory(QString::fromStdString(dir_));
      // Chosen before the name is entered, because changing the type changes which files are
      // listed, and EnterFileName waits for that list.
      dialog->selectNameFilter(c.filter);
      EnterFileName(dialog, c.typed);
    });
    DoMenuExport(0, WM_COMMAND, IDM_EXPORT, 0);
    EXPECT_EQ(filters, QStringList({"DXF Drawing (*.DXF)", "SVG Image (*.SVG)", "PNG Image (*.PNG)"}));
    EXPECT_EQ(proposed, "PLAN.DXF");
    // Searching backwards from position 0 can match only at the very beginning, so 0 means that
    // the file starts with these bytes.
    EXPECT_EQ(FileBytes(dir_ + "/" + c.written).rfind(c.begins, 0), 0u);
    EXPECT_EQ(std::string(szFileName), named);
    // An export is not a save: the drawing keeps its own name and still counts as changed.
    EXPECT_EQ(SaveFlag, 1);
  }
}

// ---- File > Print Setup ----------------------------------------------------

// Two print queues, the second the print system's default, and a profile
// of the test's own.
class PrintSetupTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    testing_hook::SetPrintQueues({"office", "plotter"}, "plotter");
  }
  void TearDown() override {
    // The hooks are removed before the base class takes down the drawing. The callbacks set by
    // these tests hold references to the locals of a test that has ended by now.
    testing_hook::ClearPrintQueues();
    testing_hook::ClearDialogCallback();
    CommandTest::TearDown();
  }
  static std::string DeviceEntry() {
    char entry[4352];
    GetProfileString("windows", "device", "", entry, sizeof entry);
    return entry;
  }
  static int CheckedButton(HWND dialog) {
    // Runs from the PDF button through the last queue button and gives the first that is checked.
    // 0 means none.
    for (int id = IDC_SETUP_PDF; id < IDC_SETUP_QUEUE + PrintSetupQueues; ++id)
      if (IsDlgButtonChecked(dialog, id)) return id;
    return 0;
  }
  // Answers Print Setup by clicking the button and then OK or Cancel; what
  // was checked when it opened goes to *checked.
  static void ChooseInSetup(int button, int end, int* checked) {
    // The values are copied, the pointer among them, so the caller's int must live as long as the
    // callback can be called.
    testing_hook::SetDialogCallback([=](HWND dialog) {
      *checked = CheckedButton(dialog);
      EXPECT_TRUE(testing_hook::ClickButton(dialog, button));
      testing_hook::ClickButton(dialog, end);
    });
  }

  // This profile starts without an entry for the printer, so the first Print Setup of a test has
  // to fall back on the default queue.
  ScopedProfile profile_{"[intl]\niMeasure=1\n"};
};

TEST_F(PrintSetupTest, ListsTheQueuesWithTheDefaultMarkedAndWritesTheOneChosen) {
  std::vector<std::string> buttons;
  bool unusedHidden = false;
  testing_hook::SetDialogCallback([&](HWND dialog) {
    buttons = testing_hook::DialogButtonTexts(dialog);
    // With two queues the buttons at offsets 0 and 1 are in use, and the one at offset 2 must be
    // hidden.
    unusedHidden = !IsWindowVisible(GetDlgItem(dialog, IDC_SETUP_QUEUE + 2)) &&
                   IsWindowVisible(GetDlgItem(dialog, IDC_SETUP_QUEUE + 1));
    // The default, "plotter", is the second queue, hence offset 1. A setup that simply took the
    // first would fail here.
    EXPECT_EQ(CheckedButton(dialog), IDC_SETUP_QUEUE + 1) << "without an entry, the default queue";
    testing_hook::ClickButton(dialog, IDC_SETUP_QUEUE);
    testing_hook::ClickButton(dialog, IDOK);
  });
  DoMenuPrintSetup(0, WM_COMMAND, IDM_PRINTSETUP, 0);
  for (const char* text : {"PDF file...", "office", "plotter (default)"})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), text), buttons.end()) << text;
  EXPECT_TRUE(unusedHidden);
  EXPECT_EQ(DeviceEntry(), "office,cups,office");

  // The entry's queue is chosen when it opens again; Cancel writes nothing.
  int checked = 0;
  // The other queue is clicked before Cancel, so the unchanged entry shows that a choice is
  // written only with OK.
  ChooseInSetup(IDC_SETUP_QUEUE + 1, IDCANCEL, &checked);
  DoMenuPrintSetup(0, WM_COMMAND, IDM_PRINTSETUP, 0);
  EXPECT_EQ(checked, IDC_SETUP_QUEUE);
  EXPECT_EQ(DeviceEntry(), "office,cups,office");
  // The plot reads the entry as it was written.
  HDC printer = GetPrinterDC();
  EXPECT_EQ(printer, 0u) << "office is no real queue";
  if (printer) DeleteDC(printer);
}

TEST_F(PrintSetupTest, APdfFileOfAnyNameIsChosenWithTheFileDialog) {
  // The comma in the name matters: the entry is itself divided by commas, so whoever reads it must
  // take everything after the second one as the path.
  const std::string pdf = dir_ + "/My plans, first floor.pdf";
  // The dialog is answered once it lists its folder, which must hold a file.
  std::ofstream(dir_ + "/EARLIER.PDF") << "x";
  int checked = 0;
  ChooseInSetup(IDC_SETUP_PDF, IDOK, &checked);
  // Armed before the command, because the file dialog opens while the command is still running,
  // after the OK in Print Setup.
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(dir_));
    EnterFileName(dialog, "My plans, first floor");
  });
  DoMenuPrintSetup(0, WM_COMMAND, IDM_PRINTSETUP, 0);
  EXPECT_EQ(DeviceEntry(), "PDF,pdf," + pdf);
  // The plot's printer is that file.
  HDC printer = GetPrinterDC();
  EXPECT_NE(printer, 0u);
  if (printer) DeleteDC(printer);

  // Opened again, the PDF file is chosen and proposed; a cancelled file
  // dialog keeps the entry.
  QString proposed;
  // Set again so that checked gets a fresh value for the second opening, where the button must
  // already be on from the entry.
  ChooseInSetup(IDC_SETUP_PDF, IDOK, &checked);
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    CancelFileDialog(dialog);
  });
  DoMenuPrintSetup(0, WM_COMMAND, IDM_PRINTSETUP, 0);
  EXPECT_EQ(checked, IDC_SETUP_PDF);
  EXPECT_EQ(proposed.toStdString(), "My plans, first floor.pdf");
  EXPECT_EQ(DeviceEntry(), "PDF,pdf," + pdf);
}

}  // namespace
