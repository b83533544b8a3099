// The drawing's layers: the "LAYER" table of line-type entries, the flags
// worked out from it by number, and the edits of the table and of the
// elements' layers, each one undo step.
#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::EndStep;
using drawing_internal::FindGroup;
using drawing_internal::Record;

namespace {

constexpr char LayerTableName[] = "LAYER";
constexpr size_t NameBuffer = MaxLayerName + 1;

// Windows-1252 upper case letters and their lower case.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

// Control characters, and the codes Windows-1252 leaves undefined.
bool BadNameChar(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool Live(const Element* e) { return !e->GetDelete(); }

// Calls visit on every element of every figure.
template <typename Visit>
void ForEachElement(Group* firstFigure, Visit visit) {
  for (Group* g = firstFigure; g; g = g->GetNextGroup())
    for (Element* e = g->GetFirstElement(); e; e = g->GetNextElement()) visit(static_cast<DwgElement*>(e));
}

}  // namespace

LineTable* AsLineTypeEntry(Element* e) {
  return e && e->GetType() == TypeLineTable ? static_cast<LineTable*>(e) : nullptr;
}

void LineTable::SetName(const char* name) { drawing_internal::CopyName(Name, name, sizeof Name - 1); }

const char* LayerNameFault(const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0) return "A layer needs a name.";
  if (length > MaxLayerName) return "A layer's name has at most 20 characters.";
  for (size_t i = 0; i < length; ++i)
    if (BadNameChar(static_cast<unsigned char>(name[i]))) return "A layer's name cannot hold control characters.";
  return nullptr;
}

std::string FoldedLayerName(const char* name) {
  std::string folded;
  for (; *name; ++name) folded += static_cast<char>(FoldCase(static_cast<unsigned char>(*name)));
  return folded;
}

bool SameLayerName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (FoldCase(static_cast<unsigned char>(*a)) != FoldCase(static_cast<unsigned char>(*b))) return false;
    if (*a == '\0') return true;
  }
}

// ---- Looking layers up ----

Group* Drawing::LayerGroup() { return LayerTableKnown ? FindGroup(FirstTable, LayerTableName) : nullptr; }

// The table is made when the first layer is; the current table stays.
Group* Drawing::MakeLayerGroup() {
  if (Group* table = LayerGroup()) return table;
  Group* current = CurrTable;
  if (!AddTable(LayerTableName)) return nullptr;
  Group* table = LastTable;
  CurrTable = current ? current : table;
  // The numbers elements were on before the drawing had layers become
  // layers, so that no new layer takes them over.
  AddMissingLayers(LayersUsed());
  return table;
}

// The first live entry of a number is the layer's.
void Drawing::RebuildLayers() {
  LayerBits.assign(MaxLayerNumber + 1, 0);
  LayerByNumber.assign(MaxLayerNumber + 1, nullptr);
  for (LineTable* entry : LayerEntries()) {
    const int number = entry->GetLineTypeIndex();
    if (number <= 0 || LayerByNumber[static_cast<size_t>(number)]) continue;
    LayerByNumber[static_cast<size_t>(number)] = entry;
    LayerBits[static_cast<size_t>(number)] = static_cast<uint8_t>(entry->GetSystemValue() & 0xFF);
  }
  LayersStale = false;
}

void Drawing::LayersChanged() {
  LayersStale = true;
  AnnounceElementsChanged();
  AnnounceRepaint(this);
}

std::vector<LineTable*> Drawing::LayerEntries() {
  std::vector<LineTable*> entries;
  Group* table = LayerGroup();
  if (!table) return entries;
  for (Element* e = table->GetFirstElement(); e; e = table->GetNextElement()) {
    LineTable* entry = AsLineTypeEntry(e);
    if (entry && Live(entry)) entries.push_back(entry);
  }
  return entries;
}

bool Drawing::HasLayers() { return !LayerEntries().empty(); }

