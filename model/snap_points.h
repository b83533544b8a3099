// The snap points drawable elements offer, for the running object snaps:
// each element's own points (ends, midpoints, centres, quadrants, feet of
// perpendiculars, tangent points, the nearest point, nodes and insertion
// points) and the crossings of two elements. Every point is computed exactly
// from the element's doubles.
#pragma once

#include <vector>

#include "geometry/cad_math.h"
#include "model/drawing_aids.h"

class DwgElement;

struct SnapCandidate {
  Location at;
  SnapKind kind;
};

// Adds the points of the kinds (SnapBit) that the element offers near
// pointer. Perpendicular and tangent points are taken from from, and only
// when it is given. Intersections are not the element's alone: see below.
void AddElementSnaps(const DwgElement* element, unsigned kinds, const Location& pointer, const Location* from,
                     std::vector<SnapCandidate>* out);
// Adds the points where the two elements cross (lines, arcs and circles).
void AddIntersections(const DwgElement* a, const DwgElement* b, std::vector<SnapCandidate>* out);
// Whether the element can cross another (a line, an arc or a circle).
bool Crossable(const DwgElement* element);
