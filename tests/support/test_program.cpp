/*
 * Points the program at the scratch directory, either through its settings or as RunProgram's
 * argument.
 */
#include "support/test_program.h"

#include "app/startup.h"

namespace quelt::test {

TestProgram::TestProgram() { program.settings.work_dir = dir.path(); }

int RunWhole(HeadlessPlatform& platform, const ScratchDir& dir, std::vector<std::string> args) {
  return RunProgram(platform, args, dir.path()).status;
}

}  // namespace quelt::test
