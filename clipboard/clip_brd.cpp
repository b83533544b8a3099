// The clipboard operations: the transfer block of the selection goes to
// the clipboard in a global block, and comes back from a private copy.
#include "clipboard/clip_brd.h"

#include <cstring>

#include "clipboard/dwg_mem.h"
#include "model/drawing.h"
#include "platform/clipboard.h"
#include "platform/kernel.h"

namespace {

// The format number, 0 until it has been registered.
UINT ClipFormat = 0;

constexpr const char* FormatName = "DRWT Vector Graphics";

UINT Format() {
  if (ClipFormat == 0) ClipFormat = RegisterClipboardFormat(FormatName);
  return ClipFormat;
}

// The selection's block in a new global block; 0 when it cannot be made.
HGLOBAL SelectionBlock(Drawing* drawing, double x, double y) {
  const size_t size = SelectionBlockSize(drawing);
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (!block) return 0;
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  const int written = bytes && drawing->SelectionToMem(bytes, size, x, y);
  if (bytes) GlobalUnlock(block);
  if (written) return block;
  GlobalFree(block);
  return 0;
}

// Copies the clipboard's block of the format, which it keeps, into a new
// block of the caller's; 0 when there is none or it cannot be copied.
HGLOBAL CopyOfClipboardBlock(UINT format) {
  const HGLOBAL data = GetClipboardData(format);
  const DWORD size = data ? GlobalSize(data) : 0;
  if (size == 0) return 0;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!copy) return 0;
  const void* source = GlobalLock(data);
  void* target = source ? GlobalLock(copy) : nullptr;
  if (target) {
    std::memcpy(target, source, size);
    GlobalUnlock(copy);
  }
  if (source) GlobalUnlock(data);
  if (target) return copy;
  GlobalFree(copy);
  return 0;
}

}  // namespace

int SelectionToClipB(HWND window, Drawing* drawing, double x, double y) {
  const HGLOBAL block = SelectionBlock(drawing, x, y);
  if (!block) return 0;
  if (!OpenClipboard(window)) {
    GlobalFree(block);
    return 0;
  }
  const bool handedOver = EmptyClipboard() && Format() != 0 && SetClipboardData(ClipFormat, block) != 0;
  CloseClipboard();
  if (handedOver) return 1;
  GlobalFree(block);
  return 0;
}

// The clipboard is closed again before the drawing changes: the paste reads
// its own copy.
int ClipBToDrawing(HWND window, Drawing* drawing, double x, double y) {
  if (!OpenClipboard(window)) return 0;
  const HGLOBAL copy = Format() != 0 ? CopyOfClipboardBlock(ClipFormat) : 0;
  CloseClipboard();
  if (!copy) return 0;
  int result = 0;
  if (const auto* bytes = static_cast<const unsigned char*>(GlobalLock(copy))) {
    result = drawing->FromMem(bytes, GlobalSize(copy), x, y);
    GlobalUnlock(copy);
  }
  GlobalFree(copy);
  return result ? 1 : 0;
}

int ClipBAvail() { return Format() != 0 && IsClipboardFormatAvailable(ClipFormat) ? 1 : 0; }
