// The list file changing under the browser between passes, and files that are no list at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browse/browser.h"
#include "browse/list_fixture.h"
#include "core/program_exit.h"
#include "support/test_program.h"

namespace quelt {
namespace {

struct ListFault : ::testing::Test {
  ListFault() {
    test::WriteList(t, {"A preamble line"}, {test::Board("First Board")});
    t.program.filter_loaded = true;  // so the way out through the credits saves it
  }

  // One whole pass: the entry, then Space at the end screen starts the next.
  void FirstPass() {
    t.platform.Type("\r ");
    RunPass(t.program.browsing);
    ASSERT_TRUE(t.platform.ScriptDone());
  }
  // The second pass, up to the end of the program; answers its exit status.
  int SecondPass(std::string_view keys) {
    t.platform.Type(keys);
    try {
      RunPass(t.program.browsing);
    } catch (const ProgramExit& end) {
      return end.status;
    }
    return -1;
  }
  bool Shown(std::string_view text) const {
    return t.platform.Screen().Text().find(text) != std::string::npos;
  }
  // The credits end with a plain screen; the saved filter tells that they ran.
  bool LeftThroughTheCredits() const { return t.dir.Exists("quelt.flt"); }

  test::TestProgram t;
};

TEST_F(ListFault, RemovedBetweenPassesEndsThroughTheCantFindScreen) {
  FirstPass();
  std::filesystem::remove(t.dir / "plimsol.lst");
  t.platform.Type("x");                  // the "Can't find" screen's key
  t.platform.Type("x");                  // the credits' key
  EXPECT_EQ(SecondPass(""), 1);          // a run that lost its list failed
  EXPECT_TRUE(t.platform.ScriptDone());  // both keys taken: the screen and the credits waited
  EXPECT_TRUE(LeftThroughTheCredits());
}

TEST_F(ListFault, ReplacedBetweenPassesIsReadAfresh) {
  FirstPass();
  test::WriteList(t, {"Another preamble"}, {test::Board("Second Board")});
  t.platform.Type("\r");  // reads on past the entry shown
  try {
    RunPass(t.program.browsing);
  } catch (const ScriptExhausted&) {
    // the end screen waits for a key that the script does not give
  }
  EXPECT_EQ(t.program.browser.numbers_read, 1);
  EXPECT_TRUE(Shown("End of List reached"));
}

// The entry line cut in the middle is no entry: the end screen counts no board and says
// that the list ends without its marker.
TEST_F(ListFault, CutShortBetweenPassesEndsAtTheEndOfTheFile) {
  FirstPass();
  const std::string whole = test::ListText({"A preamble line"}, {test::Board("First Board")});
  t.dir.Write("plimsol.lst", whole.substr(0, whole.find("First Board") + 40));
  t.platform.Type("x");  // a key that does nothing there
  EXPECT_THROW(RunPass(t.program.browsing), ScriptExhausted);
  EXPECT_TRUE(Shown("There were 0 modem numbers read"));
  EXPECT_TRUE(Shown("The list ends without its \"  BBS TYPE\" line"));
}

TEST(ListFaults, ADirectoryAsTheListIsNotFound) {
  test::TestProgram t;
  std::filesystem::create_directory(t.dir / "plimsol.lst");
  t.platform.Type("xx");  // the "Can't find" screen's key, then the credits'
  EXPECT_EQ(test::RunWhole(t.platform, t.dir, {}), 1);
  EXPECT_TRUE(t.platform.ScriptDone());
}

// Bytes of every value, lines of every length, no preamble end and no entry: the preamble
// is paged to the end of the file, the bottom rows say it is no list, and the program leaves
// through the credits as a failed run.
TEST(ListFaults, BinaryFileAsTheListEndsThroughTheCredits) {
  test::TestProgram t;
  std::string bytes;
  unsigned state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 23);
  }
  t.dir.Write("plimsol.lst", bytes);
  t.platform.Type(std::string(400, '\r'));
  EXPECT_EQ(test::RunWhole(t.platform, t.dir, {}), 1);
  EXPECT_TRUE(t.dir.Exists("quelt.flt"));  // saved by the credits on the way out
  EXPECT_FALSE(t.platform.ScriptDone());   // the pages took their keys, not all of them
}

}  // namespace
}  // namespace quelt
