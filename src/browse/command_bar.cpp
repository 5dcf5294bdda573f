#include "browse/command_bar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "browse/browse_scope.h"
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
constexpr double kMouseTimerMargin = 0.001;  // the look is due only once more than 0.2 s passed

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

// Wider targets than the single key characters; every other column gives what it shows.
struct ClickZone {
  int first, last;
  char command;
  bool outside_search_only;
};

constexpr ClickZone kBarZones[] = {
    {1, 5, '.', false},   {7, 14, '!', false},  {16, 23, key::kEscape, false},
    {25, 25, '*', false}, {26, 26, '&', false}, {42, 49, '#', false},
    {51, 56, '/', false}, {58, 68, ',', true},  {70, 77, '%', false},
};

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
// was drawn and where its next character goes, and the last look at the mouse.
struct CommandStep {
  explicit CommandStep(BrowseScope& program) : p(program) {}
  BrowseScope& p;
  std::string key;
  std::string typed_text;
  int type_row = kLetterRow;
  int type_col = 1;
  double last_mouse_poll = 0;
};

Step Restart(CommandStep& s) {
  BrowseScope& p = s.p;
  HidePointer(p);
  p.browser.list.Close();
  return Finish(CommandOutcome::RestartPass);
}

// Up and PgUp show the board before the shown one among those that pass, found by running
// the pass again up to it; at the first board there is none and the keys do nothing.
Step PreviousBoard(CommandStep& s) {
  BrowseScope& p = s.p;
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

// The Up arrow is trapped as an arrow event, never a key; any arrow event is taken here.
bool TookArrowUp(BrowseScope& p) {
  if (!p.arrow.pressed) return false;
  p.arrow.pressed = false;
  return p.arrow.dy < 0 && p.arrow.dx == 0;
}

void ClearRow24(CommandStep& s) {
  BrowseScope& p = s.p;
  Locate(p, kLetterRow, 1);
  ClearToEndOfLine(p);
  Locate(p, kLetterRow, 1);
  s.type_row = kLetterRow;
  s.type_col = 1;
}

Step FlipFeTagging(CommandStep& s) {
  BrowseScope& p = s.p;
  p.browser.fe_tagging = !p.browser.fe_tagging;
  DrawCommandBar(p);
  return Finish(CommandOutcome::RedrawEntry);
}

Step FlipOrderCheck(CommandStep& s) {
  BrowseScope& p = s.p;
  p.browser.order_check = !p.browser.order_check;
  DrawCommandBar(p);
  return Finish(CommandOutcome::RedrawEntry);
}

Step ShowDocument(CommandStep& s) {
  BrowseScope& p = s.p;
  ShowCompanionDocument(p);
  return Finish(CommandOutcome::RedrawEntry);
}

// A tag the file could not take leaves a notice on the bottom rows: the entry is drawn again.
Step Tag(CommandStep& s) {
  BrowseScope& p = s.p;
  if (!ToggleTag(p)) return Finish(CommandOutcome::RedrawEntry);
  return Step{Step::StartOver};
}

Step ArmTextSearch(CommandStep& s) {
  BrowseScope& p = s.p;
  ClearRow24(s);
  p.browser.search_mode = SearchMode::TextSearch;
  return kKeepPolling;
}

Step Dial(CommandStep& s) {
  BrowseScope& p = s.p;
  HidePointer(p);
  DialNumber(p, p.entry.phone);  // a fault in it is a fault of the program: it reaches main
  return Finish(CommandOutcome::RedrawEntry);
}

Step EditFilter(CommandStep& s) {
  BrowseScope& p = s.p;
  FilterEditor(p);
  return Restart(s);
}

Step Export(CommandStep& s, bool via_cvtfon) {
  BrowseScope& p = s.p;
  switch (ExportTagged(p, via_cvtfon)) {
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
  BrowseScope& p = s.p;
  UntagAll(p);
  return Finish(CommandOutcome::RedrawEntry);
}

Step TagAll(CommandStep& s) {
  BrowseScope& p = s.p;
  BeginTagAll(p);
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
  BrowseScope& p = s.p;
  BrowserState& b = p.browser;
  if (s.typed_text.empty()) return Finish(CommandOutcome::NextEntry);
  b.search_text = Upper(Trim(s.typed_text));
  if (b.search_mode == SearchMode::TextSearch) return Finish(CommandOutcome::NextEntry);
  b.search_mode = SearchMode::NameJump;
  return BeginNameJump(p) ? Finish(CommandOutcome::NextEntry) : Restart(s);
}

void Backspace(CommandStep& s) {
  BrowseScope& p = s.p;
  if (s.typed_text.empty()) return;
  Locate(p, s.type_row, s.type_col - 1);
  Print(p, " ");
  Locate(p, s.type_row, s.type_col - 1);
  --s.type_col;
  s.typed_text.pop_back();
}

void Echo(CommandStep& s) {
  BrowseScope& p = s.p;
  if (s.type_col > kScreenCols) return;
  if (s.type_row == kLetterRow && s.type_col == 1) ClearRow24(s);
  Locate(p, s.type_row, s.type_col);
  Print(p, s.key);
  s.type_col = p.screen().CursorCol();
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
  BrowseScope& p = s.p;
  BrowserState& b = p.browser;
  if (s.key == key::Char(key::kEscape)) CreditsAndExit(p);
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

// The next look at the mouse, while the pointer is shown; the one timer of the poll loop.
double MouseTimer(CommandStep& s) {
  BrowseScope& p = s.p;
  if (!p.mouse.visible) return Keyboard::kNoTimer;
  const double since = std::fabs(p.platform.Time().SecondsSinceMidnight() - s.last_mouse_poll);
  return std::max(0.0, kMousePollSeconds - since) + kMouseTimerMargin;
}

bool MouseDue(CommandStep& s) {
  BrowseScope& p = s.p;
  const double now = p.platform.Time().SecondsSinceMidnight();
  if (std::fabs(now - s.last_mouse_poll) <= kMousePollSeconds) return false;
  s.last_mouse_poll = now;
  return true;
}

// Nothing when no click acted, so that the keyboard is looked at in the same turn.
std::optional<Step> PollMouse(CommandStep& s) {
  BrowseScope& p = s.p;
  if (!p.mouse.visible || !MouseDue(s)) return std::nullopt;
  ReadPointer(p);
  if (!ClickRead(p)) return std::nullopt;
  const int row = p.mouse.row;
  if (row < kBarRow) {
    s.key = key::Char(key::kEnter);
    return Dispatch(s);
  }
  if (row == kBarRow) {
    s.key = std::string(1, BarClickCommand(p, p.mouse.col));
    return Dispatch(s);
  }
  if (row == kLetterRow) {
    const std::optional<char> letter = LetterLineClick(p.mouse.col);
    if (!letter) return std::nullopt;
    s.typed_text = std::string(1, *letter);
    s.key = key::Char(key::kEnter);
    return EnterTyped(s);
  }
  return std::nullopt;
}

// A key, or the Up arrow; nothing when neither came.
std::optional<Step> PollKeys(CommandStep& s) {
  BrowseScope& p = s.p;
  s.key = InKey(p);
  if (!s.key.empty()) return Dispatch(s);
  if (!TookArrowUp(p)) return std::nullopt;
  return s.typed_text.empty() ? PreviousBoard(s) : kKeepPolling;
}

Step PollForCommand(CommandStep& s) {
  BrowseScope& p = s.p;
  for (;;) {
    std::optional<Step> step = PollMouse(s);
    if (!step) step = PollKeys(s);
    if (!step) {
      AwaitInput(p, MouseTimer(s));
      continue;
    }
    if (step->kind != Step::KeepPolling) return *step;
  }
}

void BeginPolling(CommandStep& s) {
  BrowseScope& p = s.p;
  DrawCommandBar(p);
  FlushKeys(p);
  p.arrow.pressed = false;  // an arrow pressed before the bar was drawn is no command
  s.typed_text.clear();
  s.type_row = kLetterRow;
  s.type_col = 1;
  s.last_mouse_poll = p.platform.Time().SecondsSinceMidnight();
  ShowPointer(p);
}

// The tag-all pass answers every shown entry at once, unless Escape stops it there.
CommandOutcome TagAllStep(BrowseScope& p) {
  if (InKey(p) == key::Char(key::kEscape) || !ToggleTag(p)) {
    EndTagAll(p);
    return CommandOutcome::RedrawEntry;
  }
  return CommandOutcome::NextEntry;
}

}  // namespace

void DrawCommandBar(BrowseScope& p) {
  const BrowserState& b = p.browser;
  Locate(p, kBarRow, 1);
  Color(p, kBarBlankPen);
  ClearToEndOfLine(p);
  Locate(p, kBarRow, 1);
  for (const BarPiece& piece : kBarPieces) {
    Color(p, piece.is_key ? kBarKeyPen : kBarTextPen);
    Print(p, piece.text);
  }
  Color(p, b.order_check ? kOrderCheckPen : kConsolePen);
  Print(p, b.order_check ? "D" : " ");
  Print(p, b.fe_tagging ? "f" : " ");
  Color(p, kTextPen);
  DrawStatusLine(p);
  Locate(p, kLetterRow, 1);
  Color(p, kLetterLinePen);
  Print(p, "Type ");
  Print(p, kLetterLine);
  PrintQuip(p);
  Print(p, ")");
  Locate(p, kLetterRow, 1);
}

CommandOutcome WaitForCommand(BrowseScope& p) {
  BrowserState& b = p.browser;
  for (;;) {
    b.search_mode = SearchMode::None;
    b.search_text.clear();
    if (b.auto_run) return TagAllStep(p);
    CommandStep s(p);
    BeginPolling(s);
    const Step step = PollForCommand(s);
    if (step.kind == Step::Finish) return step.outcome;
  }
}

char BarClickCommand(const BrowseScope& p, int col) {
  char command = static_cast<char>(p.platform.Screen().At(kBarRow, col).ch);
  if (command == 'E') command = key::kEscape;
  for (const ClickZone& zone : kBarZones) {
    if (col < zone.first || col > zone.last) continue;
    if (zone.outside_search_only && p.browser.search_mode == SearchMode::TextSearch) continue;
    command = zone.command;
  }
  return command;
}

std::optional<char> LetterLineClick(int col) {
  if (col == kLetterZeroCol) return '\0';
  if (col >= kLetterACol && col <= kLetterZCol) return static_cast<char>('A' + (col - kLetterACol));
  return std::nullopt;
}

}  // namespace quelt
