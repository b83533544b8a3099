// Drawing files. Every field is written and read on its own, little-endian,
// and every transfer must move its full byte count or the whole operation
// fails.
#include "files/dwg_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/attributes.h"
#include "geometry/cad_math.h"
#include "model/drawing.h"
#include "platform/fileio.h"
#include "platform/user.h"

// Record helpers on the file being written or read.
static int WriteGroupHdr(int code, const char* name);
static int ReadGroupHdr(char* name);  // buffer of 7 chars, returned terminated
static int ReadType(int* type);       // 0 when fewer than 2 bytes remain

namespace {

constexpr char HeaderText[] = "Draftwright 1.00c             ";
constexpr UINT HeaderTextSize = 30;
static_assert(sizeof(HeaderText) == HeaderTextSize + 1, "the header text fills 30 bytes");
constexpr UINT GroupNameSize = 7;
constexpr UINT LineTypeNameSize = 21;
constexpr int16_t MaxStoredText = String::MaxLength + 1;  // the characters and their terminator
constexpr size_t MessageSize = 200;

// The file being written or read; open only inside DwgWrite and DwgRead.
HFILE DwgFile = HFILE_ERROR;

int WriteBytes(const void* data, UINT count) { return FileWrite(DwgFile, data, count) == count; }
int ReadBytes(void* data, UINT count) { return FileRead(DwgFile, data, count) == count; }

template <int Size>
int WriteLittleEndian(uint64_t value) {
  unsigned char bytes[Size];
  for (int i = 0; i < Size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return WriteBytes(bytes, Size);
}

template <int Size>
int ReadLittleEndian(uint64_t* value) {
  unsigned char bytes[Size];
  if (!ReadBytes(bytes, Size)) return 0;
  *value = 0;
  for (int i = 0; i < Size; ++i) *value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return 1;
}

int WriteWord(uint16_t value) { return WriteLittleEndian<2>(value); }
int WriteInt(int16_t value) { return WriteWord(static_cast<uint16_t>(value)); }
int WriteLong(uint32_t value) { return WriteLittleEndian<4>(value); }
int WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteLittleEndian<8>(bits);
}
int WriteLocation(const Location& point) { return WriteDouble(point.GetX()) && WriteDouble(point.GetY()); }

int ReadWord(uint16_t* value) {
  uint64_t v;
  if (!ReadLittleEndian<2>(&v)) return 0;
  *value = static_cast<uint16_t>(v);
  return 1;
}
int ReadInt(int16_t* value) {
  uint16_t v;
  if (!ReadWord(&v)) return 0;
  *value = static_cast<int16_t>(v);
  return 1;
}
int ReadLong(uint32_t* value) {
  uint64_t v;
  if (!ReadLittleEndian<4>(&v)) return 0;
  *value = static_cast<uint32_t>(v);
  return 1;
}
int ReadDouble(double* value) {
  uint64_t bits;
  if (!ReadLittleEndian<8>(&bits)) return 0;
  std::memcpy(value, &bits, sizeof bits);
  return 1;
}
int ReadLocation(Location* point) {
  double x, y;
  if (!ReadDouble(&x) || !ReadDouble(&y)) return 0;
  point->SetX(x);
  point->SetY(y);
  return 1;
}

int WriteDoubles(const double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!WriteDouble(values[i])) return 0;
  return 1;
}
int ReadDoubles(double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!ReadDouble(&values[i])) return 0;
  return 1;
}

// The LOGFONT field by field: five ints, eight bytes, the face name.
int WriteLogFont(const LOGFONT& font) {
  const BYTE bytes[8] = {font.lfItalic,       font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                         font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
  return WriteInt(font.lfHeight) && WriteInt(font.lfWidth) && WriteInt(font.lfEscapement) &&
         WriteInt(font.lfOrientation) && WriteInt(font.lfWeight) && WriteBytes(bytes, sizeof bytes) &&
         WriteBytes(font.lfFaceName, LF_FACESIZE);
}

int ReadLogFont(LOGFONT* font) {
  BYTE bytes[8];
  if (!ReadInt(&font->lfHeight) || !ReadInt(&font->lfWidth) || !ReadInt(&font->lfEscapement) ||
      !ReadInt(&font->lfOrientation) || !ReadInt(&font->lfWeight) || !ReadBytes(bytes, sizeof bytes) ||
      !ReadBytes(font->lfFaceName, LF_FACESIZE))
    return 0;
  font->lfItalic = bytes[0];
  font->lfUnderline = bytes[1];
  font->lfStrikeOut = bytes[2];
  font->lfCharSet = bytes[3];
  font->lfOutPrecision = bytes[4];
  font->lfClipPrecision = bytes[5];
  font->lfQuality = bytes[6];
  font->lfPitchAndFamily = bytes[7];
  // Whatever reads the face name later relies on its terminator.
  font->lfFaceName[LF_FACESIZE - 1] = '\0';
  return 1;
}

// Header, then every element that is not deleted.
int WriteGroup(int code, Group* group) {
  char name[GroupNameSize];
  group->GetName(name);
  if (!WriteGroupHdr(code, name)) return 0;
  for (Element* element = group->GetFirstElement(); element; element = group->GetNextElement())
    if (!element->GetDelete() && !element->Write()) return 0;
  return 1;
}

// Makes an element or table entry, appends it to group and reads the rest
// of its record into it. Null when there is no group or anything fails.
template <class Kind, class... Args>
Kind* ReadInto(Group* group, Args... args) {
  if (!group) return nullptr;
  Kind* element = new Kind(args...);
  if (!element || !group->AddElement(element) || !element->Read()) return nullptr;
  return element;
}

}  // namespace

