// The Windows-1252 table of the platform layer, every byte both ways.
#include "platform/qt/cp1252.h"

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace {

// The characters Windows-1252 puts at 0x80..0x9F where Latin-1 has control
// characters. The five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) are missing here: they read as the control characters of their own
// value.
const std::map<unsigned char, char16_t> kWindowsPunctuation = {
    {0x80, u'€'}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'}, {0x85, u'…'}, {0x86, u'†'}, {0x87, u'‡'},
    {0x88, u'ˆ'}, {0x89, u'‰'}, {0x8A, u'Š'}, {0x8B, u'‹'}, {0x8C, u'Œ'}, {0x8E, u'Ž'}, {0x91, u'‘'},
    {0x92, u'’'}, {0x93, u'“'}, {0x94, u'”'}, {0x95, u'•'}, {0x96, u'–'}, {0x97, u'—'}, {0x98, u'˜'},
    {0x99, u'™'}, {0x9A, u'š'}, {0x9B, u'›'}, {0x9C, u'œ'}, {0x9E, u'ž'}, {0x9F, u'Ÿ'},
};

// Every byte's character: the table above, and the byte's own code point
// everywhere else (ASCII, the undefined five, Latin-1's upper half).
std::array<char16_t, 256> ExpectedTable() {
  std::array<char16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<char16_t>(byte);
  for (const auto& [byte, character] : kWindowsPunctuation) table[byte] = character;
  return table;
}

std::string Hex(unsigned int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

TEST(Cp1252, EveryByteReadsAsItsCharacter) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  const QString text = qtplat::Cp1252ToQt(bytes.data(), bytes.size());
  ASSERT_EQ(text.size(), 256);
  const std::array<char16_t, 256> expected = ExpectedTable();
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(Hex(text[byte].unicode()), Hex(expected[byte])) << "byte " << Hex(byte);
}

TEST(Cp1252, EveryCharacterOfTheTableWritesAsItsByte) {
  const std::array<char16_t, 256> expected = ExpectedTable();
  QString all;
  for (int byte = 0; byte < 256; ++byte) {
    const QString character(QChar(expected[byte]));
    const std::string written = qtplat::QtToCp1252(character);
    ASSERT_EQ(written.size(), 1u) << "character " << Hex(expected[byte]);
    EXPECT_EQ(Hex(static_cast<unsigned char>(written[0])), Hex(byte)) << "character " << Hex(expected[byte]);
    all += character;
  }
  EXPECT_TRUE(qtplat::FirstUnheldCharacter(all).isEmpty());
}

// Every other character of the basic plane, the Latin-1 controls that
// Windows-1252 replaced among them, has no byte: it is written as '?' and
// is the first character a text cannot hold.
TEST(Cp1252, EveryCharacterOutsideTheTableWritesAsAQuestionMark) {
  const std::array<char16_t, 256> expected = ExpectedTable();
  std::map<char16_t, int> held;
  for (int byte = 0; byte < 256; ++byte) held[expected[byte]] = byte;
  int unheld = 0;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    if (held.count(static_cast<char16_t>(code))) continue;
    ++unheld;
    const QString character(QChar(static_cast<char16_t>(code)));
    EXPECT_EQ(qtplat::QtToCp1252(character), "?") << "character " << Hex(code);
    EXPECT_EQ(qtplat::FirstUnheldCharacter(QStringLiteral("a") + character + QStringLiteral("b")), character)
        << "character " << Hex(code);
  }
  EXPECT_EQ(unheld, 0x10000 - 256);
}

}  // namespace
