// Device contexts, their mapping and state, and the object table.
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/qt/gdi_internal.h"
#include "platform/qt/raster_bands.h"

namespace qtplat {
namespace {

// Keeps two handle tables, one for pens, brushes and fonts and one for device contexts, and
// carries out the calls that change a context's state. An object's handle is its index in a
// vector; on selection a context stores the handle together with a copy of the object's data, and
// the drawing code reads pens and brushes from that copy. Contexts on the same surface share one
// painter, which is ended before pixels are written directly. A change of mapping mode, origin or
// extent first settles the pending dash phase, then derives scale and origin afresh in image
// pixels.
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

// The font starts zeroed and the copy stops one short of the array, so even a name that fills it
// stays terminated.
LOGFONT StockLogFont(int height, int weight, const char* face) {
  LOGFONT font{};
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWeight = static_cast<int16_t>(weight);
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// The object table, made with the stock objects in place before anything
// can ask for them, so that the calls that run for every element reach it
// without a check.
struct Tables {
  std::vector<GdiObject> objects = std::vector<GdiObject>(1);  // handle 0 is never valid
  std::vector<HGDIOBJ> freeObjects;
  std::array<HGDIOBJ, kStockCount> stock{};  // indexed like GetStockObject; 0 where there is none

  Tables() {
    auto brush = [&](int index, bool hollow, COLORREF color) {
      stock[index] = Add(GdiObject{ObjectKind::Brush, true, {}, {hollow, color}, {}});
    };
    auto pen = [&](int index, int style, COLORREF color) {
      stock[index] = Add(GdiObject{ObjectKind::Pen, true, {style, 0, color}, {}, {}});
    };
    auto font = [&](int index, const LOGFONT& logfont) {
      stock[index] = Add(GdiObject{ObjectKind::Font, true, {}, {}, {logfont, true}});
    };
    brush(WHITE_BRUSH, false, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, false, RGB(192, 192, 192));
    brush(GRAY_BRUSH, false, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, false, RGB(64, 64, 64));
    brush(BLACK_BRUSH, false, RGB(0, 0, 0));
    brush(NULL_BRUSH, true, 0);
    pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    pen(NULL_PEN, PS_NULL, 0);
    font(SYSTEM_FONT, StockLogFont(16, FW_BOLD, "Liberation Sans"));
    font(SYSTEM_FIXED_FONT, StockLogFont(16, FW_NORMAL, "Liberation Mono"));
  }

  // The handle freed last is given out first; the vector grows only when none is free. Growth can
  // move the objects, so a pointer from ObjectOf must not be kept across a call that adds one.
  HGDIOBJ Add(GdiObject object) {
    // A font gets a new serial even when it takes over a freed handle, so the serial tells apart
    // two fonts that had the same handle in turn.
    if (object.kind == ObjectKind::Font) object.font.serial = ++fontSerial;
    if (!freeObjects.empty()) {
      HGDIOBJ handle = freeObjects.back();
      freeObjects.pop_back();
      objects[handle] = object;
      return handle;
    }
    objects.push_back(object);
    return static_cast<HGDIOBJ>(objects.size() - 1);
  }
  uint64_t fontSerial = 0;
};
Tables tables;

// Held by pointer, so that a painter stays where it is when the map grows: each DC made for a
// surface keeps a raw pointer to it.
std::unordered_map<Surface*, std::unique_ptr<SurfacePainter>>& Painters() {
  static std::unordered_map<Surface*, std::unique_ptr<SurfacePainter>> painters;
  return painters;
}

// Every mapping set, even the same again, is told apart from the others.
void UpdateScale(DeviceContext& dc) {
  dc.mappingSerial = DeviceContext::NextMappingSerial();
  if (dc.mapMode == MM_ANISOTROPIC) {
    // The cast keeps the division from being an integer one. With a window extent of 1000, a
    // viewport extent of 500 and a ratio of 2, a logical unit is 500 / 1000 * 2 = 1 image pixel.
    dc.scaleX = static_cast<double>(dc.viewportExtX) / dc.windowExtX * dc.ratio;
    dc.scaleY = static_cast<double>(dc.viewportExtY) / dc.windowExtY * dc.ratio;
  } else {
    dc.scaleX = dc.scaleY = dc.ratio;
  }
  dc.originX = dc.viewportOrgX * dc.ratio;
  dc.originY = dc.viewportOrgY * dc.ratio;
}

// Each value keeps its low 16 bits, x in the low word: (-1, 2) packs to 0x0002FFFF.
DWORD PackPair(int x, int y) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))); }

