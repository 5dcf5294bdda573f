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

// One wait for a command: the key being carried out, the text typed on row 24 since the bar
// was drawn and where its next character goes, and when the mouse is looked at.
struct CommandStep {
  explicit CommandStep(BrowserRecords& program) : p(program) {}
  BrowserRecords& p;
  std::string key;
  std::string typed_text;
  int type_row = kLetterRow;
  int type_col = 1;
  MouseLook look = MouseLook::Never();
};

Step Restart(CommandStep& s) {
  BrowserRecords& p = s.p;
  HidePointer(p.con);
  p.browser.list.Close();
  return Finish(CommandOutcome::RestartPass);
}

// Up and PgUp show the board before the shown one among those that pass, found by running
// the pass again up to it; at the first board there is none and the keys do nothing.
Step PreviousBoard(CommandStep& s) {
  BrowserRecords& p = s.p;
  const long shown = p.browser.numbers_passed;
  if (shown <= 1) return kKeepPolling;
  p.browser.back_to_passed = shown - 1;
  return Restart(s);
}

// The cursor keys that move between boards while nothing is typed; Home is the "0" command.
struct MoveKey {
  key::Scan scan;
  Step (*run)(CommandStep&);
};

constexpr MoveKey kMoveKeys[] = {{key::Scan::PgUp, PreviousBoard}, {key::Scan::Home, Restart}};

void ClearRow24(CommandStep& s) {
  BrowserRecords& p = s.p;
  Locate(p.con, kLetterRow, 1);
  ClearToEndOfLine(p.con);
  Locate(p.con, kLetterRow, 1);
  s.type_row = kLetterRow;
  s.type_col = 1;
}

Step FlipFeTagging(CommandStep& s) {
  BrowserRecords& p = s.p;
  p.browser.fe_tagging = !p.browser.fe_tagging;
  DrawCommandBar(p.con, p.settings, p.browser);
  return Finish(CommandOutcome::RedrawEntry);
}

Step FlipOrderCheck(CommandStep& s) {
  BrowserRecords& p = s.p;
  p.browser.order_check = !p.browser.order_check;
  DrawCommandBar(p.con, p.settings, p.browser);
  return Finish(CommandOutcome::RedrawEntry);
}

Step ShowDocument(CommandStep& s) {
  BrowserRecords& p = s.p;
  ShowCompanionDocument(p.con, p.settings);
  return Finish(CommandOutcome::RedrawEntry);
}

// A tag the file could not take leaves a notice on the bottom rows: the entry is drawn again.
Step Tag(CommandStep& s) {
  BrowserRecords& p = s.p;
  if (!ToggleTag(p.con, p.settings, p.entry, p.record, p.tags, p.tag_file, p.batch, p.browser))
    return Finish(CommandOutcome::RedrawEntry);
  return Step{Step::StartOver};
}

Step ArmTextSearch(CommandStep& s) {
  BrowserRecords& p = s.p;
  ClearRow24(s);
  p.browser.search_mode = SearchMode::TextSearch;
  return kKeepPolling;
}

Step Dial(CommandStep& s) {
  BrowserRecords& p = s.p;
  DialNumber(p.con, p.dialer, p.settings,
             p.entry.phone);  // a fault in it is a fault of the program: it reaches main
  return Finish(CommandOutcome::RedrawEntry);
}

Step EditFilter(CommandStep& s) {
  BrowserRecords& p = s.p;
  FilterEditor(p.con, p.filter, p.geo, p.settings, p.tables);
  return Restart(s);
}

Step Export(CommandStep& s, bool via_cvtfon) {
  BrowserRecords& p = s.p;
  switch (
      ExportTagged(p.con, p.tags, p.tag_file, p.batch, p.geo, p.settings, p.tables, via_cvtfon)) {
    case ExportResult::NothingTagged:
      return kKeepPolling;
    case ExportResult::MenuLeft:
      return Finish(CommandOutcome::RedrawEntry);
    case ExportResult::ConverterPrepared:
      break;
  }
  return Restart(s);
}

Step ExportCvtfon(CommandStep& s) { return Export(s, true); }
Step ExportFondir(CommandStep& s) { return Export(s, false); }

Step UntagAllCommand(CommandStep& s) {
  BrowserRecords& p = s.p;
  UntagAll(p.con, p.settings, p.tags, p.tag_file, p.batch);
  return Finish(CommandOutcome::RedrawEntry);
}

Step TagAll(CommandStep& s) {
  BrowserRecords& p = s.p;
  BeginTagAll(p.browser);
  return Restart(s);
}

struct Command {
  char key;
  Step (*run)(CommandStep&);
  bool outside_search_only;
};

