// The dialog manager: dialogs from templates, their controls (static texts,
// buttons of every kind, edit fields, list boxes), the modal loop, the dialog keys, and
// message boxes built as dialogs.
#include <strings.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextOption>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/kernel.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_template.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/user_internal.h"

namespace qtplat {

void (*seams::dialogOpened)(HWND) = nullptr;

namespace {

constexpr const char* IconStop = "#stop";
constexpr const char* IconExclamation = "#exclamation";
constexpr const char* IconQuestion = "#question";
constexpr const char* IconInformation = "#information";

DWORD ButtonType(DWORD style) { return style & 0x0F; }
DWORD StaticType(DWORD style) { return style & 0x1F; }

// A text with tabs is a table, such as an element's report: it is shown in
// the fixed-pitch font with a tab stop every eight characters, so that its
// columns line up.
constexpr int CharactersPerTab = 8;

bool IsTable(const std::string& text) { return text.find('\t') != std::string::npos; }

QFont TableFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  return font;
}

int TableTabStop() { return CharactersPerTab * QFontMetrics(TableFont()).horizontalAdvance(QLatin1Char(' ')); }

bool IsFrame(DWORD style) {
  DWORD type = StaticType(style);
  return type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME;
}

bool IsPushButton(const Window* w) {
  return w->kind == WindowKind::Button &&
         (ButtonType(w->style) == BS_PUSHBUTTON || ButtonType(w->style) == BS_DEFPUSHBUTTON);
}

void Notify(Window* control, UINT code) {
  PostMessage(control->parent, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(control->id)),
              MAKELONG(static_cast<WORD>(control->handle), static_cast<WORD>(code)));
}

// A line one pixel wide along the inside of the rectangle's edge, filled
// rather than stroked: on a screen of more device pixels per pixel, a
// stroked line comes out beside the edge on the right and at the foot.
void FrameRect(QPainter& painter, const QRect& r, const QColor& color) {
  if (r.isEmpty()) return;
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

// Static controls: texts, frames, rectangles and icons drawn over their
// surface; the surface itself is what a device context on the control
// draws into. The pointer passes through them to the window below.
class StaticWidget : public SurfaceWidget {
 public:
  StaticWidget(HWND handle, QWidget* parent) : SurfaceWidget(handle, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
  }

 protected:
  void paintOverlay(QPainter& painter) override {
    Window* w = FindWindow(handle());
    if (!w) return;
    QRect r = rect();
    switch (StaticType(w->style)) {
      case SS_BLACKFRAME: FrameRect(painter, r, Qt::black); return;
      case SS_GRAYFRAME: FrameRect(painter, r, Qt::gray); return;
      case SS_WHITEFRAME: FrameRect(painter, r, Qt::white); return;
      case SS_BLACKRECT: painter.fillRect(r, Qt::black); return;
      case SS_GRAYRECT: painter.fillRect(r, Qt::gray); return;
      case SS_WHITERECT: painter.fillRect(r, Qt::white); return;
      case SS_ICON: DrawIcon(painter, w->text); return;
      default: DrawText(painter, *w, r); return;
    }
  }

 private:
  void DrawIcon(QPainter& painter, const std::string& name) {
    QStyle::StandardPixmap kind = name == IconStop          ? QStyle::SP_MessageBoxCritical
                                  : name == IconExclamation ? QStyle::SP_MessageBoxWarning
                                  : name == IconQuestion    ? QStyle::SP_MessageBoxQuestion
                                                            : QStyle::SP_MessageBoxInformation;
    painter.drawPixmap(0, 0, style()->standardIcon(kind).pixmap(width(), height()));
  }
  void DrawText(QPainter& painter, const Window& w, QRect r) {
    if (w.text.empty()) return;
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    switch (StaticType(w.style)) {
      case SS_CENTER: flags |= Qt::AlignHCenter | Qt::TextWordWrap; break;
      case SS_RIGHT: flags |= Qt::AlignRight | Qt::TextWordWrap; break;
      case SS_LEFTNOWORDWRAP:
      case SS_SIMPLE: flags |= Qt::AlignLeft; break;
      default: flags |= Qt::AlignLeft | Qt::TextWordWrap; break;
    }
    flags |= (w.style & SS_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    if (IsTable(w.text)) {
      painter.setFont(TableFont());
      QTextOption option(Qt::AlignLeft | Qt::AlignTop);
      option.setTabStopDistance(TableTabStop());
      option.setWrapMode(QTextOption::NoWrap);
      painter.drawText(QRectF(r), ToQt(w.text), option);
      return;
    }
    painter.setFont(font());
    painter.drawText(r, flags, ToQt(w.text));
  }
};

// The dialog's own widget: its surface is the dialog background; Enter and
// Escape that no control takes reach it.
class DialogWidget : public SurfaceWidget {
 public:
  DialogWidget(HWND handle, QWidget* parent) : SurfaceWidget(handle, parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    HWND dialog = handle();
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: PostMessage(dialog, WM_COMMAND, EnterCommand(dialog), 0); return;
      case Qt::Key_Escape: PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); return;
      default:
        if (!ClickMnemonic(dialog, event)) QWidget::keyPressEvent(event);
    }
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (IsSystemCloseEnabled(handle())) PostMessage(handle(), WM_CLOSE, 0, 0);
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange) PassActivationToModal(handle());
    SurfaceWidget::changeEvent(event);
  }

 private:
  // A plain letter that no control takes answers as Alt with it does: it
  // clicks the button whose text underlines it ("&Yes" for Y).
  static bool ClickMnemonic(HWND dialog, const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isLetterOrNumber()) return false;
    for (HWND h : AllWindows()) {
      Window* c = FindWindow(h);
      if (!c || c->parent != dialog || c->kind != WindowKind::Button) continue;
      const QString text = ToQt(c->text);
      const qsizetype mark = text.indexOf('&');
      if (mark < 0 || mark + 1 >= text.size() || text[mark + 1].toLower() != typed[0].toLower()) continue;
      auto* button = qobject_cast<QAbstractButton*>(c->top);
      if (!button || !button->isEnabled()) return false;
      button->click();
      return true;
    }
    return false;
  }

  // Enter chooses the push button that has the focus, else the default push
  // button, else IDOK.
  static WPARAM EnterCommand(HWND dialog) {
    if (Window* focus = WindowOfWidget(QApplication::focusWidget());
        focus && focus->parent == dialog && IsPushButton(focus))
      return static_cast<WORD>(focus->id);
    for (HWND h : AllWindows())
      if (Window* c = FindWindow(h);
          c && c->parent == dialog && c->kind == WindowKind::Button && ButtonType(c->style) == BS_DEFPUSHBUTTON)
        return static_cast<WORD>(c->id);
    return IDOK;
  }
};

