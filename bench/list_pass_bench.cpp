// One pass over a list file, as the browser runs it with the drawing left out: the silent
// preamble, then every entry line through TakeEntryLine and FilterStep, on the headless
// platform. Prints the entries read and passed, the time and the peak memory.
//   list_pass_bench LIST
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "app/program_exit.h"
#include "app/startup.h"
#include "core/code_tables.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "list/geography.h"
#include "platform/headless/headless_platform.h"

namespace {

struct PassCounts {
  long read = 0;
  long passed = 0;
};

void SetUp(quelt::Program& p, const std::filesystem::path& dir) {
  p.settings.work_dir = dir;
  quelt::SetStartingValues(p);
  quelt::FillCodeTables(p.tables);
  p.geo.home_area_choice = 6;
  quelt::BuildAreaChoiceTexts(p);
  for (int prefix = 500; prefix < 560; ++prefix)
    p.geo.local_prefix[static_cast<std::size_t>(prefix)] = true;
}

// The preamble read silently, as every pass after the first reads it.
bool SkipPreamble(quelt::Program& p) {
  std::string& line = p.entry.line;
  do {
    if (!p.browser.list.ReadLine(line)) return false;
    if (line.size() > 8 && line.find("Plimsol's") != std::string::npos)
      p.browser.list_mentions_keeper = true;
  } while (!line.starts_with("(Leading"));
  line.clear();
  return true;
}

// numbers_read stops at 1400, so the bench keeps its own count of entries taken.
PassCounts RunEntries(quelt::Program& p) {
  PassCounts counts;
  std::string& line = p.entry.line;
  for (;;) {
    while (line.empty())
      if (!p.browser.list.ReadLine(line)) return counts;
    if (quelt::IsEndMarker(line)) break;
    if (quelt::TakeEntryLine(p)) {
      ++counts.read;
      quelt::FilterStep(p);
    }
    if (p.entry.next_line_pending)
      line.swap(p.entry.next_line);
    else
      line.clear();
  }
  counts.passed = p.browser.numbers_passed;
  return counts;
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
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
  if (!p.browser.list.Open(list)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  PassCounts counts;
  try {
    if (SkipPreamble(p)) counts = RunEntries(p);
  } catch (const quelt::ProgramExit&) {
    std::fputs("the list ended without its end marker\n", stderr);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("entries read: %ld\nentries passed: %ld\ntime: %.3f s\npeak memory: %ld KiB\n",
              counts.read, counts.passed, took.count(), PeakKiB());
  return 0;
}
