// What a user meets first, driven through the program's own window: the font
// kept across Save, New and Open, the view kept across resizes, the memory
// figure of the status panel, and the repaint after an erase.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/drwt.h"
#include "app/status.h"
#include "commands/document.h"
#include "commands/draw_menu.h"
#include "commands/point_input.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/stringcl.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"
#include "tests/dialog_fixture.h"
#include "tests/fixtures.h"

namespace {

// Answers the next Qt dialog of the program (font, file) once it shows.
void WhenQtDialogShows(std::function<void(QDialog*)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(dialog);
  });
  poll->start(10);
}

void ChooseFontFamily(const char* family) {
  WhenQtDialogShows([family](QDialog* dialog) {
    auto* families = dialog->findChild<QListWidget*>("family");
    ASSERT_NE(families, nullptr) << "not the font dialog";
    const auto found = families->findItems(family, Qt::MatchFixedString);
    ASSERT_FALSE(found.isEmpty()) << family;
    families->setCurrentItem(found.first());
    dialog->findChild<QComboBox*>("size")->lineEdit()->setText("12");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
}

// Types the whole path into the file dialog's name field and opens it.
void OpenInFileDialog(const std::string& path) {
  WhenQtDialogShows([path](QDialog* dialog) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr) << "not the file dialog";
    name->setText(QString::fromStdString(path));
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
  });
}

class FirstUse : public ProgramWindow {
 protected:
  void SetUp() override {
    ProgramWindow::SetUp();
    ASSERT_FALSE(folder_.Path().empty());
  }
  std::string File(const char* name) const { return folder_.File(name); }

  void Command(UINT id) {
    SendMessage(Main(), WM_COMMAND, id, 0);
    Pump();
  }

  // Text Font... with the family chosen, not kept for new drawings.
  void ChooseTextFont(const char* family) {
    ChooseFontFamily(family);
    Answer([](HWND box) { testing_hook::ClickButton(box, testing_hook::ButtonWithText(box, "&No")); });
    Command(IDM_FONT);
    EXPECT_EQ(Opened(), 1) << "the question for new drawings";
  }

  // Places a text with the Text command: a click, then the text dialog.
  void PlaceText(int x, int y, const char* text) {
    Command(IDM_TEXT);
    Answer([text](HWND dialog) {
      testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, text);
      testing_hook::ClickButton(dialog, IDOK);
    });
    testing_hook::ClickPointer(Main(), x, y);
    Pump();
    EXPECT_EQ(Opened(), 1);
    DoCursor(Main(), WM_CANCELINPUT, 0, 0);
  }

  static TextElem* LastText() {
    TextElem* last = nullptr;
    Group* main = drawing->GetCurrFigure();
    for (Element* e = main->GetFirstElement(); e; e = main->GetNextElement())
      if (e->GetType() == TypeText) last = static_cast<TextElem*>(e);
    return last;
  }

  static std::string FaceOf(const TextElem* text) {
    LOGFONT font;
    if (!text || !drawing->GetFont(text->GetFontIndex(), &font)) return "system font";
    return font.lfFaceName;
  }

 private:
  fixtures::TempFolder folder_{"first_use"};
};

// ---- The chosen font ----

