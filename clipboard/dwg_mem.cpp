// The transfer block: Drawing::SelectionToMem and Drawing::FromMem, and the
// records every element writes and reads with its ToMem and FromMem.
#include "clipboard/dwg_mem.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "model/attributes.h"
#include "model/drawing.h"
#include "render/win_gdi.h"

namespace {

// Bytes of a block besides its fonts and records: font count, reference
// point, end mark.
constexpr size_t BlockFrameSize = 20;
// Room for each font entry, as the block has always been sized.
constexpr size_t FontEntryRoom = 57;
// The most font numbers one paste can change.
constexpr int MaxRenumbered = 100;

template <size_t N>
void PutLittleEndian(unsigned char* target, uint64_t value) {
  for (size_t i = 0; i < N; ++i) target[i] = static_cast<unsigned char>(value >> (8 * i));
}

template <size_t N>
uint64_t GetLittleEndian(const unsigned char* source) {
  uint64_t value = 0;
  for (size_t i = 0; i < N; ++i) value |= static_cast<uint64_t>(source[i]) << (8 * i);
  return value;
}

uint64_t DoubleBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double BitsDouble(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The entries of the drawing's "FONT" table, none when it has none.
Group* FontGroup(Drawing* dwg) { return dwg->SetCurrTable("FONT") ? dwg->GetCurrTable() : nullptr; }

int32_t FontEntries(Drawing* dwg) {
  int32_t count = 0;
  if (Group* fonts = FontGroup(dwg))
    for (Element* e = fonts->GetFirstElement(); e; e = fonts->GetNextElement()) count += AsFontEntry(e) != nullptr;
  return count;
}

}  // namespace

// ---- Cursors ----

int MemWriter::Bytes(const void* data, size_t count) {
  if (count > static_cast<size_t>(end_ - pos_)) return 0;
  if (count) std::memcpy(pos_, data, count);
  pos_ += count;
  return 1;
}

int MemWriter::Int(int16_t value) { return Word(static_cast<uint16_t>(value)); }

int MemWriter::Word(uint16_t value) {
  unsigned char bytes[2];
  PutLittleEndian<2>(bytes, value);
  return Bytes(bytes, sizeof bytes);
}

int MemWriter::Long(uint32_t value) {
  unsigned char bytes[4];
  PutLittleEndian<4>(bytes, value);
  return Bytes(bytes, sizeof bytes);
}

int MemWriter::Double(double value) {
  unsigned char bytes[8];
  PutLittleEndian<8>(bytes, DoubleBits(value));
  return Bytes(bytes, sizeof bytes);
}

int MemWriter::Point(const Location& point) { return Double(point.GetX()) && Double(point.GetY()); }

int MemReader::Bytes(void* data, size_t count) {
  if (count > Remaining()) return 0;
  if (count) std::memcpy(data, pos_, count);
  pos_ += count;
  return 1;
}

int MemReader::Int(int16_t* value) {
  uint16_t word;
  if (!Word(&word)) return 0;
  *value = static_cast<int16_t>(word);
  return 1;
}

int MemReader::Word(uint16_t* value) {
  unsigned char bytes[2];
  if (!Bytes(bytes, sizeof bytes)) return 0;
  *value = static_cast<uint16_t>(GetLittleEndian<2>(bytes));
  return 1;
}

int MemReader::Long(uint32_t* value) {
  unsigned char bytes[4];
  if (!Bytes(bytes, sizeof bytes)) return 0;
  *value = static_cast<uint32_t>(GetLittleEndian<4>(bytes));
  return 1;
}

int MemReader::Double(double* value) {
  unsigned char bytes[8];
  if (!Bytes(bytes, sizeof bytes)) return 0;
  *value = BitsDouble(GetLittleEndian<8>(bytes));
  return 1;
}

int MemReader::Point(Location* point) {
  double x, y;
  if (!Double(&x) || !Double(&y)) return 0;
  *point = Location(x, y);
  return 1;
}

// ---- Element records ----

int DwgElement::ToMem(MemWriter* cursor) {
  return cursor->Int(Type) && cursor->Int(Reserved) && cursor->Long(Color) && cursor->Point(Position);
}

// The type code has been read by the caller.
int DwgElement::FromMem(MemReader* cursor, double dx, double dy) {
  uint32_t color;
  Location position;
  if (!cursor->Int(&Reserved) || !cursor->Long(&color) || !cursor->Point(&position)) return 0;
  Color = color;
  Position = Location(position.GetX() + dx, position.GetY() + dy);
  return 1;
}

int LineElem::ToMem(MemWriter* cursor) {
  return DwgElement::ToMem(cursor) && cursor->Int(LineType) && cursor->Double(LineWidth) && cursor->Point(EndPoint);
}

int LineElem::FromMem(MemReader* cursor, double dx, double dy) {
  Location end;
  if (!DwgElement::FromMem(cursor, dx, dy) || !cursor->Int(&LineType) || !cursor->Double(&LineWidth) ||
      !cursor->Point(&end))
    return 0;
  EndPoint = Location(end.GetX() + dx, end.GetY() + dy);
  return 1;
}

int ArcElem::ToMem(MemWriter* cursor) {
  return DwgElement::ToMem(cursor) && cursor->Int(LineType) && cursor->Double(LineWidth) &&
         cursor->Double(StartAngle) && cursor->Double(EndAngle) && cursor->Double(Radius);
}

int ArcElem::FromMem(MemReader* cursor, double dx, double dy) {
  return DwgElement::FromMem(cursor, dx, dy) && cursor->Int(&LineType) && cursor->Double(&LineWidth) &&
         cursor->Double(&StartAngle) && cursor->Double(&EndAngle) && cursor->Double(&Radius);
}

int CircleElem::ToMem(MemWriter* cursor) {
  return DwgElement::ToMem(cursor) && cursor->Int(LineType) && cursor->Double(LineWidth) && cursor->Double(Radius);
}

int CircleElem::FromMem(MemReader* cursor, double dx, double dy) {
  return DwgElement::FromMem(cursor, dx, dy) && cursor->Int(&LineType) && cursor->Double(&LineWidth) &&
         cursor->Double(&Radius);
}

int PointElem::ToMem(MemWriter* cursor) {
  return DwgElement::ToMem(cursor) && cursor->Int(PointType) && cursor->Double(PointSize);
}

int PointElem::FromMem(MemReader* cursor, double dx, double dy) {
  return DwgElement::FromMem(cursor, dx, dy) && cursor->Int(&PointType) && cursor->Double(&PointSize);
}

// A text element without text writes no record at all.
int TextElem::ToMem(MemWriter* cursor) {
  char text[String::MaxLength + 2];
  if (!Text || !Text->GetString(text)) return 1;
  const size_t length = std::strlen(text) + 1;
  return DwgElement::ToMem(cursor) && cursor->Int(FontIndex) && cursor->Double(TextHgt) && cursor->Double(TextAngle) &&
         cursor->Double(TextOrient) && cursor->Word(TextJust) && cursor->Int(static_cast<int16_t>(length)) &&
         cursor->Bytes(text, length);
}

// A length of 0 or less leaves the text empty; one above
// MaxBlockTextLength fails the record. The characters are taken up to
// their terminator or the length; a text longer than an element holds
// stays empty.
int TextElem::FromMem(MemReader* cursor, double dx, double dy) {
  int16_t length;
  if (!DwgElement::FromMem(cursor, dx, dy) || !cursor->Int(&FontIndex) || !cursor->Double(&TextHgt) ||
      !cursor->Double(&TextAngle) || !cursor->Double(&TextOrient) || !cursor->Word(&TextJust) || !cursor->Int(&length))
    return 0;
  if (length <= 0) return 1;
  if (length > MaxBlockTextLength) return 0;
  char text[MaxBlockTextLength + 1];
  if (!cursor->Bytes(text, static_cast<size_t>(length))) return 0;
  text[length] = '\0';
  if (Text) Text->SetString(text);
  return 1;
}

// The LOGFONT's eight one-byte fields and its face name lie together in
// the record, as they do in the block.
constexpr size_t FontByteFields = offsetof(LOGFONT, lfFaceName) - offsetof(LOGFONT, lfItalic);
static_assert(FontByteFields == 8 && offsetof(LOGFONT, lfFaceName) + LF_FACESIZE == sizeof(LOGFONT));
constexpr size_t FontBytesSize = FontByteFields + LF_FACESIZE;

unsigned char* FontBytes(LOGFONT* font) { return reinterpret_cast<unsigned char*>(font) + offsetof(LOGFONT, lfItalic); }

int FontTable::ToMem(MemWriter* cursor) {
  return cursor->Int(Type) && cursor->Int(FontIndex) && cursor->Int(Font.lfHeight) && cursor->Int(Font.lfWidth) &&
         cursor->Int(Font.lfEscapement) && cursor->Int(Font.lfOrientation) && cursor->Int(Font.lfWeight) &&
         cursor->Bytes(FontBytes(&Font), FontBytesSize);
}

namespace {

// A font entry after its type code: its number and the LOGFONT, whose face
// name is always terminated.
int ReadFontEntry(MemReader* cursor, int16_t* number, LOGFONT* font) {
  int16_t type;
  if (!cursor->Int(&type) || !cursor->Int(number) || !cursor->Int(&font->lfHeight) || !cursor->Int(&font->lfWidth) ||
      !cursor->Int(&font->lfEscapement) || !cursor->Int(&font->lfOrientation) || !cursor->Int(&font->lfWeight) ||
      !cursor->Bytes(FontBytes(font), FontBytesSize))
    return 0;
  font->lfFaceName[LF_FACESIZE - 1] = '\0';
  return 1;
}

// Font numbers of the block that the receiving drawing knows by another.
struct FontRenumber {
  int16_t from[MaxRenumbered];
  int16_t to[MaxRenumbered];
  int count = 0;

