// Drawing files. Every field is written and read on its own, little-endian,
// and every transfer must move its full byte count or the whole operation
// fails.
#include "files/dwg_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "geometry/cad_math.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/fields_element.h"
#include "model/mem_mgr.h"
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

// The file's numbers are little-endian whatever the machine's order is.
template <class Unsigned>
int WriteLittleEndian(Unsigned value) {
  unsigned char bytes[sizeof(Unsigned)];
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, &value, sizeof bytes);
  } else {
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  }
  return WriteBytes(bytes, sizeof bytes);
}

template <class Unsigned>
int ReadLittleEndian(Unsigned* value) {
  unsigned char bytes[sizeof(Unsigned)];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(value, bytes, sizeof bytes);
  } else {
    *value = 0;
    for (size_t i = 0; i < sizeof bytes; ++i)
      *value |= static_cast<Unsigned>(static_cast<Unsigned>(bytes[i]) << (8 * i));
  }
  return 1;
}

int WriteWord(uint16_t value) { return WriteLittleEndian(value); }
int WriteInt(int16_t value) { return WriteWord(static_cast<uint16_t>(value)); }
int WriteLong(uint32_t value) { return WriteLittleEndian(value); }
int WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteLittleEndian(bits);
}
int WriteLocation(const Location& point) { return WriteDouble(point.GetX()) && WriteDouble(point.GetY()); }

int ReadWord(uint16_t* value) { return ReadLittleEndian(value); }
int ReadInt(int16_t* value) {
  uint16_t v;
  if (!ReadWord(&v)) return 0;
  *value = static_cast<int16_t>(v);
  return 1;
}
int ReadDouble(double* value) {
  uint64_t bits;
  if (!ReadLittleEndian(&bits)) return 0;
  std::memcpy(value, &bits, sizeof bits);
  return 1;
}

// The fixed fields of a record arrive in one read and are taken from its
// bytes in file order: a field at a time would cost a call of the file
// layer's copy per field.
class Fields {
 public:
  explicit Fields(const unsigned char* bytes) : next_(bytes) {}
  template <class Unsigned>
  Unsigned Take() {
    Unsigned value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, next_, sizeof value);
    } else {
      for (size_t i = 0; i < sizeof value; ++i)
        value |= static_cast<Unsigned>(static_cast<Unsigned>(next_[i]) << (8 * i));
    }
    next_ += sizeof value;
    return value;
  }
  uint16_t Word() { return Take<uint16_t>(); }
  int16_t Int() { return static_cast<int16_t>(Word()); }
  uint32_t Long() { return Take<uint32_t>(); }
  double Double() { return std::bit_cast<double>(Take<uint64_t>()); }
  Location Point() {
    const double x = Double();
    return Location(x, Double());
  }

 private:
  const unsigned char* next_;
};

// The common part of an element record after its type code.
constexpr UINT CommonSize = 2 + 4 + 16;
// The bytes of each kind's record after its type code, up to a text's
// characters.
template <class Kind>
constexpr UINT FixedSize = 0;
template <>
constexpr UINT FixedSize<LineElem> = CommonSize + 2 + 8 + 16;
template <>
constexpr UINT FixedSize<ArcElem> = CommonSize + 2 + 4 * 8;
template <>
constexpr UINT FixedSize<CircleElem> = CommonSize + 2 + 2 * 8;
template <>
constexpr UINT FixedSize<PointElem> = CommonSize + 2 + 8;
template <>
constexpr UINT FixedSize<TextElem> = CommonSize + 2 + 3 * 8 + 2 + 2;
template <>
constexpr UINT FixedSize<LineTable> = LineTypeNameSize + 2 + 2;
template <>
constexpr UINT FixedSize<FontTable> = 2 + 5 * 2 + 8 + LF_FACESIZE;
void TakeCommon(Fields& fields, int16_t& reserved, COLORREF& color, Location& position) {
  reserved = fields.Int();
  color = fields.Long();
  position = fields.Point();
}

