#pragma once
// Qodem's phonebook fonebook.txt: "[entry]" and then one "key=value" line each, the notes as
// lines between "notes=<<<END" and "END", and keybindings_filename as the entry's last key.
// Qodem reads the file as UTF-8, a line at most kQodemLineLimit bytes at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_file.h"

namespace quelt {

inline constexpr std::string_view kQodemPhonebookName = "fonebook.txt";
inline constexpr std::size_t kQodemLineLimit = 1023;
// The longest note line written; a longer note goes on over the lines after it.
inline constexpr std::size_t kQodemNoteLineLimit = 1000;

// What a new phonebook begins with, as Qodem begins its own.
std::string QodemPhonebookHead(std::string_view line_end);
// The name an entry is written and matched under: the board's name in UTF-8.
std::string QodemName(const DirectoryBoard& board);
std::string QodemKey(std::string_view name);
// Every key Qodem's loader needs of an entry, wherever it stands (the empty username and
// password included: it leaves them unset on the last entry of a file otherwise).
std::string QodemEntry(const DirectoryBoard& board, std::string_view name,
                       std::string_view line_end);
// An old entry with quelt's keys set to the board's, its username, password and every other
// key Qodem keeps (times_on, last_call...) where they stand; missing keys go before its
// keybindings_filename.
std::string UpdateQodemEntry(std::string_view old_entry, const DirectoryBoard& board,
                             std::string_view name, std::string_view line_end);
// The note lines of an entry, none longer than kQodemNoteLineLimit: a line that Qodem would
// take for the end of the notes ("E", "EN", "END") gets a full stop.
std::vector<std::string> QodemNoteLines(const DirectoryBoard& board);
// The field Qodem's loader assigns a key to (it matches the key's start, in its own order);
// empty for a key it ignores.
std::string_view QodemField(std::string_view key);
// Entries read as Qodem reads them: one starts at "[entry]" only between entries, that is
// before the first or after an entry's keybindings_filename; it is keyed by its name.
DirectoryPieces SplitQodemPhonebook(std::string_view text);
// What ends the last entry when Qodem would still read the text's end as part of it (open
// notes, or no keybindings_filename yet), so that an entry after it starts an entry.
std::string CloseQodemPhonebook(std::string_view text, std::string_view line_end);
// The entries as Qodem's loader reads them (SplitQodemPhonebook's rules), each value keyed by
// its QodemField and without the blanks around it; the notes are not read.
void ReadQodemEntries(std::string_view text, const DirectoryEntryVisit& visit);
// The same rules for a phonebook read a piece at a time.
std::unique_ptr<DirectoryEntryReader> QodemEntryReader(DirectoryEntryVisit visit);

}  // namespace quelt
