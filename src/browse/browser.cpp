#include "browse/browser.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "browse/browse_scope.h"
#include "browse/command_bar.h"
#include "browse/detail_view.h"
#include "browse/end_of_list.h"
#include "browse/finding.h"
#include "browse/list_pass.h"
#include "browse/tagging.h"
#include "core/code_tables.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "export/tag_batch.h"
#include "filter/filter_verdict.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr int kLastPreambleRow = 23;
constexpr Colour kPreamblePen = Colour::Dos(15, 1);  // the list's opening lines

// The list as the user named it, with the name its file has on the disk.
std::string ListFileShownName(const BrowseScope& p) {
  const std::string& named = p.settings.list_file_name;
  return std::filesystem::path(named)
      .replace_filename(FindFile(p.settings, named).filename())
      .string();
}

// Without the line that ends the preamble there is nothing to show: another keeper's file, a
// text that is no list, an empty file.
[[noreturn]] void RefuseListWithoutLeadingLine(BrowseScope& p) {
  p.run_failed = true;  // F1 at the notice too
  ShowNotice(p, ListFileShownName(p) +
                    " has no line beginning \"(Leading\": it is not a list quelt can read -- "
                    "see the README");
  CreditsAndExit(p);
}

// The next line of the preamble.
std::string_view ReadPreambleLine(BrowseScope& p) {
  const std::optional<std::string_view> line = p.browser.list.NextLine();
  if (!line) RefuseListWithoutLeadingLine(p);
  return *line;
}

void NextPreamblePage(BrowseScope& p) {
  BrowserState& b = p.browser;
  ShowPointer(p);
  if (WaitKeyOrClick(p)) CreditsAndExit(p);
  HidePointer(p);
  b.line_row = 0;
  if (!b.hide_rest) {
    p.screen().Cls();
    b.line_row = 1;
  }
}

// Shown page by page the first time; later passes read it silently, still looking for the
// list keeper's name.
void ReadPreamble(BrowseScope& p) {
  BrowserState& b = p.browser;
  std::string_view line;
  while (!line.starts_with("(Leading")) {
    line = ReadPreambleLine(p);
    if (line.size() > 8 && line.find("Plimsol's") != std::string_view::npos)
      b.list_mentions_keeper = true;
    if (b.preamble_done) continue;
    if (line.size() > 1 && line.starts_with("!!")) b.hide_rest = true;
    if (++b.line_row > kLastPreambleRow) NextPreamblePage(p);
    if (b.hide_rest) continue;
    Locate(p, b.line_row, 1);
    Print(p, line);
    DrawStatusLine(p);
  }
}

void SettleHouseStyle(BrowseScope& p) {
  Settings& s = p.settings;
  if (!p.browser.list_mentions_keeper && !s.compiler_is_keeper) s.house_style = false;
  if (p.geo.home_area == "303") s.house_style = true;
  if (s.house_style) return;
  CodeTable& flags = p.tables.flag;
  for (std::size_t row = 1; row < flags.codes.size() && row <= kFlagRowCount; ++row)
    if (flags.codes[row] == "i") flags.names[row] = "ENEMY LIST";
}

void StartPass(BrowseScope& p) {
  BrowserState& b = p.browser;
  OpenListForPass(p);
  HidePointer(p);
  b.line_row = 0;
  b.hide_rest = false;
  if (!b.preamble_done) {
    Color(p, kPreamblePen);
    p.screen().Cls();
    b.line_row = 1;
  }
  b.list_mentions_keeper = false;
  b.list_identity = IdentityOf(b.list.Fd());
  LetGoOfTagsOnChange(p, p.tags, p.tag_file, p.batch, p.settings, b.list_identity);
}

// Escape between list lines ends a running search or jump; other keys are dropped.
void CheckKeyBetweenLines(BrowseScope& p) {
  if (InKey(p) == key::Char(key::kEscape) && p.browser.search_mode != SearchMode::None)
    p.browser.search_mode = SearchMode::None;
}

// A list replaced during the pass (written over in place, or renamed over, which changes the
// old file's link count): its numbers no longer name the boards the marks were given to, so
// they go, and the pass starts again on what the file now holds.
bool ListRewrittenUnderTags(BrowseScope& p) {
  if (!AnyTagged(p.tags) || !LetGoOfTagsOnChange(p, p.tags, p.tag_file, p.batch, p.settings,
                                                 IdentityOf(p.browser.list.Fd())))
    return false;
  if (p.browser.auto_run) EndTagAll(p);
  return true;
}

// The detail screen and the command step, until the user moves on; true for a new pass.
bool ShowAndCommand(BrowseScope& p) {
  for (;;) {
    if (ListRewrittenUnderTags(p)) return true;
    DecodeForDetail(p.entry, p.tables, p.settings);
    ShowEntryDetail(p);
    // A running text search only flashes the entries it passes over.
    if (p.browser.search_mode == SearchMode::TextSearch) return false;
    switch (WaitForCommand(p)) {
      case CommandOutcome::NextEntry:
        return false;
      case CommandOutcome::RedrawEntry:
        continue;
      case CommandOutcome::RestartPass:
        return true;
    }
  }
}

// Going back, the boards before the one to stop at are passed over as a jump passes them.
bool PassedOverGoingBack(BrowserState& b) {
  if (b.back_to_passed == 0) return false;
  if (b.numbers_passed < b.back_to_passed) return true;
  b.back_to_passed = 0;
  return false;
}

// What a pass builds once: the filter's tables and the search's case folding.
struct PassTables {
  FilterPlan filter;
  UpperTable upper;
};

// One entry of the pass: counted, tested, searched, shown and commanded; true for a new
// pass. The entry record is filled only for an entry that passes.
bool ProcessEntry(BrowseScope& p, const PassTables& tables, const EntryWalk::Step& step) {
  BrowserState& b = p.browser;
  ++b.numbers_read;
  const bool passes = tables.filter.Passes(step.entry);
  const SearchVerdict search = SearchStep(p, tables.upper, step.entry.line, step.next);
  if (!passes) return false;
  FillTakenEntry(p.entry, step.entry, step.next, p.geo);
  ++b.numbers_passed;
  if (search == SearchVerdict::Skip || PassedOverGoingBack(b)) return false;
  return ShowAndCommand(p);
}

}  // namespace

void RunBrowser(BrowseScope& p) {
  for (;;) RunPass(p);
}

void RunPass(BrowseScope& p) {
  BrowserState& b = p.browser;
  StartPass(p);
  ReadPreamble(p);
  b.preamble_done = true;
  SettleHouseStyle(p);
  // The filter cannot change during a pass: the editor restarts it.
  const PassTables tables{FilterPlan(p.filter, p.tables, p.geo), UpperTable()};
  EntryWalk walk(b.list, p.geo, [&p] { CheckKeyBetweenLines(p); });
  while (const std::optional<EntryWalk::Step> step = walk.Next())
    if (ProcessEntry(p, tables, *step)) return;
  // A list cut before its end marker ends with its last board, as one with the marker does.
  const EntriesEnd end =
      walk.ReachedEndMarker() ? EntriesEnd::AtEndMarker : EntriesEnd::AtEndOfFile;
  EndTagAll(p);
  b.back_to_passed = 0;
  b.list.Close();
  EndOfListScreen(p, end);
}

}  // namespace quelt
