#pragma once
// The detail screen of one entry: the header row, eleven labelled rows, the rating, the
// continuation text and the flag list in two columns.
namespace quelt {

struct BrowserState;
struct Console;
struct ListEntry;
struct Settings;
class Tags;

// Draws the whole page of the current entry, decoded for it (DecodeForDetail).
void ShowEntryDetail(Console& con, const Settings& settings, const ListEntry& entry,
                     const Tags& tags, const BrowserState& browser);
// Row 2 in the name colours (Short List, tagged, Boycott List), and row 3; the tag
// command redraws these two on their own.
void DrawNameRow(Console& con, const ListEntry& entry, const Tags& tags,
                 const BrowserState& browser);
void DrawSysopRow(Console& con, const ListEntry& entry);

}  // namespace quelt
