/*
 * Turns the parser's findings into changes of the 80 x 25 screen model. Feed runs the bytes
 * through the parser, which calls back into the private sink methods; these keep their own cursor
 * and attributes and write cells through the screen. The screen's cursor is set once, after the
 * whole chunk. Replies and bells collect meanwhile and are handed to the caller at the end of
 * Feed.
 */
#include "call_screen/ansi_terminal.h"

#include <algorithm>
#include <utility>

#include "call_screen/scrollback.h"
#include "platform/cell_buffer.h"

namespace quelt {
namespace {

// ANSI colour order (black, red, green, yellow, blue...) to the DOS one (black, blue, green...).
constexpr std::uint8_t kDosColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kTabWidth = 8;

}  // namespace

// The screen's foreground 0-15 is split into a base colour and the bright flag: 14 becomes 6 with
// bright set. The column is capped at 80 so that drawing starts on the screen.
AnsiTerminal::AnsiTerminal(CellBuffer& screen, Scrollback* history)
    : screen_(screen),
      history_(history),
      row_(screen.CursorRow()),
      col_(std::min(screen.CursorCol(), kScreenCols)) {
  const Colour start = screen.CurrentColour();
  attributes_.fg = start.fg & 7;
  attributes_.bright = start.fg > 7;
  attributes_.bg = start.bg & 7;
  attributes_.blink = start.blink;
}

TerminalEffects AnsiTerminal::Feed(std::string_view bytes) {
  parser_.Feed(bytes, *this);
  screen_.Locate(row_, col_);
  // The exchange empties the collected effects, so a bell or reply is reported once and not again
  // by the next Feed.
  return std::exchange(effects_, {});
}

// A DOS console wraps as soon as column 80 is written, scrolling if that was row 25.
void AnsiTerminal::Text(std::string_view glyphs) {
  const Colour colour = CurrentColour();
  while (!glyphs.empty()) {
    const std::size_t written = screen_.Write(row_, col_, glyphs, colour);
    if (written == 0) return;  // the cursor is always on the screen: never so
    glyphs.remove_prefix(written);
    // With the cursor at column 79, "abc" puts two glyphs on this row; the column becomes 81,
    // which wraps to column 1 a row down, and "c" follows there.
    col_ += static_cast<int>(written);
    if (col_ > kScreenCols) {
      col_ = 1;
      LineFeed();
    }
  }
}

void AnsiTerminal::Control(std::uint8_t code) {
  switch (code) {
    case '\a':
      ++effects_.bells;
      break;
    case '\b':
      // Backspace moves without erasing and stops at column 1.
      col_ = std::max(col_ - 1, 1);
      break;
    case '\t':
      // Stops lie at 1, 9, 17 and so on: column 8 goes to 9 and column 9 to 17. From 73 the sum is
      // 81, cut to 80, so a tab does not wrap.
      col_ = std::min(((col_ - 1) / kTabWidth + 1) * kTabWidth + 1, kScreenCols);
      break;
    case '\n':
      // Only the row changes; the board must send CR to return to column 1.
      LineFeed();
      break;
    case '\r':
      col_ = 1;
      break;
    default: {
      // A DOS console draws every other control as its CP437 glyph; NUL is a blank there.
      const char glyph = code == 0 ? ' ' : static_cast<char>(code);
      Text(std::string_view(&glyph, 1));
      break;
    }
  }
}

// Saves and restores the position alone, not the colours. A restore with nothing saved goes to row
// 1, column 1.
void AnsiTerminal::Escape(char final) {
  if (final == '7') {
    saved_row_ = row_;
    saved_col_ = col_;
  } else if (final == '8') {
    MoveTo(saved_row_, saved_col_);
  }
}

void AnsiTerminal::Csi(const CsiCommand& command) {
  // Sequences with a private marker or intermediates, such as ESC [ ? 25 l, must not be taken for
  // the plain command with the same final letter.
  if (!command.Plain()) return;
  const int n = command.Param(0, 1);
  switch (command.final) {
    case 'A':
      return MoveTo(row_ - n, col_);
    case 'B':
      return MoveTo(row_ + n, col_);
    case 'C':
      return MoveTo(row_, col_ + n);
    case 'D':
      return MoveTo(row_, col_ - n);
    case 'H':
    case 'f':
      return MoveTo(command.Param(0, 1), command.Param(1, 1));
    case 'J':
      return EraseInDisplay(command.Param(0, 0));
    case 'K':
      return EraseInLine(command.Param(0, 0));
    case 'm':
      return SelectGraphics(command);
    case 's':
      return Escape('7');
    case 'u':
      return Escape('8');
    case 'n':
      if (command.count == 1 && command.params[0] == 6) ReportPosition();
      return;
    default:
      return;
  }
}

// The parameters that ask for 256 or true colours (38;5;n, 48;2;r;g;b) are skipped whole,
// so that their numbers are not taken for DOS attributes.
void AnsiTerminal::SelectGraphics(const CsiCommand& command) {
  // ESC [ m has a count of 0 but must still reset, so the loop runs at least once and reads the 0
  // in the first slot.
  for (int i = 0; i < std::max(command.count, 1); ++i) {
    const int code = command.params[static_cast<std::size_t>(i)];
    if (code == 38 || code == 48) {
      const int kind = command.Param(i + 1, 0);
      // The skip covers the kind and its numbers. In 38;5;196;1 the index goes from 0 to 2, the
      // loop moves it to 3, and the 1 is still applied as bright.
      i += kind == 5 ? 2 : kind == 2 ? 4 : 1;
    } else {
      SelectGraphic(code);
    }
  }
}

void AnsiTerminal::SelectGraphic(int code) {
  Attributes& a = attributes_;
  if (code == 0) {
    a = Attributes{};
  } else if (code == 1 || code == 22) {
    a.bright = code == 1;
  } else if (code == 5 || code == 6 || code == 25) {
    a.blink = code != 25;
  } else if (code == 7 || code == 27) {
    // Reverse is a flag and not a swap of the stored colours, so a repeated 7 changes nothing and
    // 27 restores the original pair.
    a.reverse = code == 7;
  } else if (code >= 30 && code <= 37) {
    a.fg = kDosColour[code - 30];
  } else if (code == 39) {
    a.fg = Attributes{}.fg;
  } else if (code >= 40 && code <= 47) {
    a.bg = kDosColour[code - 40];
  } else if (code == 49) {
    a.bg = Attributes{}.bg;
  }
}

// As ANSI.SYS, erasing the whole display also homes the cursor.
void AnsiTerminal::EraseInDisplay(int mode) {
  if (mode == 0) {
    Erase(row_, col_, kScreenCols);
    for (int row = row_ + 1; row <= kScreenRows; ++row) Erase(row, 1, kScreenCols);
  } else if (mode == 1) {
    for (int row = 1; row < row_; ++row) Erase(row, 1, kScreenCols);
    // The cursor's own cell is included, as it is in mode 0.
    Erase(row_, 1, col_);
  } else if (mode == 2) {
    for (int row = 1; row <= kScreenRows; ++row) Erase(row, 1, kScreenCols);
    MoveTo(1, 1);
  }
}

void AnsiTerminal::EraseInLine(int mode) {
  if (mode == 0) Erase(row_, col_, kScreenCols);
  if (mode == 1) Erase(row_, 1, col_);
  if (mode == 2) Erase(row_, 1, kScreenCols);
}

// Blanks take the current colours, so erasing paints the background last selected.
void AnsiTerminal::Erase(int row, int from_col, int to_col) {
  screen_.Fill(row, from_col, to_col, Cell{' ', CurrentColour()});
}

// Keeps the cursor on the screen, which Text relies on. Oversized moves stop at the edge: row 9999
// becomes 25.
void AnsiTerminal::MoveTo(int row, int col) {
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
}

void AnsiTerminal::LineFeed() {
  if (row_ < kScreenRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void AnsiTerminal::ScrollUp() {
  // The history must take the top row before the scroll overwrites it.
  if (history_ != nullptr) history_->Keep(screen_, 1);
  screen_.ScrollUp(Cell{' ', CurrentColour()});
}

// Positions count from 1, so row 5, column 10 gives ESC [ 5 ; 10 R. Appending keeps several
// answers from one Feed in order.
void AnsiTerminal::ReportPosition() {
  effects_.reply += "\x1b[" + std::to_string(row_) + ";" + std::to_string(col_) + "R";
}

Colour AnsiTerminal::CurrentColour() const {
  const Attributes& a = attributes_;
  const std::uint8_t fg = a.reverse ? a.bg : a.fg;
  const std::uint8_t bg = a.reverse ? a.fg : a.bg;
  // Bright is added after the swap and so stays with the foreground: bright 7 on 0 in reverse
  // becomes 8 on 7.
  return Colour{static_cast<std::uint8_t>(fg | (a.bright ? 8 : 0)), bg, a.blink};
}

}  // namespace quelt
