#pragma once
// The layout of an entry line: what is an entry, the phone check, the read-ahead of the
// continuation line, and the cutting of the fields into an entry.
#include <bit>
#include <cstddef>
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
  return (phone[3] == '-') & ((phone.size() == 8) | (phone[7] == '-'));
}

// The first 10 characters are "  BBS TYPE": the two blanks first, then the rest.
inline bool IsEndMarker(std::string_view line) {
  return line.size() >= kEndMarker.size() && line[0] == ' ' && line[1] == ' ' &&
         line.substr(2, kEndMarker.size() - 2) == kEndMarker.substr(2);
}

// Columns 31-42, blanks trimmed. On a line that holds the whole field, its other characters
// as bits: the phones of a list end in blanks in no order a processor could guess.
inline std::string_view PhoneField(std::string_view line) {
  using entry_columns::kPhone;
  if (line.size() < kPhone.End())
    return line.size() < kPhone.first ? std::string_view{}
                                      : TrimmedView(line.substr(kPhone.Offset()));
  const std::string_view field = line.substr(kPhone.Offset(), kPhone.width);
  unsigned kept = 0;
  for (std::size_t i = 0; i < kPhone.width; ++i) kept |= unsigned{field[i] != ' '} << i;
  if (kept == 0) return {};
  const auto first = static_cast<std::size_t>(std::countr_zero(kept));
  return field.substr(first, static_cast<std::size_t>(std::bit_width(kept)) - first);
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
