// Edits that add or change many elements as one undo step: new elements
// from their fields, copies of the selection at placements (moved, turned
// or mirrored), and field changes. Each asks the store for room for the
// whole step first, so that it is recorded whole or not made at all.
#include <cmath>
#include <vector>

#include "geometry/cad_math.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::AddStep;
using drawing_internal::EndStep;
using drawing_internal::KeepRecord;
using drawing_internal::Record;
using drawing_internal::SetField;

namespace {

// The sizes go to RoomForUndo before anything is made, so each must be that of the class Make
// builds for the type. A type Make can't build counts as 0.
unsigned int StoreSize(int type) {
  switch (type) {
    case TypeLine: return sizeof(LineElem);
    case TypeArc: return sizeof(ArcElem);
    case TypeCircle: return sizeof(CircleElem);
    case TypePoint: return sizeof(PointElem);
    case TypeText: return sizeof(TextElem);
    default: return 0;
  }
}

// The caller owns the result until a figure takes it. For a point, style and width carry its point
// type and size, for a text its font index and height, just as FieldsOf fills them.
DwgElement* Make(const ElementFields& s) {
  switch (s.type) {
    case TypeLine: return new LineElem(TypeLine, s.reserved, s.color, s.x, s.y, s.style, s.width, s.x2, s.y2);
    case TypeArc:
      return new ArcElem(TypeArc, s.reserved, s.color, s.x, s.y, s.style, s.width, s.start, s.end, s.radius);
    case TypeCircle: return new CircleElem(TypeCircle, s.reserved, s.color, s.x, s.y, s.style, s.width, s.radius);
    case TypePoint: return new PointElem(TypePoint, s.reserved, s.color, s.x, s.y, s.style, s.width);
    case TypeText:
      return new TextElem(TypeText, s.reserved, s.color, s.x, s.y, s.style, s.width, s.textAngle, s.textOrient,
                          s.textJust, s.text.c_str());
    default: return nullptr;
  }
}

// Walks the group once into a list of its own, so that callers can add and delete elements without
// stepping through the selection meanwhile. Empty when there is no selection.
std::vector<DwgElement*> Selected(Drawing* drawing) {
  std::vector<DwgElement*> selected;
  Group* selection = drawing->GetSelection();
  if (!selection) return selected;
  for (Element* e = selection->GetFirstElement(); e; e = selection->GetNextElement())
    selected.push_back(static_cast<DwgElement*>(e));
  return selected;
}

// Deletes the elements within the open step and clears the selection.
void DeleteWithinStep(Drawing* drawing, const std::vector<DwgElement*>& elements) {
  for (DwgElement* element : elements) {
    element->ClearSelect();
    // Delete hands back the record of the deletion, which must go into the open step for undo to
    // find it.
    EditElem* record = element->Delete();
    AnnounceErase(drawing, element);
    KeepRecord(drawing, record);
  }
  drawing->ClearSelection();
}

// The angle of the mirror line's direction.
bool VerticalMirror(const CopyPlacement& p) { return p.mx1 == p.mx2; }
// The tests are exact, so a line only nearly level takes the general path. A mirror line of no
// length counts as vertical, never as horizontal.
bool HorizontalMirror(const CopyPlacement& p) { return p.my1 == p.my2 && !VerticalMirror(p); }

void MirrorPoint(const CopyPlacement& p, double* x, double* y) {
  if (VerticalMirror(p)) {
    *x = 2.0 * p.mx1 - *x;
    return;
  }
  if (HorizontalMirror(p)) {
    *y = 2.0 * p.my1 - *y;
    return;
  }
  // Reflection through a line at θ uses the cosine and sine of 2θ. For a line from 0,0 to 1,1
  // these are 0 and 1, and the point 3,1 goes to 1,3.
  const double twice = 2.0 * Angle(p.mx1, p.my1, p.mx2, p.my2);
  const double c = std::cos(twice), s = std::sin(twice);
  // Both offsets are taken before *x is overwritten, since the new y needs the old x too.
  const double dx = *x - p.mx1, dy = *y - p.my1;
  *x = p.mx1 + (dx * c + dy * s);
  *y = p.my1 + (dx * s - dy * c);
}

// A direction mirrored: φ becomes 2θ − φ for a line at θ.
double MirrorAngle(const CopyPlacement& p, double angle) {
  // A vertical line has θ = 90°, so 2θ is pi: a direction of 30° becomes 150°.
  if (VerticalMirror(p)) return pi - angle;
  if (HorizontalMirror(p)) return -angle;
  return 2.0 * Angle(p.mx1, p.my1, p.mx2, p.my2) - angle;
}

// The order matters: mirror, then turn about the centre, then shift. Mirrored in x = 0 and shifted
// by 5, the point 1,2 goes to -1,2 and then 4,2; shifting first would give -6,2.
void PlacePoint(const CopyPlacement& p, double* x, double* y) {
  if (p.mirrored) MirrorPoint(p, x, y);
  if (p.angle != 0.0) Rotate(p.cx, p.cy, p.angle, x, y);
  *x += p.dx;
  *y += p.dy;
}

// Follows PlacePoint's order, so that directions stay in keeping with points; the shift doesn't
// affect a direction. Mirrored in a vertical line and turned by 90°, 30° becomes 150° and then
// 240°.
double PlaceAngle(const CopyPlacement& p, double angle) {
  if (p.mirrored) angle = MirrorAngle(p, angle);
  return mod2pi(angle + p.angle);
}

}  // namespace

