/*
 * Turns what a terminal sends into the program's keys by two routes: codes and characters that
 * curses has already split, and raw bytes that DecodeTtyKey splits itself while curses is
 * suspended. Both rest on kSequences. A row's index plus kFallbackKeyBase is its curses key code,
 * and the raw route compares the row's bytes directly. Plain characters and Alt combinations end
 * in KeyForChar and KeyForAlt on either route. The raw decoders report through used how many bytes
 * to drop, and 0 tells the caller to keep them and try again.
 */
#include "platform/terminal/ncurses_keys.h"

#include <curses.h>

#include <array>
#include <cstdint>

#include "platform/cell_buffer.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

using key::Scan;

struct KeyCodeRow {
  int key_code;
  Scan scan;
};

// Keypad corners (A1, A3, C1, C3) are what some terminals send for Home, PgUp, End and PgDn.
constexpr KeyCodeRow kKeyCodes[] = {
    {KEY_F(1), Scan::F1},   {KEY_F(2), Scan::F2},     {KEY_F(3), Scan::F3},
    {KEY_F(4), Scan::F4},   {KEY_F(5), Scan::F5},     {KEY_F(6), Scan::F6},
    {KEY_F(7), Scan::F7},   {KEY_F(8), Scan::F8},     {KEY_F(9), Scan::F9},
    {KEY_F(10), Scan::F10}, {KEY_UP, Scan::Up},       {KEY_DOWN, Scan::Down},
    {KEY_LEFT, Scan::Left}, {KEY_RIGHT, Scan::Right}, {KEY_HOME, Scan::Home},
    {KEY_END, Scan::End},   {KEY_PPAGE, Scan::PgUp},  {KEY_NPAGE, Scan::PgDn},
    {KEY_IC, Scan::Insert}, {KEY_DC, Scan::Delete},   {KEY_A1, Scan::Home},
    {KEY_A3, Scan::PgUp},   {KEY_C1, Scan::End},      {KEY_C3, Scan::PgDn},
    {KEY_FIND, Scan::Home}, {KEY_SELECT, Scan::End},
};

// Searches backwards through Cp437ToUnicode, whose answers are gathered into a table on the first
// call. Only the upper half is searched, because KeyForChar settles everything up to 127 itself; 0
// means CP437 has no such character.
std::uint8_t Cp437FromUnicode(char32_t ch) {
  static const std::array<char32_t, 256> kTable = [] {
    std::array<char32_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = Cp437ToUnicode(static_cast<std::uint8_t>(c));
    return table;
  }();
  for (int c = 128; c < 256; ++c)
    if (kTable[c] == ch) return static_cast<std::uint8_t>(c);
  return 0;
}

struct SequenceRow {
  std::string_view bytes;
  Key key;
};

constexpr Key Ext(Scan scan) { return Key::Extended(scan); }

// What xterm-like terminals (and the Linux console, for F1-F5) send in either cursor-key mode.
constexpr SequenceRow kSequences[] = {
    {"\x1b[A", Ext(Scan::Up)},      {"\x1b[B", Ext(Scan::Down)},  {"\x1b[C", Ext(Scan::Right)},
    {"\x1b[D", Ext(Scan::Left)},    {"\x1bOA", Ext(Scan::Up)},    {"\x1bOB", Ext(Scan::Down)},
    {"\x1bOC", Ext(Scan::Right)},   {"\x1bOD", Ext(Scan::Left)},  {"\x1b[H", Ext(Scan::Home)},
    {"\x1b[F", Ext(Scan::End)},     {"\x1bOH", Ext(Scan::Home)},  {"\x1bOF", Ext(Scan::End)},
    {"\x1b[1~", Ext(Scan::Home)},   {"\x1b[4~", Ext(Scan::End)},  {"\x1b[2~", Ext(Scan::Insert)},
    {"\x1b[3~", Ext(Scan::Delete)}, {"\x1b[5~", Ext(Scan::PgUp)}, {"\x1b[6~", Ext(Scan::PgDn)},
    {"\x1bOP", Ext(Scan::F1)},      {"\x1bOQ", Ext(Scan::F2)},    {"\x1bOR", Ext(Scan::F3)},
    {"\x1bOS", Ext(Scan::F4)},      {"\x1b[11~", Ext(Scan::F1)},  {"\x1b[12~", Ext(Scan::F2)},
    {"\x1b[13~", Ext(Scan::F3)},    {"\x1b[14~", Ext(Scan::F4)},  {"\x1b[15~", Ext(Scan::F5)},
    {"\x1b[17~", Ext(Scan::F6)},    {"\x1b[18~", Ext(Scan::F7)},  {"\x1b[19~", Ext(Scan::F8)},
    {"\x1b[20~", Ext(Scan::F9)},    {"\x1b[21~", Ext(Scan::F10)}, {"\x1bOM", Key::Of(key::kEnter)},
    {"\x1b[[A", Ext(Scan::F1)},     {"\x1b[[B", Ext(Scan::F2)},   {"\x1b[[C", Ext(Scan::F3)},
    {"\x1b[[D", Ext(Scan::F4)},     {"\x1b[[E", Ext(Scan::F5)},
};

// The length of a UTF-8 sequence from its first byte; 0 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // Continuation bytes (0x80 to 0xBF) and leads from 0xF8 up end here.
  return 0;
}

