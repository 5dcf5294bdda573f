#include "core/line_editor.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(t.platform.ScriptDone());
}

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

}  // namespace
}  // namespace quelt
