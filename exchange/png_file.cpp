// PNG export through the plot: a page the size of the drawing's extents,
// made by the printing layer's "png" driver, drawn by the plot itself.
#include "exchange/png_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "exchange/image_page.h"
#include "model/attributes.h"
#include "platform/fileio.h"
#include "platform/gdi.h"
#include "render/print.h"

namespace {

// The resolution of a thumbnail's page: at 72 dots to the inch a page of
// whole points is as many dots, so the image is exactly the size asked for.
constexpr int ThumbnailDpi = 72;

// The "png" driver's DC for a page of the size given in plot inches at
// dotsPerInch; 0 after telling the user.
HDC OpenPng(HWND window, const char* path, double width, double height, int dotsPerInch) {
  char page[96];
  std::snprintf(page, sizeof page, "%.17gx%.17g@%d", width, height, dotsPerInch);
  const HDC png = CreateDC("png", page, path, nullptr);
  if (!png) OkMessageBox(window, "Cannot create file %s", PathShownText(path).c_str());
  return png;
}

int Plotted(HWND window, const char* path, int failed) {
  if (failed) OkMessageBox(window, "Cannot write file %s to disk", PathShownText(path).c_str());
  return failed ? 0 : 1;
}

// Two pixels, in drawing units, of an image that shows so many of them on
// the longer side of the page.
double TwoPixels(const ImagePage& page, double pixels) {
  return 2 * std::max(page.right - page.x, page.top - page.y) / pixels;
}

}  // namespace

int PngWrite(HWND window, const char* path, Drawing* dwg, double plotScale, int dotsPerInch) {
  const ImagePage image = ImagePageOf(dwg, plotScale, dotsPerInch > 0 ? 2 * plotScale / dotsPerInch : 0.0);
  if (!(dotsPerInch > 0 && image.width * dotsPerInch <= MostImagePixels &&
        image.height * dotsPerInch <= MostImagePixels)) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "At %d dots per inch the image is more than %d pixels a side: %%s was not written.", dotsPerInch,
                  MostImagePixels);
    OkMessageBox(window, message, PathShownText(path).c_str());
    return 0;
  }
  const HDC png = OpenPng(window, path, image.width, image.height, dotsPerInch);
  if (!png) return 0;
  return Plotted(window, path, DwgPlotAt(window, dwg, png, image.x, image.y));
}

int PngThumbnail(HWND window, const char* path, Drawing* dwg, double plotScale, int size) {
  const ImagePage image = ImagePageOf(dwg, plotScale, TwoPixels(ImagePageOf(dwg, plotScale), size));
  const double longer = std::max(image.width, image.height);
  if (!(size > 0 && size <= MostImagePixels && longer > 0 && std::isfinite(longer))) {
    OkMessageBox(window, "Cannot create file %s", PathShownText(path).c_str());
    return 0;
  }
  // The shorter side in whole pixels, at least one.
  const double shorter = std::max(1.0, std::round(size * std::min(image.width, image.height) / longer));
  const double across = image.width >= image.height ? size : shorter;
  const double up = image.width >= image.height ? shorter : size;
  const HDC png = OpenPng(window, path, across / ThumbnailDpi, up / ThumbnailDpi, ThumbnailDpi);
  if (!png) return 0;
  return Plotted(window, path, DwgPlotFitted(window, dwg, png, image.x, image.y, image.right, image.top));
}
