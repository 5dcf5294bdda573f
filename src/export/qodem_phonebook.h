#pragma once
// Qodem's phonebook fonebook.txt: "[entry]" and then one "key=value" line each, the notes as
// lines between "notes=<<<END" and "END", and keybindings_filename as the entry's last key.
// Qodem reads the file as UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_file.h"

namespace quelt {

inline constexpr std::string_view kQodemPhonebookName = "fonebook.txt";

// What a new phonebook begins with, as Qodem begins its own.
std::string QodemPhonebookHead(std::string_view line_end);
// The name an entry is written and matched under: the board's name in UTF-8.
std::string QodemName(std::string_view name);
std::string QodemEntry(const DirectoryBoard& board, std::string_view line_end);
// The note lines of an entry: a line that Qodem would take for the end of the notes ("E",
// "EN", "END") gets a full stop.
std::vector<std::string> QodemNoteLines(const DirectoryBoard& board);
// Entries read as Qodem reads them: one starts at "[entry]" only between entries, that is
// before the first or after an entry's keybindings_filename; it is keyed by its name.
std::vector<DirectoryPiece> SplitQodemPhonebook(std::string_view text);
// What ends the last entry when Qodem would still read the text's end as part of it (open
// notes, or no keybindings_filename yet), so that an entry after it starts an entry.
std::string CloseQodemPhonebook(std::string_view text, std::string_view line_end);

}  // namespace quelt
