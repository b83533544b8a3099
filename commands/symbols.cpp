/*
 * Inserts another drawing's elements into the open one and writes the selection to a file, each as
 * a dialogue kept in file-level state. A menu handler asks for the file, makes its input the
 * running one in SpcMouse, registers its word table and sets the first stage. Clicks and typed
 * points then reach the input, typed words the table's take function, and the stage decides which
 * is wanted. Inserting scales and turns copies of the symbol's fields, packs them into a memory
 * block and pastes that. Writing shifts copies of the selected elements' fields to the base point
 * and passes them to the file writer.
 */
#include "commands/symbols.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "clipboard/dwg_mem.h"
#include "commands/command_steps.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "commands/point_input.h"
#include "commands/typed_commands.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/fields_element.h"
#include "platform/user.h"
#include "render/win_gdi.h"

namespace {

void Tell(HWND window, const std::string& text) {
  MessageBox(window, text.c_str(), szCaption, MB_OK | MB_ICONEXCLAMATION);
}

std::string Shown(double value) {
  char text[NUMSTR_SIZE];
  return NumToStr(value, text) ? text : "?";
}

// The third line is where a refused answer leaves its message, so clearing it drops the old
// refusal when the next question appears.
void SetPrompts(const std::string& first, const char* second) {
  SetPrompt1(first.c_str());
  SetPrompt2(second);
  SetPrompt3("");
  UpdatePrompt();
}

constexpr const char* TypeAnswer = "Type the answer on the command line; an empty line keeps the value shown.";
constexpr const char* ClickPoint = "MOUSE: position cursor, press left button.";
constexpr const char* ClickWindow = "MOUSE: click two corners of a window around the objects; an empty line ends.";

// ---- Placing a symbol ----

// Scaled about the origin, then turned about it.
struct Placement {
  // Sine and cosine are worked out once for all points. With scale 2 and a quarter turn, (1, 0)
  // becomes (2, 0) and then (0, 2).
  double scale, angle, cosine, sine;
  explicit Placement(double s, double a) : scale(s), angle(a), cosine(std::cos(a)), sine(std::sin(a)) {}
  void Point(double* x, double* y) const {
    // Both products are taken before *x is overwritten, because the new y needs the old x too.
    const double px = *x * scale, py = *y * scale;
    *x = px * cosine - py * sine;
    *y = px * sine + py * cosine;
  }
};

// Works on its own copy, so the symbol's fields stay as read. The insertion point is not added
// here; the paste does that.
ElementFields Placed(ElementFields s, const Placement& p) {
  p.Point(&s.x, &s.y);
  switch (s.type) {
    case TypeLine: p.Point(&s.x2, &s.y2); break;
    case TypeArc:
      s.radius *= p.scale;
      // Scaling is the same in x and y, so the arc's angles change only by the turn. A start of
      // 3π/2 turned by π gives 5π/2, which is wrapped to π/2.
      s.start = mod2pi(s.start + p.angle);
      s.end = mod2pi(s.end + p.angle);
      break;
    case TypeCircle: s.radius *= p.scale; break;
    case TypePoint: s.width *= p.scale; break;  // the size, as scaling does
    case TypeText:
      s.width *= p.scale;  // the height
      s.textAngle = mod2pi(s.textAngle + p.angle);
      break;
    default: break;
  }
  return s;
}

// Finite input can still overflow when scaled: a radius of 1e300 at scale 1e10 becomes infinite
// and is caught here.
bool Finite(const ElementFields& s) {
  for (double v : {s.x, s.y, s.width, s.x2, s.y2, s.start, s.end, s.radius, s.textAngle, s.textOrient})
    if (!std::isfinite(v)) return false;
  return true;
}

unsigned int StoreSize(int type) {
  switch (type) {
    case TypeLine: return sizeof(LineElem);
    case TypeArc: return sizeof(ArcElem);
    case TypeCircle: return sizeof(CircleElem);
    case TypePoint: return sizeof(PointElem);
    case TypeText: return sizeof(TextElem);
    default: return 0;
  }
}

// Appends the element's record to the block.
int AppendRecord(std::vector<unsigned char>* block, DwgElement& element) {
  const size_t at = block->size();
  // An element's Size is one byte more than its record.
  const size_t bytes = static_cast<size_t>(element.Size() - 1);
  // The block grows before its address is taken, since growing may move it; that is why the start
  // is kept as an offset and not as a pointer.
  block->resize(at + bytes);
  MemWriter cursor(block->data() + at, bytes);
  return element.ToMem(&cursor);
}

// The transfer block of the placed elements with the reference point at
// the origin; false when it cannot be made.
bool SymbolBlock(const SymbolDrawing& symbol, const std::vector<ElementFields>& placed,
                 std::vector<unsigned char>* block) {
  // The font count is stored in 16 signed bits, so more than 32767 fonts cannot be written.
  if (symbol.fonts.size() > INT16_MAX) return false;
  block->assign(2 + FontEntrySize * symbol.fonts.size() + 16, 0);
  // This writer points into the block, so the whole head must be written before the elements make
  // the block grow; the end mark gets a writer of its own for the same reason.
  MemWriter head(block->data(), block->size());
  if (!head.Int(static_cast<int16_t>(symbol.fonts.size()))) return false;
  for (const SymbolFont& f : symbol.fonts) {
    FontTable font(TypeFontTable, f.index, &f.font);
    if (!font.ToMem(&head)) return false;
  }
  if (!head.Double(0.0) || !head.Double(0.0)) return false;
  for (const ElementFields& fields : placed)
    if (!WithElementOf(fields, [block](DwgElement& e) { return AppendRecord(block, e); })) return false;
  block->resize(block->size() + 2);
  MemWriter end(block->data() + block->size() - 2, 2);
  return end.Int(0) != 0;
}

// ---- INSERT ----

enum class InsertStage { Point, Scale, Rotation };
InsertStage InsertNow = InsertStage::Point;
// Held from the moment the file is read until the insertion ends or is cancelled.
SymbolDrawing Symbol;
Location InsertPoint;
// The last factor and angle used, which an empty answer keeps.
double ScaleFactor = 1.0;
// Kept in degrees, as typed and shown, and turned into radians only for InsertSymbol.
double RotationDegrees = 0.0;
// The folder the last drawing inserted came from.
char InsertFolder[257] = "";

void AskInsert(InsertStage stage) {
  InsertNow = stage;
  switch (stage) {
    case InsertStage::Point: SetPrompts("Select the insertion point", ClickPoint); break;
    case InsertStage::Scale: SetPrompts("Scale factor <" + Shown(ScaleFactor) + ">", TypeAnswer); break;
    case InsertStage::Rotation:
      SetPrompts("Rotation angle in degrees <" + Shown(RotationDegrees) + ">", TypeAnswer);
      break;
  }
}

// The last answer is a typed word, not a message to the input, so SpcMouse must be cleared here.
// The factor and angle stay for the next insertion.
void EndInsert() {
  Symbol = SymbolDrawing{};
  SpcMouse = nullptr;
  ClearPrompt();
}

void RememberFolder(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) return;
  const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
  // The folder of "/home/a.dwg" is "/home" and that of "/a.dwg" is "/". One too long for the
  // buffer leaves the earlier folder in place.
  if (length >= sizeof InsertFolder) return;
  std::memcpy(InsertFolder, path, length);
  InsertFolder[length] = '\0';
}

