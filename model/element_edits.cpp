// How each element is edited, selected and snapped to, and how it puts a
// field back from an undo record.
#include "geometry/cad_math.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

using drawing_internal::EndStep;
using drawing_internal::Record;

// ---- Element edits ----
//
// Every change records the field's old value in the drawing's current undo
// group first; a record that cannot be made is skipped and the change goes
// ahead.

namespace {

// The change pattern: nothing when the field already holds the value
// (compared exactly); otherwise record it as Stored, erase the element and
// store the value. The caller draws the element again.
template <typename Stored, typename Field>
int Change(Drawing* drawing, DwgElement* element, int code, Field& field, Field value) {
  // Field is deduced from both arguments, so a caller has to cast the new value to the field's
  // exact type. Setting a value the field already holds ends here with 0: no record, no erase.
  if (field == value) return 0;
  // Stored has to be the type in which the element's SetParm reads this code back. A colour, for
  // instance, is recorded as int32_t because ReadColor swaps it through an int32_t.
  Record(drawing, element, code, static_cast<Stored>(field));
  // The erase comes before the store because the element on screen was drawn from the old value;
  // with the new one already in place, the wrong shape would be erased.
  AnnounceErase(drawing, element);
  field = value;
  return 1;
}

// The four corners of a box in edge order, the first repeated at the end.
struct BoxEdges {
  // Edge i runs from corner[i] to corner[i + 1], so four passes close the box. For c1 = (0,0) and
  // c2 = (4,2) the corners are (0,0), (0,2), (4,2), (4,0), (0,0).
  Location corner[5];
  BoxEdges(Location* c1, Location* c2)
      : corner{*c1, Location(c1->GetX(), c2->GetY()), *c2, Location(c2->GetX(), c1->GetY()), *c1} {}
};

bool LineMeetsBox(Location* a, Location* b, Location* c1, Location* c2) {
  // A line wholly inside the box crosses no edge, so the end points are tested first. The edge
  // loop then finds lines that pass through with both ends outside.
  if (PointInBox(a, c1, c2) || PointInBox(b, c1, c2)) return true;
  BoxEdges box(c1, c2);
  Location crossing;
  for (int i = 0; i < 4; ++i) {
    if (LineLineIntx(1, a, b, &box.corner[i], &box.corner[i + 1], &crossing)) return true;
  }
  return false;
}

// Tells only whether the curve crosses an edge. An arc wholly inside the box crosses none, so the
// callers first test a point of the curve. A box lying wholly within the circle's outline meets
// nothing either.
bool ArcMeetsEdges(Location* centre, double start, double end, double radius, Location* c1, Location* c2) {
  BoxEdges box(c1, c2);
  Location i1, i2;
  for (int i = 0; i < 4; ++i) {
    if (LineArcIntx(1, centre, start, end, radius, &box.corner[i], &box.corner[i + 1], &i1, &i2) > 0) return true;
  }
  return false;
}

double Scaled(double c, double base, double f) { return c + (c - base) * f; }

// Restoring a field swaps it with the record: the record then holds the
// value the field had, which is what a redo of the step puts back.
template <typename T>
void SwapField(EditElem* record, T* field) {
  // T has to be the type the value was recorded as. The old value is taken out before the field's
  // value goes in, since the record has room for one value; a second swap brings the field back to
  // where it was.
  T old;
  record->OldValue.GetVal(&old);
  record->OldValue.SetVal(*field);
  *field = old;
}

void ReadDouble(EditElem* record, double* field) { SwapField(record, field); }
void ReadShort(EditElem* record, int16_t* field) { SwapField(record, field); }
void ReadColor(EditElem* record, COLORREF* field) {
  // Colours are recorded as int32_t, so the swap works on a signed copy and the result is cast
  // back to COLORREF.
  int32_t color = static_cast<int32_t>(*field);
  SwapField(record, &color);
  *field = static_cast<COLORREF>(color);
}

// Moves (x, y) to whichever of the two points is nearer; a tie goes to the
// second.
void SnapToNearer(double* x, double* y, const Location& first, const Location& second) {
  // Both distances are taken before *x and *y are overwritten, as these hold the point to snap
  // from and then receive the result.
  double toFirst = Distance(*x, *y, first.GetX(), first.GetY());
  double toSecond = Distance(*x, *y, second.GetX(), second.GetY());
  const Location& nearer = toFirst < toSecond ? first : second;
  *x = nearer.GetX();
  *y = nearer.GetY();
}

// The fixed answer 1 lets a Snap method return this call directly as "snapped".
int SnapTo(const Location& point, double* x, double* y) {
  *x = point.GetX();
  *y = point.GetY();
  return 1;
}

// Point fields take two codes, x then y.
void RecordPoint(Drawing* drawing, Element* element, int codeX, const Location& point) {
  // Has to run before the point changes, because it reads the values to record from the point
  // itself. The code of y must be codeX + 1, which RestorePoint also relies on.
  Record(drawing, element, codeX, point.GetX());
  Record(drawing, element, codeX + 1, point.GetY());
}

// Records nothing: callers record the point, by RecordPoint, beforehand. Both coordinates are
// copied out first because each rotated coordinate depends on both old ones.
void RotatePoint(Location& point, double x, double y, double angle) {
  double px = point.GetX();
  double py = point.GetY();
  Rotate(x, y, angle, &px, &py);
  point = Location(px, py);
}

// Each coordinate is recorded just before it is overwritten. Unlike in a rotation, the new x does
// not depend on y, so the two can be handled one after the other.
void ScalePoint(Drawing* drawing, Element* element, int codeX, Location& point, double x, double y, double f) {
  Record(drawing, element, codeX, point.GetX());
  point.SetX(Scaled(point.GetX(), x, f));
  Record(drawing, element, codeX + 1, point.GetY());
  point.SetY(Scaled(point.GetY(), y, f));
}

// The same rule as Scaled with base 0, so that lengths grow in step with positions: a radius of 8
// with f = 0.5 becomes 12.
void ScaleLength(Drawing* drawing, Element* element, int code, double& length, double f) {
  Record(drawing, element, code, length);
  length = length + length * f;
}

// Records and shifts x, then y. The old coordinates are kept rather than the distance, so an undo
// puts back the exact values without rounding from a subtraction.
void MovePoint(Drawing* drawing, Element* element, int codeX, Location& point, double dx, double dy) {
  Record(drawing, element, codeX, point.GetX());
  point.SetX(point.GetX() + dx);
  Record(drawing, element, codeX + 1, point.GetY());
  point.SetY(point.GetY() + dy);
}

// A record holds one coordinate, so undoing a point's move takes two records. Codes other than the
// point's two are ignored, which lets RestoreCommon call this without checking first.
void RestorePoint(EditElem* record, int codeX, Location& point) {
  int code = record->GetType();
  if (code != codeX && code != codeX + 1) return;
  // The coordinate is swapped through a local copy, as Location is read and written through its
  // getters and setters.
  double value = code == codeX ? point.GetX() : point.GetY();
  SwapField(record, &value);
  if (code == codeX) {
    point.SetX(value);
  } else {
    point.SetY(value);
  }
}

// The codes every drawable element shares: the flags and the position.
int RestoreCommon(EditElem* record, char& flags, int16_t& layer, Location& position) {
  // The flags were recorded as char and the layer as int16_t, and these parameter types make
  // SwapField read them back as such. The answer is 1 whichever code the record carries.
  if (record->GetType() == DwgElement::FieldFlags) SwapField(record, &flags);
  if (record->GetType() == DwgElement::FieldLayer) SwapField(record, &layer);
  RestorePoint(record, DwgElement::FieldX, position);
  return 1;
}

}  // namespace

