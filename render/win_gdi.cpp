// Placeholder until the rendering module lands: elements draw nothing.
#include "model/drawing.h"

void LineElem::Draw(Drawing*) {}
void LineElem::Erase(Drawing*) {}
void ArcElem::Draw(Drawing*) {}
void ArcElem::Erase(Drawing*) {}
void CircleElem::Draw(Drawing*) {}
void CircleElem::Erase(Drawing*) {}
void PointElem::Draw(Drawing*) {}
void PointElem::Erase(Drawing*) {}
void TextElem::Draw(Drawing*) {}
void TextElem::Erase(Drawing*) {}
int TextElem::Select(Drawing*, Location*, Location*) { return 0; }
int TextElem::Extents(HDC, Location*, Location*, Location*, Location*) { return 0; }
