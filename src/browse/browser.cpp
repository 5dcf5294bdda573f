#include "browse/browser.h"

#include <string_view>

#include "app/credits.h"
#include "app/program.h"
#include "browse/command_bar.h"
#include "browse/detail_view.h"
#include "browse/end_of_list.h"
#include "browse/finding.h"
#include "core/console_helpers.h"
#include "core/text_helpers.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "list/list_pass.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr int kLastPreambleRow = 23;
constexpr int kTextSearch = 2;

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// The next line of the list; the end of the file in the middle of a list ends the program.
void ReadListLine(Program& p) {
  if (p.browser.list.AtEnd() || !p.browser.list.ReadLine(p.entry.line)) CreditsAndExit(p);
}

void NextPreamblePage(Program& p) {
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
void ReadPreamble(Program& p) {
  BrowserState& b = p.browser;
  std::string& line = p.entry.line;
  while (!StartsWith(line, "(Leading")) {
    ReadListLine(p);
    if (line.size() > 8 && line.find("Plimsol's") != std::string::npos)
      b.list_mentions_keeper = true;
    if (b.preamble_done) continue;
    if (line.size() > 1 && StartsWith(line, "!!")) b.hide_rest = true;
    if (++b.line_row > kLastPreambleRow) NextPreamblePage(p);
    if (b.hide_rest) continue;
    Locate(p, b.line_row, 1);
    Print(p, line);
    DrawStatusLine(p);
  }
}

void SettleHouseStyle(Program& p) {
  Settings& s = p.settings;
  if (!p.browser.list_mentions_keeper && !s.compiler_is_keeper) s.house_style = false;
  if (p.geo.home_area == "303") s.house_style = true;
  if (s.house_style) return;
  CodeTable& flags = p.tables.flag;
  for (std::size_t row = 1; row < flags.codes.size() && row <= 61; ++row)
    if (flags.codes[row] == "i") flags.names[row] = "ENEMY LIST";
}

void StartPass(Program& p) {
  BrowserState& b = p.browser;
  OpenListForPass(p);
  HidePointer(p);
  b.line_row = 0;
  b.hide_rest = false;
  if (!b.preamble_done) {
    Color(p, 15, 1);
    p.screen().Cls();
    b.line_row = 1;
  }
  b.list_mentions_keeper = false;
  p.entry.line.clear();
}

// Escape between list lines ends a running search or jump; other keys are dropped.
void CheckKeyBetweenLines(Program& p) {
  if (InKey(p) == key::Char(key::kEscape) && p.browser.search_mode > 0) p.browser.search_mode = 0;
}

}  // namespace

void RunBrowser(Program& p) {
  for (;;) RunPass(p);
}

void RunPass(Program& p) {
  BrowserState& b = p.browser;
  ListEntry& e = p.entry;
  StartPass(p);
  ReadPreamble(p);
  b.preamble_done = true;
  SettleHouseStyle(p);
  b.end_marker_seen = false;
  e.line.clear();
  e.next_line.clear();
  e.next_line_pending = false;
  while (!b.end_marker_seen) {
    CheckKeyBetweenLines(p);
    while (e.line.empty()) ReadListLine(p);
    b.end_marker_seen = IsEndMarker(e.line);
    if (b.end_marker_seen) break;
    ProcessEntryLine(p);
    if (b.restart_requested) return;
    if (e.next_line_pending)
      e.line = e.next_line;
    else
      e.line.clear();
  }
  b.auto_run = false;
  b.list.Close();
  EndOfListScreen(p);
}

void ProcessEntryLine(Program& p) {
  BrowserState& b = p.browser;
  b.restart_requested = false;
  p.entry.next_line_pending = false;
  b.entry_counted = false;
  if (p.entry.line.empty() || !TakeEntryLine(p)) return;
  if (SearchStep(p) == SearchVerdict::Skip) {
    FilterStep(p);
    return;
  }
  for (;;) {
    ShowEntryDetail(p);
    // A running text search only flashes the entries it passes over.
    if (b.entry_not_shown || b.search_mode == kTextSearch) return;
    if (WaitForCommand(p) != CommandOutcome::RedrawEntry) return;
  }
}

}  // namespace quelt