TEST_F(FirstUse, TheChosenFontOutlivesSaveNewAndOpen) {
  ChooseTextFont("Liberation Serif");
  ASSERT_EQ(CurrentFontIndex, 0);
  PlaceText(100, 100, "before");
  EXPECT_EQ(FaceOf(LastText()), "Liberation Serif");

  const std::string plan = File("PLAN.DWG");
  std::strcpy(szFileName, plan.c_str());
  testing_hook::PressKey(Main(), 'S', testing_hook::Control, "\x13");  // Ctrl+S
  Pump();
  ASSERT_TRUE(std::filesystem::exists(plan));
  PlaceText(100, 150, "after save");
  EXPECT_EQ(FaceOf(LastText()), "Liberation Serif");
  EXPECT_EQ(NumFonts, 1) << "the saved table already held it";

  Answer([](HWND box) { testing_hook::ClickButton(box, testing_hook::ButtonWithText(box, "&No")); });
  Command(IDM_NEW);
  EXPECT_STREQ(szFileName, "UNTITLED");
  EXPECT_EQ(NumFonts, 1) << "the new drawing's table has the font";
  PlaceText(100, 100, "new drawing");
  EXPECT_EQ(FaceOf(LastText()), "Liberation Serif");

  // A drawing of another font: the chosen one is added after its own.
  ChooseTextFont("Liberation Mono");
  PlaceText(100, 200, "mono");
  ASSERT_EQ(NumFonts, 2);
  std::strcpy(szFileName, File("MONO.DWG").c_str());
  Command(IDM_SAVE);
  ChooseTextFont("Liberation Sans");
  ASSERT_EQ(NumFonts, 3);

  OpenInFileDialog(plan);
  Command(IDM_OPEN);
  EXPECT_STREQ(szFileName, plan.c_str());
  EXPECT_EQ(NumFonts, 2) << "the file's font and the chosen one";
  PlaceText(100, 250, "opened");
  EXPECT_EQ(FaceOf(LastText()), "Liberation Sans");
}

// ---- The font of new drawings ----

// The width in pixels of what is drawn inside the main window's drawing
// area, its edges apart.
int InkedWidth() {
  RECT client;
  GetClientRect(hMainWnd, &client);
  int left = client.right, right = -1;
  for (int y = 4; y < client.bottom - 4; ++y)
    for (int x = 4; x < client.right - 4; ++x)
      if (testing_hook::SurfacePixel(hMainWnd, x, y) != RGB(255, 255, 255)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right < left ? 0 : right - left + 1;
}

class NewDrawingFont : public FirstUse {
 protected:
  void TearDown() override {
    OverrideProfileString("Draftwright", "NewDrawingFont", "");  // as every test starts
    FirstUse::TearDown();
  }
  // File > New with the profile's entry (null: no entry at all).
  // The program started afresh, so that no font chosen before carries over.
  void NewDrawingWithEntry(const char* entry) {
    OverrideProfileString("Draftwright", "NewDrawingFont", entry);
    test_support::StopProgram();
    ASSERT_TRUE(test_support::StartProgram());
  }
  // The text's width on the screen after the view shrinks to half its size
  // about the bottom left corner, over its width before.
  double GrowthOfATextZoomedIn() {
    SetWorldWindow(0.0, 0.0, 800.0, 600.0);
    InvalidateRect(Main(), nullptr, TRUE);
    Pump();
    RECT client;
    GetClientRect(Main(), &client);
    PlaceText(client.right / 8, client.bottom * 7 / 8, "WWWW");
    Pump();
    const int before = InkedWidth();
    SetWorldWindow(0.0, 0.0, 400.0, 300.0);
    InvalidateRect(Main(), nullptr, TRUE);
    Pump();
    return before > 0 ? InkedWidth() / double(before) : 0.0;
  }
};

TEST_F(NewDrawingFont, ANewDrawingStartsWithTheProfilesFace) {
  const struct {
    const char* entry;
    const char* face;
    int fonts;
  } cases[] = {
      {nullptr, "Liberation Sans", 1},  // no entry: the scalable default
      {"Liberation Serif", "Liberation Serif", 1},
      {"", "system font", 0},  // an empty entry keeps the system font
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry ? c.entry : "no entry");
    NewDrawingWithEntry(c.entry);
    EXPECT_EQ(NumFonts, c.fonts);
    PlaceText(100, 100, "first");
    EXPECT_EQ(FaceOf(LastText()), c.face);
  }
}

TEST_F(NewDrawingFont, TextsInTheFaceScaleWithTheZoomAndSystemTextsDoNot) {
  NewDrawingWithEntry("Liberation Sans");
  const double scalable = GrowthOfATextZoomedIn();
  EXPECT_GT(scalable, 1.7);
  EXPECT_LT(scalable, 2.3);
  NewDrawingWithEntry("");
  const double fixed = GrowthOfATextZoomedIn();
  EXPECT_NEAR(fixed, 1.0, 0.1);
}

