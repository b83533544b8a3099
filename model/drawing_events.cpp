/*
 * Keeps one listener and one lister for the whole program and passes each announcement to the
 * matching function pointer when it is set. Installing a listener replaces the whole set, so a
 * pointer left null in the new one silences its announcement.
 */
#include "model/drawing_events.h"

namespace {

DrawingListener Listener;
ElementLister Lister = nullptr;
uint64_t ChangedCount = 0;

}  // namespace

void ListenToDrawings(const DrawingListener& listener) { Listener = listener; }

void SetElementLister(ElementLister lister) { Lister = lister; }

void AnnounceDraw(Drawing* drawing, DwgElement* element) {
  if (Listener.draw) Listener.draw(drawing, element);
}

void AnnounceErase(Drawing* drawing, DwgElement* element) {
  if (Listener.erase) Listener.erase(drawing, element);
}

void AnnounceDrawSelected(Drawing* drawing) {
  if (Listener.drawSelected) Listener.drawSelected(drawing);
}

void LogicalToWorldDistance(double* distance) {
  if (Listener.logicalToWorld) Listener.logicalToWorld(distance);
}

void AnnounceElementsChanged() {
  // Counted before the listener runs, so a listener that reads ElementsChangedCount already sees
  // the new number.
  ++ChangedCount;
  if (Listener.elementsChanged) Listener.elementsChanged();
}

uint64_t ElementsChangedCount() { return ChangedCount; }
void AnnounceRepaint(Drawing* drawing) {
  if (Listener.repaint) Listener.repaint(drawing);
}

int AnnounceList(Drawing* listed, const DwgElement& element) { return Lister ? Lister(listed, element) : 1; }
