#pragma once
// The Unix side of the command line, decided before the terminal is taken: --help (or -h),
// --version, and any other argument that begins with "-", an unknown option rather than a
// list's name (such a list is named as ./-name).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace quelt {

enum class UnixOption { None, Help, Version, Unknown };

struct UnixOptionFound {
  UnixOption option = UnixOption::None;
  std::string argument;  // the unknown one, as given
};

// Help anywhere wins, then the version, then the first unknown option before any --map.
UnixOptionFound FindUnixOption(const std::vector<std::string>& args);

// --probe and its two settings, --concurrency N and --timeout SECONDS, taken out of the
// arguments (rest holds the others); error says what was wrong, "" when nothing was.
struct ProbeOptions {
  ProbeSettings settings;
  std::vector<std::string> rest;
  std::string error;
};
ProbeOptions TakeProbeOptions(const std::vector<std::string>& args);

// `quelt [LIST] --map FILE...`: the list's command line stands before --map, today's
// directories after it.
struct MapCommand {
  std::vector<std::string> list_args;
  std::vector<std::string> files;
};
std::optional<MapCommand> FindMapCommand(const std::vector<std::string>& args);

// What --help prints, and what follows the complaint about an unknown option.
std::string_view UsageText();

}  // namespace quelt
