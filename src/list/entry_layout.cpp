#include "list/entry_layout.h"

#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {
namespace {

using namespace entry_columns;

// The span's columns of line into out; what lies beyond the line's end is empty. Assigns in
// place so that cutting an entry again does not allocate.
void AssignColumns(std::string& out, std::string_view line, ColumnSpan span) {
  if (span.first > line.size()) {
    out.clear();
    return;
  }
  out.assign(line.substr(span.Offset(), span.width));
}

char CharAt(std::string_view line, ColumnSpan span) {
  return line.size() > span.Offset() ? line[span.Offset()] : '\0';
}

}  // namespace

std::optional<NextLine> ReadAhead(LineReader& list) {
  const std::optional<std::string_view> line = list.NextLine();
  if (!line) return std::nullopt;
  return ClassifyNextLine(*line);
}

void CutEntryFields(ListEntry& e) {
  const std::string_view line = e.line;
  AssignColumns(e.name, line, kName);
  AssignColumns(e.ibecc_mark, line, kIbeccMark);
  AssignColumns(e.rating, line, kRating);
  const char rating = CharAt(line, kRating);
  if (rating == '+')
    e.rating = "10";
  else if (rating == '|')
    e.rating = "5";
  e.flags.assign(CharAt(line, kIbeccMark) == 'I' ? "i" : "");
  if (line.size() >= kFlags.first) e.flags.append(line.substr(kFlags.Offset(), kFlags.width));
  AssignColumns(e.codes, line, kCodes);
  for (std::size_t at = 0; at < e.codes.size(); at += 2)
    if (e.codes[at] == ' ') e.codes[at] = 'O';
}

}  // namespace quelt
