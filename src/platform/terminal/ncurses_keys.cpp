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
  std::string_view dos;
};

// What xterm-like terminals (and the Linux console, for F1-F5) send in either cursor-key mode.
constexpr SequenceRow kSequences[] = {
    {"\x1b[A", {"\0H", 2}},   {"\x1b[B", {"\0P", 2}},   {"\x1b[C", {"\0M", 2}},
    {"\x1b[D", {"\0K", 2}},   {"\x1bOA", {"\0H", 2}},   {"\x1bOB", {"\0P", 2}},
    {"\x1bOC", {"\0M", 2}},   {"\x1bOD", {"\0K", 2}},   {"\x1b[H", {"\0G", 2}},
    {"\x1b[F", {"\0O", 2}},   {"\x1bOH", {"\0G", 2}},   {"\x1bOF", {"\0O", 2}},
    {"\x1b[1~", {"\0G", 2}},  {"\x1b[4~", {"\0O", 2}},  {"\x1b[2~", {"\0R", 2}},
    {"\x1b[3~", {"\0S", 2}},  {"\x1b[5~", {"\0I", 2}},  {"\x1b[6~", {"\0Q", 2}},
    {"\x1bOP", {"\0;", 2}},   {"\x1bOQ", {"\0<", 2}},   {"\x1bOR", {"\0=", 2}},
    {"\x1bOS", {"\0>", 2}},   {"\x1b[11~", {"\0;", 2}}, {"\x1b[12~", {"\0<", 2}},
    {"\x1b[13~", {"\0=", 2}}, {"\x1b[14~", {"\0>", 2}}, {"\x1b[15~", {"\0?", 2}},
    {"\x1b[17~", {"\0@", 2}}, {"\x1b[18~", {"\0A", 2}}, {"\x1b[19~", {"\0B", 2}},
    {"\x1b[20~", {"\0C", 2}}, {"\x1b[21~", {"\0D", 2}}, {"\x1bOM", "\r"},
    {"\x1b[[A", {"\0;", 2}},  {"\x1b[[B", {"\0<", 2}},  {"\x1b[[C", {"\0=", 2}},
    {"\x1b[[D", {"\0>", 2}},  {"\x1b[[E", {"\0?", 2}},
};

// The length of a UTF-8 sequence from its first byte; 0 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

char32_t DecodeUtf8(std::string_view bytes, std::size_t length) {
  static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = static_cast<unsigned char>(bytes[0]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return cp;
}

// A character (one UTF-8 sequence) at the front of bytes.
std::string DecodeChar(std::string_view bytes, bool at_end, std::size_t& used) {
  const std::size_t length = Utf8Length(static_cast<unsigned char>(bytes[0]));
  if (length == 0) {
    used = 1;
    return {};
  }
  if (bytes.size() < length) {
    used = at_end ? bytes.size() : 0;
    return {};
  }
  used = length;
  return DosKeyForChar(DecodeUtf8(bytes, length));
}

// A control sequence of a key we have no code for (F11, a modified arrow): swallowed whole.
std::string SkipControlSequence(std::string_view bytes, bool at_end, std::size_t& used) {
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

std::string_view FallbackSequence(std::size_t index) { return kSequences[index].bytes; }

std::string DosKeyForKeyCode(int key_code) {
  const auto fallback = static_cast<std::size_t>(key_code - kFallbackKeyBase);
  if (key_code >= kFallbackKeyBase && fallback < std::size(kSequences))
    return std::string(kSequences[fallback].dos);
  if (key_code == KEY_ENTER) return key::Char(key::kEnter);
  if (key_code == KEY_BACKSPACE) return key::Char(key::kBackspace);
  for (const KeyCodeRow& row : kKeyCodes)
    if (row.key_code == key_code) return key::Extended(row.scan);
  return {};
}

std::string DosKeyForChar(char32_t ch) {
  if (ch == '\n' || ch == '\r') return key::Char(key::kEnter);
  if (ch == 127 || ch == 8) return key::Char(key::kBackspace);
  if (ch == 0) return {};
  if (ch < 127) return key::Char(static_cast<char>(ch));
  const std::uint8_t cp437 = Cp437FromUnicode(ch);
  if (cp437 == 0) return {};
  return key::Char(static_cast<char>(cp437));
}

std::string DosKeyForAlt(char32_t ch) {
  if (ch > 127) return {};
  const unsigned char scan = key::AltLetterScan(static_cast<char>(ch));
  if (scan == 0) return {};
  return std::string{'\0', static_cast<char>(scan)};
}

std::string DecodeTtyKey(std::string_view bytes, bool at_end, std::size_t& used) {
  used = 0;
  if (bytes.empty()) return {};
  if (bytes[0] != '\x1b') return DecodeChar(bytes, at_end, used);
  bool may_grow = false;
  for (const SequenceRow& row : kSequences) {
    if (bytes.substr(0, row.bytes.size()) == row.bytes) {
      used = row.bytes.size();
      return std::string(row.dos);
    }
    if (row.bytes.substr(0, bytes.size()) == bytes) may_grow = true;
  }
  if (may_grow && !at_end) return {};
  if (bytes.size() >= 2 && bytes[1] == '[') return SkipControlSequence(bytes, at_end, used);
  if (bytes.size() >= 3 && bytes[1] == 'O') {
    used = 3;
    return {};
  }
  if (bytes.size() >= 2) {
    std::string alt = DosKeyForAlt(static_cast<unsigned char>(bytes[1]));
    if (!alt.empty()) {
      used = 2;
      return alt;
    }
  }
  used = 1;
  return key::Char(key::kEscape);
}

}  // namespace quelt
