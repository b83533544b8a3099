/*
 * Keeps the typed line in Text and Caret and uses the read-only edit control purely as its
 * display, so a change to either shows only after Show copies them over. Characters come in
 * through DoChar and editing keys through CommandFieldKey; Submit empties the line, files it in
 * History and hands it to the typed-command interpreter. InitCommandField has to run before the
 * field is sized or typed into, as it creates the control and loads History.
 */
#include "app/command_field.h"

#include <algorithm>

#include "app/drwt.h"
#include "commands/typed_commands.h"
#include "model/attributes.h"
#include "platform/kernel.h"
#include "platform/user.h"

HWND hCommandWnd = 0;

namespace {

constexpr DWORD FIELD_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY;
constexpr int FIELD_HEIGHT = 24;
constexpr const char* Section = "Draftwright";

std::string Text;
size_t Caret = 0;
std::vector<std::string> History;  // newest first
int Recalled = -1;                 // the history line shown, -1 for none

std::string KeyOf(int index) { return "Command" + std::to_string(index + 1); }

void LoadHistory() {
  History.clear();
  for (int i = 0; i < COMMAND_HISTORY_MAX; ++i) {
    char line[4097];
    // The first missing or empty key ends the list, so the stored keys must run without a gap from
    // Command1.
    if (GetProfileString(Section, KeyOf(i).c_str(), "", line, sizeof line) == 0) break;
    History.push_back(line);
  }
}

void SaveHistory() {
  // Keys past the end of History get a null value, which deletes them, so LoadHistory finds no old
  // lines there.
  for (int i = 0; i < COMMAND_HISTORY_MAX; ++i)
    WriteProfileString(Section, KeyOf(i).c_str(), i < static_cast<int>(History.size()) ? History[i].c_str() : nullptr);
}

void Remember(const std::string& line) {
  // Only a repeat of the newest line is dropped: A, B, A keeps three entries.
  if (line.empty() || (!History.empty() && History.front() == line)) return;
  History.insert(History.begin(), line);
  if (History.size() > COMMAND_HISTORY_MAX) History.resize(COMMAND_HISTORY_MAX);
  SaveHistory();
}

HACCEL AllAccelerators = 0;
HACCEL TypingAccelerators = 0;

// While the field holds text, Backspace is one of its keys, not Change's.
void ApplyAccelerators() { hAccel = Text.empty() ? AllAccelerators : TypingAccelerators; }

void Show() {
  ApplyAccelerators();
  SetWindowText(hCommandWnd, Text.c_str());
  SendMessage(hCommandWnd, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(Caret), static_cast<WORD>(Caret)));
}

void SetText(const std::string& text) {
  Text = text;
  Caret = Text.size();
  Show();
}

void Submit(HWND window) {
  // Copied first, since SetText clears Text; the field is already empty when the command starts.
  const std::string line = Text;
  Recalled = -1;
  SetText("");
  Remember(line);
  SubmitTypedLine(window, line);
}

void Recall(int step) {
  if (History.empty()) return;
  // With three lines the index stays within -1 to 2: a further step back from 2 stays at 2, and -1
  // empties the field.
  Recalled = std::clamp(Recalled + step, -1, static_cast<int>(History.size()) - 1);
  SetText(Recalled < 0 ? "" : History[Recalled]);
}

bool ControlHeld() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

void LoadCommandFieldAccelerators(HINSTANCE instance) {
  AllAccelerators = LoadAccelerators(instance, "DRWT");
  TypingAccelerators = LoadAccelerators(instance, "DRWTTYPING");
  ApplyAccelerators();
}

int InitCommandField(HWND window) {
  hCommandWnd =
      CreateWindow("EDIT", "", FIELD_STYLE, 0, 0, 0, 0, window, static_cast<HMENU>(COMMAND_FIELD_ID), hInst, nullptr);
  Text.clear();
  Caret = 0;
  Recalled = -1;
  ApplyAccelerators();
  LoadHistory();
  return hCommandWnd != 0;
}

void SizeCommandField(int* width, int* height) {
  MoveWindow(hCommandWnd, 0, *height - FIELD_HEIGHT, *width, FIELD_HEIGHT, TRUE);
  *height -= FIELD_HEIGHT;
}

const std::string& CommandFieldText() { return Text; }

const std::vector<std::string>& CommandHistory() { return History; }

LRESULT DoChar(HWND window, UINT, WPARAM character, LPARAM) {
  if (character < ' ' || character == 0x7F || character > 0xFF) return 0;
  if (character == ' ' && !TypedAnswerTakesSpaces()) {
    if (Text.empty() && !TypedCommandRunning())
      RepeatTypedCommand(window);
    else
      Submit(window);
    return 0;
  }
  Text.insert(Caret++, 1, static_cast<char>(character));
  Show();
  return 0;
}

bool CommandFieldKey(HWND window, UINT key) {
  if ((key == VK_UP || key == VK_DOWN) && ControlHeld()) {
    Recall(key == VK_UP ? 1 : -1);
    return true;
  }
  if (Text.empty()) return false;
  switch (key) {
    case VK_RETURN: Submit(window); return true;
    case VK_ESCAPE: SetText(""); return true;
    case VK_LEFT: Caret = Caret > 0 ? Caret - 1 : 0; break;
    case VK_RIGHT: Caret = std::min(Caret + 1, Text.size()); break;
    case VK_HOME: Caret = 0; break;
    case VK_END: Caret = Text.size(); break;
    case VK_DELETE:
      if (Caret < Text.size()) Text.erase(Caret, 1);
      break;
    case VK_BACK:
      if (Caret > 0) Text.erase(--Caret, 1);
      break;
    // Taken without effect, so that DoKeys does not move the pointer while the field holds text.
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
  }
  Show();
  return true;
}
