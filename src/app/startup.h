#pragma once
// Program entry: command line, list name, files and tables, then one role.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace quelt {

class Platform;
struct Program;

struct RunEnd {
  int status = 0;
  std::string farewell;  // for standard error, once the terminal is given back; "" for none
};

// Runs the whole program on a platform in work_dir; answers how it ended.
RunEnd RunProgram(Platform& platform, const std::vector<std::string>& args,
                  const std::filesystem::path& work_dir);

// --probe with no terminal: the list's name settled as a run settles it, then one line per
// board on out; answers the exit status.
int RunProbeWithoutScreen(const std::vector<std::string>& args,
                          const std::filesystem::path& work_dir, std::ostream& out,
                          std::ostream& err);

// quelt [LIST] --map FILE... with standard output no terminal: the pairs printed, nothing
// written; answers the exit status.
struct MapCommand;
int RunMapWithoutTerminal(const MapCommand& map, const std::filesystem::path& work_dir);

// Start-up in its order, each on its own so that tests can build the state they need.
void ReadCommandLine(Settings& s);  // the help request, else the role its first switch names
// The list's name from the command tail: the default name, stem or extension filled in, all
// in its last path component.
void SettleListFileName(Settings& s);
std::optional<OwnFile> ReservedNameIndex(const Settings& s);  // the own file it names, if any
void ShowProhibitedName(Program& program, OwnFile reserved);
void ReadCompilerFile(Program& program);  // compiler.dat
// compiler.dat, the area codes, the filter, the local prefixes and the code tables.
void LoadFilesAndTables(Program& program);

}  // namespace quelt
