#include "browse/browser.h"

#include <gtest/gtest.h>

#include "core/program_exit.h"
#include "list_fixture.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

using test::Board;

std::vector<std::string> Lines(int count, int marker_at = 0) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(i == marker_at ? "!! hidden from here" : "line " + std::to_string(i));
  return lines;
}

const std::vector<Board> kTwoBoards = {{"Abacus w/Ed"}, {"Zebra Stripes"}};

class BrowserTest : public testing::Test {
 protected:
  BrowserTest() { p.settings.switch_seen = true; }  // the credits then end without a key
  void RunUntilTheScriptEnds() { EXPECT_THROW(RunBrowser(p), ScriptExhausted); }
  test::TestProgram t;
  Program& p = t.program;
};

TEST_F(BrowserTest, FirstPreamblePageShowsTwentyTwoLinesFromRow2) {
  test::WriteList(t, Lines(29), kTwoBoards);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(1), std::string(80, ' '));
  EXPECT_EQ(t.Row(2).substr(0, 7), "line 1 ");
  EXPECT_EQ(t.Row(23).substr(0, 8), "line 22 ");
  EXPECT_EQ(t.Row(24), std::string(80, ' '));
  EXPECT_EQ(t.Row(25).substr(0, 11), "List date: ");
  EXPECT_EQ(t.Row(25).substr(59, 19), "Reader version: 7.7");
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(15, 1));
}

TEST_F(BrowserTest, LaterPagesShowTwentyThreeLinesFromRow1) {
  test::WriteList(t, Lines(49), kTwoBoards);
  t.platform.Type(" ");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(1).substr(0, 8), "line 23 ");
  EXPECT_EQ(t.Row(23).substr(0, 8), "line 45 ");
  EXPECT_EQ(t.Row(24), std::string(80, ' '));
}

TEST_F(BrowserTest, TheLeadingLineEndsThePreambleWithoutAFurtherWait) {
  test::WriteList(t, Lines(29), kTwoBoards);
  t.platform.Type(" ");
  RunUntilTheScriptEnds();
  EXPECT_TRUE(t.platform.ScriptDone());
  EXPECT_EQ(t.Row(1).substr(0, 16), "   1 Abacus w/Ed");
  EXPECT_TRUE(p.browser.preamble_done);
}

TEST_F(BrowserTest, HiddenPreambleLinesStillBringWaitsEvery24Lines) {
  test::WriteList(t, Lines(59, 5), kTwoBoards);
  t.platform.Type(" ");
  RunUntilTheScriptEnds();  // at the wait of line 47
  EXPECT_EQ(t.Row(5).substr(0, 7), "line 4 ");
  EXPECT_EQ(t.Row(6), std::string(80, ' '));
  EXPECT_EQ(p.browser.line_row, 24);
}

TEST_F(BrowserTest, AfterTheHiddenWaitsTheEntriesBegin) {
  test::WriteList(t, Lines(59, 5), kTwoBoards);
  t.platform.Type("  ");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(1).substr(0, 16), "   1 Abacus w/Ed");
}

TEST_F(BrowserTest, EscapeAtAPreambleWaitLeaves) {
  test::WriteList(t, Lines(29), kTwoBoards);
  t.platform.Press(key::Char(key::kEscape));
  EXPECT_THROW(RunBrowser(p), ProgramExit);
}

TEST_F(BrowserTest, ARestartSkipsThePreambleAndCountsFromOne) {
  test::WriteList(t, Lines(3), kTwoBoards);
  t.platform.Type("\r0");
  RunUntilTheScriptEnds();
  EXPECT_EQ(p.browser.numbers_read, 1);
  EXPECT_EQ(t.Row(1).substr(0, 16), "   1 Abacus w/Ed");
}

TEST_F(BrowserTest, LinesThatAreNoEntriesAndBadPhonesAreNotCounted) {
  test::WriteList(t, {}, {{"Bad Phone", "555.0142"}, {"Good One"}});
  RunUntilTheScriptEnds();
  EXPECT_EQ(p.browser.numbers_read, 1);
  EXPECT_EQ(t.Row(1).substr(0, 13), "   1 Good One");
}

TEST_F(BrowserTest, AnEntryShownTwiceCountsOnceAsPassed) {
  test::WriteList(t, {}, kTwoBoards);
  t.platform.Type("&&&");
  RunUntilTheScriptEnds();
  EXPECT_EQ(p.browser.numbers_passed, 1);
  EXPECT_EQ(t.Row(5).substr(0, 33), "COMPUTER TYPE:      IBM/Clone (1)");
}

