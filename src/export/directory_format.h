#pragma once
// What sets the dialing directories quelt writes itself apart: how a new file begins, how an
// entry is written, keyed, read back and closed off.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_file.h"

namespace quelt {

enum class NativeFormat { SyncTerm, Qodem, Csv };

struct DirectoryFormat {
  NativeFormat format;
  std::string_view file_name;
  std::string (*head)(std::string_view line_end);  // what a new file begins with
  std::string (*entry)(const DirectoryBoard& board, std::string_view line_end);
  std::string (*key)(std::string_view name);  // how the program matches a board's name
  std::vector<DirectoryPiece> (*split)(std::string_view text);
  std::string (*closing)(std::string_view text, std::string_view line_end);
  bool blank_line_between;
  bool tells_network;  // network and modem entries differ
};

std::span<const DirectoryFormat> DirectoryFormats();
const DirectoryFormat& FormatOf(NativeFormat format);

}  // namespace quelt