namespace drawing_internal {

// Needs a step opened by the caller. The new value travels in the record's OldValue, so it must be
// set before SetParm gets the record, which is then kept in the step.
bool SetField(Drawing* drawing, DwgElement* element, int field, double value) {
  EditElem* record = new EditElem(field, element);
  if (!record) return false;
  record->OldValue.SetVal(value);
  element->SetParm(record);
  KeepRecord(drawing, record);
  return true;
}

// Needs an open step, like SetField. Announcing and recording wait until the figure has taken the
// element, so a failed one leaves no record behind.
DwgElement* AddNew(Drawing* drawing, const ElementFields& fields) {
  DwgElement* element = Make(fields);
  if (!element) return nullptr;
  Group* figure = drawing->GetCurrFigure();
  if (!figure || !figure->AddElement(element)) {
    delete element;  // releases a text's string
    return nullptr;
  }
  AnnounceDraw(drawing, element);
  Record(drawing, element, DwgElement::FieldFlags, static_cast<char>(Element::DeleteFlag));
  return element;
}

// Calls fieldsAt once for each size, in order, until one fails. With nothing to add or delete it
// returns 1 and opens no step.
int AddStep(Drawing* drawing, const std::vector<unsigned int>& sizes, const std::vector<DwgElement*>& deleted,
            const std::function<ElementFields(std::size_t)>& fieldsAt) {
  if (sizes.empty() && deleted.empty()) return 1;
  // Asked before the step is opened, so a refusal leaves the drawing as it was.
  if (!drawing->RoomForUndo(static_cast<int32_t>(deleted.size()), sizes)) return 0;
  const bool opened = drawing->AddEdit("EDIT") != 0;
  bool made = true;
  for (std::size_t i = 0; made && i < sizes.size(); ++i) made = AddNew(drawing, fieldsAt(i)) != nullptr;
  // The old elements go only after every new one is made, so a failure on the way leaves the
  // sources in place.
  if (made && !deleted.empty()) DeleteWithinStep(drawing, deleted);
  EndStep(drawing, opened);
  return made ? 1 : 0;
}

}  // namespace drawing_internal

// Gathers into a local and writes *fields only at the end, so on false the caller's fields are
// untouched.
bool FieldsOf(DwgElement* element, ElementFields* fields) {
  ElementFields s;
  s.type = element->GetType();
  s.reserved = element->GetReserved();
  s.color = element->GetColor();
  s.x = element->GetPosition().GetX();
  s.y = element->GetPosition().GetY();
  switch (s.type) {
    case TypeLine: {
      auto* line = static_cast<LineElem*>(element);
      s.style = line->GetLineType();
      s.width = line->GetLineWidth();
      s.x2 = line->GetEndPoint().GetX();
      s.y2 = line->GetEndPoint().GetY();
      break;
    }
    case TypeArc: {
      auto* arc = static_cast<ArcElem*>(element);
      s.style = arc->GetLineType();
      s.width = arc->GetLineWidth();
      s.start = arc->GetStartAngle();
      s.end = arc->GetEndAngle();
      s.radius = arc->GetRadius();
      break;
    }
    case TypeCircle: {
      auto* circle = static_cast<CircleElem*>(element);
      s.style = circle->GetLineType();
      s.width = circle->GetLineWidth();
      s.radius = circle->GetRadius();
      break;
    }
    case TypePoint: {
      auto* point = static_cast<PointElem*>(element);
      s.style = point->GetPointType();
      s.width = point->GetPointSize();
      break;
    }
    case TypeText: {
      auto* text = static_cast<TextElem*>(element);
      s.style = text->GetFontIndex();
      s.width = text->GetTextHgt();
      s.textAngle = text->GetTextAngle();
      s.textOrient = text->GetTextOrient();
      s.textJust = text->GetTextJust();
      // Starts empty, so a text element without a string gives an empty text.
      char buffer[String::MaxLength + 2] = "";
      if (text->GetText()) text->GetText()->GetString(buffer);
      s.text = buffer;
      break;
    }
    default: return false;
  }
  *fields = s;
  return true;
}

