#include "browse/list_pass.h"

#include "browse/browse_scope.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"

namespace quelt {
namespace {

constexpr std::string_view kNoDate = "?";

// The listing is written natively into the scratch file, then searched line by line.
std::string FindListDate(BrowseScope& p, const std::filesystem::path& list_path) {
  const std::filesystem::path scratch =
      FindFile(p.settings, p.settings.reserved_names[kScratchFile]);
  if (!WriteDirListing(list_path, scratch)) return std::string(kNoDate);
  LineReader listing;
  if (!listing.Open(scratch)) return std::string(kNoDate);
  // The listing names the file alone, without the directories in front of it.
  const std::string stem = std::filesystem::path(p.settings.list_stem).filename().string();
  std::string line;
  while (listing.ReadLine(line)) {
    if (line.empty()) continue;
    const ListingVerdict verdict = DateInListingLine(line, stem, p.settings.list_ext);
    if (verdict.kind == ListingVerdict::Kind::Date) return verdict.date;
    if (verdict.kind == ListingVerdict::Kind::Fail) break;
  }
  return std::string(kNoDate);
}

}  // namespace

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
  if (dash > 2) return {ListingVerdict::Kind::Date, Mid(text, dash - 2, 8)};
  if (dash == 2) return {ListingVerdict::Kind::Fail, {}};
  return {};
}

void OpenListForPass(BrowseScope& p) {
  p.browser.numbers_read = 0;
  p.browser.numbers_passed = 0;
  const std::filesystem::path list_path = FindFile(p.settings, p.settings.list_file_name);
  if (!p.browser.list.Open(list_path)) {
    p.run_failed = true;  // F1 on the screen too
    ShowCantFindScreen(p);
    CreditsAndExit(p);
  }
  p.browser.list.ServeWhileSkipping([&p] { ServeEvents(p); });
  p.settings.list_date = FindListDate(p, list_path);
}

void ShowCantFindScreen(BrowseScope& p) {
  HidePointer(p);
  Color(p, kTextPen);
  p.screen().Cls();
  Print(p, "Can't find the bbs list " + p.settings.list_file_name + " in current subdir");
  PrintQuip(p, p.settings);
  p.screen().NewLine();
  Print(p, "Maybe you better get another copy from somewhere");
  PrintQuip(p, p.settings);
  p.screen().NewLine();
  WaitKeyOrClick(p);
}

void DrawStatusLine(BrowseScope& p) {
  Locate(p, 25, 1);
  Print(p, "List date: " + p.settings.list_date);
  Locate(p, 25, 60);
  Print(p, "Reader version: " + p.settings.version_text);
  // The free-space figure after a tag reaches column 80: clear what the version leaves of it.
  const int end_col = p.screen().CursorCol();
  ClearToEndOfLine(p);
  Locate(p, 25, end_col);
}

}  // namespace quelt
