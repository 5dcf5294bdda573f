#pragma once
// The layout of an entry line: what is an entry, the phone check, the read-ahead of the
// continuation line, and the cutting of the fields into an entry.
#include <optional>
#include <string_view>

namespace quelt {

struct ListEntry;
class LineReader;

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
