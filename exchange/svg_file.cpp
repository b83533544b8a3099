// SVG export through the plot: a page the size of the drawing's extents,
// made by the printing layer's "svg" driver, drawn by the plot itself.
#include "exchange/svg_file.h"

#include <cstdio>

#include "exchange/image_page.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/fileio.h"
#include "platform/gdi.h"
#include "render/print.h"

int SvgWrite(HWND window, const char* path, Drawing* dwg, double plotScale) {
  const ImagePage image = ImagePageOf(dwg, plotScale);
  char page[80];
  std::snprintf(page, sizeof page, "%.17gx%.17g", image.width, image.height);
  const HDC svg = CreateDC("svg", page, path, nullptr);
  if (!svg) {
    OkMessageBox(window, "The drawing is too large for an image at this plot scale: %s was not written.",
                 PathShownText(path).c_str());
    return 0;
  }
  if (DwgPlotAt(window, dwg, svg, image.x, image.y) != 0) {
    OkMessageBox(window, "Cannot write file %s to disk", PathShownText(path).c_str());
    return 0;
  }
  return 1;
}