// Reads count bytes that nothing keeps.
int SkipBytes(UINT count) {
  char scratch[256];
  for (UINT left = count; left > 0;) {
    const UINT step = std::min<UINT>(left, sizeof scratch);
    if (!ReadBytes(scratch, step)) return 0;
    left -= step;
  }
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

int DwgWrite(HWND window, const char* path, Drawing* dwg) {
  DwgFile = FileCreate(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot create file %s", PathShownText(path).c_str());
    return 0;
  }
  int written = dwg->Write();
  if (written) {
    written = FileCommit(DwgFile);
  } else {
    FileClose(DwgFile);
  }
  DwgFile = HFILE_ERROR;
  if (!written) OkMessageBox(window, "Cannot write file %s to disk", PathShownText(path).c_str());
  return written;
}

// ---- The drawing ----

namespace {

constexpr double DefaultPlotScale = 100.0;

// Why the last check or read refused a file.
enum class Fault { NotADrawing, Damaged, TooBig };
Fault ReadFault = Fault::Damaged;
// Texts of the last check or read that held more than a text may.
int ShortenedTexts = 0;
// Faults of the layer table that the last read mended.
int MendedLayers = 0;

int Refuse(Fault fault) {
  ReadFault = fault;
  return 0;
}

// What the characters of a text record held.
enum class StoredText { Damaged, None, Kept };

// Reads the characters of a text record whose stored length was just read
// into text, terminated. A length of 0 means no text, and a negative one a
// damaged record. A text longer than an element holds is read whole and
// kept cut to the characters it may hold; a shorter one must end in its
// terminator.
StoredText ReadStoredText(int16_t length, char (&text)[MaxStoredText]) {
  if (length < 0) return StoredText::Damaged;
  if (length == 0) return StoredText::None;
  const UINT kept = std::min<UINT>(static_cast<UINT>(length), MaxStoredText);
  if (!ReadBytes(text, kept)) return StoredText::Damaged;
  if (length > MaxStoredText) {
    if (!SkipBytes(static_cast<UINT>(length) - kept)) return StoredText::Damaged;
    if (!std::memchr(text, '\0', String::MaxLength)) ++ShortenedTexts;
    text[String::MaxLength] = '\0';
  } else if (!std::memchr(text, '\0', kept)) {
    return StoredText::Damaged;
  }
  return StoredText::Kept;
}

bool UsableScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

// A file whose first bytes are not the header text's is no drawing of this
// system (or one of another version); one cut inside the header is damaged.
int ReadHeaderFields(double* scale, double window[4], double spare[4]) {
  char text[HeaderTextSize];
  const UINT got = FileRead(DwgFile, text, HeaderTextSize);
  if (got == 0 || got > HeaderTextSize || std::memcmp(text, HeaderText, got) != 0) return Refuse(Fault::NotADrawing);
  if (got < HeaderTextSize || !ReadDouble(scale) || !ReadDoubles(window, 4) || !ReadDoubles(spare, 4))
    return Refuse(Fault::Damaged);
  return 1;
}

// Reads the record whose type code was just read, through the pass: its
// Record for an element (entry false) or table entry (entry true), its
// GroupHeader for a figure or table header.
template <class Pass>
int TakeRecord(Pass& pass, int type) {
  switch (type) {
    case TypeLine: return pass.template Record<LineElem>(false);
    case TypeArc: return pass.template Record<ArcElem>(false);
    case TypeCircle: return pass.template Record<CircleElem>(false);
    case TypePoint: return pass.template Record<PointElem>(false);
    case TypeText: return pass.template Record<TextElem>(false);
    case TypeFigureHeader:
    case TypeTableHeader: {
      char name[GroupNameSize];
      return ReadGroupHdr(name) ? pass.GroupHeader(type, name) : 0;
    }
    case TypeLineTable: return pass.template Record<LineTable>(true, static_cast<int>(TypeLineTable), "LINE", 0, 0);
    case TypeFontTable:
      return pass.template Record<FontTable>(true, static_cast<int>(TypeFontTable), 0,
                                             static_cast<const LOGFONT*>(nullptr));
    default: return 1;  // codes this system does not write are passed over
  }
}

// Every record up to the end of the file.
template <class Pass>
int TakeRecords(Pass& pass) {
  int type;
  while (ReadType(&type))
    if (!TakeRecord(pass, type)) return 0;
  return 1;
}

// The read itself: each record is made in the store and appended to the
// drawing's current figure or table.
class ReadPass {
 public:
  explicit ReadPass(Drawing* dwg) : drawing_(dwg) {}

  template <class Kind, class... Args>
  int Record(bool entry, Args... args) {
    Group* group = entry ? drawing_->GetCurrTable() : drawing_->GetCurrFigure();
    if (!group) return 0;
    Kind* record = new Kind(args...);
    if (!record) return Refuse(Fault::TooBig);
    if (!group->AddElement(record)) {
      delete record;  // releases a text's string; the store keeps its bytes
      return Refuse(Fault::TooBig);
    }
    if (!record->Read()) return 0;
    if constexpr (std::is_base_of_v<DwgElement, Kind>) use_.Note(static_cast<int16_t>(record->GetReserved()));
    if constexpr (std::is_same_v<Kind, FontTable>) {
      if (record->GetFontIndex() >= NumFonts) NumFonts = record->GetFontIndex() + 1;
    }
    return 1;
  }
  int GroupHeader(int type, const char* name) {
    const int added = type == TypeFigureHeader ? drawing_->AddFigure(name) : drawing_->AddTable(name);
    return added ? 1 : Refuse(Fault::TooBig);
  }
  const LayerUse& Use() const { return use_; }

 private:
  Drawing* drawing_;
  LayerUse use_;  // the layers of the elements read
};

// Reads a record whose type code was just read as its kind's Read would,
// keeping nothing: 1 when the read would take it.
template <class Kind>
int PassRecord() {
  unsigned char bytes[FixedSize<Kind>];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  if constexpr (std::is_same_v<Kind, TextElem>) {
    Fields length(bytes + sizeof bytes - 2);
    char text[MaxStoredText];
    return ReadStoredText(length.Int(), text) != StoredText::Damaged;
  }
  return 1;
}

// The check before an open: each record is read as the read would read it,
// into nothing, and the store room the read would take is counted for a
// store of blocks of the size given.
class CheckPass {
 public:
  explicit CheckPass(unsigned int blockSize) : plan_(blockSize) {}

  template <class Kind, class... Args>
  int Record(bool entry, Args...) {
    if (!(entry ? table_ : figure_)) return 0;
    if (!PassRecord<Kind>()) return 0;
    plan_.TakeBoth(sizeof(Kind), sizeof(Node));
    return 1;
  }
  int GroupHeader(int type, const char* name) {
    const bool figure = type == TypeFigureHeader;
    (figure ? figure_ : table_) = true;
    if (std::strcmp(name, figure ? "MAIN" : "FONT") == 0) (figure ? main_ : font_) = true;
    plan_.Take(sizeof(Group));
    return 1;
  }
  // The read ends by making the "FONT" table and the "MAIN" figure when
  // the file has none.
  void Finish() {
    if (!font_) plan_.Take(sizeof(Group));
    if (!main_) plan_.Take(sizeof(Group));
  }
  const StorePlan& Plan() const { return plan_; }

 private:
  StorePlan plan_;
  bool figure_ = false, table_ = false, main_ = false, font_ = false;
};

// Passes over the whole file open in DwgFile, and closes it; 1 when a read
// would take it.
int CheckFile(CheckPass& pass) {
  double scale, w[4], spare[4];
  const int ok = ReadHeaderFields(&scale, w, spare) && TakeRecords(pass);
  FileClose(DwgFile);
  DwgFile = HFILE_ERROR;
  if (ok) pass.Finish();
  return ok;
}

// The block size and count of a store that would hold the drawing whose
// room the plan counted: the same blocks, or else the largest ones, whose
// count takes a pass of its own. False when none would.
bool Holding(const char* path, const StorePlan& plan, unsigned int* blockSize, uint64_t* blocks) {
  StorePlan largest(StoreMaxBlockSize);
  if (plan.Blocks() > StoreMaxBlocks) {
    CheckPass pass(StoreMaxBlockSize);
    DwgFile = FileOpen(path);
    if (DwgFile == HFILE_ERROR || !CheckFile(pass)) return false;
    largest = pass.Plan();
  }
  for (const StorePlan& held : {plan, largest}) {
    if (held.Blocks() <= StoreMaxBlocks) {
      *blockSize = held.BlockSize();
      *blocks = held.Blocks();
      return true;
    }
  }
  return false;
}

void TellTooBig(HWND window, const char* path, const StorePlan& plan) {
  unsigned int blockSize;
  uint64_t blocks;
  char format[MessageSize];
  if (Holding(path, plan, &blockSize, &blocks)) {
    std::snprintf(format, sizeof format,
                  "%%s is too big for the memory store.\nStart Draftwright with the numbers \"%u %llu\" to open it.",
                  blockSize, static_cast<unsigned long long>(blocks));
  } else {
    std::snprintf(format, sizeof format, "%%s is too big for the largest memory store.");
  }
  OkMessageBox(window, format, PathShownText(path).c_str());
}

// The message for a file the last check or read refused.
void TellRefused(HWND window, const char* path, const StorePlan* plan) {
  if (ReadFault == Fault::NotADrawing) {
    OkMessageBox(window, "%s is not a Draftwright drawing.", PathShownText(path).c_str());
  } else if (ReadFault == Fault::TooBig && plan) {
    TellTooBig(window, path, *plan);
  } else {
    OkMessageBox(window, "Cannot read file %s from disk", PathShownText(path).c_str());
  }
}

void TellShortened(HWND window, const char* path) {
  char format[MessageSize];
  std::snprintf(format, sizeof format, "%d %s of %%s held more than %d characters and %s cut to fit.", ShortenedTexts,
                ShortenedTexts == 1 ? "text" : "texts", String::MaxLength, ShortenedTexts == 1 ? "was" : "were");
  OkMessageBox(window, format, PathShownText(path).c_str());
}

void TellMendedLayers(HWND window, const char* path) {
  OkMessageBox(window,
               "The layers of %s were damaged: layers were renumbered, renamed or added so that each element is on "
               "a layer of its own number. Save the drawing to keep them so.",
               PathShownText(path).c_str());
}

void StartReading() {
  ReadFault = Fault::Damaged;
  ShortenedTexts = 0;
  MendedLayers = 0;
}

// A layer table with no entry left is not written: a drawing on the layer
// "0" alone is the file it has always been.
bool Written(Group* table) {
  if (!table->IsName("LAYER")) return true;
  for (Element* e = table->GetFirstElement(); e; e = table->GetNextElement())
    if (!e->GetDelete()) return true;
  return false;
}

}  // namespace

// The store the next drawing gets is set up with the numbers of the one set
// up now.
int DwgCheck(HWND window, const char* path) {
  DwgFile = FileOpen(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot open file %s", PathShownText(path).c_str());
    return 0;
  }
  StartReading();
  CheckPass pass(StoreBlockSize());
  int ok = CheckFile(pass);
  if (ok && pass.Plan().Blocks() > StoreBlockLimit()) ok = Refuse(Fault::TooBig);
  if (!ok) TellRefused(window, path, &pass.Plan());
  return ok;
}

int DwgStoreFor(const char* path, unsigned int* blockSize, unsigned int* blocks) {
  DwgFile = FileOpen(path);
  if (DwgFile == HFILE_ERROR) return 0;
  StartReading();
  CheckPass pass(*blockSize);
  uint64_t count = 0;
  if (!CheckFile(pass) || !Holding(path, pass.Plan(), blockSize, &count)) return 0;
  *blocks = static_cast<unsigned int>(count);
  return 1;
}

int DwgRead(HWND window, const char* path, Drawing* dwg) {
  DwgFile = FileOpen(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot open file %s", PathShownText(path).c_str());
    return 0;
  }
  StartReading();
  int read = dwg->Read();
  FileClose(DwgFile);
  DwgFile = HFILE_ERROR;
  if (!read) {
    TellRefused(window, path, nullptr);
  } else {
    if (ShortenedTexts > 0) TellShortened(window, path);
    if (MendedLayers > 0) TellMendedLayers(window, path);
  }
  return read;
}

int Drawing::WriteHdr() {
  return WriteBytes(HeaderText, HeaderTextSize) && WriteDouble(PlotScale) && WriteDoubles(Window, 4) &&
         WriteDoubles(HeaderSpare, 4);
}

// A plot scale that cannot be used gives way to the default; a window that
// cannot be shown is kept as it came, and the open shows the drawing's
// extents instead.
int Drawing::ReadHdr() {
  double scale, window[4], spare[4];
  if (!ReadHeaderFields(&scale, window, spare)) return 0;
  PlotScale = UsableScale(scale) ? scale : DefaultPlotScale;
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
    if (Written(g)) ok = WriteCurrTable();
  }
  CurrTable = table;
  return ok;
}

