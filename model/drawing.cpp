#include "model/drawing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/cad_math.h"
#include "model/drawing_events.h"
#include "model/mem_mgr.h"
#include "platform/user.h"

namespace {

constexpr int kNameLength = 6;

// Copies at most max characters of a name into a buffer of max + 1 chars,
// zero-padded and terminated.
void CopyName(char* destination, const char* source, std::size_t max) {
  std::memset(destination, 0, max + 1);
  if (source) std::memcpy(destination, source, strnlen(source, max));
}

}  // namespace

// ---- Class-level allocation: everything comes from the store ----

void* Element::operator new(std::size_t size) noexcept { return GetMem(static_cast<unsigned int>(size)); }
void* Node::operator new(std::size_t size) noexcept { return GetMem(static_cast<unsigned int>(size)); }
void* Group::operator new(std::size_t size) noexcept { return GetMem(static_cast<unsigned int>(size)); }

// ---- Elements ----

LineElem::LineElem(int type, int reserved, COLORREF color, double x1, double y1, int lineType, double lineWidth,
                   double x2, double y2)
    : DwgElement(type, reserved, color, x1, y1),
      LineType(static_cast<int16_t>(lineType)),
      LineWidth(lineWidth),
      EndPoint(x2, y2) {}

ArcElem::ArcElem(int type, int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth,
                 double start, double end, double radius)
    : DwgElement(type, reserved, color, cx, cy),
      LineType(static_cast<int16_t>(lineType)),
      LineWidth(lineWidth),
      StartAngle(mod2pi(start)),
      EndAngle(mod2pi(end)),
      Radius(radius) {}

CircleElem::CircleElem(int type, int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth,
                       double radius)
    : DwgElement(type, reserved, color, cx, cy),
      LineType(static_cast<int16_t>(lineType)),
      LineWidth(lineWidth),
      Radius(radius) {}

TextElem::TextElem(int type, int reserved, COLORREF color, double x, double y, int fontIndex, double textHgt,
                   double textAngle, double textOrient, unsigned int textJust, const char* text)
    : DwgElement(type, reserved, color, x, y),
      FontIndex(static_cast<int16_t>(fontIndex)),
      TextJust(static_cast<uint16_t>(textJust)),
      TextHgt(textHgt),
      TextAngle(mod2pi(textAngle)),
      TextOrient(mod2pi(textOrient)),
      Text(new String(text)) {}

TextElem::~TextElem() { delete Text; }

int32_t TextElem::Size() {
  char text[String::MaxLength + 2];
  if (!Text || !Text->GetString(text)) return 53;
  return 56 + static_cast<int32_t>(std::strlen(text));
}

PointElem::PointElem(int type, int reserved, COLORREF color, double x, double y, int pointType, double pointSize)
    : DwgElement(type, reserved, color, x, y), PointType(static_cast<int16_t>(pointType)), PointSize(pointSize) {}

InsertElem::InsertElem(int type, int reserved, COLORREF color, double x, double y, const char* name, double d1,
                       double d2)
    : DwgElement(type, reserved, color, x, y), Unused1(d1), Unused2(d2) {
  CopyName(FigureName, name, kNameLength);
}

void InsertElem::GetName(char* buffer) const { std::memcpy(buffer, FigureName, sizeof FigureName); }

LineTable::LineTable(int type, const char* name, int lineTypeIndex, int systemValue)
    : Element(type),
      LineTypeIndex(static_cast<int16_t>(lineTypeIndex)),
      SystemValue(static_cast<int16_t>(systemValue)) {
  CopyName(Name, name, sizeof Name - 1);
}

FontTable::FontTable(int type, int fontIndex, const LOGFONT* font)
    : Element(type), FontIndex(static_cast<int16_t>(fontIndex)), Font{} {
  if (font) std::memcpy(&Font, font, sizeof Font);
}

int FontTable::GetFont(LOGFONT* destination) const {
  std::memcpy(destination, &Font, sizeof Font);
  return 1;
}

// ---- Nodes and groups ----

Node::~Node() { delete CurrElem; }

Group::Group(const char* name)
    : LastNode(nullptr), CurrNode(nullptr), FirstNode(nullptr), PrevGroup(nullptr), NextGroup(nullptr) {
  CopyName(Name, name, kNameLength);
}

Group::~Group() {
  for (Node* node = FirstNode; node;) {
    Node* next = node->GetNextNode();
    delete node;
    node = next;
  }
}

void Group::Reset() {
  for (Node* node = FirstNode; node;) {
    Node* next = node->GetNextNode();
    node->Reset();
    delete node;
    node = next;
  }
  LastNode = CurrNode = FirstNode = nullptr;
  PrevGroup = NextGroup = nullptr;
  Name[0] = '\0';
}

int32_t Group::NumElements() const {
  int32_t count = 0;
  for (Node* node = FirstNode; node; node = node->GetNextNode()) ++count;
  return count;
}

// Names are kept zero-padded, so the selection is told by its whole name
// at once: a read appends millions of elements here.
int Group::AddElement(Element* element) {
  static constexpr char SelectName[sizeof Name] = "SELECT";
  if (std::memcmp(Name, SelectName, sizeof Name) != 0) AnnounceElementsChanged();
  Node* node = new Node(LastNode, element, nullptr);
  if (!node) return 0;
  if (LastNode) LastNode->SetNextNode(node);
  LastNode = CurrNode = node;
  if (!FirstNode) FirstNode = node;
  return 1;
}

