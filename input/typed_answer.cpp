/*
 * Holds one typed answer until a dialog takes it, the reason if it was refused, and the last point
 * taken. SetTypedAnswer replaces an earlier answer and clears the refusal; taking the answer
 * lowers the pending flag, so it serves one dialog.
 */
#include "input/typed_answer.h"

#include <charconv>
#include <cmath>

#include "input/num_fmt.h"

double TypedPointX = 0.0, TypedPointY = 0.0;
double LastPointX = 0.0, LastPointY = 0.0;

namespace {

bool AnswerPending = false;
std::string PendingAnswer;
std::string Refusal;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void RememberPoint(double x, double y) {
  LastPointX = x;
  LastPointY = y;
}

void SetTypedAnswer(const std::string& text) {
  PendingAnswer = text;
  AnswerPending = true;
  Refusal.clear();
}

bool TypedAnswerPending() { return AnswerPending; }

bool TakeTypedAnswer(std::string* text) {
  if (!AnswerPending) return false;
  *text = PendingAnswer;
  AnswerPending = false;
  return true;
}

void DropTypedAnswer() { AnswerPending = false; }

void RefuseTypedAnswer(const std::string& message) { Refusal = message; }

const std::string& TypedAnswerRefusal() { return Refusal; }

bool ReadTypedNumber(const std::string& text, double* value) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::string number = text.substr(first, last - first);
  // The other separator is no decimal sign here.
  const char other = sDecChar == '.' ? ',' : '.';
  for (char& c : number) {
    // With a comma as sDecChar, "1,5" becomes "1.5" for from_chars, while a typed "1.5" is refused
    // rather than misread.
    if (c == other) return false;
    if (c == sDecChar) c = '.';
  }
  const char* begin = number.data();
  // from_chars accepts no leading plus, so it is skipped; "+-5" keeps its plus and fails.
  if (*begin == '+' && begin[1] != '-') ++begin;
  const char* end = number.data() + number.size();
  double read = 0.0;
  auto [stop, error] = std::from_chars(begin, end, read, std::chars_format::general);
  // "12abc" fails because reading stops before the end; from_chars also reads "inf" and "nan",
  // hence the finite test.
  if (error != std::errc() || stop != end || begin == end || !std::isfinite(read)) return false;
  *value = read;
  return true;
}
