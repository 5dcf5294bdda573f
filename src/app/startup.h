#pragma once
// Program entry: starting values, command line, list name, files and tables, then one role.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelt {

class Platform;
struct Program;

// Runs the whole program on a platform in work_dir; answers the exit status.
int RunProgram(Platform& platform, const std::vector<std::string>& args,
               const std::filesystem::path& work_dir);

// The steps of start-up, each on its own so that tests can build the state they need.
void SetStartingValues(Program& p);       // steps 1 and 2
void ReadCommandLine(Program& p);         // step 3 (not the help role)
void SettleListFileName(Program& p);      // steps 4 and 6
int ReservedNameIndex(const Program& p);  // step 5: 0 when the name is free
void ShowProhibitedName(Program& p, int reserved_index);
void ReadCompilerFile(Program& p);    // compiler.dat
void LoadFilesAndTables(Program& p);  // step 8

}  // namespace quelt
