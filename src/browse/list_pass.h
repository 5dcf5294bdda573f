#pragma once
// The start of every pass over the list, and the status line at its foot.
#include <string>
#include <string_view>

namespace quelt {

struct BrowseScope;

// Resets the counters, opens the list and finds its date; shows the "Can't find" screen and
// leaves the program when the list cannot be opened.
void OpenListForPass(BrowseScope& p);
void DrawStatusLine(BrowseScope& p);
// The screen for a list that cannot be opened, up to and including its key wait.
void ShowCantFindScreen(BrowseScope& p);

// What one line of the directory listing says about the list's date.
struct ListingVerdict {
  enum class Kind { NextLine, Date, Fail } kind = Kind::NextLine;
  std::string date;
};
// The date search on one line: the lower-case stem, then the extension, then a date around
// the first "-" after them.
ListingVerdict DateInListingLine(std::string_view line, std::string_view stem,
                                 std::string_view ext);

}  // namespace quelt
