// The "/i" import over a mail-merge file with the real import code on the headless platform.
// Writes quelt.lst into DIR (default: the current directory) and prints the records, the
// time and the peak memory.
//   import_bench MERGE_FILE [DIR]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "core/code_tables.h"
#include "core/text_helpers.h"
#include "make/import.h"
#include "platform/headless/headless_platform.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: import_bench MERGE_FILE [DIR]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  quelt::HeadlessPlatform platform;
  quelt::Program p(platform);
  p.settings.work_dir = argc == 3 ? fs::path(argv[2]) : fs::current_path();
  p.settings.list_file_name = fs::absolute(argv[1]).string();

  const auto start = std::chrono::steady_clock::now();
  quelt::RunImport(p.console, p.entry, p.record, p.settings, p.tables);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("import: %s in %.3f s, peak memory %ld KiB\n",
              quelt::TrimRight(platform.Screen().RowText(4)).c_str(), seconds, usage.ru_maxrss);
  return 0;
}
