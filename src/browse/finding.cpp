/*
 * Holds the state of a name jump or text search while entries are read one by one, and says
 * whether each is to be skipped or shown. Take stores the typed text and settles the mode,
 * BeginNameJump tests the entry at hand, and Step handles the lines that follow. The jump and the
 * order check share Compare, which leaves its answer in compare_result_, so that must be read
 * before the next comparison.
 */
#include "browse/finding.h"

#include "browse/browser_state.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "list/entry_layout.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

constexpr int kNameFieldWidth = 28;

bool Contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// Entries without a non-empty continuation are never matched, even on their entry line.
bool TextSearchMatches(std::string_view wanted, const UpperTable& upper, std::string_view line,
                       const NextLine& next) {
  if (next.pending || next.text.empty()) return false;
  return ContainsUpper(next.text, wanted, upper) || ContainsUpper(line, wanted, upper);
}

// Compares as unsigned bytes, so codes above 127 sort after the ASCII letters even where char is
// signed. With an equal beginning the shorter text comes first: "M" against "MAGIC" gives -1.
int CompareCodes(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca > cb ? 1 : -1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() > b.size() ? 1 : -1;
}

std::string CutBefore(std::string text, std::string_view mark) {
  const std::size_t at = text.find(mark);
  if (at != std::string::npos) text.resize(at);
  return text;
}

// LINE2 becomes LINE002, so that line 10 of a board sorts after line 9.
std::string PadLineNumber(std::string text) {
  const std::size_t at = Lower(text).find("line");
  if (at == std::string::npos) return text;
  std::size_t end = at + 4;
  while (end < text.size() && IsDigitText(std::string_view(&text[end], 1))) ++end;
  std::string digits = text.substr(at + 4, end - at - 4);
  if (digits.empty()) return text;
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  // Text after the digits is dropped from the key. A "line" without digits right after it, as in
  // "ONLINE", returned unchanged above.
  return text.substr(0, at + 4) + digits;
}

}  // namespace

Search::Search(SearchMode mode, std::string text, std::string previous_name)
    : mode_(mode), text_(std::move(text)), previous_name_(std::move(previous_name)) {}

void Search::Stop() { mode_ = SearchMode::None; }

void Search::Clear() {
  mode_ = SearchMode::None;
  text_.clear();
}

void Search::ArmTextSearch() { mode_ = SearchMode::TextSearch; }

// ArmTextSearch has to come before this call; in any other mode the text becomes a name jump.
SearchMode Search::Take(std::string_view typed) {
  text_ = Upper(Trim(typed));
  if (mode_ != SearchMode::TextSearch) mode_ = SearchMode::NameJump;
  return mode_;
}

SearchVerdict Search::Step(Console& con, ListEntry& entry, bool order_check,
                           const UpperTable& upper, std::string_view line, const NextLine& next) {
  if (mode_ == SearchMode::TextSearch) {
    // Show comes back with or without a match; a match is told by the mode falling back to None.
    if (TextSearchMatches(text_, upper, line, next)) mode_ = SearchMode::None;
    return SearchVerdict::Show;
  }
  if (mode_ != SearchMode::NameJump) return SearchVerdict::Show;
  // The check must run before the two assignments below: entry.name still holds the last name read
  // and previous_name_ the one before it.
  if (order_check) OrderCheck(con, entry);
  previous_name_ = entry.name;
  entry.name.assign(line.substr(0, kNameFieldWidth));
  CompareWithName(con, entry);
  // 1 means the wanted text sorts after this name. For "M", "LASER" is skipped and "MAGIC" shown,
  // so a jump stops at the first name at or past the text.
  return compare_result_ == 1 ? SearchVerdict::Skip : SearchVerdict::Show;
}

bool Search::BeginNameJump(Console& con, const ListEntry& entry) {
  // An empty previous name sorts before everything, so the first order check of a jump cannot
  // stop.
  previous_name_.clear();
  CompareWithName(con, entry);
  return compare_result_ == 1;
}

void Search::CompareWithName(Console& con, const ListEntry& entry) {
  Compare(con, entry.name, text_);
}

void Search::Compare(Console& con, std::string_view name, std::string_view text) {
  Color(con, kTextPen);
  Locate(con, 25, 1);
  Print(con, Left(std::string(name) + " : " + std::string(text), 80));
  // A text of the full 80 columns can carry the cursor off row 25, and clearing would then hit
  // another row.
  if (con.screen().CursorRow() == 25) ClearToEndOfLine(con);
  compare_result_ = CompareCodes(Upper(text), Upper(name));
}

// The jump left the names in the entry and previous_name.
void Search::OrderCheck(Console& con, const ListEntry& entry) {
  Compare(con, NormalizeName(previous_name_), NormalizeName(entry.name));
  // -1 means the later name sorts before the earlier one, so the list is out of order here.
  if (compare_result_ == -1 && WaitKeyOrClick(con)) CreditsAndExit(con);
}

SearchVerdict SearchStep(Console& con, ListEntry& entry, BrowserState& browser,
                         const UpperTable& upper, std::string_view line, const NextLine& next) {
  return browser.search.Step(con, entry, browser.order_check, upper, line, next);
}

std::string NormalizeName(std::string text) {
  text = Upper(text);
  if (text.empty()) return text;
  text = ReplaceAll(std::move(text), "_", " ");
  text = CutBefore(std::move(text), "(");
  text = CutBefore(std::move(text), "W/");
  // The added blank lets a closing ", THE" match the pattern below, which ends in one.
  text += ' ';
  text = ReplaceAll(std::move(text), ", THE ", ",1");
  text = ReplaceAll(std::move(text), ", A ", ",0");
  for (int code = 0; code < '0'; ++code)
    text = ReplaceAll(std::move(text), std::string(1, static_cast<char>(code)), "");
  return PadLineNumber(Trim(text));
}

std::string ReplaceAll(std::string text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return text;
  // A replacement that holds the pattern would be found again forever; search past it.
  const bool resumes = Contains(replacement, pattern);
  // Unless the replacement holds the pattern, each search starts at the front again and also finds
  // matches that a replacement has just formed: removing "ab" from "aabb" leaves nothing.
  std::size_t from = 0;
  while (!text.empty()) {
    const std::size_t at = text.find(pattern, from);
    if (at == std::string::npos) break;
    text.replace(at, pattern.size(), replacement);
    if (resumes) from = at + replacement.size();
  }
  return text;
}

}  // namespace quelt