// Text Font... offers the chosen face for new drawings; Yes keeps it in the
// profile for the next File > New.
TEST_F(NewDrawingFont, TextFontOffersTheFaceForNewDrawings) {
  OverrideProfileString("Draftwright", "NewDrawingFont", nullptr);
  ChooseFontFamily("Liberation Mono");
  std::vector<std::string> asked;
  Answer([&asked](HWND box) {
    asked = testing_hook::DialogStaticTexts(box);
    testing_hook::ClickButton(box, testing_hook::ButtonWithText(box, "&Yes"));
  });
  Command(IDM_FONT);
  EXPECT_EQ(asked, std::vector<std::string>{"Use Liberation Mono for new drawings?"});
  char entry[LF_FACESIZE];
  GetProfileString("Draftwright", "NewDrawingFont", "", entry, sizeof entry);
  EXPECT_STREQ(entry, "Liberation Mono");
  DoCursor(Main(), WM_CANCELINPUT, 0, 0);
  CurrentFontIndex = -1;  // no chosen font carries over
  SaveFlag = 0;
  Command(IDM_NEW);
  PlaceText(100, 100, "mono");
  EXPECT_EQ(FaceOf(LastText()), "Liberation Mono");
  // The face new drawings take already is not offered again.
  ChooseFontFamily("Liberation Mono");
  Answer([](HWND) { ADD_FAILURE() << "asked again"; });
  Command(IDM_FONT);
  EXPECT_EQ(Opened(), 0);
}

// ---- The view across resizes ----

struct ViewBox {
  double xmin, ymin, xmax, ymax;
  bool operator==(const ViewBox&) const = default;
};

ViewBox ShownView() {
  ViewBox v;
  GetWorldWindow(&v.xmin, &v.ymin, &v.xmax, &v.ymax);
  return v;
}

void PrintTo(const ViewBox& v, std::ostream* out) {
  *out << "(" << v.xmin << ", " << v.ymin << ")-(" << v.xmax << ", " << v.ymax << ")";
}

