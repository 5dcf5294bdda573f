// Picks the real terminal platform, runs the program, returns its exit status.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "app/unix_options.h"
#include "core/version.h"
#include "platform/terminal/terminal_platform.h"

// Options are settled before the terminal is touched, so usage text and complaints go to plain
// stdout or stderr. The status is 2 for a bad option or a missing terminal, 1 when the platform
// can't be made, 70 for a fault that escaped, and otherwise what the chosen run returns.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string_view usage = quelt::UsageText();
  const quelt::ProbeOptions probe = quelt::TakeProbeOptions(args);
  if (!probe.error.empty()) {
    std::fprintf(stderr, "quelt: %s\n", probe.error.c_str());
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
  }
  // Only the words the probe did not take are searched, so its own options are not reported as
  // unknown.
  const quelt::UnixOptionFound found = quelt::FindUnixOption(probe.rest);
  switch (found.option) {
    case quelt::UnixOption::Help:
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      return 0;
    case quelt::UnixOption::Version:
      std::printf("quelt %.*s\n", static_cast<int>(quelt::kVersionText.size()),
                  quelt::kVersionText.data());
      return 0;
    case quelt::UnixOption::Unknown:
      std::fprintf(stderr, "quelt: unknown option %s\n", found.argument.c_str());
      std::fwrite(usage.data(), 1, usage.size(), stderr);
      return 2;
    case quelt::UnixOption::None:
      break;
  }
  // Both ends count: one piped end is enough to rule out the screen.
  const bool terminal = isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
  if (probe.settings.requested && !terminal)
    return quelt::RunProbeWithoutScreen(args, std::filesystem::current_path(), std::cout,
                                        std::cerr);
  // Piped, --map prints its pairs for a script to review and writes nothing.
  if (const auto map = quelt::FindMapCommand(args); map && isatty(STDOUT_FILENO) == 0)
    return quelt::RunMapWithoutTerminal(*map, std::filesystem::current_path());
  // A --map run with piped input but a terminal for output also ends up here and is refused.
  if (!terminal) {
    std::fputs("quelt: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  std::string error;
  auto platform = quelt::MakeTerminalPlatform(error);
  if (!platform) {
    std::fprintf(stderr, "quelt: %s\n", error.c_str());
    return 1;
  }
  // A fault that escapes the program must still give the terminal back before the message.
  try {
    const quelt::RunEnd end = quelt::RunProgram(*platform, args, std::filesystem::current_path());
    // The terminal is given back first, so that the farewell lands on the normal screen and stays
    // readable there.
    platform.reset();
    if (!end.farewell.empty()) std::fprintf(stderr, "%s\n", end.farewell.c_str());
    return end.status;
  } catch (const std::exception& fault) {
    platform.reset();
    std::fprintf(stderr, "quelt: internal error: %s\n", fault.what());
  } catch (...) {
    platform.reset();
    std::fputs("quelt: internal error\n", stderr);
  }
  // Reached only from the two handlers above, since the try block returns.
  return 70;
}
