/*
 * Keeps three lines of text and paints them on a static child window of the main window. The
 * setters change only the stored text; UpdatePrompt paints all three lines from it. InitPrompt
 * must run first to create the window, which starts at 0 by 0, and SizePrompt then gives it the
 * size that painting uses.
 */
#include "input/prompt.h"

#include <algorithm>
#include <cstring>

#include "model/attributes.h"
#include "platform/gdi.h"
#include "platform/user.h"

HWND hPromptWnd = 0;

namespace {

constexpr COLORREF PANEL_COLOR = 0x00FFFF00;  // cyan
constexpr DWORD FRAME_STYLE = 0x50000007;     // child, visible, black frame
constexpr int PROMPT_ID = 101;

int barWidth = 0;
int barHeight = 0;
char lines[3][PROMPT_LINE_MAX + 1];

// Copies at most PROMPT_LINE_MAX bytes of text, a character to a byte.
void StoreLine(int line, const char* text) {
  // The buffers have one byte beyond PROMPT_LINE_MAX, so a 100-byte text keeps its first 80 and
  // the terminator still fits.
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(PROMPT_LINE_MAX));
  std::memcpy(lines[line], text, length);
  lines[line][length] = '\0';
}

int CharHeight(HDC dc) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  return metrics.tmHeight;
}

}  // namespace

int InitPrompt(HWND window) {
  hPromptWnd =
      CreateWindow("static", "", FRAME_STYLE, 0, 0, 0, 0, window, static_cast<HMENU>(PROMPT_ID), hInst, nullptr);
  return hPromptWnd != 0;
}

void SizePrompt(int* width, int* height) {
  HDC dc = GetDC(hPromptWnd);
  int h = CharHeight(dc);
  ReleaseDC(hPromptWnd, dc);
  barWidth = *width;
  barHeight = 3 * h;
  // With a client height of 600 and characters 16 high, the bar is 48 high and starts at 552,
  // which is also the height left to the caller.
  MoveWindow(hPromptWnd, 0, *height - barHeight, barWidth, barHeight, TRUE);
  *height -= barHeight;
  UpdatePrompt();
}

void SetPrompt1(const char* text) { StoreLine(0, text); }
void SetPrompt2(const char* text) { StoreLine(1, text); }
void SetPrompt3(const char* text) { StoreLine(2, text); }
void SetPromptBanner() {
  SetPrompt1(szCaption);
  SetPrompt2("Interactive two-dimensional drafting");
  SetPrompt3("Choose a command from the menu.");
}

// Points into the buffer itself, so a later store to that line changes the text; copy it to
// restore it afterwards.
const char* GetPromptLine(int line) { return lines[line]; }

int UpdatePrompt() {
  HDC dc = GetDC(hPromptWnd);
  HBRUSH brush = CreateSolidBrush(PANEL_COLOR);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, 0, 0, barWidth, barHeight);
  // The brush must leave the device context before it is deleted.
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  for (int line = 0; line < 3; ++line)
    TextOut(dc, 0, line * metrics.tmHeight, lines[line], static_cast<int>(std::strlen(lines[line])));
  SelectObject(dc, oldFont);
  ReleaseDC(hPromptWnd, dc);
  return 1;
}

int ClearPrompt() {
  for (char* line : lines) line[0] = '\0';
  return UpdatePrompt();
}
