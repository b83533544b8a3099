/*
 * Switches and edits the settings held in the global Aids and keeps a copy of them in the profile.
 * Each handler changes Aids first, directly, through a setter or through a dialog, and then calls
 * Changed, which writes the whole set again. LoadDrawingAids takes the same keys back one by one
 * and checks each value before it reaches Aids, so a key spelled differently in the load and the
 * save would lose its setting.
 */
#include "commands/aids_menu.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "commands/profile_numbers.h"
#include "input/win_gui.h"
#include "model/drawing_aids.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

constexpr const char* Section = "Draftwright";

void WriteInt(const char* key, long value) { WriteProfileString(Section, key, std::to_string(value).c_str()); }

// A missing key yields the empty default, so its length 0 reports failure and *value stays
// untouched.
bool ReadInt(const char* key, long* value) {
  char text[32];
  if (GetProfileString(Section, key, "", text, sizeof text) <= 0) return false;
  char* end = nullptr;
  const long read = std::strtol(text, &end, 10);
  // The whole text must be a number: "10" is read, while "10px" stops at the p and is refused.
  if (end == text || *end) return false;
  *value = read;
  return true;
}

void ReadFlag(const char* key, bool* flag) {
  long v;
  if (ReadInt(key, &v) && (v == 0 || v == 1)) *flag = v == 1;
}

void Changed() { SaveDrawingAids(); }

}  // namespace

void LoadDrawingAids() {
  long v;
  // The sign is checked before the cast, since -1 would become a huge unsigned mask.
  if (ReadInt("RunningSnaps", &v) && v >= 0 && v <= static_cast<long>(AllSnapKinds))
    Aids.runningSnaps = static_cast<unsigned>(v);
  ReadFlag("SnapsOn", &Aids.snapsOn);
  if (ReadInt("SnapAperture", &v) && v >= MinSnapAperture && v <= MaxSnapAperture) Aids.aperture = static_cast<int>(v);
  if (ReadInt("PolarIncrement", &v) && std::ranges::find(PolarIncrements, v) != std::end(PolarIncrements))
    Aids.polarIncrement = static_cast<int>(v);
  // The locals start from the current settings, so a missing or bad key passes the old value on to
  // the setters.
  bool ortho = Aids.ortho, polar = Aids.polar;
  ReadFlag("Ortho", &ortho);
  ReadFlag("Polar", &polar);
  SetOrtho(ortho);
  // Ortho wins when the profile holds 1 for both: SetPolar then gets false.
  SetPolar(polar && !ortho);
  ReadFlag("GridShown", &Aids.gridShown);
  ReadFlag("GridSnap", &Aids.gridSnap);
  double spacing;
  if (ReadProfileNumber(Section, "GridX", &spacing) && spacing >= MinGridSpacing && spacing <= MaxGridSpacing)
    Aids.gridX = spacing;
  if (ReadProfileNumber(Section, "GridY", &spacing) && spacing >= MinGridSpacing && spacing <= MaxGridSpacing)
    Aids.gridY = spacing;
}

void SaveDrawingAids() {
  WriteInt("RunningSnaps", Aids.runningSnaps);
  WriteInt("SnapsOn", Aids.snapsOn);
  WriteInt("SnapAperture", Aids.aperture);
  WriteInt("PolarIncrement", Aids.polarIncrement);
  WriteInt("Ortho", Aids.ortho);
  WriteInt("Polar", Aids.polar);
  WriteInt("GridShown", Aids.gridShown);
  WriteInt("GridSnap", Aids.gridSnap);
  WriteProfileNumber(Section, "GridX", Aids.gridX);
  WriteProfileNumber(Section, "GridY", Aids.gridY);
}

LRESULT DoMenuObjectSnaps(HWND window, UINT, WPARAM, LPARAM) {
  if (GetObjectSnaps(window)) Changed();
  return 0;
}

LRESULT DoMenuGridSettings(HWND window, UINT, WPARAM, LPARAM) {
  if (GetGridSpacing(window)) {
    Changed();
    // A hidden grid looks the same at any spacing, so the window is redrawn only while the grid is
    // shown.
    if (Aids.gridShown) InvalidateRect(window, nullptr, TRUE);
  }
  return 0;
}

LRESULT DoMenuToggleSnaps(HWND, UINT, WPARAM, LPARAM) {
  Aids.snapsOn = !Aids.snapsOn;
  Changed();
  return 0;
}

LRESULT DoMenuToggleGrid(HWND window, UINT, WPARAM, LPARAM) {
  Aids.gridShown = !Aids.gridShown;
  Changed();
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

// Goes through SetOrtho, as loading does, instead of flipping the flag here.
LRESULT DoMenuToggleOrtho(HWND, UINT, WPARAM, LPARAM) {
  SetOrtho(!Aids.ortho);
  Changed();
  return 0;
}

LRESULT DoMenuToggleGridSnap(HWND, UINT, WPARAM, LPARAM) {
  Aids.gridSnap = !Aids.gridSnap;
  Changed();
  return 0;
}

LRESULT DoMenuTogglePolar(HWND, UINT, WPARAM, LPARAM) {
  SetPolar(!Aids.polar);
  Changed();
  return 0;
}
