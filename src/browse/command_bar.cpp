#include "browse/command_bar.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "browse/browser_records.h"
#include "browse/companion_document.h"
#include "browse/finding.h"
#include "browse/list_pass.h"
#include "browse/tagging.h"
#include "core/console_helpers.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "dial/dialer.h"
#include "export/export_tagged.h"
#include "filter/filter_editor.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr int kBarRow = 23;
constexpr int kLetterRow = 24;
constexpr double kMousePollSeconds = 0.2;

struct BarPiece {
  std::string_view text;
  bool is_key;
};

constexpr BarPiece kBarPieces[] = {
    {".", true}, {"=tag ", false},       {"!", true},   {"=filter ", false},
    {"E", true}, {"sc=quit ", false},    {"*/&", true}, {"=tag/untag all ", false},
    {"#", true}, {"=cvtfon ", false},    {"/", true},   {"=dial ", false},
    {",", true}, {"=find text ", false}, {"%", true},   {"=fondir", false},
};

// A click on the entry above the bar is Enter.
constexpr ClickArea kEntryAreas[] = {{1, 1, kScreenCols, key::kEnter, kBarRow - 1}};

// Wider targets on the bar than the single key characters; every other column gives what it
// shows.
constexpr ClickArea kBarAreas[] = {
    {kBarRow, 1, 5, '.'},   {kBarRow, 7, 14, '!'},  {kBarRow, 16, 23, key::kEscape},
    {kBarRow, 25, 25, '*'}, {kBarRow, 26, 26, '&'}, {kBarRow, 42, 49, '#'},
    {kBarRow, 51, 56, '/'}, {kBarRow, 70, 77, '%'},
};
// "find text" arms a search only when none is running.
constexpr ClickArea kFindTextArea[] = {{kBarRow, 58, 68, ','}};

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

// The text typed on row 24 since the bar was drawn, and where its next character goes.
struct TypedText {
  std::string text;
  int row = kLetterRow;
  int col = 1;
};

