/*
 * Small helpers, without shared state, that turn a board's values into the pieces directory
 * formats need: sysop and comment text, serial settings, port rates, and text cleaned or cut to
 * length.
 */
#include "export/directory_board.h"

#include "platform/cell_buffer.h"

namespace quelt {

std::string SysopName(const DirectoryBoard& board) {
  if (board.sysop.empty() || board.sysop_note.empty()) return board.sysop;
  return board.sysop + " (" + board.sysop_note + ")";
}

std::string SysopText(const DirectoryBoard& board) {
  return board.sysop.empty() ? std::string() : "Sysop: " + SysopName(board);
}

std::string CommentText(const DirectoryBoard& board) {
  const std::string sysop = SysopText(board);
  if (sysop.empty() || board.note.empty()) return sysop + board.note;
  return sysop + " - " + board.note;
}

std::optional<SerialFrame> FrameOf(std::string_view settings) {
  if (settings == "N81") return SerialFrame{8, 'N', 1};
  if (settings == "E71") return SerialFrame{7, 'E', 1};
  return std::nullopt;
}

// The rates must not be empty, since back() needs an element. With 300, 1200 and 2400, a baud of
// 1800 gives 2400, and so does 9600.
int PortRateFor(int baud, std::span<const int> rates) {
  for (const int rate : rates)
    if (rate >= baud) return rate;
  return rates.back();
}

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return line;
}

std::string Utf8Line(std::string_view text) { return Cp437ToUtf8(OneLine(text)); }

std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // The byte at cut is the first one left out; while it continues a character, the cut moves back.
  // "é" is two bytes, so "aé" with limit 2 gives "a".
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string_view TrimSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace quelt
