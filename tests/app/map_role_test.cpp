// quelt [LIST] --map FILE... as a role of the whole program: today's directory read, the
// pairs reviewed, quelt.tel written; and the command line that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/unix_options.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "support/list_lines.h"
#include "support/scratch_dir.h"
#include "support/test_program.h"

namespace quelt {
namespace {

// FindMapCommand gives nothing without --map. With it, the words before go to list_args and the
// words after to files, so "march --map a.lst b.csv" splits into one list word and two files.
TEST(MapCommand, SplitsTheListsCommandLineFromTodaysDirectories) {
  EXPECT_FALSE(FindMapCommand({"march.lst"}));
  const std::optional<MapCommand> map = FindMapCommand({"march", "--map", "a.lst", "b.csv"});
  ASSERT_TRUE(map);
  EXPECT_EQ(map->list_args, std::vector<std::string>{"march"});
  EXPECT_EQ(map->files, (std::vector<std::string>{"a.lst", "b.csv"}));
  // A word after --map is a file name even when it begins with a dash, while the same kind of word
  // before --map is still judged as an option.
  EXPECT_EQ(FindUnixOption({"--map", "-odd-name.lst"}).option, UnixOption::None);
  EXPECT_EQ(FindUnixOption({"-x", "--map", "a.lst"}).option, UnixOption::Unknown);
  EXPECT_NE(UsageText().find("quelt [LIST] --map FILE..."), std::string_view::npos);
}

// The list's two boards pair with the two syncterm.lst entries. The line already in quelt.tel has
// only 555-0100, yet it counts as the line of 719-555-0100, so one pair is left to add.
struct MapRoleFixture {
  test::ScratchDir dir;
  HeadlessPlatform platform;
  const std::string mine = "555-0100 mine.example.org:23\r\n";
  MapRoleFixture() {
    dir.Write("plimsol.lst",
              test::ListWithBody(
                  test::EntryLine({.name = "Castle Rock", .phone = "303-555-0142"}) + "\r\n" +
                  test::EntryLine({.name = "Pit Stop", .phone = "719-555-0100"}) + "\r\n"));
    dir.Write("syncterm.lst",
              "[Castle Rock BBS]\r\nAddress=castle.example.org\r\n[Pit Stop]\r\n"
              "Address=pit.example.org\r\nConnectionType=SSH\r\n");
    dir.Write("quelt.tel", mine);
  }
};

TEST(MapRole, WritesTheAcceptedLinesAndSaysWhatItLeft) {
  MapRoleFixture t;
  std::vector<std::string> said;
  // Escape ends the review and "y" agrees to the writing; the next test answers "n" at the same
  // place.
  t.platform.Press(Key::Of(key::kEscape)).Type("y");
  const auto row = [&t](int n) { return t.platform.Screen().RowText(n); };
  // The rows are copied in the middle of the script, before the last keys let the run go on to its
  // end.
  t.platform.Then([&] { said = {row(1), row(2), row(4), row(5)}; }).Type("xx");
  EXPECT_EQ(test::RunWhole(t.platform, t.dir, {"--map", "syncterm.lst"}), 0);
  // Cutting off the length of mine leaves what the run appended; substr throws if the file came
  // out shorter than that.
  const std::string added = t.dir.Read("quelt.tel").substr(t.mine.size());
  EXPECT_TRUE(
      added.starts_with("303-555-0142 castle.example.org:23 ; Castle Rock BBS, syncterm.lst of "))
      << added;
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1);  // 719-555-0100 has its line
  EXPECT_EQ(said,
            (std::vector<std::string>{
                test::Padded("syncterm.lst: 2 boards."),
                test::Padded("2 boards of the list read, 2 pairs found."),
                test::Padded("1 line added to quelt.tel."),
                test::Padded("719-555-0100 has a line in quelt.tel already: left as it is.")}));
}

TEST(MapRole, NoWritesOnNAndAFileItCannotReadFailsTheRun) {
  MapRoleFixture t;
  t.platform.Press(Key::Of(key::kEscape)).Type("n").Type("xx");
  EXPECT_EQ(test::RunWhole(t.platform, t.dir, {"--map", "syncterm.lst"}), 0);
  EXPECT_EQ(t.dir.Read("quelt.tel"), t.mine);
  // The second run needs a script and a screen of its own, but it keeps the directory of the
  // first.
  HeadlessPlatform again;
  std::vector<std::string> said;
  again.Then([&] { said = {again.Screen().RowText(1), again.Screen().RowText(2)}; }).Type("xx");
  // The readable file comes first, so status 1 and an unchanged quelt.tel show that one unreadable
  // file stops the whole run. No Escape or answer is scripted, as no review comes up.
  EXPECT_EQ(test::RunWhole(again, t.dir, {"--map", "syncterm.lst", "missing.csv"}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      test::Padded("missing.csv cannot be read: no such file or directory."),
                      test::Padded("Nothing was written.")}));
  EXPECT_EQ(t.dir.Read("quelt.tel"), t.mine);
}

}  // namespace
}  // namespace quelt
