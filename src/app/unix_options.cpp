#include "app/unix_options.h"

#include <algorithm>

namespace quelt {
namespace {

constexpr std::string_view kUsage =
    "Usage: quelt [LIST] [/i | /q]\n"
    "       quelt /?            (or /h: the help screen)\n"
    "       quelt --help | --version\n"
    "       quelt [LIST] --map FILE...  (pair LIST's boards with today's directories)\n"
    "\n"
    "Reads a list of bulletin board systems in the current directory: pages its\n"
    "preamble, shows every board that passes your filter, tags, finds, dials and\n"
    "exports. LIST is the list file (default plimsol.lst; \".lst\" is added to a\n"
    "file name without an extension). A LIST whose name begins with \"-\" is given\n"
    "as ./-name; any other argument that begins with \"-\" is an unknown option.\n"
    "\n"
    "  /i    build quelt.lst from the File Express mail-merge file LIST\n"
    "  /q    fill in the sysop questionnaire\n"
    "  /?    show the help text (also /h)\n"
    "\n"
    "Files in the current directory: the list, quelt.flt (saved filter),\n"
    "compiler.dat (list keeper), acodes.dat and <area code>.1 (your area codes and\n"
    "local prefixes), quelt.tel (dialing map), quelt.fon, quelt.fo1 and runcvt.bat\n"
    "(export), quelt.dat (list date), quelt.lst (import output), quelt.hlp.\n"
    "The program's own files quelt.dat, quelt.flt, quelt.fon, quelt.fo1,\n"
    "compiler.dat, acodes.dat, runcvt.bat, quelt.lst and quelt.tel are refused\n"
    "as LIST.\n"
    "\n"
    "Environment: QUELT_COM1, QUELT_COM2 name the serial devices of COM1 and COM2\n"
    "(default /dev/ttyS0, /dev/ttyS1).\n";

constexpr std::string_view kMapOption = "--map";

bool Given(const std::vector<std::string>& args, std::string_view option) {
  return std::find(args.begin(), args.end(), option) != args.end();
}

}  // namespace

UnixOptionFound FindUnixOption(const std::vector<std::string>& args) {
  if (Given(args, "--help") || Given(args, "-h")) return {UnixOption::Help, {}};
  if (Given(args, "--version")) return {UnixOption::Version, {}};
  const auto options_end = std::find(args.begin(), args.end(), kMapOption);
  const auto unknown = std::find_if(args.begin(), options_end,
                                    [](const std::string& arg) { return arg.starts_with('-'); });
  if (unknown != options_end) return {UnixOption::Unknown, *unknown};
  return {};
}

std::optional<MapCommand> FindMapCommand(const std::vector<std::string>& args) {
  const auto map = std::find(args.begin(), args.end(), kMapOption);
  if (map == args.end()) return std::nullopt;
  return MapCommand{{args.begin(), map}, {map + 1, args.end()}};
}

std::string_view UsageText() { return kUsage; }

}  // namespace quelt