// At the point stage this is false, so a typed line is read as a point or command name. Afterwards
// a "2" is an answer and not a distance.
bool InsertWantsWords() { return InsertNow != InsertStage::Point; }

// Returns the refusal, or an empty string when the word is taken. A refusal leaves the stage as it
// was, so the same question stands.
std::string TakeInsertWord(HWND window, const std::string& word) {
  double value = 0;
  if (!word.empty() && !ReadTypedNumber(word, &value)) return "Please enter a number.";
  if (InsertNow == InsertStage::Scale) {
    if (!word.empty()) {
      if (!(value > 0 && std::isfinite(value))) return "The scale factor must be greater than 0.";
      ScaleFactor = value;
    }
    AskInsert(InsertStage::Rotation);
    return "";
  }
  if (!word.empty()) {
    // Written as a negated test so that a NaN, which fails every comparison, is refused too.
    if (!(std::fabs(value) <= 1e6)) return "The angle lies within a million degrees either way.";
    RotationDegrees = value;
  }
  WaitCursor();
  // The command ends whether or not this succeeds; InsertSymbol reports its own failures.
  InsertSymbol(window, drawing, Symbol, InsertPoint.GetX(), InsertPoint.GetY(), ScaleFactor, dtr(RotationDegrees));
  RestoreCursor();
  EndInsert();
  return "";
}

