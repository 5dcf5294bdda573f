#include "list/entry_layout.h"

#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {
namespace {

using namespace entry_columns;

constexpr std::string_view kEndMarker = "  BBS TYPE";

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

bool IsEntryLine(std::string_view line) {
  return line.size() >= kLastBar.End() && line[kFirstBar.Offset()] == '|' &&
         line[kLastBar.Offset()] == '|';
}

bool PhoneIsValid(std::string_view phone) {
  if (phone.size() < 8 || phone[3] != '-') return false;
  return phone.size() == 8 || phone[7] == '-';
}

bool IsEndMarker(std::string_view line) {
  // Asked of every list line: the two blanks first, then the rest.
  return line.size() >= kEndMarker.size() && line[0] == ' ' && line[1] == ' ' &&
         line.substr(2, kEndMarker.size() - 2) == kEndMarker.substr(2);
}

std::string_view PhoneField(std::string_view line) {
  if (line.size() < kPhone.first) return {};
  return TrimmedView(line.substr(kPhone.Offset(), kPhone.width));
}

NextLine ClassifyNextLine(std::string_view line) {
  // The end marker right after the last entry must still end the entries, so it is pending
  // like an entry line rather than taken as that entry's continuation text.
  if (IsEntryLine(line) || line.starts_with('*') || IsEndMarker(line)) return {line, true};
  return {TrimmedView(line), false};
}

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