void DwgElement::CreateAddUndo(Drawing* drawing) {
  // The step has to be open before Record runs, since records go into the current undo group. The
  // result of AddEdit is handed on to EndStep.
  bool opened = drawing->AddEdit("EDIT") != 0;
  // Undoing the step restores the flags with the delete flag set.
  Record(drawing, this, FieldFlags, static_cast<char>(Flags | DeleteFlag));
  EndStep(drawing, opened);
}

// The layer number is held in Reserved and is cut to 16 bits before it is compared with the
// present one. Whether such a layer exists is not checked here.
int DwgElement::ChangeLayer(Drawing* drawing, int layer) {
  return Change<int16_t>(drawing, this, FieldLayer, Reserved, static_cast<int16_t>(layer));
}

// A table entry has two fields that can be put back, its flags and its system value; records with
// other codes leave it as it is.
void LineTable::SetParm(EditElem* record) {
  if (record->GetType() == DwgElement::FieldFlags) SwapField(record, &Flags);
  if (record->GetType() == FieldSystemValue) SwapField(record, &SystemValue);
}

// Marks the element as deleted but keeps its memory, since the returned record points to it and an
// undo needs it. The flags are copied before SetDelete changes them. Without a record the element
// is still marked, and the result is null.
EditElem* DwgElement::Delete() {
  AnnounceElementsChanged();
  EditElem* record = new EditElem(FieldFlags, this);
  if (record) record->OldValue.SetVal(Flags);
  SetDelete();
  return record;
}