DWORD SetPair(HDC handle, int x, int y, int DeviceContext::*px, int DeviceContext::*py, bool extent) {
  DeviceContext* dc = DcOf(handle);
  // A zero extent is refused because UpdateScale divides by the window's and DPtoLP by the scale
  // made from both. The 0 returned then looks the same as a previous pair of (0, 0).
  if (!dc || (extent && (x == 0 || y == 0))) return 0;
  DWORD previous = PackPair(dc->*px, dc->*py);
  // A pending line is kept in logical coordinates, so its length in pixels has to be worked out
  // under the old mapping, before the fields change.
  ResolveDashPhase(*dc);
  dc->*px = x;
  dc->*py = y;
  UpdateScale(*dc);
  return previous;
}

// Sets one field of a DC's state and returns the value it replaces; 0 for
// an unknown DC or a value the call refuses.
template <class T>
T Exchange(HDC handle, T DeviceContext::*field, T value, bool accepted = true) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !accepted) return 0;
  T previous = dc->*field;
  dc->*field = value;
  return previous;
}

template <class T>
T Current(HDC handle, T DeviceContext::*field) {
  DeviceContext* dc = DcOf(handle);
  return dc ? dc->*field : 0;
}

// The clamp keeps the result within an int: 3e9 becomes 2000000000. Halves go away from zero, so
// 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double value) { return static_cast<int>(std::lround(std::clamp(value, -2.0e9, 2.0e9))); }

}  // namespace

// A deleted object has the kind Free, so asking for a pen, brush or font by its old handle gives
// null until the handle is reused.
GdiObject* ObjectOf(HGDIOBJ handle, ObjectKind kind) {
  auto& objects = tables.objects;
  if (handle == 0 || handle >= objects.size() || objects[handle].kind != kind) return nullptr;
  return &objects[handle];
}

// A DC's handle is its index here plus kFirstDc, so entries must not be moved; a deleted DC leaves
// an empty slot for AddDC to fill.
std::vector<std::unique_ptr<DeviceContext>> dcTable;

QColor ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

void EndPainting(DeviceContext& dc) {
  // Recorded drawing has to finish before the painter is ended and the caller goes on to the
  // pixels. ActivePainter begins the painter again when it is next needed.
  WaitForSurface(dc.surface);
  if (dc.painter->painter.isActive()) dc.painter->painter.end();
}

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  const auto& stock = tables.stock;
  dc->pen = stock[BLACK_PEN];
  dc->penData = ObjectOf(dc->pen, ObjectKind::Pen)->pen;
  dc->brush = stock[WHITE_BRUSH];
  dc->brushData = ObjectOf(dc->brush, ObjectKind::Brush)->brush;
  dc->font = stock[SYSTEM_FONT];
  dc->fontData = ObjectOf(dc->font, ObjectKind::Font)->font;

  auto& dcs = dcTable;
  for (size_t i = 0; i < dcs.size(); ++i) {
    if (!dcs[i]) {
      dcs[i] = std::move(dc);
      return static_cast<HDC>(kFirstDc + i);
    }
  }
  dcs.push_back(std::move(dc));
  return static_cast<HDC>(kFirstDc + dcs.size() - 1);
}

HDC CreateSurfaceDC(Surface* surface, bool ownDC) {
  if (!surface) return 0;
  auto& slot = Painters()[surface];
  if (!slot) slot = std::make_unique<SurfacePainter>();
  auto dc = std::make_unique<DeviceContext>();
  dc->surface = surface;
  dc->painter = slot.get();
  dc->ownDC = ownDC;
  dc->ratio = surface->ratio;
  dc->step = std::max(1, ToPixel(surface->ratio));
  // Needs the ratio set above, as scale and origin are multiples of it.
  UpdateScale(*dc);
  return AddDC(std::move(dc));
}

