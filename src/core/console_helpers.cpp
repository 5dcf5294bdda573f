/*
 * Gives the screens short calls for timing, printing and notices on one console. The printing
 * calls act on the console's screen, whose cursor and colour are shared state: a colour set by one
 * call stays for the next, and text goes where the last call left the cursor. Pause and ShowNotice
 * also deal with input while they wait.
 */
#include "core/console_helpers.h"

#include "core/console.h"
#include "core/house_style.h"
#include "core/input_stream.h"
#include "platform/cell_buffer.h"
#include "platform/clock.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr Colour kNoticePen = Colour::Dos(14, 0);

}  // namespace

void Pause(Console& con, double seconds) {
  Clock& clock = con.platform.Time();
  const double start = clock.SecondsSinceMidnight();
  for (;;) {
    ServeEvents(con);
    // Measured from the start each time round, so the time ServeEvents takes counts towards the
    // pause. Events are served at least once, even for a pause of 0.
    const double elapsed = SecondsBetween(start, clock.SecondsSinceMidnight());
    if (elapsed >= seconds) return;
    clock.Rest(seconds - elapsed);
  }
}

void Locate(Console& con, int row, int col) { con.screen().Locate(row, col); }

void Color(Console& con, Colour colour) { con.screen().SetColour(colour); }

void Print(Console& con, std::string_view text) { con.screen().Print(text); }

void PrintLine(Console& con, std::string_view text) { con.screen().PrintLine(text); }

void PrintAt(Console& con, int row, int col, std::string_view text) {
  con.screen().Locate(row, col);
  con.screen().Print(text);
}

void ClearToEndOfLine(Console& con) {
  // From column 75 this is 6 blanks, for columns 75 to 80.
  const int blanks = kScreenCols + 1 - con.screen().CursorCol();
  if (blanks > 0) con.screen().Print(std::string(static_cast<std::size_t>(blanks), ' '));
}

void PrintCentred(Console& con, int row, Colour pen, std::string_view text) {
  // Ten characters start at column 35 and end at 44.
  con.screen().Locate(row, 40 - static_cast<int>(text.size()) / 2);
  con.screen().SetColour(pen);
  con.screen().Print(text);
}

void PrintQuip(Console& con, const Settings& settings, const HouseStyle& style) {
  con.screen().Print(QuipText(settings, style));
}

void PrintBlankLines(Console& con, int n) {
  for (int i = 0; i < n; ++i) con.screen().NewLine();
}

// 60000 bytes or more show as 0, tested first because the unsigned subtraction would wrap; 12345
// bytes held show 47655.
void ShowFreeSpace(Console& con, std::size_t bytes_held) {
  // A figure of free text storage: a 60000-byte string space less what the program holds.
  const long free_bytes = bytes_held >= 60000 ? 0 : static_cast<long>(60000 - bytes_held);
  con.screen().Locate(25, 74);
  con.screen().Print(" " + std::to_string(free_bytes) + " ");
}

void PrintNotice(Console& con, std::string_view text) {
  Color(con, kNoticePen);
  const int last_row = text.size() > kScreenCols ? kScreenRows : kScreenRows - 1;
  for (int row = kScreenRows - 1; row <= last_row; ++row) {
    Locate(con, row, 1);
    ClearToEndOfLine(con);
  }
  Locate(con, kScreenRows - 1, 1);
  // Clearing moved the cursor, hence the Locate before this; text beyond 159 characters is cut.
  Print(con, text.substr(0, 2 * kScreenCols - 1));
}

void ShowNotice(Console& con, std::string_view text) {
  {
    // The block ends the hiding before the wait, so the pointer is back while the user may click.
    const HiddenPointer hidden(con, PointerAfter::Shown);
    PrintNotice(con, std::string(text) + " -- press a key");
  }
  WaitKeyOrClick(con);
}

void RubOut(Console& con) {
  CellBuffer& screen = con.screen();
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  if (col > 1) {
    screen.Locate(row, col - 1);
  } else if (row > 1) {
    screen.Locate(row - 1, kScreenCols);
  }
  // Where the step back ended is noted because printing the blank moves the cursor on. At row 1,
  // column 1 there is nowhere to go, and that cell itself is blanked.
  const int back_row = screen.CursorRow();
  const int back_col = screen.CursorCol();
  screen.Print(" ");
  screen.Locate(back_row, back_col);
}

}  // namespace quelt
