/*
 * Holds the one Aids; switching a mode off leaves the other alone.
 */
#include "model/drawing_aids.h"

DrawingAids Aids;

void SetOrtho(bool on) {
  Aids.ortho = on;
  if (on) Aids.polar = false;
}

void SetPolar(bool on) {
  Aids.polar = on;
  if (on) Aids.ortho = false;
}
