#include "export/directory_board.h"

#include "platform/cell_buffer.h"

namespace quelt {

std::string SysopText(const DirectoryBoard& board) {
  if (board.sysop.empty()) return {};
  if (board.sysop_note.empty()) return "Sysop: " + board.sysop;
  return "Sysop: " + board.sysop + " (" + board.sysop_note + ")";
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

int PortRateFor(int baud, std::span<const int> rates) {
  for (const int rate : rates)
    if (rate >= baud) return rate;
  return rates.back();
}

std::string OneLine(std::string_view text) {
  std::string line(text.substr(0, kLineValueLimit));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return line;
}

std::string Utf8Line(std::string_view text) {
  std::string line = Cp437ToUtf8(OneLine(text));
  if (line.size() <= kLineValueLimit) return line;
  std::size_t cut = kLineValueLimit;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
  line.resize(cut);
  return line;
}

std::string_view TrimSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace quelt
