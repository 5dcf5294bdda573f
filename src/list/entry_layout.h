#pragma once
// The layout of an entry line: what is an entry, the phone check, the read-ahead of the
// continuation line, and the cutting of the fields into an entry.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/text_helpers.h"

namespace quelt {

struct ListEntry;
class LineReader;

// Columns of an entry line, counted from 1 as the list's keeper counts them. The reader, the
// filter's look at the raw line and the import's writer all take them from here.
struct ColumnSpan {
  std::size_t first;  // 1-based
  std::size_t width;
  constexpr std::size_t Offset() const { return first - 1; }  // 0-based, into the line
  constexpr std::size_t End() const { return first - 1 + width; }
};

namespace entry_columns {
inline constexpr ColumnSpan kName{1, 28};
inline constexpr ColumnSpan kIbeccMark{29, 1};  // "I" on an IBECC board, else "|"
inline constexpr ColumnSpan kPhone{31, 12};
inline constexpr ColumnSpan kRating{44, 1};
inline constexpr ColumnSpan kFlags{46, 18};
inline constexpr ColumnSpan kFirstBar{65, 1};
inline constexpr ColumnSpan kCodes{67, 9};
inline constexpr ColumnSpan kLastBar{77, 1};
}  // namespace entry_columns

inline constexpr std::string_view kEndMarker = "  BBS TYPE";

// The pass asks these of every list line: inline, so that its loop holds them.

// >= 77 characters, "|" at 65 and 77
inline bool IsEntryLine(std::string_view line) {
  using namespace entry_columns;
  return line.size() >= kLastBar.End() && line[kFirstBar.Offset()] == '|' &&
         line[kLastBar.Offset()] == '|';
}

// >= 8 characters, "-" at 4, and at 8 when longer
inline bool PhoneIsValid(std::string_view phone) {
  if (phone.size() < 8) return false;
  const bool first_dash = phone[3] == '-';
  const bool seven_digits = phone.size() == 8;
  const bool second_dash = phone[7] == '-';
  return first_dash & (seven_digits | second_dash);
}

// The first 10 characters are "  BBS TYPE": the two blanks first, then the rest.
inline bool IsEndMarker(std::string_view line) {
  return line.size() >= kEndMarker.size() && line[0] == ' ' && line[1] == ' ' &&
         std::string_view(line.data() + 2, kEndMarker.size() - 2) == kEndMarker.substr(2);
}

// Eight bytes as one word: count of them from at, then blanks.
inline std::uint64_t BlankPaddedWord(const char* at, std::size_t count) {
  char bytes[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(bytes, at, count);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// One bit for each of the eight bytes of word that is not a blank, the first byte's lowest.
inline unsigned NonBlankBytes(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ 0x2020202020202020;                // a blank is now a zero byte
  const std::uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;  // each byte's top: not zero
  // The eight top bits gathered into the product's top byte, without carries.
  return static_cast<unsigned>(((high >> 7) * 0x0102040810204080) >> 56);
}

// Columns 31-42, blanks trimmed. On a line that holds the whole field, its other characters
// as bits: the phones of a list end in blanks in no order a processor could guess.
inline std::string_view PhoneField(std::string_view line) {
  using entry_columns::kPhone;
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

// The line after an entry: pending (to be taken as the next list line) when it is an entry,
// begins with "*" or is the end marker; else the entry's continuation, trimmed.
struct NextLine {
  std::string_view text;
  bool pending = false;
};

// The end marker right after the last entry must still end the entries, so it is pending
// like an entry line rather than taken as that entry's continuation text.
inline NextLine ClassifyNextLine(std::string_view line) {
  if (IsEntryLine(line) || line.starts_with('*') || IsEndMarker(line)) return {line, true};
  return {TrimmedView(line), false};
}
// Reads and classifies the line after an entry; nothing at the end of the file. The text is
// a view into the reader's buffer (see LineReader::NextLine).
std::optional<NextLine> ReadAhead(LineReader& list);

void CutEntryFields(ListEntry& e);  // name, ibecc_mark, rating, flags, codes from line

}  // namespace quelt
