#include "browse/browser.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "export/tag_set.h"
#include "filter/filter_verdict.h"
#include "list/entry_scan.h"
#include "list/list_file.h"
#include "list_fixture.h"
#include "platform/key_codes.h"
#include "support/test_program.h"

namespace quelt {
namespace {

using test::Board;

// Lines are numbered from 1, so the default marker_at of 0 matches none of them and leaves the
// whole preamble visible.
std::vector<std::string> Lines(int count, int marker_at = 0) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(i == marker_at ? "!! hidden from here" : "line " + std::to_string(i));
  return lines;
}

const std::vector<Board> kTwoBoards = {{"Abacus w/Ed"}, {"Zebra Stripes"}};

class BrowserTest : public testing::Test {
 protected:
  BrowserTest() { program.settings.switch_seen = true; }  // the credits then end without a key
  void RunUntilTheScriptEnds() { EXPECT_THROW(RunBrowser(program.browsing), ScriptExhausted); }
  test::TestProgram t;
  Program& program = t.program;
};

// With no key queued the run stops at the first page wait. Rows and columns passed to Row and
// ColourAt count from 1, but substr counts from 0, so substr(59, 19) starts at column 60.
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
  EXPECT_TRUE(program.browser.preamble_done);
}

TEST_F(BrowserTest, HiddenPreambleLinesStillBringWaitsEvery24Lines) {
  test::WriteList(t, Lines(59, 5), kTwoBoards);
  t.platform.Type(" ");
  RunUntilTheScriptEnds();  // at the wait of line 47
  EXPECT_EQ(t.Row(5).substr(0, 7), "line 4 ");
  EXPECT_EQ(t.Row(6), std::string(80, ' '));
  EXPECT_EQ(program.browser.line_row, 24);
}

TEST_F(BrowserTest, AfterTheHiddenWaitsTheEntriesBegin) {
  test::WriteList(t, Lines(59, 5), kTwoBoards);
  t.platform.Type("  ");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(1).substr(0, 16), "   1 Abacus w/Ed");
}

TEST_F(BrowserTest, EscapeAtAPreambleWaitLeaves) {
  test::WriteList(t, Lines(29), kTwoBoards);
  t.platform.Press(Key::Of(key::kEscape));
  EXPECT_THROW(RunBrowser(program.browsing), ProgramExit);
}

TEST_F(BrowserTest, ARestartSkipsThePreambleAndCountsFromOne) {
  test::WriteList(t, Lines(3), kTwoBoards);
  t.platform.Type("\r0");
  RunUntilTheScriptEnds();
  EXPECT_EQ(program.browser.numbers_read, 1);
  EXPECT_EQ(t.Row(1).substr(0, 16), "   1 Abacus w/Ed");
}

TEST_F(BrowserTest, LinesThatAreNoEntriesAndBadPhonesAreNotCounted) {
  test::WriteList(t, {}, {{"Bad Phone", "555.0142"}, {"Good One"}});
  RunUntilTheScriptEnds();
  EXPECT_EQ(program.browser.numbers_read, 1);
  EXPECT_EQ(t.Row(1).substr(0, 13), "   1 Good One");
}

TEST_F(BrowserTest, AnEntryShownTwiceCountsOnceAsPassed) {
  test::WriteList(t, {}, kTwoBoards);
  t.platform.Type("&&&");
  RunUntilTheScriptEnds();
  EXPECT_EQ(program.browser.numbers_passed, 1);
  EXPECT_EQ(t.Row(5).substr(0, 33), "COMPUTER TYPE:      IBM/Clone (1)");
}

// Files that are no list: the bottom rows say so until a key, then the credits, status 1.
struct NoListCase {
  const char* name;
  // Empty means no list was named on the command line, and the program then opens plimsol.lst.
  std::vector<std::string> args;
  std::string file_name;  // the one file in the directory
  std::string text;
  std::string shown_name;  // as the notice names the list
};

