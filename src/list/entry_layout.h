#pragma once
// The layout of an entry line: what is an entry, the phone check, the read-ahead of the
// continuation line, and the cutting of the fields into the current entry.
#include <string_view>

namespace quelt {

struct Program;
struct ListEntry;

bool IsEntryLine(std::string_view line);    // >= 77 characters, "|" at 65 and 77
bool PhoneIsValid(std::string_view phone);  // >= 8 characters, "-" at 4, and at 8 when longer
bool IsEndMarker(std::string_view line);    // first 10 characters are "  BBS TYPE"
void CutPhone(ListEntry& e);                // phone = columns 31-42, blanks trimmed
// Reads the line after an entry into next_line: pending when it is an entry, begins with "*"
// or is the end marker, else the trimmed continuation. Leaves the program at the end of file.
void ReadAhead(Program& p);
void CutEntryFields(ListEntry& e);  // name, ibecc_mark, rating, flags, codes

}  // namespace quelt