// Lines.

int LineElem::Select(Drawing*, Location* c1, Location* c2) {
  // Deleted elements stay in their groups with the flag set, so they have to be turned away here.
  if (GetDelete()) return 0;
  return LineMeetsBox(&Position, &EndPoint, c1, c2) ? 1 : 0;
}

// Both points are recorded before either turns. Unlike the Change calls, Rotate, Scale and Move
// announce no erase and do not look for a change that does nothing: a line moved by (0, 0) still
// makes four calls to Record.
void LineElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RecordPoint(drawing, this, FieldEndX, EndPoint);
  RotatePoint(Position, x, y, angle);
  RotatePoint(EndPoint, x, y, angle);
}

void LineElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScalePoint(drawing, this, FieldEndX, EndPoint, x, y, f);
}

void LineElem::Move(Drawing* drawing, double dx, double dy) {
  MovePoint(drawing, this, FieldX, Position, dx, dy);
  MovePoint(drawing, this, FieldEndX, EndPoint, dx, dy);
}

int LineElem::ChangeLineColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int LineElem::ChangeLineType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldLineType, LineType, static_cast<int16_t>(type));
}
int LineElem::ChangeLineWidth(Drawing* drawing, double width) {
  return Change<double>(drawing, this, FieldLineWidth, LineWidth, width);
}

// Takes the record's code to the matching field and swaps the two. A field added to the class
// needs a case here as well as a Record call, or its undo falls through to RestoreCommon, which
// does not know it.
int LineElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldEndX:
    case FieldEndY: RestorePoint(record, FieldEndX, EndPoint); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldLineType: ReadShort(record, &LineType); return 1;
    case FieldLineWidth: ReadDouble(record, &LineWidth); return 1;
    default: return RestoreCommon(record, Flags, Reserved, Position);
  }
}

// On input *x and *y are the point to snap from, which only the end mode uses. The centre mode
// overwrites them with the midpoint, and other modes return 0 and leave them untouched.
int LineElem::Snap(int mode, double* x, double* y) {
  if (mode == SnapEnd) {
    SnapToNearer(x, y, Position, EndPoint);
    return 1;
  }
  if (mode == SnapCenter) {
    *x = (Position.GetX() + EndPoint.GetX()) / 2.0;
    *y = (Position.GetY() + EndPoint.GetY()) / 2.0;
    return 1;
  }
  return 0;
}

// Arcs.

int ArcElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  Location start, end;
  double sweep, length;
  // The end points are not stored but worked out from centre, angles and radius. They catch an arc
  // that lies wholly in the box; sweep and length are not needed here.
  ArcParms(&Position, StartAngle, EndAngle, Radius, &start, &end, &sweep, &length);
  if (PointInBox(&start, c1, c2) || PointInBox(&end, c1, c2)) return 1;
  return ArcMeetsEdges(&Position, StartAngle, EndAngle, Radius, c1, c2) ? 1 : 0;
}

void ArcElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
  // Turning the centre alone would leave the arc facing its old way, so both angles turn by the
  // same amount, which keeps the sweep. mod2pi brings the sums back into one turn: 6.0 + 1.0
  // becomes about 0.717.
  Record(drawing, this, FieldStartAngle, StartAngle);
  Record(drawing, this, FieldEndAngle, EndAngle);
  StartAngle = mod2pi(StartAngle + angle);
  EndAngle = mod2pi(EndAngle + angle);
}

// The angles stay as they are, because centre and radius scale by the same f and the arc keeps its
// shape.
void ArcElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldRadius, Radius, f);
}

void ArcElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int ArcElem::ChangeLineColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int ArcElem::ChangeLineType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldLineType, LineType, static_cast<int16_t>(type));
}
int ArcElem::ChangeLineWidth(Drawing* drawing, double width) {
  return Change<double>(drawing, this, FieldLineWidth, LineWidth, width);
}

int ArcElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldStartAngle: ReadDouble(record, &StartAngle); return 1;
    case FieldEndAngle: ReadDouble(record, &EndAngle); return 1;
    case FieldRadius: ReadDouble(record, &Radius); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldLineType: ReadShort(record, &LineType); return 1;
    case FieldLineWidth: ReadDouble(record, &LineWidth); return 1;
    default: return RestoreCommon(record, Flags, Reserved, Position);
  }
}

int ArcElem::Snap(int mode, double* x, double* y) {
  // An arc has two kinds of snap point: the nearer of its computed ends, and its centre, which
  // need not lie on the curve.
  if (mode == SnapEnd) {
    Location start, end;
    double sweep, length;
    ArcParms(&Position, StartAngle, EndAngle, Radius, &start, &end, &sweep, &length);
    SnapToNearer(x, y, start, end);
    return 1;
  }
  return mode == SnapCenter ? SnapTo(Position, x, y) : 0;
}

// Circles.

int CircleElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  // A circle has no end points, so its point at angle 0 stands in for them: if the circle is
  // wholly inside the box, this point is too.
  Location east(Position.GetX() + Radius, Position.GetY());
  if (PointInBox(&east, c1, c2)) return 1;
  // The circle is passed as an arc that starts and ends at angle 0.
  return ArcMeetsEdges(&Position, 0.0, 0.0, Radius, c1, c2) ? 1 : 0;
}

// A circle looks the same at each angle, so only its centre turns about (x, y); the radius needs
// no record.
void CircleElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
}

void CircleElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldRadius, Radius, f);
}

void CircleElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int CircleElem::ChangeLineColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int CircleElem::ChangeLineType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldLineType, LineType, static_cast<int16_t>(type));
}
int CircleElem::ChangeLineWidth(Drawing* drawing, double width) {
  return Change<double>(drawing, this, FieldLineWidth, LineWidth, width);
}

int CircleElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldRadius: ReadDouble(record, &Radius); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldLineType: ReadShort(record, &LineType); return 1;
    case FieldLineWidth: ReadDouble(record, &LineWidth); return 1;
    default: return RestoreCommon(record, Flags, Reserved, Position);
  }
}

int CircleElem::Snap(int mode, double* x, double* y) { return mode == SnapCenter ? SnapTo(Position, x, y) : 0; }

// Texts. Selection by the laid-out box lives with the text layout.

void TextElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
  // The angle is recorded before it turns, so that the text keeps its direction relative to the
  // other elements rotated with it.
  Record(drawing, this, FieldTextAngle, TextAngle);
  TextAngle = mod2pi(TextAngle + angle);
}