// The frame of a dialog without a caption, which no window manager draws:
// a line around its edge, above its controls, so that a control as wide as
// the dialog does not cover it. Clicks go through to what lies under it.
class DialogFrame : public QWidget {
 public:
  explicit DialogFrame(QWidget* dialog) : QWidget(dialog) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(dialog->rect());
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    FrameRect(painter, rect(), palette().color(QPalette::Shadow));
  }
};

// Shows the stored check state; plain buttons never change it themselves.
void ShowCheck(Window* w) {
  if (auto* box = qobject_cast<QCheckBox*>(w->top)) {
    QSignalBlocker block(box);
    box->setCheckState(w->checkState == BST_INDETERMINATE ? Qt::PartiallyChecked
                       : w->checkState == BST_CHECKED     ? Qt::Checked
                                                          : Qt::Unchecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(w->top)) {
    QSignalBlocker block(radio);
    radio->setChecked(w->checkState == BST_CHECKED);
  }
}

void SetCheck(Window* w, UINT state) {
  w->checkState = state;
  ShowCheck(w);
}

bool IsRadio(const Window* w) {
  return w->kind == WindowKind::Button &&
         (ButtonType(w->style) == BS_RADIOBUTTON || ButtonType(w->style) == BS_AUTORADIOBUTTON);
}

// The controls of a control's group, in order: from the WS_GROUP control at
// or before it up to the next WS_GROUP control.
std::vector<Window*> GroupOf(const Window* control) {
  std::vector<Window*> siblings;
  for (HWND h : AllWindows())
    if (Window* c = FindWindow(h); c && c->parent == control->parent) siblings.push_back(c);
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != control) ++at;
  size_t first = at, last = at;
  while (first > 0 && !(siblings[first]->style & WS_GROUP)) --first;
  while (last + 1 < siblings.size() && !(siblings[last + 1]->style & WS_GROUP)) ++last;
  return std::vector<Window*>(siblings.begin() + first, siblings.begin() + last + 1);
}

// An automatic radio button marks itself and clears the other automatic
// radio buttons of its group.
void MarkAutoRadio(Window* clicked) {
  for (Window* c : GroupOf(clicked))
    if (IsRadio(c) && ButtonType(c->style) == BS_AUTORADIOBUTTON)
      SetCheck(c, c == clicked ? BST_CHECKED : BST_UNCHECKED);
}

