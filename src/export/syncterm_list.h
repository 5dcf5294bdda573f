#pragma once
// SyncTERM's dialing directory syncterm.lst: an INI file with one section per board, named
// after the board, whose keys say how to connect (ConnectionType, Address, Port, BPSRate, the
// serial frame) and hold a Comment.
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_file.h"

namespace quelt {

inline constexpr std::string_view kSyncTermListName = "syncterm.lst";

// The section name a board is written under: SyncTERM's reader cuts a name at "]", so a "]"
// becomes the nearest character it keeps, ")".
std::string SyncTermName(std::string_view name);
// SyncTERM matches section names without regard to case.
std::string SyncTermKey(std::string_view name);

std::string SyncTermSection(const DirectoryBoard& board, std::string_view line_end);
// Sections keyed by SyncTermKey; what lies before the first section and the blank and comment
// lines after a section's last key are pieces of their own.
std::vector<DirectoryPiece> SplitSyncTermList(std::string_view text);

}  // namespace quelt
