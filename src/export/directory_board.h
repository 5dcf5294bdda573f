#pragma once
// One tagged board as the dialing-directory writers see it: what the list says of it, decoded,
// and the network address it answers on when the dialing map knows its number.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dial/dialing_map.h"

namespace quelt {

struct DirectoryBoard {
  std::string name;
  std::string dialed;    // the number in its dialing form
  std::string listed;    // the number as the list gives it
  int baud = 0;          // the highest rate; 0 when the list does not say
  std::string settings;  // "N81", "E71" or "???"
  std::string computer_type;
  std::string software;
  std::string rating;
  std::string flags;
  std::string sysop;
  std::string sysop_note;             // what stood in parentheses after the sysop's name
  std::string note;                   // the list's continuation text
  std::optional<DialTarget> network;  // from the dialing map quelt.tel
};

// The sysop's name with the note in parentheses after it; empty without a sysop.
std::string SysopName(const DirectoryBoard& board);
// "Sysop: " and SysopName; empty without a sysop.
std::string SysopText(const DirectoryBoard& board);
// The sysop and the list's note in one line, for a directory's comment.
std::string CommentText(const DirectoryBoard& board);

// Word length, parity letter and stop bits of the modem settings; nothing for "???".
struct SerialFrame {
  int data_bits = 8;
  char parity = 'N';  // 'N' none, 'E' even
  int stop_bits = 1;
};
std::optional<SerialFrame> FrameOf(std::string_view settings);

// The first of a program's port rates (ascending) that carries baud; the last when none does.
int PortRateFor(int baud, std::span<const int> rates);

// A value for the formats whose every value is one line: control characters as blanks.
std::string OneLine(std::string_view text);
// OneLine in UTF-8 (from the list's CP437).
std::string Utf8Line(std::string_view text);
// The longest start of a UTF-8 text that holds at most limit bytes and no broken character.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit);

// Blanks, tabs and the other white space at both ends removed.
std::string_view TrimSpace(std::string_view text);

}  // namespace quelt