int WriteGroupHdr(int code, const char* name) {
  char padded[GroupNameSize] = {};
  std::memcpy(padded, name, strnlen(name, GroupNameSize - 1));
  return WriteInt(static_cast<int16_t>(code)) && WriteBytes(padded, GroupNameSize);
}

int ReadGroupHdr(char* name) {
  if (!ReadBytes(name, GroupNameSize)) return 0;
  name[GroupNameSize - 1] = '\0';
  return 1;
}

int ReadType(int* type) {
  int16_t code;
  if (!ReadInt(&code)) return 0;
  *type = code;
  return 1;
}

// A message that does not fit is cut before the character that would
// cross the limit, never inside it.
void OkMessageBox(HWND window, const char* format, const char* string) {
  char full[MessageSize + 260];
  std::snprintf(full, sizeof full, format, string);
  size_t end = MessageSize - 1;
  if (std::strlen(full) > end) {
    while (end > 0 && (static_cast<unsigned char>(full[end]) & 0xC0) == 0x80) --end;
    full[end] = '\0';
  }
  MessageBox(window, full, szCaption, MB_OK | MB_ICONEXCLAMATION);
}

int DwgWrite(HWND window, const char* path, Drawing* dwg) {
  DwgFile = FileCreate(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot create file %s", path);
    return 0;
  }
  int written = dwg->Write();
  if (written) {
    written = FileCommit(DwgFile);
  } else {
    FileClose(DwgFile);
  }
  DwgFile = HFILE_ERROR;
  if (!written) OkMessageBox(window, "Cannot write file %s to disk", path);
  return written;
}

int DwgRead(HWND window, const char* path, Drawing* dwg) {
  DwgFile = FileOpen(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot open file %s", path);
    return 0;
  }
  int read = dwg->Read();
  FileClose(DwgFile);
  DwgFile = HFILE_ERROR;
  if (!read) OkMessageBox(window, "Cannot read file %s from disk", path);
  return read;
}

// ---- The drawing ----

namespace {

// A header must give a positive plot scale and a finite window. The reader
// refuses any other, so the writer does not make one: a save that could not
// be read back would lose the drawing at the reload.
bool UsableHeader(double scale, const double window[4]) {
  if (!std::isfinite(scale) || !(scale > 0.0)) return false;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(window[i])) return false;
  return true;
}

}  // namespace

int Drawing::WriteHdr() {
  return UsableHeader(PlotScale, Window) && WriteBytes(HeaderText, HeaderTextSize) && WriteDouble(PlotScale) &&
         WriteDoubles(Window, 4) && WriteDoubles(HeaderSpare, 4);
}

// Takes nothing from a header that is damaged.
int Drawing::ReadHdr() {
  char text[HeaderTextSize];
  double scale, window[4], spare[4];
  if (!ReadBytes(text, HeaderTextSize) || std::memcmp(text, HeaderText, HeaderTextSize) != 0 || !ReadDouble(&scale) ||
      !ReadDoubles(window, 4) || !ReadDoubles(spare, 4) || !UsableHeader(scale, window))
    return 0;
  PlotScale = scale;
  std::memcpy(Window, window, sizeof Window);
  std::memcpy(HeaderSpare, spare, sizeof HeaderSpare);
  return 1;
}

int Drawing::WriteCurrFigure() { return WriteGroup(TypeFigureHeader, CurrFigure); }
int Drawing::WriteCurrTable() { return WriteGroup(TypeTableHeader, CurrTable); }

int Drawing::Write() {
  if (!WriteHdr()) return 0;
  int ok = 1;
  Group* figure = CurrFigure;
  for (Group* g = FirstFigure; ok && g; g = g->GetNextGroup()) {
    CurrFigure = g;
    ok = WriteCurrFigure();
  }
  CurrFigure = figure;
  Group* table = CurrTable;
  for (Group* g = FirstTable; ok && g; g = g->GetNextGroup()) {
    CurrTable = g;
    ok = WriteCurrTable();
  }
  CurrTable = table;
  return ok;
}

