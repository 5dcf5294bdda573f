#include "browse/command_bar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/program.h"
#include "browse/companion_document.h"
#include "browse/finding.h"
#include "browse/tagging.h"
#include "core/console_helpers.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "dial/dialer.h"
#include "export/export_tagged.h"
#include "filter/filter_editor.h"
#include "list/list_pass.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr int kBarRow = 23;
constexpr int kLetterRow = 24;
constexpr int kTextSearch = 2;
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

// What one key or click did to the step: nothing final, start over (after a tag), or an
// outcome for the browser.
struct Step {
  enum Kind { KeepPolling, StartOver, Finish } kind;
  CommandOutcome outcome = CommandOutcome::NextEntry;
};
constexpr Step kKeepPolling{Step::KeepPolling};
constexpr Step Finish(CommandOutcome outcome) { return Step{Step::Finish, outcome}; }

Step Restart(Program& p) {
  HidePointer(p);
  p.browser.list.Close();
  return Finish(CommandOutcome::RestartPass);
}

// Up and PgUp show the board before the shown one among those that pass, found by running
// the pass again up to it; at the first board there is none and the keys do nothing.
Step PreviousBoard(Program& p) {
  const int shown = p.browser.numbers_passed;
  if (shown <= 1) return kKeepPolling;
  p.browser.back_to_passed = shown - 1;
  return Restart(p);
}

// The cursor keys that move between boards while nothing is typed; Home is the "0" command.
struct MoveKey {
  key::Scan scan;
  Step (*run)(Program&);
};

constexpr MoveKey kMoveKeys[] = {{key::Scan::PgUp, PreviousBoard}, {key::Scan::Home, Restart}};

// The Up arrow is trapped as an arrow event, never a key; any arrow event is taken here.
bool TookArrowUp(Program& p) {
  if (!p.arrow.pressed) return false;
  p.arrow.pressed = false;
  return p.arrow.dy < 0 && p.arrow.dx == 0;
}

void ClearRow24(Program& p) {
  Locate(p, kLetterRow, 1);
  ClearToEndOfLine(p);
  Locate(p, kLetterRow, 1);
  p.browser.type_row = kLetterRow;
  p.browser.type_col = 1;
}

Step FlipFeTagging(Program& p) {
  p.browser.fe_tagging = !p.browser.fe_tagging;
  DrawCommandBar(p);
  p.browser.command_key.clear();
  return Finish(CommandOutcome::RedrawEntry);
}

Step FlipOrderCheck(Program& p) {
  p.browser.order_check = !p.browser.order_check;
  DrawCommandBar(p);
  p.browser.command_key.clear();
  return Finish(CommandOutcome::RedrawEntry);
}

Step ShowDocument(Program& p) {
  ShowCompanionDocument(p);
  p.browser.command_key.clear();
  return Finish(CommandOutcome::RedrawEntry);
}

// A tag the file could not take leaves a notice on the bottom rows: the entry is drawn again.
Step Tag(Program& p) {
  if (!ToggleTag(p)) return Finish(CommandOutcome::RedrawEntry);
  return Step{Step::StartOver};
}

Step ArmTextSearch(Program& p) {
  ClearRow24(p);
  p.browser.search_mode = kTextSearch;
  p.browser.command_key.clear();
  return kKeepPolling;
}

Step Dial(Program& p) {
  HidePointer(p);
  DialNumber(p, p.entry.phone);  // a fault in it is a fault of the program: it reaches main
  return Finish(CommandOutcome::RedrawEntry);
}

Step EditFilter(Program& p) {
  FilterEditor(p);
  return Restart(p);
}

Step Export(Program& p, bool via_cvtfon) {
  switch (ExportTagged(p, via_cvtfon)) {
    case ExportResult::NothingTagged:
      p.browser.command_key.clear();
      return kKeepPolling;
    case ExportResult::MenuLeft:
      return Finish(CommandOutcome::RedrawEntry);
    case ExportResult::ConverterPrepared:
      break;
  }
  return Restart(p);
}

