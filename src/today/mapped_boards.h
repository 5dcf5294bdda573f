#pragma once
// What the browser shows of today's boards: the dialing map and the last check of each board,
// read once a pass so that drawing an entry reads no file.
#include <optional>
#include <string>
#include <string_view>

#include "dial/dialing_map.h"
#include "today/probe_log.h"

namespace quelt {

struct Settings;

struct MappedBoards {
  DialingMap map;
  LastChecks checks;
};

MappedBoards LoadMappedBoards(const Settings& settings);

// "telnet bbs.example.org:23, answered 2027-01-03 14:02 UTC" for a board with a map line, the
// time left out (then the end cut) where the text would be wider than width; none without a
// line.
std::optional<std::string> TodayRowText(const MappedBoards& mapped, std::string_view phone,
                                        int width);

}  // namespace quelt