TEST_F(BrowserTest, EndOfFileBeforeTheEndMarkerLeaves) {
  test::WriteList(t, {}, {});
  t.dir.Write("plimsol.lst", "(Leading\r\n" + test::EntryLine({"Last"}) + "\r\n");
  EXPECT_THROW(RunBrowser(p), ProgramExit);
}

TEST_F(BrowserTest, WithoutTheKeeperAndOutsideArea303FlagIBecomesEnemyList) {
  p.settings.compiler_is_keeper = false;
  p.geo.home_area = "719";
  test::WriteList(t, {"no keeper named here"},
                  {{"Affiliate", "303-555-0100", "5", "", "I VUA P B", false, "", 'I'}});
  RunUntilTheScriptEnds();
  EXPECT_FALSE(p.settings.house_style);
  EXPECT_EQ(t.Row(12).substr(0, 10), "ENEMY LIST");
  EXPECT_EQ(t.Row(24).substr(55, 2), ") ");
}

TEST_F(BrowserTest, APreambleNamingTheKeeperKeepsTheHouseStyle) {
  p.settings.compiler_is_keeper = false;
  p.geo.home_area = "719";
  test::WriteList(t, {"one of Plimsol's lists"},
                  {{"Affiliate", "303-555-0100", "5", "", "I VUA P B", false, "", 'I'}});
  RunUntilTheScriptEnds();
  EXPECT_TRUE(p.settings.house_style);
  EXPECT_EQ(t.Row(12).substr(0, 34), "IBECC-Affiliate! Yikes! Nyuk Nyuk!");
}

TEST_F(BrowserTest, HomeArea303KeepsTheHouseStyleWhateverTheListSays) {
  p.settings.compiler_is_keeper = false;
  p.geo.home_area = "303";
  test::WriteList(t, {}, kTwoBoards);
  RunUntilTheScriptEnds();
  EXPECT_TRUE(p.settings.house_style);
}

TEST_F(BrowserTest, TextSearchStopsAtTheFirstContinuationHoldingTheText) {
  test::WriteList(t, {},
                  {{"Alpha", "303-555-0100", "5", "", "I VUA P B", false, "nothing"},
                   {"Bravo MODEM"},
                   {"Charlie", "303-555-0100", "5", "", "I VUA P B", false, "The Modem Zone"},
                   {"Delta", "303-555-0100", "5", "", "I VUA P B", false, "modems"}});
  t.platform.Type(",modem\r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 7), "Charlie");
  EXPECT_EQ(p.browser.search_mode, 0);
  EXPECT_EQ(p.browser.numbers_passed, 3);
}

TEST_F(BrowserTest, EscapeBetweenListLinesStopsASearch) {
  test::WriteList(t, {}, {{"Alpha"}, {"Bravo"}, {"Charlie"}});
  p.browser.search_mode = 2;
  p.browser.search_text = "ZZZ";
  p.typeahead.push_back(key::Char(key::kEscape));  // typed while the list is scanned
  RunUntilTheScriptEnds();
  EXPECT_EQ(p.browser.search_mode, 0);
  EXPECT_EQ(t.Row(2).substr(20, 5), "Alpha");
}

TEST_F(BrowserTest, NameJumpGoesForwardToTheFirstNameNotBelowTheTarget) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Mad Hatter"}, {"Zebra"}});
  t.platform.Type("l\r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 10), "Mad Hatter");
  EXPECT_EQ(p.browser.numbers_read, 3);
}

TEST_F(BrowserTest, AClickedLetterBehindTheShownEntryRestartsTheJump) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Mad Hatter"}, {"Zebra"}});
  t.platform.Type("zebra\r").Click(24, 19);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 10), "Mad Hatter");
  EXPECT_EQ(p.browser.numbers_read, 3);
}

TEST_F(BrowserTest, JumpingToTheShownNameRestartsAndEndsThere) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Zebra"}});
  t.platform.Type("\rkestrel                     \r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 7), "Kestrel");
  EXPECT_EQ(p.browser.numbers_read, 2);
}

TEST_F(BrowserTest, TheLetterLineZeroRestartsAtTheFirstEntry) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}});
  t.platform.Type("\r").Click(24, 6);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 6), "Abacus");
  EXPECT_EQ(p.browser.numbers_read, 1);
}

TEST_F(BrowserTest, OrderCheckStopsTheJumpOnAnOutOfOrderPair) {
  test::WriteList(t, {}, {{"Abacus"}, {"Zulu"}, {"Bravo"}, {"Charlie"}, {"Yankee"}});
  t.platform.Type("|zz\r");
  RunUntilTheScriptEnds();  // waits at the pair Zulu, Bravo
  EXPECT_EQ(t.Row(25).substr(0, 11), "ZULU : BRAV");
}

}  // namespace
}  // namespace quelt