// One wait for a command: the key being carried out, the typed text, and when the mouse is
// looked at. The commands reach the browser's records through it.
struct CommandStep {
  explicit CommandStep(BrowserRecords& program) : p(program) {}
  BrowserRecords& p;
  Key key;
  TypedText typed;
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

// The cursor keys that move between boards while nothing is typed; Home is the "0" command.
struct MoveKey {
  key::Scan scan;
  Step (*run)(Console&, BrowserState&);
};

constexpr MoveKey kMoveKeys[] = {{key::Scan::PgUp, PreviousBoard}, {key::Scan::Home, Restart}};

void ClearRow24(Console& con, TypedText& typed) {
  Locate(con, kLetterRow, 1);
  ClearToEndOfLine(con);
  Locate(con, kLetterRow, 1);
  typed.row = kLetterRow;
  typed.col = 1;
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
Step Tag(Console& con, const Settings& settings, ListEntry& entry, MergeRecord& record,
         TagSet& tags, TagFile& tag_file, TagBatch& batch, BrowserState& browser) {
  if (!ToggleTag(con, settings, entry, record, tags, tag_file, batch, browser))
    return Finish(CommandOutcome::RedrawEntry);
  return Step{Step::StartOver};
}

Step ArmTextSearch(Console& con, TypedText& typed, BrowserState& browser) {
  ClearRow24(con, typed);
  browser.search_mode = SearchMode::TextSearch;
  return kKeepPolling;
}

Step Dial(Console& con, DialerState& dialer, const Settings& settings, const ListEntry& entry) {
  DialNumber(con, dialer, settings,
             entry.phone);  // a fault in it is a fault of the program: it reaches main
  return Finish(CommandOutcome::RedrawEntry);
}

Step EditFilter(Console& con, FilterSettings& filter, Geography& geo, const Settings& settings,
                const CodeTables& tables, BrowserState& browser) {
  FilterEditor(con, filter, geo, settings, tables);
  return Restart(con, browser);
}

Step Export(Console& con, TagSet& tags, TagFile& tag_file, TagBatch& batch, const Geography& geo,
            const Settings& settings, const CodeTables& tables, BrowserState& browser,
            bool via_cvtfon) {
  switch (ExportTagged(con, tags, tag_file, batch, geo, settings, tables, via_cvtfon)) {
    case ExportResult::NothingTagged:
      return kKeepPolling;
    case ExportResult::MenuLeft:
      return Finish(CommandOutcome::RedrawEntry);
    case ExportResult::ConverterPrepared:
      break;
  }
  return Restart(con, browser);
}

Step UntagAllCommand(Console& con, const Settings& settings, TagSet& tags, TagFile& tag_file,
                     TagBatch& batch) {
  UntagAll(con, settings, tags, tag_file, batch);
  return Finish(CommandOutcome::RedrawEntry);
}

Step TagAll(Console& con, BrowserState& browser) {
  BeginTagAll(browser);
  return Restart(con, browser);
}

// Each command's row hands its step the records that command uses.
struct Command {
  char key;
  Step (*run)(CommandStep&);
  bool outside_search_only;
};

constexpr Command kCommands[] = {
    {'(', [](CommandStep& s) { return FlipFeTagging(s.p.con, s.p.settings, s.p.browser); }, false},
    {'|', [](CommandStep& s) { return FlipOrderCheck(s.p.con, s.p.settings, s.p.browser); }, false},
    {'?', [](CommandStep& s) { return ShowDocument(s.p.con, s.p.settings); }, false},
    {'.',
     [](CommandStep& s) {
       BrowserRecords& p = s.p;
       return Tag(p.con, p.settings, p.entry, p.record, p.tags, p.tag_file, p.batch, p.browser);
     },
     false},
    {',', [](CommandStep& s) { return ArmTextSearch(s.p.con, s.typed, s.p.browser); }, true},
    {'/', [](CommandStep& s) { return Dial(s.p.con, s.p.dialer, s.p.settings, s.p.entry); }, false},
    {'!',
     [](CommandStep& s) {
       BrowserRecords& p = s.p;
       return EditFilter(p.con, p.filter, p.geo, p.settings, p.tables, p.browser);
     },
     false},
    {'%',
     [](CommandStep& s) {
       BrowserRecords& p = s.p;
       return Export(p.con, p.tags, p.tag_file, p.batch, p.geo, p.settings, p.tables, p.browser,
                     false);
     },
     false},
    {'#',
     [](CommandStep& s) {
       BrowserRecords& p = s.p;
       return Export(p.con, p.tags, p.tag_file, p.batch, p.geo, p.settings, p.tables, p.browser,
                     true);
     },
     false},
    {'0', [](CommandStep& s) { return Restart(s.p.con, s.p.browser); }, false},
    {'&',
     [](CommandStep& s) {
       return UntagAllCommand(s.p.con, s.p.settings, s.p.tags, s.p.tag_file, s.p.batch);
     },
     false},
    {'*', [](CommandStep& s) { return TagAll(s.p.con, s.p.browser); }, false},
};

Step EnterTyped(Console& con, ListEntry& entry, BrowserState& browser, const TypedText& typed) {
  if (typed.text.empty()) return Finish(CommandOutcome::NextEntry);
  browser.search_text = Upper(Trim(typed.text));
  if (browser.search_mode == SearchMode::TextSearch) return Finish(CommandOutcome::NextEntry);
  browser.search_mode = SearchMode::NameJump;
  return BeginNameJump(con, entry, browser) ? Finish(CommandOutcome::NextEntry)
                                            : Restart(con, browser);
}

void Backspace(Console& con, TypedText& typed) {
  if (typed.text.empty()) return;
  Locate(con, typed.row, typed.col - 1);
  Print(con, " ");
  Locate(con, typed.row, typed.col - 1);
  --typed.col;
  typed.text.pop_back();
}

void Echo(Console& con, TypedText& typed, const std::string& key) {
  if (typed.col > kScreenCols) return;
  if (typed.row == kLetterRow && typed.col == 1) ClearRow24(con, typed);
  Locate(con, typed.row, typed.col);
  Print(con, key);
  typed.col = con.screen().CursorCol();
  typed.text += key;
}

Step Typing(Console& con, ListEntry& entry, BrowserState& browser, TypedText& typed, Key key) {
  if (key == Key::Of(key::kBackspace)) {
    Backspace(con, typed);
    return kKeepPolling;
  }
  if (key == Key::Of(key::kEnter)) return EnterTyped(con, entry, browser, typed);
  Echo(con, typed, DosText(key));
  return kKeepPolling;
}

Step Dispatch(CommandStep& s) {
  BrowserRecords& p = s.p;
  BrowserState& b = p.browser;
  if (s.key == Key::Of(key::kEscape)) CreditsAndExit(p.con);
  // While a text is being typed, command characters are just text.
  if (!s.typed.text.empty()) return Typing(s.p.con, s.p.entry, s.p.browser, s.typed, s.key);
  for (const MoveKey& m : kMoveKeys)
    if (s.key == Key::Extended(m.scan)) return m.run(s.p.con, s.p.browser);
  for (const Command& c : kCommands) {
    if (s.key != Key::Of(c.key)) continue;
    if (c.outside_search_only && b.search_mode == SearchMode::TextSearch) continue;
    return c.run(s);
  }
  return Typing(s.p.con, s.p.entry, s.p.browser, s.typed, s.key);
}

// The Up arrow shows the board before, as PgUp does, while nothing is typed; the other
// arrows do nothing.
Step TakeArrow(Console& con, BrowserState& browser, const TypedText& typed, Arrow arrow) {
  if (arrow != Arrow{-1, 0} || !typed.text.empty()) return kKeepPolling;
  return PreviousBoard(con, browser);
}

Step TakeClick(CommandStep& s, ScreenPos pos) {
  if (pos.row == kBarRow) {
    s.key = Key::Of(BarClickCommand(s.p.con, s.p.browser, pos.col));
    return Dispatch(s);
  }
  if (pos.row != kLetterRow) return kKeepPolling;
  const std::optional<char> letter = LetterLineClick(pos.col);
  if (!letter) return kKeepPolling;
  s.typed.text = std::string(1, *letter);
  s.key = Key::Of(key::kEnter);
  return EnterTyped(s.p.con, s.p.entry, s.p.browser, s.typed);
}

Step Take(CommandStep& s, InputEvent event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      s.key = event.key;
      return Dispatch(s);
    case InputEvent::Kind::Arrow:
      return TakeArrow(s.p.con, s.p.browser, s.typed, event.arrow);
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
    const Step step = Take(s, WaitEvent(s.p.con, s.look, kEntryAreas));
    if (step.kind != Step::KeepPolling) return step;
  }
}

void BeginPolling(Console& con, const Settings& settings, const BrowserState& browser,
                  TypedText& typed, MouseLook& look) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  DrawCommandBar(con, settings, browser);
  FlushKeys(con);
  typed = {};
  look = MouseLook::Every(kMousePollSeconds, con.platform.Time());
}

