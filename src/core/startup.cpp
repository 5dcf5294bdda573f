#include "core/startup.h"

#include "core/program.h"
#include "core/program_exit.h"

namespace quelt {

// Placeholders until start-up lands.
int RunProgram(Platform& platform, const std::vector<std::string>& args, const std::filesystem::path& work_dir) {
  Program p(platform);
  p.settings.args = args;
  p.settings.work_dir = work_dir;
  return 0;
}
void SetStartingValues(Program&) {}
void ReadCommandLine(Program&) {}
void SettleListFileName(Program&) {}
int ReservedNameIndex(const Program&) { return 0; }
void ReadCompilerFile(Program&) {}
void LoadFilesAndTables(Program&) {}

}  // namespace quelt
