/*
 * Tests how a pass over the list begins: the list's date is looked up, the list is opened at its
 * first line and the counters go back to zero. The date comes from a directory listing kept in
 * quelt.dat, whose lines are judged one at a time, so the line rules are tested first and the
 * whole opening after them. A missing list ends the program through a screen of its own. The last
 * tests cover the status line that shows the date.
 */
#include "browse/list_pass.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "browse/browser_state.h"
#include "core/console_helpers.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

using Kind = ListingVerdict::Kind;

struct ListingCase {
  std::string_view line;
  Kind kind;
  std::string_view date;
};

TEST(ListDateSearch, OneListingLine) {
  // The date begins two characters before the dash that follows the extension and runs for at most
  // eight, so a short line gives "05-0". With no dash, or with one directly behind the extension,
  // the next line is tried. A single character before the dash, as in "LSTx-", is a failure
  // instead. Stem and extension match in either case.
  const ListingCase cases[] = {
      {"PLIMSOL  LST      987 05-01-94   1:23a", Kind::Date, "05-01-94"},
      {"plimsol.lst  12-31-99", Kind::Date, "12-31-99"},
      {" Directory of C:\\BBS\\PLIMSOL", Kind::NextLine, ""},
      {"PLIMSOL  LST      987", Kind::NextLine, ""},
      {"PLIMSOL  LST-01-94", Kind::NextLine, ""},
      {"PLIMSOL  LSTx-01-94", Kind::Fail, ""},
      {"PLIMSOL  LST 05-0", Kind::Date, "05-0"},
      {"MARCH    LST      987 05-01-94", Kind::NextLine, ""},
      {"", Kind::NextLine, ""},
  };
  for (const auto& c : cases) {
    const ListingVerdict v = DateInListingLine(c.line, "plimsol", "lst");
    EXPECT_EQ(v.kind, c.kind) << c.line;
    EXPECT_EQ(v.date, c.date) << c.line;
  }
}

TEST(ListDateSearch, ListWithoutExtension) {
  // With an empty extension the stem alone picks the line, and the size 987 is still passed over.
  const ListingVerdict v =
      DateInListingLine("PLIMSOL           987 05-01-94   1:23a", "plimsol", "");
  EXPECT_EQ(v.kind, Kind::Date);
  EXPECT_EQ(v.date, "05-01-94");
}

class ListPass : public ::testing::Test {
 protected:
  // list_file_name keeps its default, plimsol.lst; a test that uses another list sets it.
  ListPass() {
    t.settings.list_stem = "plimsol";
    t.settings.list_ext = "lst";
  }

  // The list written with a modification time of noon, local time, on the given day.
  void WriteListDated(std::string_view name, int year, int month, int day) {
    t.dir.Write(name, "(Leading\r\n");
    // tm_year counts from 1900 and tm_mon from 0, so May 1994 is stored as 94 and 4. With tm_isdst
    // at -1, mktime works out daylight saving itself, and noon keeps an hour's shift from changing
    // the day.
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    const utimbuf times{std::mktime(&when), std::mktime(&when)};
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(utime((t.dir / name).c_str(), &times), 0);
  }

  test::ConsoleFixture t;
  BrowserState browser;
};

TEST_F(ListPass, DateFromTheDirectoryListing) {
  // The file name is in upper case while the settings use lower case, so both the open and the
  // date search have to ignore case.
  WriteListDated("PLIMSOL.LST", 1994, 5, 1);
  OpenListForPass(t.console, t.settings, browser);
  EXPECT_EQ(browser.list_date, "05-01-94");
  EXPECT_TRUE(t.dir.Exists("quelt.dat"));
  std::string line;
  // Looking up the date must not use up any of the list: the first read still gives its first
  // line.
  ASSERT_TRUE(browser.list.ReadLine(line));
  EXPECT_EQ(line, "(Leading");
}

// The listing names the file alone: the directories in front of the stem are not looked for.
TEST_F(ListPass, DateOfAListInADirectory) {
  std::filesystem::create_directories(t.dir / "lists.d");
  WriteListDated("lists.d/march.lst", 1994, 5, 1);
  t.settings.list_file_name = "lists.d/march.lst";
  t.settings.list_stem = "lists.d/march";
  OpenListForPass(t.console, t.settings, browser);
  EXPECT_EQ(browser.list_date, "05-01-94");
}

