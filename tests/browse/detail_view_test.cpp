/*
 * Tests the full-screen view of one board, cell by cell, for both text and colour. Most tests
 * write a small list and run the real browser with no keys queued; it draws the first entry that
 * passes and throws ScriptExhausted when it asks for a command, leaving the view on the screen to
 * be read. Whatever the drawing depends on, such as the filter, the tags, the map or the log,
 * therefore has to be set before Show. The parameterised suites build on the same fixture, and
 * rows and columns count from 1 on a screen 80 wide.
 */
#include "browse/detail_view.h"

#include <gtest/gtest.h>

#include "browse/browser.h"
#include "list_fixture.h"
#include "support/case_name.h"
#include "support/tags_for_test.h"

namespace quelt {
namespace {

using test::Board;

// Runs the browser up to the command step of the first entry that passes.
class DetailViewTest : public testing::Test {
 protected:
  // The exception is the expected end of the run, not a failure: no key is queued, so the browser
  // stops at its first wait. Afterwards program.entry still holds the shown board, which the tests
  // use for the phone.
  void Show(const Board& board) {
    test::WriteList(t, {}, {board});
    EXPECT_THROW(RunBrowser(program.browsing), ScriptExhausted);
  }
  // The CP437 bytes of a run of cells.
  std::string At(int row, int col, int length) const {
    std::string text;
    for (int c = col; c < col + length; ++c)
      text += static_cast<char>(t.platform.Screen().At(row, c).ch);
    return text;
  }
  test::TestProgram t;
  Program& program = t.program;
};

// The name field is split at "w/": what stands before it goes to row 2 and the rest to row 3 as
// the sysop. On row 1 the number takes four columns and a blank, which leaves 75 of the 80 for the
// list line. The expected strings end in a blank where possible, to show that the value stops
// there.
TEST_F(DetailViewTest, DrawsTheLabelledRows) {
  Show(Board("Cheap Talk w/Bob Smith", "303-555-0120", "7", "AF", "I VUA P B", false,
             "Talk is cheap here"));
  const std::string line =
      test::EntryLine(Board("Cheap Talk w/Bob Smith", "303-555-0120", "7", "AF", "I VUA P B"));
  EXPECT_EQ(t.Row(1), "   1 " + line.substr(0, 75));
  EXPECT_EQ(At(2, 1, 31), "BBS NAME:           Cheap Talk ");
  EXPECT_EQ(At(3, 1, 30), "SYSOP:              Bob Smith ");
  EXPECT_EQ(At(4, 1, 20) + program.entry.phone, "PHONE:              " + program.entry.phone);
  EXPECT_EQ(At(5, 1, 34), "COMPUTER TYPE:      IBM/Clone (1) ");
  EXPECT_EQ(At(5, 45, 36), "MODEM TYPE: U.S. Robotics Courier   ");
  EXPECT_EQ(At(6, 1, 30), "BAUD RATE(Highest): V.32 9600 ");
  EXPECT_EQ(At(6, 45, 20), "MODEM SETTINGS: N81 ");
  EXPECT_EQ(At(7, 1, 28), "BBS TYPE:           PCBoard ");
  EXPECT_EQ(At(7, 45, 28), "MAILER TYPE:    BinkleyTerm ");
  EXPECT_EQ(At(8, 1, 27), "STATUS:             Active ");
  EXPECT_EQ(At(10, 1, 19), "Talk is cheap here ");
  EXPECT_EQ(At(11, 1, 13), "DESCRIPTION: ");
  EXPECT_EQ(At(12, 1, 24), "Aliases/Handles Allowed ");
  EXPECT_EQ(At(13, 1, 19), "Files for Download ");
}

// Past 9999 boards the number takes its digits and the line gives way, so row 1 stays one row.
TEST_F(DetailViewTest, AFiveDigitEntryNumberKeepsTheHeaderOnRow1) {
  const Board board("Far Down The List", "303-555-0120", "7", "AF", "I VUA P B");
  test::WriteList(t, {}, {board});
  program.entry.line = test::EntryLine(board);
  // Set by hand and drawn directly, so that no list of 12345 boards is needed. Five digits and a
  // blank take 6 columns, which leaves 74 for the line.
  program.browser.numbers_read = 12345;
  ShowEntryDetail(program.console, program.settings, program.entry, program.tags, program.browser);
  EXPECT_EQ(t.Row(1), "12345 " + test::EntryLine(board).substr(0, 74));
  EXPECT_EQ(At(2, 1, 9), "BBS NAME:");
}

TEST_F(DetailViewTest, ColoursOfTheHeaderAndTheLabels) {
  Show(Board("Colours"));
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(15, 4));
  // Column 6 is the first cell of the list line, after the four columns of the number and its
  // blank; the colour changes there from white to yellow on the same red.
  EXPECT_EQ(t.ColourAt(1, 6), Colour::Dos(14, 4));
  EXPECT_EQ(t.ColourAt(2, 1), Colour::Dos(0, 7));
  EXPECT_EQ(t.ColourAt(4, 1), Colour::Dos(1, 7));
  EXPECT_EQ(t.ColourAt(5, 1), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(5, 45), Colour::Dos(2, 7));
  EXPECT_EQ(t.ColourAt(6, 1), Colour::Dos(5, 7));
  EXPECT_EQ(t.ColourAt(6, 45), Colour::Dos(6, 7));
  EXPECT_EQ(t.ColourAt(7, 1), Colour::Dos(5, 7));
  EXPECT_EQ(t.ColourAt(7, 45), Colour::Dos(4, 7));
  EXPECT_EQ(t.ColourAt(8, 1), Colour::Dos(7, 0));
  EXPECT_EQ(t.ColourAt(8, 21), Colour::Dos(15, 0));
  EXPECT_EQ(t.ColourAt(4, 45), Colour::Dos(5, 7));
  EXPECT_EQ(t.ColourAt(12, 1), Colour::Dos(15, 0));
}

// A value stands in its label's colour, which stays set until the next label; the name and
// the status have colours of their own.
TEST_F(DetailViewTest, ValuesOfRowsFourToSevenTakeTheirLabelsColour) {
  Show(Board("Cheap Talk w/Bob Smith", "303-555-0120", "7", "AF", "I VUA P B"));
  struct ValueCell {
    int row, first_col, last_col;  // the first and the last cell of the value
    Colour colour;
  };
  const ValueCell cells[] = {
      {4, 21, 20 + static_cast<int>(program.entry.phone.size()), Colour::Dos(1, 7)},  // the phone
      {5, 21, 33, Colour::Dos(4, 7)},  // "IBM/Clone (1)"
      {5, 57, 77, Colour::Dos(2, 7)},  // "U.S. Robotics Courier"
      {6, 21, 29, Colour::Dos(5, 7)},  // "V.32 9600"
      {6, 61, 63, Colour::Dos(6, 7)},  // "N81"
      {7, 21, 27, Colour::Dos(5, 7)},  // "PCBoard"
      {7, 61, 71, Colour::Dos(4, 7)},  // "BinkleyTerm"
  };
  for (const ValueCell& c : cells) {
    // Makes sure that the last cell holds text. Without this a value that came out shorter would
    // still pass, as long as the blanks after it had the same colour.
    EXPECT_NE(t.platform.Screen().At(c.row, c.last_col).ch, ' ') << "row " << c.row;
    for (int col = c.first_col; col <= c.last_col; ++col)
      EXPECT_EQ(t.ColourAt(c.row, col), c.colour) << "row " << c.row << ", column " << col;
  }
  EXPECT_EQ(t.ColourAt(2, 21), Colour::Dos(0, 7));   // the name in its own colour
  EXPECT_EQ(t.ColourAt(3, 21), Colour::Dos(0, 7));   // the sysop as its label
  EXPECT_EQ(t.ColourAt(8, 21), Colour::Dos(15, 0));  // "Active"
}

TEST_F(DetailViewTest, AnInactiveBoardBlinksAndCarrierVerifiedFollows) {
  // Has to be off before the run, or the filter would pass over the only board in the list and
  // there would be no view to check.
  program.filter.skip_inactive = 0;
  Show(Board("Sleeper", "303-555-0100", "5", "j", "I VUA P B", true));
  EXPECT_EQ(At(8, 21, 8), "Inactive");
  EXPECT_EQ(t.ColourAt(8, 21), Colour::Dos(31, 0));
  EXPECT_EQ(At(8, 45, 16), "Carrier Verified");
  EXPECT_EQ(t.ColourAt(8, 45), Colour::Dos(31, 0));
  // The flag "j" is what puts "Carrier Verified" on the status row, so it must not take a place in
  // the flag list below. Colour 31 is white, 15, plus 16 for blinking.
  EXPECT_EQ(At(12, 1, 20), std::string(20, ' '));  // Carrier Verified is not listed again
}

TEST_F(DetailViewTest, AnEntryWithoutFlagsShowsNone) {
  Show(Board("Bare"));
  EXPECT_EQ(At(12, 1, 5), "None ");
  EXPECT_EQ(t.Row(13), std::string(80, ' '));
}

// The flags and the tag combine into one colour for the name. "+" adds 16, the blink, to the
// foreground: 0 becomes 16 when untagged and 15 becomes 31 when tagged. "-" overrides both, so
// "-+" on a tagged board still gives 12 on black.
struct NameColourCase {
  const char* flags;
  bool tagged;
  Colour colour;
};

class NameColourTest : public DetailViewTest, public testing::WithParamInterface<NameColourCase> {};

TEST_P(NameColourTest, FollowsShortListTagAndBoycott) {
  // The tag goes on number 1, since the only board in the list gets that number, and it has to be
  // there before the view is drawn.
  if (GetParam().tagged) TagsForTest::Mark(program.tags, 1);
  Show(Board("Named", "303-555-0100", "5", GetParam().flags));
  EXPECT_EQ(t.ColourAt(2, 21), GetParam().colour) << GetParam().flags;
  EXPECT_EQ(t.ColourAt(2, 1), Colour::Dos(0, 7));
}

INSTANTIATE_TEST_SUITE_P(Cases, NameColourTest,
                         testing::Values(NameColourCase{"", false, Colour::Dos(0, 7)},
                                         NameColourCase{"+", false, Colour::Dos(16, 7)},
                                         NameColourCase{"", true, Colour::Dos(15, 3)},
                                         NameColourCase{"+", true, Colour::Dos(31, 3)},
                                         NameColourCase{"-", false, Colour::Dos(12, 0)},
                                         NameColourCase{"-+", true, Colour::Dos(12, 0)}),
                         test::NamedBy<NameColourCase>([](const NameColourCase& c) {
                           return std::string(*c.flags ? c.flags : "NoFlags") +
                                  (c.tagged ? " Tagged" : "");
                         }));

// The digits stand for themselves, while "|" counts as 5 and "+" as 10. The colour goes by bands:
// 28 for 1 and 2, 11 for 3 to 7, 26 for 8 and 9, and 31 for 10.
struct RatingCase {
  const char* mark;
  int squares;
  const char* number;
  int colour;
};

class RatingTest : public DetailViewTest, public testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, ShowsSquaresAndTheNumberInItsColour) {
  Show(Board("Rated", "303-555-0100", GetParam().mark));
  const int squares = GetParam().squares;
  EXPECT_EQ(At(4, 45, 17), "RATING (1 to 10):");
  EXPECT_EQ(At(4, 62, squares), std::string(static_cast<std::size_t>(squares), '\xFE'));
  EXPECT_EQ(t.ColourAt(4, 62), Colour::Dos(14, 0));
  // The number follows the squares directly, right-aligned in three columns. For mark 7 the
  // squares fill 62 to 68 and the number 69 to 71, so its last digit is in column 64 + 7 = 71, the
  // cell whose colour is checked next.
  EXPECT_EQ(At(4, 62 + squares, 3), GetParam().number);
  EXPECT_EQ(t.ColourAt(4, 64 + squares), Colour::Dos(GetParam().colour, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, RatingTest,
    testing::Values(RatingCase{"1", 1, "  1", 28}, RatingCase{"2", 2, "  2", 28},
                    RatingCase{"3", 3, "  3", 11}, RatingCase{"|", 5, "  5", 11},
                    RatingCase{"7", 7, "  7", 11}, RatingCase{"8", 8, "  8", 26},
                    RatingCase{"9", 9, "  9", 26}, RatingCase{"+", 10, " 10", 31}),
    test::NamedBy<RatingCase>([](const RatingCase& c) { return std::string("Mark ") + c.mark; }));

// Mark "0" means that there is no rating, and it removes the label along with the squares and the
// number.
TEST_F(DetailViewTest, NoRatingShowsNoRatingField) {
  Show(Board("Unrated", "303-555-0100", "0"));
  EXPECT_EQ(At(4, 45, 36), std::string(36, ' '));
}

// The text expected in the first flag cell when the board has this flag alone. Foregrounds from 16
// up blink, so the three list flags blink and the others stand in steady white, 15.
struct DecorationCase {
  const char* flags;
  const char* text;
  int colour;
};

class DecorationTest : public DetailViewTest, public testing::WithParamInterface<DecorationCase> {};

TEST_P(DecorationTest, DressesTheFlagName) {
  Show(Board("Decorated", "303-555-0100", "5", GetParam().flags));
  const std::string text = GetParam().text;
  EXPECT_EQ(At(12, 1, static_cast<int>(text.size()) + 1), text + " ") << GetParam().flags;
  EXPECT_EQ(t.ColourAt(12, 1), Colour::Dos(GetParam().colour, 0));
}

// The text for "Z" is cut after 40 characters, because the second column of flags starts in column
// 41. A digit after "L" gives the number of nodes, and "L" without one counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Flags, DecorationTest,
    testing::Values(DecorationCase{"+", "Plimsol's Short List Nyuk Nyuk!", 26},
                    DecorationCase{"I", "Plimsol's Idiot Light Nyuk Nyuk!", 28},
                    DecorationCase{"-", "Plimsol's Boycott List Nyuk Nyuk!", 29},
                    DecorationCase{"O", "Adults Only (18+)", 15},
                    DecorationCase{"!", "Kicked Us Off -- take it your way Nyuk!", 15},
                    DecorationCase{"Z", "No New Users Being Accepted Now -- you s", 15},
                    DecorationCase{"L3", "Multiline (node3)", 15},
                    DecorationCase{"L", "Multiline (node1)", 15}),
    test::NamedBy<DecorationCase>([](const DecorationCase& c) {
      return std::string("Flag ") + c.flags;
    }));

// The mark is a field of its own and not one of the flags. With the flags empty it still takes the
// first place in the list, where "None" would otherwise stand.
TEST_F(DetailViewTest, TheIbeccMarkBlinksWithTheQuip) {
  Show(Board("Affiliate", "303-555-0100", "5", "", "I VUA P B", false, "", 'I'));
  EXPECT_EQ(At(12, 1, 35), "IBECC-Affiliate! Yikes! Nyuk Nyuk! ");
  EXPECT_EQ(t.ColourAt(12, 1), Colour::Dos(31, 0));
}

// Rows 12 to 22 hold eleven flags. The eleventh, F, is the last in column 1; the twelfth, G,
// starts again on row 12 in column 41, and the fifteenth, J, lands on row 15.
TEST_F(DetailViewTest, FifteenFlagsFillColumn1ThenColumn41) {
  Show(Board("Flagged", "303-555-0100", "5", "AaBbCcDdEeFGgHJ"));
  EXPECT_EQ(At(22, 1, 19), "Files for Download ");
  EXPECT_EQ(At(12, 41, 13), "Online Games ");
  EXPECT_EQ(At(15, 41, 26), "Lots of Online Text Files ");
  EXPECT_EQ(At(16, 41, 10), std::string(10, ' '));
}

// The sysop starts in column 21 as long as it fits, which is up to 60 characters. A longer one
// moves left until it ends in column 80: 70 characters start in 81 - 70 = 11, and 74 start in 7,
// right after "SYSOP:".
struct SysopCase {
  int length;
  int start_col;
};

class SysopRowTest : public DetailViewTest, public testing::WithParamInterface<SysopCase> {};

TEST_P(SysopRowTest, PlacesTheSysopToFitTheRow) {
  const std::string sysop(static_cast<std::size_t>(GetParam().length), 's');
  // This name has no "w/", so the sysop is taken from the description, which begins with it.
  Show(Board("Board", "303-555-0100", "5", "", "I VUA P B", false, "w/" + sysop));
  const int start = GetParam().start_col;
  EXPECT_EQ(At(3, 1, start - 1), "SYSOP:" + std::string(static_cast<std::size_t>(start - 7), ' '));
  EXPECT_EQ(At(3, start, GetParam().length), sysop);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SysopRowTest,
                         testing::Values(SysopCase{9, 21}, SysopCase{60, 21}, SysopCase{70, 11},
                                         SysopCase{74, 7}),
                         test::NamedBy<SysopCase>([](const SysopCase& c) {
                           return "Length " + std::to_string(c.length);
                         }));

// At 75 characters the sysop would have to start in column 6, on the label's colon. The label is
// dropped instead and the text keeps its "w/", 77 columns in all.
TEST_F(DetailViewTest, ALongerSysopFollowsWSlashWithoutTheLabel) {
  const std::string sysop(75, 's');
  Show(Board("Board", "303-555-0100", "5", "", "I VUA P B", false, "w/" + sysop));
  EXPECT_EQ(At(3, 1, 77), "w/" + sysop);
}

// The value starts in column 57, so 24 characters reach the edge of the screen. The rest must not
// run on into row 6.
TEST_F(DetailViewTest, ALongModemMakerIsCutAtColumn80) {
  Show(Board("Board", "303-555-0100", "5", "", "I VTA P B"));
  EXPECT_EQ(At(5, 57, 24), "Telebit Corp. World/Q Bl");
}

// The row under STATUS: blank without a map line, else the method, the address and the last
// check of that address; a long address gives up the time, then its end.
struct TodayRowCase {
  const char* name;
  const char* map;  // quelt.tel; nullptr for none
  const char* log;  // quelt.log; nullptr for none
  const char* row9;
};

class TodayRowTest : public DetailViewTest, public testing::WithParamInterface<TodayRowCase> {};

TEST_P(TodayRowTest, SaysHowTheBoardIsReachedToday) {
  const TodayRowCase& c = GetParam();
  // Both files are written before Show, since the browser run inside it has to find them.
  if (c.map) t.dir.Write("quelt.tel", c.map);
  if (c.log) t.dir.Write("quelt.log", c.log);
  Show(Board("Cheap Talk w/Bob Smith", "303-555-0120", "7", "AF", "I VUA P B", false,
             "Talk is cheap here"));
  EXPECT_EQ(t.Row(9), test::Padded(c.row9));
  // The description stays on row 10 whether or not row 9 is used.
  EXPECT_EQ(t.Row(10), test::Padded("Talk is cheap here"));
  if (c.map && !std::string(c.row9).empty()) {
    EXPECT_EQ(t.ColourAt(9, 1), Colour::Dos(7, 0));
    EXPECT_EQ(t.ColourAt(9, 21), Colour::Dos(15, 0));
  }
}

// A log line with tab-separated fields. Row 9 draws on the time, the number without its dashes,
// the address with its port, the method and the result.
constexpr const char* kAnswered =
    "2027-01-03T14:02:11Z\t3035550120\tbbs.example.org:23\ttelnet\tanswered\t84\tWelcome\n";

// A check is shown just for the address the map gives now: once the map says port 2323, the logged
// check of port 23 is left out. Without a port in the map, telnet gets 23 and ssh 22. Where two
// checks match, the later line wins. In the last case the line would pass column 80 with the time,
// so it keeps the date alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TodayRowTest,
    testing::Values(
        TodayRowCase{"NoMap", nullptr, kAnswered, ""},
        TodayRowCase{"OtherBoard", "303-555-0199 bbs.example.org\n", kAnswered, ""},
        TodayRowCase{"NotChecked", "303-555-0120 bbs.example.org\n", nullptr,
                     "TODAY:              telnet bbs.example.org:23"},
        TodayRowCase{
            "Answered", "303-555-0120 bbs.example.org\n", kAnswered,
            "TODAY:              telnet bbs.example.org:23, answered 2027-01-03 14:02 UTC"},
        TodayRowCase{
            "LastCheckWins", "555-0120 bbs.example.org\n",
            "2027-01-03T14:02:11Z\t5550120\tbbs.example.org:23\ttelnet\tanswered\t84\t\n"
            "2027-01-04T09:00:00Z\t5550120\tbbs.example.org:23\ttelnet\tno answer\t5000\t\n",
            "TODAY:              telnet bbs.example.org:23, no answer 2027-01-04 09:00 UTC"},
        TodayRowCase{"AddressChangedSince", "303-555-0120 bbs.example.org:2323 raw\n", kAnswered,
                     "TODAY:              raw bbs.example.org:2323"},
        TodayRowCase{"LongAddressDropsTheTime", "303-555-0120 hhhhhhhhhhhhhhhhhhhh.example ssh\n",
                     "2027-01-03T14:02:11Z\t3035550120\thhhhhhhhhhhhhhhhhhhh.example:22\tssh\t"
                     "no answer\t5000\t\n",
                     "TODAY:              ssh hhhhhhhhhhhhhhhhhhhh.example:22, no answer "
                     "2027-01-03"}),
    [](const testing::TestParamInfo<TodayRowCase>& info) { return std::string(info.param.name); });

// The skipped Apple board still uses up number 1, so the header of the shown one says 2. Numbers
// follow the place in the list, not the count of boards shown.
TEST_F(DetailViewTest, AnEntryThatFailsTheFilterIsNotShown) {
  test::WriteList(t, {},
                  {Board("Apple Board", "303-555-0100", "5", "", "A VUA P B"), Board("Board")});
  program.filter.avoid_computer_types[0] = 1;  // Apple
  EXPECT_THROW(RunBrowser(program.browsing), ScriptExhausted);
  EXPECT_EQ(At(1, 1, 10), "   2 Board");
  EXPECT_EQ(At(5, 1, 34), "COMPUTER TYPE:      IBM/Clone (1) ");
}

}  // namespace
}  // namespace quelt
