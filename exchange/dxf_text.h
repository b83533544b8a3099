// Decoding the text of a DXF file into the program's Windows-1252 text,
// where a character beyond it becomes its nearest form there (a letter
// without its accent, a dash or quote of another width) or, failing that,
// '?'. Each function counts the '?' it makes in *replaced.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dxf_exchange {

// UTF-8, as AutoCAD 2007 and later write it.
std::string FromUtf8(const std::string& in, size_t* replaced);

// Replaces \U+XXXX escapes with their character.
std::string DecodeUnicodeEscapes(const std::string& in, size_t* replaced);

// A text's special codes: %%d degree, %%p plus-minus, %%c diameter, %%%
// percent, %%nnn a character by number; %%u and %%o (underline, overline)
// have no form here and go.
std::string PlainText(const std::string& in, size_t* replaced);

// How wide a text of the program's characters is, in heights of its font's
// cell, as Arial (and Liberation Sans) sets it.
double WidthInCells(const std::string& text);

// The corners of the box a text covers, as x0 y0 x1 y1 x2 y2 x3 y3: its
// height and place in world units, its angle, its justification flags.
void TextCorners(const std::string& text, double x, double y, double height, double angle, unsigned int just,
                 double corners[8]);

// One line of an MTEXT, and the column it stands in.
struct MTextLine {
  std::string text;
  int column = 0;
};

// An MTEXT's lines without its formatting: \P and line ends break lines,
// \N starts the next column; codes with an argument, the toggles, braces
// and stacking go.
std::vector<MTextLine> MTextLines(const std::string& in);

}  // namespace dxf_exchange
