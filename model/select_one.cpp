// Selecting one element by itself, as a typed LAST does.
#include "model/drawing.h"

int Drawing::SelectOne(DwgElement* element) {
  Group* selection = new Group("SELECT");
  ClearSelection();
  if (!selection) return 0;
  Selection = selection;
  if (!Selection->AddElement(element)) {
    ClearSelection();
    return 0;
  }
  element->SetSelect();
  return 1;
}