TEST_F(FirstUse, ResizingAndBackGivesTheViewBackExactly) {
  MoveWindow(Main(), 0, 0, 800, 600, TRUE);
  Pump();
  // Each case sets a view and gives the box the user asked to see.
  struct Case {
    const char* how;
    std::function<ViewBox()> set;
  } cases[] = {
      {"the new drawing's",
       [] {
         ViewBox asked;
         drawing->GetWindow(&asked.xmin, &asked.ymin, &asked.xmax, &asked.ymax);
         return asked;
       }},
      {"a zoom",
       [] {
         SetWorldWindow(12.5, -3.25, 47.0, 20.0);
         return ViewBox{12.5, -3.25, 47.0, 20.0};
       }},
      {"a pan",
       [] {
         PanWorldWindow(1.0 / 3.0, -2.0 / 7.0);
         return ShownView();
       }},
      {"a zoom factor",
       [] {
         ZoomFactor(0.37);
         return ShownView();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const ViewBox asked = c.set();
    const ViewBox set = ShownView();
    const int sizes[][2] = {{500, 400}, {800, 600}, {300, 700}, {800, 600}, {1000, 300}, {500, 400}, {800, 600}};
    for (const auto& size : sizes) {
      MoveWindow(Main(), 0, 0, size[0], size[1], TRUE);
      Pump();
      // Every size shows all the user asked for, from the same corner.
      const ViewBox fitted = ShownView();
      EXPECT_EQ(fitted.xmin, asked.xmin);
      EXPECT_EQ(fitted.ymin, asked.ymin);
      EXPECT_GE(fitted.xmax, asked.xmax - 1e-9 * (asked.xmax - asked.xmin));
      EXPECT_GE(fitted.ymax, asked.ymax - 1e-9 * (asked.ymax - asked.ymin));
    }
    EXPECT_EQ(ShownView(), set) << "back at 800 x 600";
  }
}

}  // namespace

// ---- The status panel's memory figure ----

unsigned long ShownMemory() {
  char text[32];
  FormatStatusMemory(text);
  return std::stoul(text);
}

TEST_F(FirstUse, MemoryFigureFallsWithEachLineDownToTheOverflow) {
  test_support::StopProgram();
  ASSERT_TRUE(test_support::StartProgram("1025 2"));  // a store of two small blocks
  Pump();
  const unsigned long empty = ShownMemory();
  EXPECT_LE(empty, 2u * 1025u);
  EXPECT_GT(empty, 2u * 1025u - 200u) << "the new drawing's groups take a little";
  std::vector<std::string> boxes;
  testing_hook::SetDialogCallback([&boxes](HWND box) {
    boxes.push_back(testing_hook::DialogStaticTexts(box).back());
    testing_hook::ClickButton(box, IDOK);
  });
  Command(IDM_LINE);
  unsigned long shown = empty;
  for (int x = 20; boxes.empty() && x < 400; x += 10) {
    testing_hook::ClickPointer(Main(), x, 50 + x % 20);
    testing_hook::MovePointer(Main(), x + 5, 60);
    Pump();
    if (!boxes.empty()) break;
    const unsigned long now = ShownMemory();
    if (x > 20) {
      EXPECT_LT(now, shown) << "each line takes room";
    }
    shown = now;
  }
  ASSERT_FALSE(boxes.empty()) << "the store never ran out";
  Screenshot(Main(), "main_window_store_full");
  for (const std::string& box : boxes) EXPECT_EQ(box, "Memory table overflow.\nSave your drawing!");
  EXPECT_LT(shown, 150u) << "the figure was nearly 0 when the store ran out";
  DoCursor(Main(), WM_CANCELINPUT, 0, 0);
}

// ---- Repainting after an erase ----

class ErasedRepaint : public FirstUse {
 protected:
  void Line(POINT a, POINT b) {
    Command(IDM_LINE);
    testing_hook::ClickPointer(Main(), a.x, a.y);
    testing_hook::MovePointer(Main(), b.x, b.y);
    testing_hook::ClickPointer(Main(), b.x, b.y);
    Pump();
    DoCursor(Main(), WM_CANCELINPUT, 0, 0);
  }
  static bool Black(int x, int y) { return testing_hook::SurfacePixel(hMainWnd, x, y) == RGB(0, 0, 0); }
  static bool White(int x, int y) { return testing_hook::SurfacePixel(hMainWnd, x, y) == RGB(255, 255, 255); }
};

TEST_F(ErasedRepaint, ACrossingElementKeepsNoGapWhenTheOtherGoes) {
  struct Case {
    const char* how;
    std::function<void()> remove;  // takes away the vertical line
  } cases[] = {
      {"undo", [] { testing_hook::PressKey(hMainWnd, 'Z', testing_hook::Control, "\x1a"); }},
      {"delete",
       [] {
         // World units are pixels here, y up from the drawing area's foot:
         // a box over the vertical line's lower part only.
         Location c1(139.0, LogHeight - 150.0), c2(141.0, LogHeight - 120.0);
         ASSERT_EQ(drawing->SelectElement(&c1, &c2), 1);
         DeleteSelection(hMainWnd, drawing);  // what Delete runs
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Command(IDM_NEW);
    SetWorldWindow(0.0, 0.0, LogWidth, LogHeight);
    InvalidateRect(Main(), nullptr, TRUE);
    Pump();
    LineColor = 0;
    Line({40, 100}, {240, 100});
    Line({140, 40}, {140, 160});
    ASSERT_TRUE(Black(140, 100));
    ASSERT_TRUE(Black(140, 60));
    c.remove();
    Pump();
    EXPECT_TRUE(White(140, 60)) << "the vertical line is gone";
    EXPECT_TRUE(White(140, 150));
    for (int x = 130; x <= 150; ++x) EXPECT_TRUE(Black(x, 100)) << "no gap at x = " << x;
    SaveFlag = 0;
  }
}

// ---- Windows-1252 texts ----

TEST_F(FirstUse, TextsAreWindows1252FromTheKeyboardToTheDrawingAndBack) {
  PlaceText(100, 100, "\xC3\x98\xC2\xBD \xE2\x82\xAC");  // typed: "Ø½ €"
  char stored[String::MaxLength + 2] = {};
  ASSERT_NE(LastText(), nullptr);
  ASSERT_TRUE(LastText()->GetText()->GetString(stored));
  EXPECT_STREQ(stored, "\xD8\xBD \x80") << "one byte a character";

  // The next Text command proposes the text as the screen shows it; a
  // character Windows-1252 cannot hold is refused at the field.
  std::string proposed, tip, kept;
  Command(IDM_TEXT);
  Answer([&](HWND dialog) {
    proposed = testing_hook::FieldShownText(dialog, 102);
    testing_hook::TypeIntoField(dialog, 102, "\xCE\xA9");  // Ω
    tip = testing_hook::ToolTipShown();
    kept = testing_hook::FieldShownText(dialog, 102);
    Screenshot(dialog, "text_dialog_refuses_a_character");
    testing_hook::ClickButton(dialog, IDCANCEL);
  });
  testing_hook::ClickPointer(Main(), 100, 150);
  Pump();
  DoCursor(Main(), WM_CANCELINPUT, 0, 0);
  EXPECT_EQ(proposed, "\xC3\x98\xC2\xBD \xE2\x82\xAC");
  EXPECT_EQ(kept, proposed) << "the field is as it was";
  EXPECT_EQ(tip, "\xE2\x80\x9C\xCE\xA9\xE2\x80\x9D cannot be kept: texts hold Windows-1252 characters only.");
}

// ---- The help window and the keyboard after a file dialog ----

TEST_F(FirstUse, TheHelpWindowClosesWithEscapeOrItsCloseButton) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "Close");
    testing_hook::PressKey(Main(), VK_F1);
    Pump();
    ASSERT_TRUE(testing_hook::HelpWindowShown());
    if (escape)
      testing_hook::PressEscapeInHelp();
    else
      EXPECT_TRUE(testing_hook::ClickHelpClose());
    Pump();
    EXPECT_FALSE(testing_hook::HelpWindowShown());
    // Nothing else would take the keyboard without a window manager.
    EXPECT_EQ(GetActiveWindow(), Main());
    EXPECT_EQ(GetFocus(), Main());
  }
}

