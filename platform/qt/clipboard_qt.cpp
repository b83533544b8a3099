// The clipboard over QClipboard: registered formats are MIME types, and the
// data set between EmptyClipboard and CloseClipboard goes to the desktop in
// one QMimeData. On X11 the desktop asks this process for the data while
// it runs, so another program can paste it as long as this one lives.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/kernel.h"

namespace {

constexpr UINT FirstRegisteredFormat = 0xC000;

std::vector<std::string> formatNames;  // format FirstRegisteredFormat + i

struct OpenState {
  bool open = false;
  bool emptied = false;                // the opener owns what is set now
  std::unique_ptr<QMimeData> pending;  // goes to the desktop on close
  std::vector<HGLOBAL> blocks;         // the clipboard's blocks, freed on close
};
OpenState state;

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The MIME type of a registered format; empty for any other number.
QString MimeOf(UINT format) {
  if (format < FirstRegisteredFormat || format - FirstRegisteredFormat >= formatNames.size()) return {};
  std::string mime = "application/x-";
  for (char c : formatNames[format - FirstRegisteredFormat])
    mime += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return QString::fromUtf8(mime.c_str());
}

QClipboard* DesktopClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

// What the clipboard shows now: the data being set while it is owned and
// open, else the desktop's.
const QMimeData* CurrentData() {
  if (state.open && state.emptied) return state.pending.get();
  QClipboard* clipboard = DesktopClipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

void FreeBlocks() {
  for (HGLOBAL block : state.blocks) GlobalFree(block);
  state.blocks.clear();
}

}  // namespace

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  for (size_t i = 0; i < formatNames.size(); ++i)
    if (SameName(formatNames[i], name)) return FirstRegisteredFormat + static_cast<UINT>(i);
  if (formatNames.size() >= 0x10000 - FirstRegisteredFormat) return 0;
  formatNames.emplace_back(name);
  return FirstRegisteredFormat + static_cast<UINT>(formatNames.size() - 1);
}

BOOL OpenClipboard(HWND) {
  if (state.open || !DesktopClipboard()) return FALSE;
  state.open = true;
  state.emptied = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!state.open) return FALSE;
  FreeBlocks();
  state.pending = std::make_unique<QMimeData>();
  state.emptied = true;
  return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  const QString mime = MimeOf(format);
  if (!state.open || !state.emptied || mime.isEmpty()) return 0;
  const void* bytes = GlobalLock(data);
  if (!bytes) return 0;
  const DWORD size = GlobalSize(data);
  state.pending->setData(mime, QByteArray(static_cast<const char*>(bytes), static_cast<qsizetype>(size)));
  GlobalUnlock(data);
  state.blocks.push_back(data);
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  const QString mime = MimeOf(format);
  const QMimeData* current = state.open ? CurrentData() : nullptr;
  if (mime.isEmpty() || !current || !current->hasFormat(mime)) return 0;
  const QByteArray bytes = current->data(mime);
  if (bytes.isEmpty() || static_cast<unsigned long long>(bytes.size()) > 0xFFFFFFFFull) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  void* target = block ? GlobalLock(block) : nullptr;
  if (!target) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(target, bytes.constData(), static_cast<size_t>(bytes.size()));
  GlobalUnlock(block);
  state.blocks.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  const QString mime = MimeOf(format);
  const QMimeData* current = CurrentData();
  return !mime.isEmpty() && current && current->hasFormat(mime) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
  if (!state.open) return FALSE;
  // The clipboard keeps its own copy of the bytes; its blocks go now.
  FreeBlocks();
  if (state.emptied) DesktopClipboard()->setMimeData(state.pending.release());
  state = OpenState{};
  return TRUE;
}
