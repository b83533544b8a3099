// Where the window half and the graphics half of the layer meet.
//
// Every window with a client area owns a Surface: a persistent image of that
// area. Device contexts draw into the image; the window half only copies it
// to the screen. Painting, erasing by drawing in white and inverting bands
// are therefore exact, and tests can read the pixels without a display.
//
// On a screen of more than one device pixel per pixel of the window (a
// device pixel ratio above 1), the image holds the area at device pixels.
// Everything the program sees stays in the window's pixels; only the
// graphics half maps them onto the device.
#pragma once

#include <QImage>
#include <QRect>
#include <cmath>

#include "platform/types.h"

namespace qtplat {

struct Surface {
  QImage image;        // the client area, QImage::Format_RGB32, never antialiased
  double ratio = 1.0;  // the image's pixels per pixel of the window, at least 1
  HWND window = 0;     // the window the surface belongs to
  QRect dirty;         // device pixels changed since the last copy to the screen
  QRect requested;     // area the widget was asked to repaint since its last paint, in its pixels
  QImage kept;         // the picture kept for moved frames (KeepPicture), sharing the image's pixels until they change
  QImage held;         // while not null, what the screen shows instead of the image
};

// The image's size for a client area of the size given, in the window's
// pixels, and back.
inline QSize DeviceSize(QSize size, double ratio) {
  return QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
}
inline QSize ClientSize(const Surface& surface) {
  const QSize pixels = surface.image.size();
  if (surface.ratio == 1.0) return pixels;
  return QSize(static_cast<int>(pixels.width() / surface.ratio), static_cast<int>(pixels.height() / surface.ratio));
}

// Window half: the surface of a window, or nullptr for a window without one.
Surface* SurfaceOf(HWND window);

// Graphics half: a device context that draws into the surface, in MM_TEXT
// with default objects. ownDC marks the DC of an own-DC class, which keeps
// its state (mapping, background mode, text alignment) between GetDC and
// ReleaseDC.
HDC CreateSurfaceDC(Surface* surface, bool ownDC);
void DeleteSurfaceDC(HDC dc);

// Graphics half: ends any painting in progress on the surface's image, so
// that the window half may copy it or replace it (on a resize).
void FlushSurface(Surface* surface);

}  // namespace qtplat
