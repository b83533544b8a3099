#include "commands/recovery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "commands/document.h"
#include "commands/recent.h"
#include "files/dwg_file.h"
#include "input/win_gui.h"
#include "model/attributes.h"
#include "model/drawing.h"
#include "model/drawing_events.h"
#include "platform/fileio.h"
#include "platform/kernel.h"
#include "platform/session.h"
#include "platform/user.h"
#include "render/win_gdi.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* Section = "Draftwright";
constexpr UINT TimerId = 0x5243;  // "RC"
constexpr UINT TimerMilliseconds = 1000;
// A part of a copy holds the loop this long at most, besides one element.
constexpr auto PartTime = std::chrono::milliseconds(10);
constexpr const char* CopyExtension = ".DWG";
constexpr const char* NameExtension = ".path";

RecoveryClock Now = Clock::now;

// What the copy holds and what has changed since.
struct Watch {
  uint64_t seen = 0;          // the elements' change count last looked at
  int changes = 0;            // changes seen since the last copy
  bool changed = false;       // whether the drawing has changes the copy lacks,
  Clock::time_point since{};  // the first of them seen then
  bool due = false;           // a copy is to be written
  std::string written;        // the copy this process wrote, if any
};
Watch State;
DwgPartWriter Writer;
bool Started = false;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// NAME.PID.DWG: the copy's name without the extension, its drawing's name
// and its process's id.
struct CopyName {
  std::string stem, drawingName;
  long pid = 0;
};

bool ParseCopyName(const std::string& file, CopyName* name) {
  const size_t extension = std::strlen(CopyExtension);
  if (file.size() <= extension || file.compare(file.size() - extension, extension, CopyExtension) != 0) return false;
  name->stem = file.substr(0, file.size() - extension);
  const size_t dot = name->stem.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name->stem.size()) return false;
  const std::string digits = name->stem.substr(dot + 1);
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  name->pid = std::strtol(digits.c_str(), nullptr, 10);
  name->drawingName = name->stem.substr(0, dot);
  return name->pid > 0;
}

std::string StemFor(const char* drawingName, long pid) {
  return RecoveryFolder() + "/" + BaseName(drawingName) + "." + std::to_string(pid);
}

// The file beside a copy that names its drawing's full path.
std::string NameFileOf(const std::string& copy) {
  return copy.substr(0, copy.size() - std::strlen(CopyExtension)) + NameExtension;
}

bool WriteNameFile(const std::string& path, const char* drawingName) {
  HFILE file = FileCreate(path.c_str());
  if (file == HFILE_ERROR) return false;
  const UINT length = static_cast<UINT>(std::strlen(drawingName));
  if (FileWrite(file, drawingName, length) != length) {
    FileClose(file);
    return false;
  }
  return FileCommit(file) == 1;
}

void RemoveCopy(const std::string& copy) {
  std::error_code ignored;
  fs::remove(copy, ignored);
  fs::remove(NameFileOf(copy), ignored);
}

void StartAfresh() {
  State.seen = ElementsChangedCount();
  State.changes = 0;
  State.changed = false;
  State.due = false;
}

// A change is one look at the elements that finds them changed while the
// drawing has unsaved changes: the idle procedure looks once the input of a
// command step is handled.
void NoteChanges() {
  const uint64_t count = ElementsChangedCount();
  if (!SaveFlag) {
    State.seen = count;
    State.changes = 0;
    State.changed = false;
    return;
  }
  if (count != State.seen) {
    State.seen = count;
    ++State.changes;
    if (!State.changed) State.since = Now();
    State.changed = true;
  }
  const RecoveryPolicy policy = GetRecoveryPolicy();
  const bool enough = policy.changes > 0 && State.changes >= policy.changes;
  const bool late = policy.minutes > 0 && State.changed && Now() - State.since >= std::chrono::minutes(policy.minutes);
  if (enough || late) State.due = true;
}