TEST_F(FirstUse, AClickOnTheMainWindowLeavesTheKeyboardWithTheOpenDialog) {
  const double saved = PointSize;
  HWND opened = 0, active = 0, focusOwner = 0;
  Answer([&](HWND dialog) {
    opened = dialog;
    testing_hook::ActivateWindow(Main());
    Pump();
    active = GetActiveWindow();
    focusOwner = GetParent(GetFocus());
    testing_hook::ClickButton(dialog, IDCANCEL);
  });
  Command(IDM_POINTSIZE);
  EXPECT_EQ(active, opened);
  EXPECT_EQ(focusOwner, opened) << "a field of the dialog has the keyboard";
  EXPECT_EQ(PointSize, saved);
}

TEST_F(FirstUse, TheKeyboardGoesBackToTheMainWindowAfterAFileDialog) {
  WhenQtDialogShows([](QDialog* dialog) { dialog->reject(); });
  Command(IDM_OPEN);
  EXPECT_EQ(GetActiveWindow(), Main());
  EXPECT_EQ(GetFocus(), Main());
  // Keys reach the window's commands again: Ctrl+L starts a line.
  testing_hook::PressKey(Main(), 'L', testing_hook::Control, "\x0c");
  Pump();
  EXPECT_EQ(SpcMouse, LineElemInput);
  DoCursor(Main(), WM_CANCELINPUT, 0, 0);
}

// ---- Smaller things ----

TEST_F(FirstUse, AValueTooLongForTheFieldReopensInExponentForm) {
  UseNumbers('.', 3);
  const double saved = PointSize;
  Answer([](HWND dialog) {
    testing_hook::TypeIntoField(dialog, IDC_INPUT_VALUE, "1e28");
    testing_hook::ClickButton(dialog, IDOK);
  });
  Command(IDM_POINTSIZE);
  EXPECT_EQ(PointSize, 1e28);
  std::string shown;
  Answer([&shown](HWND dialog) {
    shown = testing_hook::DialogItemText(dialog, IDC_INPUT_VALUE);
    testing_hook::ClickButton(dialog, IDOK);
  });
  Command(IDM_POINTSIZE);
  EXPECT_EQ(shown, "1.000e+28");
  EXPECT_EQ(PointSize, 1e28) << "OK on what it shows keeps the value";
  PointSize = saved;
}

