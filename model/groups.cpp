// Nodes and groups, and the chains of groups a drawing keeps.
#include <cstring>

#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::CopyName;
using drawing_internal::kNameLength;

// ---- Nodes and groups ----

Node::~Node() { delete CurrElem; }

// The group starts empty and outside any chain; LinkGroup or AppendGroup puts it into one.
Group::Group(const char* name)
    : LastNode(nullptr), CurrNode(nullptr), FirstNode(nullptr), PrevGroup(nullptr), NextGroup(nullptr) {
  CopyName(Name, name, kNameLength);
}

Group::~Group() {
  for (Node* node = FirstNode; node;) {
    // The next node is read before the delete frees this one. Each node deletes its element, so a
    // group's elements end with it.
    Node* next = node->GetNextNode();
    delete node;
    node = next;
  }
}

void Group::Reset() {
  for (Node* node = FirstNode; node;) {
    Node* next = node->GetNextNode();
    // Reset comes before the delete because Node's destructor deletes the element the node still
    // holds.
    node->Reset();
    delete node;
    node = next;
  }
  LastNode = CurrNode = FirstNode = nullptr;
  PrevGroup = NextGroup = nullptr;
  Name[0] = '\0';
}

// Walks the whole chain on each call and counts deleted elements too.
int32_t Group::NumElements() const {
  int32_t count = 0;
  for (Node* node = FirstNode; node; node = node->GetNextNode()) ++count;
  return count;
}

// Names are kept zero-padded, so the selection is told by its whole name
// at once: a read appends millions of elements here.
int Group::AddElement(Element* element) {
  // The array's unused bytes are zero, matching the padding CopyName gives Name, so memcmp can
  // compare all of it.
  static constexpr char SelectName[sizeof Name] = "SELECT";
  if (std::memcmp(Name, SelectName, sizeof Name) != 0) AnnounceElementsChanged();
  Node* node = new Node(LastNode, element, nullptr);
  // On failure the chain is unchanged and the element remains the caller's to delete, as
  // Drawing::AddLayer does.
  if (!node) return 0;
  if (LastNode) LastNode->SetNextNode(node);
  LastNode = CurrNode = node;
  if (!FirstNode) FirstNode = node;
  return 1;
}

// Joins the chains without copying: A, B taking C, D gives A, B, C, D with D current. The other
// group must not be this one.
void Group::TakeElements(Group* other) {
  if (!other->FirstNode) return;
  other->FirstNode->SetPrevNode(LastNode);
  if (LastNode) {
    LastNode->SetNextNode(other->FirstNode);
  } else {
    FirstNode = other->FirstNode;
  }
  LastNode = CurrNode = other->LastNode;
  // Cleared so that the other group's destructor does not delete nodes that now belong here.
  other->FirstNode = other->LastNode = other->CurrNode = nullptr;
}

// The walk's position is kept in CurrNode, so two walks of one group at once disturb each other,
// and AddElement moves it to the new node.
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

// ---- Group chains ----

namespace drawing_internal {

void LinkGroup(Group* group, Group*& last, Group*& current, Group*& first) {
  if (last) last->SetNextGroup(group);
  group->SetPrevGroup(last);
  group->SetNextGroup(nullptr);
  last = current = group;
  if (!first) first = group;
}

// The chain must not be empty. The group is not deleted, and last moves on, so the caller keeps
// its own pointer to it.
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

// The caller's chain pointers are not cleared and must not be followed afterwards.
void DestroyChain(Group* first) {
  while (first) {
    Group* next = first->GetNextGroup();
    delete first;
    first = next;
  }
}

}  // namespace drawing_internal