// Needs a length of 1 to 4 and at least that many bytes. For C3 A9 the lead gives 0xC3 & 0x1F = 3,
// and (3 << 6) | 0x29 makes U+00E9.
char32_t DecodeUtf8(std::string_view bytes, std::size_t length) {
  static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = static_cast<unsigned char>(bytes[0]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return cp;
}

// A character (one UTF-8 sequence) at the front of bytes.
std::optional<Key> DecodeChar(std::string_view bytes, bool at_end, std::size_t& used) {
  const std::size_t length = Utf8Length(static_cast<unsigned char>(bytes[0]));
  if (length == 0) {
    // The stray byte is taken without a key; leaving used at 0 would make the caller wait for more
    // and block the keys behind it.
    used = 1;
    return {};
  }
  if (bytes.size() < length) {
    // A character cut short waits for its rest, and is dropped once the wait is over.
    used = at_end ? bytes.size() : 0;
    return {};
  }
  used = length;
  return KeyForChar(DecodeUtf8(bytes, length));
}

// A control sequence of a key we have no code for (F11, a modified arrow): swallowed whole.
std::optional<Key> SkipControlSequence(std::string_view bytes, bool at_end, std::size_t& used) {
  // Parameters are passed over until a final byte from 0x40 to 0x7E. ESC [ 1 ; 5 A ends at index
  // 5, so six bytes go. The console's ESC [ [ A must be matched in the table first, since its
  // second bracket would count as the final byte here.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) {
      used = i + 1;
      return {};
    }
  }
  used = at_end ? bytes.size() : 0;
  return {};
}

}  // namespace

std::size_t FallbackSequenceCount() { return std::size(kSequences); }

// The index must be below FallbackSequenceCount. The view covers a string literal, so it stays
// valid for the whole run.
std::string_view FallbackSequence(std::size_t index) { return kSequences[index].bytes; }

std::optional<Key> KeyForKeyCode(int key_code) {
  // A code below the base wraps to a huge index here, which is why the test also compares key_code
  // itself. Base + 3 is the fourth row, Left.
  const auto fallback = static_cast<std::size_t>(key_code - kFallbackKeyBase);
  if (key_code >= kFallbackKeyBase && fallback < std::size(kSequences))
    return kSequences[fallback].key;
  if (key_code == KEY_ENTER) return Key::Of(key::kEnter);
  if (key_code == KEY_BACKSPACE) return Key::Of(key::kBackspace);
  for (const KeyCodeRow& row : kKeyCodes)
    if (row.key_code == key_code) return Key::Extended(row.scan);
  return std::nullopt;
}

std::optional<Key> KeyForChar(char32_t ch) {
  if (ch == '\n' || ch == '\r') return Key::Of(key::kEnter);
  if (ch == 127 || ch == 8) return Key::Of(key::kBackspace);
  if (ch == 0) return std::nullopt;
  // Control characters pass through unchanged, Escape and Ctrl-C included, so callers must pick
  // those out beforehand.
  if (ch < 127) return Key::Of(static_cast<char>(ch));
  const std::uint8_t cp437 = Cp437FromUnicode(ch);
  if (cp437 == 0) return std::nullopt;
  return Key::Of(static_cast<char>(cp437));
}

std::optional<Key> KeyForAlt(char32_t ch) {
  // Without this bound the cast would cut U+0161 down to 0x61 and take it for Alt-a.
  if (ch > 127) return std::nullopt;
  return key::AltLetter(static_cast<char>(ch));
}

// Tries the known sequences first, then waits if one could still be completed, and only then falls
// back to skipping unknown sequences, Alt and plain Escape. When bytes is not empty and at_end is
// true, used is at least 1, so a caller's loop moves on.
std::optional<Key> DecodeTtyKey(std::string_view bytes, bool at_end, std::size_t& used) {
  used = 0;
  if (bytes.empty()) return std::nullopt;
  if (bytes[0] != '\x1b') return DecodeChar(bytes, at_end, used);
  bool may_grow = false;
  for (const SequenceRow& row : kSequences) {
    if (bytes.substr(0, row.bytes.size()) == row.bytes) {
      used = row.bytes.size();
      return row.key;
    }
    // ESC [ 1 matches no row yet but begins both Home (ESC [ 1 ~) and F1 (ESC [ 11 ~). No row is
    // the beginning of another, so the first full match can be taken at once.
    if (row.bytes.substr(0, bytes.size()) == bytes) may_grow = true;
  }
  // A lone Escape begins every row, so it waits here until at_end lets it through to the last
  // lines.
  if (may_grow && !at_end) return std::nullopt;
  if (bytes.size() >= 2 && bytes[1] == '[') return SkipControlSequence(bytes, at_end, used);
  // An unknown ESC O sequence is dropped whole, so its letter is not typed. With only ESC O there
  // at the end of the wait, the O is tried as an Alt letter below.
  if (bytes.size() >= 3 && bytes[1] == 'O') {
    used = 3;
    return std::nullopt;
  }
  if (bytes.size() >= 2) {
    if (const std::optional<Key> alt = KeyForAlt(static_cast<unsigned char>(bytes[1]))) {
      used = 2;
      return alt;
    }
  }
  // Only the Escape is taken; whatever follows, such as the first byte of an accented letter, is
  // decoded on the next call.
  used = 1;
  return Key::Of(key::kEscape);
}

}  // namespace quelt
