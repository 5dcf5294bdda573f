#pragma once
// Tagging the shown entry into the tag file quelt.fon, the tag-all pass and untag all. The tag
// file holds exactly the tagged entries of this run since the last export: an untag takes the
// entry's record out again, and "&" empties it. When the file cannot be changed, the screen
// says so and the tags stay as the file has them.
#include <string>
#include <string_view>

namespace quelt {

struct BrowserState;
struct Console;
struct ListEntry;
struct MergeRecord;
struct Settings;
class Tags;

// Tags or untags the entry numbered numbers_read. The first call of a run (or after an
// export closed the file) empties the tag file and holds it. False, after the notice, when
// the tag file could not take the change (the tag is then as it was).
bool ToggleTag(Console& con, const Settings& settings, ListEntry& entry, MergeRecord& record,
               Tags& tags, BrowserState& browser);
// Appends "text", with blanks trimmed and a comma after it, to a tag-file record.
void WriteQuotedField(std::string& record, std::string_view text);
// The end of that pass (Escape or the end of the list): the untags of the pass reach the file.
void EndTagAll(Console& con, const Settings& settings, Tags& tags);
// "&": no entry tagged and the tag file empty. False, after the notice, when the file could
// not be emptied (the tags then stay).
bool UntagAll(Console& con, const Settings& settings, Tags& tags);

}  // namespace quelt