  int Add(int16_t block, int dwg) {
    if (count == MaxRenumbered) return 0;
    from[count] = block;
    to[count] = static_cast<int16_t>(dwg);
    ++count;
    return 1;
  }
  void Apply(TextElem* text) const {
    for (int i = 0; i < count; ++i) {
      if (text->GetFontIndex() == from[i]) {
        text->SetFontIndex(to[i]);
        return;
      }
    }
  }
};

// Merges the block's fonts into the drawing's table; the fonts stay there
// whatever happens to the paste afterwards.
int MergeFonts(Drawing* dwg, MemReader* cursor, FontRenumber* renumber) {
  int16_t count;
  if (!cursor->Int(&count) || count < 0 || static_cast<size_t>(count) > cursor->Remaining() / FontEntrySize) return 0;
  for (int i = 0; i < count; ++i) {
    int16_t number;
    LOGFONT font;
    if (!ReadFontEntry(cursor, &number, &font)) return 0;
    int index = dwg->NextFontIndex(NumFonts);
    if (dwg->AddFontTable(&index, &font) == 1 && index == NumFonts) ++NumFonts;
    if (index != number && !renumber->Add(number, index)) return 0;
  }
  return 1;
}

DwgElement* NewElementOfType(int16_t type) {
  switch (type) {
    case TypeLine: return new LineElem();
    case TypeArc: return new ArcElem();
    case TypeCircle: return new CircleElem();
    case TypePoint: return new PointElem();
    case TypeText: return new TextElem();
    default: return nullptr;
  }
}

// Undoing the paste deletes the element: its flags become the delete flag.
int RecordPasted(Drawing* dwg, DwgElement* element) {
  EditElem* record = new EditElem(DwgElement::FieldFlags, element);
  if (!record) return 0;
  record->OldValue.SetVal(static_cast<char>(Element::DeleteFlag));
  if (dwg->GetCurrEdit()->AddElement(record)) return 1;
  delete record;
  return 0;
}

// The store sizes of the elements the block holds from the cursor on (the
// first one's type code read already), read into elements of their own that
// are dropped again: as many as the paste will take.
template <class Kind>
bool SkipElement(MemReader* cursor, std::vector<unsigned int>* sizes) {
  Kind element;
  if (!element.FromMem(cursor, 0.0, 0.0)) return false;
  sizes->push_back(sizeof(Kind));
  return true;
}

std::vector<unsigned int> ElementSizes(MemReader cursor, int16_t type) {
  std::vector<unsigned int> sizes;
  for (bool more = true; more && type != 0; more = cursor.Int(&type)) {
    switch (type) {
      case TypeLine: more = SkipElement<LineElem>(&cursor, &sizes); break;
      case TypeArc: more = SkipElement<ArcElem>(&cursor, &sizes); break;
      case TypeCircle: more = SkipElement<CircleElem>(&cursor, &sizes); break;
      case TypePoint: more = SkipElement<PointElem>(&cursor, &sizes); break;
      case TypeText: more = SkipElement<TextElem>(&cursor, &sizes); break;
      default: more = false; break;
    }
  }
  return sizes;
}

// Reads, places, draws and records one element of the given type.
int PasteElement(Drawing* dwg, int16_t type, MemReader* cursor, double dx, double dy, const FontRenumber& renumber) {
  DwgElement* element = NewElementOfType(type);
  if (!element) return 0;
  if (!element->FromMem(cursor, dx, dy)) {
    delete element;  // releases a text's string
    return 0;
  }
  if (type == TypeText) renumber.Apply(static_cast<TextElem*>(element));
  element->SetReserved(dwg->LayerForNew());  // a paste goes on the current layer
  if (!dwg->GetCurrFigure() || !dwg->GetCurrFigure()->AddElement(element)) {
    delete element;
    return 0;
  }
  DrawElement(dwg, element);
  return RecordPasted(dwg, element);
}

}  // namespace

size_t SelectionBlockSize(Drawing* dwg) {
  const int32_t records = dwg->SelectionSize();
  if (records <= 0) return 0;
  return static_cast<size_t>(records) + BlockFrameSize + FontEntryRoom * static_cast<size_t>(FontEntries(dwg));
}

// The font count is the number of entries that follow it, which is what a
// reader relies on; NumFonts may be higher after a file with gaps in its
// font numbers.
int Drawing::SelectionToMem(unsigned char* block, size_t size, double x, double y) {
  const int32_t entries = FontEntries(this);
  if (entries > INT16_MAX) return 0;
  MemWriter cursor(block, size);
  if (!cursor.Int(static_cast<int16_t>(entries))) return 0;
  if (Group* fonts = FontGroup(this)) {
    for (Element* e = fonts->GetFirstElement(); e; e = fonts->GetNextElement())
      if (FontTable* font = AsFontEntry(e); font && !font->ToMem(&cursor)) return 0;
  }
  if (!cursor.Double(x) || !cursor.Double(y)) return 0;
  if (Selection) {
    for (Element* e = Selection->GetFirstElement(); e; e = Selection->GetNextElement())
      if (!static_cast<DwgElement*>(e)->ToMem(&cursor)) return 0;
  }
  return cursor.Int(0);
}

// One undo step for the whole paste. The elements read before a failure
// stay, each with its undo record.
int Drawing::FromMem(const unsigned char* block, size_t size, double x, double y) {
  MemReader cursor(block, size);
  FontRenumber renumber;
  if (!MergeFonts(this, &cursor, &renumber)) return 0;
  Location reference;
  int16_t type;
  if (!cursor.Point(&reference) || !cursor.Int(&type)) return 0;
  const double dx = x - reference.GetX();
  const double dy = y - reference.GetY();
  if (type == 0) return 1;  // no elements: nothing changes, no step
  // The whole paste, with its undo records, or nothing.
  if (!RoomForUndo(0, ElementSizes(cursor, type))) return 0;
  if (!AddEdit("EDIT")) return 0;
  ClearRedo();
  while (type != 0) {
    if (!PasteElement(this, type, &cursor, dx, dy, renumber) || !cursor.Int(&type)) return 0;
  }
  return 1;
}
