// Several new elements added to the current figure as one undo step, as a
// dimension, a leader or a hatch is made.
#include <cstring>
#include <vector>

#include "geometry/dimensions.h"
#include "model/drawing.h"
#include "model/drawing_internal.h"

using drawing_internal::AddStep;

namespace {

// The sizes follow the order in which PartFields numbers the parts, because AddStep takes the i-th
// size and the i-th fields as one element. A new kind of part must go into the same place in both.
std::vector<unsigned int> PartSizes(const DrawnParts& parts) {
  std::vector<unsigned int> sizes;
  sizes.insert(sizes.end(), parts.lines.size(), static_cast<unsigned int>(sizeof(LineElem)));
  sizes.insert(sizes.end(), parts.arcs.size(), static_cast<unsigned int>(sizeof(ArcElem)));
  sizes.insert(sizes.end(), parts.circles.size(), static_cast<unsigned int>(sizeof(CircleElem)));
  sizes.insert(sizes.end(), parts.texts.size(), static_cast<unsigned int>(sizeof(TextElem)));
  return sizes;
}

bool TextsFit(const DrawnParts& parts) {
  // A text is refused when it is too long or holds a zero character: five characters with a zero
  // in third place have a strlen of 2, not 5.
  for (const TextPart& text : parts.texts)
    if (text.text.size() > static_cast<size_t>(String::MaxLength) || std::strlen(text.text.c_str()) != text.text.size())
      return false;
  return true;
}

// The i-th part's fields: the lines first, then the arcs, the circles and
// the texts.
ElementFields PartFields(const DrawnParts& parts, const Drawing::PartAttributes& a, std::size_t i) {
  ElementFields s;
  s.color = a.lineColor;
  s.style = a.lineType;
  s.width = a.lineWidth;
  if (i < parts.lines.size()) {
    const LinePart& l = parts.lines[i];
    s.type = TypeLine;
    s.x = l.from.GetX();
    s.y = l.from.GetY();
    s.x2 = l.to.GetX();
    s.y2 = l.to.GetY();
    return s;
  }
  // Each subtraction makes i an index into the next list. With 2 lines and 1 arc, i = 3 becomes 1
  // here and 0 after the arcs, which is the first circle, or the first text when there are no
  // circles.
  i -= parts.lines.size();
  if (i < parts.arcs.size()) {
    const ArcPart& arc = parts.arcs[i];
    s.type = TypeArc;
    s.x = arc.centre.GetX();
    s.y = arc.centre.GetY();
    s.start = arc.start;
    s.end = arc.end;
    s.radius = arc.radius;
    return s;
  }
  i -= parts.arcs.size();
  if (i < parts.circles.size()) {
    const CirclePart& c = parts.circles[i];
    s.type = TypeCircle;
    s.x = c.centre.GetX();
    s.y = c.centre.GetY();
    s.radius = c.radius;
    return s;
  }
  // No check is left for the last list, so i must be below the number of sizes PartSizes returned.
  const TextPart& t = parts.texts[i - parts.circles.size()];
  s.type = TypeText;
  s.color = a.textColor;
  s.x = t.at.GetX();
  s.y = t.at.GetY();
  // For a text, style and width carry the font index and the text height, so the line attributes
  // set at the top are overwritten.
  s.style = a.fontIndex;
  s.width = a.textHgt;
  s.textAngle = t.angle;
  s.textOrient = t.angle;
  s.textJust = t.just;
  s.text = t.text;
  return s;
}

}  // namespace

int Drawing::AddParts(const DrawnParts& parts, const PartAttributes& attributes) {
  const std::vector<unsigned int> sizes = PartSizes(parts);
  // Checked before AddStep so that a refusal changes nothing. Empty parts give 0 here, although
  // AddStep itself answers 1 when there is nothing to do.
  if (!CurrFigure || sizes.empty() || !TextsFit(parts)) return 0;
  return AddStep(this, sizes, {}, [&](std::size_t i) { return PartFields(parts, attributes, i); });
}