// A file that fails to read leaves the plot scale as it was. One that reads
// has the "FONT" table and the "MAIN" figure (made empty when it holds
// none), and the first of each name is current, as in a new drawing.
int Drawing::Read() {
  const double plotScaleBefore = PlotScale;
  ReadPass pass(this);
  int ok = ReadHdr() && TakeRecords(pass);
  if (ok && !SetCurrTable("FONT") && !AddTable("FONT")) ok = Refuse(Fault::TooBig);
  if (ok && !SetCurrFigure("MAIN") && !AddFigure("MAIN")) ok = Refuse(Fault::TooBig);
  if (ok) MendedLayers = RepairLayers(pass.Use());
  if (!ok) PlotScale = plotScaleBefore;
  return ok;
}

// ---- The records ----

int DwgElement::Write() { return WriteInt(Type) && WriteInt(Reserved) && WriteLong(Color) && WriteLocation(Position); }

// The type code is already read.
int DwgElement::Read() {
  unsigned char bytes[CommonSize];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  Fields fields(bytes);
  TakeCommon(fields, Reserved, Color, Position);
  return 1;
}

// A line with both ends in one place is left out of the file.
int LineElem::Write() {
  if (Equal(Distance(Position.GetX(), Position.GetY(), EndPoint.GetX(), EndPoint.GetY()), 0.0)) return 1;
  return DwgElement::Write() && WriteInt(LineType) && WriteDouble(LineWidth) && WriteLocation(EndPoint);
}

