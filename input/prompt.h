// The three-line prompt bar along the bottom of the main window, telling
// the user what the active command expects.
#pragma once

#include "platform/types.h"

// The longest prompt line in bytes; longer texts are cut.
constexpr int PROMPT_LINE_MAX = 80;

extern HWND hPromptWnd;

// Creates the bar as a child of the main window; non-zero on success.
int InitPrompt(HWND window);
// Places the bar along the bottom of a client area of *width x *height
// pixels and takes its height off *height.
void SizePrompt(int* width, int* height);

// Store a line; they do not repaint.
void SetPrompt1(const char* text);
void SetPrompt2(const char* text);
void SetPrompt3(const char* text);
// Stores the program's banner, shown until the first command prompts.
void SetPromptBanner();
// The stored line (0 to 2).
const char* GetPromptLine(int line);

int UpdatePrompt();
int ClearPrompt();
