#pragma once
// "/i": turns a File Express mail-merge export into a list (quelt.lst), one or two list lines
// per 122-line record, showing its progress on the screen.
#include <string>

namespace quelt {

struct CodeTables;
struct Console;
struct ListEntry;
struct MergeRecord;
struct Settings;

// How an import ended: what it wrote, and what stopped it before the end of its input.
struct ImportSummary {
  enum class Stop { None, NoInput, NoOutput, OutputFull, RecordCut };
  Stop stop = Stop::None;
  int boards_written = 0;
  std::string reason;  // the system's words when a file could not be opened
  bool Failed() const { return stop != Stop::None; }
};

// Imports, then says on row 24 what was written (or what failed) for a few seconds; a
// failure sets Console::run_failed. Each record read becomes the entry and its record.
ImportSummary RunImport(Console& con, ListEntry& e, MergeRecord& record, const Settings& settings,
                        const CodeTables& tables);
// The words of that message, for the input and output names.
std::string SummaryText(const ImportSummary& summary, const std::string& input,
                        const std::string& output);

// The entry line and the continuation line ("" when there is none) of the record just read.
// Every entry line keeps the list layout: at most 18 flag letters (the first ones), and a
// rating that is not a single character is written as its rounded value.
struct EntryLines {
  std::string entry;
  std::string continuation;
};
EntryLines BuildEntryLines(ListEntry& e, MergeRecord& record);

}  // namespace quelt
