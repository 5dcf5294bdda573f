// The --map pass as the program runs it with the screens left out: today's directory read and
// indexed, then the list read once and its boards paired. Prints today's boards, the list's
// boards read, the pairs, the time and the peak memory.
//   today_map_bench LIST DIRECTORY

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "core/settings.h"
#include "list/geography.h"
#include "peak_memory.h"
#include "today/board_match.h"
#include "today/list_match.h"
#include "today/today_directory.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: today_map_bench LIST DIRECTORY\n", stderr);
    return 2;
  }
  const std::filesystem::path list = argv[1];
  quelt::Settings settings;
  settings.work_dir = list.parent_path();
  quelt::Geography geo;
  const auto start = std::chrono::steady_clock::now();
  quelt::TodayRead read = quelt::ReadTodayDirectory(argv[2], argv[2]);
  if (const auto* refusal = std::get_if<quelt::TodayRefusal>(&read)) {
    std::fprintf(stderr, "%s %s\n", argv[2], refusal->reason.c_str());
    return 1;
  }
  quelt::TodayBoards today;
  today.Add(std::move(std::get<quelt::TodayDirectory>(read)));
  const quelt::TodayIndex index(today.boards);
  const quelt::ListMatchRead match = quelt::MatchList(list, settings, geo, index);
  if (const auto* refusal = std::get_if<quelt::ListRefusal>(&match)) {
    std::fprintf(stderr, "%s %s\n", argv[1], refusal->reason.c_str());
    return 1;
  }
  const quelt::ListMatch& matched = std::get<quelt::ListMatch>(match);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf(
      "today's boards: %zu\nlist boards read: %ld\npairs: %zu\ntime: %.3f s\n"
      "peak memory: %ld KiB\n",
      today.boards.size(), matched.boards_read, matched.pairs.size(), took.count(),
      quelt::bench::PeakKiB());
  return 0;
}
