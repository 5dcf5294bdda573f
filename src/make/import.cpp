/*
 * Turns records of a fixed number of text lines into list lines, one record at a time. RunImport
 * hands over to ImportRecords, which opens both files and loops: ReadMergeRecord fills the shared
 * ListEntry and MergeRecord, BuildEntryLines lays them out, and WriteEntryLines shows and appends
 * the result. Both are reused, so a record must be written before the next is read. A stop travels
 * back as an ImportSummary, except for a wrong line count, which leaves through FinalExit.
 */
#include "make/import.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/list_entry.h"
#include "list/list_file.h"
#include "make/merge_record.h"
#include "platform/cell_buffer.h"
#include "platform/posix/error_words.h"
#include "platform/posix/safe_file.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr int kProgressRow = 4;
using namespace entry_columns;
constexpr double kSummarySeconds = 4;
constexpr Colour kCheckFailedPen = Colour::Dos(31, 0);  // blinking: the import stops there

// The lines read are lines_high * 10000 + lines_low, so the head of the progress row is rebuilt
// only when the record or the ten-thousands change. The head_ fields start at -1, which no count
// takes, so the first call builds it.
struct ImportRun {
  LineReader input;
  SafeFile output;
  int record_number = 0;
  int lines_high = 0;
  int lines_low = 0;
  int lines_in_record = 0;
  std::string progress_head;  // "Processing BBS", the record and the ten-thousands
  int head_record = -1;
  int head_high = -1;
  std::string line;
  off_t whole_size = 0;  // the output up to the end of its last complete entry
  int boards_written = 0;
};

std::string Padded(std::string text, std::size_t length) {
  if (text.size() < length) text.resize(length, ' ');
  return text;
}

// Rewrites only the cells of the progress row that change: the row is rewritten for every
// line read, and most of the time only its last digit moves.
void ShowProgress(Console& con, ImportRun& run) {
  if (run.head_record != run.record_number || run.head_high != run.lines_high) {
    // From five digits on the record number would touch "BBS": it gets a blank of its own.
    const std::string record = run.record_number > 9999 ? " " + std::to_string(run.record_number)
                                                        : RightAligned(run.record_number, 5);
    run.progress_head = "Processing BBS" + record + " " + RightAligned(run.lines_high, 5);
    run.head_record = run.record_number;
    run.head_high = run.lines_high;
  }
  char low[4] = {' ', ' ', ' ', ' '};
  int value = run.lines_low;
  // Digits go in from the right and the zero test follows the store, so 42 gives two blanks and
  // 42, and 0 still shows a digit.
  for (int i = 3; i >= 0; --i) {
    low[i] = static_cast<char>('0' + value % 10);
    value /= 10;
    if (value == 0) break;
  }
  CellBuffer& screen = con.screen();
  int col = 1;
  auto put = [&](char ch) {
    const Cell cell{static_cast<std::uint8_t>(ch), kTextPen};
    if (col <= kScreenCols && !(screen.At(kProgressRow, col) == cell))
      screen.Put(kProgressRow, col, cell);
    ++col;
  };
  for (char ch : run.progress_head) put(ch);
  for (char ch : low) put(ch);
  screen.SetColour(kTextPen);
  screen.Locate(kProgressRow, col);
}

// One line of the record, trimmed; false at the end of the input.
bool ReadRecordLine(Console& con, ImportRun& run, std::string_view& text) {
  if (++run.lines_low > 9999) {
    ++run.lines_high;
    run.lines_low = 0;
  }
  ++run.lines_in_record;
  ShowProgress(con, run);
  if (!run.input.ReadLine(run.line)) return false;
  // A view into run.line, which the next read overwrites: it has to be used before then.
  text = TrimmedView(run.line);
  return true;
}

bool ReadRecordLines(Console& con, ListEntry& e, MergeRecord& record, ImportRun& run, int first,
                     int last) {
  std::string_view text;
  for (int line = first; line <= last; ++line) {
    if (!ReadRecordLine(con, run, text)) return false;
    StoreRecordLine(e, record, line, text);
  }
  return true;
}

