// Decoding the text of a DXF file into the program's Latin-1 text, where a
// character beyond Latin-1 becomes '?'.
#pragma once

#include <string>
#include <vector>

namespace dxf_exchange {

// UTF-8, as AutoCAD 2007 and later write it.
std::string FromUtf8(const std::string& in);

// Replaces \U+XXXX escapes with their character.
std::string DecodeUnicodeEscapes(const std::string& in);

// A TEXT's special codes: %%d degree, %%p plus-minus, %%c diameter, %%%
// percent, %%nnn a character by number; %%u and %%o (underline, overline)
// have no form here and go.
std::string PlainText(const std::string& in);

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