Element* Group::GetFirstElement() {
  CurrNode = FirstNode;
  return CurrNode ? CurrNode->GetCurrElem() : nullptr;
}

Element* Group::GetNextElement() {
  if (CurrNode) CurrNode = CurrNode->GetNextNode();
  return CurrNode ? CurrNode->GetCurrElem() : nullptr;
}

int Group::IsName(const char* name) const { return name && std::strcmp(Name, name) == 0 ? 1 : 0; }

void Group::GetName(char* buffer) const { std::memcpy(buffer, Name, sizeof Name); }

// ---- The drawing ----

namespace {

// The drawing being listed: a text names its font from that drawing's table.
Drawing* Listed = nullptr;

}  // namespace

// Each drawable element shows its report to the user; an element kind the
// listing does not know goes on to the next.
int DwgElement::List() { return AnnounceList(Listed, *this); }

namespace {

// Appends a new group to a chain given by its tail, current and head.
void LinkGroup(Group* group, Group*& last, Group*& current, Group*& first) {
  if (last) last->SetNextGroup(group);
  group->SetPrevGroup(last);
  group->SetNextGroup(nullptr);
  last = current = group;
  if (!first) first = group;
}

// Takes the last group off its chain without destroying it.
void UnlinkLastGroup(Group*& last, Group*& current, Group*& first) {
  Group* previous = last->GetPrevGroup();
  last->SetPrevGroup(nullptr);
  current = last = previous;
  if (previous) {
    previous->SetNextGroup(nullptr);
  } else {
    first = nullptr;
  }
}

int AppendGroup(const char* name, Group*& last, Group*& current, Group*& first) {
  Group* group = new Group(name);
  if (!group) return 0;
  LinkGroup(group, last, current, first);
  return 1;
}

Group* FindGroup(Group* first, const char* name) {
  for (Group* group = first; group; group = group->GetNextGroup()) {
    if (group->IsName(name)) return group;
  }
  return nullptr;
}

void DestroyChain(Group* first) {
  while (first) {
    Group* next = first->GetNextGroup();
    delete first;
    first = next;
  }
}

}  // namespace

Drawing::Drawing()
    : LastFigure(nullptr),
      CurrFigure(nullptr),
      FirstFigure(nullptr),
      LastTable(nullptr),
      CurrTable(nullptr),
      FirstTable(nullptr),
      Selection(nullptr),
      LastEdit(nullptr),
      CurrEdit(nullptr),
      FirstEdit(nullptr),
      LastRedo(nullptr),
      CurrRedo(nullptr),
      FirstRedo(nullptr),
      Window{0.0, 0.0, 100.0, 100.0},
      HeaderSpare{0.0, 0.0, 0.0, 0.0},
      PickAperture(10) {
  AnnounceElementsChanged();
}

Drawing::~Drawing() {
  AnnounceElementsChanged();
  if (Selection) {
    for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement()) e->ClearSelect();
    Selection->Reset();
    delete Selection;
  }
  DestroyChain(FirstRedo);
  DestroyChain(FirstEdit);
  DestroyChain(FirstTable);
  DestroyChain(FirstFigure);
}

Drawing* NewDrawing() {
  Drawing* result = new Drawing();
  if (!result->AddTable("FONT") || !result->AddFigure("MAIN")) {
    delete result;
    return nullptr;
  }
  return result;
}

int Drawing::AddFigure(const char* name) { return AppendGroup(name, LastFigure, CurrFigure, FirstFigure); }
int Drawing::AddTable(const char* name) { return AppendGroup(name, LastTable, CurrTable, FirstTable); }
// A new step makes the undone ones unreachable: they are redone only onto
// the state they were undone from.
int Drawing::AddEdit(const char* name) {
  ClearRedo();
  return AppendGroup(name, LastEdit, CurrEdit, FirstEdit);
}

int Drawing::SetCurrFigure(const char* name) {
  Group* figure = FindGroup(FirstFigure, name);
  if (!figure) return 0;
  CurrFigure = figure;
  return 1;
}

int Drawing::SetCurrTable(const char* name) {
  Group* table = FindGroup(FirstTable, name);
  if (!table) return 0;
  CurrTable = table;
  return 1;
}

namespace {

// Puts a newly made element into the current figure, shows it and records
// its addition as one undo step.
int AddToFigure(Drawing* drawing, DwgElement* element) {
  if (!element) return 0;
  Group* figure = drawing->GetCurrFigure();
  if (!figure || !figure->AddElement(element)) {
    delete element;  // releases a text's string; the store keeps its bytes
    return 0;
  }
  AnnounceDraw(drawing, element);
  element->CreateAddUndo(drawing);
  return 1;
}

}  // namespace

int Drawing::AddLine(int reserved, COLORREF color, double x1, double y1, int lineType, double lineWidth, double x2,
                     double y2) {
  return AddToFigure(this, new LineElem(TypeLine, reserved, color, x1, y1, lineType, lineWidth, x2, y2));
}

int Drawing::AddArc(int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth, double start,
                    double end, double radius) {
  return AddToFigure(this, new ArcElem(TypeArc, reserved, color, cx, cy, lineType, lineWidth, start, end, radius));
}

