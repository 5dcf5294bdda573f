/*
 * Drives the line editor with scripted keys and checks both the text it answers and what stands on
 * the screen. LineRules settle which keys are taken, how long a line may be, and how echo, Enter
 * and a Backspace on an empty line behave. LineInput and EditLine read a whole line at the cursor
 * until Enter. A LineEditor with a place of its own is instead fed key by key through Take and
 * holds its text between calls, while a test may print elsewhere.
 */
#include "core/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/console_helpers.h"
#include "platform/key_codes.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

constexpr Key kBackspace = Key::Of(key::kBackspace);
constexpr Key kEnter = Key::Of(key::kEnter);
constexpr Key kEscape = Key::Of(key::kEscape);
constexpr Key kF2 = Key::Extended(key::Scan::F2);
constexpr Key kUp = Key::Extended(key::Scan::Up);

TEST(LineInput, EchoesEditsAndEndsTheLine) {
  test::ConsoleFixture t;
  // The line goes from 24x to 24, 240 and 2400: Backspace takes the x away, and F2, Tab and Escape
  // are dropped without an echo.
  t.platform.Type("24x").Press(Key::Of(key::kBackspace)).Press(Key::Extended(key::Scan::F2));
  t.platform.Type("\t0").Press(Key::Of(key::kEscape)).Type("0\r");
  Locate(t.console, 6, 1);
  EXPECT_EQ(LineInput(t.console, "Baud Rate"), "2400");
  EXPECT_EQ(t.Row(6).substr(0, 16), "Baud Rate? 2400 ");
  EXPECT_EQ(t.platform.Screen().CursorRow(), 7);
  EXPECT_EQ(t.platform.Screen().CursorCol(), 1);
}

// No blanks, three characters at most, and the cursor stays on the row after Enter.
constexpr LineRules kShortNoBlanks{3, [](char c) { return c != ' '; }, false};

// A key as a case writes it: a character as itself, any other key by name.
struct Stroke {
  Stroke(char c) : key(Key::Of(c)) {}
  Stroke(Key k) : key(k) {}
  Key key;
};

struct EditCase {
  const char* name;
  const LineRules* rules;
  std::vector<Stroke> keys;  // Enter is typed after them
  std::string line;          // what the editor answers
  std::string echo;          // row 3 from column 1, as the terminal shows it
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Blanks at the end of an echo check that rubbed-out and dropped keys left nothing behind. A Tab
// the rules let through is a character like any other and shows as the code page glyph for 9, not
// as a jump to a tab stop.
const EditCase kEditCases[] = {
    {"ConsoleTakesBlanks", &kConsoleLine, {'a', ' ', 'b'}, "a b", "a b "},
    {"ConsoleDropsControlCodes", &kConsoleLine, {'a', kEscape, '\t', 'b'}, "ab", "ab  "},
    {"ExtendedKeysAndArrowsAreIgnored", &kConsoleLine, {kF2, 'x', kUp}, "x", "x   "},
    {"BackspaceOnAnEmptyLineDoesNothing", &kConsoleLine, {kBackspace, 'z'}, "z", "z   "},
    {"BackspaceRubsOutTheLast", &kShortNoBlanks, {'a', 'b', kBackspace, 'c'}, "ac", "ac  "},
    {"RulesDropBlanks", &kShortNoBlanks, {'*', ' ', '6'}, "*6", "*6  "},
    {"RulesMayTakeControlCodes", &kShortNoBlanks, {'\t', '1'}, "\t1", "\u25CB1  "},
    {"StopsAtTheLongestLine", &kShortNoBlanks, {'1', '2', '3', '4', '5'}, "123", "123 "},
    {"MakesRoomAfterARubOut", &kShortNoBlanks, {'1', '2', '3', kBackspace, '4'}, "124", "124 "},
};

class EditLineTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditLineTest, AnswersAndEchoesTheLine) {
  const EditCase& c = GetParam();
  test::ConsoleFixture t;
  for (const Stroke& k : c.keys) t.platform.Press(k.key);
  t.platform.Press(kEnter);
  Locate(t.console, 3, 1);
  EXPECT_EQ(EditLine(t.console, *c.rules), c.line);
  EXPECT_EQ(t.Row(3).substr(0, c.echo.size()), c.echo);
  // The script must be used up, so keys past the longest line are read and dropped, not left
  // waiting.
  EXPECT_TRUE(t.platform.ScriptDone());
}