LineTable* Drawing::FindLayer(int number) {
  if (number <= 0 || number > MaxLayerNumber || !LayerTableKnown) return nullptr;
  if (LayersStale) RebuildLayers();
  return LayerByNumber[static_cast<size_t>(number)];
}

int Drawing::FindLayerNamed(const char* name) {
  if (SameLayerName(name, "0")) return 0;
  for (LineTable* entry : LayerEntries())
    if (SameLayerName(entry->GetName(), name)) return entry->GetLineTypeIndex();
  return -1;
}

void Drawing::LayerName(int number, char* buffer) {
  if (number == 0) {
    std::strcpy(buffer, "0");
  } else if (LineTable* entry = FindLayer(number)) {
    std::snprintf(buffer, NameBuffer, "%s", entry->GetName());
  } else {
    std::snprintf(buffer, NameBuffer, "#%d", number);
  }
}

int Drawing::LayerForNew() { return FindLayer(CurrentLayer) ? CurrentLayer : 0; }

int32_t Drawing::CountOnLayer(int number) {
  int32_t count = 0;
  ForEachElement(FirstFigure, [&](DwgElement* e) { count += Live(e) && e->GetReserved() == number; });
  return count;
}

// ---- Edits of the table ----

namespace {

// The lowest number no layer has; 0 when all are in use.
int FreeLayerNumber(Drawing* dwg) {
  for (int number = 1; number <= MaxLayerNumber; ++number)
    if (!dwg->FindLayer(number)) return number;
  return 0;
}

bool NameFree(Drawing* dwg, const char* name, int except) {
  const int holder = dwg->FindLayerNamed(name);
  return holder < 0 || holder == except;
}

}  // namespace

int Drawing::AddLayer(const char* name) {
  if (LayerNameFault(name) || !NameFree(this, name, -1)) return 0;
  if (!RoomForUndo(0, {sizeof(Group), sizeof(LineTable)})) return 0;
  Group* table = MakeLayerGroup();
  // Making the table may have named the layers elements were on already.
  const int number = table && NameFree(this, name, -1) ? FreeLayerNumber(this) : 0;
  if (number == 0) return 0;
  auto* entry = new LineTable(TypeLineTable, name, number, 0);
  if (!entry) return 0;
  if (!table->AddElement(entry)) {
    delete entry;
    return 0;
  }
  const bool opened = AddEdit("EDIT") != 0;
  // Undoing the step deletes the entry again.
  Record(this, entry, DwgElement::FieldFlags, static_cast<char>(Element::DeleteFlag));
  EndStep(this, opened);
  LayersChanged();
  return number;
}

// The names taken and the numbers free are followed as the layers are
// made, so that a file of thousands of layers takes no longer than its
// elements.
bool Drawing::DefineLayers(const std::vector<std::pair<std::string, int>>& layers, std::vector<int>* numbers) {
  numbers->assign(layers.size(), 0);
  if (layers.empty()) return true;
  Group* table = MakeLayerGroup();
  if (!table) return false;
  std::unordered_set<std::string> taken{"0"};
  for (LineTable* entry : LayerEntries()) taken.insert(FoldedLayerName(entry->GetName()));
  if (LayersStale) RebuildLayers();
  int number = 1;
  for (size_t i = 0; i < layers.size(); ++i) {
    const auto& [name, flags] = layers[i];
    if (LayerNameFault(name.c_str()) || !taken.insert(FoldedLayerName(name.c_str())).second) continue;
    while (number <= MaxLayerNumber && LayerByNumber[static_cast<size_t>(number)]) ++number;
    if (number > MaxLayerNumber) break;
    auto* entry = new LineTable(TypeLineTable, name.c_str(), number, flags);
    if (!entry) return false;
    if (!table->AddElement(entry)) {
      delete entry;
      return false;
    }
    LayerByNumber[static_cast<size_t>(number)] = entry;
    LayerBits[static_cast<size_t>(number)] = static_cast<uint8_t>(flags & 0xFF);
    (*numbers)[i] = number;
  }
  return true;
}