// Without a whole-line function a typed line is split into words, so "2 90" answers both the scale
// and the angle.
const TypedWords InsertWords = {InsertInput, InsertWantsWords, TakeInsertWord, nullptr};

// ---- WBLOCK ----

enum class SaveStage { Objects, Base };
SaveStage SaveNow = SaveStage::Objects;
char SymbolPath[257] = "";
WindowClicks Picked;

// Forgets a first window corner already clicked, so that it cannot pair with a click made after
// the prompt changes.
void AskSave(SaveStage stage) {
  SaveNow = stage;
  Picked.held = false;
  if (stage == SaveStage::Base)
    SetPrompts("Select the base point, which becomes 0,0", ClickPoint);
  else
    SetPrompts("Select objects: ALL, W (window), LAST or a point; an empty line ends", ClickWindow);
}

void EndSave() {
  SpcMouse = nullptr;
  ClearPrompt();
}

// Also called when the command line's "Select objects" prompt ends. If another input has taken
// over by then, there is nothing left to ask.
std::string ObjectsChosen(HWND) {
  if (SpcMouse != SaveSelectionInput) return "";
  if (!drawing->SelectionAvail()) {
    AskSave(SaveStage::Objects);
    return "Nothing is selected: select the objects to write.";
  }
  AskSave(SaveStage::Base);
  return "";
}

bool SaveWantsWords() { return SaveNow == SaveStage::Objects; }

// The first answer that selects starts the "Select objects" prompt of the
// command line; an empty one ends the objects.
std::string TakeSaveWord(HWND window, const std::string& word) {
  // Objects selected before the command started count as well, so an empty first answer can go
  // straight to the base point.
  if (word.empty()) return ObjectsChosen(window);
  const TypedResult result = AskTypedObjects(window, SaveSelectionInput, ObjectsChosen, word);
  return result.ok ? "" : result.message;
}

const TypedWords SaveWords = {SaveSelectionInput, SaveWantsWords, TakeSaveWord, nullptr};

}  // namespace

int InsertSymbol(HWND window, Drawing* dwg, const SymbolDrawing& symbol, double x, double y, double scale,
                 double angle) {
  const Placement placement(scale, angle);
  std::vector<ElementFields> placed;
  placed.reserve(symbol.elements.size());
  std::vector<unsigned int> sizes;
  sizes.reserve(symbol.elements.size() + symbol.fonts.size());
  for (const ElementFields& fields : symbol.elements) {
    placed.push_back(Placed(fields, placement));
    // The sum is tested as well, since two finite values can add up to infinity: 1.7e308 + 1e308
    // overflows.
    if (!Finite(placed.back()) || !std::isfinite(placed.back().x + x) || !std::isfinite(placed.back().y + y)) {
      Tell(window, "The drawing does not fit in the plane at this scale factor.");
      return 0;
    }
    sizes.push_back(StoreSize(fields.type));
  }
  // The fonts merged take room too; the paste checks only its elements.
  for (size_t i = 0; i < symbol.fonts.size(); ++i) sizes.push_back(sizeof(FontTable));
  std::vector<unsigned char> block;
  if (!SymbolBlock(symbol, placed, &block)) {
    Tell(window, "Could not insert the drawing.");
    return 0;
  }
  if (!dwg->RoomForUndo(0, sizes)) return 0;  // the store has told the user
  // The block's reference point is 0,0, so (x, y) is the whole shift: an element placed at (2, 0)
  // and inserted at (10, 5) lands at (12, 5).
  if (dwg->FromMem(block.data(), block.size(), x, y)) return 1;
  Tell(window, "Could not insert the drawing.");
  return 0;
}

