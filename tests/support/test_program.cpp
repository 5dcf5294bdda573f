#include "support/test_program.h"

#include "core/startup.h"

namespace quelt::test {

TestProgram::TestProgram() {
  program.settings.work_dir = dir.path();
  SetStartingValues(program);
  FillCodeTables(program.tables);
}

int RunWhole(HeadlessPlatform& platform, const ScratchDir& dir, std::vector<std::string> args) {
  return RunProgram(platform, args, dir.path());
}

}  // namespace quelt::test
