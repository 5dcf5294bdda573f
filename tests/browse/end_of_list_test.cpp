/*
 * Runs the whole browser over small lists and checks the screen it shows after the last board.
 * Keys and clicks are queued first; RunBrowser takes them until a wait finds none left, which
 * throws ScriptExhausted and leaves the last screen to be read back. ProgramExit instead means the
 * user quit. Rows and columns count from 1, so click positions can be read off the prompt's text.
 */
#include "browse/end_of_list.h"

#include <gtest/gtest.h>

#include "browse/browser.h"
#include "core/program_exit.h"
#include "list_fixture.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

using test::Board;

// Two boards of which one passes; two Enters reach the end screen.
class EndOfListTest : public testing::Test {
 protected:
  EndOfListTest() {
    test::WriteList(t, {},
                    {Board("Abacus"), Board("Kestrel", "303-555-0100", "5", "", "A VUA P B")});
    program.filter.avoid_computer_types[0] = 1;  // Apple
    // One Enter leaves Abacus; Kestrel, whose codes begin with "A", is filtered out and takes no
    // key.
    t.platform.Type("\r");
    program.settings.switch_seen = true;  // the credits then end without a key
  }
  void Run() { EXPECT_THROW(RunBrowser(program.browsing), ScriptExhausted); }
  bool OnEndScreen() const { return t.Row(1).substr(0, 19) == "End of List reached"; }
  test::TestProgram t;
  Program& program = t.program;
};

TEST_F(EndOfListTest, ShowsBothCountsAndThePrompt) {
  Run();
  ASSERT_TRUE(OnEndScreen());
  EXPECT_EQ(t.Row(2), std::string(80, ' '));
  EXPECT_EQ(t.Row(3).substr(0, 62),
            "There were 2 modem numbers read, of which 1 passed the filter.");
  EXPECT_EQ(t.Row(7).substr(0, 58), "Press ! to change filter, Spacebar to restart, ESC to quit");
  EXPECT_EQ(t.Row(9).substr(0, 40), "        (use mouse to point/clink above)");
  EXPECT_EQ(t.ColourAt(7, 1), Colour::Dos(4, 7));
  // Column 7 is the "!", 27 to 34 "Spacebar" and 48 to 50 "ESC".
  EXPECT_EQ(t.ColourAt(7, 7), Colour::Dos(0, 7));
  EXPECT_EQ(t.ColourAt(7, 27), Colour::Dos(0, 7));
  EXPECT_EQ(t.ColourAt(7, 35), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(7, 48), Colour::Dos(0, 7));
  EXPECT_EQ(t.ColourAt(9, 9), Colour::Dos(3, 0));
}

TEST_F(EndOfListTest, SpaceEnterOrAClickOnSpacebarStartsANewPass) {
  for (int way = 0; way < 3; ++way) {
    test::TestProgram fresh;
    test::WriteList(fresh, {}, {Board("Abacus")});
    fresh.platform.Type("\r");
    if (way == 0) fresh.platform.Type(" ");
    if (way == 1) fresh.platform.Type("\r");
    if (way == 2) fresh.platform.Click(7, 30);
    EXPECT_THROW(RunBrowser(fresh.program.browsing), ScriptExhausted);
    EXPECT_EQ(fresh.Row(2).substr(20, 6), "Abacus") << "way " << way;
    // The one board has been read twice by now; 1 rather than 2 shows that a new pass counts
    // afresh.
    EXPECT_EQ(fresh.program.browser.numbers_read, 1);
  }
}

TEST_F(EndOfListTest, EscapeOrAClickOnEscLeaves) {
  t.platform.Press(Key::Of(key::kEscape));
  EXPECT_THROW(RunBrowser(program.browsing), ProgramExit);
  test::TestProgram other;
  test::WriteList(other, {}, {Board("Abacus")});
  other.program.settings.switch_seen = true;
  other.platform.Type("\r").Click(7, 49);
  EXPECT_THROW(RunBrowser(other.program.browsing), ProgramExit);
}

TEST_F(EndOfListTest, OtherKeysAndClicksDoNothing) {
  // The second click is one row too low and the third lands on "filter", between the live words.
  t.platform.Type("x").Click(7, 30, 3).Click(8, 30).Click(7, 20);
  Run();
  EXPECT_TRUE(OnEndScreen());
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST_F(EndOfListTest, TheFilterEditorReturnsToTheEndScreenWithTheOldCounts) {
  // The click on "!" opens the editor and Escape closes it. Had Escape reached the end screen, Run
  // would meet ProgramExit and fail.
  t.platform.Click(7, 7).Press(Key::Of(key::kEscape));
  Run();
  EXPECT_TRUE(t.platform.ScriptDone());
  ASSERT_TRUE(OnEndScreen());
  EXPECT_EQ(t.Row(3).substr(0, 44), "There were 2 modem numbers read, of which 1 ");
}

// The boards have empty continuation lines, on which a text search does not stop, so no match ends
// the search before the list does.
TEST_F(EndOfListTest, TheEndScreenEndsSearchesAndTheTagAllPass) {
  program.browser.search.ArmTextSearch();
  program.tags.BeginTagAll();
  Run();
  EXPECT_EQ(program.browser.search.mode(), SearchMode::None);
  EXPECT_FALSE(program.tags.TagAllRunning());
}

TEST(EndOfListCounts, TheReadCountCountsEveryBoard) {
  test::TestProgram t;
  // Boards alike in name and number are still counted one by one.
  std::vector<Board> boards(1500, Board("Same Board", "303-555-0100", "5", "", "A VUA P B"));
  test::WriteList(t, {}, boards);
  t.program.filter.avoid_computer_types[0] = 1;  // none passes, so the pass runs through
  EXPECT_THROW(RunBrowser(t.program.browsing), ScriptExhausted);
  EXPECT_EQ(t.Row(3).substr(0, 65),
            "There were 1500 modem numbers read, of which 0 passed the filter.");
}

}  // namespace
}  // namespace quelt
