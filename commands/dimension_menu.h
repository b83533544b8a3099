// The Dimension menu's commands: linear, aligned, radius, diameter, angular,
// continued and baseline dimensions and leaders, each made of lines, arcs,
// circles and texts added as one undo step; and Options > Dimension
// Style..., which the profile keeps.
#pragma once

#include <string>

#include "commands/point_input.h"
#include "geometry/dimensions.h"
#include "platform/types.h"

// The dimension style. Sizes are plot inches, turned into world units by
// PlotScale as text heights are.
struct DimStyle {
  double textHeight = 0.125;
  double arrowSize = 0.125;
  ArrowKind arrow = ArrowKind::Closed;
  double extOffset = 0.0625;
  double extBeyond = 0.125;
  int decimals = 2;    // 0 to 8
  std::string suffix;  // at most MaxSuffix characters
  double scale = 1.0;  // the measured value is multiplied by it
};
constexpr size_t MaxDimSuffix = 16;

// The style in the profile's [Draftwright] section; a value missing or out
// of range there reads as the default.
DimStyle GetDimStyle();
void SetDimStyle(const DimStyle& style);
// The measured value as the dimension's text shows it: scaled, with the
// style's decimals in the regional format, then the suffix.
std::string DimValueText(double value, const DimStyle& style);

LRESULT DoMenuDimStyle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimLinear(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimAligned(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimRadius(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimDiameter(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimAngular(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimContinue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuDimBaseline(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DoMenuLeader(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The commands' point inputs.
LRESULT DimensionInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT LeaderInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// For the command line: whether the running input takes "T" now (a
// dimension about to be placed), or an empty line as the end of its points
// (a leader with two or more); then the text that follows, which replaces
// the dimension's measured text or is the leader's note (which makes it).
// The prompt for that text; false when the input takes none.
bool InputTakesTextKey(InputHandler input, bool emptyLine, std::string* prompt);
void GiveInputText(HWND window, const std::string& text);
