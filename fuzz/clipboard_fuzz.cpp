// Transfer blocks on the clipboard as Edit > Paste takes them, from any
// program: the block is pasted into a drawing that holds an element and a
// font, then the paste is shown, undone and redone, the drawing selected
// whole and moved, the move undone, and the drawing saved: whatever a paste
// puts in must save and open again.
#include <cstring>
#include <string>

#include "clipboard/clip_brd.h"
#include "commands/document.h"
#include "commands/file_menu.h"
#include "fuzz/fuzz_program.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "platform/clipboard.h"
#include "platform/kernel.h"

namespace {

// The drawing the block is pasted into.
void StartDrawing() {
  SaveFlag = 0;
  DoMenuNew(hMainWnd, 0, 0, 0);
  drawing->AddLine(0, 0, 0, 0, 0, 0, 50, 50);
  LOGFONT font = {};
  std::strcpy(font.lfFaceName, "Liberation Sans");
  DwgAddFont(0, 120, &font);
}

bool PutOnClipboard(const unsigned char* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
  if (!block) return false;
  if (void* bytes = GlobalLock(block)) {
    if (size) std::memcpy(bytes, data, size);
    GlobalUnlock(block);
  }
  if (!OpenClipboard(hMainWnd)) {
    GlobalFree(block);
    return false;
  }
  const bool given = EmptyClipboard() && SetClipboardData(RegisterClipboardFormat("DRWT Vector Graphics"), block);
  CloseClipboard();
  if (!given) GlobalFree(block);
  return given;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  if (size == 0 || size > 0xFFFFFF) return 0;
  StartDrawing();
  if (!PutOnClipboard(data, size)) fuzz_program::Fail("the block did not go on the clipboard", "");
  ClipBToDrawing(hMainWnd, drawing, 10.0, 20.0);
  fuzz_program::Pump();
  drawing->Undo();
  drawing->Redo();
  fuzz_program::Pump();
  fuzz_program::TakeMessages();
  fuzz_program::EditAndSave(fuzz_program::Folder() + "/PASTED.DWG");
  return 0;
}