TEST(BrowserNoList, AFileWithoutALeadingLineIsToldNoListAndFails) {
  const std::string entry = test::EntryLine({"Abacus"});
  // The second case holds a good entry and the end marker and is still refused: what makes a file
  // a list is a line with "(Leading" at its very start. One space before it, or a word cut to
  // "(Lead", is not enough. The notice gives the name as it is on the disk, so "March" is reported
  // as MARCH.LST.
  const NoListCase cases[] = {
      {"empty", {"empty"}, "empty.lst", "", "empty.lst"},
      {"another keeper's list",
       {},
       "plimsol.lst",
       "THE OTHER LIST\r\nBoards below\r\n" + entry + "\r\n\r\n  BBS TYPE codes\r\n",
       "plimsol.lst"},
      {"the word not at the start of its line",
       {},
       "plimsol.lst",
       " (Leading boards\r\n" + entry + "\r\n",
       "plimsol.lst"},
      {"cut inside the word, no line end", {}, "plimsol.lst", "A preamble\n(Lead", "plimsol.lst"},
      {"named in another case on the disk", {"March"}, "MARCH.LST", "words\n", "MARCH.LST"},
      {"in a directory", {"lists/march"}, "lists/march.lst", "words\n", "lists/march.lst"},
  };
  const Key f1 = Key::Extended(key::Scan::F1);
  for (const NoListCase& c : cases) {
    // The notice has to accept an extended key as well as a plain character, and take either as
    // one press. Every pair gets its own program and directory, so no quelt.flt is left over from
    // the pair before.
    for (const Key first_key : {Key::Of('x'), f1}) {
      test::TestProgram t;
      // For a name without a directory the parent is t.dir itself, and the call then changes
      // nothing.
      std::filesystem::create_directories((t.dir / c.file_name).parent_path());
      t.dir.Write(c.file_name, c.text);
      // No key is queued yet, so this first run stops at the notice, where the screen can be read.
      EXPECT_THROW(test::RunWhole(t.platform, t.dir, c.args), ScriptExhausted) << c.name;
      std::string notice = c.shown_name +
                           " has no line beginning \"(Leading\": it is not a list quelt can read "
                           "-- see the README -- press a key";
      // Two rows of 80 columns: the padding makes the comparison cover both rows whole, so old
      // text left behind the notice would fail.
      notice.resize(160, ' ');  // on row 24, and on row 25 where it runs on
      EXPECT_EQ(t.Row(24) + t.Row(25), notice) << c.name;
      EXPECT_EQ(t.ColourAt(24, 1), Colour::Dos(14, 0)) << c.name;
      // A key (or F1) goes on to the credits, whose key ends the run as failed.
      t.platform.Press(first_key).Type("x");
      // This second run uses up two keys, one for the notice and one for the credits.
      EXPECT_EQ(test::RunWhole(t.platform, t.dir, c.args), 1) << c.name;
      EXPECT_TRUE(t.platform.ScriptDone()) << c.name;
      EXPECT_TRUE(t.dir.Exists("quelt.flt")) << c.name;  // saved by the credits
    }
  }
}

// Lists that end before their "  BBS TYPE" line: every board to the end of the file is read
// and shown, then the end screen says how the list ended.
struct CutListCase {
  const char* name;
  std::string entries;             // from the line after "(Leading" to the end of the file
  // Can be shorter than the boards in entries, since a board the filter skips is read and counted
  // but gets no screen.
  std::vector<std::string> shown;  // the names on the detail screens, in order
  std::string counts;
  bool marker;  // the list has its end marker after all
};

// An inactive board is a valid entry that the filter's defaults skip, so it raises the count of
// boards read but not the count passed.
std::string Entry(std::string_view name, bool inactive = false) {
  test::Board board{std::string(name)};
  board.inactive = inactive;
  return test::EntryLine(board);
}