int Drawing::AddCircle(int reserved, COLORREF color, double cx, double cy, int lineType, double lineWidth,
                       double radius) {
  return AddToFigure(this, new CircleElem(TypeCircle, reserved, color, cx, cy, lineType, lineWidth, radius));
}

int Drawing::AddPoint(int reserved, COLORREF color, double x, double y, int pointType, double pointSize) {
  return AddToFigure(this, new PointElem(TypePoint, reserved, color, x, y, pointType, pointSize));
}

int Drawing::AddText(int reserved, COLORREF color, double x, double y, int fontIndex, double textHgt, double textAngle,
                     double textOrient, unsigned int textJust, const char* text) {
  return AddToFigure(
      this, new TextElem(TypeText, reserved, color, x, y, fontIndex, textHgt, textAngle, textOrient, textJust, text));
}

// ---- Fonts ----

namespace {

// Fonts match on everything but their size and angles.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily;
}

}  // namespace

FontTable* AsFontEntry(Element* e) { return e->GetType() == TypeFontTable ? static_cast<FontTable*>(e) : nullptr; }

int Drawing::GetFont(int index, LOGFONT* font) {
  if (!SetCurrTable("FONT")) return 0;
  for (Element* e = CurrTable->GetFirstElement(); e; e = CurrTable->GetNextElement()) {
    FontTable* entry = AsFontEntry(e);
    if (entry && entry->GetFontIndex() == index) return entry->GetFont(font);
  }
  return 0;
}

int Drawing::DoesFontExist(const LOGFONT* font, int* index) {
  if (!SetCurrTable("FONT")) return 0;
  for (Element* e = CurrTable->GetFirstElement(); e; e = CurrTable->GetNextElement()) {
    FontTable* entry = AsFontEntry(e);
    if (!entry) continue;
    LOGFONT known;
    entry->GetFont(&known);
    if (SameFont(known, *font)) {
      *index = entry->GetFontIndex();
      return 1;
    }
  }
  return 0;
}

// A negative index is no index: nothing is added for it.
int Drawing::AddFontTable(int* index, const LOGFONT* font) {
  if (DoesFontExist(font, index)) return 0;
  if (*index < 0) return 0;
  FontTable* entry = SetCurrTable("FONT") ? new FontTable(TypeFontTable, *index, font) : nullptr;
  if (!entry || !CurrTable->AddElement(entry)) {
    *index = -1;
    return 0;
  }
  return 1;
}

int Drawing::NextFontIndex(int numFonts) { return numFonts < MaxFonts ? numFonts : LowestFreeFontIndex(); }

int Drawing::LowestFreeFontIndex() {
  std::vector<bool> used(static_cast<size_t>(INT16_MAX) + 1, false);
  if (SetCurrTable("FONT")) {
    for (Element* e = CurrTable->GetFirstElement(); e; e = CurrTable->GetNextElement()) {
      FontTable* entry = AsFontEntry(e);
      if (entry && entry->GetFontIndex() >= 0) used[static_cast<size_t>(entry->GetFontIndex())] = true;
    }
  }
  for (int i = 0; i < MaxFonts; ++i)
    if (!used[static_cast<size_t>(i)]) return i;
  return -1;
}

// ---- View window and figure drawing ----

void Drawing::GetWindow(double* xmin, double* ymin, double* xmax, double* ymax) const {
  *xmin = Window[0];
  *ymin = Window[1];
  *xmax = Window[2];
  *ymax = Window[3];
}

void Drawing::SetWindow(double xmin, double ymin, double xmax, double ymax) {
  Window[0] = xmin;
  Window[1] = ymin;
  Window[2] = xmax;
  Window[3] = ymax;
}

void Drawing::DrawFigure(const char* name) {
  // Figures being drawn, outermost first: an insert that refers back to one
  // of them (a damaged file) is skipped instead of recursing for ever.
  static std::vector<Group*> figuresBeingDrawn;
  Group* remembered = CurrFigure;
  if (!SetCurrFigure(name)) {
    if (!(Selection && name && std::strcmp(name, "SELECT") == 0)) return;
    CurrFigure = Selection;
  }
  Group* figure = CurrFigure;
  if (std::find(figuresBeingDrawn.begin(), figuresBeingDrawn.end(), figure) == figuresBeingDrawn.end()) {
    figuresBeingDrawn.push_back(figure);
    for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
      auto* element = static_cast<DwgElement*>(e);
      if (element->GetType() == TypeInsert) {
        char nested[kNameLength + 1];
        static_cast<InsertElem*>(element)->GetName(nested);
        DrawFigure(nested);
      } else {
        element->Draw(this);
      }
    }
    figuresBeingDrawn.pop_back();
  }
  CurrFigure = remembered;
}

// ---- Undo records ----

namespace {

// Appends a record to the current undo group; without one it is dropped.
void KeepRecord(Drawing* drawing, EditElem* record) {
  if (!record) return;
  Group* edit = drawing->GetCurrEdit();
  if (!edit || !edit->AddElement(record)) delete record;
}

template <typename T>
void Record(Drawing* drawing, Element* element, int code, T oldValue) {
  AnnounceElementsChanged();
  EditElem* record = new EditElem(code, element);
  if (record) record->OldValue.SetVal(oldValue);
  KeepRecord(drawing, record);
}

// Ends one undo step that AddEdit opened (opened is its result): a step
// that recorded nothing would undo nothing, so it is removed again.
void EndStep(Drawing* drawing, bool opened) {
  if (opened && drawing->GetCurrEdit()->IsEmpty()) drawing->DelEdit();
}

}  // namespace

