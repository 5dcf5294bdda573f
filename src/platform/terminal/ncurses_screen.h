#pragma once
// The cell model mirrored into curses: an 80 x 25 pad that takes only the cells that changed,
// shown clipped to the terminal, with the request to enlarge a terminal that is too small.
#include <curses.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cell_buffer.h"
#include "platform/terminal/ncurses_colours.h"

namespace quelt {

// The request shown while the terminal is smaller than 80 x 25 (cols x lines now), its words
// wrapped to lines of at most width characters.
std::vector<std::string> EnlargeRequestLines(int cols, int lines, int width);
// The xterm request to make the window at least 80 x 25 ("\x1b[8;25;80t" from 80 x 24); a
// terminal that does not know it ignores it.
std::string GrowRequest(int cols, int lines);

class CursesScreen {
 public:
  CursesScreen();  // after newterm: sets up the colours and the pad
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Brings the terminal up to date with the model; curses sends only what changed.
  void Present(const CellBuffer& model);
  // The terminal lost what it showed (a resume, a resize): the next Present repaints it all.
  void Invalidate();
  bool FitsTerminal() const;
  // Where keys are read from: the pad, so that reading never refreshes another window.
  WINDOW* InputWindow() const { return pad_; }

 private:
  void SetUpColours();
  void DrawCell(int row, int col, const Cell& cell);
  void PlaceCursor(const CellBuffer& model);
  void ShowEnlargeRequest();

  WINDOW* pad_ = nullptr;
  ColourDepth depth_ = ColourDepth::kNone;
  std::array<Cell, std::size_t{kScreenRows} * kScreenCols> shown_{};
  std::uint64_t shown_generation_ = 0;
  bool shown_valid_ = false;  // shown_ matches the pad
  bool repaint_ = true;       // the terminal must be painted from the pad
  bool asked_to_enlarge_ = false;
  int cursor_visibility_ = -1;
};

}  // namespace quelt
