// The page that an image of the drawing is plotted onto: the box round what
// the main figure draws, with a margin, at the plot scale.
#pragma once

class Drawing;

struct ImagePage {
  double x = 0, y = 0;           // the bottom-left corner, in drawing units
  double right = 0, top = 0;     // the top-right corner
  double width = 0, height = 0;  // the size in plot inches
};

// The box round what the figure "MAIN" draws on paper at plotScale (hidden
// and not plotted layers left out), in drawing units; false when nothing is
// drawn.
bool DrawnExtents(Drawing* drawing, double plotScale, double* x1, double* y1, double* x2, double* y2);

// The page of the figure "MAIN" at plotScale drawing units to the inch; the
// drawing's stored window when nothing is drawn. The margin is a fiftieth of
// the longer side, and leastMargin drawing units at least: an image's two
// pixels, so that what lies on the extents' bottom edge stays on the image
// when its place is cut to whole pixels.
ImagePage ImagePageOf(Drawing* drawing, double plotScale, double leastMargin = 0.0);
