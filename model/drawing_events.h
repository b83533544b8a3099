// What the model announces to whoever shows the drawing: an element, or the
// whole selection, is to be drawn or erased on the main window, the elements
// changed so that what was worked out from them is stale, and an element is
// to be listed for the user; and the one thing it asks of the view, how far
// a distance in the window's logical units reaches in the world. The render layer and the listing dialog install their
// listeners at start-up; until then an announcement reaches nobody.
#pragma once

#include <cstdint>

class Drawing;
class DwgElement;

struct DrawingListener {
  void (*draw)(Drawing* drawing, DwgElement* element) = nullptr;
  void (*erase)(Drawing* drawing, DwgElement* element) = nullptr;
  void (*drawSelected)(Drawing* drawing) = nullptr;
  void (*elementsChanged)() = nullptr;
  void (*logicalToWorld)(double* distance) = nullptr;
  void (*repaint)(Drawing* drawing) = nullptr;  // the whole window, soon
};
void ListenToDrawings(const DrawingListener& listener);

// Shows the element's report; 0 when the user chose Cancel. listed is the
// drawing whose selection is being listed (its font table names the faces).
using ElementLister = int (*)(Drawing* listed, const DwgElement& element);
void SetElementLister(ElementLister lister);

// The model's own announcements.
void AnnounceDraw(Drawing* drawing, DwgElement* element);
void AnnounceErase(Drawing* drawing, DwgElement* element);
void AnnounceDrawSelected(Drawing* drawing);
void AnnounceElementsChanged();
// How many times the elements have changed since the program started: a
// number that differs from the one read before means they have changed.
uint64_t ElementsChangedCount();
// What shows of every element may have changed (a layer was hidden, say).
void AnnounceRepaint(Drawing* drawing);
// Leaves the distance as it is when nobody listens.
void LogicalToWorldDistance(double* distance);
// 1 (go on listing) when nobody listens.
int AnnounceList(Drawing* listed, const DwgElement& element);