void DeleteSurfaceDC(HDC handle) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return;
  // ActivePainter knows the owner by its address. Left in place, the pointer would dangle, and a
  // new DC allocated there would pass for the old one and inherit its applied pen and brush.
  if (dc->painter->owner == dc) dc->painter->owner = nullptr;
  dcTable[handle - kFirstDc].reset();
}

void FlushSurface(Surface* surface) {
  WaitForSurface(surface);
  auto& painters = Painters();
  auto found = painters.find(surface);
  // Looked up with find, so flushing a surface that never had a DC adds no entry.
  if (found != painters.end() && found->second->painter.isActive()) found->second->painter.end();
}

}  // namespace qtplat

using namespace qtplat;

int GetDeviceCaps(HDC handle, int index) {
  DeviceContext* dc = DcOf(handle);
  if (!dc) return 0;
  // Has to come before the image is read, since a printer's DC has no surface.
  if (dc->print) return PrintDeviceCaps(*dc, index);
  const QImage& image = dc->surface->image;
  // For example, 3780 dots per metre * 0.0254 = 96.012, which rounds to 96; an image without a
  // resolution counts as 96 too.
  auto perInch = [](int dotsPerMeter) { return dotsPerMeter > 0 ? RoundToInt(dotsPerMeter * 0.0254) : 96; };
  switch (index) {
    case HORZRES: return ClientSize(*dc->surface).width();
    case VERTRES: return ClientSize(*dc->surface).height();
    case LOGPIXELSX: return perInch(image.dotsPerMeterX());
    case LOGPIXELSY: return perInch(image.dotsPerMeterY());
    default: return 0;
  }
}

int SetMapMode(HDC handle, int mode) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
  int previous = dc->mapMode;
  ResolveDashPhase(*dc);
  dc->mapMode = mode;
  UpdateScale(*dc);
  return previous;
}

int GetMapMode(HDC dc) { return Current(dc, &DeviceContext::mapMode); }

DWORD SetWindowOrg(HDC dc, int x, int y) {
  return SetPair(dc, x, y, &DeviceContext::windowOrgX, &DeviceContext::windowOrgY, false);
}
DWORD SetWindowExt(HDC dc, int x, int y) {
  return SetPair(dc, x, y, &DeviceContext::windowExtX, &DeviceContext::windowExtY, true);
}
DWORD SetViewportOrg(HDC dc, int x, int y) {
  return SetPair(dc, x, y, &DeviceContext::viewportOrgX, &DeviceContext::viewportOrgY, false);
}
DWORD SetViewportExt(HDC dc, int x, int y) {
  return SetPair(dc, x, y, &DeviceContext::viewportExtX, &DeviceContext::viewportExtY, true);
}

BOOL LPtoDP(HDC handle, POINT* points, int count) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !points) return FALSE;
  for (int i = 0; i < count; ++i) {
    // DeviceX gives image pixels; dividing by the ratio turns them into the window's pixels, which
    // callers see as device units.
    points[i].x = RoundToInt(DeviceX(*dc, points[i].x) / dc->ratio);
    points[i].y = RoundToInt(DeviceY(*dc, points[i].y) / dc->ratio);
  }
  return TRUE;
}

BOOL DPtoLP(HDC handle, POINT* points, int count) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !points) return FALSE;
  for (int i = 0; i < count; ++i) {
    // The mapping run backwards. In MM_TEXT with a ratio of 2, a viewport origin of 10 and a
    // window origin of 0, point 15 gives (30 - 20) / 2 = 5.
    points[i].x = RoundToInt((points[i].x * dc->ratio - dc->originX) / dc->scaleX + dc->windowOrgX);
    points[i].y = RoundToInt((points[i].y * dc->ratio - dc->originY) / dc->scaleY + dc->windowOrgY);
  }
  return TRUE;
}

