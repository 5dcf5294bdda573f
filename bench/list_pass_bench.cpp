// One pass over a list file, as the browser runs it with the drawing left out: the silent
// preamble, then every entry line taken, its verdict found through the pass's FilterPlan and
// the line after it read ahead, on the headless platform. Prints the entries read and passed,
// the time and the peak memory.
//   list_pass_bench LIST

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "core/code_tables.h"
#include "core/program_exit.h"
#include "filter/filter_verdict.h"
#include "list/entry_scan.h"
#include "list/geography.h"
#include "list/list_file.h"
#include "peak_memory.h"
#include "platform/headless/headless_platform.h"

namespace {

struct PassCounts {
  long read = 0;
  long passed = 0;
};

void SetUp(quelt::Program& program, const std::filesystem::path& dir) {
  program.settings.work_dir = dir;
  program.geo.home_area_choice = 6;
  quelt::BuildAreaChoiceTexts(program.geo);
  for (int prefix = 500; prefix < 560; ++prefix)
    program.geo.local_prefix[static_cast<std::size_t>(prefix)] = true;
}

// The preamble read silently, as every pass after the first reads it.
bool SkipPreamble(quelt::LineReader& list) {
  for (;;) {
    const std::optional<std::string_view> line = list.NextLine();
    if (!line) return false;
    if (line->starts_with("(Leading")) return true;
  }
}

// The bench keeps its own count of entries taken.
PassCounts RunEntries(quelt::Program& program, quelt::LineReader& list) {
  const quelt::FilterPlan plan(program.filter, program.tables, program.geo);
  quelt::EntryWalk walk(list, program.geo);
  PassCounts counts;
  while (const std::optional<quelt::EntryWalk::Step> step = walk.Next()) {
    ++counts.read;
    counts.passed += plan.Passes(step->entry);
  }
  if (!walk.ReachedEndMarker()) std::fputs("the list ended without its end marker\n", stderr);
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: list_pass_bench LIST\n", stderr);
    return 2;
  }
  const std::filesystem::path list = argv[1];
  quelt::HeadlessPlatform platform;
  quelt::Program p(platform);
  SetUp(p, list.parent_path());
  const auto start = std::chrono::steady_clock::now();
  quelt::LineReader reader;
  if (!reader.Open(list)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  const PassCounts counts = SkipPreamble(reader) ? RunEntries(p, reader) : PassCounts{};
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("entries read: %ld\nentries passed: %ld\ntime: %.3f s\npeak memory: %ld KiB\n",
              counts.read, counts.passed, took.count(), quelt::bench::PeakKiB());
  return 0;
}
