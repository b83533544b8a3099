// Where a pointed point lands: the running object snaps (and the one snap a
// keyword asks for), the seed's element snap, ortho, polar tracking and the
// grid, in that order of precedence. Every point it gives is computed from
// the elements' doubles, never from a pixel position.
#pragma once

#include "geometry/cad_math.h"
#include "model/drawing_aids.h"
#include "model/snap_points.h"

class Drawing;

// What placed a point.
enum class PointAid { None, Snap, Ortho, Polar, Grid };

struct AidedPoint {
  Location at;
  PointAid aid = PointAid::None;
  SnapKind kind = SnapKindEnd;    // for PointAid::Snap
  double rayX = 0.0, rayY = 0.0;  // for Ortho and Polar: the ray's unit direction
  double rayDegrees = 0.0;        // and its angle
};

// The snap a keyword (END, MID, ...) asks for the next point; SnapKindCount
// when none. It stands in for the running snaps for one point.
extern SnapKind OneShotSnap;
// The kind a snap keyword names (any letter case); false for another word.
bool SnapKeyword(const char* word, SnapKind* kind);
// The keyword of a kind ("END" ...).
const char* SnapKeywordOf(SnapKind kind);

// The candidate of the kinds nearest pointer within aperture (world units)
// among the current figure's elements, ties going to the kind listed first;
// perpendicular and tangent points are taken from from when it is given.
bool NearestSnap(Drawing* dwg, unsigned kinds, const Location& pointer, double aperture, const Location* from,
                 SnapCandidate* found);

// Where the pointer at pointer (world) lands. seedMode is the element snap
// in force (SnapNone for none); base is the point a band runs from, for
// ortho and polar (null when none). The running snaps' aperture is the
// user's, in pixels of the current view. A click asks the drawing's
// ElemSnap itself; a move finds the same point through the view index, and
// only while running snaps are in force too (alone, the element snap moves
// neither the band nor shows a marker).
enum class AidUse { Click, Move };
AidedPoint AidPoint(Drawing* dwg, int seedMode, const Location& pointer, const Location* base,
                    AidUse use = AidUse::Click);
// A click has used the point: the keyword's snap is spent.
void PointTaken();

// The grid point nearest (x, y): exact multiples of the spacing.
Location NearestGridPoint(double x, double y);

// The ray a band is held on (ortho or polar) while the pointer moves: a
// distance typed alone goes along it. Cleared when the band is not held.
void HoldRay(const Location& base, double dx, double dy);
void ReleaseRay();
bool HeldRay(const Location& base, double* dx, double* dy);
