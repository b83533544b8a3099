// Several new elements added to the current figure as one undo step, as a
// dimension or a leader is made.
#include <cstring>
#include <vector>

#include "geometry/dimensions.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::EndStep;
using drawing_internal::Record;

namespace {

std::vector<unsigned int> PartSizes(const DrawnParts& parts) {
  std::vector<unsigned int> sizes;
  sizes.insert(sizes.end(), parts.lines.size(), static_cast<unsigned int>(sizeof(LineElem)));
  sizes.insert(sizes.end(), parts.arcs.size(), static_cast<unsigned int>(sizeof(ArcElem)));
  sizes.insert(sizes.end(), parts.circles.size(), static_cast<unsigned int>(sizeof(CircleElem)));
  sizes.insert(sizes.end(), parts.texts.size(), static_cast<unsigned int>(sizeof(TextElem)));
  return sizes;
}

bool TextsFit(const DrawnParts& parts) {
  for (const TextPart& text : parts.texts)
    if (text.text.size() > static_cast<size_t>(String::MaxLength) || std::strlen(text.text.c_str()) != text.text.size())
      return false;
  return true;
}

// The elements of parts; empty when the store ran out on one of them.
std::vector<DwgElement*> MakeElements(const DrawnParts& parts, const Drawing::PartAttributes& a) {
  std::vector<DwgElement*> made;
  const auto keep = [&made](DwgElement* element) {
    made.push_back(element);
    return element != nullptr;
  };
  bool ok = true;
  for (const LinePart& l : parts.lines) {
    ok = ok && keep(new LineElem(TypeLine, 0, a.lineColor, l.from.GetX(), l.from.GetY(), a.lineType, a.lineWidth,
                                 l.to.GetX(), l.to.GetY()));
  }
  for (const ArcPart& arc : parts.arcs) {
    ok = ok && keep(new ArcElem(TypeArc, 0, a.lineColor, arc.centre.GetX(), arc.centre.GetY(), a.lineType, a.lineWidth,
                                arc.start, arc.end, arc.radius));
  }
  for (const CirclePart& c : parts.circles) {
    ok = ok && keep(new CircleElem(TypeCircle, 0, a.lineColor, c.centre.GetX(), c.centre.GetY(), a.lineType,
                                   a.lineWidth, c.radius));
  }
  for (const TextPart& t : parts.texts) {
    ok = ok && keep(new TextElem(TypeText, 0, a.textColor, t.at.GetX(), t.at.GetY(), a.fontIndex, a.textHgt, t.angle,
                                 t.angle, t.just, t.text.c_str()));
  }
  if (ok) return made;
  for (DwgElement* element : made) delete element;  // releases the texts' strings
  return {};
}

}  // namespace

int Drawing::AddParts(const DrawnParts& parts, const PartAttributes& attributes) {
  Group* figure = CurrFigure;
  const std::vector<unsigned int> sizes = PartSizes(parts);
  if (!figure || sizes.empty() || !TextsFit(parts) || !RoomForUndo(0, sizes)) return 0;
  const std::vector<DwgElement*> made = MakeElements(parts, attributes);
  if (made.empty()) return 0;
  const bool opened = AddEdit("EDIT") != 0;
  for (DwgElement* element : made) {
    // The room was there: a node that is not is the store failing outright.
    if (!figure->AddElement(element)) {
      delete element;
      continue;
    }
    AnnounceDraw(this, element);
    // Undoing the step sets the delete flag of each again.
    Record(this, element, DwgElement::FieldFlags, static_cast<char>(Element::DeleteFlag));
  }
  EndStep(this, opened);
  return 1;
}
