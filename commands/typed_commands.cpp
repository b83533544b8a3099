#include "commands/typed_commands.h"

#include <strings.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <vector>

#include "commands/command_table.h"
#include "commands/dimension_menu.h"
#include "commands/draw_menu.h"
#include "commands/edit_menu.h"
#include "commands/layers.h"
#include "commands/point_input.h"
#include "geometry/cad_math.h"
#include "input/num_fmt.h"
#include "input/object_snap.h"
#include "input/prompt.h"
#include "input/typed_answer.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "platform/user.h"
#include "render/win_gdi.h"
#include "resources/resources.h"

bool TypedInScript = false;
const char* InputAsksValue = nullptr;

namespace {

// Typed coordinates stay within this distance of the origin: the
// geometry squares distances, which must stay finite.
constexpr double MaxCoordinate = 1e15;

// What the command line waits for besides the running input's points.
enum class Stage {
  Free,         // a command name, or a point for the running input
  Argument,     // the value or file name a command reads before it runs
  ZoomOption,   // E, W, P or a zoom factor
  Objects,      // objects for a command that works on the selection
  Corner1,      // the first corner of a selection window
  Corner2,      // its second corner
  FollowUp,     // the value or text that goes with the point held
  InputText,    // a text the running input asked for by a key word
  LayerOption,  // LAYER's option word
  LayerName,    // the layer's name for the option held (or CHLAYER)
};

struct State {
  Stage stage = Stage::Free;
  const CommandRow* command = nullptr;         // the command that waits
  InputHandler heldFor = nullptr;              // FollowUp, InputText: the input the answer is for
  double heldX = 0.0, heldY = 0.0;             // FollowUp: the point; Corner2: the first corner
  bool text = false;                           // FollowUp: a text rather than a number
  InputHandler objectsFor = nullptr;           // Objects: the input they are for,
  std::string (*objectsDone)(HWND) = nullptr;  // told when they end
  LayerOperation layerOperation = nullptr;     // LayerName: the option's operation, null for RENAME
  std::string renamed;                         // LayerName of RENAME: the old name, once given
};

// How many commands typed lines have started.
uint64_t CommandsStarted = 0;
State Now;
const CommandRow* LastTyped = nullptr;
const TypedWords* AskedWords = nullptr;

bool WordsAsked() { return AskedWords && SpcMouse == AskedWords->input && AskedWords->wants(); }

// The inputs that ask for a value or a text through a dialog once they
// have their point: a typed point is held until that answer is typed too.
struct FollowUp {
  InputHandler handler;
  const char* prompt;
  bool text;
};
const FollowUp FollowUps[] = {
    {RotateInput, "Enter Rotation Angle:", false},
    {ScaleInput, "Enter Scale Factor:", false},
    {TextElemInput, "Enter Text String:", true},
};

const FollowUp* FollowUpOf(InputHandler handler) {
  for (const FollowUp& f : FollowUps)
    if (f.handler == handler) return &f;
  return nullptr;
}

void ShowPrompt(const std::string& text) {
  SetPrompt1(text.c_str());
  SetPrompt3("");
  UpdatePrompt();
}

TypedResult Fail(const std::string& message) {
  SetPrompt3(message.c_str());
  UpdatePrompt();
  return {false, message};
}

TypedResult Done() { return {}; }

bool Is(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

// --- Points ---------------------------------------------------------------

// The unit vector at an angle in degrees; exact along the axes.
void Direction(double degrees, double* dx, double* dy) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a == 0.0 || a == 90.0 || a == 180.0 || a == 270.0) {
    *dx = a == 0.0 ? 1.0 : a == 180.0 ? -1.0 : 0.0;
    *dy = a == 90.0 ? 1.0 : a == 270.0 ? -1.0 : 0.0;
    return;
  }
  *dx = std::cos(dtr(a));
  *dy = std::sin(dtr(a));
}