void DwgElement::CreateAddUndo(Drawing* drawing) {
  bool opened = drawing->AddEdit("EDIT") != 0;
  // Undoing the step restores the flags with the delete flag set.
  Record(drawing, this, FieldFlags, static_cast<char>(Flags | DeleteFlag));
  EndStep(drawing, opened);
}

int Drawing::DelEdit() {
  if (!LastEdit) return 0;
  Group* last = LastEdit;
  UnlinkLastGroup(LastEdit, CurrEdit, FirstEdit);
  delete last;
  return 1;
}

int Drawing::UndoAvail() const { return CurrEdit ? 1 : 0; }

namespace {

// Whether the store surely has room for bytes taken in pieces of at most
// largest bytes: every block that such a run fills wastes less than one
// piece, so the run opens at most bytes / (block size - largest) + 1 blocks.
bool SurelyRoom(const StorePlan& plan, uint64_t bytes, unsigned int largest) {
  const unsigned int size = plan.BlockSize();
  return largest < size && plan.Blocks() + bytes / (size - largest) + 1 <= StoreBlockLimit();
}

}  // namespace

// A store with room to spare answers at once; one near full is followed
// request by request.
int Drawing::RoomForUndo(int32_t records, const std::vector<unsigned int>& added) {
  StorePlan plan = PlanFromStore();
  constexpr uint64_t kRecord = sizeof(EditElem) + sizeof(Node);
  uint64_t bytes = sizeof(Group) + static_cast<uint64_t>(std::max(records, 0)) * kRecord;
  unsigned int largest = static_cast<unsigned int>(std::max({sizeof(Group), sizeof(EditElem), sizeof(Node)}));
  for (unsigned int size : added) {
    bytes += size + sizeof(Node) + kRecord;
    largest = std::max(largest, size);
  }
  if (SurelyRoom(plan, bytes, largest)) return 1;
  bool room = plan.Take(sizeof(Group));
  for (size_t i = 0; room && i < added.size(); ++i)
    room = plan.Take(added[i]) && plan.Take(sizeof(Node)) && plan.Take(sizeof(EditElem)) && plan.Take(sizeof(Node));
  for (int32_t i = 0; room && i < records; ++i) room = plan.Take(sizeof(EditElem)) && plan.Take(sizeof(Node));
  if (room && plan.Blocks() <= StoreBlockLimit()) return 1;
  TellStoreFull();
  return 0;
}

int Drawing::SelectionAvail() const { return Selection ? 1 : 0; }

// ---- Element edits ----
//
// Every change records the field's old value in the drawing's current undo
// group first; a record that cannot be made is skipped and the change goes
// ahead.

namespace {

// The change pattern: nothing when the field already holds the value
// (compared exactly); otherwise record it as Stored, erase the element and
// store the value. The caller draws the element again.
template <typename Stored, typename Field>
int Change(Drawing* drawing, DwgElement* element, int code, Field& field, Field value) {
  if (field == value) return 0;
  Record(drawing, element, code, static_cast<Stored>(field));
  AnnounceErase(drawing, element);
  field = value;
  return 1;
}

// The four corners of a box in edge order, the first repeated at the end.
struct BoxEdges {
  Location corner[5];
  BoxEdges(Location* c1, Location* c2)
      : corner{*c1, Location(c1->GetX(), c2->GetY()), *c2, Location(c2->GetX(), c1->GetY()), *c1} {}
};

bool LineMeetsBox(Location* a, Location* b, Location* c1, Location* c2) {
  if (PointInBox(a, c1, c2) || PointInBox(b, c1, c2)) return true;
  BoxEdges box(c1, c2);
  Location crossing;
  for (int i = 0; i < 4; ++i) {
    if (LineLineIntx(1, a, b, &box.corner[i], &box.corner[i + 1], &crossing)) return true;
  }
  return false;
}

bool ArcMeetsEdges(Location* centre, double start, double end, double radius, Location* c1, Location* c2) {
  BoxEdges box(c1, c2);
  Location i1, i2;
  for (int i = 0; i < 4; ++i) {
    if (LineArcIntx(1, centre, start, end, radius, &box.corner[i], &box.corner[i + 1], &i1, &i2) > 0) return true;
  }
  return false;
}

double Scaled(double c, double base, double f) { return c + (c - base) * f; }

// Restoring a field swaps it with the record: the record then holds the
// value the field had, which is what a redo of the step puts back.
template <typename T>
void SwapField(EditElem* record, T* field) {
  T old;
  record->OldValue.GetVal(&old);
  record->OldValue.SetVal(*field);
  *field = old;
}

void ReadDouble(EditElem* record, double* field) { SwapField(record, field); }
void ReadShort(EditElem* record, int16_t* field) { SwapField(record, field); }
void ReadColor(EditElem* record, COLORREF* field) {
  int32_t color = static_cast<int32_t>(*field);
  SwapField(record, &color);
  *field = static_cast<COLORREF>(color);
}

// Moves (x, y) to whichever of the two points is nearer; a tie goes to the
// second.
void SnapToNearer(double* x, double* y, const Location& first, const Location& second) {
  double toFirst = Distance(*x, *y, first.GetX(), first.GetY());
  double toSecond = Distance(*x, *y, second.GetX(), second.GetY());
  const Location& nearer = toFirst < toSecond ? first : second;
  *x = nearer.GetX();
  *y = nearer.GetY();
}

int SnapTo(const Location& point, double* x, double* y) {
  *x = point.GetX();
  *y = point.GetY();
  return 1;
}

// Point fields take two codes, x then y.
void RecordPoint(Drawing* drawing, Element* element, int codeX, const Location& point) {
  Record(drawing, element, codeX, point.GetX());
  Record(drawing, element, codeX + 1, point.GetY());
}

void RotatePoint(Location& point, double x, double y, double angle) {
  double px = point.GetX();
  double py = point.GetY();
  Rotate(x, y, angle, &px, &py);
  point = Location(px, py);
}

void ScalePoint(Drawing* drawing, Element* element, int codeX, Location& point, double x, double y, double f) {
  Record(drawing, element, codeX, point.GetX());
  point.SetX(Scaled(point.GetX(), x, f));
  Record(drawing, element, codeX + 1, point.GetY());
  point.SetY(Scaled(point.GetY(), y, f));
}

void ScaleLength(Drawing* drawing, Element* element, int code, double& length, double f) {
  Record(drawing, element, code, length);
  length = length + length * f;
}

void MovePoint(Drawing* drawing, Element* element, int codeX, Location& point, double dx, double dy) {
  Record(drawing, element, codeX, point.GetX());
  point.SetX(point.GetX() + dx);
  Record(drawing, element, codeX + 1, point.GetY());
  point.SetY(point.GetY() + dy);
}

void RestorePoint(EditElem* record, int codeX, Location& point) {
  int code = record->GetType();
  if (code != codeX && code != codeX + 1) return;
  double value = code == codeX ? point.GetX() : point.GetY();
  SwapField(record, &value);
  if (code == codeX) {
    point.SetX(value);
  } else {
    point.SetY(value);
  }
}

// The codes every drawable element shares: the flags and the position.
int RestoreCommon(EditElem* record, char& flags, Location& position) {
  if (record->GetType() == DwgElement::FieldFlags) SwapField(record, &flags);
  RestorePoint(record, DwgElement::FieldX, position);
  return 1;
}

}  // namespace

