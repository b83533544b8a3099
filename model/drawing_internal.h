// What the drawing model's own sources share: fixed-width names, the chains
// of groups a drawing keeps (figures, tables, undo and redo steps) and the
// undo records that edits leave. Callers use model/drawing.h.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "model/drawing.h"
#include "model/drawing_events.h"

namespace drawing_internal {

constexpr int kNameLength = 6;

// Copies at most max characters of a name into a buffer of max + 1 chars,
// zero-padded and terminated.
void CopyName(char* destination, const char* source, std::size_t max);

// ---- Group chains: a chain is given by its tail, current and head ----

// Appends a group to a chain.
void LinkGroup(Group* group, Group*& last, Group*& current, Group*& first);
// Takes the last group off its chain without destroying it.
void UnlinkLastGroup(Group*& last, Group*& current, Group*& first);
// Appends a new group of that name; 0 when there is no room for it.
int AppendGroup(const char* name, Group*& last, Group*& current, Group*& first);
Group* FindGroup(Group* first, const char* name);
void DestroyChain(Group* first);

// ---- Undo records ----

// Appends a record to the current undo group; without one it is dropped.
// Either way the steps undone can no longer be redone.
void KeepRecord(Drawing* drawing, EditElem* record);

template <typename T>
void Record(Drawing* drawing, Element* element, int code, T oldValue) {
  AnnounceElementsChanged();
  EditElem* record = new EditElem(code, element);
  if (record) record->OldValue.SetVal(oldValue);
  KeepRecord(drawing, record);
}

// Ends one undo step that AddEdit opened (opened is its result): a step
// that recorded nothing would undo nothing, so it is removed again.
void EndStep(Drawing* drawing, bool opened);

// The field takes value through the element's own SetParm from a new
// record: the swap leaves the record holding the old value, and it is kept
// as the undo record. False when no record could be made.
bool SetField(Drawing* drawing, DwgElement* element, int field, double value);

// Makes the element of fields and adds it, drawn, to the current figure
// within the open step (undoing the step deletes it again); null when it
// could not be made.
DwgElement* AddNew(Drawing* drawing, const ElementFields& fields);

// New elements added as one undo step, after deleting those given within
// the same step (the selection is cleared then): sizes holds the store size
// of each new element and fieldsAt(i) gives the i-th. The store is asked for
// room for the whole step first, and when it has none it says so and
// nothing changes (0). 1 when there is nothing to do; 0 as well when an
// element could not be made after all (what was added stays recorded).
int AddStep(Drawing* drawing, const std::vector<unsigned int>& sizes, const std::vector<DwgElement*>& deleted,
            const std::function<ElementFields(std::size_t)>& fieldsAt);

}  // namespace drawing_internal
