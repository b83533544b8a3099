// The program's 8-bit text is Windows-1252, as drawings from the system's
// own platform hold it: every byte is one character, both ways, wherever a
// text meets Qt (the screen, the printer, the dialogs, the menus).
#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace qtplat {

QString Cp1252ToQt(const char* text, size_t length);
// Characters Windows-1252 cannot hold become '?'.
std::string QtToCp1252(const QString& text);
// The first character of text Windows-1252 cannot hold, as Qt text (a
// surrogate pair stays whole); empty when it holds them all.
QString FirstUnheldCharacter(const QString& text);

}  // namespace qtplat
