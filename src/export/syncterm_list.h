#pragma once
// SyncTERM's dialing directory syncterm.lst: an INI file (read by xpdev's ini_file.c) with one
// section per board, named after the board, whose keys say how to connect (ConnectionType,
// Address, Port, BPSRate, the serial frame) and hold a Comment. SyncTERM shows its bytes as
// CP437.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_file.h"
#include "platform/posix/failure.h"

namespace quelt {

inline constexpr std::string_view kSyncTermListName = "syncterm.lst";
// What SyncTERM keeps of an address and of any other value; a value also ends at a 0xFF byte.
inline constexpr std::size_t kSyncTermAddressLimit = 64;
inline constexpr std::size_t kSyncTermValueLimit = 1023;
// The longest line its reader takes whole, line end included.
inline constexpr std::size_t kSyncTermLineLimit = 2048;

// An encrypted list (its first line begins "; Encrypted INI File") is refused.
std::optional<Failure> SyncTermRefusal(std::string_view text);
// A board whose address SyncTERM would cut is left out.
bool SyncTermFits(const DirectoryBoard& board);
// The section name a board is written under: a "|" (which SyncTERM's writer takes for a
// separator of names) becomes "!", control characters and 0xFF blanks, and blanks at the ends
// go; a "]" is kept, as the reader takes a name to the last "]" of its line.
std::string SyncTermName(const DirectoryBoard& board);
// SyncTERM matches section names without regard to (ASCII) case.
std::string SyncTermKey(std::string_view name);

// The keys quelt writes for a board, in the order it writes them.
std::vector<std::pair<std::string_view, std::string>> SyncTermKeys(const DirectoryBoard& board);
std::string SyncTermSection(const DirectoryBoard& board, std::string_view name,
                            std::string_view line_end);
// An old section with quelt's keys set to the board's: the first line of each such key is
// replaced and its later lines go, keys it lacks are added after its last key, and every other
// line (UserName, Password, TotalCalls...) stays where it stands.
std::string UpdateSyncTermSection(std::string_view old_section, const DirectoryBoard& board,
                                  std::string_view name, std::string_view line_end);

// As SyncTERM's reader sees a line: the name of a section line (a line that begins with "["
// and holds a "]" after it: the name runs to the last "]", the rest of the line is ignored),
// the key of a key line, and the "!eof" line after which its old reader read nothing (today's
// reads on).
std::optional<std::string_view> SyncTermSectionName(std::string_view line);
std::optional<std::string_view> SyncTermKeyName(std::string_view line);
bool IsSyncTermEnd(std::string_view line);
// Sections keyed by SyncTermKey, after a "!eof" line too; what lies before the first section,
// the blank and comment lines after a section's last key, and the "!eof" line with what follows
// it up to a section are pieces of their own; entries added go before the first "!eof".
DirectoryPieces SplitSyncTermList(std::string_view text);
// Every named section with its keys, as SyncTERM reads a list today: the whole file (it reads
// past "!eof"), values without the blanks around them, the first section of a name winning;
// the keys before the first section (the root) belong to none.
void ReadSyncTermEntries(std::string_view text, const DirectoryEntryVisit& visit);
// The same rules for a list read a piece at a time; sections_at_most sizes the table of the
// names seen (a "[" counts for one).
std::unique_ptr<DirectoryEntryReader> SyncTermEntryReader(DirectoryEntryVisit visit,
                                                          std::size_t sections_at_most);

}  // namespace quelt
