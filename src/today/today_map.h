#pragma once
// quelt [LIST] --map FILE...: today's directories read, the list matched to them, the pairs
// reviewed and the accepted ones added to quelt.tel; or, without a terminal, the pairs printed.
#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "today/board_match.h"
#include "today/map_writer.h"
#include "today/today_directory.h"

namespace quelt {

struct Console;
struct Geography;
struct Settings;

// Today's boards and the pairs the list makes with them.
struct MapRun {
  TodayBoards today;
  std::vector<MapPair> pairs;
  TextPool list_texts;  // what the pairs keep of the list's boards
  long boards_read = 0;
};
// Why there is nothing to review: one line for each file that could not be read.
struct MapRunFailure {
  std::vector<std::string> lines;
};

// Reads every directory named (all of them, to name every one that fails), then the list.
std::variant<MapRun, MapRunFailure> PrepareMapRun(const Settings& settings, const Geography& geo,
                                                  const std::vector<std::string>& files,
                                                  const std::function<void()>& between_lines);

// The lines the accepted pairs add, each with its comment.
std::vector<MapLineToAdd> AcceptedLines(const MapRun& run);

// The screens of the run, ending through the credits.
[[noreturn]] void RunMapRole(Console& con, const Settings& settings, const Geography& geo,
                             const std::vector<std::string>& files);
// The run without a terminal: the pairs on out, a failure on err; answers the exit status.
int PrintMapPairs(const Settings& settings, const Geography& geo,
                  const std::vector<std::string>& files, std::FILE* out, std::FILE* err);

}  // namespace quelt