// The height grows by the same f as the distance from (x, y), so the text keeps its proportion to
// the drawing around it.
void TextElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  ScaleLength(drawing, this, FieldTextHgt, TextHgt, f);
}

void TextElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int TextElem::ChangeTextColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int TextElem::ChangeFontIndex(Drawing* drawing, int index) {
  return Change<int16_t>(drawing, this, FieldFontIndex, FontIndex, static_cast<int16_t>(index));
}
int TextElem::ChangeTextHgt(Drawing* drawing, double height) {
  return Change<double>(drawing, this, FieldTextHgt, TextHgt, height);
}
int TextElem::ChangeTextAngle(Drawing* drawing, double angle) {
  return Change<double>(drawing, this, FieldTextAngle, TextAngle, angle);
}
int TextElem::ChangeTextOrient(Drawing* drawing, double angle) {
  return Change<double>(drawing, this, FieldTextOrient, TextOrient, angle);
}
int TextElem::ChangeTextJust(Drawing* drawing, unsigned int just) {
  return Change<int16_t>(drawing, this, FieldTextJust, TextJust, static_cast<uint16_t>(just));
}

int TextElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    case FieldTextHgt: ReadDouble(record, &TextHgt); return 1;
    case FieldTextAngle: ReadDouble(record, &TextAngle); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldFontIndex: ReadShort(record, &FontIndex); return 1;
    case FieldTextOrient: ReadDouble(record, &TextOrient); return 1;
    case FieldTextJust: {
      int16_t just;
      record->OldValue.GetVal(&just);
      TextJust = static_cast<uint16_t>(just);
      return 1;
    }
    default: return RestoreCommon(record, Flags, Reserved, Position);
  }
}

// Texts offer no snap point: each mode gives 0 and the coordinates stay as they were.
int TextElem::Snap(int, double*, double*) { return 0; }

// Point markers.

int PointElem::Select(Drawing*, Location* c1, Location* c2) {
  if (GetDelete()) return 0;
  return PointInBox(&Position, c1, c2);
}

void PointElem::Rotate(Drawing* drawing, double x, double y, double angle) {
  RecordPoint(drawing, this, FieldX, Position);
  RotatePoint(Position, x, y, angle);
}

void PointElem::Scale(Drawing* drawing, double x, double y, double f) {
  ScalePoint(drawing, this, FieldX, Position, x, y, f);
  // A scaled size is recorded under FieldScaledSize, while ChangePointSize records under
  // FieldPointSize, although both hold the old PointSize.
  ScaleLength(drawing, this, FieldScaledSize, PointSize, f);
}

void PointElem::Move(Drawing* drawing, double dx, double dy) { MovePoint(drawing, this, FieldX, Position, dx, dy); }

int PointElem::ChangePointColor(Drawing* drawing, COLORREF color) {
  return Change<int32_t>(drawing, this, FieldColor, Color, color);
}
int PointElem::ChangePointType(Drawing* drawing, int type) {
  return Change<int16_t>(drawing, this, FieldPointType, PointType, static_cast<int16_t>(type));
}
int PointElem::ChangePointSize(Drawing* drawing, double size) {
  return Change<double>(drawing, this, FieldPointSize, PointSize, size);
}

int PointElem::SetParm(EditElem* record) {
  switch (record->GetType()) {
    // Both codes lead to the one size field, so the undo of a scaling and that of a size change
    // restore it alike.
    case FieldScaledSize:
    case FieldPointSize: ReadDouble(record, &PointSize); return 1;
    case FieldColor: ReadColor(record, &Color); return 1;
    case FieldPointType: ReadShort(record, &PointType); return 1;
    default: return RestoreCommon(record, Flags, Reserved, Position);
  }
}

int PointElem::Snap(int mode, double* x, double* y) { return mode == SnapPoint ? SnapTo(Position, x, y) : 0; }