int WriteSelectionAsSymbol(HWND window, Drawing* dwg, const char* path, double x, double y) {
  if (std::strcmp(path, szFileName) == 0) {
    Tell(window, "The selection cannot be written over the open drawing's own file.");
    return 0;
  }
  // The base point is subtracted: with a base of (10, 5), an element at (12, 5) is written at (2,
  // 0).
  CopyPlacement toOrigin;
  toOrigin.dx = -x;
  toOrigin.dy = -y;
  std::vector<ElementFields> fieldList;
  Group* selection = dwg->GetSelection();
  for (Element* e = selection ? selection->GetFirstElement() : nullptr; e; e = selection->GetNextElement()) {
    ElementFields fields;
    if (FieldsOf(static_cast<DwgElement*>(e), &fields)) fieldList.push_back(PlaceFields(fields, toOrigin));
  }
  double view[4];
  GetWorldWindow(&view[0], &view[1], &view[2], &view[3]);
  // The view shifts with the elements and so still frames them: an x range of 0 to 100 with a base
  // x of 10 becomes -10 to 90.
  view[0] -= x;
  view[1] -= y;
  view[2] -= x;
  view[3] -= y;
  WaitCursor();
  const int written = DwgWriteSymbol(window, path, dwg, fieldList, view);
  RestoreCursor();
  return written;
}

LRESULT DoMenuInsertDrawing(HWND window, UINT, WPARAM, LPARAM) {
  char path[257] = "";
  OPENFILENAME ofn = FileRecord(window, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, nullptr);
  ofn.lpstrFile = path;
  ofn.lpstrTitle = "Insert Drawing";
  if (InsertFolder[0]) ofn.lpstrInitialDir = InsertFolder;
  if (!AskFileName(&ofn, false)) return 0;
  RememberFolder(path);
  // Read into a local first, so a file that fails or is empty starts no insertion and leaves the
  // held symbol alone.
  SymbolDrawing symbol;
  WaitCursor();
  const int read = DwgReadSymbol(window, path, &symbol);
  RestoreCursor();
  if (!read) return 0;
  if (symbol.elements.empty()) {
    Tell(window, PathShownText(path) + " holds no elements to insert.");
    return 0;
  }
  Symbol = std::move(symbol);
  SpcMouse = InsertInput;
  AskTypedWords(&InsertWords);
  // InsertNow still holds the stage where the last insertion stopped and must go back to Point
  // before any answer arrives.
  AskInsert(InsertStage::Point);
  return 0;
}

// Returns 0 when the input is over and 1 to keep it running. On a cancel the caller clears
// SpcMouse.
LRESULT InsertInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_CANCELINPUT) {
    Symbol = SymbolDrawing{};
    ClearPrompt();
    return 0;
  }
  // Once the point is set, mouse messages are swallowed while the scale and angle are typed.
  if (InsertNow != InsertStage::Point) return 1;
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  InsertPoint = Location(x, y);
  AskInsert(InsertStage::Scale);
  return 1;
}

LRESULT DoMenuSaveSelection(HWND window, UINT, WPARAM, LPARAM) {
  // The path outlives this call because the file is written only when the base point is given.
  SymbolPath[0] = '\0';
  OPENFILENAME ofn =
      FileRecord(window, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOTESTFILECREATE, "DWG");
  ofn.lpstrFile = SymbolPath;
  ofn.lpstrTitle = "Save Selection As";
  if (!AskFileName(&ofn, true)) return 0;
  SpcMouse = SaveSelectionInput;
  AskTypedWords(&SaveWords);
  AskSave(SaveStage::Objects);
  return 0;
}

LRESULT SaveSelectionInput(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_CANCELINPUT) {
    ClearPrompt();
    return 0;
  }
  // A right click is swallowed before TakePoint sees it while objects are being picked.
  if (SaveNow == SaveStage::Objects && message == WM_RBUTTONDOWN) return 1;
  double x, y;
  const int taken = TakePoint(window, message, lParam, &x, &y);
  if (taken != POINT_TAKEN) return taken;
  if (SaveNow == SaveStage::Objects) {
    // Two clicks are the corners of a window; what it meets is selected.
    Picked.Click(window, x, y);
    return 1;
  }
  WriteSelectionAsSymbol(window, drawing, SymbolPath, x, y);
  EndSave();
  return 0;
}