// Case names become test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Lines, EditLineTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(EditLine, EndsTheScreenLineOnlyWhenItsRulesSay) {
  for (const LineRules* rules : {&kConsoleLine, &kShortNoBlanks}) {
    test::ConsoleFixture t;
    t.platform.Type("ab\r");
    Locate(t.console, 3, 1);
    EditLine(t.console, *rules);
    const bool ended = rules->ends_screen_line;
    EXPECT_EQ(t.platform.Screen().CursorRow(), ended ? 4 : 3);
    EXPECT_EQ(t.platform.Screen().CursorCol(), ended ? 1 : 3);
  }
}

// A line with a place of its own: row 5 from column 10, with what it already holds.
constexpr LineRules kPlaced{std::string::npos, [](char c) { return c != ' '; }, false};
constexpr LineRules kPlacedWholeKeys{.max_length = std::string::npos,
                                     .takes = [](char) { return true; },
                                     .ends_screen_line = false,
                                     .takes_extended_keys = true,
                                     .clears_row_first = true};
constexpr Colour kPen = Colour::Dos(1, 7);
constexpr LineRules kPlacedInAPen{.max_length = std::string::npos,
                                  .takes = [](char c) { return c != ' '; },
                                  .ends_screen_line = false,
                                  .pen = kPen,
                                  .empty_backspace = EmptyBackspace::BlanksTheCellBefore};

struct PlacedLine : ::testing::Test {
  test::ConsoleFixture t;
  // Enter answers Ended, so it can't go through this helper, which expects the line to stay open
  // after each key.
  void Take(LineEditor& line, std::initializer_list<Key> keys) {
    for (const Key k : keys) EXPECT_EQ(line.Take(t.console, k), LineStep::Editing) << DosText(k);
  }
  void ExpectCursor(int row, int col) const {
    EXPECT_EQ(t.platform.Screen().CursorRow(), row);
    EXPECT_EQ(t.platform.Screen().CursorCol(), col);
  }
};

TEST_F(PlacedLine, EchoesAtItsPlaceAfterWhatItHolds) {
  PrintAt(t.console, 5, 10, "xy");
  // The cursor is moved away to show that the editor echoes at its own place, not where the cursor
  // stands.
  Locate(t.console, 1, 1);
  LineEditor line(kPlaced, ScreenPos{5, 10}, "xy");
  // The blank and F2 are refused, so the text is four characters long and the cursor stands at 10
  // + 4 = 14. The three Backspaces below go on into the text the line started with.
  Take(line, {Key::Of('a'), Key::Of(' '), kF2, Key::Of('b')});
  EXPECT_EQ(line.text(), "xyab");
  EXPECT_EQ(t.Row(5).substr(9, 5), "xyab ");
  ExpectCursor(5, 14);
  Take(line, {kBackspace, kBackspace, kBackspace});
  EXPECT_EQ(line.text(), "x");
  EXPECT_EQ(t.Row(5).substr(9, 5), "x    ");
  ExpectCursor(5, 11);
  EXPECT_EQ(line.Take(t.console, kEnter), LineStep::Ended);
  ExpectCursor(5, 11);
}

TEST_F(PlacedLine, TakesKeysWhileTheirCellIsOnTheRow) {
  // Columns 78 to 80 hold three characters, so d is refused, nothing wraps to row 3, and a rub-out
  // makes room for one more.
  LineEditor line(kPlaced, ScreenPos{2, 78});
  Take(line, {Key::Of('a'), Key::Of('b'), Key::Of('c'), Key::Of('d')});
  EXPECT_EQ(line.text(), "abc");
  EXPECT_EQ(t.Row(2).substr(77), "abc");
  EXPECT_EQ(t.Row(3), std::string(80, ' '));
  Take(line, {kBackspace, Key::Of('e'), Key::Of('f')});
  EXPECT_EQ(line.text(), "abe");
  EXPECT_EQ(t.Row(2).substr(77), "abe");
}

