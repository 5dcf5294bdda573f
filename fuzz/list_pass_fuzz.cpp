// Feeds arbitrary bytes to the browser as the whole list file: one pass on the headless
// platform opens the list (OpenListForPass), pages or silently reads the preamble, takes,
// filters and draws the entries, and ends at the end screen (after the end marker or the end
// of the file), through the exit path (a file without a "(Leading" line) or when its keys run
// out. The first byte says how many Enters the user
// types and whether the preamble was shown before; the rest is the list.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "browse/browser.h"
#include "core/program_exit.h"
#include "fuzz_program.h"
#include "fuzz_work_dir.h"
#include "platform/headless/headless_platform.h"

namespace {

using quelt::fuzz::WriteInput;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  WriteInput("plimsol.lst", data + 1, size - 1);
  quelt::HeadlessPlatform platform;
  platform.Type(std::string(data[0] % 12, '\r'));
  // Start-up's files are left out: the filter file is never read, so never written back.
  quelt::Program p(platform);
  quelt::fuzz::StartInWorkDir(p);
  quelt::ReadCommandLine(p.settings);
  quelt::SettleListFileName(p.settings);
  p.browser.preamble_done = (data[0] & 0x40) != 0;
  try {
    quelt::RunPass(p.browsing);
  } catch (const quelt::ProgramExit&) {
    // A file that is no list ends the program, as in a real run.
  } catch (const quelt::ScriptExhausted&) {
    // The keys ran out while the program waited: a normal end for a fuzzed run.
  }
  return 0;
}
