#include "list/entry_scan.h"

#include "list/entry_layout.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {

std::optional<TakenEntry> TakeEntryLine(std::string_view line, const CallClassifier& classes) {
  TakenEntry taken;
  taken.inactive = line.starts_with('*');
  line.remove_prefix(taken.inactive);  // no guess: a list mixes both
  if (!IsEntryLine(line)) return std::nullopt;
  taken.phone = PhoneField(line);
  if (!PhoneIsValid(taken.phone)) return std::nullopt;
  taken.line = line;
  taken.call_class = classes.Classify(taken.phone);
  return taken;
}

void FillTakenEntry(ListEntry& e, const TakenEntry& taken, const NextLine& next,
                    const Geography& geo) {
  e.line.assign(taken.line);
  e.inactive = taken.inactive;
  e.list_phone.assign(taken.phone);
  e.phone = RewriteForDialing(taken.phone, geo);
  e.call_class = taken.call_class;
  e.next_line.assign(next.text);
  e.next_line_pending = next.pending;
}

EntryWalk::EntryWalk(LineReader& list, const Geography& geo, std::function<void()> between_lines)
    : list_(list), classes_(geo), between_lines_(std::move(between_lines)) {}

std::optional<EntryWalk::Step> EntryWalk::Next() {
  while (!reached_end_marker_) {
    if (lines_++ % kLinesBetweenCalls == 0 && between_lines_) between_lines_();
    std::string_view line = pending_;
    pending_ = {};
    while (line.empty()) {
      const std::optional<std::string_view> read = list_.NextLine();
      if (!read) return std::nullopt;
      line = *read;
    }
    reached_end_marker_ = IsEndMarker(line);
    if (reached_end_marker_) break;
    const std::optional<TakenEntry> taken = TakeEntryLine(line, classes_);
    if (!taken) continue;
    // An entry on the last line of the file has nothing after it, and is still an entry.
    const NextLine next = ReadAhead(list_).value_or(NextLine{});
    // Copied as its two halves: the view was just written so, and a copy in one piece would
    // wait for those writes.
    if (next.pending) pending_ = std::string_view(next.text.data(), next.text.size());
    return Step{*taken, next};
  }
  return std::nullopt;
}

}  // namespace quelt
