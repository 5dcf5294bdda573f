#pragma once
// The pass over the old list that pairs its boards with today's: read as a browse reads it,
// line by line in constant memory, only the boards whose names may match decoded.
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "today/board_match.h"

namespace quelt {

struct Geography;
struct Settings;
class LineReader;

struct ListMatch {
  std::vector<MapPair> pairs;  // in the list's order, shared boards settled
  TextPool texts;              // what the pairs keep of the list's boards
  long boards_read = 0;
};
// Why the list gave no pairs, in words after its name.
struct ListRefusal {
  std::string reason;
};
using ListMatchRead = std::variant<ListMatch, ListRefusal>;

// The entries of an open list from its first line on. between_lines runs now and then, to
// serve keys while a long list is read.
ListMatchRead MatchOpenList(LineReader& list, const Settings& settings, const Geography& geo,
                            const TodayIndex& index, const std::function<void()>& between_lines);
ListMatchRead MatchList(const std::filesystem::path& path, const Settings& settings,
                        const Geography& geo, const TodayIndex& index,
                        const std::function<void()>& between_lines = {});

}  // namespace quelt
