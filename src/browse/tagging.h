#pragma once
// Tagging the shown entry into the tag file quelt.fon, the tag-all pass and untag all.
#include <string_view>

namespace quelt {

struct Program;

// Tags or untags the entry numbered numbers_read. The first call of a run (or after an
// export closed the file) opens the tag file empty; a new tag appends the entry to it.
void ToggleTag(Program& p);
// Appends "text", with blanks trimmed and a comma after it, to the tag file.
void WriteQuotedField(Program& p, std::string_view text);
// "*": the pass that follows toggles every entry that passes the filter.
void BeginTagAll(Program& p);
// "&": no entry tagged; the tag file keeps its lines.
void UntagAll(Program& p);

}  // namespace quelt