bool TakesFocus(const Window* w) {
  return w->kind != WindowKind::Static && !(w->kind == WindowKind::Button && ButtonType(w->style) == BS_GROUPBOX) &&
         w->top && w->top->isEnabled() && w->top->isVisible();
}

}  // namespace

Window* FocusableFor(Window* w) {
  if (!(w->kind == WindowKind::Button && ButtonType(w->style) == BS_GROUPBOX)) return w;
  Window* first = nullptr;
  for (Window* c : GroupOf(w)) {
    if (c == w || c->kind != WindowKind::Button || (c->style & WS_DISABLED)) continue;
    if (IsRadio(c) && c->checkState == BST_CHECKED) return c;
    if (!first) first = c;
  }
  return first ? first : w;
}

namespace {

// An arrow key on a dialog's button moves the focus to the next (or the
// previous) control of its group, round the group's end; a radio button
// reached so is clicked, and its procedure marks it.
void MoveInGroup(Window* from, bool forward) {
  std::vector<Window*> group = GroupOf(from);
  size_t n = group.size(), at = 0;
  while (at < n && group[at] != from) ++at;
  for (size_t step = 1; step < n; ++step) {
    Window* next = group[(at + (forward ? step : n - step)) % n];
    if (!TakesFocus(next)) continue;
    SetFocus(next->handle);
    if (IsRadio(next)) static_cast<QAbstractButton*>(next->top)->click();
    return;
  }
}

void Clicked(HWND handle) {
  Window* w = FindWindow(handle);
  if (!w) return;
  switch (ButtonType(w->style)) {
    case BS_AUTOCHECKBOX: SetCheck(w, w->checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: SetCheck(w, (w->checkState + 1) % 3); break;
    case BS_AUTORADIOBUTTON: MarkAutoRadio(w); break;
    default: ShowCheck(w); break;
  }
  Notify(w, BN_CLICKED);
}

QWidget* MakeButton(HWND handle, Window* w, QWidget* parent) {
  QString text = ToQt(w->text);
  QAbstractButton* button = nullptr;
  switch (ButtonType(w->style)) {
    case BS_GROUPBOX: {
      auto* group = new QGroupBox(text, parent);
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* box = new QCheckBox(text, parent);
      box->setTristate(ButtonType(w->style) == BS_3STATE || ButtonType(w->style) == BS_AUTO3STATE);
      button = box;
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* radio = new QRadioButton(text, parent);
      radio->setAutoExclusive(false);
      button = radio;
      break;
    }
    default: {
      auto* push = new QPushButton(text, parent);
      push->setAutoDefault(false);
      push->setDefault(ButtonType(w->style) == BS_DEFPUSHBUTTON);
      button = push;
      break;
    }
  }
  QObject::connect(button, &QAbstractButton::clicked, [handle] { Clicked(handle); });
  return button;
}

// Refuses what the field could not keep: a typed or pasted character that
// Windows-1252 cannot hold leaves the field as it was, and a tip at the
// field says why.
class HeldCharacters : public QValidator {
 public:
  explicit HeldCharacters(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int&) const override {
    const QString unheld = FirstUnheldCharacter(input);
    if (unheld.isEmpty()) return Acceptable;
    QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())),
                       QString("\u201C%1\u201D cannot be kept: texts hold Windows-1252 characters only.").arg(unheld),
                       edit_);
    return Invalid;
  }

 private:
  QLineEdit* edit_;
};

