#pragma once
// What sets the dialing directories quelt writes itself apart: how a new file begins, which
// boards and files it takes, how an entry is named, written, keyed, brought up to date, read
// back and closed off.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/directory_board.h"
#include "export/directory_file.h"
#include "platform/posix/failure.h"

namespace quelt {

enum class NativeFormat { SyncTerm, Qodem, Csv };

struct DirectoryFormat {
  NativeFormat format;
  std::string_view file_name;
  std::string (*head)(std::string_view line_end);  // what a new file begins with
  // Why an existing file is not one to add to (its words follow the file's name); none when
  // it is.
  std::optional<Failure> (*refusal)(std::string_view text);
  // Whether the board can be written at all (SyncTERM cuts a long address); nullptr: all can.
  bool (*fits)(const DirectoryBoard& board);
  std::string (*name)(const DirectoryBoard& board);  // the name an entry is written under
  std::string (*key)(std::string_view name);         // how the program matches a name
  std::string (*entry)(const DirectoryBoard& board, std::string_view name,
                       std::string_view line_end);
  // The old entry of the board's name with the keys quelt writes set to the board's and every
  // other line kept, whole (leaving nothing open for the closing); nullptr for a format whose
  // entries are not keyed (each board is added).
  std::string (*update)(std::string_view old_entry, const DirectoryBoard& board,
                        std::string_view name, std::string_view line_end);
  DirectoryPieces (*split)(std::string_view text);
  // What ends a last entry the text so far leaves open (notes, a quoted CSV field), so that
  // the program reads an entry added after it as an entry of its own; nullptr: nothing.
  std::string (*closing)(std::string_view text, std::string_view line_end);
  bool blank_line_between;
  bool tells_network;  // network and modem entries differ
};

std::span<const DirectoryFormat> DirectoryFormats();
const DirectoryFormat& FormatOf(NativeFormat format);

}  // namespace quelt
