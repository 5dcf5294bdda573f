#include "browse/command_bar.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "browse/browser_records.h"
#include "browse/companion_document.h"
#include "browse/finding.h"
#include "browse/list_pass.h"
#include "browse/tagging.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_event.h"
#include "core/input_stream.h"
#include "core/line_editor.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "dial/dialer.h"
#include "dial/dialing_map.h"
#include "export/export_tagged.h"
#include "export/tags.h"
#include "filter/filter_editor.h"
#include "list/list_entry.h"
#include "platform/key_codes.h"
#include "platform/screen_types.h"
#include "platform/serial.h"

namespace quelt {
namespace {

constexpr int kBarRow = 23;
constexpr int kLetterRow = 24;
constexpr double kMousePollSeconds = 0.2;

// A click on the entry above the bar is Enter.
constexpr ClickArea kEntryAreas[] = {{1, 1, kScreenCols, key::kEnter, kBarRow - 1}};

constexpr std::string_view kLetterLine = "0ABCDEFGHIJKLMNOPQRSTUVWXYZ (<- or point and click";
constexpr int kLetterZeroCol = 6;
constexpr int kLetterACol = 7;
constexpr int kLetterZCol = 32;

constexpr Colour kBarBlankPen = Colour::Dos(3, 0);
constexpr Colour kBarKeyPen = Colour::Dos(4, 7);
constexpr Colour kBarTextPen = Colour::Dos(1, 7);
constexpr Colour kOrderCheckPen = Colour::Dos(17, 7);  // blinks while the check is on
constexpr Colour kLetterLinePen = Colour::Dos(14, 0);

// What one key or click did to the step: nothing final, start over (after a tag), or an
// outcome for the browser.
struct Step {
  enum Kind { KeepPolling, StartOver, Finish } kind;
  CommandOutcome outcome = CommandOutcome::NextEntry;
};
constexpr Step kKeepPolling{Step::KeepPolling};
constexpr Step Finish(CommandOutcome outcome) { return Step{Step::Finish, outcome}; }

// The text typed on row 24 since the bar was drawn: every key that is no command, extended
// keys too, with no limit but the row's end; the first character wipes the letter line.
constexpr LineRules kTypedText{.max_length = std::string::npos,
                               .takes = [](char) { return true; },
                               .ends_screen_line = false,
                               .takes_extended_keys = true,
                               .clears_row_first = true};

LineEditor NewTypedText() { return LineEditor(kTypedText, ScreenPos{kLetterRow, 1}); }

// One wait for a command: the key being carried out, the typed text, and when the mouse is
// looked at. The commands reach the browser's records through it.
struct CommandStep {
  explicit CommandStep(BrowserRecords& records_in) : records(records_in) {}
  BrowserRecords& records;
  Key key;
  LineEditor typed = NewTypedText();
  MouseLook look = MouseLook::Never();
};

Step Restart(Console& con, BrowserState& browser) {
  HidePointer(con);
  browser.list.Close();
  return Finish(CommandOutcome::RestartPass);
}

// Up and PgUp show the board before the shown one among those that pass, found by running
// the pass again up to it; at the first board there is none and the keys do nothing.
Step PreviousBoard(Console& con, BrowserState& browser) {
  const long shown = browser.numbers_passed;
  if (shown <= 1) return kKeepPolling;
  browser.back_to_passed = shown - 1;
  return Restart(con, browser);
}

void ClearRow24(Console& con, LineEditor& typed) {
  Locate(con, kLetterRow, 1);
  ClearToEndOfLine(con);
  Locate(con, kLetterRow, 1);
  typed = NewTypedText();
}

Step FlipFeTagging(Console& con, const Settings& settings, BrowserState& browser) {
  browser.fe_tagging = !browser.fe_tagging;
  DrawCommandBar(con, settings, browser);
  return Finish(CommandOutcome::RedrawEntry);
}

Step FlipOrderCheck(Console& con, const Settings& settings, BrowserState& browser) {
  browser.order_check = !browser.order_check;
  DrawCommandBar(con, settings, browser);
  return Finish(CommandOutcome::RedrawEntry);
}

Step ShowDocument(Console& con, const Settings& settings) {
  ShowCompanionDocument(con, settings);
  return Finish(CommandOutcome::RedrawEntry);
}

// A tag the file could not take leaves a notice on the bottom rows: the entry is drawn again.
Step Tag(Console& con, const Settings& settings, ListEntry& entry, MergeRecord& record, Tags& tags,
         BrowserState& browser) {
  if (!ToggleTag(con, settings, entry, record, tags, browser))
    return Finish(CommandOutcome::RedrawEntry);
  return Step{Step::StartOver};
}

Step ArmTextSearch(Console& con, LineEditor& typed, BrowserState& browser) {
  ClearRow24(con, typed);
  browser.search.ArmTextSearch();
  return kKeepPolling;
}

// A port set to "telnet" keeps the Hayes modem on the network, questions and all.
bool ModemOnNetwork(Console& con) {
  SerialPorts& ports = con.platform.Serial();
  return ports.OnNetwork(1) || ports.OnNetwork(2);
}

// A board of the dialing map is called over the network at once, unless the modem is there.
// A fault in either is a fault of the program: it reaches main.
Step Dial(Console& con, DialerState& dialer, const Settings& settings, const ListEntry& entry,
          const BrowserState& browser) {
  const DialingMapLine* line = FindLine(browser.mapped.map, entry.phone);
  if (line && !ModemOnNetwork(con)) {
    CallOverNetwork(con, settings, *line, entry.phone);
  } else {
    DialNumber(con, dialer, settings, entry.phone);
  }
  return Finish(CommandOutcome::RedrawEntry);
}

Step EditFilter(Console& con, FilterSettings& filter, Geography& geo, const Settings& settings,
                const CodeTables& tables, BrowserState& browser) {
  FilterEditor(con, filter, geo, settings, tables, browser.style);
  return Restart(con, browser);
}

template <bool kViaCvtfon>
Step Export(Console& con, Tags& tags, const Geography& geo, const Settings& settings,
            const CodeTables& tables, BrowserState& browser) {
  switch (ExportTagged(con, tags, geo, settings, tables, browser.style, kViaCvtfon)) {
    case ExportResult::NothingTagged:
      return kKeepPolling;
    case ExportResult::MenuLeft:
      return Finish(CommandOutcome::RedrawEntry);
    case ExportResult::ConverterPrepared:
      break;
  }
  return Restart(con, browser);
}

Step UntagAllCommand(Console& con, const Settings& settings, Tags& tags) {
  UntagAll(con, settings, tags);
  return Finish(CommandOutcome::RedrawEntry);
}

Step TagAll(Console& con, Tags& tags, BrowserState& browser) {
  tags.BeginTagAll();
  browser.search.Stop();
  return Restart(con, browser);
}

Step Quit(Console& con) { CreditsAndExit(con); }

template <bool kViaCvtfon>
Step ExportCommand(CommandStep& s) {
  BrowserRecords& records = s.records;
  return Export<kViaCvtfon>(records.con, records.tags, records.geo, records.settings,
                            records.tables, records.browser);
}

// A command's label on row 23: its key in the key pen, then what it does in the text pen.
struct BarLabel {
  std::string_view key_text;
  std::string_view description;
};

// The columns of row 23 a click on which gives the command; none while first_col is 0. They
// are the bar's own targets, not the label's width.
struct BarColumns {
  int first_col = 0;
  int last_col = 0;
  constexpr bool Holds(int col) const {
    return first_col != 0 && col >= first_col && col <= last_col;
  }
};

// When a key is its command: always (Escape leaves even in the middle of a typed text), only
// while nothing is typed, or only while nothing is typed and no text search is armed (its click
// columns then rest too). Otherwise the key is typed text.
enum class Taken { Always, NothingTyped, NoTextSearch };

// One command of the bar: its key (and a second one for the same command), its label and click
// columns on row 23, when it is taken, and its step, handed the records that command uses. The
// bar is drawn from the labels in the table's order.
struct Command {
  Key key;
  std::optional<Key> other_key = std::nullopt;
  BarLabel label = {};  // none: the command has no label on the bar
  BarColumns clicks = {};
  Taken taken = Taken::NothingTyped;
  Step (*run)(CommandStep&) = nullptr;

