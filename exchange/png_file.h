// PNG export and thumbnails: the drawing as the plot draws it, without
// anti-aliasing, onto an image of the drawing's extents.
#pragma once

#include "platform/types.h"

class Drawing;

// The most pixels an image has a side.
constexpr int MostImagePixels = 20000;
// The resolution of File > Export's images, and of --export's unless it
// says another.
constexpr int DefaultImageDpi = 150;

// Writes the figure "MAIN" as a PNG image at path, plotScale drawing units
// and dotsPerInch pixels to the inch; 1 when written, 0 after telling the
// user (an image larger than MostImagePixels a side is refused).
int PngWrite(HWND window, const char* path, Drawing* drawing, double plotScale, int dotsPerInch);

// Writes the same picture fitted into size pixels on its longer side, as a
// file manager's preview; 1 when written, 0 after telling the user.
int PngThumbnail(HWND window, const char* path, Drawing* drawing, double plotScale, int size);