QWidget* MakeEdit(HWND handle, Window* w, QWidget* parent) {
  auto* edit = new QLineEdit(ToQt(w->text), parent);
  edit->setValidator(new HeldCharacters(edit));
  edit->setFrame((w->style & WS_BORDER) != 0);
  edit->setMaxLength(32767);
  if (w->style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
  edit->setReadOnly((w->style & ES_READONLY) != 0);
  edit->setAlignment((w->style & ES_CENTER)  ? Qt::AlignHCenter
                     : (w->style & ES_RIGHT) ? Qt::AlignRight
                                             : Qt::AlignLeft);
  // What the user types becomes the field's bytes, cut to the limit.
  QObject::connect(edit, &QLineEdit::textEdited, [handle](const QString& text) {
    Window* target = FindWindow(handle);
    if (!target) return;
    std::string bytes = FromQt(text);
    if (static_cast<int>(bytes.size()) > target->textLimit) {
      std::vector<char> cut(static_cast<size_t>(target->textLimit) + 1);
      CopyText(bytes, cut.data(), target->textLimit + 1);
      bytes = cut.data();
      auto* field = static_cast<QLineEdit*>(target->top);
      QSignalBlocker block(field);
      field->setText(ToQt(bytes));
    }
    target->text = bytes;
  });
  QObject::connect(edit, &QLineEdit::textChanged, [handle] {
    if (Window* target = FindWindow(handle)) Notify(target, EN_CHANGE);
  });
  return edit;
}

// A list of texts, one current at most; the user's choice notifies.
QWidget* MakeListBox(HWND handle, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(list, &QListWidget::currentRowChanged, [handle] {
    if (Window* target = FindWindow(handle)) Notify(target, LBN_SELCHANGE);
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, [handle] {
    if (Window* target = FindWindow(handle)) Notify(target, LBN_DBLCLK);
  });
  return list;
}

LRESULT ListBoxMessage(Window* w, UINT message, WPARAM wParam) {
  auto* list = qobject_cast<QListWidget*>(w->top);
  if (!list) return LB_ERR;
  QSignalBlocker quiet(list);  // only the user's changes notify
  switch (message) {
    case LB_RESETCONTENT: list->clear(); return 0;
    case LB_GETCURSEL: return list->currentRow() < 0 ? LB_ERR : list->currentRow();
    case LB_SETCURSEL: {
      const int row = static_cast<int>(static_cast<int16_t>(wParam));
      if (row < 0 || row >= list->count()) {
        list->setCurrentRow(-1);
        return row < 0 ? 0 : LB_ERR;
      }
      list->setCurrentRow(row);
      return row;
    }
    case LB_GETCOUNT: return list->count();
    default: return LB_ERR;
  }
}

// Selects from the low word's character to the high word's; an end of
// 0xFFFF is the end of the text.
void SelectText(Window* w, uint32_t range) {
  auto* edit = qobject_cast<QLineEdit*>(w->top);
  if (!edit) return;
  int length = static_cast<int>(edit->text().size());
  int start = std::min<int>(LOWORD(range), length);
  int end = HIWORD(range) == 0xFFFF ? length : std::min<int>(HIWORD(range), length);
  if (end < start) std::swap(start, end);
  edit->setSelection(start, end - start);
}

// Focus changes the user makes (mouse, Tab) notify like SetFocus does.
class FocusNotifier : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
      Window* w = arrow ? WindowOfWidget(static_cast<QWidget*>(object)) : nullptr;
      Window* parent = w ? FindWindow(w->parent) : nullptr;
      if (w && w->kind == WindowKind::Button && parent && parent->kind == WindowKind::Dialog) {
        MoveInGroup(w, key == Qt::Key_Right || key == Qt::Key_Down);
        return true;
      }
    }
    if (event->type() == QEvent::FocusIn) {
      auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        if (Window* w = WindowOfWidget(static_cast<QWidget*>(object)); w && w->kind == WindowKind::Edit)
          Notify(w, EN_SETFOCUS);
    }
    return false;
  }
};

FocusNotifier* TheFocusNotifier() {
  static FocusNotifier* notifier = new FocusNotifier(qApp);
  return notifier;
}

struct BaseUnits {
  int x;
  int y;
};

// Dialog units are fixed by the system font's character cell, as the
// platform defines it for the screen: 8 pixels wide and 16 high, so that a
// dialog unit is as wide as a vertical one is high, whatever font a dialog
// writes its texts in.
constexpr BaseUnits SystemFontCell = {8, 16};

QRect ToPixels(const BaseUnits& units, int x, int y, int width, int height) {
  return QRect(x * units.x / 4, y * units.y / 8, width * units.x / 4, height * units.y / 8);
}

