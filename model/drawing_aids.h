// The aids to precise pointing that the user sets: running object snaps,
// ortho, polar tracking and the grid. The point input (input/), the grid's
// drawing (render/) and the status panel read them; the Options commands set
// them and keep them in the profile.
#pragma once

// The kinds of snap point, in the order that breaks ties between candidates
// equally near the pointer.
enum SnapKind : int {
  SnapKindEnd,
  SnapKindMid,
  SnapKindCentre,
  SnapKindQuadrant,
  SnapKindIntersection,
  SnapKindPerpendicular,
  SnapKindTangent,
  SnapKindNearest,
  SnapKindNode,
  SnapKindInsertion,
  SnapKindCount,
};
constexpr unsigned SnapBit(SnapKind kind) { return 1u << kind; }
constexpr unsigned AllSnapKinds = (1u << SnapKindCount) - 1u;

// The aperture in pixels and the polar increments (degrees) the user may set.
constexpr int MinSnapAperture = 2, MaxSnapAperture = 50;
constexpr int PolarIncrements[] = {15, 30, 45, 90};
// The grid spacings the user may set, in world units.
constexpr double MinGridSpacing = 1e-6, MaxGridSpacing = 1e9;

struct DrawingAids {
  unsigned runningSnaps = 0;          // SnapBit of each kind chosen
  bool snapsOn = true;                // F3: the chosen kinds are in force
  int aperture = 10;                  // pixels from the pointer
  bool ortho = false;                 // F8
  bool polar = false;                 // F10
  int polarIncrement = 45;            // degrees
  bool gridShown = false;             // F7
  bool gridSnap = false;              // F9
  double gridX = 10.0, gridY = 10.0;  // spacing in world units, origin 0,0

  // The kinds in force for a clicked point.
  unsigned SnapsInForce() const { return snapsOn ? runningSnaps : 0u; }
};
extern DrawingAids Aids;

// Turns ortho or polar on, the other off (they exclude each other), or off.
void SetOrtho(bool on);
void SetPolar(bool on);
