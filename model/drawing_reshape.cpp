// Edits that change the shape of lines, arcs and circles, delete them and
// add new ones, all as one undo step.
#include <bit>
#include <cmath>
#include <cstdint>

#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::AddNew;
using drawing_internal::EndStep;
using drawing_internal::KeepRecord;
using drawing_internal::SetField;

// Gives the geometry of a line, arc or circle. For null, a deleted element or another kind it
// returns false and leaves *curve as it was.
bool CurveOf(const DwgElement* element, Curve* curve) {
  if (!element || element->GetDelete()) return false;
  switch (element->GetType()) {
    case TypeLine: {
      auto* line = static_cast<const LineElem*>(element);
      *curve = Curve::MakeLine(line->GetPosition(), line->GetEndPoint());
      return true;
    }
    case TypeArc: {
      auto* arc = static_cast<const ArcElem*>(element);
      *curve = Curve::MakeArc(arc->GetPosition(), arc->GetRadius(), arc->GetStartAngle(), arc->GetEndAngle());
      return true;
    }
    case TypeCircle: {
      auto* circle = static_cast<const CircleElem*>(element);
      *curve = Curve::MakeCircle(circle->GetPosition(), circle->GetRadius());
      return true;
    }
    default: return false;
  }
}

namespace {

// Whether the point lies farther than reach from the element's box, read
// straight from the element: this rules most of a large figure out before
// any curve is made of it.
bool SurelyBeyond(const DwgElement* element, double x, double y, double reach) {
  const Location& at = element->GetPosition();
  switch (element->GetType()) {
    case TypeLine: {
      const Location& end = static_cast<const LineElem*>(element)->GetEndPoint();
      // A line from (0, 0) to (10, 0) with a reach of 2 rules out x = 13, since 13 > 12, but keeps
      // (11, 1) for the exact distance.
      return x < std::fmin(at.GetX(), end.GetX()) - reach || x > std::fmax(at.GetX(), end.GetX()) + reach ||
             y < std::fmin(at.GetY(), end.GetY()) - reach || y > std::fmax(at.GetY(), end.GetY()) + reach;
    }
    case TypeArc:
    case TypeCircle: {
      const double radius = element->GetType() == TypeArc ? static_cast<const ArcElem*>(element)->GetRadius()
                                                          : static_cast<const CircleElem*>(element)->GetRadius();
      // An arc is tested by the box of its full circle, which may keep too much but drops nothing
      // within reach. With radius 5 and reach 1, (7, 0) is dropped, while (5, 5) passes although
      // it is about 2.07 from the circle.
      const double extent = radius + reach;
      return std::fabs(x - at.GetX()) > extent || std::fabs(y - at.GetY()) > extent;
    }
    // Other kinds have no curve, so they count as beyond at whatever distance.
    default: return true;
  }
}

}  // namespace

// Walks the figure once with a shrinking limit. With a reach of 5, a curve at distance 3 lowers
// best to 3, and from then on the box test also works with 3. Because of the <= below, a curve
// exactly at reach still counts, and of two equally near the later in figure order wins. Null when
// none is within reach.
DwgElement* NearestCurve(Drawing* drawing, double x, double y, double reach) {
  Group* figure = drawing->GetCurrFigure();
  if (!figure) return nullptr;
  DwgElement* nearest = nullptr;
  double best = reach;
  const Location p(x, y);
  for (Element* e = figure->GetFirstElement(); e; e = figure->GetNextElement()) {
    auto* element = static_cast<DwgElement*>(e);
    Curve curve;
    if (SurelyBeyond(element, x, y, best) || !CurveOf(element, &curve)) continue;
    const double d = DistanceToCurve(curve, p);
    if (d <= best) {
      best = d;
      nearest = element;
    }
  }
  return nearest;
}