HWND CreateDialogWindow(const DialogDescription& description, HWND owner, DLGPROC procedure, HINSTANCE instance) {
  Window* ownerWindow = TopLevelOf(FindWindow(owner));
  QFont font = DialogFont();
  const BaseUnits units = SystemFontCell;
  auto pixels = [&](int x, int y, int w, int h) {
    return description.inPixels ? QRect(x, y, w, h) : ToPixels(units, x, y, w, h);
  };

  auto record = std::make_unique<Window>();
  Window* dialog = record.get();
  dialog->kind = WindowKind::Dialog;
  dialog->proc = DialogWindowProc;
  dialog->dialogProc = procedure;
  dialog->style = description.style;
  dialog->owner = ownerWindow ? ownerWindow->handle : 0;
  dialog->instance = instance;
  dialog->text = description.caption;
  dialog->dialogFont = font;
  HWND handle = NewWindowRecord(std::move(record));

  QWidget* parentWidget = ownerWindow ? ownerWindow->top : nullptr;
  bool captioned = (description.style & WS_CAPTION) == WS_CAPTION;
  auto* widget = new DialogWidget(handle, parentWidget);
  Qt::WindowFlags flags = Qt::Dialog;
  if (!captioned)
    flags |= Qt::FramelessWindowHint;
  else
    flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
  widget->setWindowFlags(flags);
  widget->setFont(font);
  dialog->top = dialog->client = widget;
  dialog->background = widget->palette().color(QPalette::Window);
  CreateSurfaceFor(dialog);
  QRect placement = pixels(description.x, description.y, description.width, description.height);
  QPoint origin = ownerWindow && ownerWindow->client ? ownerWindow->client->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  if (description.style & DS_ABSALIGN) origin = QPoint(0, 0);
  widget->setFixedSize(placement.size());
  widget->move(origin + placement.topLeft());
  widget->setWindowTitle(ToQt(dialog->text));
  ResizeSurface(dialog, placement.size());
  dialog->invalid = QRect(QPoint(0, 0), placement.size());
  dialog->eraseNeeded = true;

  for (const DialogItemDescription& item : description.items) {
    QRect r = pixels(item.x, item.y, item.width, item.height);
    if (!CreateControl(item.className, item.text.c_str(), item.style | WS_CHILD, r, dialog, item.id, instance)) {
      DestroyWindow(handle);
      return 0;
    }
  }
  // Group boxes lie under the buttons they frame.
  for (QGroupBox* group : widget->findChildren<QGroupBox*>()) group->lower();
  if (!captioned) new DialogFrame(widget);
  return handle;
}

HWND FirstTabStop(HWND dialog) {
  for (HWND h : AllWindows())
    if (Window* c = FindWindow(h); c && c->parent == dialog && (c->style & WS_TABSTOP) && !(c->style & WS_DISABLED))
      return h;
  return 0;
}

