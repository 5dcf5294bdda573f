// Picks the real terminal platform, runs the program, returns its exit status.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "core/version.h"
#include "platform/terminal/terminal_platform.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: quelt [LIST] [/i | /q]\n"
    "       quelt /?            (or /h: the help screen)\n"
    "       quelt --help | --version\n"
    "\n"
    "Reads a list of bulletin board systems in the current directory: pages its\n"
    "preamble, shows every board that passes your filter, tags, finds, dials and\n"
    "exports. LIST is the list file (default plimsol.lst; \".lst\" is added to a\n"
    "name without an extension).\n"
    "\n"
    "  /i    build quelt.lst from the File Express mail-merge file LIST\n"
    "  /q    fill in the sysop questionnaire\n"
    "  /?    show the help text (also /h)\n"
    "\n"
    "Files in the current directory: the list, quelt.flt (saved filter),\n"
    "compiler.dat (list keeper), acodes.dat and <area code>.1 (your area codes and\n"
    "local prefixes), quelt.fon, quelt.fo1 and runcvt.bat (export), quelt.hlp.\n"
    "\n"
    "Environment: QUELT_COM1, QUELT_COM2 name the serial devices of COM1 and COM2\n"
    "(default /dev/ttyS0, /dev/ttyS1).\n";

bool HasArgument(const std::vector<std::string>& args, std::string_view a,
                 std::string_view b = {}) {
  for (const std::string& arg : args)
    if (arg == a || (!b.empty() && arg == b)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (HasArgument(args, "--help", "-h")) {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (HasArgument(args, "--version")) {
    std::printf("quelt %.*s\n", static_cast<int>(quelt::kVersionText.size()),
                quelt::kVersionText.data());
    return 0;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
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
  return 70;
}