BOOL GetSurfaceBox(HDC handle, double* left, double* low, double* right, double* high) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !dc->surface) return FALSE;  // a printer's page has no surface
  const QImage& image = dc->surface->image;
  auto logicalX = [&](double x) { return (x - dc->originX) / dc->scaleX + dc->windowOrgX; };
  auto logicalY = [&](double y) { return (y - dc->originY) / dc->scaleY + dc->windowOrgY; };
  // A negative extent turns an axis round, so the image's far edge may have the smaller logical
  // value; hence the sorting below. With a scale of -1 and an origin of 600, rows 0 and 600 map to
  // 600 and 0.
  const double x0 = logicalX(0), x1 = logicalX(image.width());
  const double y0 = logicalY(0), y1 = logicalY(image.height());
  *left = std::min(x0, x1);
  *right = std::max(x0, x1);
  *low = std::min(y0, y1);
  *high = std::max(y0, y1);
  return TRUE;
}

HGDIOBJ GetStockObject(int index) { return index >= 0 && index < kStockCount ? tables.stock[index] : 0; }

HPEN CreatePen(int style, int width, COLORREF color) {
  // An unknown style becomes solid rather than failing, and a negative width becomes 0.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  return tables.Add(GdiObject{ObjectKind::Pen, false, {style, std::max(width, 0), color}, {}, {}});
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return tables.Add(GdiObject{ObjectKind::Brush, false, {}, {false, color}, {}});
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  GdiObject object{ObjectKind::Font, false, {}, {}, {*font, false}};
  // The caller's name may fill the array without a terminator, so the last character is given up
  // for one.
  object.font.logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return tables.Add(object);
}

// Pens come first: a walk of a figure selects one for most elements.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext* dc = DcOf(handle);
  const auto& objects = tables.objects;
  if (!dc || object == 0 || object >= objects.size()) return 0;
  const GdiObject& selected = objects[object];
  HGDIOBJ previous = 0;
  if (selected.kind == ObjectKind::Pen) [[likely]] {
    previous = dc->pen;
    dc->pen = object;
    // Copied, not referred to: deleting the pen or reusing its handle leaves this DC drawing as
    // before until another is selected.
    dc->penData = selected.pen;
    return previous;
  }
  switch (selected.kind) {
    case ObjectKind::Brush:
      previous = dc->brush;
      dc->brush = object;
      dc->brushData = selected.brush;
      break;
    case ObjectKind::Font:
      previous = dc->font;
      dc->font = object;
      dc->fontData = selected.font;
      break;
    case ObjectKind::Pen:
    // A deleted object changes nothing, and the call returns 0.
    case ObjectKind::Free: break;
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& objects = tables.objects;
  // Refusing an object already free also keeps its handle from entering the free list twice, which
  // would give two later objects the same handle.
  if (object == 0 || object >= objects.size() || objects[object].kind == ObjectKind::Free) return FALSE;
  // Reported as deleted but kept, since stock handles are shared by all DCs and new ones start
  // with them.
  if (objects[object].stock) return TRUE;
  objects[object].kind = ObjectKind::Free;
  tables.freeObjects.push_back(object);
  return TRUE;
}

BOOL SetDeferredDrawing(HDC handle, BOOL deferred) {
  DeviceContext* dc = DcOf(handle);
  if (!dc || !dc->surface) return FALSE;
  return deferred ? BeginDeferred(*dc) : EndDeferred(dc->surface);
}

int SetROP2(HDC dc, int mode) {
  // Other modes are refused and leave the DC as it was; the drawing code tells just these three
  // apart.
  return Exchange(dc, &DeviceContext::rop, mode, mode == R2_COPYPEN || mode == R2_XORPEN || mode == R2_NOTXORPEN);
}
int GetROP2(HDC dc) { return Current(dc, &DeviceContext::rop); }

// The top byte is dropped, so the value handed back later holds the three colour bytes alone.
COLORREF SetTextColor(HDC dc, COLORREF color) { return Exchange(dc, &DeviceContext::textColor, color & 0x00FFFFFF); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return Exchange(dc, &DeviceContext::bkColor, color & 0x00FFFFFF); }

int SetBkMode(HDC dc, int mode) {
  return Exchange(dc, &DeviceContext::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE);
}
int GetBkMode(HDC dc) { return Current(dc, &DeviceContext::bkMode); }

UINT SetTextAlign(HDC dc, UINT flags) { return Exchange(dc, &DeviceContext::textAlign, flags); }
UINT GetTextAlign(HDC dc) { return Current(dc, &DeviceContext::textAlign); }