// Sends WM_INITDIALOG; a TRUE answer puts the focus on the first tab stop,
// and when that is an edit field its text is selected, so that typing
// replaces it.
void InitDialog(HWND dialog, LPARAM lParam) {
  HWND first = FirstTabStop(dialog);
  if (!SendMessage(dialog, WM_INITDIALOG, first, lParam) || !first || !IsWindow(first)) return;
  SetFocus(first);
  if (FindWindow(first)->kind == WindowKind::Edit) SendMessage(first, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

// Disables the owner while a modal dialog runs; true when it was enabled.
// This comes before WM_INITDIALOG: the focus the dialog sets there must not
// be lost to disabling.
bool DisableOwner(HWND owner) {
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  return ownerWasEnabled;
}

// Runs the dialog's nested loop until EndDialog, then enables the owner
// again. The dialog has had its WM_INITDIALOG.
int RunModal(HWND dialog, HWND owner, bool ownerWasEnabled) {
  int result = -1;
  if (IsWindow(dialog) && !FindWindow(dialog)->dialogEnded) {
    FindWindow(dialog)->modal = true;
    ShowWindow(dialog, SW_SHOWNORMAL);
    FindWindow(dialog)->top->activateWindow();
  }
  bool hookDone = false;
  for (;;) {
    Window* w = FindWindow(dialog);
    if (!w || w->dialogEnded) break;
    MSG msg;
    if (!hookDone && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
      hookDone = true;
      if (seams::dialogOpened) seams::dialogOpened(dialog);
      continue;
    }
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (Window* w = FindWindow(dialog); w && w->dialogEnded) result = w->dialogResult;
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  // The owner is active again, with its focus where it was.
  if (Window* o = FindWindow(owner); o && o->top && o->top->isVisible()) o->top->activateWindow();
  return result;
}

int ModalDialog(const DialogDescription& description, HWND owner, DLGPROC procedure, HINSTANCE instance) {
  if (PromptAnswer(nullptr, 0)) return -1;
  Window* ownerWindow = TopLevelOf(FindWindow(owner));
  HWND ownerHandle = ownerWindow ? ownerWindow->handle : 0;
  HWND dialog = CreateDialogWindow(description, ownerHandle, procedure, instance);
  if (!dialog) return -1;
  bool ownerWasEnabled = DisableOwner(ownerHandle);
  InitDialog(dialog, 0);
  return RunModal(dialog, ownerHandle, ownerWasEnabled);
}

}  // namespace

QFont DialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  return font;
}

HWND CreateControl(const std::string& classKey, const char* text, DWORD style, QRect placement, Window* parent, int id,
                   HINSTANCE instance) {
  std::string key = classKey;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  WindowKind kind = key == "STATIC"    ? WindowKind::Static
                    : key == "BUTTON"  ? WindowKind::Button
                    : key == "EDIT"    ? WindowKind::Edit
                    : key == "LISTBOX" ? WindowKind::ListBox
                                       : WindowKind::Child;
  if (kind == WindowKind::Child) return 0;
  auto record = std::make_unique<Window>();
  Window* w = record.get();
  w->kind = kind;
  w->proc = ControlProc;
  w->style = style;
  w->parent = parent->handle;
  w->id = id;
  w->instance = instance;
  w->text = text ? text : "";
  w->background = parent->background;
  HWND handle = NewWindowRecord(std::move(record));
  QWidget* widget = nullptr;
  switch (kind) {
    case WindowKind::Static: {
      auto* canvas = new StaticWidget(handle, parent->client);
      w->client = canvas;
      widget = canvas;
      break;
    }
    case WindowKind::Button: widget = MakeButton(handle, w, parent->client); break;
    case WindowKind::ListBox: widget = MakeListBox(handle, parent->client); break;
    default: widget = MakeEdit(handle, w, parent->client); break;
  }
  w->top = widget;
  widget->setProperty("draftwright.hwnd", handle);
  widget->setFont(parent->kind == WindowKind::Dialog ? parent->dialogFont : DialogFont());
  widget->setGeometry(placement);
  if (kind == WindowKind::Static) {
    CreateSurfaceFor(w);
    ResizeSurface(w, placement.size());
  } else if (!(kind == WindowKind::Button && ButtonType(style) == BS_GROUPBOX)) {
    widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    widget->installEventFilter(TheFocusNotifier());
  }
  if (style & WS_DISABLED) widget->setEnabled(false);
  widget->setVisible((style & WS_VISIBLE) != 0);
  return handle;
}

void ShowText(Window* w, const std::string& text) {
  w->text = text;
  if (!w->top) return;
  if (auto* edit = qobject_cast<QLineEdit*>(w->top))
    edit->setText(ToQt(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w->top))
    button->setText(ToQt(text));
  else if (auto* group = qobject_cast<QGroupBox*>(w->top))
    group->setTitle(ToQt(text));
  else if (w->top->isWindow())
    w->top->setWindowTitle(ToQt(text));
  else
    w->top->update();
}

LRESULT ControlProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(handle);
  if (!w) return 0;
  if (w->kind == WindowKind::ListBox && message >= LB_RESETCONTENT && message <= LB_GETCOUNT)
    return ListBoxMessage(w, message, wParam);
  switch (message) {
    case BM_GETCHECK: return w->kind == WindowKind::Button ? static_cast<LRESULT>(w->checkState) : 0;
    case BM_SETCHECK:  // also EM_SETSEL
      if (w->kind == WindowKind::Button) SetCheck(w, wParam);
      if (w->kind == WindowKind::Edit) SelectText(w, static_cast<uint32_t>(lParam));
      return 0;
    case EM_LIMITTEXT:
      if (w->kind == WindowKind::Edit) w->textLimit = wParam ? static_cast<int>(wParam) : 30000;
      return 0;
    case WM_ENABLE: return 0;
    case WM_ERASEBKGND:
      // A frame's inside is not the control's to paint: it keeps what the
      // program drew there (the prompt bar's and status panel's colour).
      if (w->kind == WindowKind::Static && IsFrame(w->style)) return 1;
      return DefWindowProc(handle, message, wParam, lParam);
    default: return DefWindowProc(handle, message, wParam, lParam);
  }
}

LRESULT DialogWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(handle);
  if (!w) return 0;
  if (w->dialogProc && w->dialogProc(handle, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_CLOSE: PostMessage(handle, WM_COMMAND, IDCANCEL, 0); return 0;
    case WM_INITDIALOG: return 0;
    case WM_COMMAND: return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
  }
}

}  // namespace qtplat

using namespace qtplat;

// ---------------------------------------------------------------------------
// Dialog functions

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) { return procedure; }
void FreeProcInstance(FARPROC) {}

int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, FARPROC dialogProc) {
  const DialogResource* resource = FindDialogResource(templateName);
  if (!resource) return -1;
  return ModalDialog(DescriptionOf(*resource), owner, reinterpret_cast<DLGPROC>(dialogProc), instance);
}

