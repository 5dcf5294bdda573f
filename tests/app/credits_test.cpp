/*
 * Runs CreditsAndExit and FinalExit on a scripted platform and reads the drawn screen back.
 * Neither call is expected to return, so the exception tells the outcome: ProgramExit means the
 * run ended, ScriptExhausted that the credits still waited when the scripted input ran out. A test
 * that needs both outcomes makes a new TestProgram for each.
 */
#include <gtest/gtest.h>

#include "core/program_exit.h"
#include "platform/key_codes.h"
#include "support/test_program.h"

namespace quelt {
namespace {

bool ShowsCredits(const test::TestProgram& t) {
  return t.Row(2).find("quelt, a reader") != std::string::npos &&
         t.Row(3).find("Reader version 7.7") != std::string::npos;
}

TEST(Credits, DrawsTheMagentaBandAndFiveLines) {
  test::TestProgram t;
  EXPECT_THROW(CreditsAndExit(t.program.console), ScriptExhausted);
  EXPECT_TRUE(ShowsCredits(t));
  // The band fills rows 1 to 10 out to column 80; row 11 below it is already blank.
  EXPECT_EQ(t.platform.Screen().At(1, 1).ch, 219);
  EXPECT_EQ(t.platform.Screen().At(10, 80).ch, 219);
  EXPECT_EQ(t.ColourAt(10, 80), Colour::Dos(5, 5));
  EXPECT_EQ(t.ColourAt(2, 10), Colour::Dos(15, 5));
  EXPECT_EQ(t.Row(11), test::Padded(""));
  // Text starts at column 10 on these rows: column 9 still holds the fill character, column 10 no
  // longer does.
  for (int row : {2, 3, 6, 8, 9}) {
    EXPECT_EQ(t.platform.Screen().At(row, 9).ch, 219) << row;
    EXPECT_NE(t.platform.Screen().At(row, 10).ch, 219) << row;
  }
  EXPECT_TRUE(t.program.console.in_credits);
}

TEST(Credits, EscapeDrawsThemAgainAndAnotherKeyEnds) {
  test::TestProgram t;
  t.program.browser.style.quips = false;
  t.platform.Press(Key::Of(key::kEscape));
  EXPECT_THROW(CreditsAndExit(t.program.console), ScriptExhausted);  // waiting again after Escape
  EXPECT_TRUE(ShowsCredits(t));

  test::TestProgram u;
  u.platform.Press(Key::Of(key::kEscape)).Type("x");
  try {
    CreditsAndExit(u.program.console);
    FAIL() << "CreditsAndExit returned";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.status, 0);
  }
  // Both keys were used up, so it was the x that ended the run and not the Escape.
  EXPECT_TRUE(u.platform.ScriptDone());
}

TEST(Credits, F1AndAClickAreOrdinaryWaysOn) {
  test::TestProgram t;
  t.platform.Press(Key::Extended(key::Scan::F1));
  EXPECT_THROW(CreditsAndExit(t.program.console), ProgramExit);

  test::TestProgram u;
  u.platform.Click(5, 5, 1);
  EXPECT_THROW(CreditsAndExit(u.program.console), ProgramExit);

  test::TestProgram both;
  // The same click with 3 in place of 1 is no way on: the credits keep waiting.
  both.platform.Click(5, 5, 3);
  EXPECT_THROW(CreditsAndExit(both.program.console), ScriptExhausted);
}

TEST(Credits, ASwitchRunDoesNotWait) {
  test::TestProgram t;
  t.program.settings.switch_seen = true;
  // No key is scripted, so a wait would show up as ScriptExhausted instead.
  EXPECT_THROW(CreditsAndExit(t.program.console), ProgramExit);
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST(Credits, EndClearsTheScreenInGreyOnBlackAndSavesTheFilter) {
  test::TestProgram t;
  t.program.filter_loaded = true;
  // 12 serves as a marker, looked for below on a line of its own in the saved file.
  t.program.filter.software_choice = 12;
  t.platform.Type("x");
  EXPECT_THROW(CreditsAndExit(t.program.console), ProgramExit);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(t.Row(row), test::Padded("")) << row;
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(7, 0));
  EXPECT_EQ(t.ColourAt(25, 80), Colour::Dos(7, 0));
  EXPECT_FALSE(t.platform.pointer_shown);
  EXPECT_NE(t.dir.Read("quelt.flt").find("\r\n 12 \r\n"), std::string::npos);
}

TEST(Credits, FinalExitSkipsTheCreditsAndTheSave) {
  test::TestProgram t;
  t.program.filter_loaded = true;
  int status = -1;
  try {
    FinalExit(t.program.console, 3);
  } catch (const ProgramExit& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 3);
  // The filter counts as loaded, as in the test before, so the missing file is due to FinalExit
  // alone.
  EXPECT_FALSE(t.dir.Exists("quelt.flt"));
}

}  // namespace
}  // namespace quelt