// The direction of a distance typed alone: along the ray ortho or polar
// tracking holds the band on, or toward the pointer in the window, else (in a script, or with the pointer on the last
// point or outside the window) along the positive X axis.
void DirectDirection(HWND window, double* dx, double* dy) {
  *dx = 1.0;
  *dy = 0.0;
  if (TypedInScript) return;
  // Along the ray that ortho or polar holds the band on.
  if (HeldRay(Location(LastPointX, LastPointY), dx, dy)) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  RECT client;
  GetClientRect(window, &client);
  if (p.x < client.left || p.x >= client.right || p.y < client.top || p.y >= client.bottom) return;
  double px, py;
  PointerToWorld(window, MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), &px, &py);
  const double length = std::hypot(px - LastPointX, py - LastPointY);
  if (!(length > 0) || !std::isfinite(length)) return;
  *dx = (px - LastPointX) / length;
  *dy = (py - LastPointY) / length;
}

// Reads a typed point; the message when it is none.
std::string ReadPoint(HWND window, const std::string& word, double* x, double* y) {
  const char separator = sDecChar == ',' ? ';' : ',';
  const bool relative = !word.empty() && word[0] == '@';
  const std::string body = relative ? word.substr(1) : word;
  const size_t angle = body.find('<');
  const size_t comma = body.find(separator);
  double a = 0.0, b = 0.0;
  if (relative && body.empty()) {
    *x = LastPointX;
    *y = LastPointY;
  } else if (relative && angle != std::string::npos) {
    if (!ReadTypedNumber(body.substr(0, angle), &a) || !ReadTypedNumber(body.substr(angle + 1), &b))
      return "Not a point: " + word;
    double dx, dy;
    Direction(b, &dx, &dy);
    *x = LastPointX + a * dx;
    *y = LastPointY + a * dy;
  } else if (comma != std::string::npos) {
    if (!ReadTypedNumber(body.substr(0, comma), &a) || !ReadTypedNumber(body.substr(comma + 1), &b))
      return "Not a point: " + word;
    *x = relative ? LastPointX + a : a;
    *y = relative ? LastPointY + b : b;
  } else if (!relative && ReadTypedNumber(body, &a)) {
    double dx, dy;
    DirectDirection(window, &dx, &dy);
    *x = LastPointX + a * dx;
    *y = LastPointY + a * dy;
  } else {
    return "Not a point: " + word;
  }
  if (!(std::fabs(*x) <= MaxCoordinate && std::fabs(*y) <= MaxCoordinate))
    return "Point out of range (coordinates lie within 1e15 of the origin): " + word;
  return {};
}

// --- Commands -------------------------------------------------------------

// Runs a command's handler as its menu item does (through the window's
// dispatch, which ends the running input first); a command only typed is
// called directly.
void Dispatch(HWND window, const CommandRow& row) {
  if (row.menuId)
    SendMessage(window, WM_COMMAND, row.menuId, 0);
  else
    row.handler(window, WM_COMMAND, 0, 0);
}

void EndRunningInput(HWND window) {
  if (SpcMouse) {
    SpcMouse(window, WM_CANCELINPUT, 0, 0);
    SpcMouse = nullptr;
    ClearPrompt();
  }
  Now = State{};
}

// Runs the command with the answer pending for the dialog it opens.
TypedResult DispatchWithAnswer(HWND window, const CommandRow& row, const std::string& answer) {
  Now = State{};
  SetTypedAnswer(answer);
  Dispatch(window, row);
  const bool unused = TypedAnswerPending();
  DropTypedAnswer();
  if (!TypedAnswerRefusal().empty()) return Fail(TypedAnswerRefusal());
  if (unused) return Fail(std::string(row.name) + " did not take " + answer);
  return Done();
}

std::string ArgumentPrompt(const CommandRow& row) {
  return std::string(row.name) + (row.asks == Asks::Path ? ": enter a file name" : ": enter a value");
}

constexpr char LayerOptionPrompt[] = "LAYER: NEW, SET, HIDE, SHOW, LOCK, UNLOCK, NOPLOT, PLOT, RENAME, DELETE or LIST";