EditElem* DwgElement::Delete() {
  AnnounceElementsChanged();
  EditElem* record = new EditElem(FieldFlags, this);
  if (record) record->OldValue.SetVal(Flags);
  SetDelete();
  return record;
}

// Lines.

int LineElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  return LineMeetsBox(&Position, &EndPoint, c1, c2) ? 1 : 0;
}

void LineElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RecordPoint(drawing, this, FieldEndX, EndPoint);
  RotatePoint(Position, x, y, angle);
  RotatePoint(EndPoint, x, y, angle);
}

void LineElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScalePoint(drawing, this, FieldEndX, EndPoint, x, y, f);
}

void LineElem::Move(Drawing* drawing, double dx, double dy) {
  MovePoint(drawing, this, FieldX, Position, dx, dy);
  MovePoint(drawing, this, FieldEndX, EndPoint, dx, dy);
}

int LineElem::ChangeLineColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int LineElem::ChangeLineType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldLineType, LineType, static_cast<int16_t>(type));
}
int LineElem::ChangeLineWidth(Drawing* drawing, double width) {
  return Change<double>(drawing, this, FieldLineWidth, LineWidth, width);
}

int LineElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldEndX:
    case FieldEndY: RestorePoint(record, FieldEndX, EndPoint); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldLineType: ReadShort(record, &LineType); return 1;
    case FieldLineWidth: ReadDouble(record, &LineWidth); return 1;
    default: return RestoreCommon(record, Flags, Position);
  }
}

int LineElem::Snap(int mode, double* x, double* y) {
  if (mode == SnapEnd) {
    SnapToNearer(x, y, Position, EndPoint);
    return 1;
  }
  if (mode == SnapCenter) {
    *x = (Position.GetX() + EndPoint.GetX()) / 2.0;
    *y = (Position.GetY() + EndPoint.GetY()) / 2.0;
    return 1;
  }
  return 0;
}

// Arcs.

int ArcElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  Location start, end;
  double sweep, length;
  ArcParms(&Position, StartAngle, EndAngle, Radius, &start, &end, &sweep, &length);
  if (PointInBox(&start, c1, c2) || PointInBox(&end, c1, c2)) return 1;
  return ArcMeetsEdges(&Position, StartAngle, EndAngle, Radius, c1, c2) ? 1 : 0;
}

void ArcElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
  Record(drawing, this, FieldStartAngle, StartAngle);
  Record(drawing, this, FieldEndAngle, EndAngle);
  StartAngle = mod2pi(StartAngle + angle);
  EndAngle = mod2pi(EndAngle + angle);
}

void ArcElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldRadius, Radius, f);
}

void ArcElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int ArcElem::ChangeLineColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int ArcElem::ChangeLineType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldLineType, LineType, static_cast<int16_t>(type));
}
int ArcElem::ChangeLineWidth(Drawing* drawing, double width) {
  return Change<double>(drawing, this, FieldLineWidth, LineWidth, width);
}

int ArcElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldStartAngle: ReadDouble(record, &StartAngle); return 1;
    case FieldEndAngle: ReadDouble(record, &EndAngle); return 1;
    case FieldRadius: ReadDouble(record, &Radius); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldLineType: ReadShort(record, &LineType); return 1;
    case FieldLineWidth: ReadDouble(record, &LineWidth); return 1;
    default: return RestoreCommon(record, Flags, Position);
  }
}