// The template is read while its block is locked and the dialog is built
// from the description, so the caller may free the block afterwards.
int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, FARPROC dialogProc) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dialogTemplate));
  if (!bytes) return -1;
  DialogDescription description;
  bool parsed = ParseDialogTemplate(bytes, GlobalSize(dialogTemplate), &description);
  GlobalUnlock(dialogTemplate);
  if (!parsed) return -1;
  return ModalDialog(description, owner, reinterpret_cast<DLGPROC>(dialogProc), instance);
}

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, FARPROC dialogProc) {
  const DialogResource* resource = FindDialogResource(templateName);
  if (!resource) return 0;
  HWND dialog = CreateDialogWindow(DescriptionOf(*resource), owner, reinterpret_cast<DLGPROC>(dialogProc), instance);
  if (!dialog) return 0;
  // Qt would disable a window made while its owner is disabled; the dialog
  // has a state of its own, as the one that disabled the owner has.
  if (Window* w = FindWindow(dialog); w->top && !(w->style & WS_DISABLED)) w->top->setEnabled(true);
  InitDialog(dialog, 0);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (!IsWindow(dialog) || !message->hwnd) return FALSE;
  HWND h = message->hwnd;
  while (h && h != dialog) h = FindWindow(h) && (FindWindow(h)->style & WS_CHILD) ? FindWindow(h)->parent : 0;
  if (h != dialog) return FALSE;
  // The dialog's keys are handled by its controls and its widget; what is
  // left only needs dispatching.
  DispatchMessage(message);
  return TRUE;
}

void EndDialog(HWND dialog, int result) {
  Window* w = FindWindow(dialog);
  if (!w || w->kind != WindowKind::Dialog) return;
  w->dialogEnded = true;
  w->dialogResult = result;
  w->top->hide();
}

HWND GetDlgItem(HWND dialog, int id) {
  for (HWND h : AllWindows())
    if (Window* c = FindWindow(h);
        c && c->parent == dialog && (c->style & WS_CHILD) && static_cast<WORD>(c->id) == static_cast<WORD>(id))
      return h;
  return 0;
}

