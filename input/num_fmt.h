// Number formatting: every number the user types or sees goes through
// NumToStr and StrToNum, which honour the decimal separator and the number
// of decimals of the regional ("intl") settings.
#pragma once

#include "platform/types.h"

extern char sDecChar;   // the decimal separator
extern int iDecDigits;  // decimals shown

// The largest text NumToStr writes, terminator included. A value whose text
// would be longer is refused.
constexpr int NUMSTR_SIZE = 32;

// Reads "intl" "sDecimal" and "iDigits" from the profile. Called at start-up
// and whenever the profile changes (WM_WININICHANGE). Returns 0.
LRESULT DoInitNumFmt(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Formats value in fixed notation with iDecDigits decimals and the regional
// separator into buffer, which holds at least NUMSTR_SIZE bytes. The C
// library's printf and scanf are not used because they follow the process
// locale, which the windowing layer takes from the environment. A value too
// long for NUMSTR_SIZE in fixed notation is written in exponent form
// (1.000e+28). Returns 0 (and an empty buffer) when the value is not finite.
int NumToStr(double value, char* buffer);

// Reads a number from text, which may use the regional separator; the first
// separator in text is changed to '.' in place. Text after the number is
// ignored. Returns 1 and sets *value when a finite number was read; else 0
// and *value is untouched.
int StrToNum(char* text, double* value);

int GetNumDec();

// Right-aligns text in a field of width characters (text holds width + 1
// bytes). Text of width characters or more is left as it is.
void strprepad(char* text, int width);
