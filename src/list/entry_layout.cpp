#include "list/entry_layout.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {
namespace {

using namespace entry_columns;

constexpr std::string_view kEndMarker = "  BBS TYPE";

// The span's columns of line into out; what lies beyond the line's end is empty. Assigns in
// place so that cutting an entry again does not allocate.
void AssignColumns(std::string& out, std::string_view line, ColumnSpan span) {
  if (span.first > line.size()) {
    out.clear();
    return;
  }
  out.assign(line.substr(span.Offset(), span.width));
}

char CharAt(std::string_view line, ColumnSpan span) {
  return line.size() > span.Offset() ? line[span.Offset()] : '\0';
}

// Eight bytes as one word: count of them from at, then blanks.
std::uint64_t BlankPaddedWord(const char* at, std::size_t count) {
  char bytes[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(bytes, at, count);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// One bit for each of the eight bytes of word that is not a blank, the first byte's lowest.
unsigned NonBlankBytes(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ 0x2020202020202020;                // a blank is now a zero byte
  const std::uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;  // each byte's top: not zero
  // The eight top bits gathered into the product's top byte, without carries.
  return static_cast<unsigned>(((high >> 7) * 0x0102040810204080) >> 56);
}

}  // namespace

bool IsEntryLine(std::string_view line) {
  return line.size() >= kLastBar.End() && line[kFirstBar.Offset()] == '|' &&
         line[kLastBar.Offset()] == '|';
}

bool PhoneIsValid(std::string_view phone) {
  if (phone.size() < 8) return false;
  const bool first_dash = phone[3] == '-';
  const bool seven_digits = phone.size() == 8;
  const bool second_dash = phone[7] == '-';
  return first_dash & (seven_digits | second_dash);
}

bool IsEndMarker(std::string_view line) {
  // Asked of every list line: the two blanks first, then the rest.
  return line.size() >= kEndMarker.size() && line[0] == ' ' && line[1] == ' ' &&
         std::string_view(line.data() + 2, kEndMarker.size() - 2) == kEndMarker.substr(2);
}

// On a line that holds the whole field, its other characters as bits: the phones of a list
// end in blanks in no order a processor could guess.
std::string_view PhoneField(std::string_view line) {
  if (line.size() < kPhone.End())
    return line.size() < kPhone.first ? std::string_view{}
                                      : TrimmedView(line.substr(kPhone.Offset()));
  static_assert(kPhone.width > 8 && kPhone.width <= 16);
  const char* field = line.data() + kPhone.Offset();
  const unsigned kept = NonBlankBytes(BlankPaddedWord(field, 8)) |
                        NonBlankBytes(BlankPaddedWord(field + 8, kPhone.width - 8)) << 8;
  if (kept == 0) return {};
  const auto first = static_cast<std::size_t>(std::countr_zero(kept));
  return {field + first, static_cast<std::size_t>(std::bit_width(kept)) - first};
}

NextLine ClassifyNextLine(std::string_view line) {
  // The end marker right after the last entry must still end the entries, so it is pending
  // like an entry line rather than taken as that entry's continuation text.
  if (IsEntryLine(line) || line.starts_with('*') || IsEndMarker(line)) return {line, true};
  return {TrimmedView(line), false};
}

std::optional<NextLine> ReadAhead(LineReader& list) {
  const std::optional<std::string_view> line = list.NextLine();
  if (!line) return std::nullopt;
  return ClassifyNextLine(*line);
}

void CutEntryFields(ListEntry& e) {
  const std::string_view line = e.line;
  AssignColumns(e.name, line, kName);
  AssignColumns(e.ibecc_mark, line, kIbeccMark);
  AssignColumns(e.rating, line, kRating);
  const char rating = CharAt(line, kRating);
  if (rating == '+')
    e.rating = "10";
  else if (rating == '|')
    e.rating = "5";
  e.flags.assign(CharAt(line, kIbeccMark) == 'I' ? "i" : "");
  if (line.size() >= kFlags.first) e.flags.append(line.substr(kFlags.Offset(), kFlags.width));
  AssignColumns(e.codes, line, kCodes);
  for (std::size_t at = 0; at < e.codes.size(); at += 2)
    if (e.codes[at] == ' ') e.codes[at] = 'O';
}

}  // namespace quelt
