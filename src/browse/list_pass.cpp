/*
 * Prepares a pass over the board list: the entry counters go back to zero, the list is opened, its
 * date is looked up and the mapped boards are loaded. The date comes from a directory listing
 * written to a scratch file and judged line by line until one gives a date or ends the search. A
 * list that cannot be opened leads through an error screen out of the program. The status line
 * later shows the date found here.
 */
#include "browse/list_pass.h"

#include "browse/browser_state.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "list/list_file.h"
#include "today/mapped_boards.h"

namespace quelt {
namespace {

constexpr std::string_view kNoDate = "?";

// The listing is written natively into the scratch file, then searched line by line.
std::string FindListDate(const Settings& settings, const std::filesystem::path& list_path) {
  const std::filesystem::path scratch = FindFile(settings, settings.reserved_names[kScratchFile]);
  if (!WriteDirListing(list_path, scratch)) return std::string(kNoDate);
  LineReader listing;
  if (!listing.Open(scratch)) return std::string(kNoDate);
  // The listing names the file alone, without the directories in front of it.
  const std::string stem = std::filesystem::path(settings.list_stem).filename().string();
  std::string line;
  while (listing.ReadLine(line)) {
    if (line.empty()) continue;
    const ListingVerdict verdict = DateInListingLine(line, stem, settings.list_ext);
    if (verdict.kind == ListingVerdict::Kind::Date) return verdict.date;
    // A failed line ends the whole search, so later lines are not tried and the date stays "?".
    if (verdict.kind == ListingVerdict::Kind::Fail) break;
  }
  return std::string(kNoDate);
}

}  // namespace

// Only the line is lowered, so stem and ext must arrive in lower case to match. Positions count
// from 1, and 0 means not found.
ListingVerdict DateInListingLine(std::string_view line, std::string_view stem,
                                 std::string_view ext) {
  const std::string lower = Lower(line);
  const int at_stem = InStr(lower, stem);
  if (at_stem == 0) return {};
  const std::string rest = MidFrom(lower, at_stem + static_cast<int>(stem.size()));
  const int at_ext = InStr(rest, ext);
  if (at_ext == 0) return {};
  // The extension is taken to be three characters long.
  const std::string text = MidFrom(rest, at_ext + 3);
  const int dash = InStr(text, "-");
  // The date starts two characters before the dash: in "  03-14-95" the dash is at 5, so eight
  // characters from 3 give "03-14-95".
  if (dash > 2) return {ListingVerdict::Kind::Date, Mid(text, dash - 2, 8)};
  if (dash == 2) return {ListingVerdict::Kind::Fail, {}};
  return {};
}

void OpenListForPass(Console& con, const Settings& settings, BrowserState& browser) {
  browser.numbers_read = 0;
  browser.numbers_passed = 0;
  const std::filesystem::path list_path = FindFile(settings, settings.list_file_name);
  if (!browser.list.Open(list_path)) {
    con.run_failed = true;  // F1 on the screen too
    ShowCantFindScreen(con, settings, browser.style);
    CreditsAndExit(con);
  }
  // The list keeps a callback that refers to con, so con must outlive its use.
  browser.list.ServeWhileSkipping([&con] { ServeEvents(con); });
  browser.list_date = FindListDate(settings, list_path);
  browser.mapped = LoadMappedBoards(settings);
}

void ShowCantFindScreen(Console& con, const Settings& settings, const HouseStyle& style) {
  HidePointer(con);
  Color(con, kTextPen);
  con.screen().Cls();
  Print(con, "Can't find the bbs list " + settings.list_file_name + " in current subdir");
  PrintQuip(con, settings, style);
  con.screen().NewLine();
  Print(con, "Maybe you better get another copy from somewhere");
  PrintQuip(con, settings, style);
  con.screen().NewLine();
  // The wait holds the message on the screen before the caller leaves the program.
  WaitKeyOrClick(con);
}

void DrawStatusLine(Console& con, const Settings& settings, std::string_view list_date) {
  Locate(con, 25, 1);
  Print(con, "List date: " + std::string(list_date));
  Locate(con, 25, 60);
  Print(con, "Reader version: " + settings.version_text);
  // The free-space figure after a tag reaches column 80: clear what the version leaves of it.
  const int end_col = con.screen().CursorCol();
  ClearToEndOfLine(con);
  // The cursor goes back to just after the version text, wherever the clearing left it.
  Locate(con, 25, end_col);
}

}  // namespace quelt
