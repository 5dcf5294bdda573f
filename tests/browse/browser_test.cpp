#include "browse/browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "core/program_exit.h"
#include "export/tag_set.h"
#include "filter/filter_verdict.h"
#include "list/entry_scan.h"
#include "list/list_file.h"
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
  EXPECT_EQ(p.browser.search_mode, SearchMode::None);
  EXPECT_EQ(p.browser.numbers_passed, 3);
}

TEST_F(BrowserTest, EscapeBetweenListLinesStopsASearch) {
  test::WriteList(t, {}, {{"Alpha"}, {"Bravo"}, {"Charlie"}});
  p.browser.search_mode = SearchMode::TextSearch;
  p.browser.search_text = "ZZZ";
  p.input.typeahead.push_back(key::Char(key::kEscape));  // typed while the list is scanned
  RunUntilTheScriptEnds();
  EXPECT_EQ(p.browser.search_mode, SearchMode::None);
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

// The sample list's boards, after a preamble of its "(Leading" line alone (no page waits).
std::string SampleEntries() {
  std::ifstream in(std::string(QUELT_SOURCE_DIR) + "/examples/plimsol.lst", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t leading = text.find("\n(Leading");
  EXPECT_NE(leading, std::string::npos);
  return text.substr(leading + 1);
}

// A filter that keeps some of the sample's boards: long distance and toll free left out.
void SampleFilter(Program& p) {
  p.filter.avoid_classes[3] = 1;
  p.filter.avoid_classes[4] = 1;
}

int PassingBoards(const test::TestProgram& t) {
  LineReader list;
  EXPECT_TRUE(list.Open(t.dir / "plimsol.lst"));
  while (!list.NextLine()->starts_with("(Leading")) {
  }
  const FilterPlan plan(t.program.filter, t.program.tables, t.program.geo);
  EntryWalk walk(list, t.program.geo);
  int passing = 0;
  while (const std::optional<EntryWalk::Step> step = walk.Next())
    passing += plan.Passes(step->entry);
  return passing;
}

std::vector<std::string> TagFileLines(const test::TestProgram& t) {
  std::istringstream in(t.dir.Read("quelt.fon"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class GoingBack : public BrowserTest {
 protected:
  GoingBack() {
    test::WriteList(t, {}, {});
    t.dir.Write("plimsol.lst", SampleEntries());
    SampleFilter(p);
    boards = PassingBoards(t);
  }
  int boards = 0;
};

TEST_F(GoingBack, UpAndPgUpShowTheBoardsInReverseOrder) {
  ASSERT_GT(boards, 3);
  // Forward: every board tagged on the way to the end screen.
  test::TestProgram forward;
  forward.program.settings.switch_seen = true;
  test::WriteList(forward, {}, {});
  forward.dir.Write("plimsol.lst", SampleEntries());
  SampleFilter(forward.program);
  for (int i = 0; i < boards; ++i) forward.platform.Type(".\r");
  EXPECT_THROW(RunBrowser(forward.program), ScriptExhausted);
  ASSERT_EQ(forward.Row(1).substr(0, 19), "End of List reached");
  // To the last board untagged, then back to the first tagging each, then forward to the end.
  for (int i = 1; i < boards; ++i) t.platform.Type("\r");
  for (int i = 0; i < boards; ++i)
    t.platform.Type(".").Press(key::Extended(i % 2 == 0 ? key::Scan::Up : key::Scan::PgUp));
  for (int i = 0; i < boards; ++i) t.platform.Type("\r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(3), forward.Row(3));  // the counts of the end screen
  std::vector<std::string> back = TagFileLines(t);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, TagFileLines(forward));
  EXPECT_EQ(back.size(), static_cast<std::size_t>(boards));
  for (int n = 1; n <= p.browser.numbers_read; ++n)
    EXPECT_EQ(IsTagged(p.tags, n), IsTagged(forward.program.tags, n)) << n;
}

TEST_F(BrowserTest, HomeShowsTheFirstBoardAndUpThereDoesNothing) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Zebra"}});
  t.platform.Type("\r\r").Press(key::Extended(key::Scan::Home));
  t.platform.Press(key::Extended(key::Scan::Up)).Press(key::Extended(key::Scan::PgUp));
  RunUntilTheScriptEnds();
  EXPECT_TRUE(t.platform.ScriptDone());
  EXPECT_EQ(t.Row(2).substr(20, 6), "Abacus");
  EXPECT_EQ(p.browser.numbers_read, 1);
}

TEST_F(BrowserTest, UpWhileTypingIsNoCommand) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Zebra"}});
  t.platform.Type("\rk").Press(key::Extended(key::Scan::Up));
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 7), "Kestrel");
  EXPECT_EQ(t.Row(24).substr(0, 2), "k ");  // still typed, not taken as a command
}

}  // namespace
}  // namespace quelt
