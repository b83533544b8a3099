#include "fuzz/fuzz_program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/drwt.h"
#include "commands/document.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/mem_mgr.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "resources/resources.h"

namespace fuzz_program {

namespace {

std::vector<std::string> messages;
std::string folder;

// Every box is answered as a user in a hurry would: OK, else Cancel.
void Answer(HWND box) {
  std::string joined;
  for (const std::string& text : testing_hook::DialogStaticTexts(box)) joined += (joined.empty() ? "" : "\n") + text;
  messages.push_back(joined);
  if (!testing_hook::ClickButton(box, IDOK)) testing_hook::ClickButton(box, IDCANCEL);
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The end of a run lets go of the last input's drawing and of the store, as
// a test's end does, while the layer's table of global blocks is still
// there: the C++ runtime frees that table before the leak check at exit,
// and a text's characters, which only its block's handle leads to, would
// look lost. What that check finds after this was really lost.
void CloseDrawing() {
  delete drawing;
  drawing = nullptr;
  FreeMem();
}

}  // namespace

void Start(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The recent drawings of a run are its own, never the user's.
  if (testing_hook::UsePrivateProfile().empty()) Fail("no private profile", "mkdtemp");
  PlatformStart(*argc, *argv, ProgramResources);
  testing_hook::SetDialogCallback(Answer);
  char pattern[] = "/tmp/draftwright_fuzz_XXXXXX";
  // Recovery copies go to the run's own folder, never the user's.
  if (!mkdtemp(pattern) || setenv("XDG_STATE_HOME", pattern, 1) != 0 ||
      !StartApplication(PlatformInstance(), 0, "", SW_SHOWNORMAL)) {
    std::fprintf(stderr, "the program did not start\n");
    std::abort();
  }
  folder = pattern;
  std::atexit(RemoveFolder);
  std::atexit(CloseDrawing);
  Pump();
  TakeMessages();
}

const std::string& Folder() { return folder; }

std::string PutFile(const char* name, const unsigned char* data, size_t size) {
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void Pump() { testing_hook::PumpUntilIdle(hMainWnd, hAccel); }

std::vector<std::string> TakeMessages() {
  std::vector<std::string> taken;
  taken.swap(messages);
  return taken;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void EditAndSave(const std::string& path) {
  Location c1(-1e300, -1e300), c2(1e300, 1e300);
  drawing->SelectElement(&c1, &c2);
  drawing->MoveSelection(10.0, -10.0);
  drawing->Undo();
  Pump();
  TakeMessages();
  DwgSaveFile(hMainWnd, path.c_str());
  Pump();
  for (const std::string& message : TakeMessages())
    if (message.rfind("Cannot", 0) == 0) Fail("a drawing that opened did not save", message);
  if (path != szFileName) Fail("the saved drawing did not open again", szFileName);
}

}  // namespace fuzz_program