int LineElem::Read() {
  unsigned char bytes[FixedSize<LineElem>];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  Fields fields(bytes);
  TakeCommon(fields, Reserved, Color, Position);
  LineType = fields.Int();
  LineWidth = fields.Double();
  EndPoint = fields.Point();
  return 1;
}

int ArcElem::Write() {
  if (Equal(Radius, 0.0)) return 1;
  return DwgElement::Write() && WriteInt(LineType) && WriteDouble(LineWidth) && WriteDouble(StartAngle) &&
         WriteDouble(EndAngle) && WriteDouble(Radius);
}

int ArcElem::Read() {
  unsigned char bytes[FixedSize<ArcElem>];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  Fields fields(bytes);
  TakeCommon(fields, Reserved, Color, Position);
  LineType = fields.Int();
  LineWidth = fields.Double();
  StartAngle = fields.Double();
  EndAngle = fields.Double();
  Radius = fields.Double();
  return 1;
}

int CircleElem::Write() {
  if (Equal(Radius, 0.0)) return 1;
  return DwgElement::Write() && WriteInt(LineType) && WriteDouble(LineWidth) && WriteDouble(Radius);
}

int CircleElem::Read() {
  unsigned char bytes[FixedSize<CircleElem>];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  Fields fields(bytes);
  TakeCommon(fields, Reserved, Color, Position);
  LineType = fields.Int();
  LineWidth = fields.Double();
  Radius = fields.Double();
  return 1;
}

