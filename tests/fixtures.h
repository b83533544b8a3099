// Fixtures shared by the tests and the benchmarks: a temporary folder, a
// limit on the size of the files the process may write, and a plain window
// standing in for the program's main window.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/document.h"
#include "model/attributes.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "render/win_gdi.h"

namespace fixtures {

// A new empty folder /tmp/<prefix>_XXXXXX, removed with all it holds when
// the fixture goes. Path() is empty when the folder could not be made.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// While it lives, the process may not make a file longer than bytes: a
// write past that is short, as on a disk that fills up, and the signal such
// a write raises is ignored. Set() is false when the limit could not be set.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before_;
    small.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    if (set_) setrlimit(RLIMIT_FSIZE, &before_);
    if (oldHandler_ != SIG_ERR) std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Set() const { return set_; }

 private:
  struct rlimit before_ {};
  void (*oldHandler_)(int) = SIG_ERR;
  bool set_ = false;
};

// How OpenWindow makes its window beyond its class name and size.
struct WindowOptions {
  WNDPROC proc = DefWindowProc;
  HCURSOR cursor = 0;
  const char* title = "";
  int x = 0, y = 0;
};

// Registers a window class of the program's kind (a DC of its own, redrawn
// when resized) and opens a shown window of it; 0 when either fails.
inline HWND OpenWindow(const char* className, int width, int height, const WindowOptions& options = {}) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  wc.lpfnWndProc = options.proc;
  wc.hInstance = PlatformInstance();
  wc.hCursor = options.cursor;
  wc.lpszClassName = className;
  if (!RegisterClass(&wc)) return 0;
  HWND window = CreateWindow(className, options.title, WS_OVERLAPPEDWINDOW, options.x, options.y, width, height, 0, 0,
                             PlatformInstance(), nullptr);
  if (window) ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

// Sets the view's coordinate transform for the window's client area, which
// it returns.
inline RECT SetViewToClient(HWND window) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  SetCoordTrans(dc, client.right, client.bottom);
  ReleaseDC(window, dc);
  return client;
}

// A plain window as the program's main window (hMainWnd), with the view's
// coordinate transform set for its client area, which it returns.
inline RECT OpenMainWindow(const char* className, int width, int height) {
  hMainWnd = OpenWindow(className, width, height);
  testing_hook::PumpUntilIdle();
  if (!hMainWnd) return RECT{0, 0, 0, 0};
  return SetViewToClient(hMainWnd);
}

// The client pixel of the main window that the world point (x, y) lies on.
inline POINT WorldToClient(double x, double y) {
  WPtoLP(&x, &y);
  POINT p{static_cast<int>(x), static_cast<int>(y)};
  HDC dc = GetDC(hMainWnd);
  LPtoDP(dc, &p, 1);
  ReleaseDC(hMainWnd, dc);
  return p;
}

// Closes every window and forgets the main window and the drawing DC.
inline void CloseMainWindow() {
  testing_hook::ResetWindowing();
  hMainWnd = 0;
  hDrawDC = 0;
}

// The main window's surface row by row, width x height pixels from its top
// left corner, each read at its first device pixel (SurfacePixel).
inline std::vector<COLORREF> SurfacePixels(int width, int height) {
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(testing_hook::SurfacePixel(hMainWnd, x, y));
  return pixels;
}

// The whole client area row by row at every device pixel, to compare: on a
// screen of a pixel ratio above 1 there are more of them than pixels of the
// window.
inline std::vector<COLORREF> ClientPixels() {
  RECT client;
  GetClientRect(hMainWnd, &client);
  const double ratio = testing_hook::SurfacePixelRatio(hMainWnd);
  const int columns = static_cast<int>(std::ceil(client.right * ratio));
  const int rows = static_cast<int>(std::ceil(client.bottom * ratio));
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(std::max(rows, 0)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) pixels.push_back(testing_hook::SurfaceDevicePixel(hMainWnd, x, y));
  return pixels;
}

// Whether any device pixel of the main window's pixel (x, y) differs from
// the colour: a one-pixel line that crosses the pixel need not pass through
// its first device pixel.
inline bool ShowsOtherThan(int x, int y, COLORREF colour) {
  const double ratio = testing_hook::SurfacePixelRatio(hMainWnd);
  const int left = static_cast<int>(x * ratio), top = static_cast<int>(y * ratio);
  const int right = static_cast<int>(std::ceil((x + 1) * ratio)), bottom = static_cast<int>(std::ceil((y + 1) * ratio));
  for (int dy = top; dy < bottom; ++dy)
    for (int dx = left; dx < right; ++dx)
      if (testing_hook::SurfaceDevicePixel(hMainWnd, dx, dy) != colour) return true;
  return false;
}

// A view of the world, as SetWorldWindow takes it.
struct View {
  double x1, y1, x2, y2;
};
// A detail of about 1 % of the benchmarks' plan, in the middle.
constexpr View kMixDetail{4500.0, 4500.0, 5833.0, 5250.0};
// Running extents as after a redraw of most of that plan: the detail shows
// less than half of them, and every side of the drawing lies beyond them.
constexpr double kPresetExtents[4] = {100.0, 100.0, 9900.0, 9900.0};

inline std::vector<double> RunningExtents() { return {ExtXMin, ExtYMin, ExtXMax, ExtYMax}; }

// What a redraw left: the main window's pixels and the running extents.
struct Frame {
  std::vector<COLORREF> pixels;
  std::vector<double> extents;
  bool operator==(const Frame&) const = default;
};

// A redraw of the drawing in the main window at the view, from the preset
// extents.
inline Frame RedrawFromPresetExtents(const View& view, Drawing* dwg) {
  SetWorldWindow(view.x1, view.y1, view.x2, view.y2);
  ExtXMin = kPresetExtents[0];
  ExtYMin = kPresetExtents[1];
  ExtXMax = kPresetExtents[2];
  ExtYMax = kPresetExtents[3];
  ReDraw(hMainWnd, dwg);
  return {ClientPixels(), RunningExtents()};
}

}  // namespace fixtures