TypedResult StartCommand(HWND window, const CommandRow& row) {
  EndRunningInput(window);
  LastTyped = &row;
  ++CommandsStarted;
  switch (row.asks) {
    case Asks::Nothing: Dispatch(window, row); return Done();
    case Asks::Value:
    case Asks::Path:
      Now.stage = Stage::Argument;
      Now.command = &row;
      ShowPrompt(ArgumentPrompt(row));
      return Done();
    case Asks::ZoomOption:
      Now.stage = Stage::ZoomOption;
      Now.command = &row;
      ShowPrompt("Enter E (extents), W (window), P (previous) or a zoom factor:");
      return Done();
    case Asks::LayerOption:
      Now.stage = Stage::LayerOption;
      Now.command = &row;
      ShowPrompt(LayerOptionPrompt);
      return Done();
    case Asks::LayerName:
      Now.stage = Stage::LayerName;
      Now.command = &row;
      Now.layerOperation = LayerChangeSelection;
      ShowPrompt("CHLAYER: enter the layer to move the selection to");
      return Done();
    case Asks::Selection:
    case Asks::Edges:
      if (drawing && drawing->SelectionAvail() == 1) {
        Dispatch(window, row);
        return Done();
      }
      Now.stage = Stage::Objects;
      Now.command = &row;
      ShowPrompt("Select objects: ALL, W (window), LAST or a point; an empty line ends");
      return Done();
  }
  return Done();
}

// A word that names a command; a point or number never does.
const CommandRow* CommandNamed(const std::string& word) { return FindTypedCommand(word.c_str()); }

// --- Selection --------------------------------------------------------------

void SelectBox(HWND window, double x1, double y1, double x2, double y2) {
  Location c1(x1, y1), c2(x2, y2);
  if (drawing->SelectElement(&c1, &c2)) ShowSelection(window, drawing);
}

void SelectAll(HWND window) { SelectBox(window, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX); }

// The elements the pick box around the point meets.
void SelectAt(HWND window, double x, double y) {
  double h = drawing->GetPickAperture() / 2.0;
  LogicalToWorldDistance(&h);
  SelectBox(window, x - h, y - h, x + h, y + h);
}

// The last element made, alone.
bool SelectLast(HWND window) {
  Group* figure = drawing->GetCurrFigure();
  DwgElement* last = nullptr;
  for (Element* e = figure ? figure->GetFirstElement() : nullptr; e; e = figure->GetNextElement())
    if (!e->GetDelete()) last = static_cast<DwgElement*>(e);
  if (!last) return false;
  if (drawing->SelectOne(last)) ShowSelection(window, drawing);
  return true;
}

// One answer at the "Select objects" prompt.
TypedResult ObjectsAnswer(HWND window, const std::string& word) {
  if (word.empty() && Now.objectsDone) {
    std::string (*done)(HWND) = Now.objectsDone;
    Now = State{};
    if (std::string error = done(window); !error.empty()) return Fail(error);
    return Done();
  }
  if (word.empty()) {
    const CommandRow* command = Now.command;
    Now = State{};
    if (drawing->SelectionAvail() != 1 && command->asks != Asks::Edges) return Fail("Nothing is selected.");
    Dispatch(window, *command);
    return Done();
  }
  if (Is(word, "ALL")) {
    SelectAll(window);
    return Done();
  }
  if (Is(word, "LAST")) return SelectLast(window) ? Done() : Fail("There is no element to select.");
  if (Is(word, "W")) {
    Now.stage = Stage::Corner1;
    ShowPrompt("Select first corner of window");
    return Done();
  }
  if (const CommandRow* row = CommandNamed(word)) return StartCommand(window, *row);
  double x, y;
  if (std::string error = ReadPoint(window, word, &x, &y); !error.empty()) return Fail(error);
  RememberPoint(x, y);
  SelectAt(window, x, y);
  return Done();
}

TypedResult CornerAnswer(HWND window, const std::string& word) {
  double x, y;
  if (word.empty()) {
    Now.stage = Stage::Objects;
    ShowPrompt("Select objects: ALL, W (window), LAST or a point; an empty line ends");
    return Done();
  }
  if (std::string error = ReadPoint(window, word, &x, &y); !error.empty()) return Fail(error);
  RememberPoint(x, y);
  if (Now.stage == Stage::Corner1) {
    Now.stage = Stage::Corner2;
    Now.heldX = x;
    Now.heldY = y;
    ShowPrompt("Select second corner of window");
    return Done();
  }
  SelectBox(window, Now.heldX, Now.heldY, x, y);
  Now.stage = Stage::Objects;
  ShowPrompt("Select objects: ALL, W (window), LAST or a point; an empty line ends");
  return Done();
}