int PointElem::Write() { return DwgElement::Write() && WriteInt(PointType) && WriteDouble(PointSize); }

int PointElem::Read() {
  unsigned char bytes[FixedSize<PointElem>];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  Fields fields(bytes);
  TakeCommon(fields, Reserved, Color, Position);
  PointType = fields.Int();
  PointSize = fields.Double();
  return 1;
}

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

// A stored length of 0 means no text, and a negative one a damaged record.
// A text longer than an element holds is read whole and kept cut to the
// characters it may hold; a shorter one must end in its terminator.
int TextElem::Read() {
  unsigned char bytes[FixedSize<TextElem>];
  if (!ReadBytes(bytes, sizeof bytes)) return 0;
  Fields fields(bytes);
  TakeCommon(fields, Reserved, Color, Position);
  FontIndex = fields.Int();
  TextHgt = fields.Double();
  TextAngle = fields.Double();
  TextOrient = fields.Double();
  TextJust = fields.Word();
  const int16_t length = fields.Int();
  char text[MaxStoredText];
  switch (ReadStoredText(length, text)) {
    case StoredText::Damaged: return 0;
    case StoredText::None: return 1;
    case StoredText::Kept: break;
  }
  return Text && Text->SetString(text);
}

int LineTable::Write() {
  return WriteInt(TypeLineTable) && WriteBytes(Name, LineTypeNameSize) && WriteInt(LineTypeIndex) &&
         WriteInt(SystemValue);
}

