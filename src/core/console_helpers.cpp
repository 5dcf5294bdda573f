/*
 * Moves the cursor and prints through the console's screen, and adds waits and notices on top.
 * Positions count from 1, and each print starts where the last one left the cursor, so a position
 * has to be set before the text that depends on it. Waiting goes through the input functions, so
 * keys pressed meanwhile are kept.
 */
#include "core/console_helpers.h"

#include "core/console.h"
#include "core/house_style.h"

namespace quelt {
namespace {

constexpr Colour kNoticePen = Colour::Dos(14, 0);

}  // namespace

// Each turn polls one key before resting for the time left, so F1 still works during a pause and
// other keys join the typeahead.
void Pause(Console& p, double seconds) {
  Clock& clock = p.platform.Time();
  const double start = clock.SecondsSinceMidnight();
  for (;;) {
    ServeEvents(p);
    const double elapsed = SecondsBetween(start, clock.SecondsSinceMidnight());
    if (elapsed >= seconds) return;
    clock.Rest(seconds - elapsed);
  }
}

void Locate(Console& p, int row, int col) { p.screen().Locate(row, col); }

void Color(Console& p, Colour colour) { p.screen().SetColour(colour); }

void Print(Console& p, std::string_view text) { p.screen().Print(text); }

void PrintLine(Console& p, std::string_view text) { p.screen().PrintLine(text); }

void PrintAt(Console& p, int row, int col, std::string_view text) {
  p.screen().Locate(row, col);
  p.screen().Print(text);
}

// From column 71 this prints 10 blanks, in the colour now set; the cursor is not put back.
void ClearToEndOfLine(Console& p) {
  const int blanks = kScreenCols + 1 - p.screen().CursorCol();
  if (blanks > 0) p.screen().Print(std::string(static_cast<std::size_t>(blanks), ' '));
}

// Ten characters start at column 35; more than 79 would give a column below 1.
void PrintCentred(Console& p, int row, Colour pen, std::string_view text) {
  p.screen().Locate(row, 40 - static_cast<int>(text.size()) / 2);
  p.screen().SetColour(pen);
  p.screen().Print(text);
}

void PrintQuip(Console& p, const Settings& settings, const HouseStyle& style) {
  p.screen().Print(QuipText(settings, style));
}

void PrintBlankLines(Console& p, int n) {
  for (int i = 0; i < n; ++i) p.screen().NewLine();
}

void ShowFreeSpace(Console& p, std::size_t bytes_held) {
  // A figure of free text storage: a 60000-byte string space less what the program holds.
  const long free_bytes = bytes_held >= 60000 ? 0 : static_cast<long>(60000 - bytes_held);
  p.screen().Locate(25, 74);
  p.screen().Print(" " + std::to_string(free_bytes) + " ");
}

void PrintNotice(Console& p, std::string_view text) {
  Color(p, kNoticePen);
  const int last_row = text.size() > kScreenCols ? kScreenRows : kScreenRows - 1;
  for (int row = kScreenRows - 1; row <= last_row; ++row) {
    Locate(p, row, 1);
    ClearToEndOfLine(p);
  }
  Locate(p, kScreenRows - 1, 1);
  Print(p, text.substr(0, 2 * kScreenCols - 1));
}

void ShowNotice(Console& p, std::string_view text) {
  {
    // The inner block ends before the wait, so the pointer is back by then: clicks are read only
    // while it is shown.
    const HiddenPointer hidden(p, PointerAfter::Shown);
    PrintNotice(p, std::string(text) + " -- press a key");
  }
  WaitKeyOrClick(p);
}

// At row 1, column 1 there is nowhere to step back to, so that cell itself is blanked.
void RubOut(Console& p) {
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

}  // namespace quelt