// A layer hidden or locked can hold no selected element.
int Drawing::SetLayerFlags(int number, int flags) {
  LineTable* entry = FindLayer(number);
  if (!entry) return 0;
  const int value = (entry->GetSystemValue() & ~0x7) | (flags & 0x7);
  if (value == entry->GetSystemValue() || !RoomForUndo(1)) return 0;
  const bool opened = AddEdit("EDIT") != 0;
  Record(this, entry, LineTable::FieldSystemValue, static_cast<int16_t>(entry->GetSystemValue()));
  entry->SetSystemValue(value);
  EndStep(this, opened);
  LayersChanged();
  if (Selection && !LayerPickable(number)) ClearSelection();
  return 1;
}

// The renamed layer is a new entry of the same number and flags in place of
// the old one, so that its undo is the two entries' delete flags.
int Drawing::RenameLayer(int number, const char* name) {
  LineTable* old = FindLayer(number);
  if (!old || LayerNameFault(name) || !NameFree(this, name, number) || std::strcmp(old->GetName(), name) == 0) return 0;
  if (!RoomForUndo(1, {sizeof(LineTable)})) return 0;
  auto* entry = new LineTable(TypeLineTable, name, number, old->GetSystemValue());
  if (!entry) return 0;
  if (!LayerGroup()->AddElement(entry)) {
    delete entry;
    return 0;
  }
  const bool opened = AddEdit("EDIT") != 0;
  Record(this, entry, DwgElement::FieldFlags, static_cast<char>(Element::DeleteFlag));
  Record(this, old, DwgElement::FieldFlags, static_cast<char>(0));
  old->SetDelete();
  EndStep(this, opened);
  LayersChanged();
  return 1;
}

// Deleted elements move too, so that an undo of their deletion finds them
// on a layer that exists.
int Drawing::DeleteLayer(int number) {
  LineTable* entry = FindLayer(number);
  if (!entry) return 0;
  int32_t records = 1;
  ForEachElement(FirstFigure, [&](DwgElement* e) { records += e->GetReserved() == number; });
  if (!RoomForUndo(records)) return 0;
  ClearSelection();
  const bool opened = AddEdit("EDIT") != 0;
  ForEachElement(FirstFigure, [&](DwgElement* e) {
    if (e->GetReserved() != number) return;
    Record(this, e, DwgElement::FieldLayer, static_cast<int16_t>(number));
    e->SetReserved(0);
  });
  Record(this, entry, DwgElement::FieldFlags, static_cast<char>(0));
  entry->SetDelete();
  EndStep(this, opened);
  LayersChanged();
  return 1;
}

int Drawing::SelectLayer(int number) {
  std::vector<DwgElement*> touched;
  if (CurrFigure && (number == 0 || FindLayer(number)) && LayerPickable(number)) {
    for (Element* e = CurrFigure->GetFirstElement(); e; e = CurrFigure->GetNextElement()) {
      auto* element = static_cast<DwgElement*>(e);
      if (Live(element) && element->GetType() != TypeInsert && element->GetReserved() == number)
        touched.push_back(element);
    }
  }
  const int selected = SelectElements(touched);
  if (selected) AnnounceDrawSelected(this);
  return selected;
}

// ---- Mending a table read from a file ----

