#pragma once
// Finding: the text search (",") and the name jump (typed text or a clicked letter), driven
// from the browser's per-entry step, and the sort key that the order check compares.
#include <string>
#include <string_view>

namespace quelt {

struct BrowserState;
struct Console;
struct ListEntry;
struct NextLine;
class UpperTable;

// What a running search does with the entries it passes: a jump by name, a text search.
enum class SearchMode { None, NameJump, TextSearch };
enum class SearchVerdict { Show, Skip };

// The search's state and the one writer of it: the mode, the text, the name passed before the
// current one (the order check compares the two) and how the text compared with a name.
class Search {
 public:
  Search() = default;
  // A search in the middle of its run, as a pass may leave it.
  Search(SearchMode mode, std::string text, std::string previous_name = {});

  SearchMode mode() const { return mode_; }
  const std::string& text() const { return text_; }
  const std::string& previous_name() const { return previous_name_; }
  int compare_result() const { return compare_result_; }

  // No search runs (Escape, the tag-all, the end of the list); the text stays.
  void Stop();
  // No search runs, and no text: every wait of the command bar begins so.
  void Clear();
  // ",": the text typed next is searched for.
  void ArmTextSearch();
  // Enter on a typed text: it becomes the text, upper case and trimmed, of the armed text search
  // or else of a name jump. Answers the mode.
  SearchMode Take(std::string_view typed);

  // For every entry with a valid phone, after the count and the read-ahead: a running text
  // search may end here (on the entry line, marker removed, and the line after it), a running
  // name jump may pass over the entry, checking the order of the names when order_check is on.
  // The record of the entry is not read.
  SearchVerdict Step(Console& con, ListEntry& entry, bool order_check, const UpperTable& upper,
                     std::string_view line, const NextLine& next);
  // At the Enter of a jump: true when the target lies after the shown entry (read on),
  // false when the pass must restart.
  bool BeginNameJump(Console& con, const ListEntry& entry);
  // Three-way compare of the text with the entry's name (upper case, by character codes), both
  // shown on row 25.
  void CompareWithName(Console& con, const ListEntry& entry);

 private:
  void Compare(Console& con, std::string_view name, std::string_view text);
  // Compares the name before the current step with the one before that; waits on a pair out of
  // order.
  void OrderCheck(Console& con, const ListEntry& entry);

  SearchMode mode_ = SearchMode::None;
  std::string text_;
  std::string previous_name_;
  int compare_result_ = 0;
};

// The browser's per-entry step of its search (Search::Step, with the bar's order check).
SearchVerdict SearchStep(Console& con, ListEntry& entry, BrowserState& browser,
                         const UpperTable& upper, std::string_view line, const NextLine& next);

// A sort key for board names: upper case, sysop and punctuation gone, ", THE" as 1,
// ", A" as 0, and a line number after "LINE" padded to three digits.
std::string NormalizeName(std::string text);
// Replaces every occurrence of pattern, searching from the start each time.
std::string ReplaceAll(std::string text, std::string_view pattern, std::string_view replacement);

}  // namespace quelt
