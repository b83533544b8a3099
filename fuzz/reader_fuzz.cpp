// Drawing files as File > Open takes them. A file that opens is then shown,
// selected whole, moved, the move undone, and saved: a drawing that opens
// must also save and open again.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/drwt.h"
#include "fuzz/fuzz_program.h"
#include "model/drawing.h"

namespace {

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void EditAndSave(const std::string& savePath) {
  Location c1(-1e300, -1e300), c2(1e300, 1e300);
  drawing->SelectElement(&c1, &c2);
  drawing->MoveSelection(10.0, -10.0);
  drawing->Undo();
  fuzz_program::Pump();
  fuzz_program::TakeMessages();
  std::strcpy(szTemp, savePath.c_str());
  DwgSaveFile(hMainWnd);
  fuzz_program::Pump();
  for (const std::string& message : fuzz_program::TakeMessages())
    if (message.rfind("Cannot", 0) == 0) Fail("a drawing that opened did not save", message);
  if (savePath != szFileName) Fail("the saved drawing did not open again", szFileName);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const std::string path = fuzz_program::PutFile("IN.DWG", data, size);
  SaveFlag = 0;
  std::strcpy(szTemp, path.c_str());
  DwgOpenFile(hMainWnd, 1);
  fuzz_program::Pump();
  const bool opened = path == szFileName;
  fuzz_program::TakeMessages();
  if (opened) EditAndSave(fuzz_program::Folder() + "/OUT.DWG");
  // The next input starts from a new drawing, as after File > New.
  SaveFlag = 0;
  DoMenuNew(hMainWnd, 0, 0, 0);
  fuzz_program::Pump();
  return 0;
}
