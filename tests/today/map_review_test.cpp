/*
 * Drives the review of proposed pairs on a headless console. Keys and clicks are queued before
 * RunMapReview starts; it works through them, changes the accepted flags of the pairs in place,
 * and answers whether to write or leave. The tests then read those flags and the screen it left
 * behind. The last test needs no screen and checks the tab-separated line of a pair.
 */
#include "today/map_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_fixture.h"
#include "support/today_boards.h"

namespace quelt {
namespace {

using test::ConsoleFixture;

// Pairs count today's boards across both files: 0 and 1 are the Telnet and SSH entries of the
// first file, 2 is the only board of the second. The helper below relies on this order.
TodayBoards TwoFiles() {
  TodayBoards today;
  TodayDirectory first;
  first.file_name = "syncterm.lst";
  first.date = "2027-01-03";
  first.boards = {
      test::TodayBoardOf{"Castle Rock BBS (1)", "castle.example.org", 2323, Carrier::Telnet},
      test::TodayBoardOf{"Castle Rock BBS (SSH)", "castle.example.org", 22, Carrier::Ssh}};
  TodayDirectory second;
  second.file_name = "today.csv";
  second.format = TodayFormat::Csv;
  // The name holds a tab, an e acute and a snowman, to show what the screen and the piped line
  // each make of them.
  second.boards = {test::TodayBoardOf{"Pit\tStop Caf\xc3\xa9 \xe2\x98\x83", "pit.example.org", 23,
                                      Carrier::Telnet, "Al", "Denver, CO"}};
  today.Add(std::move(first));
  today.Add(std::move(second));
  return today;
}

// Pairs at even positions are sure, name board 0 and have board 1 as SSH sibling; those at odd
// positions are maybes for board 2. As only sure pairs start accepted, Pairs(30) begins with 15
// accepted.
std::vector<MapPair> Pairs(std::size_t count) {
  std::vector<MapPair> pairs;
  for (std::size_t i = 0; i < count; ++i) {
    const bool sure = i % 2 == 0;
    const std::string number = "303-555-" + std::to_string(1000 + i);
    const std::string name = "Board " + std::to_string(i);
    const Judgement judged{sure ? Verdict::Sure : Verdict::Maybe,
                           {sure ? NameRelation::Same : NameRelation::Near, {}, {}, 0}};
    // The number and name are locals of this round, while the pair is read long after it; the pool
    // of kept texts is what the pair gets to store them in.
    MapPair& pair = pairs.emplace_back(
        test::KeptTexts(), ListBoard{number, name, "Bob", "303", false}, sure ? 0u : 2u, judged);
    if (sure) pair.ssh_sibling = 1;
  }
  return pairs;
}

struct ReviewFixture : ConsoleFixture {
  TodayBoards today = TwoFiles();
  std::size_t asked_lines = 0;
  // Stands in for the count of lines to be written, which the closing question shows. It starts
  // from zero on each call, so asked_lines holds the count of the latest question.
  ReviewContext context{today, "plimsol.lst", [this](const std::vector<MapPair>& pairs) {
                          asked_lines = 0;
                          for (const MapPair& pair : pairs) asked_lines += pair.accepted;
                          return asked_lines;
                        }};