// --- Answers ----------------------------------------------------------------

TypedResult ZoomAnswer(HWND window, const std::string& word) {
  UINT option = 0;
  if (Is(word, "E")) option = IDM_ZOOMEXTENTS;
  if (Is(word, "W")) option = IDM_ZOOMWINDOW;
  if (Is(word, "P")) option = IDM_ZOOMPREV;
  if (word.empty()) {
    Now = State{};
    ClearPrompt();
    return Done();
  }
  if (option) {
    Now = State{};
    Dispatch(window, *FindCommand(option));
    return Done();
  }
  double factor;
  if (!ReadTypedNumber(word, &factor)) return Fail("Enter E, W, P or a zoom factor, not " + word);
  return DispatchWithAnswer(window, *FindCommand(IDM_ZOOMFACT), word);
}

// --- Layers -----------------------------------------------------------------

// A layer operation's outcome: its message in the prompt bar, and the
// line failed when it was refused.
TypedResult LayerOutcome(int done) {
  if (!done) return Fail(LayerMessage());
  SetPrompt1("");
  SetPrompt2("");
  SetPrompt3(LayerMessage());
  UpdatePrompt();
  return Done();
}

// The list, a layer a line; what the bar's three lines cannot hold the
// Layers dialog shows.
TypedResult LayerListOutcome() {
  LayerList();
  const std::vector<std::string> rows = LayerRows();
  const size_t shown = rows.size() <= 3 ? rows.size() : 2;
  void (*const lines[])(const char*) = {SetPrompt1, SetPrompt2, SetPrompt3};
  for (size_t i = 0; i < 3; ++i) lines[i](i < shown ? rows[i].c_str() : "");
  const std::string more = "and " + std::to_string(rows.size() - shown) + " more: Options > Layers... lists them all";
  if (shown < rows.size()) SetPrompt3(more.c_str());
  UpdatePrompt();
  return Done();
}

// An empty line leaves the command; in the window it opens the command's
// dialog instead, as its menu item does.
TypedResult LayerCommandLeft(HWND window) {
  const CommandRow* command = Now.command;
  Now = State{};
  ClearPrompt();
  if (!TypedInScript && command) Dispatch(window, *command);
  return Done();
}

TypedResult LayerOptionAnswer(HWND window, const std::string& word) {
  if (word.empty()) return LayerCommandLeft(window);
  if (Is(word, "LIST")) {
    Now = State{};
    return LayerListOutcome();
  }
  const LayerOperation operation = LayerOptionNamed(word.c_str());
  if (!operation && !Is(word, "RENAME"))
    return Fail("Enter NEW, SET, HIDE, SHOW, LOCK, UNLOCK, NOPLOT, PLOT, RENAME, DELETE or LIST, not " + word);
  Now.stage = Stage::LayerName;
  Now.layerOperation = operation;
  std::string option = word;
  for (char& c : option) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ShowPrompt("LAYER " + option +
             (operation ? ": enter the layer's name" : ": enter the layer's name and its new name"));
  return Done();
}

TypedResult LayerNameAnswer(HWND window, const std::string& word) {
  if (word.empty()) return LayerCommandLeft(window);
  if (!Now.layerOperation && Now.renamed.empty()) {
    Now.renamed = word;
    ShowPrompt("LAYER RENAME " + word + ": enter the new name");
    return Done();
  }
  const State held = Now;
  Now = State{};
  return LayerOutcome(held.layerOperation ? held.layerOperation(word.c_str())
                                          : LayerRename(held.renamed.c_str(), word.c_str()));
}

// The value or text for the point held: the point goes to the input with
// the answer pending for its dialog.
TypedResult FollowUpAnswer(HWND window, const std::string& word) {
  if (word.empty()) {
    EndRunningInput(window);
    return Done();
  }
  const bool text = Now.text;
  const double x = Now.heldX, y = Now.heldY;
  double number;
  if (!text && !ReadTypedNumber(word, &number)) return Fail("Please enter a number.");
  Now = State{};
  SetTypedAnswer(word);
  GiveTypedPoint(window, x, y);
  DropTypedAnswer();
  if (!TypedAnswerRefusal().empty()) return Fail(TypedAnswerRefusal());
  return Done();
}

