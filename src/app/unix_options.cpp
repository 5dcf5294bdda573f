/*
 * Splits the command line into probe settings, a request for help or the version, and the two
 * sides of --map, without touching the screen or any file. TakeProbeOptions has to come first and
 * FindUnixOption must get its rest: the latter does not know --probe, --concurrency or --timeout
 * and would report them as unknown. The first --map is the boundary for all three parsers, and
 * only the search for help and version looks beyond it. Nothing is kept between calls, and bad
 * input comes back as a value, not an exception.
 */
#include "app/unix_options.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace quelt {
namespace {

// The option names, defaults and file names are spelled out by hand here, so a change to any of
// them in code has to be repeated in this text.
constexpr std::string_view kUsage =
    "Usage: quelt [LIST] [/i | /q]\n"
    "       quelt [LIST] --probe [--concurrency N] [--timeout SECONDS]\n"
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
    "  --probe  check which boards of quelt.tel still answer (N at a time,\n"
    "           default 64; SECONDS for each, default 5); the results go to\n"
    "           quelt.log, and to standard output without a terminal\n"
    "\n"
    "Files in the current directory: the list, quelt.flt (saved filter),\n"
    "compiler.dat (list keeper), acodes.dat and <area code>.1 (your area codes and\n"
    "local prefixes), quelt.tel (dialing map), quelt.fon, quelt.fo1 and runcvt.bat\n"
    "(export), quelt.dat (list date), quelt.lst (import output), quelt.log\n"
    "(probe results), quelt.hlp. The program's own files quelt.dat, quelt.flt,\n"
    "quelt.fon, quelt.fo1, compiler.dat, acodes.dat, runcvt.bat, quelt.lst,\n"
    "quelt.tel and quelt.log are refused as LIST.\n"
    "\n"
    "Environment: QUELT_COM1, QUELT_COM2 name the serial devices of COM1 and COM2\n"
    "(default /dev/ttyS0, /dev/ttyS1). QUELT_NAME_SERVERS, host:port,...: the\n"
    "name servers --probe asks instead of the system's.\n";

constexpr std::string_view kMapOption = "--map";

bool Given(const std::vector<std::string>& args, std::string_view option) {
  return std::find(args.begin(), args.end(), option) != args.end();
}

// Both upper limits are inclusive and are whole numbers, because the error message prints them
// cast to int.
constexpr int kMostConcurrency = 512;
constexpr double kLongestTimeout = 600;

// The whole text must be a number: "5s" parses as 5 but stops at the "s", so it is refused, as is
// an empty text.
std::optional<double> NumberIn(std::string_view text, double lowest, double highest) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Written as a negated test so that "nan", which from_chars accepts, is refused too: every
  // comparison with it is false.
  if (!(value >= lowest && value <= highest)) return std::nullopt;
  return value;
}

// One option with a value: the value, or the error said.
bool TakeValue(const std::vector<std::string>& args, std::size_t& at, double lowest, double highest,
               double& value, std::string& error) {
  const std::string& name = args[at];
  if (at + 1 >= args.size()) {
    error = name + " needs a value";
    return false;
  }
  // Moves the caller's index onto the value, so the caller's loop does not read it again as an
  // argument; name still refers to the option, and args[at] below is now the value.
  const std::optional<double> number = NumberIn(args[++at], lowest, highest);
  if (!number) {
    error = name + " takes a number from " + std::to_string(static_cast<int>(lowest)) + " to " +
            std::to_string(static_cast<int>(highest)) + ", not " + args[at];
    return false;
  }
  value = *number;
  return true;
}

}  // namespace

ProbeOptions TakeProbeOptions(const std::vector<std::string>& args) {
  ProbeOptions found;
  bool tuned = false;
  // What follows --map is its directories' names, whatever they look like.
  const auto map = std::find(args.begin(), args.end(), kMapOption);
  // Without --map this is args.size(), so every argument is examined.
  const auto options = static_cast<std::size_t>(map - args.begin());
  // Stops at the first error, which is therefore the one reported.
  for (std::size_t at = 0; at < options && found.error.empty(); ++at) {
    const std::string& arg = args[at];
    double value = 0;
    if (arg == "--probe") {
      found.settings.requested = true;
    } else if (arg == "--concurrency") {
      // The fraction is dropped after the range check: "2.9" gives 2.
      if (TakeValue(args, at, 1, kMostConcurrency, value, found.error))
        found.settings.concurrency = static_cast<int>(value);
      tuned = true;
    } else if (arg == "--timeout") {
      if (TakeValue(args, at, 1, kLongestTimeout, value, found.error))
        found.settings.timeout_seconds = value;
      tuned = true;
    } else {
      found.rest.push_back(arg);
    }
  }
  // Puts --map and its names back untouched, so FindMapCommand can still split rest; adds nothing
  // when there is no --map.
  found.rest.insert(found.rest.end(), map, args.end());
  // Checked after the loop because --probe may stand after the settings that need it.
  if (found.error.empty() && tuned && !found.settings.requested)
    found.error = "--concurrency and --timeout go with --probe";
  if (found.error.empty() && found.settings.requested && map != args.end())
    found.error = "--probe and --map are two runs: give one of them";
  return found;
}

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
  // A --map that comes last gives an empty files list, not nullopt; a second --map counts as a
  // file name.
  return MapCommand{{args.begin(), map}, {map + 1, args.end()}};
}

std::string_view UsageText() { return kUsage; }

}  // namespace quelt
