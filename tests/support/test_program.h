#pragma once
// A Program on the headless platform in a scratch directory, with its code tables in
// place: what a test of the browser or of start-up builds.
#include <memory>

#include "app/program.h"
#include "platform/headless/headless_platform.h"
#include "support/console_fixture.h"  // Padded
#include "support/scratch_dir.h"

namespace quelt::test {

struct TestProgram {
  TestProgram();
  ScratchDir dir;
  HeadlessPlatform platform;
  Program program{platform};

  // Screen read-back, 1-based.
  std::string Row(int row) const { return platform.Screen().RowText(row); }
  Colour ColourAt(int row, int col) const { return platform.Screen().At(row, col).colour; }
};

// Runs the whole program (RunProgram) in dir with args; answers the exit status.
int RunWhole(HeadlessPlatform& platform, const ScratchDir& dir, std::vector<std::string> args);

}  // namespace quelt::test