Step ExportCvtfon(Program& p) { return Export(p, true); }
Step ExportFondir(Program& p) { return Export(p, false); }

Step UntagAllCommand(Program& p) {
  UntagAll(p);
  return Finish(CommandOutcome::RedrawEntry);
}

Step TagAll(Program& p) {
  BeginTagAll(p);
  return Restart(p);
}

struct Command {
  char key;
  Step (*run)(Program&);
  bool outside_search_only;
};

constexpr Command kCommands[] = {
    {'(', FlipFeTagging, false}, {'|', FlipOrderCheck, false},  {'?', ShowDocument, false},
    {'.', Tag, false},           {',', ArmTextSearch, true},    {'/', Dial, false},
    {'!', EditFilter, false},    {'%', ExportFondir, false},    {'#', ExportCvtfon, false},
    {'0', Restart, false},       {'&', UntagAllCommand, false}, {'*', TagAll, false},
};

Step EnterTyped(Program& p) {
  BrowserState& b = p.browser;
  if (b.typed_text.empty()) return Finish(CommandOutcome::NextEntry);
  b.search_text = Upper(Trim(b.typed_text));
  if (b.search_mode == kTextSearch) return Finish(CommandOutcome::NextEntry);
  b.search_mode = 1;
  return BeginNameJump(p) ? Finish(CommandOutcome::NextEntry) : Restart(p);
}

void Backspace(Program& p) {
  BrowserState& b = p.browser;
  if (b.typed_text.empty()) return;
  Locate(p, b.type_row, b.type_col - 1);
  Print(p, " ");
  Locate(p, b.type_row, b.type_col - 1);
  --b.type_col;
  b.typed_text.pop_back();
}

void Echo(Program& p) {
  BrowserState& b = p.browser;
  if (b.type_col > kScreenCols) return;
  if (b.type_row == kLetterRow && b.type_col == 1) ClearRow24(p);
  Locate(p, b.type_row, b.type_col);
  Print(p, b.command_key);
  b.type_col = p.screen().CursorCol();
  b.typed_text += b.command_key;
}

Step Typing(Program& p) {
  const std::string& key = p.browser.command_key;
  if (key.empty()) return kKeepPolling;
  if (key == key::Char(key::kBackspace)) {
    Backspace(p);
    return kKeepPolling;
  }
  if (key == key::Char(key::kEnter)) return EnterTyped(p);
  Echo(p);
  return kKeepPolling;
}

Step Dispatch(Program& p) {
  BrowserState& b = p.browser;
  if (b.command_key == key::Char(key::kEscape)) CreditsAndExit(p);
  // While a text is being typed, command characters are just text.
  if (!b.typed_text.empty()) return Typing(p);
  for (const MoveKey& m : kMoveKeys)
    if (key::IsExtended(b.command_key, m.scan)) return m.run(p);
  if (b.command_key.size() == 1) {
    for (const Command& c : kCommands) {
      if (c.key != b.command_key[0]) continue;
      if (c.outside_search_only && b.search_mode == kTextSearch) continue;
      return c.run(p);
    }
  }
  return Typing(p);
}

// The next look at the mouse, while the pointer is shown; the one timer of the poll loop.
double MouseTimer(Program& p) {
  if (!p.mouse.visible) return Keyboard::kNoTimer;
  const double since =
      std::fabs(p.platform.Time().SecondsSinceMidnight() - p.browser.last_mouse_poll);
  return std::max(0.0, kMousePollSeconds - since) + kMouseTimerMargin;
}

bool MouseDue(Program& p) {
  const double now = p.platform.Time().SecondsSinceMidnight();
  if (std::fabs(now - p.browser.last_mouse_poll) <= kMousePollSeconds) return false;
  p.browser.last_mouse_poll = now;
  return true;
}