int ArcElem::Snap(int mode, double* x, double* y) {
  if (mode == SnapEnd) {
    Location start, end;
    double sweep, length;
    ArcParms(&Position, StartAngle, EndAngle, Radius, &start, &end, &sweep, &length);
    SnapToNearer(x, y, start, end);
    return 1;
  }
  return mode == SnapCenter ? SnapTo(Position, x, y) : 0;
}

// Circles.

int CircleElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  Location east(Position.GetX() + Radius, Position.GetY());
  if (PointInBox(&east, c1, c2)) return 1;
  return ArcMeetsEdges(&Position, 0.0, 0.0, Radius, c1, c2) ? 1 : 0;
}

void CircleElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
}

void CircleElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldRadius, Radius, f);
}

void CircleElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int CircleElem::ChangeLineColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int CircleElem::ChangeLineType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldLineType, LineType, static_cast<int16_t>(type));
}
int CircleElem::ChangeLineWidth(Drawing* drawing, double width) {
  return Change<double>(drawing, this, FieldLineWidth, LineWidth, width);
}

int CircleElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldRadius: ReadDouble(record, &Radius); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldLineType: ReadShort(record, &LineType); return 1;
    case FieldLineWidth: ReadDouble(record, &LineWidth); return 1;
    default: return RestoreCommon(record, Flags, Position);
  }
}

int CircleElem::Snap(int mode, double* x, double* y) { return mode == SnapCenter ? SnapTo(Position, x, y) : 0; }

// Texts. Selection by the laid-out box lives with the text layout.

void TextElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
  Record(drawing, this, FieldTextAngle, TextAngle);
  TextAngle = mod2pi(TextAngle + angle);
}

void TextElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldTextHgt, TextHgt, f);
}

void TextElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int TextElem::ChangeTextColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int TextElem::ChangeFontIndex(Drawing* drawing, int index) {
  return Change<int16_t>(drawing, this, FieldFontIndex, FontIndex, static_cast<int16_t>(index));
}
int TextElem::ChangeTextHgt(Drawing* drawing, double height) {
  return Change<double>(drawing, this, FieldTextHgt, TextHgt, height);
}
int TextElem::ChangeTextAngle(Drawing* drawing, double angle) {
  return Change<double>(drawing, this, FieldTextAngle, TextAngle, angle);
}
int TextElem::ChangeTextOrient(Drawing* drawing, double angle) {
  return Change<double>(drawing, this, FieldTextOrient, TextOrient, angle);
}
int TextElem::ChangeTextJust(Drawing* drawing, unsigned int just) {
  return Change<int16_t>(drawing, this, FieldTextJust, TextJust, static_cast<uint16_t>(just));
}

int TextElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldTextHgt: ReadDouble(record, &TextHgt); return 1;
    case FieldTextAngle: ReadDouble(record, &TextAngle); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldFontIndex: ReadShort(record, &FontIndex); return 1;
    case FieldTextOrient: ReadDouble(record, &TextOrient); return 1;
    case FieldTextJust: {
      int16_t just;
      record->OldValue.GetVal(&just);
      TextJust = static_cast<uint16_t>(just);
      return 1;
    }
    default: return RestoreCommon(record, Flags, Position);
  }
}

int TextElem::Snap(int, double*, double*) { return 0; }

// Point markers.

int PointElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  return PointInBox(&Position, c1, c2);
}

void PointElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
}

void PointElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldScaledSize, PointSize, f);
}

void PointElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int PointElem::ChangePointColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int PointElem::ChangePointType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldPointType, PointType, static_cast<int16_t>(type));
}
int PointElem::ChangePointSize(Drawing* drawing, double size) {
  return Change<double>(drawing, this, FieldPointSize, PointSize, size);
}

int PointElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldScaledSize:
    case FieldPointSize: ReadDouble(record, &PointSize); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldPointType: ReadShort(record, &PointType); return 1;
    default: return RestoreCommon(record, Flags, Position);
  }
}

int PointElem::Snap(int mode, double* x, double* y) { return mode == SnapPoint ? SnapTo(Position, x, y) : 0; }

// ---- Selection ----

