/*
 * Tests the two bottom lines of the browser's screen and the wait for a command that reads them.
 * The first tests draw the bar or turn a clicked column into a character directly; the later ones
 * queue keys and clicks, call WaitForCommand, and then look at the outcome, the search state, the
 * tags and the screen. Running out of script throws ScriptExhausted, which lets a test stop in the
 * middle of typing and also shows that the wait had not ended by itself. Script and program state
 * carry over between calls within a test, so the order of the calls counts.
 */
#include "browse/command_bar.h"

#include <gtest/gtest.h>

#include <ostream>

#include "app/program.h"
#include "core/console_helpers.h"
#include "core/program_exit.h"
#include "dial/dialing_map.h"
#include "platform/key_codes.h"
#include "support/case_name.h"
#include "support/fake_network.h"
#include "support/tags_for_test.h"
#include "support/test_program.h"

namespace quelt {
namespace {

// The text is 78 columns long, which leaves columns 79 and 80 of row 23 for the two switch
// letters. The column numbers in the tests below count from 1 along this string, so a change of
// wording moves them all.
const std::string kBar =
    ".=tag !=filter Esc=quit */&=tag/untag all #=cvtfon /=dial ,=find text %=fondir";

TEST(DrawCommandBar, WritesRows23And24) {
  test::TestProgram t;
  DrawCommandBar(t.program.console, t.program.settings, t.program.browser);
  EXPECT_EQ(t.Row(23), kBar + "  ");
  EXPECT_EQ(t.Row(24).substr(0, 67),
            "Type 0ABCDEFGHIJKLMNOPQRSTUVWXYZ (<- or point and click Nyuk Nyuk!)");
  EXPECT_EQ(t.platform.Screen().CursorRow(), 24);
  EXPECT_EQ(t.platform.Screen().CursorCol(), 1);
  EXPECT_EQ(t.platform.Screen().CurrentColour(), Colour::Dos(14, 0));
}

TEST(DrawCommandBar, ColoursKeysRedAndLabelsBlueOnWhite) {
  test::TestProgram t;
  DrawCommandBar(t.program.console, t.program.settings, t.program.browser);
  const Colour key = Colour::Dos(4, 7);
  const Colour label = Colour::Dos(1, 7);
  for (int col : {1, 7, 16, 25, 26, 27, 43, 52, 59, 71}) EXPECT_EQ(t.ColourAt(23, col), key) << col;
  for (int col : {2, 6, 8, 15, 17, 24, 28, 42, 44, 51, 53, 58, 60, 70, 72, 78})
    EXPECT_EQ(t.ColourAt(23, col), label) << col;
  EXPECT_EQ(t.ColourAt(23, 79), Colour::Dos(7, 0));
  EXPECT_EQ(t.ColourAt(24, 1), Colour::Dos(14, 0));
}

// order_check puts a D in column 79 and fe_tagging an f in column 80. Colour 17 is blue, 1, plus
// 16 for blinking. With the quips off, row 24 loses its last words, so the text ends at column 56
// and not 67.
TEST(DrawCommandBar, ShowsTheSwitchesBlinkingBlueOnWhite) {
  test::TestProgram t;
  t.program.browser.order_check = true;
  t.program.browser.fe_tagging = true;
  t.program.browser.style.quips = false;
  DrawCommandBar(t.program.console, t.program.settings, t.program.browser);
  EXPECT_EQ(t.Row(23), kBar + "Df");
  EXPECT_EQ(t.ColourAt(23, 79), Colour::Dos(17, 7));
  EXPECT_EQ(t.ColourAt(23, 80), Colour::Dos(17, 7));
  EXPECT_EQ(t.Row(24).substr(0, 56), "Type 0ABCDEFGHIJKLMNOPQRSTUVWXYZ (<- or point and click)");
}

struct ZoneCase {
  int col;
  char command;
};

// Without it the test names would print the case's padding bytes, which are never set.
void PrintTo(const ZoneCase& c, std::ostream* out) { *out << "column " << c.col; }

class BarClickTest : public testing::TestWithParam<ZoneCase> {};

// The bar has to be drawn first, because a click outside the zones gives the character that stands
// on the screen in that column.
TEST_P(BarClickTest, GivesTheZoneOrTheCharacterShown) {
  test::TestProgram t;
  DrawCommandBar(t.program.console, t.program.settings, t.program.browser);
  EXPECT_EQ(BarClickCommand(t.program.console, t.program.browser, GetParam().col),
            Key::Of(GetParam().command))
      << "column " << GetParam().col;
}

// The cases sit on the edges of the zones. The first three zones match their words, for example 7
// to 14 for "!=filter". From "#" on, a zone starts on the blank before its word and stops one
// column short of its end: "#=cvtfon" is drawn in 43 to 50, yet 42 to 49 give '#' and 50 gives its
// own letter, 'n'. Column 26 shows a slash but belongs to '&', whereas the slash in 32 is plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Row23, BarClickTest,
    testing::Values(ZoneCase{1, '.'}, ZoneCase{5, '.'}, ZoneCase{6, ' '}, ZoneCase{7, '!'},
                    ZoneCase{14, '!'}, ZoneCase{15, ' '}, ZoneCase{16, key::kEscape},
                    ZoneCase{23, key::kEscape}, ZoneCase{24, ' '}, ZoneCase{25, '*'},
                    ZoneCase{26, '&'}, ZoneCase{27, '&'}, ZoneCase{28, '='}, ZoneCase{29, 't'},
                    ZoneCase{32, '/'}, ZoneCase{41, 'l'}, ZoneCase{38, ' '}, ZoneCase{42, '#'},
                    ZoneCase{49, '#'}, ZoneCase{50, 'n'}, ZoneCase{51, '/'}, ZoneCase{56, '/'},
                    ZoneCase{57, 'l'}, ZoneCase{58, ','}, ZoneCase{68, ','}, ZoneCase{69, 't'},
                    ZoneCase{70, '%'}, ZoneCase{77, '%'}, ZoneCase{78, 'r'}, ZoneCase{79, ' '},
                    ZoneCase{80, ' '}),
    test::NamedBy<ZoneCase>([](const ZoneCase& c) { return "Column " + std::to_string(c.col); }));

// An armed search switches the zones off, so that clicked characters can go into the search text.
// Column 58 then gives the blank shown there and 61 the 'f' of "find", though both lie in the zone
// that otherwise gives ','.
TEST(BarClick, FindZoneGivesTheLettersWhileASearchIsArmed) {
  test::TestProgram t;
  DrawCommandBar(t.program.console, t.program.settings, t.program.browser);
  t.program.browser.search.ArmTextSearch();
  EXPECT_EQ(BarClickCommand(t.program.console, t.program.browser, 58), Key::Of(' '));
  EXPECT_EQ(BarClickCommand(t.program.console, t.program.browser, 59), Key::Of(','));
  EXPECT_EQ(BarClickCommand(t.program.console, t.program.browser, 61), Key::Of('f'));
}

// "Type " fills columns 1 to 5, the 0 stands in 6 and the letters in 7 to 32, so column 19 is 'A'
// + 12 = 'M'. The 0 gives the character with code zero, not the digit; the columns on either side
// give nothing.
TEST(LetterLineClick, GivesCodeZeroAndTheLetters) {
  EXPECT_EQ(LetterLineClick(6), '\0');
  EXPECT_EQ(LetterLineClick(7), 'A');
  EXPECT_EQ(LetterLineClick(19), 'M');
  EXPECT_EQ(LetterLineClick(32), 'Z');
  EXPECT_FALSE(LetterLineClick(5));
  EXPECT_FALSE(LetterLineClick(33));
}

// The shown entry is named "Kaleidoscope" so that a jump can go either way: text that sorts after
// it continues the pass, and text at or before it restarts from the top. The member t has to stay
// declared before the two references, which are bound to parts of it in declaration order.
class WaitForCommandTest : public testing::Test {
 protected:
  WaitForCommandTest() { program.entry.name = "Kaleidoscope"; }
  test::TestProgram t;
  Program& program = t.program;
  HeadlessPlatform& keys = t.platform;
};

TEST_F(WaitForCommandTest, EnterWithNothingTypedGoesOn) {
  keys.Type("\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.mode(), SearchMode::None);
}

// The search text is kept in capitals whatever case was typed. MAD sorts after KALEIDOSCOPE, so
// the pass can go on from here, and row 25 names the entry and the target.
TEST_F(WaitForCommandTest, TypedTextJumpsForwardByName) {
  keys.Type("mad\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.mode(), SearchMode::NameJump);
  EXPECT_EQ(program.browser.search.text(), "MAD");
  EXPECT_EQ(t.Row(25).substr(0, 20), "Kaleidoscope : MAD  ");
}

TEST_F(WaitForCommandTest, AJumpToANameAtOrBeforeTheShownOneRestarts) {
  // Two backspaces cut "abc" to "a". A sorts before KALEIDOSCOPE, so the target can lie among the
  // entries already passed.
  keys.Type("abc").Press(Key::Of(key::kBackspace)).Press(Key::Of(key::kBackspace)).Type("\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RestartPass);
  EXPECT_EQ(program.browser.search.text(), "A");
  EXPECT_EQ(program.browser.search.mode(), SearchMode::NameJump);
}

// The script stops without Enter, which leaves the row as it looks during typing: the two
// characters in columns 1 and 2, the rest of the letter line blanked, and the cursor waiting in
// column 3.
TEST_F(WaitForCommandTest, TheFirstTypedKeyWipesTheLetterLineAndEchoes) {
  keys.Type("ab");
  EXPECT_THROW(WaitForCommand(program.browsing), ScriptExhausted);
  EXPECT_EQ(t.Row(24), "ab" + std::string(78, ' '));
  EXPECT_EQ(t.platform.Screen().CursorCol(), 3);
}

// Once there is text, the command characters lose their meaning. As a first key, 0 would return
// RestartPass and & would return RedrawEntry; here the wait goes on until the script runs out.
TEST_F(WaitForCommandTest, CommandCharactersAfterTypedTextAreText) {
  keys.Type("x./0&");
  EXPECT_THROW(WaitForCommand(program.browsing), ScriptExhausted);
  EXPECT_EQ(t.Row(24).substr(0, 6), "x./0& ");
  EXPECT_FALSE(program.tags.FileHeld());
}

TEST_F(WaitForCommandTest, EscapeLeavesEvenWhileTyping) {
  program.settings.switch_seen = true;  // the credits then end without a key
  keys.Type("ab").Press(Key::Of(key::kEscape));
  EXPECT_THROW(WaitForCommand(program.browsing), ProgramExit);
}

// Blanks count as typed text, so this is not the same as Enter alone, which gives NextEntry. They
// are trimmed to an empty text, which sorts before KALEIDOSCOPE and therefore restarts the pass.
TEST_F(WaitForCommandTest, BlanksOnlyGiveAnEmptySearchText) {
  keys.Type("  \r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RestartPass);
  EXPECT_EQ(program.browser.search.text(), "");
}

TEST_F(WaitForCommandTest, EchoStopsAtColumn80) {
  keys.Type(std::string(85, 'q'));
  EXPECT_THROW(WaitForCommand(program.browsing), ScriptExhausted);
  EXPECT_EQ(t.Row(24), std::string(80, 'q'));
}

// Text and echo share the limit of 80: of the 85 characters typed, the last five are dropped from
// the search as well as from the screen.
TEST_F(WaitForCommandTest, TextTypedBeyondColumn80IsNotKept) {
  keys.Type(std::string(85, 'q') + "\r");
  WaitForCommand(program.browsing);
  EXPECT_EQ(program.browser.search.text(), std::string(80, 'Q'));
}

// The first comma arms the search and the second is already part of its text. ",AB" sorts before
// KALEIDOSCOPE, yet the pass goes on, because a text search does not compare the text with the
// name.
TEST_F(WaitForCommandTest, CommaArmsATextSearchOnAClearedRow) {
  keys.Type(",,ab\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.mode(), SearchMode::TextSearch);
  EXPECT_EQ(program.browser.search.text(), ",AB");
}

// Once a comma has armed the search, Enter starts it even with no text, so the mode is TextSearch
// and not None as after Enter alone.
TEST_F(WaitForCommandTest, CommaThenEnterSearchesForTheEmptyText) {
  keys.Type(",\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.mode(), SearchMode::TextSearch);
  EXPECT_EQ(program.browser.search.text(), "");
}

// Both keys return RestartPass, so the running flag is what tells a plain restart from the start
// of a tag-all pass.
TEST_F(WaitForCommandTest, ZeroRestartsAndStarStartsTheTagAllPass) {
  keys.Type("0");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RestartPass);
  EXPECT_FALSE(program.tags.TagAllRunning());
  keys.Type("*");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RestartPass);
  EXPECT_TRUE(program.tags.TagAllRunning());
}

// The letters are on row 23 when the call returns, so the bar is redrawn after the flip. The first
// switch stays on during the second call, which is why the row then ends in "Df".
TEST_F(WaitForCommandTest, SwitchesFlipAndRedraw) {
  keys.Type("|");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_TRUE(program.browser.order_check);
  EXPECT_EQ(t.Row(23).substr(78), "D ");
  keys.Type("(");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_TRUE(program.browser.fe_tagging);
  EXPECT_EQ(t.Row(23).substr(78), "Df");
}

TEST_F(WaitForCommandTest, AmpersandUntagsEverything) {
  TagsForTest::Mark(program.tags, 3);
  keys.Type("&");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_FALSE(program.tags.AnyMarked());
}

TEST_F(WaitForCommandTest, ClickInTheEntryAreaGoesOnWithEitherButton) {
  keys.Click(5, 10, 1);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  keys.Click(22, 80, 2);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
}

// The third argument is the button mask, and 3 means both buttons. Had the click itself ended the
// wait, the Enter would still be in the script and ScriptDone would be false.
TEST_F(WaitForCommandTest, BothButtonsDoNothing) {
  keys.Click(5, 10, 3).Type("\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_TRUE(keys.ScriptDone());
  EXPECT_EQ(t.Row(24).substr(0, 5), "Type ");  // nothing typed
}

// With text typed, a click in the entry area does the work of Enter: it starts the jump to ZZ
// instead of just going on.
TEST_F(WaitForCommandTest, ClickInTheEntryAreaStartsTheTypedJump) {
  keys.Type("zz").Click(3, 3);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.text(), "ZZ");
  EXPECT_EQ(program.browser.search.mode(), SearchMode::NameJump);
}

TEST_F(WaitForCommandTest, ClickOnABarLetterStartsATypedText) {
  keys.Click(23, 50).Type("\r");  // the "n" of "cvtfon"
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.text(), "N");
}

TEST_F(WaitForCommandTest, ClickOnTheSlashOfTagUntagAllUntagsEverything) {
  TagsForTest::Mark(program.tags, 9);
  keys.Click(23, 26);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_FALSE(program.tags.AnyMarked());
}

TEST_F(WaitForCommandTest, LetterLineClickJumpsToThatLetter) {
  keys.Click(24, 19);  // "M"
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.text(), "M");
  EXPECT_EQ(program.browser.search.mode(), SearchMode::NameJump);
}

TEST_F(WaitForCommandTest, LetterLineZeroRestartsWithTheLowestTarget) {
  keys.Click(24, 6);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RestartPass);
  // Built by count, because a string made from the literal "\0" would be empty, and the target is
  // one character long.
  EXPECT_EQ(program.browser.search.text(), std::string(1, '\0'));
}

// A letter-line click needs no Enter in either mode. Column 10 is 'A' + 3 = 'D', and the comma
// typed before turns the jump into a text search.
TEST_F(WaitForCommandTest, LetterLineClickAfterCommaSearchesForTheLetter) {
  keys.Type(",").Click(24, 10);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_EQ(program.browser.search.mode(), SearchMode::TextSearch);
  EXPECT_EQ(program.browser.search.text(), "D");
}

TEST_F(WaitForCommandTest, ClicksOutsideTheLetterLineAndOnRow25DoNothing) {
  keys.Click(24, 40).Click(25, 10).Type("\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_TRUE(keys.ScriptDone());
}

TEST_F(WaitForCommandTest, NoMouseDriverStillTakesKeys) {
  keys.mouse_present = false;
  keys.Type("\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_FALSE(PointerShown(program.console));
}

// The first call has no script at all, so returning NextEntry proves that it did not wait for a
// key. Row 23 stays blank because the bar is not drawn during the pass, and numbers_read is the
// number that gets tagged.
TEST_F(WaitForCommandTest, TagAllPassTagsWithoutDrawingAndEscapeStopsIt) {
  program.tags.BeginTagAll();
  program.browser.numbers_read = 4;
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_TRUE(program.tags.IsTagged(4));
  EXPECT_TRUE(keys.tones.empty());
  EXPECT_EQ(t.Row(23), std::string(80, ' '));
  keys.Press(Key::Of(key::kEscape));
  AwaitInput(program.console);  // hands the Escape over, as if typed while the entry was drawn
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_FALSE(program.tags.TagAllRunning());
}

// A click on a blank of the bar made while another screen had the pointer hidden would type
// a blank, and the "." after it would be text instead of a tag.
TEST_F(WaitForCommandTest, AClickMadeWhileThePointerWasHiddenIsGone) {
  program.browser.numbers_read = 4;
  HidePointer(program.console);
  keys.Click(23, 79);
  AwaitInput(program.console);  // hands the click over while no screen reads the mouse
  // The "." tags entry 4 and the wait goes on, so the Escape is needed to end the call. The switch
  // that skips the credits is not set here, hence the extra key.
  keys.Type(".");
  keys.Press(Key::Of(key::kEscape));
  keys.Type("x");  // leaves the credits
  EXPECT_THROW(WaitForCommand(program.browsing), ProgramExit);
  EXPECT_TRUE(program.tags.IsTagged(4));
}

TEST_F(WaitForCommandTest, QuestionMarkPagesTheCompanionDocumentAndRedraws) {
  program.settings.list_stem = "plimsol";
  t.dir.Write("plimsol.DOC", "about the list\r\n");
  // Takes the place of the external program that pages the document and reports exit code 0. The
  // call is recorded in runs, where the last argument has to be the document's full path.
  keys.on_run = [](const auto&, const auto&) { return 0; };
  keys.Type("?");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  ASSERT_EQ(keys.runs.size(), 1u);
  EXPECT_EQ(keys.runs[0].argv.back(), (t.dir / "plimsol.DOC").string());
}

TEST_F(WaitForCommandTest, SlashDialsTheShownNumberAndRedraws) {
  program.dialer.dial_port = 2;  // asked on an earlier call
  program.entry.phone = "555-0142";
  keys.Type("/2400\r\rx");  // the rate, the prefix, a key after the port could not be opened
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_EQ(keys.serial_opens, std::vector<int>{2});
  EXPECT_FALSE(PointerShown(program.console));
}

// "/" on a board of the dialing map calls it over the network at once, unless a port set to
// "telnet" keeps the modem on the network; a board without a line is dialed through the modem.
struct StraightCallCase {
  const char* name;
  const char* map_number;
  std::vector<int> telnet_ports;
  Key then;  // after "/": ALT-X ends a call, Escape the modem's warning
  std::vector<std::string> connects;
  const char* first_words;  // on the dialer's screen, row 2
};

// Takes the keys and the shown entry from WaitForCommandTest and adds the parameter, so the cases
// run against the same setup as the plain tests.
class SlashOnAMappedBoard : public WaitForCommandTest,
                            public testing::WithParamInterface<StraightCallCase> {};

TEST_P(SlashOnAMappedBoard, CallsAtOnceOnlyWithoutTheModem) {
  const StraightCallCase& c = GetParam();
  test::FakeNetwork network;
  network.board->state = NetState::Open;
  keys.on_connect = [&network](const std::string& host, std::uint16_t port) {
    return network.Connect(host, port);
  };
  keys.network_ports = c.telnet_ports;
  program.entry.phone = "303-555-0142";
  program.browser.mapped.map =
      ParseDialingMap(std::string(c.map_number) + " bbs.example.org:2323\n");
  // Row 2 is copied between the two keys, while the dialer's screen is still up; after the call it
  // could hold something else.
  std::string row2;
  keys.Type("/").Then([&] { row2 = t.Row(2); }).Press(c.then);
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::RedrawEntry);
  EXPECT_EQ(keys.connects, c.connects);
  EXPECT_TRUE(keys.serial_opens.empty());
  EXPECT_NE(row2.find(c.first_words), std::string::npos) << row2;
}

constexpr Key kAltX = Key::Extended(key::Scan::AltX);
constexpr Key kEscapeKey = Key::Of(key::kEscape);
constexpr const char* kModemWarning = "This Dialer requires a modem on COM 1 or 2 to work.";

// One telnet port, 1 or 2, is enough to bring up the modem's warning for a mapped board. In
// "NotMapped" the map holds a different number from the entry's 303-555-0142, so no address is
// found. Escape leaves the warning before a serial port is opened, so serial_opens is empty in
// these cases too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlashOnAMappedBoard,
    testing::Values(
        StraightCallCase{"Mapped",
                         "303-555-0142",
                         {},
                         kAltX,
                         {"bbs.example.org:2323"},
                         "Calling bbs.example.org:2323 over the network"},
        StraightCallCase{
            "MappedButCom1IsTelnet", "303-555-0142", {1}, kEscapeKey, {}, kModemWarning},
        StraightCallCase{
            "MappedButCom2IsTelnet", "303-555-0142", {2}, kEscapeKey, {}, kModemWarning},
        StraightCallCase{"NotMapped", "212-555-0199", {}, kEscapeKey, {}, kModemWarning}),
    [](const testing::TestParamInfo<StraightCallCase>& info) {
      return std::string(info.param.name);
    });

// Nothing inside the dial is swallowed: a script that ends at the rate prompt fails the run.
TEST_F(WaitForCommandTest, AScriptThatEndsInsideTheDialerFails) {
  program.dialer.dial_port = 2;
  keys.Type("/24");
  EXPECT_THROW(WaitForCommand(program.browsing), ScriptExhausted);
}

// Neither key ends the wait or turns into typed text when there is nothing to export, so the Enter
// that follows still counts as Enter with nothing typed.
TEST_F(WaitForCommandTest, ExportWithNothingTaggedKeepsWaiting) {
  keys.Type("#%\r");
  EXPECT_EQ(WaitForCommand(program.browsing), CommandOutcome::NextEntry);
  EXPECT_TRUE(keys.ScriptDone());
  EXPECT_EQ(t.Row(24).substr(0, 5), "Type ");  // nothing typed
}

}  // namespace
}  // namespace quelt