TEST_F(FirstUse, TheAboutBoxFrameIsWholeUnderItsTexts) {
  Answer([](HWND dialog) {
    Screenshot(dialog, "AboutBox");
    testing_hook::ClickButton(dialog, IDOK);
  });
  Command(IDM_ABOUT);
  ASSERT_EQ(Opened(), 1);
  // The texts of rows 0, 20, 48 and 60 span the whole width; the frame's
  // line runs unbroken past them on both sides, as along the top and foot.
  const QImage shot(
      QString::fromStdString((std::filesystem::path(DRAFTWRIGHT_TEST_OUTPUT) / "dialogs" / "AboutBox.png").string()));
  ASSERT_FALSE(shot.isNull());
  const QRgb line = shot.pixel(0, 0);
  EXPECT_NE(line, shot.pixel(shot.width() / 2, shot.height() / 2)) << "a frame unlike the face";
  int broken = 0;
  for (int y = 0; y < shot.height(); ++y) broken += shot.pixel(0, y) != line || shot.pixel(shot.width() - 1, y) != line;
  for (int x = 0; x < shot.width(); ++x) broken += shot.pixel(x, 0) != line || shot.pixel(x, shot.height() - 1) != line;
  EXPECT_EQ(broken, 0);
}

TEST_F(FirstUse, ArrowKeysMoveAmongTheRadioButtonsAsSoonAsADialogOpens) {
  const struct {
    UINT command;
    int* value;
    int start, afterDown, afterUp;
  } cases[] = {
      {IDM_POINTTYPE, &PointType, 3, 4, 2}, {IDM_LINETYPE, &LineType, 0, 1, 4},  // round the group's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const int saved = *c.value;
    for (const bool down : {true, false}) {
      *c.value = c.start;
      Answer([down](HWND dialog) {
        testing_hook::PressKey(dialog, down ? VK_DOWN : VK_UP);
        testing_hook::PumpUntilIdle();
        testing_hook::ClickButton(dialog, IDOK);
      });
      Command(c.command);
      EXPECT_EQ(*c.value, down ? c.afterDown : c.afterUp);
    }
    *c.value = saved;
  }
}

TEST_F(FirstUse, AMessageBoxAnswersToThePlainLettersOfItsButtons) {
  const struct {
    UINT key;
    const char* text;
    int result;
  } cases[] = {
      {'Y', "y", IDYES}, {'N', "N", IDNO}, {'C', "c", IDCANCEL},  // no button underlines C: Escape ends it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Answer([&c](HWND box) {
      testing_hook::PressKey(box, c.key, testing_hook::NoModifier, c.text);
      testing_hook::PumpUntilIdle();
      if (c.result == IDCANCEL) testing_hook::PressKey(box, VK_ESCAPE);
    });
    EXPECT_EQ(MessageBox(Main(), "Save current drawing?", szCaption, MB_ICONQUESTION | MB_YESNOCANCEL), c.result);
  }
}

TEST_F(FirstUse, TheFileDialogsOpenInTheDrawingsFolder) {
  const std::filesystem::path folder = std::filesystem::path(File("plans"));
  std::filesystem::create_directories(folder);
  std::strcpy(szFileName, (folder / "HOUSE.DWG").c_str());
  for (const UINT command : {IDM_OPEN, IDM_SAVEAS}) {
    SCOPED_TRACE(command);
    QString shown;
    WhenQtDialogShows([&shown](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(files, nullptr);
      shown = files->directory().absolutePath();
      dialog->reject();
    });
    Command(command);
    EXPECT_EQ(shown.toStdString(), folder.string());
  }
  std::strcpy(szFileName, szDefName);
}
