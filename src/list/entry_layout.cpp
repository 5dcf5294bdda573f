#include "list/entry_layout.h"

#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {
namespace {

constexpr std::string_view kEndMarker = "  BBS TYPE";

// Columns first..last (1-based) of line into out; what lies beyond the line's end is empty.
// Assigns in place so that cutting an entry again does not allocate.
void AssignColumns(std::string& out, std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) {
    out.clear();
    return;
  }
  out.assign(line.substr(first - 1, last - first + 1));
}

}  // namespace

bool IsEntryLine(std::string_view line) {
  return line.size() >= 77 && line[64] == '|' && line[76] == '|';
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
  if (line.size() < 31) return {};
  return TrimmedView(line.substr(30, 12));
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
  AssignColumns(e.name, line, 1, 28);
  AssignColumns(e.ibecc_mark, line, 29, 29);
  AssignColumns(e.rating, line, 44, 44);
  const char rating = line.size() >= 44 ? line[43] : '\0';
  if (rating == '+')
    e.rating = "10";
  else if (rating == '|')
    e.rating = "5";
  e.flags.assign(line.size() >= 29 && line[28] == 'I' ? "i" : "");
  if (line.size() >= 46) e.flags.append(line.substr(45, 18));
  AssignColumns(e.codes, line, 67, 75);
  for (std::size_t at = 0; at < e.codes.size(); at += 2)
    if (e.codes[at] == ' ') e.codes[at] = 'O';
}

}  // namespace quelt