constexpr Command kCommands[] = {
    {'(', FlipFeTagging, false}, {'|', FlipOrderCheck, false},  {'?', ShowDocument, false},
    {'.', Tag, false},           {',', ArmTextSearch, true},    {'/', Dial, false},
    {'!', EditFilter, false},    {'%', ExportFondir, false},    {'#', ExportCvtfon, false},
    {'0', Restart, false},       {'&', UntagAllCommand, false}, {'*', TagAll, false},
};

Step EnterTyped(CommandStep& s) {
  BrowserRecords& p = s.p;
  BrowserState& b = p.browser;
  if (s.typed_text.empty()) return Finish(CommandOutcome::NextEntry);
  b.search_text = Upper(Trim(s.typed_text));
  if (b.search_mode == SearchMode::TextSearch) return Finish(CommandOutcome::NextEntry);
  b.search_mode = SearchMode::NameJump;
  return BeginNameJump(p.con, p.entry, p.browser) ? Finish(CommandOutcome::NextEntry) : Restart(s);
}

void Backspace(CommandStep& s) {
  BrowserRecords& p = s.p;
  if (s.typed_text.empty()) return;
  Locate(p.con, s.type_row, s.type_col - 1);
  Print(p.con, " ");
  Locate(p.con, s.type_row, s.type_col - 1);
  --s.type_col;
  s.typed_text.pop_back();
}

void Echo(CommandStep& s) {
  BrowserRecords& p = s.p;
  if (s.type_col > kScreenCols) return;
  if (s.type_row == kLetterRow && s.type_col == 1) ClearRow24(s);
  Locate(p.con, s.type_row, s.type_col);
  Print(p.con, s.key);
  s.type_col = p.con.screen().CursorCol();
  s.typed_text += s.key;
}

Step Typing(CommandStep& s) {
  const std::string& key = s.key;
  if (key.empty()) return kKeepPolling;
  if (key == key::Char(key::kBackspace)) {
    Backspace(s);
    return kKeepPolling;
  }
  if (key == key::Char(key::kEnter)) return EnterTyped(s);
  Echo(s);
  return kKeepPolling;
}

Step Dispatch(CommandStep& s) {
  BrowserRecords& p = s.p;
  BrowserState& b = p.browser;
  if (s.key == key::Char(key::kEscape)) CreditsAndExit(p.con);
  // While a text is being typed, command characters are just text.
  if (!s.typed_text.empty()) return Typing(s);
  for (const MoveKey& m : kMoveKeys)
    if (key::IsExtended(s.key, m.scan)) return m.run(s);
  if (s.key.size() == 1) {
    for (const Command& c : kCommands) {
      if (c.key != s.key[0]) continue;
      if (c.outside_search_only && b.search_mode == SearchMode::TextSearch) continue;
      return c.run(s);
    }
  }
  return Typing(s);
}

// The Up arrow shows the board before, as PgUp does, while nothing is typed; the other
// arrows do nothing.
Step TakeArrow(CommandStep& s, Arrow arrow) {
  if (arrow != Arrow{-1, 0} || !s.typed_text.empty()) return kKeepPolling;
  return PreviousBoard(s);
}

Step TakeClick(CommandStep& s, ScreenPos pos) {
  if (pos.row == kBarRow) {
    s.key = std::string(1, BarClickCommand(s.p.con, s.p.browser, pos.col));
    return Dispatch(s);
  }
  if (pos.row != kLetterRow) return kKeepPolling;
  const std::optional<char> letter = LetterLineClick(pos.col);
  if (!letter) return kKeepPolling;
  s.typed_text = std::string(1, *letter);
  s.key = key::Char(key::kEnter);
  return EnterTyped(s);
}

Step Take(CommandStep& s, InputEvent event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      s.key = std::move(event.key);
      return Dispatch(s);
    case InputEvent::Kind::Arrow:
      return TakeArrow(s, event.arrow);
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

void BeginPolling(CommandStep& s) {
  BrowserRecords& p = s.p;
  const HiddenPointer hidden(p.con, PointerAfter::Shown);
  DrawCommandBar(p.con, p.settings, p.browser);
  FlushKeys(p.con);
  s.typed_text.clear();
  s.type_row = kLetterRow;
  s.type_col = 1;
  s.look = MouseLook::Every(kMousePollSeconds, p.con.platform.Time());
}

// The tag-all pass answers every shown entry at once, unless Escape stops it there.
CommandOutcome TagAllStep(Console& con, const Settings& settings, ListEntry& entry,
                          MergeRecord& record, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                          BrowserState& browser) {
  if (InKey(con) == key::Char(key::kEscape) ||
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
    BeginPolling(s);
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
