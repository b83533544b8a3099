// An element made from its fields outside the store, for the code that only
// reads or writes its record: the element lives on the stack and is gone
// when the call returns.
#pragma once

#include "model/drawing.h"

// Calls use(element) with an element of those fields and returns what it
// returns; 0 for a kind they do not describe.
template <class Use>
int WithElementOf(const ElementFields& s, Use use) {
  switch (s.type) {
    case TypeLine: {
      LineElem line(TypeLine, s.reserved, s.color, s.x, s.y, s.style, s.width, s.x2, s.y2);
      return use(line);
    }
    case TypeArc: {
      ArcElem arc(TypeArc, s.reserved, s.color, s.x, s.y, s.style, s.width, s.start, s.end, s.radius);
      return use(arc);
    }
    case TypeCircle: {
      CircleElem circle(TypeCircle, s.reserved, s.color, s.x, s.y, s.style, s.width, s.radius);
      return use(circle);
    }
    case TypePoint: {
      PointElem point(TypePoint, s.reserved, s.color, s.x, s.y, s.style, s.width);
      return use(point);
    }
    case TypeText: {
      TextElem text(TypeText, s.reserved, s.color, s.x, s.y, s.style, s.width, s.textAngle, s.textOrient, s.textJust,
                    s.text.c_str());
      return use(text);
    }
    default: return 0;
  }
}