bool StartCopy() {
  std::error_code ignored;
  fs::create_directories(RecoveryFolder(), ignored);
  const std::string copy = RecoveryCopyPath();
  if (!WriteNameFile(NameFileOf(copy), szFileName)) return false;
  double view[4];
  GetWorldWindow(&view[0], &view[1], &view[2], &view[3]);
  if (!Writer.Start(copy.c_str(), drawing, view)) return false;
  // A copy of another name (the drawing was renamed) is no longer wanted.
  if (!State.written.empty() && State.written != copy) RemoveCopy(State.written);
  State.written = copy;
  State.seen = ElementsChangedCount();
  return true;
}

// The copy is written: what changes from now on it lacks.
void CopyDone() {
  State.changes = 0;
  State.changed = false;
  State.due = false;
}

// A copy that cannot be written is tried again after the next change,
// rather than at every quiet moment.
void CopyFailed() {
  State.due = false;
  State.changes = 0;
  State.changed = false;
}

BOOL ContinueCopy(Clock::time_point deadline) {
  switch (Writer.Continue(deadline)) {
    case DwgPartWriter::Step::Writing: return TRUE;
    case DwgPartWriter::Step::Done: CopyDone(); return TRUE;
    case DwgPartWriter::Step::Changed: return TRUE;  // still due: starts again
    case DwgPartWriter::Step::Failed: CopyFailed(); return TRUE;
  }
  return TRUE;
}

void WriteBeforeExit() {
  if (drawing) WriteRecoveryCopyNow();
}

void WriteAtSessionEnd(int) { WriteBeforeExit(); }

