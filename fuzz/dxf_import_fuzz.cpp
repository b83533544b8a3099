// DXF files as File > Import takes them. A file that imports is then shown,
// selected whole, moved, the move undone, and saved; exported back to DXF,
// and the export imported again: whatever an import makes must save, and
// must export as a DXF that imports.
#include <string>

#include "commands/document.h"
#include "commands/file_menu.h"
#include "fuzz/fuzz_program.h"
#include "model/attributes.h"
#include "model/drawing.h"

namespace {

void StartNewDrawing() {
  SaveFlag = 0;
  DoMenuNew(hMainWnd, 0, 0, 0);
  fuzz_program::Pump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const std::string path = fuzz_program::PutFile("IN.DXF", data, size);
  StartNewDrawing();
  const int imported = DxfImportFile(hMainWnd, path.c_str());
  fuzz_program::Pump();
  fuzz_program::TakeMessages();
  if (imported) {
    fuzz_program::EditAndSave(fuzz_program::Folder() + "/OUT.DWG");
    const std::string exported = fuzz_program::Folder() + "/OUT.DXF";
    if (!ExportFile(hMainWnd, exported.c_str())) fuzz_program::Fail("an imported drawing did not export", "");
    StartNewDrawing();
    if (!DxfImportFile(hMainWnd, exported.c_str()))
      fuzz_program::Fail("the export of an imported drawing did not import", "");
    fuzz_program::Pump();
    fuzz_program::TakeMessages();
  }
  StartNewDrawing();
  return 0;
}