// A file that fails to read leaves the plot scale as it was.
int Drawing::Read() {
  const double plotScaleBefore = PlotScale;
  int ok = ReadHdr();
  int type;
  while (ok && ReadType(&type)) {
    switch (type) {
      case TypeLine: ok = ReadInto<LineElem>(CurrFigure) != nullptr; break;
      case TypeArc: ok = ReadInto<ArcElem>(CurrFigure) != nullptr; break;
      case TypeCircle: ok = ReadInto<CircleElem>(CurrFigure) != nullptr; break;
      case TypePoint: ok = ReadInto<PointElem>(CurrFigure) != nullptr; break;
      case TypeText: ok = ReadInto<TextElem>(CurrFigure) != nullptr; break;
      case TypeFigureHeader:
      case TypeTableHeader: {
        char name[GroupNameSize];
        ok = ReadGroupHdr(name) && (type == TypeFigureHeader ? AddFigure(name) : AddTable(name));
        break;
      }
      case TypeLineTable:
        ok = ReadInto<LineTable>(CurrTable, static_cast<int>(TypeLineTable), "LINE", 0, 0) != nullptr;
        break;
      case TypeFontTable: {
        FontTable* entry =
            ReadInto<FontTable>(CurrTable, static_cast<int>(TypeFontTable), 0, static_cast<const LOGFONT*>(nullptr));
        ok = entry != nullptr;
        if (ok && entry->GetFontIndex() >= NumFonts) NumFonts = entry->GetFontIndex() + 1;
        break;
      }
      default:  // codes this system does not write are passed over
        break;
    }
  }
  if (!ok) PlotScale = plotScaleBefore;
  return ok;
}

// ---- The records ----

int DwgElement::Write() { return WriteInt(Type) && WriteInt(Reserved) && WriteLong(Color) && WriteLocation(Position); }

// The type code is already read.
int DwgElement::Read() { return ReadInt(&Reserved) && ReadLong(&Color) && ReadLocation(&Position); }

// A line with both ends in one place is left out of the file.
int LineElem::Write() {
  if (Equal(Distance(Position.GetX(), Position.GetY(), EndPoint.GetX(), EndPoint.GetY()), 0.0)) return 1;
  return DwgElement::Write() && WriteInt(LineType) && WriteDouble(LineWidth) && WriteLocation(EndPoint);
}

int LineElem::Read() {
  return DwgElement::Read() && ReadInt(&LineType) && ReadDouble(&LineWidth) && ReadLocation(&EndPoint);
}

int ArcElem::Write() {
  if (Equal(Radius, 0.0)) return 1;
  return DwgElement::Write() && WriteInt(LineType) && WriteDouble(LineWidth) && WriteDouble(StartAngle) &&
         WriteDouble(EndAngle) && WriteDouble(Radius);
}

int ArcElem::Read() {
  return DwgElement::Read() && ReadInt(&LineType) && ReadDouble(&LineWidth) && ReadDouble(&StartAngle) &&
         ReadDouble(&EndAngle) && ReadDouble(&Radius);
}

int CircleElem::Write() {
  if (Equal(Radius, 0.0)) return 1;
  return DwgElement::Write() && WriteInt(LineType) && WriteDouble(LineWidth) && WriteDouble(Radius);
}

int CircleElem::Read() {
  return DwgElement::Read() && ReadInt(&LineType) && ReadDouble(&LineWidth) && ReadDouble(&Radius);
}

int PointElem::Write() { return DwgElement::Write() && WriteInt(PointType) && WriteDouble(PointSize); }

int PointElem::Read() { return DwgElement::Read() && ReadInt(&PointType) && ReadDouble(&PointSize); }

// A text element without text (a string with no block) is left out of the
// file; an empty text has its terminator alone. The justification follows
// the angles here, unlike in the element.
int TextElem::Write() {
  char text[String::MaxLength + 2];
  if (!Text || !Text->GetString(text)) return 1;
  const int16_t length = static_cast<int16_t>(std::strlen(text) + 1);
  return DwgElement::Write() && WriteInt(FontIndex) && WriteDouble(TextHgt) && WriteDouble(TextAngle) &&
         WriteDouble(TextOrient) && WriteWord(TextJust) && WriteInt(length) && WriteBytes(text, length);
}

// A stored length of 0 or less means no text. A longer text than an element
// holds, or one without its terminator, is a damaged record.
int TextElem::Read() {
  int16_t length;
  if (!DwgElement::Read() || !ReadInt(&FontIndex) || !ReadDouble(&TextHgt) || !ReadDouble(&TextAngle) ||
      !ReadDouble(&TextOrient) || !ReadWord(&TextJust) || !ReadInt(&length))
    return 0;
  if (length <= 0) return 1;
  char text[String::MaxLength + 2];
  if (length > MaxStoredText || !ReadBytes(text, static_cast<UINT>(length)) ||
      !std::memchr(text, '\0', static_cast<size_t>(length)))
    return 0;
  return Text && Text->SetString(text);
}

int LineTable::Write() {
  return WriteInt(TypeLineTable) && WriteBytes(Name, LineTypeNameSize) && WriteInt(LineTypeIndex) &&
         WriteInt(SystemValue);
}

int LineTable::Read() { return ReadBytes(Name, LineTypeNameSize) && ReadInt(&LineTypeIndex) && ReadInt(&SystemValue); }

int FontTable::Write() { return WriteInt(Type) && WriteInt(FontIndex) && WriteLogFont(Font); }

int FontTable::Read() { return ReadInt(&FontIndex) && ReadLogFont(&Font); }