  constexpr bool Answers(Key k) const { return k == key || k == other_key; }
};

constexpr Command kCommands[] = {
    {.key = Key::Of('.'),
     .label = {".", "=tag "},
     .clicks = {1, 5},
     .run =
         [](CommandStep& s) {
           BrowserRecords& records = s.records;
           return Tag(records.con, records.settings, records.entry, records.record, records.tags,
                      records.browser);
         }},
    {.key = Key::Of('!'),
     .label = {"!", "=filter "},
     .clicks = {7, 14},
     .run =
         [](CommandStep& s) {
           BrowserRecords& records = s.records;
           return EditFilter(records.con, records.filter, records.geo, records.settings,
                             records.tables, records.browser);
         }},
    {.key = Key::Of(key::kEscape),
     .label = {"E", "sc=quit "},
     .clicks = {16, 23},
     .taken = Taken::Always,
     .run = [](CommandStep& s) { return Quit(s.records.con); }},
    // "*/&=tag/untag all": the two share one description.
    {.key = Key::Of('*'),
     .label = {"*/", ""},
     .clicks = {25, 25},
     .run =
         [](CommandStep& s) { return TagAll(s.records.con, s.records.tags, s.records.browser); }},
    {.key = Key::Of('&'),
     .label = {"&", "=tag/untag all "},
     .clicks = {26, 26},
     .run =
         [](CommandStep& s) {
           return UntagAllCommand(s.records.con, s.records.settings, s.records.tags);
         }},
    {.key = Key::Of('#'),
     .label = {"#", "=cvtfon "},
     .clicks = {42, 49},
     .run = ExportCommand<true>},
    {.key = Key::Of('/'),
     .label = {"/", "=dial "},
     .clicks = {51, 56},
     .run =
         [](CommandStep& s) {
           return Dial(s.records.con, s.records.dialer, s.records.settings, s.records.entry,
                       s.records.browser);
         }},
    {.key = Key::Of(','),
     .label = {",", "=find text "},
     .clicks = {58, 68},
     .taken = Taken::NoTextSearch,
     .run =
         [](CommandStep& s) { return ArmTextSearch(s.records.con, s.typed, s.records.browser); }},
    {.key = Key::Of('%'),
     .label = {"%", "=fondir"},
     .clicks = {70, 77},
     .run = ExportCommand<false>},
    {.key = Key::Of('('),
     .run =
         [](CommandStep& s) {
           return FlipFeTagging(s.records.con, s.records.settings, s.records.browser);
         }},
    {.key = Key::Of('|'),
     .run =
         [](CommandStep& s) {
           return FlipOrderCheck(s.records.con, s.records.settings, s.records.browser);
         }},
    {.key = Key::Of('?'),
     .run = [](CommandStep& s) { return ShowDocument(s.records.con, s.records.settings); }},
    {.key = Key::Of('0'),
     .other_key = Key::Extended(key::Scan::Home),
     .run = [](CommandStep& s) { return Restart(s.records.con, s.records.browser); }},
    // The Up arrow does the same while nothing is typed (TakeArrow).
    {.key = Key::Extended(key::Scan::PgUp),
     .run = [](CommandStep& s) { return PreviousBoard(s.records.con, s.records.browser); }},
};

// A new row must not take a key or a column of row 23 that another row has.
constexpr bool Overlap(BarColumns a, BarColumns b) {
  return a.first_col != 0 && b.first_col != 0 && a.first_col <= b.last_col &&
         b.first_col <= a.last_col;
}
constexpr bool RowsApart() {
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    for (std::size_t j = i + 1; j < std::size(kCommands); ++j) {
      const Command& a = kCommands[i];
      const Command& b = kCommands[j];
      if (b.Answers(a.key) || (a.other_key && b.Answers(*a.other_key))) return false;
      if (Overlap(a.clicks, b.clicks)) return false;
    }
  }
  return true;
}
static_assert(RowsApart(), "two commands share a key or click columns");

// Whether the row's clicks and key work now: only "find text" rests during a text search.
bool WorksInSearch(const Command& c, const BrowserState& browser) {
  return c.taken != Taken::NoTextSearch || browser.search.mode() != SearchMode::TextSearch;
}

bool TakenNow(const Command& c, const LineEditor& typed, const BrowserState& browser) {
  if (c.taken == Taken::Always) return true;
  return typed.text().empty() && WorksInSearch(c, browser);
}

Step EnterTyped(Console& con, ListEntry& entry, BrowserState& browser, const std::string& typed) {
  if (typed.empty()) return Finish(CommandOutcome::NextEntry);
  if (browser.search.Take(typed) == SearchMode::TextSearch)
    return Finish(CommandOutcome::NextEntry);
  return browser.search.BeginNameJump(con, entry) ? Finish(CommandOutcome::NextEntry)
                                                  : Restart(con, browser);
}

Step Typing(Console& con, ListEntry& entry, BrowserState& browser, LineEditor& typed, Key key) {
  if (typed.Take(con, key) == LineStep::Editing) return kKeepPolling;
  return EnterTyped(con, entry, browser, typed.text());
}

// While a text is being typed, command characters are just text.
Step Dispatch(CommandStep& s) {
  for (const Command& c : kCommands)
    if (c.Answers(s.key) && TakenNow(c, s.typed, s.records.browser)) return c.run(s);
  return Typing(s.records.con, s.records.entry, s.records.browser, s.typed, s.key);
}

// The Up arrow shows the board before, as PgUp does, while nothing is typed; the other
// arrows do nothing.
Step TakeArrow(Console& con, BrowserState& browser, const LineEditor& typed, Arrow arrow) {
  if (arrow != Arrow{-1, 0} || !typed.text().empty()) return kKeepPolling;
  return PreviousBoard(con, browser);
}

Step TakeClick(CommandStep& s, ScreenPos pos) {
  if (pos.row == kBarRow) {
    s.key = BarClickCommand(s.records.con, s.records.browser, pos.col);
    return Dispatch(s);
  }
  if (pos.row != kLetterRow) return kKeepPolling;
  const std::optional<char> letter = LetterLineClick(pos.col);
  if (!letter) return kKeepPolling;
  return EnterTyped(s.records.con, s.records.entry, s.records.browser, std::string(1, *letter));
}

Step Take(CommandStep& s, InputEvent event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      s.key = event.key;
      return Dispatch(s);
    case InputEvent::Kind::Arrow:
      return TakeArrow(s.records.con, s.records.browser, s.typed, event.arrow);
    case InputEvent::Kind::Click:
      return TakeClick(s, event.click.pos);
    case InputEvent::Kind::None:
      break;
  }
  return kKeepPolling;
}