// The record's fields, flags and codes; false when the input ends inside the record.
bool ReadMergeRecord(Console& con, ListEntry& e, MergeRecord& record, const CodeTables& tables,
                     ImportRun& run) {
  e.flags.clear();
  e.codes.assign(9, ' ');
  run.lines_in_record = 0;
  if (!ReadRecordLines(con, e, record, run, 1, 7)) return false;
  // An empty sysop counts as placed already, which keeps BuildEntryLines from writing a bare "w/".
  record.sysop_placed = e.sysop.empty();
  if (!ReadRecordLines(con, e, record, run, 8, 11)) return false;
  if (Val(record.min_connect_baud) >= 9600) e.flags.push_back('*');
  if (!ReadRecordLines(con, e, record, run, 12, 18)) return false;
  e.inactive = false;
  DecodeAllCodes(e, tables);
  e.currently_active = "Y";  // an imported entry is never inactive
  return ReadRecordLines(con, e, record, run, 19, kMergeRecordLines);
}

[[noreturn]] void RecordCheckFailed(Console& con, const Settings& settings, int lines_read) {
  Color(con, kCheckFailedPen);
  Locate(con, 24, 1);
  Print(con, "File Express Import File had " + NumberWithSign(lines_read) + "  lines," +
                 "Should be" + NumberWithSign(settings.import_lines_expected) + " .");
  FinalExit(con, 1);
}

// False when the output cannot take the lines (a full disk).
bool WriteEntryLines(Console& con, ListEntry& e, MergeRecord& record, ImportRun& run) {
  const EntryLines lines = BuildEntryLines(e, record);
  Locate(con, 6, 1);
  Print(con, lines.entry);
  ClearToEndOfLine(con);
  Locate(con, 7, 1);
  Print(con, lines.continuation);
  ClearToEndOfLine(con);
  std::string text = lines.entry + "\r\n";
  if (!lines.continuation.empty()) text += lines.continuation + "\r\n";
  if (!run.output.WriteAll(text)) return false;
  // Moved on only after the whole text is written, so it marks the end of a complete entry. With
  // 164 bytes written and a failure 30 bytes into the next entry, DropCutEntry cuts back to 164.
  run.whole_size += static_cast<off_t>(text.size());
  ++run.boards_written;
  return true;
}

// A full disk can take part of an entry: cut the output back to the entries it holds whole.
void DropCutEntry(ImportRun& run) {
  run.output.TruncateTo(run.whole_size);
  run.output.Close();
}

void ShowHeader(Console& con, const std::string& input, const std::string& output) {
  Color(con, kTextPen);
  con.screen().Cls();
  Locate(con, 1, 1);
  for (std::string_view piece :
       {std::string_view("Preparing a Plimsol's Format BBS List"),
        std::string_view(" from File Express Mail Merge"), std::string_view("Hit F1 to abort."),
        std::string_view(" Input File: "), std::string_view(input),
        std::string_view(". Output File: "), std::string_view(output), std::string_view(".")})
    Print(con, piece);
}

// Compares the files themselves, so a link to the input counts as the input. With the error code,
// an output that does not exist yet gives false and throws nothing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

// Changes its arguments: the 'i' leaves the flags and sysop_placed may be set, so a second call
// for the same record can give other lines. Fields are cut to their width and padded to the next
// offset, which keeps each in its column.
EntryLines BuildEntryLines(ListEntry& e, MergeRecord& r) {
  const std::size_t ibecc_at = e.flags.find('i');
  const bool ibecc = ibecc_at != std::string::npos;
  if (ibecc) e.flags.erase(ibecc_at, 1);

  std::string line = e.name;
  // " w/" adds three characters, so name and sysop make 28 at most: 15 and 10 fit, 16 and 10 leave
  // the sysop for the continuation line.
  if (!r.sysop_placed && e.name.size() + e.sysop.size() <= 25) {
    line += " w/" + e.sysop;
    r.sysop_placed = true;
  }
  line = Padded(Left(line, kName.width), kName.width);
  line += ibecc ? "I " : "| ";
  line = Padded(line + Left(e.phone, kPhone.width), kRating.Offset());
  // 7.4 is written as 7 and 12 as '+'; what rounds below 1 is taken as 5, and 5 is written as a
  // bar.
  long rating = RoundEven(Val(e.rating));
  if (rating < 1) rating = 5;
  if (rating == 5)
    line += '|';
  else if (rating >= 10)
    line += '+';
  else
    line += static_cast<char>('0' + rating);
  line += ' ';
  line = Padded(line + Left(e.flags, kFlags.width), kFirstBar.Offset());
  line = Padded(line + "| " + Left(e.codes, kCodes.width), kLastBar.Offset()) + "|";
  if (e.currently_active != "Y") line.insert(line.begin(), '*');

  std::string next = e.next_line;
  // Either form comes to at most 80 characters: 78 plus "w/", or 76 plus "w/" and ". ". The
  // leading blank further down is added only up to 79, so it keeps to 80 as well.
  const std::size_t room = next.empty() ? 78 : 76;
  if (!r.sysop_placed && next.size() + e.sysop.size() <= room) {
    next = next.empty() ? "w/" + e.sysop : "w/" + e.sysop + ". " + next;
    r.sysop_placed = true;
  }
  next = Trim(next);
  if (!next.empty() && next.size() <= 79) next.insert(next.begin(), ' ');
  return {std::move(line), std::move(next)};
}