int LineTable::Read() { return ReadBytes(Name, LineTypeNameSize) && ReadInt(&LineTypeIndex) && ReadInt(&SystemValue); }

int FontTable::Write() { return WriteInt(Type) && WriteInt(FontIndex) && WriteLogFont(Font); }

int FontTable::Read() { return ReadInt(&FontIndex) && ReadLogFont(&Font); }

// ---- Writing a part at a time ----

bool DwgPartWriter::Start(const char* path, Drawing* dwg, const double window[4]) {
  Abandon();
  file_ = FileCreate(path);
  if (file_ == HFILE_ERROR) return false;
  drawing_ = dwg;
  changes_ = ElementsChangedCount();
  double kept[4];
  dwg->GetWindow(&kept[0], &kept[1], &kept[2], &kept[3]);
  dwg->SetWindow(window[0], window[1], window[2], window[3]);
  DwgFile = file_;
  const int written = dwg->WriteHdr();
  DwgFile = HFILE_ERROR;
  dwg->SetWindow(kept[0], kept[1], kept[2], kept[3]);
  group_ = dwg->GetFirstFigure();
  tables_ = false;
  if (!group_) NextGroup();
  node_ = nullptr;
  started_ = false;
  if (!written) Abandon();
  return written;
}

// Figures first, then tables, as Drawing::Write; false after the last.
bool DwgPartWriter::NextGroup() {
  group_ = group_ ? group_->GetNextGroup() : nullptr;
  if (!group_ && !tables_) {
    tables_ = true;
    group_ = drawing_->GetFirstTable();
  }
  node_ = nullptr;
  started_ = false;
  return group_ != nullptr;
}

DwgPartWriter::Step DwgPartWriter::Continue(std::chrono::steady_clock::time_point deadline) {
  if (!Busy()) return Step::Failed;
  if (ElementsChangedCount() != changes_) return Finish(Step::Changed);
  DwgFile = file_;
  constexpr int ElementsBetweenClockReads = 256;
  int ok = 1;
  for (int count = 0; ok && group_; ++count) {
    if (count % ElementsBetweenClockReads == 0 && count > 0 && std::chrono::steady_clock::now() >= deadline) {
      DwgFile = HFILE_ERROR;
      return Step::Writing;
    }
    if (!started_) {
      char name[GroupNameSize];
      group_->GetName(name);
      ok = WriteGroupHdr(tables_ ? TypeTableHeader : TypeFigureHeader, name);
      started_ = true;
      node_ = group_->GetFirstNode();
    } else if (node_) {
      Element* element = node_->GetCurrElem();
      ok = element->GetDelete() || element->Write();
      node_ = node_->GetNextNode();
    } else {
      NextGroup();
    }
  }
  DwgFile = HFILE_ERROR;
  if (!ok) return Finish(Step::Failed);
  const HFILE file = file_;
  file_ = HFILE_ERROR;
  return FileCommit(file) ? Step::Done : Step::Failed;
}

DwgPartWriter::Step DwgPartWriter::Finish(Step step) {
  Abandon();
  return step;
}

void DwgPartWriter::Abandon() {
  if (file_ != HFILE_ERROR) FileClose(file_);
  file_ = HFILE_ERROR;
  drawing_ = nullptr;
  group_ = nullptr;
  node_ = nullptr;
}