TEST(BrowserCutList, EveryBoardToTheEndOfTheFileThenTheEndScreen) {
  const std::string counts_2_2 = "There were 2 modem numbers read, of which 2 passed the filter.";
  const CutListCase cases[] = {
      {"last entry line without a line end",
       Entry("Abacus") + "\r\n" + Entry("Zebra"),
       {"Abacus", "Zebra"},
       counts_2_2,
       false},
      {"last entry line with its line end",
       Entry("Abacus") + "\r\n" + Entry("Zebra") + "\r\n",
       {"Abacus", "Zebra"},
       counts_2_2,
       false},
      {"bare line feeds",
       Entry("Abacus") + "\n" + Entry("Zebra") + "\n",
       {"Abacus", "Zebra"},
       counts_2_2,
       false},
      {"a continuation line last, without a line end",
       Entry("Abacus") + "\r\n about A\r\n" + Entry("Zebra") + "\r\n about Z",
       {"Abacus", "Zebra"},
       counts_2_2,
       false},
      {"blank lines after the last board",
       Entry("Abacus") + "\r\n\r\n\r\n",
       {"Abacus"},
       "There were 1 modem numbers read, of which 1 passed the filter.",
       false},
      {"an inactive board last, which the filter skips",
       Entry("Abacus") + "\r\n" + Entry("Zebra", true),
       {"Abacus"},
       "There were 2 modem numbers read, of which 1 passed the filter.",
       false},
      {"no board at all",
       "",
       {},
       "There were 0 modem numbers read, of which 0 passed the filter.",
       false},
      {"the marker after the last board",
       Entry("Abacus") + "\r\n" + Entry("Zebra") + "\r\n  BBS TYPE codes\r\n",
       {"Abacus", "Zebra"},
       counts_2_2,
       true},
  };
  for (const CutListCase& c : cases) {
    const std::string text = "A preamble line\r\n(Leading boards follow)\r\n" + c.entries;
    // The last board shown is the last of the file, with the bar waiting under it.
    if (!c.shown.empty()) {
      test::TestProgram last;
      last.dir.Write("plimsol.lst", text);
      // One Return fewer than there are boards: with Abacus and Zebra a single Return stops the
      // run on Zebra. Should the browser drop an unterminated last line, the end screen would be
      // here instead.
      for (std::size_t i = 1; i < c.shown.size(); ++i) last.platform.Type("\r");
      EXPECT_THROW(test::RunWhole(last.platform, last.dir, {}), ScriptExhausted) << c.name;
      // The name starts at column 21 of row 2, after its label.
      EXPECT_EQ(TrimRight(last.Row(2).substr(20)), c.shown.back()) << c.name;
    }
    test::TestProgram t;
    t.dir.Write("plimsol.lst", text);
    // Now one Return for every shown board, the last of which leads to the end screen. With no
    // board to show, the end screen comes up without a key.
    for (std::size_t i = 0; i < c.shown.size(); ++i) t.platform.Type("\r");
    EXPECT_THROW(test::RunWhole(t.platform, t.dir, {}), ScriptExhausted) << c.name;
    // The checks below make sense only on the end screen, so a wrong screen stops the test here.
    ASSERT_EQ(TrimRight(t.Row(1)), "End of List reached") << c.name;
    EXPECT_EQ(TrimRight(t.Row(3)), c.counts) << c.name;
    EXPECT_EQ(TrimRight(t.Row(5)),
              c.marker ? ""
                       : "The list ends without its \"  BBS TYPE\" line: it may have been cut "
                         "short.")
        << c.name;
    if (!c.marker) {
      EXPECT_EQ(t.ColourAt(5, 1), Colour::Dos(14, 0)) << c.name;
    }
    // The rows between the texts must be blank, which catches a line that has moved or a detail
    // screen not fully cleared.
    for (const int row : {2, 4, 6, 8}) EXPECT_EQ(TrimRight(t.Row(row)), "") << c.name << row;
    EXPECT_EQ(TrimRight(t.Row(7)), "Press ! to change filter, Spacebar to restart, ESC to quit")
        << c.name;
    EXPECT_EQ(TrimRight(t.Row(9)), "        (use mouse to point/clink above)") << c.name;
    // Escape leaves through the credits: the run did its job.
    t.platform.Press(Key::Of(key::kEscape)).Type("x");
    EXPECT_EQ(test::RunWhole(t.platform, t.dir, {}), 0) << c.name;
    EXPECT_TRUE(t.platform.ScriptDone()) << c.name;
  }
}