namespace {

// The reading and writing, up to the end of the input or the first failure.
ImportSummary ImportRecords(Console& con, ListEntry& e, MergeRecord& record,
                            const Settings& settings, const CodeTables& tables, ImportRun& run) {
  const std::string& input_name = settings.list_file_name;
  const std::string& output_name = settings.reserved_names[kImportListFile];
  const std::filesystem::path input_path = FindFile(settings, input_name);
  const std::filesystem::path output_path = FindFile(settings, output_name);
  using Stop = ImportSummary::Stop;
  // The input first, so that a missing input leaves an older output untouched.
  if (!run.input.Open(input_path)) return {Stop::NoInput, 0, ErrorWords(errno)};
  run.input.ServeWhileSkipping([&con] { ServeEvents(con); });
  // Asked before the output is opened, since opening it to replace would put the records still to
  // be read at risk.
  if (SameFile(input_path, output_path)) return {Stop::NoOutput, 0, "it is the input"};
  // Never through a link, nor into a FIFO or a device that holds the name.
  run.output = SafeFile::OpenToWrite(output_path, WriteMode::Replace);
  if (!run.output.IsOpen()) return {Stop::NoOutput, 0, ErrorWords(errno)};
  ShowHeader(con, input_name, output_name);
  // An end is clean only between records: an empty input gives 0 boards and no failure, while a
  // blank line after the last record starts another and ends in RecordCut. Nothing of that record
  // is written, so the output needs no cut.
  while (!run.input.AtEnd()) {
    ServeEvents(con);
    ++run.record_number;
    if (!ReadMergeRecord(con, e, record, tables, run))
      return {Stop::RecordCut, run.boards_written, {}};
    // A record that was read through has counted kMergeRecordLines lines, so the outcome hangs on
    // the setting. The test comes before the write, so a mismatch adds no entry to the output.
    if (run.lines_in_record != settings.import_lines_expected)
      RecordCheckFailed(con, settings, run.lines_in_record);
    if (!WriteEntryLines(con, e, record, run)) {
      DropCutEntry(run);
      return {Stop::OutputFull, run.boards_written, {}};
    }
  }
  return {Stop::None, run.boards_written, {}};
}

std::string Boards(int count) {
  return std::to_string(count) + (count == 1 ? " board" : " boards");
}

}  // namespace

// NoInput and NoOutput leave out the count, as both stop before the first record; reason is filled
// for those two alone.
std::string SummaryText(const ImportSummary& summary, const std::string& input,
                        const std::string& output) {
  std::string written = Boards(summary.boards_written) + " written to " + output;
  switch (summary.stop) {
    case ImportSummary::Stop::None:
      return written + ".";
    case ImportSummary::Stop::RecordCut:
      return written + "; 1 record left out: " + input + " ends inside it.";
    case ImportSummary::Stop::OutputFull:
      return "Disk full: " + written + ", each one whole; the records after them are left out.";
    case ImportSummary::Stop::NoOutput:
      return "Can't write " + output + ": " + summary.reason + ". Nothing was imported.";
    case ImportSummary::Stop::NoInput:
      return "Can't read " + input + ": " + summary.reason + ". Nothing was imported.";
  }
  return written;
}

ImportSummary RunImport(Console& con, ListEntry& e, MergeRecord& record, const Settings& settings,
                        const CodeTables& tables) {
  ImportRun run;
  ImportSummary summary = ImportRecords(con, e, record, settings, tables, run);
  // Closed before the message and the pause, so the list is not held open while the user reads.
  run.output.Close();
  if (summary.Failed()) con.run_failed = true;
  PrintNotice(
      con, SummaryText(summary, settings.list_file_name, settings.reserved_names[kImportListFile]));
  Pause(con, kSummarySeconds);
  return summary;
}

}  // namespace quelt