void SetDlgItemText(HWND dialog, int id, const char* text) {
  if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

int AddDlgListItem(HWND dialog, int id, const char* text) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  auto* list = w ? qobject_cast<QListWidget*>(w->top) : nullptr;
  if (!list) return static_cast<int>(LB_ERR);
  list->addItem(ToQt(text));
  return list->count() - 1;
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  long long value = isSigned ? std::strtoll(text, &end, 10) : static_cast<long long>(std::strtoull(text, &end, 10));
  bool ok = end != text && *end == '\0' &&
            (isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX);
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(value) : 0;
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (Window* w = FindWindow(GetDlgItem(dialog, id)); w && w->kind == WindowKind::Button)
      SetCheck(w, id == check ? BST_CHECKED : BST_UNCHECKED);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  if (Window* w = FindWindow(GetDlgItem(dialog, id)); w && w->kind == WindowKind::Button) SetCheck(w, check);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  Window* w = FindWindow(GetDlgItem(dialog, id));
  return w && w->kind == WindowKind::Button ? w->checkState : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Message boxes

namespace {

struct BoxButton {
  int id;
  const char* text;
};

std::vector<BoxButton> ButtonsOf(UINT style) {
  switch (style & 0x0F) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

const char* IconOf(UINT style) {
  switch (style & 0xF0) {
    case MB_ICONSTOP: return IconStop;
    case MB_ICONQUESTION: return IconQuestion;
    case MB_ICONEXCLAMATION: return IconExclamation;
    case MB_ICONASTERISK: return IconInformation;
    default: return nullptr;
  }
}

// A box ends with the button chosen; Escape and the close box count as
// Cancel only when the box has a Cancel button.
BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return FALSE;
  if (message != WM_COMMAND) return FALSE;
  int id = static_cast<int>(wParam);
  Window* button = FindWindow(GetDlgItem(dialog, id));
  if (button && button->kind == WindowKind::Button) EndDialog(dialog, id);
  // A box with only OK takes Escape as OK.
  else if (id == IDCANCEL && FindWindow(GetDlgItem(dialog, IDOK)) && !GetDlgItem(dialog, IDYES) &&
           !GetDlgItem(dialog, IDRETRY))
    EndDialog(dialog, IDOK);
  return TRUE;
}

DialogDescription MessageBoxDescription(const char* text, const char* caption, UINT style) {
  constexpr int Margin = 14, IconSize = 32, ButtonHeight = 26, ButtonGap = 8, MaxTextWidth = 460;
  QFontMetrics metrics(DialogFont());
  const bool table = text && IsTable(text);
  QRect textBox =
      table ? QFontMetrics(TableFont())
                  .boundingRect(QRect(0, 0, 4000, 4000), Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop, ToQt(text),
                                TableTabStop())
            : metrics.boundingRect(QRect(0, 0, MaxTextWidth, 4000),
                                   Qt::TextExpandTabs | Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, ToQt(text));
  const char* icon = IconOf(style);
  int textX = Margin + (icon ? IconSize + Margin : 0);
  int contentHeight = std::max(textBox.height(), icon ? IconSize : 0);
  std::vector<BoxButton> buttons = ButtonsOf(style);
  int buttonWidth = 80;
  for (const BoxButton& b : buttons) buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(ToQt(b.text)) + 24);
  int buttonsWidth =
      static_cast<int>(buttons.size()) * buttonWidth + (static_cast<int>(buttons.size()) - 1) * ButtonGap;
  int width = std::max(textX + textBox.width() + Margin, buttonsWidth + 2 * Margin);
  width = std::max(width, 220);
  int height = Margin + contentHeight + Margin + ButtonHeight + Margin;

  DialogDescription d;
  d.inPixels = true;
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  d.caption = caption ? caption : "Error";
  d.width = width;
  d.height = height;
  if (icon) d.items.push_back({"STATIC", icon, -1, Margin, Margin, IconSize, IconSize, WS_VISIBLE | SS_ICON});
  int textY = Margin + (contentHeight - textBox.height()) / 2;
  d.items.push_back({"STATIC", text ? text : "", 0xFFFF, textX, textY, textBox.width() + 2, textBox.height(),
                     WS_VISIBLE | SS_LEFT | SS_NOPREFIX});
  int defaultIndex = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
  if (defaultIndex >= static_cast<int>(buttons.size())) defaultIndex = 0;
  int x = (width - buttonsWidth) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    DWORD kind = static_cast<int>(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    d.items.push_back({"BUTTON", buttons[i].text, buttons[i].id, x, height - Margin - ButtonHeight, buttonWidth,
                       ButtonHeight, WS_VISIBLE | WS_TABSTOP | kind});
    x += buttonWidth + ButtonGap;
  }
  return d;
}

bool messagesToStderr = false;
PROMPTWATCHER promptWatcher = nullptr;

int CautiousAnswer(UINT style) {
  std::vector<BoxButton> buttons = ButtonsOf(style);
  for (int cautious : {IDCANCEL, IDNO})
    for (const BoxButton& b : buttons)
      if (b.id == cautious) return cautious;
  return buttons.front().id;
}

int PrintMessageBox(const char* text, const char* caption, UINT style) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  std::fflush(stderr);
  return CautiousAnswer(style);
}

}  // namespace

int qtplat::PromptAnswer(const char* text, UINT style) { return promptWatcher ? promptWatcher(text, style) : 0; }

void PlatformMessagesToStderr(bool on) { messagesToStderr = on; }
void PlatformWatchPrompts(PROMPTWATCHER watcher) { promptWatcher = watcher; }

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  if (const int answer = PromptAnswer(text ? text : "", style)) return answer;
  if (messagesToStderr) return PrintMessageBox(text, caption, style);
  DialogDescription description = MessageBoxDescription(text, caption, style);
  Window* ownerWindow = TopLevelOf(FindWindow(owner));
  HWND ownerHandle = ownerWindow ? ownerWindow->handle : 0;
  HWND dialog = CreateDialogWindow(description, ownerHandle, MessageBoxProc, 0);
  if (!dialog) return 0;
  // Centre the box over its owner, or on the screen.
  QWidget* box = FindWindow(dialog)->top;
  QRect area = ownerWindow ? QRect(ownerWindow->top->mapToGlobal(QPoint(0, 0)), ownerWindow->top->size())
               : QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                               : QRect(0, 0, 800, 600);
  box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
  if (!ButtonsOf(style).empty() && !GetDlgItem(dialog, IDCANCEL) && (style & 0x0F) != MB_OK)
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
  if (style & 0xF0) MessageBeep(style & 0xF0);
  bool ownerWasEnabled = DisableOwner(ownerHandle);
  InitDialog(dialog, 0);
  // Enter chooses the default button: it starts with the focus.
  for (const DialogItemDescription& item : description.items)
    if (item.className == "BUTTON" && ButtonType(item.style) == BS_DEFPUSHBUTTON) SetFocus(GetDlgItem(dialog, item.id));
  int result = RunModal(dialog, ownerHandle, ownerWasEnabled);
  return result < 0 ? 0 : result;
}
