#pragma once
// The detail screen of one entry: the header row, eleven labelled rows, the rating, the
// continuation text and the flag list in two columns.
namespace quelt {

struct BrowseScope;

// Draws the whole page of the current entry, decoded for it (DecodeForDetail).
void ShowEntryDetail(BrowseScope& p);
// Row 2 in the name colours (Short List, tagged, Boycott List), and row 3; the tag
// command redraws these two on their own.
void DrawNameRow(BrowseScope& p);
void DrawSysopRow(BrowseScope& p);

}  // namespace quelt
