/*
 * Checks the values a new TestProgram holds before a test changes or loads anything.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "support/test_program.h"

namespace quelt {
namespace {

TEST(StartingValues, BuiltInListsAreNumberedFromOne) {
  test::TestProgram t;
  const Settings& s = t.program.settings;
  EXPECT_EQ(s.reserved_names[kScratchFile], "quelt.dat");
  EXPECT_EQ(s.reserved_names[kFilterFile], "quelt.flt");
  EXPECT_EQ(s.reserved_names[kImportListFile], "quelt.lst");
  EXPECT_EQ(s.reserved_names[kDialingMapFile], "quelt.tel");
  // Steps and title words are counted from 0, so the eighth step is baud_steps[7]; the reserved
  // names are indexed by OwnFile.
  EXPECT_EQ(s.baud_steps[0], 300);
  EXPECT_EQ(s.baud_steps[7], 24000);
  EXPECT_EQ(s.title_words[0], "mr");
  EXPECT_EQ(s.title_words[17], "capt");
  EXPECT_EQ(s.version_text, "7.7");
}

TEST(StartingValues, FilterDefaults) {
  test::TestProgram t;
  const FilterSettings& f = t.program.filter;
  EXPECT_EQ(f.min_baud_index, 0);
  // Index and rate must agree: index 0 is the 300 of baud_steps[0].
  EXPECT_EQ(f.min_baud, 300);
  EXPECT_EQ(f.software_choice, 0);
  EXPECT_NE(f.skip_inactive, 0);
}

}  // namespace
}  // namespace quelt
