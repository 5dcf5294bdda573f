/*
 * Types help text into a screen buffer to check how control bytes and code page 437 characters
 * land, and checks that a help file in the current directory is used before the shipped text.
 */
#include "core/help_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/version.h"
#include "platform/cell_buffer.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

TEST(HelpText, TypeFollowsLineEndsAndTabStops) {
  CellBuffer screen;
  // A lone CR returns to column 1, so y overwrites x in row 3, and 0x1A ends the text.
  TypeText(screen, "ab\tc\r\n\t\td\nx\ry\x1Anever");
  EXPECT_EQ(screen.RowText(1).substr(0, 10), "ab      c ");
  EXPECT_EQ(screen.RowText(2).substr(0, 18), "                d ");
  EXPECT_EQ(screen.RowText(3).substr(0, 2), "y ");
  EXPECT_EQ(screen.Text().find("never"), std::string::npos);
}

TEST(HelpText, BytesAreCp437) {
  CellBuffer screen;
  TypeText(screen, "\xC9\xCD\xBB");
  // Row text is UTF-8, where these three characters take nine bytes.
  EXPECT_EQ(screen.RowText(1).substr(0, 9), "╔═╗");
}

TEST(HelpText, NamesTheProgramsOwnVersion) {
  const std::string first_line = "quelt " + std::string(kVersionText) + " -- ";
  EXPECT_TRUE(BuiltinHelpText().starts_with(first_line)) << BuiltinHelpText().substr(0, 40);
}

TEST(HelpText, CurrentDirectoryCopyFirstThenTheShippedOne) {
  test::ConsoleFixture t;
  EXPECT_NE(HelpFileText(t.settings).find("QUELT_COM1"), std::string::npos);
  t.dir.Write("Quelt.Hlp", "local help\r\n");
  EXPECT_EQ(HelpFileText(t.settings), "local help\r\n");
}

}  // namespace
}  // namespace quelt
