#include "today/list_match.h"

#include <optional>
#include <string_view>

#include "core/settings.h"
#include "core/text_helpers.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {
namespace {

constexpr std::size_t kFullNumber = 12;  // "303-555-0142"

// The name columns of an entry line up to a sysop written into them ("Pit Stop w/Al"), and
// whether the name fills the columns, cut where they end.
struct NameField {
  std::string_view name;
  bool cut = false;
};

std::string_view NameColumns(std::string_view line) {
  return line.substr(0, std::min(line.size(), entry_columns::kName.End()));
}

NameField NameOf(std::string_view line) {
  const ColumnSpan span = entry_columns::kName;
  std::string_view field = NameColumns(line);
  for (std::size_t slash = field.find('/', 1); slash != std::string_view::npos;
       slash = field.find('/', slash + 1)) {
    if (field[slash - 1] == 'w' || field[slash - 1] == 'W')
      return {field.substr(0, slash - 1), false};
  }
  return {field, field.size() == span.width && field.back() != ' '};
}

// The name as the review shows it: the columns before any sysop written into them. The board
// views e and the entry's line, for as long as the step lasts.
ListBoard DecodeBoard(ListEntry& e, const EntryWalk::Step& step, const Settings& settings,
                      const Geography& geo, const NameField& name) {
  FillTakenEntry(e, step.entry, step.next, geo);
  CutEntryFields(e);
  SplitSysop(e, settings);
  const std::string_view area = e.list_phone.size() >= kFullNumber
                                    ? std::string_view(e.list_phone).substr(0, 3)
                                    : std::string_view(geo.first_area_code);
  return {e.list_phone, TrimmedView(name.name), e.sysop, area, name.cut};
}

// The cheap look at an entry's name, on its columns as they stand while the bytes it looked at
// (and the one after them, which may end a "w/") hold no "/" that could end the name sooner.
bool MayMatch(const TodayIndex& index, std::string_view line) {
  const std::string_view columns = NameColumns(line);
  std::size_t looked_at = 0;
  const bool may = index.MayMatchName(columns, looked_at);
  if (columns.substr(std::min<std::size_t>(1, columns.size()), looked_at).find('/') ==
      std::string_view::npos)
    return may;
  return index.MayMatchName(NameOf(line).name, looked_at);
}

bool SkipPreamble(LineReader& list) {
  while (const std::optional<std::string_view> line = list.NextLine())
    if (line->starts_with("(Leading")) return true;
  return false;
}

}  // namespace

ListMatchRead MatchOpenList(LineReader& list, const Settings& settings, const Geography& geo,
                            const TodayIndex& index, const std::function<void()>& between_lines) {
  if (!SkipPreamble(list))
    return ListRefusal{"has no line beginning \"(Leading\": it is not a list quelt can read"};
  ListMatch match;
  ListEntry entry;
  std::string key;
  EntryWalk walk(list, geo, between_lines);
  while (const std::optional<EntryWalk::Step> step = walk.Next()) {
    ++match.boards_read;
    if (!MayMatch(index, step->entry.line)) continue;
    const NameField name = NameOf(step->entry.line);
    NormalizeName(name.name, false, key);
    if (!index.NamesMatch(key, name.cut)) continue;
    index.Match(DecodeBoard(entry, *step, settings, geo, name), key, match.texts, match.pairs);
  }
  SettleSharedBoards(match.pairs);
  return match;
}

ListMatchRead MatchList(const std::filesystem::path& path, const Settings& settings,
                        const Geography& geo, const TodayIndex& index,
                        const std::function<void()>& between_lines) {
  LineReader list;
  if (!list.Open(path)) return ListRefusal{"cannot be opened"};
  return MatchOpenList(list, settings, geo, index, between_lines);
}

}  // namespace quelt
