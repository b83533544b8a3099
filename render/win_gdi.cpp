// Placeholder until the rendering module lands: elements draw nothing.
#include "render/win_gdi.h"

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

HDC hDrawDC = 0;
void SetCoordTrans(HDC, int, int) {}
void SetWorldWindow(double, double, double, double) {}
void GetWorldWindow(double* a, double* b, double* c, double* d) { *a = *b = *c = *d = 0.0; }
void WPtoLP(double*, double*) {}
void LPtoWP(double*, double*) {}
void WDtoLD(double*) {}
void LDtoWD(double*) {}
void UpdateExtents(double, double) {}
int ZoomPrevAvail() { return 0; }
void ReDraw(HWND, Drawing*) {}
void DrawElement(Drawing*, DwgElement*) {}
