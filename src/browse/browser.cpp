#include "browse/browser.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "browse/browser_records.h"
#include "browse/browser_state.h"
#include "browse/command_bar.h"
#include "browse/detail_view.h"
#include "browse/end_of_list.h"
#include "browse/finding.h"
#include "browse/list_pass.h"
#include "browse/tagging.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/house_style.h"
#include "core/input_stream.h"
#include "core/program_exit.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "export/tags.h"
#include "filter/filter_verdict.h"
#include "list/entry_decoding.h"
#include "list/entry_scan.h"
#include "platform/key_codes.h"
#include "platform/posix/file_identity.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr int kLastPreambleRow = 23;
constexpr Colour kPreamblePen = Colour::Dos(15, 1);  // the list's opening lines

// The list as the user named it, with the name its file has on the disk.
std::string ListFileShownName(const Settings& settings) {
  const std::string& named = settings.list_file_name;
  return std::filesystem::path(named)
      .replace_filename(FindFile(settings, named).filename())
      .string();
}

// Without the line that ends the preamble there is nothing to show: another keeper's file, a
// text that is no list, an empty file.
[[noreturn]] void RefuseListWithoutLeadingLine(Console& con, const Settings& settings) {
  con.run_failed = true;  // F1 at the notice too
  ShowNotice(con, ListFileShownName(settings) +
                      " has no line beginning \"(Leading\": it is not a list quelt can read -- "
                      "see the README");
  CreditsAndExit(con);
}

// The next line of the preamble.
std::string_view ReadPreambleLine(Console& con, const Settings& settings, BrowserState& browser) {
  const std::optional<std::string_view> line = browser.list.NextLine();
  if (!line) RefuseListWithoutLeadingLine(con, settings);
  return *line;
}

void NextPreamblePage(Console& con, BrowserState& browser) {
  ShowPointer(con);
  if (WaitKeyOrClick(con)) CreditsAndExit(con);
  HidePointer(con);
  browser.line_row = 0;
  if (!browser.hide_rest) {
    con.screen().Cls();
    browser.line_row = 1;
  }
}

// Shown page by page the first time; later passes read it silently, still looking for the
// list keeper's name.
void ReadPreamble(Console& con, const Settings& settings, BrowserState& browser) {
  std::string_view line;
  while (!line.starts_with("(Leading")) {
    line = ReadPreambleLine(con, settings, browser);
    if (line.size() > 8 && line.find("Plimsol's") != std::string_view::npos)
      browser.list_mentions_keeper = true;
    if (browser.preamble_done) continue;
    if (line.size() > 1 && line.starts_with("!!")) browser.hide_rest = true;
    if (++browser.line_row > kLastPreambleRow) NextPreamblePage(con, browser);
    if (browser.hide_rest) continue;
    Locate(con, browser.line_row, 1);
    Print(con, line);
    DrawStatusLine(con, settings, browser.list_date);
  }
}

void StartPass(Console& con, const Settings& settings, Tags& tags, BrowserState& browser) {
  OpenListForPass(con, settings, browser);
  HidePointer(con);
  browser.line_row = 0;
  browser.hide_rest = false;
  if (!browser.preamble_done) {
    Color(con, kPreamblePen);
    con.screen().Cls();
    browser.line_row = 1;
  }
  browser.list_mentions_keeper = false;
  browser.list_identity = IdentityOf(browser.list.Fd());
  LetGoOfTagsOnChange(con, tags, settings, browser.list_identity);
}

// Escape between list lines ends a running search or jump; other keys are dropped.
void CheckKeyBetweenLines(Console& con, BrowserState& browser) {
  if (InKey(con) == Key::Of(key::kEscape)) browser.search.Stop();
}

// A list replaced during the pass (written over in place, or renamed over, which changes the
// old file's link count): its numbers no longer name the boards the marks were given to, so
// they go, and the pass starts again on what the file now holds.
bool ListRewrittenUnderTags(Console& con, const Settings& settings, Tags& tags,
                            const BrowserState& browser) {
  if (!tags.AnyMarked() || !LetGoOfTagsOnChange(con, tags, settings, IdentityOf(browser.list.Fd())))
    return false;
  if (tags.TagAllRunning()) EndTagAll(con, settings, tags);
  return true;
}

// The detail screen and the command step, until the user moves on; true for a new pass.
bool ShowAndCommand(BrowserRecords& records) {
  for (;;) {
    if (ListRewrittenUnderTags(records.con, records.settings, records.tags, records.browser))
      return true;
    DecodeForDetail(records.entry, records.tables, records.settings, records.browser.style);
    ShowEntryDetail(records.con, records.settings, records.entry, records.tags, records.browser);
    // A running text search only flashes the entries it passes over.
    if (records.browser.search.mode() == SearchMode::TextSearch) return false;
    switch (WaitForCommand(records)) {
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
bool ProcessEntry(BrowserRecords& records, const PassTables& tables, const EntryWalk::Step& step) {
  BrowserState& b = records.browser;
  ++b.numbers_read;
  const bool passes = tables.filter.Passes(step.entry);
  const SearchVerdict search = SearchStep(records.con, records.entry, records.browser, tables.upper,
                                          step.entry.line, step.next);
  if (!passes) return false;
  FillTakenEntry(records.entry, step.entry, step.next, records.geo);
  ++b.numbers_passed;
  if (search == SearchVerdict::Skip || PassedOverGoingBack(b)) return false;
  return ShowAndCommand(records);
}

}  // namespace

void RunBrowser(BrowserRecords& records) {
  for (;;) RunPass(records);
}

void RunPass(BrowserRecords& records) {
  BrowserState& b = records.browser;
  StartPass(records.con, records.settings, records.tags, records.browser);
  ReadPreamble(records.con, records.settings, records.browser);
  b.preamble_done = true;
  b.style = SettleHouseStyle(b.style, {.list_mentions_keeper = b.list_mentions_keeper,
                                       .compiler_is_keeper = records.settings.compiler_is_keeper,
                                       .home_area = records.geo.home_area});
  // The filter cannot change during a pass: the editor restarts it.
  const PassTables tables{FilterPlan(records.filter, records.tables, records.geo), UpperTable()};
  EntryWalk walk(b.list, records.geo,
                 [&records] { CheckKeyBetweenLines(records.con, records.browser); });
  while (const std::optional<EntryWalk::Step> step = walk.Next())
    if (ProcessEntry(records, tables, *step)) return;
  // A list cut before its end marker ends with its last board, as one with the marker does.
  const EntriesEnd end =
      walk.ReachedEndMarker() ? EntriesEnd::AtEndMarker : EntriesEnd::AtEndOfFile;
  EndTagAll(records.con, records.settings, records.tags);
  b.back_to_passed = 0;
  b.list.Close();
  EndOfListScreen(records.con, records.settings, records.tables, records.geo, records.filter,
                  records.browser, end);
}

}  // namespace quelt
