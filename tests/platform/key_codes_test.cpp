/*
 * Checks that a key is either a character or an extended key with a scan code, and how both become
 * the text a DOS program reads and Alt with a letter becomes a scan code.
 */
#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace quelt {
namespace {

TEST(Key, IsACharacterOrAnExtendedKey) {
  static_assert(Key::Of('a') == Key::Of('a'));
  static_assert(Key::Of('a') != Key::Of('A'));
  // Code 72 is both "H" and the Up arrow's scan code: only the kind tells them apart.
  static_assert(Key::Of('H') != Key::Extended(key::Scan::Up));
  static_assert(Key::Extended(key::Scan::Up) != Key::Extended(key::Scan::Down));
  // Both carry the number 0, so equality has to compare the kind as well.
  static_assert(Key::Of('\0') != Key::Extended(static_cast<key::Scan>(0)));
  EXPECT_FALSE(Key::Of('x').IsExtended());
  EXPECT_EQ(Key::Of('x').Char(), 'x');
  EXPECT_TRUE(Key::Extended(key::Scan::F1).IsExtended());
  EXPECT_EQ(Key::Extended(key::Scan::F1).Char(), '\0');
  EXPECT_EQ(Key::Extended(key::Scan::F1).ScanCode(), key::Scan::F1);
}

struct DosTextCase {
  Key key;
  std::string text;
};

TEST(Key, DosTextIsTheCharacterOrCodeZeroAndTheScanCode) {
  // The lengths are given because a plain C string would end at the leading NUL. The second byte
  // is the scan code read as a character: F2 has 60, which is "<".
  const DosTextCase cases[] = {
      {Key::Of('a'), "a"},
      {Key::Of(key::kEscape), "\x1b"},
      {Key::Of('\xDB'), "\xDB"},
      {Key::Of('\0'), std::string(1, '\0')},
      {Key::Extended(key::Scan::Up), std::string("\0H", 2)},
      {Key::Extended(key::Scan::F2), std::string("\0<", 2)},
      {Key::Extended(key::Scan::AltX), std::string("\0-", 2)},
  };
  for (const DosTextCase& c : cases) EXPECT_EQ(DosText(c.key), c.text) << c.text;
}

TEST(Key, AltLetterIsItsScanCode) {
  EXPECT_EQ(key::AltLetter('x'), Key::Extended(key::Scan::AltX));
  EXPECT_EQ(key::AltLetter('D'), Key::Extended(key::Scan::AltD));
  // Scan codes follow the keyboard's rows, not the alphabet: "a" is 30 and "z" is 44, so adding an
  // offset to the letter would not work.
  EXPECT_EQ(key::AltLetter('a'), Key::Extended(static_cast<key::Scan>(30)));
  EXPECT_EQ(key::AltLetter('z'), Key::Extended(static_cast<key::Scan>(44)));
  EXPECT_EQ(key::AltLetter('1'), std::nullopt);
  // "@" comes just before "A" in ASCII and so tests the edge of the letter range.
  EXPECT_EQ(key::AltLetter('@'), std::nullopt);
}

}  // namespace
}  // namespace quelt
