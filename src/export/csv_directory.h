#pragma once
// quelt.csv: the tagged boards as comma-separated values (RFC 4180) in UTF-8, a header row
// of quelt's ten columns first, one record per board; records are not keyed, each board
// exported is a record added.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_file.h"
#include "platform/posix/failure.h"

namespace quelt {

inline constexpr std::string_view kCsvDirectoryName = "quelt.csv";

std::string CsvHeader(std::string_view line_end);
// A file whose first record is not quelt's ten columns is another's, and is refused.
std::optional<Failure> CsvRefusal(std::string_view text);
// A field as written: in double quotes, with its quotes doubled, when it holds a comma, a
// double quote or a line end; first an apostrophe when a spreadsheet would take it for a
// formula (it begins with "=", "+", "@", a tab, a carriage return, or "-" and no digit).
std::string CsvField(std::string_view text);
std::string CsvRecord(const DirectoryBoard& board, std::string_view name,
                      std::string_view line_end);
// The name a record is written under: the board's name in UTF-8.
std::string CsvName(const DirectoryBoard& board);

// The fields of the record that starts at from, and where the next record starts (a quoted
// field may hold line ends; a quote left open runs to the end of the text).
struct CsvRecordRead {
  std::vector<std::string> fields;
  std::size_t next = 0;
  bool open_quote = false;  // the text ended inside the last field's quotes
};
CsvRecordRead ReadCsvRecord(std::string_view text, std::size_t from);
// The first record (the header) and empty lines are pieces of their own; the other records
// are keyed by their first field.
DirectoryPieces SplitCsvDirectory(std::string_view text);
// The closing quote and line end of a quoted field the text leaves open; else nothing.
std::string CloseCsvDirectory(std::string_view text, std::string_view line_end);
// The records after the header, each value keyed by its header field without the blanks
// around either, named by its first field; blank records are skipped.
void ReadCsvEntries(std::string_view text, const DirectoryEntryVisit& visit);
// The same for a file read a piece at a time.
std::unique_ptr<DirectoryEntryReader> CsvEntryReader(DirectoryEntryVisit visit);

}  // namespace quelt