// Nothing when no click acted, so that the keyboard is looked at in the same turn.
std::optional<Step> PollMouse(Program& p) {
  if (!p.mouse.visible || !MouseDue(p)) return std::nullopt;
  ReadPointer(p);
  if (!ClickRead(p)) return std::nullopt;
  BrowserState& b = p.browser;
  const int row = p.mouse.row;
  if (row < kBarRow) {
    b.command_key = key::Char(key::kEnter);
    return Dispatch(p);
  }
  if (row == kBarRow) {
    b.command_key = std::string(1, BarClickCommand(p, p.mouse.col));
    return Dispatch(p);
  }
  if (row == kLetterRow) {
    const std::optional<char> letter = LetterLineClick(p.mouse.col);
    if (!letter) return std::nullopt;
    b.typed_text = std::string(1, *letter);
    b.command_key = key::Char(key::kEnter);
    return EnterTyped(p);
  }
  return std::nullopt;
}

// A key, or the Up arrow; nothing when neither came.
std::optional<Step> PollKeys(Program& p) {
  BrowserState& b = p.browser;
  b.command_key = InKey(p);
  if (!b.command_key.empty()) return Dispatch(p);
  if (!TookArrowUp(p)) return std::nullopt;
  return b.typed_text.empty() ? PreviousBoard(p) : kKeepPolling;
}

Step PollForCommand(Program& p) {
  for (;;) {
    std::optional<Step> step = PollMouse(p);
    if (!step) step = PollKeys(p);
    if (!step) {
      AwaitInput(p, MouseTimer(p));
      continue;
    }
    if (step->kind != Step::KeepPolling) return *step;
  }
}

void BeginPolling(Program& p) {
  BrowserState& b = p.browser;
  DrawCommandBar(p);
  FlushKeys(p);
  p.arrow.pressed = false;  // an arrow pressed before the bar was drawn is no command
  b.typed_text.clear();
  b.type_row = kLetterRow;
  b.type_col = 1;
  b.last_mouse_poll = p.platform.Time().SecondsSinceMidnight();
  ShowPointer(p);
}

// The tag-all pass answers every shown entry at once, unless Escape stops it there.
CommandOutcome TagAllStep(Program& p) {
  if (InKey(p) == key::Char(key::kEscape) || !ToggleTag(p)) {
    EndTagAll(p);
    return CommandOutcome::RedrawEntry;
  }
  return CommandOutcome::NextEntry;
}

}  // namespace

void DrawCommandBar(Program& p) {
  const BrowserState& b = p.browser;
  Locate(p, kBarRow, 1);
  Color(p, 3, 0);
  ClearToEndOfLine(p);
  Locate(p, kBarRow, 1);
  for (const BarPiece& piece : kBarPieces) {
    Color(p, piece.is_key ? 4 : 1, 7);
    Print(p, piece.text);
  }
  if (b.order_check)
    Color(p, 17, 7);
  else
    Color(p, 7, 0);
  Print(p, b.order_check ? "D" : " ");
  Print(p, b.fe_tagging ? "f" : " ");
  Color(p, 15, 0);
  DrawStatusLine(p);
  Locate(p, kLetterRow, 1);
  Color(p, 14, 0);
  Print(p, "Type ");
  Print(p, kLetterLine);
  PrintQuip(p);
  Print(p, ")");
  Locate(p, kLetterRow, 1);
}

CommandOutcome WaitForCommand(Program& p) {
  BrowserState& b = p.browser;
  for (;;) {
    b.command_key.clear();
    b.search_mode = 0;
    b.search_text.clear();
    if (b.auto_run) return TagAllStep(p);
    BeginPolling(p);
    const Step step = PollForCommand(p);
    if (step.kind == Step::Finish) return step.outcome;
  }
}

char BarClickCommand(const Program& p, int col) {
  char command = static_cast<char>(p.platform.Screen().At(kBarRow, col).ch);
  if (command == 'E') command = key::kEscape;
  for (const ClickZone& zone : kBarZones) {
    if (col < zone.first || col > zone.last) continue;
    if (zone.outside_search_only && p.browser.search_mode == kTextSearch) continue;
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