  std::vector<bool> Accepted(const std::vector<MapPair>& pairs) const {
    std::vector<bool> accepted;
    for (const MapPair& pair : pairs) accepted.push_back(pair.accepted);
    return accepted;
  }
};

TEST(MapReview, ShowsThePairsAndTheChosenOneWhole) {
  ReviewFixture t;
  std::vector<MapPair> pairs = Pairs(2);
  // Escape brings up the question whether to write, and "n" answers it by leaving. Both are
  // needed, or the review would still wait for input.
  t.platform.Press(Key::Of(key::kEscape)).Type("n");
  EXPECT_EQ(RunMapReview(t.console, pairs, t.context), ReviewEnd::Leave);
  EXPECT_NE(t.Row(1).find("Today's boards for plimsol.lst"), std::string::npos);
  // Rows and columns of the screen count from 1 but substr from 0, so the verdict at offset 73
  // stands in column 74.
  EXPECT_EQ(t.Row(3).substr(0, 57), "[x] 303-555-1000 Board 0                  Castle Rock BBS");
  EXPECT_EQ(t.Row(3).substr(73, 4), "sure");
  EXPECT_EQ(t.Row(2).substr(73), "Verdict");
  EXPECT_EQ(t.Row(4).substr(0, 4), "[ ] ");
  // Today's UTF-8 in the screen's CP437 ("\x82" is e acute; a snowman it lacks), a tab as a blank.
  EXPECT_EQ(t.platform.Screen().At(4, 55).ch, 0x82);
  // The row is read back as UTF-8, where the e acute takes two bytes: 17 bytes here are 16
  // columns.
  EXPECT_EQ(t.Row(4).substr(42, 17), "Pit Stop Caf\xc3\xa9 ? ");
  EXPECT_EQ(t.Row(17),
            test::Padded("List:    Board 0  303-555-1000  sysop Bob  area 303 (Colorado)"));
  EXPECT_EQ(t.Row(18),
            test::Padded("Today:   Castle Rock BBS (1)  castle.example.org:2323 telnet"));
  EXPECT_EQ(t.Row(19), test::Padded("         from syncterm.lst"));
  EXPECT_EQ(t.Row(20), test::Padded("Beside:  castle.example.org:22 ssh"));
  EXPECT_EQ(t.Row(21),
            test::Padded("Verdict: sure: same name; its SSH entry castle.example.org:22 beside"));
  EXPECT_EQ(t.Row(24), test::Padded("Write 1 line to quelt.tel (Y/N)?"));
  EXPECT_EQ(t.Row(25), test::Padded("2 pairs, 1 accepted; pair 1 of 2"));
  EXPECT_EQ(t.ColourAt(3, 1), Colour::Dos(1, 7));  // the chosen row
  EXPECT_EQ(t.ColourAt(4, 1), Colour::Dos(15, 0));
}

// Starts with 15 accepted. Pairs 2, 30 and 14 are added and pair 1 is taken away, which makes 17
// at the first question. The second Escape returns to the review, where "a" accepts pair 1 again
// without dropping the maybes chosen by hand, so the second question counts 18. PgDn moves 13
// pairs here, from 1 to 14, and Up on the first pair does not wrap.
TEST(MapReview, KeysMoveAcceptAndReject) {
  ReviewFixture t;
  std::vector<MapPair> pairs = Pairs(30);
  t.platform.Press(Key::Extended(key::Scan::Down))
      .Type(" ")  // accepts pair 2 (a maybe)
      .Press(Key::Extended(key::Scan::End))
      .Type(" ")  // accepts pair 30
      .Press(Key::Extended(key::Scan::Home))
      .Type(" ")  // rejects pair 1
      .Press(Key::Extended(key::Scan::PgDn))
      .Type(" ")  // accepts pair 14, a maybe
      .Press(Key::Extended(key::Scan::PgUp))
      .Press(Key::Extended(key::Scan::Up))  // stays on pair 1
      .Press(Key::Of(key::kEscape))
      .Press(Key::Of(key::kEscape))  // back to the review
      .Type("a")                     // every sure pair again
      .Press(Key::Of(key::kEscape))
      .Type("Y");
  EXPECT_EQ(RunMapReview(t.console, pairs, t.context), ReviewEnd::Write);
  std::vector<bool> expected(30);
  for (std::size_t i = 0; i < 30; ++i) expected[i] = i % 2 == 0;
  expected[1] = expected[29] = expected[13] = true;
  EXPECT_EQ(t.Accepted(pairs), expected);
  EXPECT_EQ(t.asked_lines, 18u);
  EXPECT_EQ(t.Row(25), test::Padded("30 pairs, 18 accepted; pair 1 of 30"));
}

// Pairs begin on row 3, so row 4 is pair 2. Row 24 holds the key labels until Escape is clicked
// and the question afterwards. Its "N" is in column 31 only with "3 lines"; "1 line" would move it
// one to the left. Leaving does not undo the accepted flags.
TEST(MapReview, ClicksChooseToggleAndStandForTheKeys) {
  ReviewFixture t;
  std::vector<MapPair> pairs = Pairs(3);
  t.platform
      .Click(4, 20)    // chooses pair 2
      .Click(4, 20)    // the chosen row: accepts it
      .Click(5, 2)     // the mark of pair 3: chooses and rejects it
      .Click(24, 3)    // " Space ": accepts it again
      .Click(24, 55)   // " Esc "
      .Click(24, 31);  // the "N" of "Write 3 lines to quelt.tel (Y/N)? "
  EXPECT_EQ(RunMapReview(t.console, pairs, t.context), ReviewEnd::Leave);
  EXPECT_EQ(t.Accepted(pairs), (std::vector<bool>{true, true, true}));
}

TEST(MapReview, PipedLinesAreTabSeparatedWithCleanFields) {
  const TodayBoards today = TwoFiles();
  const std::vector<MapPair> pairs = Pairs(2);
  EXPECT_EQ(PairLine(pairs[0], today),
            "303-555-1000\tBoard 0\tCastle Rock BBS (1)\tcastle.example.org\t2323\ttelnet\tsure\t"
            "same name; its SSH entry castle.example.org:22 beside");
  // The tab in today's name becomes a blank, as it would otherwise begin a new field. The snowman
  // stays, because this line is UTF-8 and not bound to the screen's characters.
  EXPECT_EQ(PairLine(pairs[1], today),
            "303-555-1001\tBoard 1\tPit Stop Caf\xc3\xa9 "
            "\xe2\x98\x83\tpit.example.org\t23\ttelnet\tmaybe\tnear name");
}

}  // namespace
}  // namespace quelt
