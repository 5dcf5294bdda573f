/*
 * Keeps a character screen as a flat array of cells and changes it in two ways. Teletype output
 * runs from Print through PutChar, which may call NewLine, LineFeed and ScrollUp, and moves the
 * cursor as it goes; the direct writes take their own coordinates and leave the cursor where it
 * was. Changes to cells or cursor pass through Touch, so a reader can compare generations instead
 * of cells. Bytes stay CP437 in the cells and become UTF-8 when text is read out.
 */
#include "platform/cell_buffer.h"

#include <algorithm>

namespace quelt {
namespace {

// The position of an entry is the byte it translates, so one entry added or dropped shifts all
// that follow. A list that is too short still compiles, its tail filled with code point 0.
constexpr char32_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Row-major and zero-based: row 2, column 1 gives 80, and row 25, column 80 gives 1999, the last
// cell. It checks nothing, so callers bring the position into range first.
constexpr int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t ch) { return kCp437[ch]; }

// The lead byte carries the top bits and each following byte six more under the mark 0x80. U+2502
// takes the three-byte branch and becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // A lower bound, as a glyph outside ASCII takes two or three bytes.
  out.reserve(cp437.size());
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// Goes through Cls, so a new buffer stands at generation 1 and differs from a reader that starts
// counting at 0.
CellBuffer::CellBuffer() { Cls(); }

void CellBuffer::Locate(int row, int col) {
  // Clamping also ends a pending column 81, since the cursor lands in column 80 at most.
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
  Touch();
}

void CellBuffer::Print(std::string_view cp437) {
  // Cells left, counting the cursor's own: at column 75 six characters still fit and a seventh
  // moves the text down. In the pending column 81 the room is 0, so any text but an empty one
  // starts a new row.
  const int room = kScreenCols + 1 - col_;
  if (col_ > 1 && static_cast<int>(cp437.size()) > room) NewLine();
  for (char c : cp437) PutChar(static_cast<std::uint8_t>(c));
}

void CellBuffer::NewLine() {
  // Resetting the column before the line feed clears the pending state, so the next character does
  // not wrap a second time.
  col_ = 1;
  LineFeed();
}

void CellBuffer::PutChar(std::uint8_t ch) {
  // Wrapping waits for the next character, so filling row 25 to its last column does not scroll
  // the screen. The check must come before the write: column 81 of row 25 would index one past the
  // array.
  if (col_ > kScreenCols) NewLine();
  cells_[Index(row_, col_)] = Cell{ch, colour_};
  ++col_;
  Touch();
}

void CellBuffer::LineFeed() {
  if (row_ < kScreenRows) {
    ++row_;
  } else {
    // The cursor stays in the last row and the contents move instead; the column is left alone in
    // both branches.
    ScrollUp(Cell{' ', colour_});
  }
  Touch();
}

void CellBuffer::Cls() {
  cells_.fill(Cell{' ', colour_});
  row_ = 1;
  col_ = 1;
  Touch();
}

const Cell& CellBuffer::At(int row, int col) const {
  // Static because a reference is returned; a local cell would be gone by the time the caller
  // reads it.
  static const Cell blank{};
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return blank;
  return cells_[Index(row, col)];
}

void CellBuffer::Put(int row, int col, Cell cell) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  cells_[Index(row, col)] = cell;
  Touch();
}

void CellBuffer::Fill(int row, int from_col, int to_col, Cell cell) {
  if (row < 1 || row > kScreenRows) return;
  // Columns are trimmed, whereas a bad row is refused: 70 to 200 fills 70 to 80. A range that ends
  // up empty returns without a new generation.
  from_col = std::max(from_col, 1);
  to_col = std::min(to_col, kScreenCols);
  if (from_col > to_col) return;
  // The + 1 makes the end exclusive, as std::fill expects, so to_col itself is filled.
  std::fill(cells_.begin() + Index(row, from_col), cells_.begin() + Index(row, to_col) + 1, cell);
  Touch();
}

std::size_t CellBuffer::Write(int row, int col, std::string_view cp437, Colour colour) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
  // Text past the right edge is cut, not wrapped: at column 78 at most three glyphs are written.
  const std::size_t count = std::min(cp437.size(), static_cast<std::size_t>(kScreenCols + 1 - col));
  Cell* cell = &cells_[static_cast<std::size_t>(Index(row, col))];
  for (std::size_t i = 0; i < count; ++i)
    cell[i] = Cell{static_cast<std::uint8_t>(cp437[i]), colour};
  Touch();
  return count;
}

void CellBuffer::ScrollUp(Cell fill) {
  // The ranges overlap, which std::copy allows because the destination begins before the source.
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenCols, cells_.end(), fill);
  Touch();
}

std::span<const Cell> CellBuffer::Row(int row) const {
  if (row < 1 || row > kScreenRows) return {};
  // A view of the live cells, not a copy: later writes show through it, and it must not outlive
  // the buffer.
  return std::span<const Cell>(cells_).subspan(static_cast<std::size_t>(Index(row, 1)),
                                               kScreenCols);
}

void CellBuffer::SetCursorVisible(bool visible) {
  if (cursor_visible_ == visible) return;
  cursor_visible_ = visible;
  Touch();
}

void CellBuffer::CopyFrom(const CellBuffer& other) {
  // Cells and cursor are compared separately, so copying an identical screen leaves the generation
  // alone. The other buffer's generation is not taken over; this one keeps its own count.
  if (cells_ != other.cells_) {
    cells_ = other.cells_;
    Touch();
  }
  if (row_ != other.row_ || col_ != other.col_) {
    row_ = other.row_;
    col_ = other.col_;
    Touch();
  }
  SetCursorVisible(other.cursor_visible_);
}

std::string CellBuffer::RowText(int row) const {
  std::string out;
  // At answers a blank for a row out of range, so such a row reads as 80 spaces and not as an
  // empty string.
  for (int col = 1; col <= kScreenCols; ++col) AppendUtf8(out, Cp437ToUnicode(At(row, col).ch));
  return out;
}

std::string CellBuffer::Text() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += RowText(row);
    out += '\n';
  }
  return out;
}

}  // namespace quelt
