// A text search that never matches, run through the whole browser on the headless platform:
// the first board is shown, ",QQQ" and Enter start the search, and the run ends at the end
// screen. Prints the boards read and the time.
//   browse_search_bench DIR      (DIR holds plimsol.lst)
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/program.h"
#include "app/startup.h"
#include "browse/browser.h"
#include "core/code_tables.h"
#include "core/program_exit.h"
#include "list/geography.h"
#include "platform/headless/headless_platform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: browse_search_bench DIR\n", stderr);
    return 2;
  }
  quelt::HeadlessPlatform platform;
  quelt::Program p(platform);
  p.settings.work_dir = argv[1];
  quelt::BuildAreaChoiceTexts(p.geo);
  p.settings.list_stem = "plimsol";
  p.settings.list_ext = "lst";
  p.browser.preamble_done = true;  // as in a later pass: no preamble pages to wait for
  platform.Type(",QQQ\r");
  const auto start = std::chrono::steady_clock::now();
  bool reached_end = false;
  try {
    quelt::RunBrowser(p.browsing);
  } catch (const quelt::ScriptExhausted&) {
    reached_end = platform.Screen().RowText(1).starts_with("End of List reached");
  } catch (const quelt::ProgramExit&) {
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!reached_end) {
    std::fputs("the search did not reach the end screen\n", stderr);
    return 1;
  }
  std::printf("boards read: %ld\nboards passed: %ld\ntime: %.3f s\n", p.browser.numbers_read,
              p.browser.numbers_passed, took.count());
  return 0;
}
