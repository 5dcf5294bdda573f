/*
 * Writes boards as CSV records and reads such text back. Going out, a record's fields pass through
 * CsvField, which guards against formulas and then quotes. Coming in, ReadCsvRecord reports where
 * a record ends and the next begins; the header check, the split into pieces, the closing of a cut
 * quote and the entry reader all step through the text with it. The entry reader also takes text
 * in parts and answers how much of it was used.
 */
#include "export/csv_directory.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "export/directory_board.h"
#include "platform/cell_buffer.h"

namespace quelt {
namespace {

// CsvRecord gives its fields in this same order, and CsvRefusal compares a header with these exact
// words, so a change here must be made in CsvRecord too.
constexpr std::array<std::string_view, 10> kColumns = {
    "Name",          "Number dialed", "Number listed", "Highest baud", "Modem settings",
    "Computer type", "Software",      "Rating",        "Flags",        "Sysop"};

std::string Row(const std::array<std::string, kColumns.size()>& fields, std::string_view line_end) {
  std::string row;
  for (const std::string& field : fields) row += (row.empty() ? "" : ",") + CsvField(field);
  return row + std::string(line_end);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a spreadsheet would read as a formula rather than text ("-5" is a number).
bool TakenForFormula(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  if (first == '=' || first == '+' || first == '@' || first == '\t' || first == '\r') return true;
  // A lone "-" stays text, while "-A1" counts as a formula.
  return first == '-' && text.size() > 1 && !IsDigit(text[1]);
}

bool LineEndAt(std::string_view text, std::size_t at) {
  // A CR without LF is no line end and stays in the field.
  return text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

// One field from at into field; answers where it stopped: at its comma, at the record's line
// end or at the end of the text, there telling whether its quote was left open. Text after a
// closing quote is the field's too (RFC 4180 has none there).
std::size_t ReadField(std::string_view text, std::size_t at, std::string& field, bool& open_quote) {
  bool quoted = at < text.size() && text[at] == '"';
  if (quoted) ++at;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    // The doubled quote must be tested before the closing one, or "a""b" would close at its second
    // quote; read this way it gives a"b.
    if (quoted && c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
      field += '"';
      ++at;
    } else if (quoted && c == '"') {
      quoted = false;
    } else if (!quoted && (c == ',' || LineEndAt(text, at))) {
      return at;
    } else {
      field += c;
    }
  }
  // Reached only at the end of the text; at a comma or line end the quote is already closed and
  // the flag is left as it was.
  open_quote = quoted;
  return at;
}

}  // namespace

std::string CsvHeader(std::string_view line_end) {
  std::array<std::string, kColumns.size()> fields;
  for (std::size_t i = 0; i < kColumns.size(); ++i) fields[i] = std::string(kColumns[i]);
  return Row(fields, line_end);
}

std::optional<Failure> CsvRefusal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view header = text;
  // Left in place, the mark would become part of the first field, which then would not equal
  // "Name".
  if (header.starts_with("\xef\xbb\xbf")) header.remove_prefix(3);  // a spreadsheet's BOM
  const std::vector<std::string> fields = ReadCsvRecord(header, 0).fields;
  // Given both ends, equal compares the lengths too, so a missing or extra column is refused like
  // a renamed one.
  if (std::equal(fields.begin(), fields.end(), kColumns.begin(), kColumns.end()))
    return std::nullopt;
  return Failure{std::string(kCsvDirectoryName), 0,
                 "has a header row that is not quelt's ten columns"};
}

std::string CsvField(std::string_view text) {
  std::string field;
  if (TakenForFormula(text)) field = "'";
  field += text;
  // The apostrophe is already on, so it lands inside the quotes: =A1,B1 becomes "'=A1,B1".
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvName(const DirectoryBoard& board) { return Cp437ToUtf8(board.name); }

// The name is taken as UTF-8, which CsvName makes of a board's own. A baud of zero or less leaves
// its column empty.
std::string CsvRecord(const DirectoryBoard& board, std::string_view name,
                      std::string_view line_end) {
  const std::string baud = board.baud > 0 ? std::to_string(board.baud) : "";
  return Row({std::string(name), board.dialed, board.listed, baud, board.settings,
              Cp437ToUtf8(board.computer_type), Cp437ToUtf8(board.software), board.rating,
              Cp437ToUtf8(board.flags), Cp437ToUtf8(SysopName(board))},
             line_end);
}

// From any place before the end of the text, next lies further on, which is what ends the callers'
// loops. "a,b", CR, LF, "c" read from 0 gives two fields and next 5; a comma that ends the text
// still gives an empty last field.
CsvRecordRead ReadCsvRecord(std::string_view text, std::size_t from) {
  CsvRecordRead record;
  std::size_t at = from;
  for (;;) {
    std::string field;
    at = ReadField(text, at, field, record.open_quote);
    record.fields.push_back(std::move(field));
    if (at >= text.size()) break;
    if (text[at] == ',') {
      ++at;
      continue;
    }
    // ReadField stops at a CR only when LF follows, so skipping two can't pass the end.
    at += text[at] == '\r' ? 2 : 1;
    break;
  }
  record.next = at;
  return record;
}

DirectoryPieces SplitCsvDirectory(std::string_view text) {
  std::vector<DirectoryPiece> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const CsvRecordRead record = ReadCsvRecord(text, at);
    // The bytes keep their line ends, so the pieces joined in order are the text again. The header
    // and blank records carry no name.
    const std::string_view bytes = text.substr(at, record.next - at);
    const bool blank = record.fields.size() == 1 && record.fields[0].empty();
    if (at == 0 || blank)
      pieces.push_back({bytes, std::nullopt});
    else
      pieces.push_back({bytes, record.fields[0]});
    at = record.next;
  }
  // Counted before the return moves the vector away.
  const std::size_t end = pieces.size();
  return {std::move(pieces), end};
}

// An open quote runs to the end of the text, so only the last record can have one. It is found by
// reading from the start, as a line end may lie inside quotes.
std::string CloseCsvDirectory(std::string_view text, std::string_view line_end) {
  bool open_quote = false;
  for (std::size_t at = 0; at < text.size();) {
    const CsvRecordRead record = ReadCsvRecord(text, at);
    open_quote = record.open_quote;
    at = record.next;
  }
  return open_quote ? "\"" + std::string(line_end) : std::string();
}

namespace {

// The records after the header, a piece of the text at a time: a record that reaches a piece's
// end (its quotes may hold line ends) is read again, whole, in the next.
class CsvEntries final : public DirectoryEntryReader {
 public:
  explicit CsvEntries(DirectoryEntryVisit visit) : visit_(std::move(visit)) {}