// The answer the running input asks for instead of a point: true when it
// took the word or refused it, false when the word is to be read as a
// point or a command name. A refused word that names a command starts it.
bool InputAnswer(HWND window, const std::string& word, TypedResult* result) {
  if (RunningInputAsks() == WordAsk::None) return false;
  switch (GiveTypedWord(window, word)) {
    case WordTaken::Taken: *result = Done(); return true;
    case WordTaken::IsPoint: return false;
    case WordTaken::Refused: break;
  }
  if (const CommandRow* row = CommandNamed(word)) {
    *result = StartCommand(window, *row);
  } else {
    *result = Fail(WordRefusal);
  }
  return true;
}

// The value a running input asks for, pending for the dialog it opens.
TypedResult ValueAnswer(HWND window, const std::string& word) {
  SetTypedAnswer(word);
  if (SpcMouse(window, WM_TYPEDVALUE, 0, 0) == 0) SpcMouse = nullptr;
  DropTypedAnswer();
  if (!TypedAnswerRefusal().empty()) return Fail(TypedAnswerRefusal());
  return Done();
}

// A point typed after a snap keyword takes that snap near it, from the last
// point; the aperture is the user's in the window, the pick aperture in
// world units in a script. The message when there is nothing to snap to.
std::string SnapTypedPoint(const std::string& word, double* x, double* y) {
  const SnapKind kind = OneShotSnap;
  if (kind == SnapKindCount) return {};
  PointTaken();
  double aperture = TypedInScript ? drawing->GetPickAperture() : Aids.aperture;
  if (!TypedInScript) LogicalToWorldDistance(&aperture);
  const Location from(LastPointX, LastPointY);
  SnapCandidate found;
  if (!NearestSnap(drawing, SnapBit(kind), Location(*x, *y), aperture, &from, &found))
    return std::string("No ") + SnapKeywordOf(kind) + " snap near " + word;
  *x = found.at.GetX();
  *y = found.at.GetY();
  return {};
}

// A point, a command name or an empty line for the running input. The
// input may refuse the point (RefuseTypedAnswer) and say why.
TypedResult PointAnswer(HWND window, const std::string& word) {
  // A dimension's "T" or a leader's empty line asks for a text next.
  if (std::string prompt; (word.empty() || Is(word, "T")) && InputTakesTextKey(SpcMouse, word.empty(), &prompt)) {
    Now.stage = Stage::InputText;
    Now.heldFor = SpcMouse;
    ShowPrompt(prompt);
    return Done();
  }
  if (TypedResult answered; InputAnswer(window, word, &answered)) return answered;
  if (word.empty()) {
    EndRunningInput(window);
    return Done();
  }
  if (const CommandRow* row = CommandNamed(word)) return StartCommand(window, *row);
  if (InputAsksValue) return ValueAnswer(window, word);
  if (SpcMouse == SelectInput) {
    if (Is(word, "ALL") || Is(word, "LAST")) {
      EndRunningInput(window);
      if (Is(word, "ALL")) {
        SelectAll(window);
        return Done();
      }
      return SelectLast(window) ? Done() : Fail("There is no element to select.");
    }
    if (Is(word, "W")) return Done();  // Select takes a window anyway
  }
  if (SnapKind kind; SnapKeyword(word.c_str(), &kind)) {
    OneShotSnap = kind;
    SetPrompt3((std::string(SnapKeywordOf(kind)) + " snap: a point near the element, or click it").c_str());
    UpdatePrompt();
    return Done();
  }
  double x, y;
  if (std::string error = ReadPoint(window, word, &x, &y); !error.empty()) return Fail(error);
  if (std::string error = SnapTypedPoint(word, &x, &y); !error.empty()) return Fail(error);
  if (const FollowUp* followUp = FollowUpOf(SpcMouse)) {
    Now.stage = Stage::FollowUp;
    Now.heldFor = SpcMouse;
    Now.heldX = x;
    Now.heldY = y;
    Now.text = followUp->text;
    RememberPoint(x, y);
    ShowPrompt(followUp->prompt);
    return Done();
  }
  RefuseTypedAnswer("");
  GiveTypedPoint(window, x, y);
  if (!TypedAnswerRefusal().empty()) return Fail(TypedAnswerRefusal());
  return Done();
}

