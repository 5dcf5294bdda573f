// Feeds arbitrary bytes to the "/i" import as its mail-merge file, and checks that every
// entry line it writes keeps the list layout, so that the reader takes it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "core/program_exit.h"
#include "fuzz_program.h"
#include "fuzz_work_dir.h"
#include "list/entry_layout.h"
#include "make/import.h"
#include "platform/headless/headless_platform.h"

namespace {

using quelt::fuzz::WorkDir;

// Lines come as an entry line, then at most one continuation line that is no entry line.
void CheckOutput() {
  const std::string all = quelt::fuzz::ReadFile(WorkDir() / "quelt.lst");
  bool expect_entry = true;
  std::size_t start = 0;
  for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string_view line(all.data() + start, end - start);
    const bool entry = line.size() == 77 && quelt::IsEntryLine(line);
    if (expect_entry && !entry) std::abort();
    expect_entry = !entry;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::WriteInput("march.txt", data, size);
  quelt::HeadlessPlatform platform;
  quelt::Program p(platform);
  quelt::fuzz::StartInWorkDir(p);
  p.settings.list_file_name = "march.txt";
  try {
    quelt::RunImport(p.console, p.entry, p.record, p.settings, p.tables);
  } catch (const quelt::ProgramExit&) {
    std::abort();  // the record check cannot fail with the built-in layout
  }
  CheckOutput();
  return 0;
}
