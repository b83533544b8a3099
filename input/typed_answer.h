// Answers typed on the command line or read from a script, for the running
// command's input: a point that reaches the point input exactly as the
// coordinate dialog's does, and a value or text that a value dialog takes
// instead of opening. Also the last point any point input took, which
// relative points start from.
#pragma once

#include <string>

#include "platform/types.h"

// Sent to the active input handler: TypedPointX and TypedPointY hold a point
// in world coordinates, kept exactly and never snapped.
constexpr UINT WM_TYPEDPOINT = WM_USER + 3;
extern double TypedPointX, TypedPointY;

// The last point a command took, clicked or typed; the origin before any.
extern double LastPointX, LastPointY;
void RememberPoint(double x, double y);

// An answer for the next value dialog (GetString, GetReal, GetInt, the
// plot scale, the line type, point type and snap dialogs, the file and
// colour dialogs): the dialog takes it without opening. It stays pending
// until a dialog takes it or DropTypedAnswer.
void SetTypedAnswer(const std::string& text);
bool TypedAnswerPending();
// Takes the pending answer; false (text untouched) when none is pending.
bool TakeTypedAnswer(std::string* text);
void DropTypedAnswer();
// A dialog that took an answer it cannot use says why; the message stays
// until the next SetTypedAnswer.
void RefuseTypedAnswer(const std::string& message);
const std::string& TypedAnswerRefusal();

// Reads a whole text as a number in the regional format (sDecChar), with
// an exponent allowed: false when anything but white space is left over or
// the number is not finite.
bool ReadTypedNumber(const std::string& text, double* value);
