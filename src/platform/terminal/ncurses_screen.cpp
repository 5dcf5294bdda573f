/*
 * Mirrors the cell model into a curses pad and shows that pad from the terminal's top left corner.
 * Present drives each update: it checks the terminal's size, redraws the cells that differ from
 * shown_, places the cursor, and sends the result with prefresh. DrawCell and PlaceCursor write to
 * the pad, while the enlarge request goes to stdscr, so switching back from it needs a full
 * repaint. Curses must be running before a CursesScreen is built.
 */
#include "platform/terminal/ncurses_screen.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "platform/cell_buffer.h"

namespace quelt {

std::vector<std::string> EnlargeRequestLines(int cols, int lines, int width) {
  const std::string text = "Please make this window at least 80 x 25 (it is " +
                           std::to_string(cols) + " x " + std::to_string(lines) +
                           " now). Escape or F1 leaves the program.";
  // At least 1, because a one-column terminal passes width 0 and the cutting loop below would then
  // never shorten its word.
  const std::size_t room = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> wrapped;
  std::string line;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The pending line goes out first to keep the words in order. With room 4, "window" gives
    // "wind" and leaves "ow" to start the next line.
    for (; word.size() > room; word.erase(0, room)) {  // a word longer than a line is cut
      if (!line.empty()) wrapped.push_back(std::exchange(line, {}));
      wrapped.push_back(word.substr(0, room));
    }
    if (!line.empty() && line.size() + 1 + word.size() > room)
      wrapped.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

std::string GrowRequest(int cols, int lines) {
  // Height comes before width in this sequence. A side already large enough keeps its size: 100 x
  // 20 asks for 25 rows and 100 columns.
  return "\x1b[8;" + std::to_string(std::max(lines, kScreenRows)) + ";" +
         std::to_string(std::max(cols, kScreenCols)) + "t";
}

CursesScreen::CursesScreen() {
  SetUpColours();
  pad_ = newpad(kScreenRows, kScreenCols);
}

CursesScreen::~CursesScreen() {
  if (pad_ != nullptr) delwin(pad_);
}

void CursesScreen::SetUpColours() {
  if (ColoursRefused(std::getenv("NO_COLOR"))) return;
  if (!has_colors() || start_color() == ERR) return;
  // COLORS and COLOR_PAIRS are set by start_color, so they can't be read earlier.
  depth_ = DepthFor(COLORS, COLOR_PAIRS);
  if (depth_ == ColourDepth::kNone) return;
  // Pair 0 is fixed by curses: make it the DOS light grey on black.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  // Must number pairs as StyleFor does: at sixteen colours, foreground 7 on background 1 is pair
  // 24, which ColoursOfPair turns back into 7 and 1.
  for (int pair = 1; pair <= PairCount(depth_); ++pair) {
    const PairColours colours = ColoursOfPair(pair, depth_);
    init_pair(static_cast<short>(pair), colours.fg, colours.bg);
  }
}

bool CursesScreen::FitsTerminal() const { return LINES >= kScreenRows && COLS >= kScreenCols; }

void CursesScreen::Invalidate() { repaint_ = true; }

void CursesScreen::Present(const CellBuffer& model) {
  if (pad_ == nullptr) return;
  if (!FitsTerminal()) {
    ShowEnlargeRequest();
    return;
  }
  if (asked_to_enlarge_) {
    asked_to_enlarge_ = false;
    repaint_ = true;
  }
  // An unchanged generation skips the cell comparison, unless a repaint is due.
  if (!repaint_ && shown_valid_ && model.Generation() == shown_generation_) return;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = model.At(row, col);
      Cell& shown = shown_[(row - 1) * kScreenCols + (col - 1)];
      if (shown_valid_ && shown == cell) continue;
      DrawCell(row, col, cell);
      shown = cell;
    }
  }
  shown_valid_ = true;
  shown_generation_ = model.Generation();
  PlaceCursor(model);
  if (repaint_) {
    // touchwin marks the whole pad as changed, and clearok on curscr makes the coming refresh
    // clear the terminal and redraw it completely.
    touchwin(pad_);
    clearok(curscr, TRUE);
    repaint_ = false;
  }
  prefresh(pad_, 0, 0, 0, 0, kScreenRows - 1, kScreenCols - 1);
}

void CursesScreen::DrawCell(int row, int col, const Cell& cell) {
  const CellStyle style = StyleFor(cell.colour, depth_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  char32_t glyph = Cp437ToUnicode(cell.ch);
  if (glyph < 0x20) glyph = ' ';
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, style.pair, nullptr);
  // The last cell of the pad cannot advance the cursor: curses answers ERR but draws it.
  mvwadd_wch(pad_, row - 1, col - 1, &cc);
}

void CursesScreen::PlaceCursor(const CellBuffer& model) {
  // A write into column 80 leaves the cursor pending beyond it; show it on column 80.
  const int col = std::min(model.CursorCol(), kScreenCols);
  wmove(pad_, model.CursorRow() - 1, col - 1);
  const int visibility = model.CursorVisible() ? 1 : 0;
  // The field starts at -1, so the first call sets the visibility whatever the model says.
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
}

void CursesScreen::ShowEnlargeRequest() {
  // One column short of the width: a write into the last cell may scroll the terminal.
  const std::vector<std::string> request = EnlargeRequestLines(COLS, LINES, COLS - 1);
  werase(stdscr);
  for (int row = 0; row < LINES && row < static_cast<int>(request.size()); ++row)
    mvwaddnstr(stdscr, row, 0, request[static_cast<std::size_t>(row)].c_str(), COLS);
  wnoutrefresh(stdscr);
  doupdate();
  asked_to_enlarge_ = true;
}

}  // namespace quelt
