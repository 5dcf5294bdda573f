#pragma once
// A Program on the headless platform in a scratch directory, with start-up's starting
// values and code tables in place, so a test can build exactly the state it needs.
#include <memory>

#include "app/program.h"
#include "platform/headless/headless_platform.h"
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

// An ASCII text padded with blanks to a full screen row, as Row() answers it.
std::string Padded(std::string_view text);

// Runs the whole program (RunProgram) in dir with args; answers the exit status.
int RunWhole(HeadlessPlatform& platform, const ScratchDir& dir, std::vector<std::string> args);

}  // namespace quelt::test