TEST_F(ListPass, NoListingGivesAQuestionMark) {
  WriteListDated("plimsol.lst", 1994, 5, 1);
  // A directory under this name keeps the listing from being written. The date is then unknown,
  // but the pass goes on with the list open.
  std::filesystem::create_directory(t.dir / "quelt.dat");
  OpenListForPass(t.console, t.settings, browser);
  EXPECT_EQ(browser.list_date, "?");
  EXPECT_TRUE(browser.list.IsOpen());
}

TEST_F(ListPass, OpensTheListAndResetsTheCounters) {
  t.dir.Write("plimsol.lst", "(Leading\r\n");
  // Counts as an earlier pass would leave them.
  browser.numbers_read = 12;
  browser.numbers_passed = 7;
  OpenListForPass(t.console, t.settings, browser);
  EXPECT_EQ(browser.numbers_read, 0);
  EXPECT_EQ(browser.numbers_passed, 0);
  std::string line;
  ASSERT_TRUE(browser.list.ReadLine(line));
  EXPECT_EQ(line, "(Leading");
  // The file carries the time of the test run, so only the presence of a date can be checked.
  EXPECT_FALSE(browser.list_date.empty());
}

TEST_F(ListPass, MissingListLeavesTheProgram) {
  t.platform.Type("x");  // the "Can't find" screen's key; a bare console has no credits
  EXPECT_THROW(OpenListForPass(t.console, t.settings, browser), ProgramExit);
}

TEST_F(ListPass, CantFindScreen) {
  t.platform.Type("x");
  ShowCantFindScreen(t.console, t.settings, browser.style);
  EXPECT_EQ(TrimRight(t.Row(1)),
            "Can't find the bbs list plimsol.lst in current subdir Nyuk Nyuk!");
  EXPECT_EQ(TrimRight(t.Row(2)), "Maybe you better get another copy from somewhere Nyuk Nyuk!");
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(15, 0));
  // Two opposite corners stand for the whole screen, which must be white on black. The finished
  // script then shows that the key was waited for.
  EXPECT_EQ(t.ColourAt(25, 80), Colour::Dos(15, 0));
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST_F(ListPass, CantFindScreenWithoutQuips) {
  // Without quips both sentences lose their last two words and the rest stays the same.
  browser.style.quips = false;
  t.settings.list_file_name = "march.lst";
  t.platform.Type("x");
  ShowCantFindScreen(t.console, t.settings, browser.style);
  EXPECT_EQ(TrimRight(t.Row(1)), "Can't find the bbs list march.lst in current subdir");
  EXPECT_EQ(TrimRight(t.Row(2)), "Maybe you better get another copy from somewhere");
}

TEST_F(ListPass, StatusLine) {
  DrawStatusLine(t.console, t.settings, "05-01-94");
  const std::string row = t.Row(25);
  EXPECT_EQ(row.substr(0, 19), "List date: 05-01-94");
  // The version text starts at column 60; the length 19 is 16 for the label and 3 for a version
  // such as 7.7.
  EXPECT_EQ(row.substr(59, 19), "Reader version: " + t.settings.version_text);
  EXPECT_EQ(t.platform.Screen().CursorRow(), 25);
}

// The free-space figure reaches column 80; the status line covers it all again.
TEST_F(ListPass, StatusLineCoversTheFreeSpaceFigure) {
  Color(t.console, Colour::Dos(15, 0));
  ShowFreeSpace(t.console, HeldTextBytes(ListEntry{}));
  DrawStatusLine(t.console, t.settings, browser.list_date);
  // The version text ends at column 78, so two blanks are needed to wipe columns 79 and 80. The
  // cursor must finish on the first of them, not behind the last.
  EXPECT_EQ(t.Row(25).substr(59), "Reader version: " + t.settings.version_text + "  ");
  EXPECT_EQ(t.ColourAt(25, 80), Colour::Dos(15, 0));
  EXPECT_EQ(t.platform.Screen().CursorCol(), 79);
}

}  // namespace
}  // namespace quelt
