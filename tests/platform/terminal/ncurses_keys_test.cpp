/*
 * Checks how terminal input becomes DOS-style keys on three routes: ncurses key codes through
 * KeyForKeyCode, typed characters through KeyForChar and KeyForAlt, and raw bytes through
 * DecodeTtyKey. Most tests walk a table that pairs an input with its expected key, kNone standing
 * for input that must give no key. The fallback test ties two routes together, since a sequence's
 * key code and its bytes have to answer the same key.
 */
#include "platform/terminal/ncurses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cell_buffer.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

// The scan codes as numbers, as the PC's tables give them.
std::optional<Key> Ext(int scan) { return Key::Extended(static_cast<key::Scan>(scan)); }
std::optional<Key> Ch(char c) { return Key::Of(c); }
constexpr std::optional<Key> kNone;

struct KeyCodeCase {
  int key_code;
  std::optional<Key> key;
};

TEST(NcursesKeys, FunctionKeysBecomeDosCodes) {
  const KeyCodeCase cases[] = {
      {KEY_F(1), Ext(59)}, {KEY_F(2), Ext(60)}, {KEY_F(5), Ext(63)},   {KEY_F(10), Ext(68)},
      {KEY_UP, Ext(72)},   {KEY_DOWN, Ext(80)}, {KEY_LEFT, Ext(75)},   {KEY_RIGHT, Ext(77)},
      {KEY_HOME, Ext(71)}, {KEY_END, Ext(79)},  {KEY_PPAGE, Ext(73)},  {KEY_NPAGE, Ext(81)},
      {KEY_IC, Ext(82)},   {KEY_DC, Ext(83)},   {KEY_ENTER, Ch('\r')}, {KEY_BACKSPACE, Ch('\b')},
      {KEY_F(20), kNone},  {KEY_RESIZE, kNone}, {KEY_MOUSE, kNone},
  };
  for (const KeyCodeCase& c : cases) EXPECT_EQ(KeyForKeyCode(c.key_code), c.key) << c.key_code;
}

TEST(NcursesKeys, FallbackSequencesAnswerTheKeyTheirBytesDecodeTo) {
  // An empty or shortened table would let the loop below pass without checking much.
  ASSERT_GT(FallbackSequenceCount(), 30u);
  bool home_seen = false;
  for (std::size_t i = 0; i < FallbackSequenceCount(); ++i) {
    const std::string_view sequence = FallbackSequence(i);
    std::size_t used = 0;
    const std::optional<Key> decoded = DecodeTtyKey(sequence, true, used);
    EXPECT_EQ(used, sequence.size()) << testing::PrintToString(std::string(sequence));
    EXPECT_EQ(KeyForKeyCode(kFallbackKeyBase + static_cast<int>(i)), decoded);
    EXPECT_TRUE(decoded.has_value());
    // Agreement alone could hide a mistake shared by table and decoder, so one sequence is also
    // held to a fixed key, Home's 71.
    if (sequence == "\x1b[1~") home_seen = decoded == Ext(71);
  }
  EXPECT_TRUE(home_seen);
  // One past the last sequence must answer no key.
  EXPECT_EQ(KeyForKeyCode(kFallbackKeyBase + static_cast<int>(FallbackSequenceCount())), kNone);
}

struct CharCase {
  char32_t ch;
  std::optional<Key> key;
};

// Several inputs share a key: CR and LF both give '\r', 127 and 8 both give '\b'. Characters
// beyond ASCII answer their CP437 byte, so é is 0x82, while € has no place in that table and gives
// none.
TEST(NcursesKeys, TypedCharactersBecomeDosCodes) {
  const CharCase cases[] = {
      {U'a', Ch('a')},    {U'Z', Ch('Z')},    {U' ', Ch(' ')}, {U'~', Ch('~')},
      {U'\r', Ch('\r')},  {U'\n', Ch('\r')},  {127, Ch('\b')}, {8, Ch('\b')},
      {U'\t', Ch('\t')},  {27, Ch('\x1b')},   {0, kNone},      {U'é', Ch('\x82')},
      {U'Ç', Ch('\x80')}, {U'£', Ch('\x9c')}, {U'€', kNone},
  };
  for (const CharCase& c : cases) EXPECT_EQ(KeyForChar(c.ch), c.key) << static_cast<unsigned>(c.ch);
}

TEST(NcursesKeys, EveryUpperCp437GlyphTypesAsItsOwnCode) {
  // An int counter, because a byte would wrap after 255 and never end the loop.
  for (int code = 128; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(KeyForChar(glyph), Ch(static_cast<char>(code))) << code;
  }
}

TEST(NcursesKeys, AltWithALetterIsItsScanCode) {
  EXPECT_EQ(KeyForAlt(U'x'), Ext(45));
  EXPECT_EQ(KeyForAlt(U'X'), Ext(45));
  EXPECT_EQ(KeyForAlt(U'a'), Ext(30));
  EXPECT_EQ(KeyForAlt(U'1'), kNone);
  EXPECT_EQ(KeyForAlt(U'é'), kNone);
}

// With no key, used tells two outcomes apart: 0 means the bytes may be an unfinished sequence and
// must be kept, more than 0 means they are dropped. at_end says that no further bytes are coming,
// which settles an unfinished one.
struct TtyCase {
  std::string bytes;
  bool at_end;
  std::optional<Key> key;
  std::size_t used;
};

TEST(NcursesKeys, RawTtyBytesDecodeOneKeyAtATime) {
  const TtyCase cases[] = {
      {"a", false, Ch('a'), 1},
      {"ab", false, Ch('a'), 1},
      {"\r", false, Ch('\r'), 1},
      {"\x7f", false, Ch('\b'), 1},
      {"\x1b[A", false, Ext(72), 3},
      {"\x1bOB", false, Ext(80), 3},
      {"\x1bOP", false, Ext(59), 3},
      {"\x1b[21~", false, Ext(68), 5},
      {"\x1b[5~x", false, Ext(73), 4},
      {"\x1bOM", false, Ch('\r'), 3},
      {"\x1b", false, kNone, 0},  // may be the start of a sequence: wait
      {"\x1b[", false, kNone, 0},
      {"\x1b[1", false, kNone, 0},
      {"\x1b", true, Ch('\x1b'), 1},  // nothing followed: a lone Escape
      {"\x1bx", true, Ext(45), 2},    // Alt-x
      {"\x1b\x1b", true, Ch('\x1b'), 1},
      {"\x1b[24~", false, kNone, 5},  // F12: no DOS code, swallowed whole
      {"\x1b[1;5A", false, kNone, 6},
      {"\xc3\xa9", false, Ch('\x82'), 2},  // é as UTF-8
      {"\xc3", false, kNone, 0},
      {"\xc3", true, kNone, 1},
      {"\xff", false, kNone, 1},
      {"\x03", false, Ch('\x03'), 1},
  };
  for (const TtyCase& c : cases) {
    // No case expects 99, so a decoder that leaves used unset fails.
    std::size_t used = 99;
    EXPECT_EQ(DecodeTtyKey(c.bytes, c.at_end, used), c.key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(used, c.used) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace quelt