namespace {

// What an edit of the selection does to each element, for the count of the
// undo records it makes.
enum class EditKind { Move, Rotate, Scale, OneField };

// The undo records one element's edit makes (a change of one field makes at
// most one).
int32_t RecordsFor(const Element* element, EditKind kind) {
  if (kind == EditKind::OneField) return 1;
  const int k = static_cast<int>(kind);
  switch (element->GetType()) {
    case TypeLine: return 4;
    case TypeArc: return std::array{2, 4, 3}[k];
    case TypeCircle: return std::array{2, 2, 3}[k];
    case TypeText: return std::array{2, 3, 3}[k];
    case TypePoint: return std::array{2, 2, 3}[k];
    default: return 0;
  }
}

int32_t SelectionRecords(Group* selection, EditKind kind) {
  int32_t records = 0;
  for (Element* e = selection->GetFirstElement(); e; e = selection->GetNextElement()) records += RecordsFor(e, kind);
  return records;
}

// Runs one edit over the selection as one undo step; a step that recorded
// nothing is removed again. An edit the store has no room to record whole
// does nothing, so that its undo can restore it exactly; false then.
template <typename Edit>
bool EditSelection(Drawing* drawing, EditKind kind, Edit edit) {
  Group* selection = drawing->GetSelection();
  if (!selection) return false;
  if (!drawing->RoomForUndo(SelectionRecords(selection, kind))) return false;
  bool opened = drawing->AddEdit("EDIT") != 0;
  for (Element* e = selection->GetFirstElement(); e; e = selection->GetNextElement()) {
    edit(static_cast<DwgElement*>(e));
  }
  EndStep(drawing, opened);
  return true;
}

// A transform: erased before, drawn after.
template <typename Transform>
void TransformSelection(Drawing* drawing, EditKind kind, Transform transform) {
  EditSelection(drawing, kind, [&](DwgElement* element) {
    AnnounceErase(drawing, element);
    transform(element);
    AnnounceDraw(drawing, element);
  });
}

// A change: the element erases itself when it changes; it is drawn then.
template <typename ChangeOp>
void ChangeSelection(Drawing* drawing, ChangeOp change) {
  EditSelection(drawing, EditKind::OneField, [&](DwgElement* element) {
    if (change(element)) AnnounceDraw(drawing, element);
  });
}

}  // namespace

namespace {

// Whether the store has room for a selection group of count nodes, each
// request followed in turn unless it surely has.
bool RoomForSelection(size_t count) {
  StorePlan plan = PlanFromStore();
  const uint64_t bytes = count * uint64_t{sizeof(Node)};
  if (SurelyRoom(plan, bytes, static_cast<unsigned int>(sizeof(Node)))) return true;
  bool room = true;
  for (size_t i = 0; room && i < count; ++i) room = plan.Take(sizeof(Node));
  return room && plan.Blocks() <= StoreBlockLimit();
}

// The elements of the figure the box touches, in figure order.
std::vector<DwgElement*> ElementsInBox(Drawing* drawing, Group* figure, Location* c1, Location* c2) {
  std::vector<DwgElement*> touched;
  if (!figure) return touched;
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
    auto* element = static_cast<DwgElement*>(e);
    if (element->Select(drawing, c1, c2) == 1) touched.push_back(element);
  }
  return touched;
}

}  // namespace

// The old selection is drawn again in its own colours, except the elements
// selected again: the caller draws those in the selection colour over the
// same pixels, so drawing them twice would change nothing on the screen.
// They are kept out of that redraw by being marked deleted for its length
// (an element the box touches is never deleted). Only when the store has
// room for the whole new selection: an element that finds no room is
// drawn unselected as before.
int Drawing::SelectElement(Location* c1, Location* c2) {
  const std::vector<DwgElement*> touched = ElementsInBox(this, CurrFigure, c1, c2);
  Group* selection = new Group("SELECT");
  if (!selection) {
    ClearSelection();
    return 0;
  }
  std::vector<DwgElement*> kept;
  if (Selection && RoomForSelection(touched.size())) {
    for (DwgElement* element : touched) {
      if (element->GetSelect()) kept.push_back(element);
    }
  }
  for (DwgElement* element : kept) element->SetDelete();
  ClearSelection();
  for (DwgElement* element : kept) element->ClearDelete();
  Selection = selection;
  bool unplaced = false;
  for (DwgElement* element : touched) {
    if (Selection->AddElement(element)) {
      element->SetSelect();
    } else {
      unplaced = true;
    }
  }
  // Out of memory in spite of the room: what was kept is drawn unselected.
  if (unplaced) {
    for (DwgElement* element : kept) {
      if (!element->GetSelect()) AnnounceDraw(this, element);
    }
  }
  if (Selection->IsEmpty()) {
    ClearSelection();
    return 0;
  }
  return 1;
}

// The elements are drawn again, in their own colours.
void Drawing::ClearSelection() {
  if (!Selection) return;
  for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement()) e->ClearSelect();
  AnnounceDrawSelected(this);
  Selection->Reset();
  delete Selection;
  Selection = nullptr;
}

int32_t Drawing::SelectionSize() {
  if (!Selection) return 0;
  int32_t size = 0;
  for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement()) {
    size += static_cast<DwgElement*>(e)->Size();
  }
  return size;
}

void Drawing::EraseSelection() {
  if (!Selection) return;
  for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement()) {
    AnnounceErase(this, static_cast<DwgElement*>(e));
  }
}

void Drawing::DeleteSelection() {
  const bool deleted = EditSelection(this, EditKind::OneField, [this](DwgElement* element) {
    element->ClearSelect();
    EditElem* record = element->Delete();
    AnnounceErase(this, element);
    KeepRecord(this, record);
  });
  if (deleted) ClearSelection();
}

void Drawing::RotateSelection(double x, double y, double angle) {
  double radians = dtr(angle);
  TransformSelection(this, EditKind::Rotate, [&](DwgElement* e) { e->Rotate(this, x, y, radians); });
}

void Drawing::ScaleSelection(double x, double y, double factor) {
  double f = factor - 1.0;
  TransformSelection(this, EditKind::Scale, [&](DwgElement* e) { e->Scale(this, x, y, f); });
}

void Drawing::MoveSelection(double dx, double dy) {
  TransformSelection(this, EditKind::Move, [&](DwgElement* e) { e->Move(this, dx, dy); });
}

