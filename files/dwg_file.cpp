// Placeholder until the file module lands: records write and read nothing.
#include "model/drawing.h"

int DwgElement::Write() { return 1; }
int DwgElement::Read() { return 1; }
int LineElem::Write() { return 1; }
int LineElem::Read() { return 1; }
int ArcElem::Write() { return 1; }
int ArcElem::Read() { return 1; }
int CircleElem::Write() { return 1; }
int CircleElem::Read() { return 1; }
int TextElem::Write() { return 1; }
int TextElem::Read() { return 1; }
int PointElem::Write() { return 1; }
int PointElem::Read() { return 1; }
int LineTable::Write() { return 1; }
int LineTable::Read() { return 1; }
int FontTable::Write() { return 1; }
int FontTable::Read() { return 1; }
