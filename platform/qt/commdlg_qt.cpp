// Common dialogs on Qt: the file and colour dialogs are Qt's own, run as
// widgets (never the desktop's native dialogs) so that they behave the same
// everywhere; the font dialog is ours, as Qt's offers no colour.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/commdlg.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/user_internal.h"
#include "platform/user.h"

namespace {

// The window that owns a dialog: the owner's frame, else the application's
// active window.
QWidget* Owner(HWND owner) {
  // A handle that is unknown, or whose window has no top widget, falls through to the active
  // window. That may be null too, and the dialog then simply has no parent.
  const qtplat::Window* w = qtplat::FindWindow(owner);
  return w && w->top ? w->top->window() : QApplication::activeWindow();
}

// Runs a common dialog; true when it was accepted. The owner is active with
// the keyboard afterwards, which a desktop without a window manager would
// not see to.
bool Accepted(QDialog& dialog, HWND ownerHandle) {
  // The modal loop in exec can destroy the owner. The QPointer turns null when that happens, so
  // the test below does not touch a dead widget.
  QPointer<QWidget> owner = dialog.parentWidget();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (owner && owner->isVisible()) {
    owner->activateWindow();
    // The handle is checked separately from the widget, as its window may have gone while the
    // frame around it stayed.
    if (IsWindow(ownerHandle)) SetFocus(ownerHandle);
  }
  return accepted;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// Copies text into a buffer of size bytes, cutting it at a character
// boundary so that it fits with its terminator.
void CopyCut(const QByteArray& text, char* buffer, size_t size) {
  // size must be at least 1, since size - 1 would wrap round at 0. The callers pass a title size
  // tested to be above 0, or LF_FACESIZE.
  size_t n = std::min<size_t>(static_cast<size_t>(text.size()), size - 1);
  // When the first byte left out is a UTF-8 continuation byte (10xxxxxx), the cut falls inside a
  // character, so it moves back to that character's start. "aé" is 61 C3 A9: with size 3, n starts
  // at 2 on A9, goes to 1 on C3 and stops, and the buffer gets "a".
  if (n < static_cast<size_t>(text.size()))
    while (n > 0 && (static_cast<unsigned char>(text[static_cast<qsizetype>(n)]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.constData(), n);
  buffer[n] = '\0';
}

// ---- Open and save ----

// One Qt filter per name and patterns pair. A name that already ends in its
// patterns, as "Drawing File (*.DWG)" does, is shown as it stands.
QStringList QtFilters(const char* list) {
  // The list ends at an empty name. A null list gives no filters, and a name without patterns ends
  // the reading there.
  QStringList filters;
  while (list && *list) {
    const char* name = list;
    const char* patterns = name + std::strlen(name) + 1;
    if (!*patterns) break;
    QString shown = QString::fromUtf8(name);
    QString spaced = QString::fromUtf8(patterns).replace(';', ' ');
    // Qt takes the patterns from the last parentheses and wants spaces between them, so a name is
    // kept only when its own ending already has that form. "Drawings (*.DWG)" with "*.DWG" stays;
    // "Images" with "*.BMP;*.PCX" becomes "Images (*.BMP *.PCX)".
    if (!shown.endsWith("(" + QString::fromUtf8(patterns) + ")") || spaced != QString::fromUtf8(patterns))
      shown += " (" + spaced + ")";
    filters << shown;
    list = patterns + std::strlen(patterns) + 1;
  }
  return filters;
}

// A file dialog that tests the chosen path before it closes, so that a path the caller could not
// use is corrected by the user instead of ending the dialog.
class FileDialog : public QFileDialog {
 public:
  // maxPath: the longest path, in bytes, that the caller's buffer holds.
  FileDialog(QWidget* parent, bool pathMustExist, DWORD maxPath)
      : QFileDialog(parent), pathMustExist_(pathMustExist), maxPath_(maxPath) {}

 protected:
  // Returning without calling the base class keeps the dialog open for another try; only the last
  // line closes it as accepted.
  void accept() override {
    const QStringList files = selectedFiles();
    if (pathMustExist_ && !files.isEmpty() && !QFileInfo(files.first()).absoluteDir().exists()) {
      QMessageBox::warning(this, windowTitle(),
                           tr("%1\nThe folder does not exist.\nCheck the name and try again.").arg(files.first()));
      return;
    }
    // Measured in encoded bytes, not characters, because that is the form RunFileDialog copies
    // into the caller's buffer.
    if (!files.isEmpty() && static_cast<DWORD>(QFile::encodeName(files.first()).size()) > maxPath_) {
      QMessageBox::warning(this, windowTitle(),
                           tr("%1\nThe path is too long: a path may have at most %2 bytes.\nChoose a shorter name "
                              "or folder.")
                               .arg(files.first())
                               .arg(maxPath_));
      return;
    }
    QFileDialog::accept();
  }

 private:
  bool pathMustExist_;
  DWORD maxPath_;
};

// Serves both file dialogs. The record is only read until the dialog has been accepted and the
// path is known to fit, so each FALSE return leaves it unchanged.
BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
  // A zero nMaxFile must be refused here, as nMaxFile - 1 below would wrap to a huge limit. A
  // non-zero PromptAnswer has the same result as Cancel, with no dialog shown.
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0 || qtplat::PromptAnswer(nullptr, 0)) return FALSE;
  FileDialog dialog(Owner(ofn->hwndOwner), (ofn->Flags & OFN_PATHMUSTEXIST) != 0, ofn->nMaxFile - 1);
  // Qt wants this option set before the dialog's other properties are changed.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Qt asks before overwriting unless told not to, so the flag is passed on inverted.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(ofn->Flags & OFN_OVERWRITEPROMPT));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // OFN_FILEMUSTEXIST counts only when opening; a save may always name a new file.
  dialog.setFileMode(!save && (ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (ofn->lpstrTitle) dialog.setWindowTitle(QString::fromUtf8(ofn->lpstrTitle));
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt) dialog.setDefaultSuffix(QString::fromUtf8(ofn->lpstrDefExt));

  const QStringList filters = QtFilters(ofn->lpstrFilter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const DWORD index = ofn->nFilterIndex;
    // nFilterIndex counts from 1 and the list from 0. With three filters, 2 selects filters[1],
    // while 0 or 4 falls back to filters[0].
    dialog.selectNameFilter(filters[index >= 1 && index <= static_cast<DWORD>(filters.size()) ? index - 1 : 0]);
  }

  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) dialog.setDirectory(QFile::decodeName(ofn->lpstrInitialDir));
  // The length is bounded by the buffer's size, so a proposed name without a terminator is not
  // read past its end.
  const QString proposed = QFile::decodeName(QByteArray(ofn->lpstrFile, qstrnlen(ofn->lpstrFile, ofn->nMaxFile)));
  if (!proposed.isEmpty()) {
    const QFileInfo info(proposed);
    // This comes after lpstrInitialDir so that a folder in the proposed name wins over it. The
    // test for '/' matters: for a bare name absolutePath gives the process's current folder, which
    // would displace the initial one.
    if (proposed.contains('/')) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  }

  if (!Accepted(dialog, ofn->hwndOwner) || dialog.selectedFiles().isEmpty()) return FALSE;
  const QString chosen = dialog.selectedFiles().first();
  const QByteArray path = QFile::encodeName(chosen);
  // The terminator needs a byte as well: a buffer of 128 takes a path of at most 127 bytes.
  if (static_cast<DWORD>(path.size()) >= ofn->nMaxFile) return FALSE;
  // The extra byte is the terminator that QByteArray keeps after its data.
  std::memcpy(ofn->lpstrFile, path.constData(), static_cast<size_t>(path.size()) + 1);
  // The title is cut to fit, whereas a path that does not fit is refused.
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
    CopyCut(QFile::encodeName(QFileInfo(chosen).fileName()), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
  // With no filters the search gives -1 and nFilterIndex stays as it was. Of two identical filters
  // the first one's number is returned.
  const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
  if (filter >= 0) ofn->nFilterIndex = static_cast<DWORD>(filter + 1);
  return TRUE;
}

// ---- Font ----

constexpr int DefaultTenths = 120;
// 999.9 points, the largest size that the size box's validator lets through.
constexpr int MaxTenths = 9999;
// Ties points to the pixels of lfHeight: 12 points are 12 * 96 / 72 = 16 pixels.
constexpr int ScreenDpi = 96;

struct NamedColor {
  const char* name;
  COLORREF color;
};
// The colour itself travels as the combo box item's data; the name is only what the user reads.
constexpr NamedColor FontColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// An outline font in a TrueType or OpenType file (which Type 1 and bitmap
// fonts are not) carries the tables of that format.
bool IsOutlineFamily(const QString& family) {
  // Scalable alone is not enough, as Type 1 fonts are scalable too, so the font's "head" table is
  // looked for as well. The size of 12 plays no part in the answer.
  if (!QFontDatabase::isScalable(family)) return false;
  QFont font(family);
  font.setPointSize(12);
  return !QRawFont::fromFont(font).fontTable("head").isEmpty();
}

QIcon Swatch(COLORREF color) {
  QPixmap pixmap(24, 12);
  pixmap.fill(ToQColor(color));
  QPainter painter(&pixmap);
  // A one-pixel outline covers one pixel more than the width and height given, so 23 by 11 runs
  // exactly along the edge of the 24 by 12 pixmap. It keeps a white swatch visible.
  painter.drawRect(0, 0, 23, 11);
  return QIcon(pixmap);
}

// Changes run down a chain: a new family refills the styles, a new style refills the sizes, and
// each ends in UpdateSample, which also decides whether OK is enabled. Each refill blocks its own
// list's signals and calls the next step itself, so a step runs once, on complete lists. Result
// relies on OK having been enabled.
class FontDialog : public QDialog {
 public:
  FontDialog(QWidget* parent, const CHOOSEFONT& cf) : QDialog(parent) {
    setWindowTitle(tr("Font"));
    families_ = new QListWidget;
    families_->setObjectName("family");
    styles_ = new QListWidget;
    styles_->setObjectName("style");
    size_ = new QComboBox;
    size_->setObjectName("size");
    size_->setEditable(true);
    size_->setInsertPolicy(QComboBox::NoInsert);
    // An empty box or a plain 0 also passes this pattern, so Tenths still checks the range.
    size_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}(\\.\\d)?"), size_));
    underline_ = new QCheckBox(tr("&Underline"));
    underline_->setObjectName("underline");
    strikeOut_ = new QCheckBox(tr("Stri&keout"));
    strikeOut_->setObjectName("strikeout");
    color_ = new QComboBox;
    color_->setObjectName("color");
    sample_ = new QLabel(tr("AaBbYyZz"));
    sample_->setObjectName("sample");
    sample_->setMinimumSize(200, 60);
    sample_->setAlignment(Qt::AlignCenter);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto* effects = new QGroupBox(tr("Effects"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    auto* colorRow = new QFormLayout;
    colorRow->addRow(tr("&Color:"), color_);
    effectsLayout->addLayout(colorRow);
    // The group is hidden but its controls exist and are still read. Without CF_EFFECTS, the
    // underline and strike-out of the initial font therefore come back unchanged.
    effects->setVisible(cf.Flags & CF_EFFECTS);

    // The widgets above were made without a parent. Adding them to this layout makes them children
    // of the dialog, which then deletes them.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("&Font:")), 0, 0);
    grid->addWidget(new QLabel(tr("Font st&yle:")), 0, 1);
    grid->addWidget(new QLabel(tr("&Size:")), 0, 2);
    grid->addWidget(families_, 1, 0);
    grid->addWidget(styles_, 1, 1);
    grid->addWidget(size_, 1, 2, Qt::AlignTop);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(sample_, 2, 1, 1, 2);
    grid->addWidget(buttons_, 3, 0, 1, 3);

    const QStringList all = QFontDatabase::families();
    for (const QString& family : all)
      if (!QFontDatabase::isPrivateFamily(family) && (!(cf.Flags & CF_TTONLY) || IsOutlineFamily(family)))
        families_->addItem(family);
    for (const NamedColor& c : FontColors) color_->addItem(Swatch(c.color), tr(c.name), c.color);
    int colorIndex = color_->findData(cf.rgbColors);
    // A colour outside the table gets its own entry after the sixteen named ones, at index 16, so
    // accepting without touching the colour returns the same value.
    if (colorIndex < 0) {
      color_->addItem(Swatch(cf.rgbColors), tr("Custom"), cf.rgbColors);
      colorIndex = color_->count() - 1;
    }
    color_->setCurrentIndex(colorIndex);

    // Connected before Start, whose choice of a family is what first fills the styles and sizes
    // through these signals.
    connect(families_, &QListWidget::currentTextChanged, this, [this] { FillStyles(); });
    connect(styles_, &QListWidget::currentTextChanged, this, [this] { FillSizes(); });
    connect(size_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(strikeOut_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(color_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    Start(cf);
  }

  // The choice, once accepted.
  void Result(CHOOSEFONT* cf) const {
    // There is a current family here, because OK is enabled only when one is selected and the size
    // is valid.
    const QString family = families_->currentItem()->text();
    const QString style = styles_->currentItem() ? styles_->currentItem()->text() : QString();
    const int tenths = Tenths();
    // The record is replaced as a whole: fields not set below go back as 0, whatever the caller
    // had in them.
    LOGFONT font = {};
    // Negative means character height, here in pixels at 96 dpi: 120 tenths give 120 * 96 / 720 =
    // 16, stored as -16. The largest size gives -1333, well within 16 bits.
    font.lfHeight = static_cast<int16_t>(-std::lround(tenths * ScreenDpi / 720.0));
    font.lfWeight = static_cast<int16_t>(std::clamp(QFontDatabase::weight(family, style), 0, 1000));
    font.lfItalic = QFontDatabase::italic(family, style) ? 1 : 0;
    font.lfUnderline = underline_->isChecked() ? 1 : 0;
    font.lfStrikeOut = strikeOut_->isChecked() ? 1 : 0;
    font.lfPitchAndFamily = QFontDatabase::isFixedPitch(family, style) ? 1 : 2;
    const std::string face = qtplat::QtToCp1252(family);  // as texts name their faces
    CopyCut(QByteArray(face.data(), static_cast<qsizetype>(face.size())), font.lfFaceName, LF_FACESIZE);
    *cf->lpLogFont = font;
    // Keeps the size that the rounded height loses: 10 points become 13 pixels, which read back as
    // 9.8 points.
    cf->iPointSize = tenths;
    if (cf->Flags & CF_EFFECTS) cf->rgbColors = color_->currentData().toUInt();
  }

 private:
  // Sets the starting size, weight and slant before it selects a family, because that selection
  // runs FillStyles and FillSizes, which read them.
  void Start(const CHOOSEFONT& cf) {
    const LOGFONT* initial = (cf.Flags & CF_INITTOLOGFONTSTRUCT) ? cf.lpLogFont : nullptr;
    int tenths = cf.iPointSize;
    // The font's height takes precedence over iPointSize unless CF_NOSIZESEL is set: a height of
    // -16 gives 16 * 720 / 96 = 120 tenths.
    if (initial && !(cf.Flags & CF_NOSIZESEL) && initial->lfHeight != 0)
      tenths = static_cast<int>(std::lround(std::abs(initial->lfHeight) * 720.0 / ScreenDpi));
    // A size below 1 point or above 999.9, including an iPointSize of 0, starts at 12 points.
    startTenths_ = (tenths >= 10 && tenths <= MaxTenths) ? tenths : DefaultTenths;
    if (initial) {
      // One byte longer than the field, so a face name that fills lfFaceName without a terminator
      // is still terminated here.
      char face[LF_FACESIZE + 1] = {};
      std::memcpy(face, initial->lfFaceName, LF_FACESIZE);
      startWeight_ = initial->lfWeight;
      startItalic_ = initial->lfItalic != 0;
      underline_->setChecked(initial->lfUnderline);
      strikeOut_->setChecked(initial->lfStrikeOut);
      const auto found =
          families_->findItems(qtplat::Cp1252ToQt(face, strnlen(face, LF_FACESIZE)), Qt::MatchFixedString);
      if (!found.isEmpty()) families_->setCurrentItem(found.first());
    }
    // Without an initial font, or with one that is not listed, the application's own font is tried
    // and then the first family.
    if (!families_->currentItem() && families_->count() > 0) {
      const auto standard = families_->findItems(QApplication::font().family(), Qt::MatchFixedString);
      families_->setCurrentItem(standard.isEmpty() ? families_->item(0) : standard.first());
    }
    // With no family in the list no signal has fired, and this call is what disables OK.
    UpdateSample();
  }

  // Keeps the style closest to the one chosen before (or given at the start).
  void FillStyles() {
    const QString family = families_->currentItem() ? families_->currentItem()->text() : QString();
    // The current style still belongs to the previous family, so its weight and slant must be read
    // through current_ before that changes and the list is cleared. On the first call there is no
    // style yet and the values from Start stand.
    if (styles_->currentItem()) {
      const QString before = styles_->currentItem()->text();
      startWeight_ = QFontDatabase::weight(current_, before);
      startItalic_ = QFontDatabase::italic(current_, before);
    }
    current_ = family;
    // Clearing and selecting would otherwise run FillSizes on a half-filled list; it is called
    // once at the end instead.
    QSignalBlocker block(styles_);
    styles_->clear();
    int best = 0, bestScore = INT_MAX;
    const QStringList styles = QFontDatabase::styles(family);
    for (int i = 0; i < styles.size(); ++i) {
      styles_->addItem(styles[i]);
      // The score is the distance in weight, plus 1000 for the wrong slant, so slant counts for
      // more than weight. For an upright 700, Bold scores 0, Regular (400) 300 and Bold Italic
      // 1000. A weight of 0 is taken as 400, and on a tie the earlier style stays.
      const int score = std::abs(QFontDatabase::weight(family, styles[i]) - (startWeight_ ? startWeight_ : 400)) +
                        (QFontDatabase::italic(family, styles[i]) != startItalic_ ? 1000 : 0);
      if (score < bestScore) {
        best = i;
        bestScore = score;
      }
    }
    if (styles_->count() > 0) styles_->setCurrentRow(best);
    FillSizes();
  }

  void FillSizes() {
    // Taken before the list is cleared, so the user's size survives a change of family or style.
    // The box is empty only at the start or when the user has emptied it.
    const QString text = size_->currentText().isEmpty() ? SizeText(startTenths_) : size_->currentText();
    QSignalBlocker block(size_);
    size_->clear();
    QList<int> sizes =
        QFontDatabase::pointSizes(current_, styles_->currentItem() ? styles_->currentItem()->text() : "");
    if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
    for (int points : sizes) size_->addItem(QString::number(points));
    // The box is editable, so a size that is not in the new list, such as 10.5, is kept as typed.
    size_->setCurrentText(text);
    UpdateSample();
  }

  static QString SizeText(int tenths) {
    // 105 gives "10.5" and 120 gives "12", the form in which the list shows whole sizes.
    return tenths % 10 ? QString::number(tenths / 10.0, 'f', 1) : QString::number(tenths / 10);
  }

  // The size typed or chosen, in tenths of a point; 0 when there is none.
  int Tenths() const {
    bool ok = false;
    const double points = size_->currentText().toDouble(&ok);
    const long tenths = ok ? std::lround(points * 10.0) : 0;
    // "10.5" gives 105. Empty text does not convert and "0.5" gives 5, below the minimum of 10, so
    // both return 0.
    return tenths >= 10 && tenths <= MaxTenths ? static_cast<int>(tenths) : 0;
  }

  void UpdateSample() {
    const bool complete = families_->currentItem() && Tenths() > 0;
    // This is the guard that Result depends on. While the choice is incomplete the sample keeps
    // its last look.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(complete);
    if (!complete) return;
    QFont font = QFontDatabase::font(current_, styles_->currentItem() ? styles_->currentItem()->text() : "", 12);
    // Replaces the 12 points asked for above. The cap of 48 keeps the sample from growing with
    // large sizes and does not affect the size returned.
    font.setPointSizeF(std::min(Tenths() / 10.0, 48.0));
    font.setUnderline(underline_->isChecked());
    font.setStrikeOut(strikeOut_->isChecked());
    sample_->setFont(font);
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color_->currentData().toUInt()));
    sample_->setPalette(palette);
  }

  QListWidget* families_;
  QListWidget* styles_;
  QComboBox* size_;
  QCheckBox* underline_;
  QCheckBox* strikeOut_;
  QComboBox* color_;
  QLabel* sample_;
  QDialogButtonBox* buttons_;
  // The family whose styles the style list holds; it changes only in FillStyles.
  QString current_;
  int startTenths_ = DefaultTenths;
  // The weight FillStyles looks for, with startItalic_: first the initial font's, later that of
  // the last style selected.
  int startWeight_ = 400;
  bool startItalic_ = false;
};

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }

BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (!cc || qtplat::PromptAnswer(nullptr, 0)) return FALSE;
  QColorDialog dialog(Owner(cc->hwndOwner));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Qt keeps the custom colours for the whole process, not per dialog, so the caller's sixteen are
  // loaded before each run and read back after OK.
  if (cc->lpCustColors)
    for (int i = 0; i < CustomColorCount; ++i) QColorDialog::setCustomColor(i, ToQColor(cc->lpCustColors[i]));
  dialog.setCurrentColor((cc->Flags & CC_RGBINIT) ? ToQColor(cc->rgbResult) : QColor(Qt::black));
  if (!Accepted(dialog, cc->hwndOwner)) return FALSE;
  cc->rgbResult = FromQColor(dialog.selectedColor());
  if (cc->lpCustColors)
    for (int i = 0; i < CustomColorCount; ++i) cc->lpCustColors[i] = FromQColor(QColorDialog::customColor(i));
  return TRUE;
}

BOOL ChooseFont(CHOOSEFONT* cf) {
  // lpLogFont is needed even without CF_INITTOLOGFONTSTRUCT, because the choice is written through
  // it.
  if (!cf || !cf->lpLogFont || qtplat::PromptAnswer(nullptr, 0)) return FALSE;
  FontDialog dialog(Owner(cf->hwndOwner), *cf);
  if (!Accepted(dialog, cf->hwndOwner)) return FALSE;
  dialog.Result(cf);
  return TRUE;
}

// Only the three colour bytes are kept: 0x02FF0000 becomes 0x00FF0000.
COLORREF GetNearestColor(HDC, COLORREF color) { return color & 0x00FFFFFF; }
