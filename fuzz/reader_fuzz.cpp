// Drawing files as File > Open takes them. A file that opens is then shown,
// selected whole, moved, the move undone, and saved: a drawing that opens
// must also save and open again.
#include <cstring>
#include <string>

#include "commands/document.h"
#include "commands/file_menu.h"
#include "fuzz/fuzz_program.h"
#include "model/attributes.h"
#include "model/drawing.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const std::string path = fuzz_program::PutFile("IN.DWG", data, size);
  SaveFlag = 0;
  DwgOpenFile(hMainWnd, path.c_str(), 1);
  fuzz_program::Pump();
  const bool opened = path == szFileName;
  fuzz_program::TakeMessages();
  if (opened) fuzz_program::EditAndSave(fuzz_program::Folder() + "/OUT.DWG");
  // The next input starts from a new drawing, as after File > New.
  SaveFlag = 0;
  DoMenuNew(hMainWnd, 0, 0, 0);
  fuzz_program::Pump();
  return 0;
}