namespace {

// Gives the entry a name that no layer before it has (taken holds theirs,
// folded): its own when it is good and free, else the number's ("#17"),
// else that with a count. The name is then taken.
void MendName(LineTable* entry, std::unordered_set<std::string>& taken, int* mended) {
  char name[NameBuffer];
  std::memcpy(name, entry->GetName(), MaxLayerName);
  name[MaxLayerName] = '\0';
  const bool terminated = std::memchr(entry->GetName(), '\0', MaxLayerName + 1) != nullptr;
  auto isTaken = [&](const char* candidate) { return taken.count(FoldedLayerName(candidate)) != 0; };
  if (!terminated || LayerNameFault(name) || isTaken(name)) {
    ++*mended;
    for (char& c : name)
      if (c != '\0' && BadNameChar(static_cast<unsigned char>(c))) c = '_';
    if (name[0] == '\0' || isTaken(name)) {
      const int16_t number = static_cast<int16_t>(entry->GetLineTypeIndex());
      std::snprintf(name, sizeof name, "#%d", number);
      for (int16_t n = 2; isTaken(name) && n < INT16_MAX; ++n) std::snprintf(name, sizeof name, "#%d~%d", number, n);
    }
    entry->SetName(name);
  }
  taken.insert(FoldedLayerName(entry->GetName()));
}

}  // namespace

// Entries of other kinds stay where they are and are passed over. A file
// without the table is a drawing of layer "0" (or of a writer that knew no
// layers): it is left as it came.
int Drawing::RepairLayers(const LayerUse& use) {
  if (!LayerGroup()) return 0;
  int mended = 0;
  // First the numbers: an entry without a good number of its own gets a
  // free one, after every good number is known.
  std::vector<bool> used(MaxLayerNumber + 1, false);
  std::vector<LineTable*> renumber;
  for (LineTable* entry : LayerEntries()) {
    const int number = entry->GetLineTypeIndex();
    if (number > 0 && !used[static_cast<size_t>(number)]) {
      used[static_cast<size_t>(number)] = true;
    } else {
      renumber.push_back(entry);
    }
  }
  int next = 1;
  for (LineTable* entry : renumber) {
    while (next <= MaxLayerNumber && used[static_cast<size_t>(next)]) ++next;
    ++mended;
    if (next > MaxLayerNumber) {
      entry->SetDelete();  // no number is left for it, and no element is on it
      continue;
    }
    used[static_cast<size_t>(next)] = true;
    entry->SetLineTypeIndex(next);
  }
  std::unordered_set<std::string> taken{"0"};
  for (LineTable* entry : LayerEntries()) MendName(entry, taken, &mended);
  LayersStale = true;
  return mended + AddMissingLayers(use);
}

LayerUse Drawing::LayersUsed() {
  LayerUse use;
  ForEachElement(FirstFigure, [&](DwgElement* e) { use.Note(static_cast<int16_t>(e->GetReserved())); });
  return use;
}

// Each number an element is on and no entry has gets the entry "#n"; an
// element on a number below 0 goes to "0". The count of both.
int Drawing::AddMissingLayers(const LayerUse& use) {
  int added = 0;
  if (use.negative) {
    ForEachElement(FirstFigure, [&](DwgElement* e) {
      if (e->GetReserved() >= 0) return;
      e->SetReserved(0);
      ++added;
    });
  }
  std::bitset<MaxLayerNumber + 1> missing = use.numbers;
  missing.reset(0);
  for (LineTable* entry : LayerEntries()) missing.reset(static_cast<size_t>(entry->GetLineTypeIndex()));
  Group* table = missing.none() ? nullptr : LayerGroup();
  std::unordered_set<std::string> taken{"0"};
  for (LineTable* entry : LayerEntries()) taken.insert(FoldedLayerName(entry->GetName()));
  for (int number = 1; table && number <= MaxLayerNumber; ++number) {
    if (!missing.test(static_cast<size_t>(number))) continue;
    char name[NameBuffer];
    std::snprintf(name, sizeof name, "#%d", static_cast<int16_t>(number));
    auto* entry = new LineTable(TypeLineTable, name, number, 0);
    if (!entry) break;
    if (!table->AddElement(entry)) {
      delete entry;
      break;
    }
    int renamed = 0;
    MendName(entry, taken, &renamed);
    ++added;
  }
  LayersStale = true;
  return added;
}