void Drawing::ChangeColor(int property, COLORREF color) {
  switch (property) {
    case PropLineColor: ChangeSelection(this, [&](DwgElement* e) { return e->ChangeLineColor(this, color); }); break;
    case PropTextFont: ChangeSelection(this, [&](DwgElement* e) { return e->ChangeTextColor(this, color); }); break;
    case PropPointColor: ChangeSelection(this, [&](DwgElement* e) { return e->ChangePointColor(this, color); }); break;
  }
}

void Drawing::ChangeType(int property, int value) {
  switch (property) {
    case PropLineType: ChangeSelection(this, [&](DwgElement* e) { return e->ChangeLineType(this, value); }); break;
    case PropTextFont: ChangeSelection(this, [&](DwgElement* e) { return e->ChangeFontIndex(this, value); }); break;
    case PropPointType: ChangeSelection(this, [&](DwgElement* e) { return e->ChangePointType(this, value); }); break;
  }
}

void Drawing::ChangeSize(int property, double value) {
  switch (property) {
    case PropLineWidth: ChangeSelection(this, [&](DwgElement* e) { return e->ChangeLineWidth(this, value); }); break;
    case PropTextFont: ChangeSelection(this, [&](DwgElement* e) { return e->ChangeTextHgt(this, value); }); break;
    case PropPointSize: ChangeSelection(this, [&](DwgElement* e) { return e->ChangePointSize(this, value); }); break;
  }
}

void Drawing::ChangeTextAngle(double angle) {
  ChangeSelection(this, [&](DwgElement* e) { return e->ChangeTextAngle(this, angle); });
}

void Drawing::ChangeTextOrient(double angle) {
  ChangeSelection(this, [&](DwgElement* e) { return e->ChangeTextOrient(this, angle); });
}

void Drawing::ChangeTextJust(unsigned int just) {
  ChangeSelection(this, [&](DwgElement* e) { return e->ChangeTextJust(this, just); });
}

void Drawing::List() {
  if (!Selection) return;
  Listed = this;
  for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement()) {
    if (static_cast<DwgElement*>(e)->List() == 0) break;
  }
  Listed = nullptr;
}

// ---- Snapping and undo ----

namespace {

bool HoldsDeleted(Group* group) {
  if (!group) return false;
  for (Element* e = group->GetFirstElement(); e; e = group->GetNextElement()) {
    if (e->GetDelete()) return true;
  }
  return false;
}

}  // namespace

int Drawing::ElemSnap(int mode, double* x, double* y) {
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  double h = PickAperture / 2.0;
  LogicalToWorldDistance(&h);
  Location c1(*x - h, *y - h);
  Location c2(*x + h, *y + h);
  // Only the first element the box touches is asked, whatever it offers.
  int result = 0;
  if (CurrFigure) {
    for (Element* e = CurrFigure->GetFirstElement(); e; e = CurrFigure->GetNextElement()) {
      auto* element = static_cast<DwgElement*>(e);
      if (element->Select(this, &c1, &c2) == 1) {
        result = element->Snap(mode, x, y);
        break;
      }
    }
  }
  SetCursor(previous);
  return result;
}

namespace {

// Puts back the fields a step's records hold, each element erased before
// its first record and drawn after its last. Each record is left holding
// the value it replaced, so that applying the records again in the
// opposite order returns to where the step started. A redo keeps each
// element's selection as it is: the selection group does not change.
void ApplyStep(Drawing* drawing, Group* step, bool reverse) {
  std::vector<EditElem*> records;
  for (Element* r = step->GetFirstElement(); r; r = step->GetNextElement())
    records.push_back(static_cast<EditElem*>(r));
  if (reverse) std::reverse(records.begin(), records.end());
  DwgElement* previous = nullptr;
  for (EditElem* record : records) {
    auto* element = static_cast<DwgElement*>(record->GetElementChanged());
    if (element != previous) AnnounceErase(drawing, element);
    const bool selected = element->GetSelect() != 0;
    element->SetParm(record);
    if (reverse) {
      if (selected)
        element->SetSelect();
      else
        element->ClearSelect();
    }
    if (previous && previous != element) AnnounceDraw(drawing, previous);
    previous = element;
  }
  if (previous) AnnounceDraw(drawing, previous);
}

}  // namespace

int Drawing::Undo() {
  AnnounceElementsChanged();
  if (!CurrEdit) return 0;
  Group* step = LastEdit;
  ApplyStep(this, step, false);
  UnlinkLastGroup(LastEdit, CurrEdit, FirstEdit);
  LinkGroup(step, LastRedo, CurrRedo, FirstRedo);
  // Undoing an addition deletes the element again; when it was selected by
  // then, the selection must not keep a deleted element.
  if (HoldsDeleted(Selection)) ClearSelection();
  return 1;
}

int Drawing::Redo() {
  AnnounceElementsChanged();
  if (!LastRedo) return 0;
  Group* step = LastRedo;
  ApplyStep(this, step, true);
  UnlinkLastGroup(LastRedo, CurrRedo, FirstRedo);
  LinkGroup(step, LastEdit, CurrEdit, FirstEdit);
  if (HoldsDeleted(Selection)) ClearSelection();
  return 1;
}

int Drawing::RedoAvail() const { return LastRedo ? 1 : 0; }

void Drawing::ClearRedo() {
  DestroyChain(FirstRedo);
  LastRedo = CurrRedo = FirstRedo = nullptr;
}
