// Adding many lines at once (a hatch) as one undo step.
#include <vector>

#include "model/drawing.h"
#include "model/drawing_events.h"
#include "model/drawing_internal.h"

int Drawing::AddLines(int reserved, COLORREF color, int lineType, double lineWidth,
                      const std::vector<LineEnds>& lines) {
  if (lines.empty() || !CurrFigure) return 0;
  // The whole step with its records, or nothing.
  if (!RoomForUndo(0, std::vector<unsigned int>(lines.size(), sizeof(LineElem)))) return 0;
  if (!AddEdit("EDIT")) return 0;
  ClearRedo();
  for (const LineEnds& l : lines) {
    auto* element = new LineElem(TypeLine, reserved, color, l.x1, l.y1, lineType, lineWidth, l.x2, l.y2);
    if (!element) return 0;
    if (!CurrFigure->AddElement(element)) {
      delete element;
      return 0;
    }
    AnnounceDraw(this, element);
    // Undoing the step restores the flags with the delete flag set.
    drawing_internal::Record(this, element, DwgElement::FieldFlags, static_cast<char>(Element::DeleteFlag));
  }
  return 1;
}