// From the end screen of a cut list, as after the marker: a tag-all pass over it reaches the
// end screen, the filter editor returns to it, a restart shows the first board, and the
// export that follows writes every tagged board, the last of the file too.
TEST(BrowserCutList, ATagAllPassThenARestartAndAnExport) {
  test::TestProgram t;
  t.dir.Write("plimsol.lst", "A preamble line\r\n(Leading boards follow)\r\n" + Entry("Abacus") +
                                 "\r\n" + Entry("Kestrel") + "\r\n" + Entry("Zebra"));
  const Key up = Key::Extended(key::Scan::Up);
  const Key down = Key::Extended(key::Scan::Down);
  t.platform.Type("*");                               // at Abacus: tag every board
  t.platform.Type("!").Press(Key::Of(key::kEscape));  // the filter editor, and back
  t.platform.Type(" ");                               // the end screen's restart
  t.platform.Type("#").Press(up).Press(down).Press(down).Press(down).Type("\r");  // CSV
  EXPECT_THROW(test::RunWhole(t.platform, t.dir, {}), ScriptExhausted);
  const std::string screen = t.platform.Screen().Text();
  EXPECT_NE(screen.find("3 boards written to quelt.csv"), std::string::npos) << screen;
  const std::string csv = t.dir.Read("quelt.csv");
  // Zebra matters most: its line has no line end, so it is the one a pass over a cut list could
  // lose.
  for (const char* name : {"Abacus", "Kestrel", "Zebra"})
    EXPECT_NE(csv.find(name), std::string::npos) << name << " not in " << csv;
  const std::string fon = t.dir.Read("quelt.fon");
  EXPECT_NE(fon.find("\"Zebra\""), std::string::npos) << fon;

  // The run above goes on past the end screen, so what that screen says can't be read afterwards.
  // This second program stops there, just after the filter editor returns to it.
  test::TestProgram u;
  u.dir.Write("plimsol.lst", t.dir.Read("plimsol.lst"));
  u.platform.Type("*!").Press(Key::Of(key::kEscape));
  EXPECT_THROW(test::RunWhole(u.platform, u.dir, {}), ScriptExhausted);
  EXPECT_EQ(TrimRight(u.Row(1)), "End of List reached");
  EXPECT_EQ(TrimRight(u.Row(3)), "There were 3 modem numbers read, of which 3 passed the filter.");
  EXPECT_EQ(u.Row(5).substr(0, 26), "The list ends without its ");
}

// Every pass settles the house style (SettleHouseStyle) from what its preamble said and the
// home area, and the screens show it: the preamble's mention of the keeper keeps the quips,
// another keeper's list turns them off and flag "i" into the enemy's name, home area 303 turns
// them on again while flag "i" stays the enemy; the list's date is looked up at every pass.
TEST_F(BrowserTest, EveryPassSettlesTheHouseStyleAndTheScreensShowIt) {
  program.settings.compiler_is_keeper = false;
  program.geo.home_area = "719";
  const Board affiliate{"Affiliate", "303-555-0100", "5", "", "I VUA P B", false, "", 'I'};
  test::WriteList(t, {"one of Plimsol's lists"}, {affiliate});
  t.platform.Type("00");  // the letter line's zero: a new pass
  RunPass(program.browsing);
  EXPECT_TRUE(program.browser.style.quips);
  EXPECT_EQ(t.Row(12).substr(0, 34), "IBECC-Affiliate! Yikes! Nyuk Nyuk!");

  test::WriteList(t, {"no keeper named here"}, {affiliate});
  RunPass(program.browsing);
  EXPECT_FALSE(program.browser.style.quips);
  EXPECT_EQ(t.Row(12).substr(0, 10), "ENEMY LIST");
  EXPECT_EQ(t.Row(24).substr(55, 2), ") ");

  program.geo.home_area = "303";  // as the filter editor's H leaves it
  std::tm noon{};
  noon.tm_year = 94;
  noon.tm_mon = 4;
  noon.tm_mday = 1;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const utimbuf times{std::mktime(&noon), std::mktime(&noon)};
  ASSERT_EQ(utime((t.dir / "plimsol.lst").c_str(), &times), 0);
  EXPECT_THROW(RunPass(program.browsing), ScriptExhausted);
  EXPECT_TRUE(program.browser.style.quips);
  EXPECT_EQ(t.Row(12).substr(0, 10), "ENEMY LIST");
  EXPECT_EQ(t.Row(24).substr(55, 11), " Nyuk Nyuk!");
  EXPECT_EQ(t.Row(25).substr(0, 19), "List date: 05-01-94");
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
  EXPECT_EQ(program.browser.search.mode(), SearchMode::None);
  EXPECT_EQ(program.browser.numbers_passed, 3);
}

TEST_F(BrowserTest, EscapeBetweenListLinesStopsASearch) {
  test::WriteList(t, {}, {{"Alpha"}, {"Bravo"}, {"Charlie"}});
  program.browser.search = Search(SearchMode::TextSearch, "ZZZ");
  program.console.input.typeahead.push_back(
      Key::Of(key::kEscape));  // typed while the list is scanned
  RunUntilTheScriptEnds();
  EXPECT_EQ(program.browser.search.mode(), SearchMode::None);
  EXPECT_EQ(t.Row(2).substr(20, 5), "Alpha");
}

