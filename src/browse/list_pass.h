#pragma once
// The start of every pass over the list, and the status line at its foot.
#include <string>
#include <string_view>

namespace quelt {

struct BrowserState;
struct Console;
struct HouseStyle;
struct Settings;

// Resets the counters, opens the list and finds its date; shows the "Can't find" screen and
// leaves the program when the list cannot be opened.
void OpenListForPass(Console& con, const Settings& settings, BrowserState& browser);
void DrawStatusLine(Console& con, const Settings& settings, std::string_view list_date);
// The screen for a list that cannot be opened, up to and including its key wait.
void ShowCantFindScreen(Console& con, const Settings& settings, const HouseStyle& style);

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