TypedResult Answer(HWND window, const std::string& word) {
  switch (Now.stage) {
    case Stage::Free:
      if (WordsAsked()) {
        if (std::string error = AskedWords->take(window, word); !error.empty()) return Fail(error);
        return Done();
      }
      if (SpcMouse) return PointAnswer(window, word);
      if (word.empty()) return Done();
      if (const CommandRow* row = CommandNamed(word)) return StartCommand(window, *row);
      return Fail("Unknown command: " + word);
    case Stage::Argument: {
      if (word.empty()) {
        Now = State{};
        ClearPrompt();
        return Done();
      }
      return DispatchWithAnswer(window, *Now.command, word);
    }
    case Stage::ZoomOption: return ZoomAnswer(window, word);
    case Stage::Objects: return ObjectsAnswer(window, word);
    case Stage::Corner1:
    case Stage::Corner2: return CornerAnswer(window, word);
    case Stage::FollowUp: return FollowUpAnswer(window, word);
    case Stage::InputText:
      Now = State{};
      GiveInputText(window, word);
      return Done();
    case Stage::LayerOption: return LayerOptionAnswer(window, word);
    case Stage::LayerName: return LayerNameAnswer(window, word);
  }
  return Done();
}

bool WholeLineStage() {
  if (Now.stage == Stage::Free && WordsAsked() && AskedWords->wholeLine) return AskedWords->wholeLine();
  return (Now.stage == Stage::FollowUp && Now.text) || Now.stage == Stage::InputText ||
         (Now.stage == Stage::Argument && Now.command && Now.command->asks == Asks::Path);
}

// Splits a line into its words; a word in double quotes may hold spaces.
// False for a quote left open.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      word = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words->push_back(word);
  }
  return true;
}

std::string WholeAnswer(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = line.find_last_not_of(" \t");
  std::string answer = line.substr(first, last - first + 1);
  if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"') answer = answer.substr(1, answer.size() - 2);
  return answer;
}

// A held answer belongs to the input it was typed for: once that input has
// ended (a click, a menu command), it is forgotten.
void ForgetStaleStage() {
  if ((Now.stage == Stage::FollowUp || Now.stage == Stage::InputText) && SpcMouse != Now.heldFor) Now = State{};
  if (Now.stage != Stage::Free && Now.objectsFor && SpcMouse != Now.objectsFor) Now = State{};
}

}  // namespace

TypedResult SubmitTypedLine(HWND window, const std::string& line) {
  ForgetStaleStage();
  if (WholeLineStage()) return Answer(window, WholeAnswer(line));
  std::vector<std::string> words;
  if (!SplitWords(line, &words)) return Fail("A quote is not closed: " + line);
  if (words.empty()) return Answer(window, "");
  for (const std::string& word : words) {
    TypedResult result = Answer(window, word);
    if (!result.ok) return result;
  }
  return Done();
}

TypedResult RepeatTypedCommand(HWND window) {
  if (!LastTyped) return Done();
  return StartCommand(window, *LastTyped);
}

bool TypedAnswerTakesSpaces() {
  ForgetStaleStage();
  return WholeLineStage();
}

uint64_t TypedCommandsStarted() { return CommandsStarted; }

bool TypedCommandRunning() {
  ForgetStaleStage();
  return SpcMouse || Now.stage != Stage::Free;
}

void EndTypedCommand(HWND window) { EndRunningInput(window); }

void AskTypedWords(const TypedWords* words) { AskedWords = words; }

TypedResult AskTypedObjects(HWND window, InputHandler input, std::string (*done)(HWND window),
                            const std::string& first) {
  Now = State{};
  Now.stage = Stage::Objects;
  Now.objectsFor = input;
  Now.objectsDone = done;
  ShowPrompt("Select objects: ALL, W (window), LAST or a point; an empty line ends");
  return ObjectsAnswer(window, first);
}

void ResetTypedInput() {
  Now = State{};
  LastTyped = nullptr;
  RememberPoint(0.0, 0.0);
}

LRESULT DoTypedTextHeight(HWND window, UINT, WPARAM, LPARAM) {
  GetReal(window, "Enter Text Height:", &TextHgt, &PositiveNumber);
  return 0;
}
