// The view index of the main figure: where each element of the figure "MAIN"
// draws, kept beside the store. A redraw of a detail draws, through their own
// Draw and in figure order, only the elements that may show in the view and
// the few texts that may bound the extents; the rest widen the running
// extents by a union found once. The screen and the extents are those of a
// walk of every element.
//
// The index is built by recording a walk of the figure: each paint of an
// element notes its box and pen reach. Boxes of lines, arcs, circles and
// points do not depend on the view; texts' boxes depend on the scale (the
// fonts' pixel heights), so texts are laid out again when the scale changes.
// Any change of the drawing's elements, figures or fonts makes it stale.
#pragma once

#include <cstddef>
#include <vector>

class Drawing;
class DwgElement;
class Group;

// Tests turn the index off to compare; the walk of every element stands in.
extern bool UseViewIndex;

// Called by every change of a drawing's elements, groups or fonts, and when a
// drawing is made or destroyed: the index no longer holds.
void InvalidateViewIndex();

namespace view_index {

struct Box {
  double xmin, ymin, xmax, ymax;
};

// What the index holds of the figure of the drawing as it is now.
enum class Held {
  Nothing,         // it has to be built by a recorded walk
  Figure,          // its texts have to be laid out at the current view
  FigureAndTexts,  // it stands in for the walk
  Never,           // the figure draws other figures: only its walk will do
};
Held Holding(const Drawing* dwg, const Group* figure);

// While a walk of the figure is recorded (or its texts are laid out again),
// each element's paint notes its box and reach.
extern bool Recording;
// The grid is laid over bounds (the running extents); elements beyond them
// are listed at its edges.
void BeginBuild(const Drawing* dwg, const Group* figure, const Box& bounds);
void Note(const Box& box, double reach);
void EndBuild();
// Draws each text again (the caller keeps it from the surface) to note its
// box at the current view.
void MeasureTexts(Drawing* dwg);

// Draws, in figure order, the elements that may reach the view and the texts
// that may bound the extents. The extents of the rest: FigureExtents.
void DrawView(Drawing* dwg, const Box& view);
// The union of the boxes of the elements other than texts, as the running
// extents take them; empty (xmin > xmax) when there are none.
Box FigureExtents();

// The elements of the figure whose reach may meet the box, in figure order
// (texts by their laid-out boxes, or all of them while the texts wait to be
// laid out again), and some others; false, with elements untouched, when the
// index does not hold the figure.
bool ElementsNear(const Drawing* dwg, const Group* figure, const Box& box, std::vector<DwgElement*>* elements);

// The bytes the index takes outside the store (the vectors' reserved room
// that was never used is left out: it takes no memory).
std::size_t MemoryBytes();

}  // namespace view_index
