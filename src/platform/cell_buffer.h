#pragma once
// The console model that both backends share: 80 x 25 cells of a CP437 byte and a colour,
// a cursor, current colours, and teletype printing.
//
// Flow rules (the screens rely on them):
// - Print of a text that does not fit on the rest of the row, with the cursor not in column 1,
//   first moves to column 1 of the next row; a text longer than 80 then wraps cell by cell.
// - A character written into column 80 leaves the cursor pending at column 81 of the same row
//   (CursorCol() answers 81). The next character goes to column 1 of the next row; a line end
//   in that state moves one row only.
// - Moving below row 25 scrolls the whole screen up one row, the new row 25 in the current colours.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/screen_types.h"

namespace quelt {

struct Cell {
  std::uint8_t ch = ' ';
  Colour colour;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class CellBuffer {
 public:
  CellBuffer();

  void Locate(int row, int col);  // clamped to the screen
  void SetColour(Colour c) { colour_ = c; }
  Colour CurrentColour() const { return colour_; }

  void Print(std::string_view cp437);  // teletype, no line end
  void NewLine();                      // line end
  void PrintLine(std::string_view cp437) {
    Print(cp437);
    NewLine();
  }
  void Cls();  // whole screen in the current colours, cursor home

  const Cell& At(int row, int col) const;  // 1-based; out of range gives a blank cell
  void Put(int row, int col, Cell cell);   // direct write, cursor unchanged
  // Direct writes of many cells at once, cursor unchanged: columns from_col to to_col of a row
  // set to one cell; the whole screen moved up a row, the last one set to the fill.
  void Fill(int row, int from_col, int to_col, Cell cell);
  // Glyphs in one colour from a cell on, as many as the row holds; answers how many that was.
  std::size_t Write(int row, int col, std::string_view cp437, Colour colour);
  void ScrollUp(Cell fill);
  // A row's kScreenCols cells; an empty span out of range.
  std::span<const Cell> Row(int row) const;
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  bool CursorVisible() const { return cursor_visible_; }
  void SetCursorVisible(bool visible);
  // Another screen's cells and cursor, the generation bumped only when something differs; the
  // current colours stay.
  void CopyFrom(const CellBuffer& other);

  // Bumped by every change, so a backend can tell whether to present the screen.
  std::uint64_t Generation() const { return generation_; }

  // Test and debug views: a row as UTF-8 text (CP437 glyphs), the whole screen as 25 lines.
  std::string RowText(int row) const;
  std::string Text() const;

 private:
  void PutChar(std::uint8_t ch);
  void LineFeed();
  void Touch() { ++generation_; }

  std::array<Cell, std::size_t{kScreenRows} * kScreenCols> cells_{};
  Colour colour_;
  int row_ = 1;
  int col_ = 1;
  bool cursor_visible_ = true;
  std::uint64_t generation_ = 0;
};

// Unicode code point of a CP437 byte (all 256, the control range as its glyphs).
char32_t Cp437ToUnicode(std::uint8_t ch);
std::string Cp437ToUtf8(std::string_view cp437);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace quelt
