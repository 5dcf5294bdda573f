#include "platform/terminal/ncurses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cell_buffer.h"

namespace quelt {
namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct KeyCodeCase {
  int key_code;
  std::string dos;
};

TEST(NcursesKeys, FunctionKeysBecomeDosCodes) {
  const KeyCodeCase cases[] = {
      {KEY_F(1), Ext(59)}, {KEY_F(2), Ext(60)}, {KEY_F(5), Ext(63)},  {KEY_F(10), Ext(68)},
      {KEY_UP, Ext(72)},   {KEY_DOWN, Ext(80)}, {KEY_LEFT, Ext(75)},  {KEY_RIGHT, Ext(77)},
      {KEY_HOME, Ext(71)}, {KEY_END, Ext(79)},  {KEY_PPAGE, Ext(73)}, {KEY_NPAGE, Ext(81)},
      {KEY_IC, Ext(82)},   {KEY_DC, Ext(83)},   {KEY_ENTER, "\r"},    {KEY_BACKSPACE, "\b"},
      {KEY_F(20), ""},     {KEY_RESIZE, ""},    {KEY_MOUSE, ""},
  };
  for (const KeyCodeCase& c : cases) EXPECT_EQ(DosKeyForKeyCode(c.key_code), c.dos) << c.key_code;
}

TEST(NcursesKeys, FallbackSequencesAnswerTheKeyTheirBytesDecodeTo) {
  ASSERT_GT(FallbackSequenceCount(), 30u);
  bool home_seen = false;
  for (std::size_t i = 0; i < FallbackSequenceCount(); ++i) {
    const std::string_view sequence = FallbackSequence(i);
    std::size_t used = 0;
    const std::string decoded = DecodeTtyKey(sequence, true, used);
    EXPECT_EQ(used, sequence.size()) << testing::PrintToString(std::string(sequence));
    EXPECT_EQ(DosKeyForKeyCode(kFallbackKeyBase + static_cast<int>(i)), decoded);
    EXPECT_FALSE(decoded.empty());
    if (sequence == "\x1b[1~") home_seen = decoded == Ext(71);
  }
  EXPECT_TRUE(home_seen);
  EXPECT_EQ(DosKeyForKeyCode(kFallbackKeyBase + static_cast<int>(FallbackSequenceCount())), "");
}

struct CharCase {
  char32_t ch;
  std::string dos;
};

TEST(NcursesKeys, TypedCharactersBecomeDosCodes) {
  const CharCase cases[] = {
      {U'a', "a"},   {U'Z', "Z"},    {U' ', " "},    {U'~', "~"},    {U'\r', "\r"},
      {U'\n', "\r"}, {127, "\b"},    {8, "\b"},      {U'\t', "\t"},  {27, "\x1b"},
      {0, ""},       {U'é', "\x82"}, {U'Ç', "\x80"}, {U'£', "\x9c"}, {U'€', ""},
  };
  for (const CharCase& c : cases)
    EXPECT_EQ(DosKeyForChar(c.ch), c.dos) << static_cast<unsigned>(c.ch);
}

TEST(NcursesKeys, EveryUpperCp437GlyphTypesAsItsOwnCode) {
  for (int code = 128; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(DosKeyForChar(glyph), std::string(1, static_cast<char>(code))) << code;
  }
}

TEST(NcursesKeys, AltWithALetterIsItsScanCode) {
  EXPECT_EQ(DosKeyForAlt(U'x'), Ext(45));
  EXPECT_EQ(DosKeyForAlt(U'X'), Ext(45));
  EXPECT_EQ(DosKeyForAlt(U'a'), Ext(30));
  EXPECT_EQ(DosKeyForAlt(U'1'), "");
  EXPECT_EQ(DosKeyForAlt(U'é'), "");
}

struct TtyCase {
  std::string bytes;
  bool at_end;
  std::string dos;
  std::size_t used;
};

TEST(NcursesKeys, RawTtyBytesDecodeOneKeyAtATime) {
  const TtyCase cases[] = {
      {"a", false, "a", 1},
      {"ab", false, "a", 1},
      {"\r", false, "\r", 1},
      {"\x7f", false, "\b", 1},
      {"\x1b[A", false, Ext(72), 3},
      {"\x1bOB", false, Ext(80), 3},
      {"\x1bOP", false, Ext(59), 3},
      {"\x1b[21~", false, Ext(68), 5},
      {"\x1b[5~x", false, Ext(73), 4},
      {"\x1bOM", false, "\r", 3},
      {"\x1b", false, "", 0},  // may be the start of a sequence: wait
      {"\x1b[", false, "", 0},
      {"\x1b[1", false, "", 0},
      {"\x1b", true, "\x1b", 1},    // nothing followed: a lone Escape
      {"\x1bx", true, Ext(45), 2},  // Alt-x
      {"\x1b\x1b", true, "\x1b", 1},
      {"\x1b[24~", false, "", 5},  // F12: no DOS code, swallowed whole
      {"\x1b[1;5A", false, "", 6},
      {"\xc3\xa9", false, "\x82", 2},  // é as UTF-8
      {"\xc3", false, "", 0},
      {"\xc3", true, "", 1},
      {"\xff", false, "", 1},
      {"\x03", false, "\x03", 1},
  };
  for (const TtyCase& c : cases) {
    std::size_t used = 99;
    EXPECT_EQ(DecodeTtyKey(c.bytes, c.at_end, used), c.dos) << testing::PrintToString(c.bytes);
    EXPECT_EQ(used, c.used) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace quelt
