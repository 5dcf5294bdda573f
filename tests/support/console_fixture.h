#pragma once
// A console over the headless platform in a scratch directory, with the settings of a run that
// works there and the code tables: what a test below the browser builds, beside the records
// the function under test takes.
#include <string>
#include <string_view>

#include "core/code_tables.h"
#include "core/console.h"
#include "core/input_stream.h"
#include "core/settings.h"
#include "platform/headless/headless_platform.h"
#include "support/scratch_dir.h"

namespace quelt::test {

struct ConsoleFixture {
  ConsoleFixture() { settings.work_dir = dir.path(); }
  ScratchDir dir;
  HeadlessPlatform platform;
  Console console{platform};
  Settings settings;
  CodeTables tables;

  // A stand-in for the program's credits on the way out, which wait for a key or a click.
  void CreditsWaitForAKey() {
    console.way_out.show_credits_and_save = [this] { WaitKeyOrClick(console); };
  }

  // Screen read-back, 1-based.
  std::string Row(int row) const { return platform.Screen().RowText(row); }
  Colour ColourAt(int row, int col) const { return platform.Screen().At(row, col).colour; }
};

// An ASCII text padded with blanks to a full screen row, as Row() answers it.
inline std::string Padded(std::string_view text) {
  std::string row(text);
  if (row.size() < static_cast<std::size_t>(kScreenCols)) row.resize(kScreenCols, ' ');
  return row;
}

}  // namespace quelt::test
