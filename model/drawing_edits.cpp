// The drawing's undo steps and its selection: selecting, editing,
// listing and snapping to elements, and undoing and redoing the edits.
#include <algorithm>
#include <array>
#include <vector>

#include "geometry/cad_math.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"
#include "model/mem_mgr.h"
#include "platform/user.h"

using drawing_internal::AppendGroup;
using drawing_internal::DestroyChain;
using drawing_internal::EndStep;
using drawing_internal::KeepRecord;
using drawing_internal::LinkGroup;
using drawing_internal::UnlinkLastGroup;

// ---- Undo records ----

namespace drawing_internal {

// Whatever becomes of the record, the drawing has changed: the steps undone
// are redone only onto the state they were undone from.
void KeepRecord(Drawing* drawing, EditElem* record) {
  drawing->ClearRedo();
  if (!record) return;
  Group* edit = drawing->GetCurrEdit();
  if (!edit || !edit->AddElement(record)) delete record;
}

void EndStep(Drawing* drawing, bool opened) {
  if (opened && drawing->GetCurrEdit()->IsEmpty()) drawing->DelEdit();
}

}  // namespace drawing_internal

// Opening a step leaves the steps undone as they are: only its first record
// makes them unreachable, so that an edit that changes nothing keeps them.
int Drawing::AddEdit(const char* name) { return AppendGroup(name, LastEdit, CurrEdit, FirstEdit); }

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
    if (drawing->LayerPickable(element->GetReserved()) && element->Select(drawing, c1, c2) == 1)
      touched.push_back(element);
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
  return SelectElements(ElementsInBox(this, CurrFigure, c1, c2));
}

int Drawing::SelectElements(const std::vector<DwgElement*>& touched) {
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

int Drawing::ChangeLayer(int number) {
  if (!Selection || (number != 0 && !FindLayer(number))) return 0;
  // A step that changed nothing is removed again, leaving the newest as it was.
  const Group* before = GetCurrEdit();
  ChangeSelection(this, [&](DwgElement* e) { return e->ChangeLayer(this, number); });
  const bool changed = GetCurrEdit() != before;
  if (!LayerPickable(number)) ClearSelection();
  return changed ? 1 : 0;
}

// ---- Listing ----

namespace {

// The drawing being listed: a text names its font from that drawing's table.
Drawing* Listed = nullptr;

}  // namespace

// Each drawable element shows its report to the user; an element kind the
// listing does not know goes on to the next.
int DwgElement::List() { return AnnounceList(Listed, *this); }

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
      if (!(LayerFlags(element->GetReserved()) & LayerFlagHidden) && element->Select(this, &c1, &c2) == 1) {
        result = element->Snap(mode, x, y);
        break;
      }
    }
  }
  SetCursor(previous);
  return result;
}

namespace {

// Puts back one field. The select flag is the selection's alone: a record
// of the flags puts back the delete flag only, and is left holding no
// select flag for the way back, whatever was selected when it was made.
void Restore(DwgElement* element, EditElem* record) {
  const bool selected = element->GetSelect() != 0;
  element->SetParm(record);
  if (selected)
    element->SetSelect();
  else
    element->ClearSelect();
  if (record->GetType() != DwgElement::FieldFlags) return;
  char flags = 0;
  record->OldValue.GetVal(&flags);
  record->OldValue.SetVal(static_cast<char>(flags & ~Element::SelectFlag));
}

// Puts back the fields a step's records hold, each element erased before
// its first record and drawn after its last. Each record is left holding
// the value it replaced, so that applying the records again in the
// opposite order returns to where the step started.
// A record of a layer entry changes the layer table, which is drawn again
// whole.
void ApplyStep(Drawing* drawing, Group* step, bool reverse) {
  std::vector<EditElem*> records;
  for (Element* r = step->GetFirstElement(); r; r = step->GetNextElement())
    records.push_back(static_cast<EditElem*>(r));
  if (reverse) std::reverse(records.begin(), records.end());
  DwgElement* previous = nullptr;
  bool layersChanged = false;
  for (EditElem* record : records) {
    if (LineTable* entry = AsLineTypeEntry(record->GetElementChanged())) {
      entry->SetParm(record);
      layersChanged = true;
      continue;
    }
    auto* element = static_cast<DwgElement*>(record->GetElementChanged());
    if (element != previous) AnnounceErase(drawing, element);
    Restore(element, record);
    if (previous && previous != element) AnnounceDraw(drawing, previous);
    previous = element;
  }
  if (previous) AnnounceDraw(drawing, previous);
  if (layersChanged) drawing->LayersChanged();
}

}  // namespace

// Undo applies a step's records in their order and Redo in the reverse
// order, so the joined step holds the later steps' records first.
Group* Drawing::JoinSteps(Group* after, Group* through) {
  Group* first = after ? after->GetNextGroup() : FirstEdit;
  if (!first || !through) return after;
  std::vector<Group*> steps;
  for (Group* g = first; g != through; g = g->GetNextGroup()) {
    if (!g) return after;  // through is no step after after
    steps.push_back(g);
  }
  for (auto g = steps.rbegin(); g != steps.rend(); ++g) through->TakeElements(*g);
  if (steps.empty()) return first;
  first->TakeElements(through);
  Group* next = through->GetNextGroup();
  first->SetNextGroup(next);
  if (next) {
    next->SetPrevGroup(first);
  } else {
    LastEdit = CurrEdit = first;
  }
  for (size_t i = 1; i < steps.size(); ++i) delete steps[i];
  delete through;
  return first;
}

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