  // Answers how many bytes are used up; the next call must begin with the byte after them. The
  // header is kept from the first call that holds it whole.
  std::size_t Read(std::string_view text, bool at_end) override {
    std::size_t at = 0;
    if (!header_) {
      if (text.empty()) return 0;
      CsvRecordRead header = ReadCsvRecord(text, 0);
      if (!at_end && header.next >= text.size()) return 0;
      header_ = std::move(header.fields);
      for (std::string& field : *header_) field = std::string(TrimSpace(field));
      at = header.next;
    }
    while (at < text.size()) {
      const CsvRecordRead record = ReadCsvRecord(text, at);
      // Even a record that seems complete waits here, since a quote at the piece's end may be half
      // of a doubled one. "x", LF, "y" visits x and answers 2.
      if (!at_end && record.next >= text.size()) return at;
      at = record.next;
      if (record.fields.size() == 1 && TrimSpace(record.fields[0]).empty()) continue;
      entry_.values.clear();
      // Fields beyond the header's columns are dropped, and columns the record lacks get no value.
      for (std::size_t i = 0; i < record.fields.size() && i < header_->size(); ++i)
        entry_.values.emplace_back((*header_)[i], TrimSpace(record.fields[i]));
      entry_.name = entry_.values.empty() ? std::string_view() : entry_.values.front().second;
      // The entry is filled anew for the next record, so the visitor has to copy what it wants to
      // keep.
      visit_(entry_);
    }
    return text.size();
  }

 private:
  DirectoryEntryVisit visit_;
  std::optional<std::vector<std::string>> header_;  // each field without its blanks
  DirectoryEntryRead entry_;
};

}  // namespace

void ReadCsvEntries(std::string_view text, const DirectoryEntryVisit& visit) {
  // With at_end true a last record without a line end is visited too.
  CsvEntries(visit).Read(WithoutByteOrderMark(text), true);
}

std::unique_ptr<DirectoryEntryReader> CsvEntryReader(DirectoryEntryVisit visit) {
  return std::make_unique<CsvEntries>(std::move(visit));
}

}  // namespace quelt