std::string FormatTime(const fs::path& path) {
  std::error_code error;
  const auto written = fs::last_write_time(path, error);
  if (error) return "an unknown time";
  const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  char text[64];
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string DrawingNameOf(const fs::path& copy, const CopyName& name) {
  std::ifstream file(NameFileOf(copy.string()), std::ios::binary);
  std::string text;
  if (file && std::getline(file, text, '\0') && !text.empty() && text.size() < sizeof szFileName) return text;
  return name.drawingName;
}

// The copies processes no longer running left, in name order.
std::vector<fs::path> LeftCopies() {
  std::vector<fs::path> copies;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(RecoveryFolder(), error)) {
    CopyName name;
    if (!entry.is_regular_file(error) || !ParseCopyName(entry.path().filename().string(), &name)) continue;
    if (name.pid != CurrentProcessId() && !ProcessRunning(name.pid)) copies.push_back(entry.path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

bool Ask(HWND window, const std::string& question) {
  return MessageBox(window, question.c_str(), szCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A copy that does not read is kept where no start offers it again.
void SetAside(HWND window, const fs::path& copy) {
  const fs::path aside = fs::path(RecoveryFolder()) / "unreadable";
  std::error_code error;
  fs::create_directories(aside, error);
  fs::rename(copy, aside / copy.filename(), error);
  const fs::path nameFile = NameFileOf(copy.string());
  std::error_code ignored;
  if (!error) fs::rename(nameFile, aside / nameFile.filename(), ignored);
  const std::string kept = (error ? copy : aside / copy.filename()).string();
  OkMessageBox(window, "The recovery copy could not be read. It is kept as %s.", kept.c_str());
}

// The copy taken becomes this process's own: the next New, Open, Save or
// normal exit removes it, and a crash before then leaves it again.
void Adopt(const fs::path& copy) {
  const std::string own = RecoveryCopyPath();
  std::error_code error;
  fs::rename(copy, own, error);
  if (error) return;
  fs::rename(NameFileOf(copy.string()), NameFileOf(own), error);
  if (error) WriteNameFile(NameFileOf(own), szFileName);
  State.written = own;
}

// Whether the user took this copy (and so the drawing is now its).
bool OfferCopy(HWND window, const fs::path& copy) {
  CopyName name;
  ParseCopyName(copy.filename().string(), &name);
  const std::string drawingName = DrawingNameOf(copy, name);
  if (!Ask(window, "Draftwright did not close normally. Recover " + drawingName + " from " + FormatTime(copy) + "?")) {
    if (Ask(window, "Delete the recovery copy of " + drawingName + "?")) RemoveCopy(copy.string());
    return false;
  }
  if (!DwgRecoverFile(window, copy.c_str(), drawingName.c_str())) {
    if (IsWindow(window)) SetAside(window, copy);
    return false;
  }
  Adopt(copy);
  StartAfresh();
  return true;
}

// What saves killed part-way left beside the drawings of the recent list
// and among the copies.
void RemoveStaleReplacements() {
  for (int i = 0; i < NumRecentFiles; ++i)
    if (const char* recent = RecentFile(i)) FileRemoveStaleReplacements(recent);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(RecoveryFolder(), error)) {
    const std::string name = entry.path().filename().string();
    const size_t suffix = name.rfind(".save-");
    if (name.size() > 1 && name[0] == '.' && suffix != std::string::npos && suffix > 1)
      FileRemoveStaleReplacements((RecoveryFolder() + "/" + name.substr(1, suffix - 1)).c_str());
  }
}

}  // namespace

RecoveryPolicy GetRecoveryPolicy() {
  RecoveryPolicy policy;
  policy.minutes = static_cast<int>(GetProfileInt(Section, "RecoveryMinutes", policy.minutes));
  policy.changes = static_cast<int>(GetProfileInt(Section, "RecoveryChanges", policy.changes));
  policy.minutes = std::max(policy.minutes, 0);
  policy.changes = std::max(policy.changes, 0);
  return policy;
}

void SetRecoveryPolicy(const RecoveryPolicy& policy) {
  WriteProfileString(Section, "RecoveryMinutes", std::to_string(std::max(policy.minutes, 0)).c_str());
  WriteProfileString(Section, "RecoveryChanges", std::to_string(std::max(policy.changes, 0)).c_str());
}

std::string RecoveryFolder() { return StateFolder() + "/draftwright/recovery"; }

std::string RecoveryCopyPath() { return StemFor(szFileName, CurrentProcessId()) + CopyExtension; }

void StartRecovery(HWND window) {
  SetTimer(window, TimerId, TimerMilliseconds);
  StartAfresh();
  if (Started) return;
  Started = true;
  OnSessionEnd(WriteAtSessionEnd);
  std::atexit(WriteBeforeExit);
}

BOOL RecoveryIdle() {
  if (!drawing) return FALSE;
  if (Writer.Busy()) return ContinueCopy(Now() + PartTime);
  NoteChanges();
  if (!State.due) return FALSE;
  if (!StartCopy()) {
    CopyFailed();
    return FALSE;
  }
  return TRUE;
}

LRESULT DoRecoveryTimer(HWND, UINT, WPARAM, LPARAM) { return 0; }

void ForgetRecoveryCopy() {
  Writer.Abandon();
  if (!State.written.empty()) RemoveCopy(State.written);
  State.written.clear();
  StartAfresh();
}

int WriteRecoveryCopyNow() {
  if (!drawing) return 0;
  NoteChanges();
  if (!SaveFlag) return 1;
  if (!State.changed && !Writer.Busy() && !State.written.empty()) return 1;
  if (!Writer.Busy() && !StartCopy()) return 0;
  DwgPartWriter::Step step;
  do step = Writer.Continue(Clock::time_point::max());
  while (step == DwgPartWriter::Step::Writing);
  if (step != DwgPartWriter::Step::Done) return 0;
  CopyDone();
  return 1;
}

void OfferRecoveryCopies(HWND window) {
  RemoveStaleReplacements();
  for (const fs::path& copy : LeftCopies()) {
    if (!IsWindow(window) || OfferCopy(window, copy)) return;
  }
}

LRESULT DoMenuRecovery(HWND window, UINT, WPARAM, LPARAM) {
  RecoveryPolicy policy = GetRecoveryPolicy();
  if (!GetInt(window, "Minutes before a recovery copy (0: never):", &policy.minutes, &NonNegativeNumber)) return 0;
  if (!GetInt(window, "Changes before a recovery copy (0: never):", &policy.changes, &NonNegativeNumber)) return 0;
  SetRecoveryPolicy(policy);
  return 0;
}

void SetRecoveryClock(RecoveryClock clock) { Now = clock ? clock : Clock::now; }