TEST_F(PlacedLine, RulesMayTakeExtendedKeysWhole) {
  LineEditor line(kPlacedWholeKeys, ScreenPos{4, 1});
  Take(line, {Key::Of('a'), kF2, Key::Of(' ')});
  // An extended key adds two characters, the second being its scan code, 60 for F2. With the a and
  // the blank that makes four, so the cursor stands at 1 + 4 = 5.
  EXPECT_EQ(line.text(), "a" + DosText(kF2) + " ");
  EXPECT_EQ(t.Row(4).substr(2, 1), "<");  // the scan code of F2
  ExpectCursor(4, 5);
}

TEST_F(PlacedLine, RulesMayClearTheRowAtTheFirstCharacter) {
  for (const LineRules* rules : {&kPlaced, &kPlacedWholeKeys}) {
    test::ConsoleFixture fresh;
    PrintAt(fresh.console, 4, 1, "Type here");
    LineEditor line(*rules, ScreenPos{4, 3});
    line.Take(fresh.console, Key::Of('x'));
    const bool clears = rules->clears_row_first;
    // Clearing starts at the line's own column 3, so the Ty before it stays. Without it the x
    // covers just the p.
    EXPECT_EQ(fresh.Row(4).substr(0, 9), clears ? "Tyx      " : "Tyxe here");
    line.Take(fresh.console, kBackspace);
    PrintAt(fresh.console, 4, 4, "again");
    // The rule clears again whenever the line has become empty, so it wipes the text printed in
    // between.
    line.Take(fresh.console, Key::Of('z'));  // at the start again
    EXPECT_EQ(fresh.Row(4).substr(0, 9), clears ? "Tyz      " : "Tyzagaine");
  }
}

TEST_F(PlacedLine, EchoesAndRubsOutInItsPen) {
  Color(t.console, Colour::Dos(14, 0));
  LineEditor line(kPlacedInAPen, ScreenPos{6, 20});
  Take(line, {Key::Of('a'), Key::Of('b'), kBackspace});
  EXPECT_EQ(t.ColourAt(6, 20), kPen);
  // Column 21 held the b, and the blank that rubbed it out is in the pen too. The pen also stays
  // current, so the colour set before isn't put back.
  EXPECT_EQ(t.ColourAt(6, 21), kPen);
  EXPECT_EQ(t.ColourAt(6, 22), Colour{});
  EXPECT_EQ(t.platform.Screen().CurrentColour(), kPen);
}

TEST_F(PlacedLine, BackspaceOnAnEmptyLineDoesWhatItsRulesSay) {
  for (const LineRules* rules : {&kPlaced, &kPlacedInAPen}) {
    for (const int start : {20, 81}) {  // the cell before is the row's last one for 81
      test::ConsoleFixture fresh;
      PrintAt(fresh.console, 6, start - 1, "?");
      Locate(fresh.console, 6, start - 1);
      LineEditor line(*rules, ScreenPos{6, start});
      line.Take(fresh.console, kBackspace);
      const bool blanks = rules->empty_backspace == EmptyBackspace::BlanksTheCellBefore;
      EXPECT_EQ(fresh.Row(6).substr(static_cast<std::size_t>(start - 2), 1), blanks ? " " : "?");
      // Blanking leaves the cursor at the line's start, column 20, but a start of 81 lies past the
      // row, so it stays at 80. Without blanking it remains where Locate put it.
      EXPECT_EQ(fresh.platform.Screen().CursorCol(), blanks ? std::min(start, 80) : start - 1);
      EXPECT_EQ(line.text(), "");
    }
  }
}

TEST_F(PlacedLine, ALineThatStartsBeyondTheRowTakesNothingAndBlanksNothing) {
  PrintAt(t.console, 7, 1, std::string(80, 'q'));
  Locate(t.console, 7, 80);
  // The cell before column 82 is 81, which isn't on the row, so unlike with a start of 81
  // Backspace has nothing to blank.
  LineEditor line(kPlacedInAPen, ScreenPos{7, 82});
  Take(line, {Key::Of('a'), kBackspace});
  EXPECT_EQ(line.text(), "");
  EXPECT_EQ(t.Row(7), std::string(80, 'q'));
  EXPECT_EQ(t.ColourAt(7, 80), Colour{});
}

}  // namespace
}  // namespace quelt
