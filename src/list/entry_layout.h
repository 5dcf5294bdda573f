#pragma once
// The layout of an entry line: what is an entry, the phone check, the read-ahead of the
// continuation line, and the cutting of the fields into an entry.
#include <cstddef>
#include <optional>
#include <string_view>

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

bool IsEntryLine(std::string_view line);    // >= 77 characters, "|" at 65 and 77
bool PhoneIsValid(std::string_view phone);  // >= 8 characters, "-" at 4, and at 8 when longer
bool IsEndMarker(std::string_view line);    // first 10 characters are "  BBS TYPE"
std::string_view PhoneField(std::string_view line);  // columns 31-42, blanks trimmed

// The line after an entry: pending (to be taken as the next list line) when it is an entry,
// begins with "*" or is the end marker; else the entry's continuation, trimmed.
struct NextLine {
  std::string_view text;
  bool pending = false;
};
NextLine ClassifyNextLine(std::string_view line);
// Reads and classifies the line after an entry; nothing at the end of the file. The text is
// a view into the reader's buffer (see LineReader::NextLine).
std::optional<NextLine> ReadAhead(LineReader& list);

void CutEntryFields(ListEntry& e);  // name, ibecc_mark, rating, flags, codes from line

}  // namespace quelt