// The position is placed for every type. Radius and width stay as they are, since mirroring,
// turning and shifting keep lengths.
ElementFields PlaceFields(const ElementFields& fields, const CopyPlacement& placement) {
  ElementFields s = fields;
  PlacePoint(placement, &s.x, &s.y);
  switch (s.type) {
    case TypeLine: PlacePoint(placement, &s.x2, &s.y2); break;
    // Mirrored in a vertical line, an arc from 0° to 90° starts at 180 − 90 = 90° and ends at 180
    // − 0 = 180°.
    case TypeArc:
      // A mirror turns the arc round: its old end is where it now starts.
      s.start = PlaceAngle(placement, placement.mirrored ? fields.end : fields.start);
      s.end = PlaceAngle(placement, placement.mirrored ? fields.start : fields.end);
      break;
    case TypeText: s.textAngle = PlaceAngle(placement, fields.textAngle); break;
    default: break;
  }
  return s;
}

// Sizes and fields share their index, which is how AddStep asks for the fields of element i.
int AddElements(Drawing* drawing, const std::vector<ElementFields>& fieldList, bool deleteSelection) {
  std::vector<unsigned int> sizes;
  for (const ElementFields& fields : fieldList) sizes.push_back(StoreSize(fields.type));
  const std::vector<DwgElement*> deleted = deleteSelection ? Selected(drawing) : std::vector<DwgElement*>{};
  return AddStep(drawing, sizes, deleted, [&](std::size_t i) { return fieldList[i]; });
}

// The fields are read before the step begins, so copies come from the sources as they stood, even
// when these are deleted in the same step.
int CopySelection(Drawing* drawing, const std::vector<CopyPlacement>& placements, bool deleteSource) {
  const std::vector<DwgElement*> selected = Selected(drawing);
  std::vector<ElementFields> fieldList;
  for (DwgElement* element : selected) {
    ElementFields fields;
    if (FieldsOf(element, &fields)) fieldList.push_back(fields);
  }
  std::vector<unsigned int> sizes;
  sizes.reserve(placements.size() * fieldList.size());
  for (size_t i = 0; i < placements.size(); ++i)
    for (const ElementFields& fields : fieldList) sizes.push_back(StoreSize(fields.type));
  // Each placement's copies in turn, in the selection's order.
  return AddStep(drawing, sizes, deleteSource ? selected : std::vector<DwgElement*>{}, [&](std::size_t i) {
    // With 3 sources and 2 placements i runs from 0 to 5, and i = 4 gives source 1 at placement 1.
    // With no sources there are no sizes, so this never runs and never divides by zero.
    return PlaceFields(fieldList[i % fieldList.size()], placements[i / fieldList.size()]);
  });
}

// Changes to one element should stand next to each other, so that it is erased and drawn once for
// them all.
int ChangeFields(Drawing* drawing, const std::vector<FieldChange>& changes) {
  if (changes.empty()) return 1;
  // One record for each change, as SetField keeps one per call.
  if (!drawing->RoomForUndo(static_cast<int32_t>(changes.size()))) return 0;
  const bool opened = drawing->AddEdit("EDIT") != 0;
  DwgElement* previous = nullptr;
  for (const FieldChange& change : changes) {
    // For changes to A, A, B this erases A, sets both its fields, draws A, and then erases B.
    if (change.element != previous) {
      if (previous) AnnounceDraw(drawing, previous);
      AnnounceErase(drawing, change.element);
      previous = change.element;
    }
    AnnounceElementsChanged();
    if (!SetField(drawing, change.element, change.field, change.value)) break;
  }
  // The loop draws an element only when the next one begins, so the last is left to this line,
  // also after a break.
  if (previous) AnnounceDraw(drawing, previous);
  EndStep(drawing, opened);
  return 1;
}
