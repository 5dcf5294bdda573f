#include "list/entry_layout.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the entry layout lands.
bool IsEntryLine(std::string_view) { return false; }
bool PhoneIsValid(std::string_view) { return false; }
bool IsEndMarker(std::string_view line) { return line.substr(0, 10) == "  BBS TYPE"; }
void ReadAhead(Program&) {}
void CutEntryFields(ListEntry&) {}

}  // namespace quelt