namespace {

// One field to change: the code SetField takes, the value the element holds and the value the
// shape gives it.
struct Field {
  int code;
  double now;
  double next;
};

// The fields a shape sets on an element of its kind. Arcs hold their
// angles within one turn, as they are made.
std::vector<Field> ShapeFields(const DwgElement* element, const Curve& shape) {
  // The element's type decides which members of shape are read, not shape.kind, so the shape must
  // be of the element's own kind: a line takes a and b, an arc or circle the centre and radius.
  const Location& at = element->GetPosition();
  switch (element->GetType()) {
    case TypeLine: {
      const Location& end = static_cast<const LineElem*>(element)->GetEndPoint();
      return {{DwgElement::FieldX, at.GetX(), shape.a.GetX()},
              {DwgElement::FieldY, at.GetY(), shape.a.GetY()},
              {LineElem::FieldEndX, end.GetX(), shape.b.GetX()},
              {LineElem::FieldEndY, end.GetY(), shape.b.GetY()}};
    }
    case TypeArc: {
      auto* arc = static_cast<const ArcElem*>(element);
      return {{DwgElement::FieldX, at.GetX(), shape.centre.GetX()},
              {DwgElement::FieldY, at.GetY(), shape.centre.GetY()},
              {ArcElem::FieldStartAngle, arc->GetStartAngle(), mod2pi(shape.start)},
              {ArcElem::FieldEndAngle, arc->GetEndAngle(), mod2pi(shape.end)},
              {ArcElem::FieldRadius, arc->GetRadius(), shape.radius}};
    }
    case TypeCircle:
      return {{DwgElement::FieldX, at.GetX(), shape.centre.GetX()},
              {DwgElement::FieldY, at.GetY(), shape.centre.GetY()},
              {CircleElem::FieldRadius, static_cast<const CircleElem*>(element)->GetRadius(), shape.radius}};
    default: return {};
  }
}

// Only the fields whose bits change are recorded.
std::vector<Field> ChangedFields(const DwgElement* element, const Curve& shape) {
  std::vector<Field> changed;
  // Comparing bits makes a change from 0.0 to -0.0 count, while a NaN replaced by the same NaN
  // does not, which == would decide the other way round.
  for (const Field& f : ShapeFields(element, shape))
    if (std::bit_cast<uint64_t>(f.now) != std::bit_cast<uint64_t>(f.next)) changed.push_back(f);
  return changed;
}

// A line's, arc's or circle's pen.
struct Pen {
  int lineType;
  double lineWidth;
};
// Whatever is neither an arc nor a circle is read as a line, so callers must pass one of these
// three kinds.
Pen PenOf(const DwgElement* element) {
  switch (element->GetType()) {
    case TypeArc: {
      auto* arc = static_cast<const ArcElem*>(element);
      return {arc->GetLineType(), arc->GetLineWidth()};
    }
    case TypeCircle: {
      auto* circle = static_cast<const CircleElem*>(element);
      return {circle->GetLineType(), circle->GetLineWidth()};
    }
    default: {
      auto* line = static_cast<const LineElem*>(element);
      return {line->GetLineType(), line->GetLineWidth()};
    }
  }
}

// Must name the class that CurveFields chooses for the same kind, since the room asked for before
// the step rests on this size.
unsigned int SizeOfKind(Curve::Kind kind) {
  switch (kind) {
    case Curve::Line: return sizeof(LineElem);
    case Curve::Arc: return sizeof(ArcElem);
    case Curve::Circle: return sizeof(CircleElem);
  }
  return 0;
}

// A new line, arc or circle of the shape with the source's colour and pen.
ElementFields CurveFields(const DwgElement* source, const Curve& shape) {
  const Pen pen = PenOf(source);
  ElementFields s;
  // The reserved field holds the layer number, so the new curve lies on its source's layer.
  s.reserved = source->GetReserved();
  s.color = source->GetColor();
  s.style = pen.lineType;
  s.width = pen.lineWidth;
  switch (shape.kind) {
    case Curve::Line:
      s.type = TypeLine;
      s.x = shape.a.GetX();
      s.y = shape.a.GetY();
      s.x2 = shape.b.GetX();
      s.y2 = shape.b.GetY();
      break;
    case Curve::Arc:
    case Curve::Circle:
      s.type = shape.kind == Curve::Arc ? TypeArc : TypeCircle;
      s.x = shape.centre.GetX();
      s.y = shape.centre.GetY();
      s.start = shape.start;
      s.end = shape.end;
      s.radius = shape.radius;
      break;
  }
  return s;
}

// Erases while the element still holds its old shape, then sets the fields and draws the new one.
// With nothing changed it returns before the erase, leaving no record and no redraw.
void Reshape(Drawing* drawing, DwgElement* element, const Curve& shape) {
  const std::vector<Field> changed = ChangedFields(element, shape);
  if (changed.empty()) return;
  AnnounceErase(drawing, element);
  for (const Field& f : changed) SetField(drawing, element, f.code, f.next);
  AnnounceDraw(drawing, element);
}

void Remove(Drawing* drawing, DwgElement* element) {
  AnnounceErase(drawing, element);
  // KeepRecord takes over the record Delete returns: it files it in the open step, or frees it
  // when no step can hold it.
  KeepRecord(drawing, element->Delete());
}

}  // namespace

