// The view window and coordinate transform, and drawing elements.
#pragma once

#include "platform/types.h"

class Drawing;
class DwgElement;

// The device context every element's Draw and Erase paints into.
extern HDC hDrawDC;

void SetCoordTrans(HDC dc, int width, int height);
void SetWorldWindow(double x1, double y1, double x2, double y2);
void GetWorldWindow(double* xmin, double* ymin, double* xmax, double* ymax);
void WPtoLP(double* x, double* y);
void LPtoWP(double* x, double* y);
void WDtoLD(double* d);
void LDtoWD(double* d);
void UpdateExtents(double x, double y);
int ZoomPrevAvail();

void ReDraw(HWND window, Drawing* drawing);
void DrawElement(Drawing* drawing, DwgElement* element);