// The tag-all pass answers every shown entry at once, unless Escape stops it there.
CommandOutcome TagAllStep(Console& con, const Settings& settings, ListEntry& entry,
                          MergeRecord& record, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                          BrowserState& browser) {
  if (InKey(con) == Key::Of(key::kEscape) ||
      !ToggleTag(con, settings, entry, record, tags, tag_file, batch, browser)) {
    EndTagAll(con, settings, tags, tag_file, browser);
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
  for (const BarPiece& piece : kBarPieces) {
    Color(con, piece.is_key ? kBarKeyPen : kBarTextPen);
    Print(con, piece.text);
  }
  Color(con, browser.order_check ? kOrderCheckPen : kConsolePen);
  Print(con, browser.order_check ? "D" : " ");
  Print(con, browser.fe_tagging ? "f" : " ");
  Color(con, kTextPen);
  DrawStatusLine(con, settings);
  Locate(con, kLetterRow, 1);
  Color(con, kLetterLinePen);
  Print(con, "Type ");
  Print(con, kLetterLine);
  PrintQuip(con, settings);
  Print(con, ")");
  Locate(con, kLetterRow, 1);
}

CommandOutcome WaitForCommand(BrowserRecords& p) {
  BrowserState& b = p.browser;
  for (;;) {
    b.search_mode = SearchMode::None;
    b.search_text.clear();
    if (b.auto_run)
      return TagAllStep(p.con, p.settings, p.entry, p.record, p.tags, p.tag_file, p.batch,
                        p.browser);
    CommandStep s(p);
    BeginPolling(p.con, p.settings, p.browser, s.typed, s.look);
    const Step step = PollForCommand(s);
    if (step.kind == Step::Finish) return step.outcome;
  }
}

char BarClickCommand(const Console& con, const BrowserState& browser, int col) {
  const ScreenPos pos{kBarRow, col};
  if (browser.search_mode != SearchMode::TextSearch) {
    if (const std::optional<char> key = KeyForClick(kFindTextArea, pos)) return *key;
  }
  if (const std::optional<char> key = KeyForClick(kBarAreas, pos)) return *key;
  const char shown = static_cast<char>(con.platform.Screen().At(kBarRow, col).ch);
  return shown == 'E' ? key::kEscape : shown;
}

std::optional<char> LetterLineClick(int col) {
  if (col == kLetterZeroCol) return '\0';
  if (col >= kLetterACol && col <= kLetterZCol) return static_cast<char>('A' + (col - kLetterACol));
  return std::nullopt;
}

}  // namespace quelt