// The mouse is looked at every 0.2 s: a button held at a look is a click.
Step PollForCommand(CommandStep& s) {
  for (;;) {
    const Step step = Take(s, WaitEvent(s.records.con, s.look, kEntryAreas));
    if (step.kind != Step::KeepPolling) return step;
  }
}

void BeginPolling(Console& con, const Settings& settings, const BrowserState& browser,
                  LineEditor& typed, MouseLook& look) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  DrawCommandBar(con, settings, browser);
  FlushKeys(con);
  typed = NewTypedText();
  look = MouseLook::Every(kMousePollSeconds, con.platform.Time());
}

// The tag-all pass answers every shown entry at once, unless Escape stops it there.
CommandOutcome TagAllStep(Console& con, const Settings& settings, ListEntry& entry,
                          MergeRecord& record, Tags& tags, BrowserState& browser) {
  if (InKey(con) == Key::Of(key::kEscape) ||
      !ToggleTag(con, settings, entry, record, tags, browser)) {
    EndTagAll(con, settings, tags);
    return CommandOutcome::RedrawEntry;
  }
  return CommandOutcome::NextEntry;
}

}  // namespace

void DrawCommandBar(Console& con, const Settings& settings, const BrowserState& browser) {
  Locate(con, kBarRow, 1);
  Color(con, kBarBlankPen);
  ClearToEndOfLine(con);
  Locate(con, kBarRow, 1);
  for (const Command& c : kCommands) {
    if (c.label.key_text.empty()) continue;
    Color(con, kBarKeyPen);
    Print(con, c.label.key_text);
    Color(con, kBarTextPen);
    Print(con, c.label.description);
  }
  Color(con, browser.order_check ? kOrderCheckPen : kConsolePen);
  Print(con, browser.order_check ? "D" : " ");
  Print(con, browser.fe_tagging ? "f" : " ");
  Color(con, kTextPen);
  DrawStatusLine(con, settings, browser.list_date);
  Locate(con, kLetterRow, 1);
  Color(con, kLetterLinePen);
  Print(con, "Type ");
  Print(con, kLetterLine);
  PrintQuip(con, settings, browser.style);
  Print(con, ")");
  Locate(con, kLetterRow, 1);
}

CommandOutcome WaitForCommand(BrowserRecords& records) {
  BrowserState& b = records.browser;
  for (;;) {
    b.search.Clear();
    if (records.tags.TagAllRunning())
      return TagAllStep(records.con, records.settings, records.entry, records.record, records.tags,
                        records.browser);
    CommandStep s(records);
    BeginPolling(records.con, records.settings, records.browser, s.typed, s.look);
    const Step step = PollForCommand(s);
    if (step.kind == Step::Finish) return step.outcome;
  }
}

Key BarClickCommand(const Console& con, const BrowserState& browser, int col) {
  for (const Command& c : kCommands)
    if (c.clicks.Holds(col) && WorksInSearch(c, browser)) return c.key;
  const char shown = static_cast<char>(con.platform.Screen().At(kBarRow, col).ch);
  for (const Command& c : kCommands)
    if (!c.label.key_text.empty() && c.label.key_text.front() == shown) return c.key;
  return Key::Of(shown);
}

std::optional<char> LetterLineClick(int col) {
  if (col == kLetterZeroCol) return '\0';
  if (col >= kLetterACol && col <= kLetterZCol) return static_cast<char>('A' + (col - kLetterACol));
  return std::nullopt;
}

}  // namespace quelt
