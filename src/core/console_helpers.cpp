#include "core/console_helpers.h"

#include <cmath>

#include "core/core_scope.h"
#include "core/program_exit.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

constexpr std::size_t kTypeaheadSize = 15;   // what the PC keyboard buffer held
constexpr std::size_t kLineInputSize = 255;  // the longest line the console's input took
constexpr Colour kNoticePen = Colour::Dos(14, 0);

}  // namespace

// The global traps: F1 leaves, arrows become an arrow event. Answers the key when it is
// neither.
std::string ServeKeyTraps(CoreScope& p, std::string key) {
  if (key::IsExtended(key, key::Scan::F1) && !p.in_credits) CreditsAndExit(p);
  struct Arrow {
    key::Scan scan;
    int dy, dx;
  };
  static constexpr Arrow kArrows[] = {{key::Scan::Up, -1, 0},
                                      {key::Scan::Down, 1, 0},
                                      {key::Scan::Left, 0, -1},
                                      {key::Scan::Right, 0, 1}};
  for (const Arrow& a : kArrows) {
    if (key::IsExtended(key, a.scan)) {
      p.arrow = ArrowEvent{true, a.dy, a.dx};
      return {};
    }
  }
  return key;
}

std::string InKey(CoreScope& p) {
  if (!p.typeahead.empty()) {
    std::string key = std::move(p.typeahead.front());
    p.typeahead.pop_front();
    return key;
  }
  return ServeKeyTraps(p, p.platform.Keys().PollKey());
}

void ServeEvents(CoreScope& p) {
  std::string key = ServeKeyTraps(p, p.platform.Keys().PollKey());
  if (!key.empty() && p.typeahead.size() < kTypeaheadSize) p.typeahead.push_back(std::move(key));
}

void FlushKeys(CoreScope& p) {
  p.typeahead.clear();
  while (!InKey(p).empty()) {
  }
}

void AwaitInput(CoreScope& p, double timer_seconds) { p.platform.Keys().AwaitInput(timer_seconds); }

int MouseDriverPresent(CoreScope& p) {
  if (p.mouse.buttons_code != -1) p.mouse.buttons_code = p.platform.Pointer().Reset();
  return p.mouse.buttons_code;
}

void ShowPointer(CoreScope& p) {
  if (MouseDriverPresent(p) == 0) return;
  p.platform.Pointer().Show();
  p.mouse.visible = true;
}

void HidePointer(CoreScope& p) {
  p.platform.Pointer().Hide();
  p.mouse.visible = false;
}

void ReadPointer(CoreScope& p) {
  const MouseReading r = p.platform.Pointer().Read();
  p.mouse.buttons = r.buttons;
  p.mouse.col = r.x_pixels / 8 + 1;
  p.mouse.row = r.y_pixels / 8 + 1;
}

bool ClickRead(const CoreScope& p) { return p.mouse.buttons == 1 || p.mouse.buttons == 2; }

void Pause(CoreScope& p, double seconds) {
  Clock& clock = p.platform.Time();
  const double start = clock.SecondsSinceMidnight();
  for (;;) {
    ServeEvents(p);
    if (std::fabs(clock.SecondsSinceMidnight() - start) >= seconds) return;
    clock.Idle();
  }
}

bool WaitKeyOrClick(CoreScope& p) {
  FlushKeys(p);
  for (;;) {
    const std::string key = InKey(p);
    if (key == key::Char(key::kEscape)) return true;
    if (!key.empty()) break;
    if (p.mouse.visible) {
      ReadPointer(p);
      if (ClickRead(p)) break;
    }
    AwaitInput(p);
  }
  Pause(p, 0.25);
  return false;
}

void Locate(CoreScope& p, int row, int col) { p.screen().Locate(row, col); }

void Color(CoreScope& p, Colour colour) { p.screen().SetColour(colour); }

void Print(CoreScope& p, std::string_view text) { p.screen().Print(text); }

void PrintLine(CoreScope& p, std::string_view text) { p.screen().PrintLine(text); }

void PrintAt(CoreScope& p, int row, int col, std::string_view text) {
  p.screen().Locate(row, col);
  p.screen().Print(text);
}

void ClearToEndOfLine(CoreScope& p) {
  const int blanks = kScreenCols + 1 - p.screen().CursorCol();
  if (blanks > 0) p.screen().Print(std::string(static_cast<std::size_t>(blanks), ' '));
}

void PrintCentred(CoreScope& p, int row, Colour pen, std::string_view text) {
  p.screen().Locate(row, 40 - static_cast<int>(text.size()) / 2);
  p.screen().SetColour(pen);
  p.screen().Print(text);
}

void PrintQuip(CoreScope& p) { p.screen().Print(QuipText(p)); }

std::string QuipText(const CoreScope& p) {
  return p.settings.house_style ? " " + p.settings.quip_long : std::string{};
}

void PrintBlankLines(CoreScope& p, int n) {
  for (int i = 0; i < n; ++i) p.screen().NewLine();
}

void ShowFreeSpace(CoreScope& p, std::size_t bytes_held) {
  // A figure of free text storage: a 60000-byte string space less what the program holds.
  const long free_bytes = bytes_held >= 60000 ? 0 : static_cast<long>(60000 - bytes_held);
  p.screen().Locate(25, 74);
  p.screen().Print(" " + std::to_string(free_bytes) + " ");
}

void PrintNotice(CoreScope& p, std::string_view text) {
  Color(p, kNoticePen);
  const int last_row = text.size() > kScreenCols ? kScreenRows : kScreenRows - 1;
  for (int row = kScreenRows - 1; row <= last_row; ++row) {
    Locate(p, row, 1);
    ClearToEndOfLine(p);
  }
  Locate(p, kScreenRows - 1, 1);
  Print(p, text.substr(0, 2 * kScreenCols - 1));
}

void ShowNotice(CoreScope& p, std::string_view text) {
  PrintNotice(p, std::string(text) + " -- press a key");
  ShowPointer(p);
  WaitKeyOrClick(p);
}

void RubOut(CoreScope& p) {
  CellBuffer& screen = p.screen();
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  if (col > 1) {
    screen.Locate(row, col - 1);
  } else if (row > 1) {
    screen.Locate(row - 1, kScreenCols);
  }
  const int back_row = screen.CursorRow();
  const int back_col = screen.CursorCol();
  screen.Print(" ");
  screen.Locate(back_row, back_col);
}

std::string LineInput(CoreScope& p, std::string_view prompt) {
  Print(p, std::string(prompt) + "? ");
  std::string line;
  for (;;) {
    const std::string key = InKey(p);
    if (key == key::Char(key::kEnter)) break;
    if (key == key::Char(key::kBackspace)) {
      if (!line.empty()) {
        line.pop_back();
        RubOut(p);
      }
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ' &&
               line.size() < kLineInputSize) {
      line += key;
      Print(p, key);
    }
    if (key.empty()) AwaitInput(p);
  }
  p.screen().NewLine();
  return line;
}

}  // namespace quelt