// ---- Symbols ----

namespace {

// The read of a symbol: each record of the figure "MAIN" and of the table
// "FONT" is read into an element of its own outside the store and kept as
// element fields or a font; every other record is read as the read would, into
// nothing. A text without text is left out, as a save leaves it out.
class SymbolPass {
 public:
  explicit SymbolPass(SymbolDrawing* symbol) : symbol_(symbol) {}

  template <class Kind, class... Args>
  int Record(bool entry, Args... args) {
    if (!(entry ? table_ : figure_)) return 0;
    if (!(entry ? font_ : main_)) return PassRecord<Kind>();
    Kind record(args...);
    if (!record.Read()) return 0;
    if constexpr (std::is_same_v<Kind, FontTable>) {
      SymbolFont font{record.GetFontIndex(), {}};
      record.GetFont(&font.font);
      symbol_->fonts.push_back(font);
    } else if constexpr (std::is_base_of_v<DwgElement, Kind>) {
      ElementFields fields;
      if (HasText(record) && FieldsOf(&record, &fields)) symbol_->elements.push_back(std::move(fields));
    }
    return 1;
  }
  int GroupHeader(int type, const char* name) {
    const bool figure = type == TypeFigureHeader;
    (figure ? figure_ : table_) = true;
    (figure ? main_ : font_) = std::strcmp(name, figure ? "MAIN" : "FONT") == 0;
    return 1;
  }

 private:
  template <class Kind>
  static bool HasText(Kind& record) {
    if constexpr (std::is_same_v<Kind, TextElem>) {
      char text[String::MaxLength + 2];
      return record.GetText() && record.GetText()->GetString(text);
    }
    return true;
  }

  SymbolDrawing* symbol_;
  bool figure_ = false, table_ = false;  // a figure (table) has begun
  bool main_ = false, font_ = false;     // the one now is "MAIN" ("FONT")
};

}  // namespace

int DwgReadSymbol(HWND window, const char* path, SymbolDrawing* symbol) {
  *symbol = SymbolDrawing{};
  DwgFile = FileOpen(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot open file %s", PathShownText(path).c_str());
    return 0;
  }
  StartReading();
  SymbolPass pass(symbol);
  double scale, w[4], spare[4];
  const int read = ReadHeaderFields(&scale, w, spare) && TakeRecords(pass);
  FileClose(DwgFile);
  DwgFile = HFILE_ERROR;
  if (!read) {
    *symbol = SymbolDrawing{};
    TellRefused(window, path, nullptr);
  } else if (ShortenedTexts > 0) {
    TellShortened(window, path);
  }
  return read;
}

int DwgWriteSymbol(HWND window, const char* path, Drawing* dwg, const std::vector<ElementFields>& elements,
                   const double view[4]) {
  DwgFile = FileCreate(path);
  if (DwgFile == HFILE_ERROR) {
    OkMessageBox(window, "Cannot create file %s", PathShownText(path).c_str());
    return 0;
  }
  double kept[4];
  dwg->GetWindow(&kept[0], &kept[1], &kept[2], &kept[3]);
  dwg->SetWindow(view[0], view[1], view[2], view[3]);
  int written = dwg->WriteHdr();
  dwg->SetWindow(kept[0], kept[1], kept[2], kept[3]);
  written = written && WriteGroupHdr(TypeFigureHeader, "MAIN");
  for (size_t i = 0; written && i < elements.size(); ++i) {
    ElementFields fields = elements[i];
    fields.reserved = 0;
    written = WithElementOf(fields, [](DwgElement& element) { return element.Write(); });
  }
  Group* fonts = dwg->SetCurrTable("FONT") ? dwg->GetCurrTable() : nullptr;
  written = written && (fonts ? WriteGroup(TypeTableHeader, fonts) : WriteGroupHdr(TypeTableHeader, "FONT"));
  if (written) {
    written = FileCommit(DwgFile);
  } else {
    FileClose(DwgFile);
  }
  DwgFile = HFILE_ERROR;
  if (!written) OkMessageBox(window, "Cannot write file %s to disk", PathShownText(path).c_str());
  return written;
}
