#pragma once
// Taking one list line as an entry: the inactive marker, the layout and phone checks and the
// call class, on views into the line, so that an entry the filter drops costs no copy. The
// entry record is filled only for an entry that is shown or searched.
#include <functional>
#include <optional>
#include <string_view>

#include "list/call_class.h"
#include "list/entry_layout.h"

namespace quelt {

struct Geography;
struct ListEntry;
class LineReader;

struct TakenEntry {
  std::string_view line;  // the entry line, inactive marker removed
  bool inactive = false;
  std::string_view phone;  // as listed
  CallClass call_class;
};

// An entry line with a valid phone; nothing for any other line. The views are into line.
std::optional<TakenEntry> TakeEntryLine(std::string_view line, const CallClassifier& classes);
// The taken part of the entry record: line, inactive, the listed and the dialing phone, the
// call class, and the line after it.
void FillTakenEntry(ListEntry& e, const TakenEntry& taken, const NextLine& next,
                    const Geography& geo);

// The entries section of an open list as a pass walks it, from the line after "(Leading":
// each call answers the next entry with a valid phone and the line read after it (empty
// after the last line of the file), with its views valid until the next call; nothing at the
// end marker or at the end of the file, which ReachedEndMarker tells apart.
// between_lines runs before the first list line and then before every kLinesBetweenCalls-th:
// often enough for a key check to answer at once, seldom enough to cost the pass nothing.
class EntryWalk {
 public:
  struct Step {
    TakenEntry entry;
    NextLine next;
  };

  static constexpr unsigned kLinesBetweenCalls = 64;

  EntryWalk(LineReader& list, const Geography& geo, std::function<void()> between_lines = {});
  std::optional<Step> Next();
  bool ReachedEndMarker() const { return reached_end_marker_; }

 private:
  LineReader& list_;
  CallClassifier classes_;
  std::function<void()> between_lines_;
  unsigned lines_ = 0;        // list lines looked at
  std::string_view pending_;  // the read-ahead line, to be looked at next
  bool reached_end_marker_ = false;
};

}  // namespace quelt
