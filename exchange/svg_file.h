// SVG export: the drawing as the plot draws it, onto one page the size of
// the drawing's extents at the plot scale.
#pragma once

#include "platform/types.h"

class Drawing;

// Writes the figure "MAIN" as an SVG image at path, plotScale drawing units
// to the inch; 1 when written, 0 after telling the user.
int SvgWrite(HWND window, const char* path, Drawing* drawing, double plotScale);