TEST_F(BrowserTest, NameJumpGoesForwardToTheFirstNameNotBelowTheTarget) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Mad Hatter"}, {"Zebra"}});
  t.platform.Type("l\r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 10), "Mad Hatter");
  EXPECT_EQ(program.browser.numbers_read, 3);
}

TEST_F(BrowserTest, AClickedLetterBehindTheShownEntryRestartsTheJump) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Mad Hatter"}, {"Zebra"}});
  t.platform.Type("zebra\r").Click(24, 19);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 10), "Mad Hatter");
  EXPECT_EQ(program.browser.numbers_read, 3);
}

TEST_F(BrowserTest, JumpingToTheShownNameRestartsAndEndsThere) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Zebra"}});
  t.platform.Type("\rkestrel                     \r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 7), "Kestrel");
  EXPECT_EQ(program.browser.numbers_read, 2);
}

TEST_F(BrowserTest, TheLetterLineZeroRestartsAtTheFirstEntry) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}});
  t.platform.Type("\r").Click(24, 6);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 6), "Abacus");
  EXPECT_EQ(program.browser.numbers_read, 1);
}

TEST_F(BrowserTest, OrderCheckStopsTheJumpOnAnOutOfOrderPair) {
  test::WriteList(t, {}, {{"Abacus"}, {"Zulu"}, {"Bravo"}, {"Charlie"}, {"Yankee"}});
  // All five names sort below "zz", so without the order check the jump would run to the end of
  // the list.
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
  // Adding 1 steps over the line feed that was part of the search text, so the result begins with
  // "(Leading" itself.
  return text.substr(leading + 1);
}

// A filter that keeps some of the sample's boards: long distance and toll free left out.
void SampleFilter(Program& program) {
  program.filter.avoid_classes[2] = 1;
  program.filter.avoid_classes[3] = 1;
}

// Counts without the browser, as an independent figure for the key scripts. The filter must be set
// before the call, and the list must have a leading line, because the loop dereferences what
// NextLine returns. The walk then carries on from the line after it, with the same reader.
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

// The lines keep the order of the file, which is what the comparison of the two directions rests
// on.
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
    SampleFilter(program);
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
  EXPECT_THROW(RunBrowser(forward.program.browsing), ScriptExhausted);
  ASSERT_EQ(forward.Row(1).substr(0, 19), "End of List reached");
  // To the last board untagged, then back to the first tagging each, then forward to the end.
  for (int i = 1; i < boards; ++i) t.platform.Type("\r");
  for (int i = 0; i < boards; ++i)
    t.platform.Type(".").Press(Key::Extended(i % 2 == 0 ? key::Scan::Up : key::Scan::PgUp));
  for (int i = 0; i < boards; ++i) t.platform.Type("\r");
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(3), forward.Row(3));  // the counts of the end screen
  std::vector<std::string> back = TagFileLines(t);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, TagFileLines(forward));
  EXPECT_EQ(back.size(), static_cast<std::size_t>(boards));
  for (int n = 1; n <= program.browser.numbers_read; ++n)
    EXPECT_EQ(program.tags.IsTagged(n), forward.program.tags.IsTagged(n)) << n;
}

TEST_F(BrowserTest, HomeShowsTheFirstBoardAndUpThereDoesNothing) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Zebra"}});
  t.platform.Type("\r\r").Press(Key::Extended(key::Scan::Home));
  t.platform.Press(Key::Extended(key::Scan::Up)).Press(Key::Extended(key::Scan::PgUp));
  RunUntilTheScriptEnds();
  EXPECT_TRUE(t.platform.ScriptDone());
  EXPECT_EQ(t.Row(2).substr(20, 6), "Abacus");
  EXPECT_EQ(program.browser.numbers_read, 1);
}

TEST_F(BrowserTest, UpWhileTypingIsNoCommand) {
  test::WriteList(t, {}, {{"Abacus"}, {"Kestrel"}, {"Zebra"}});
  // The first Return shows Kestrel and "k" begins a name. Had Up been obeyed, Abacus would be on
  // the screen.
  t.platform.Type("\rk").Press(Key::Extended(key::Scan::Up));
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(2).substr(20, 7), "Kestrel");
  EXPECT_EQ(t.Row(24).substr(0, 2), "k ");  // still typed, not taken as a command
}

}  // namespace
}  // namespace quelt