// Works in two passes: the first only counts the records and sizes the changes need, the second
// applies them. A line whose end moves in x and y, one removal and one added arc ask for 3 records
// and one ArcElem size. The count reads the elements as they stand before the first change, so it
// fits only when an element is reshaped at most once per call. Returns 0, with nothing changed,
// when there is no figure or no room.
int ReshapeCurves(Drawing* drawing, const std::vector<CurveChange>& changes, std::vector<DwgElement*>* added) {
  if (!drawing->GetCurrFigure()) return 0;
  int32_t records = 0;
  std::vector<unsigned int> sizes;
  for (const CurveChange& c : changes) {
    switch (c.kind) {
      case CurveChange::Reshape: records += static_cast<int32_t>(ChangedFields(c.element, c.shape).size()); break;
      case CurveChange::Remove: records += 1; break;
      case CurveChange::Add: sizes.push_back(SizeOfKind(c.shape.kind)); break;
    }
  }
  // Nothing to do counts as success, and leaving here keeps the undone steps redoable and the
  // count of element changes as it was.
  if (records == 0 && sizes.empty()) return 1;
  // Asked before the first change, so that a step too big for the store is refused whole instead
  // of being left half recorded.
  if (!drawing->RoomForUndo(records, sizes)) return 0;
  AnnounceElementsChanged();
  const bool opened = drawing->AddEdit("EDIT") != 0;
  bool selectedGone = false;
  for (const CurveChange& c : changes) {
    switch (c.kind) {
      case CurveChange::Reshape: Reshape(drawing, c.element, c.shape); break;
      case CurveChange::Remove:
        // Read before ClearSelect wipes the flag; once true it stays true for the rest of the
        // changes.
        selectedGone = selectedGone || c.element->GetSelect();
        c.element->ClearSelect();
        Remove(drawing, c.element);
        break;
      case CurveChange::Add: {
        // For an addition, c.element is only the source of layer, colour and pen, and is itself
        // left unchanged.
        DwgElement* element = AddNew(drawing, CurveFields(c.element, c.shape));
        // Elements are appended after whatever the caller's list already holds, and one that could
        // not be made leaves no entry, so positions need not match those of the additions in
        // changes.
        if (added && element) added->push_back(element);
        break;
      }
    }
  }
  EndStep(drawing, opened);
  // The selection group still lists the removed elements, so it is dropped as a whole, once, after
  // the last change. This also deselects elements that were not removed.
  if (selectedGone) drawing->ClearSelection();
  return 1;
}
