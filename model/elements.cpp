// The element classes: their construction and what they hold, and the
// store every element, node and group is allocated from.
#include <cstring>

#include "geometry/cad_math.h"
#include "model/drawing.h"
#include "model/drawing_internal.h"
#include "model/mem_mgr.h"

using drawing_internal::kNameLength;

// The destination needs max + 1 bytes. All of them are zeroed first, which ends the name and also
// gives equal names equal bytes, as the memcmp in Group::AddElement requires. A longer source is
// cut: with max = 4, "LAYER" becomes "LAYE". A null source gives an empty name.
void drawing_internal::CopyName(char* destination, const char* source, std::size_t max) {
  std::memset(destination, 0, max + 1);
  if (source) std::memcpy(destination, source, strnlen(source, max));
}

using drawing_internal::CopyName;

// ---- Class-level allocation: everything comes from the store ----

void* Element::operator new(std::size_t size) noexcept { return GetMem(static_cast<unsigned int>(size)); }
// Being noexcept, these operators may return null; the new expression then gives null without
// running the constructor. That is why callers such as Group::AddElement test the result of new.
void* Node::operator new(std::size_t size) noexcept { return GetMem(static_cast<unsigned int>(size)); }
void* Group::operator new(std::size_t size) noexcept { return GetMem(static_cast<unsigned int>(size)); }

// ---- Elements ----

LineElem::LineElem(int type, int reserved, COLORREF color, double x1, double y1, int lineType, double lineWidth,
                   double x2, double y2)
    : DwgElement(type, reserved, color, x1, y1),
      LineType(static_cast<int16_t>(lineType)),
      LineWidth(lineWidth),
      EndPoint(x2, y2) {}

// Both angles pass through mod2pi, as they do in Rotate, so an arc starts out in the same range
// that later turns keep it in.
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

// The text is held in a String of its own, which the element owns and its destructor deletes. The
// caller's buffer is only passed to that String's constructor.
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

// Gives 53 when there is no text to read, otherwise 56 plus the text's length, so "ABC" gives 59.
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
  // An array member cannot be initialised from a pointer, so the name is copied in the body, cut
  // to kNameLength characters.
  CopyName(FigureName, name, kNameLength);
}

// Copies the whole array with its zero padding, however short the name, so the buffer must hold
// sizeof FigureName bytes.
void InsertElem::GetName(char* buffer) const { std::memcpy(buffer, FigureName, sizeof FigureName); }

LineTable::LineTable(int type, const char* name, int lineTypeIndex, int systemValue)
    : Element(type),
      LineTypeIndex(static_cast<int16_t>(lineTypeIndex)),
      SystemValue(static_cast<int16_t>(systemValue)) {
  // The last byte is left out of the limit because CopyName writes max + 1 bytes.
  CopyName(Name, name, sizeof Name - 1);
}

FontTable::FontTable(int type, int fontIndex, const LOGFONT* font)
    : Element(type), FontIndex(static_cast<int16_t>(fontIndex)), Font{} {
  // Without a font the zeros from Font{} remain, so GetFont copies out defined bytes in either
  // case.
  if (font) std::memcpy(&Font, font, sizeof Font);
}

int FontTable::GetFont(LOGFONT* destination) const {
  std::memcpy(destination, &Font, sizeof Font);
  return 1;
}
