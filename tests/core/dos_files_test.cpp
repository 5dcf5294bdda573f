/*
 * Exercises the file helpers on real files in scratch directories: finding a name whatever its
 * case, reading lines, replacing a file whole, writing a DOS style directory line and clearing
 * leftover temporaries. The replacement tests look at the directory as well as the answer, since a
 * failed save must leave what was there. Permissions and file times are set before the call under
 * test because the results depend on them.
 */
#include "core/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/console_fixture.h"

namespace quelt {
namespace {

namespace fs = std::filesystem;

TEST(DosFiles, FindFileTakesTheExactNameThenTheOneCaseVariant) {
  test::ConsoleFixture t;
  t.dir.Write("March.LST", "m");
  EXPECT_EQ(FindFile(t.settings, "march.lst"), t.dir / "March.LST");
  EXPECT_EQ(FindFile(t.settings, "MARCH.lst"), t.dir / "March.LST");

  // Now both spellings exist, and the exact one wins over the variant. This needs a case-sensitive
  // file system, where the two are separate files.
  t.dir.Write("march.lst", "exact");
  EXPECT_EQ(FindFile(t.settings, "march.lst"), t.dir / "march.lst");

  t.dir.Write("April.lst", "a");
  t.dir.Write("APRIL.LST", "b");
  EXPECT_EQ(FindFile(t.settings, "april.lst"), t.dir / "april.lst");  // two variants: none
  EXPECT_FALSE(fs::exists(FindFile(t.settings, "april.lst")));
  EXPECT_EQ(FindFile(t.settings, "june.lst"),
            t.dir / "june.lst");  // none: the name to create
}

TEST(DosFiles, ReadTextLineTakesCrLfAndLf) {
  std::istringstream in("one\r\ntwo\nthree");
  std::string line;
  std::vector<std::string> lines;
  while (ReadTextLine(in, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(DosFiles, ReplaceFileSafelyWritesAndKeepsTheMode) {
  test::ScratchDir dir;
  dir.Write("a.txt", "old");
  ::chmod((dir / "a.txt").c_str(), 0640);
  EXPECT_TRUE(ReplaceFileSafely(dir / "a.txt", "new text"));
  EXPECT_EQ(dir.Read("a.txt"), "new text");
  struct stat st {};
  ::stat((dir / "a.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(ReplaceFileSafely(dir / "b.txt", "fresh"));
  EXPECT_EQ(dir.Read("b.txt"), "fresh");
  // Two entries, a.txt and b.txt, show that no temporary was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
}

TEST(DosFiles, ReplaceFileSafelyLeavesAReadOnlyFileAlone) {
  test::ScratchDir dir;
  dir.Write("a.txt", "old");
  ::chmod((dir / "a.txt").c_str(), 0444);
  // Renaming over a file needs write permission on the directory, not on the file, so the refusal
  // has to come from a check of the file itself.
  EXPECT_FALSE(ReplaceFileSafely(dir / "a.txt", "new"));
  EXPECT_EQ(dir.Read("a.txt"), "old");
}

TEST(DosFiles, ReplaceFileSafelyFailsWholeWhenTheRenameFails) {
  test::ScratchDir dir;
  fs::create_directory(dir / "a.txt");  // a directory in the way: rename cannot replace it
  EXPECT_FALSE(ReplaceFileSafely(dir / "a.txt", "new"));
  EXPECT_TRUE(fs::is_directory(dir / "a.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(DosFiles, ReplaceFileSafelyInAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  test::ScratchDir dir;
  dir.Write("a.txt", "old");
  ::chmod(dir.path().c_str(), 0555);
  EXPECT_FALSE(ReplaceFileSafely(dir / "a.txt", "new"));
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.Read("a.txt"), "old");
}

TEST(DosFiles, DirListingLineAsDosWritesIt) {
  struct Case {
    const char* name;
    unsigned long long size;
    int month, day, year, hour, minute;
    const char* line;
  };
  // The hours cover the turns of the twelve-hour clock: hour 0 prints as 12:00a, hour 12 stays 12
  // with a p, and hour 13 becomes 1.
  const Case cases[] = {
      {"plimsol.lst", 987, 5, 1, 94, 1, 23, "PLIMSOL  LST      987 05-01-94   1:23a"},
      {"march", 12, 12, 31, 126, 13, 5, "MARCH              12 12-31-26   1:05p"},
      {"a.b", 0, 1, 2, 100, 0, 0, "A        B          0 01-02-00  12:00a"},
      {"x.lst", 1234567, 7, 4, 99, 12, 59, "X        LST  1234567 07-04-99  12:59p"},
  };
  for (const auto& c : cases) {
    std::tm when{};
    // A tm counts months from 0 and years from 1900. Year 126 is thus 2026 and prints as 26, and
    // 100 prints as 00.
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_year = c.year;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    EXPECT_EQ(DirListingLine(c.name, c.size, when), c.line);
  }
}

TEST(DosFiles, WriteDirListingUsesTheFilesOwnSizeAndDate) {
  test::ScratchDir dir;
  dir.Write("plimsol.lst", std::string(987, 'x'));
  EXPECT_TRUE(WriteDirListing(dir / "plimsol.lst", dir / "quelt.dat"));
  const std::string listing = dir.Read("quelt.dat");
  EXPECT_EQ(listing.substr(0, 21), "PLIMSOL  LST      987");
  EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
  // Index 24 is the first dash of the date: 21 characters of name and size, one blank and two
  // digits of month come before it.
  EXPECT_EQ(listing[24], '-');
  EXPECT_FALSE(WriteDirListing(dir / "missing.lst", dir / "quelt.dat"));
}

TEST(DosFiles, WriteDirListingRunsNoCommandWhateverTheName) {
  test::ScratchDir dir;
  // A shell would end a command at the semicolon and run touch, which would create pwned.lst. The
  // name also shows that more than eight characters aren't cut: 13 characters, a blank and LST
  // make the 17 compared below.
  const std::string odd = "a;touch pwned.lst";
  dir.Write(odd, "x");
  EXPECT_TRUE(WriteDirListing(dir / odd, dir / "quelt.dat"));
  EXPECT_FALSE(dir.Exists("pwned.lst"));
  EXPECT_EQ(dir.Read("quelt.dat").substr(0, 17), "A;TOUCH PWNED LST");
}

// What a save killed between writing and renaming leaves; nothing else goes.
TEST(DosFiles, RemoveStaleTemporariesTakesOnlyTheProgramsOwnOldOnes) {
  test::ScratchDir dir;
  struct Case {
    const char* name;
    int age_seconds;
    bool removed;
  };
  // A name goes when it is a listed file name plus a dot and six letters or digits, and is old
  // enough. Ab12Cd0 has seven characters, Ab-2Cd holds a dash and other.txt isn't listed. At 5
  // seconds zZ9yY8 could belong to a save still running, while 120 seconds is old enough.
  const Case cases[] = {
      {"quelt.flt.Ab12Cd", 120, true},   {"quelt.ps3.000000", 3600, true},
      {"quelt.flt.Ab12Cd0", 120, false}, {"quelt.flt.Ab-2Cd", 120, false},
      {"quelt.flt.bak", 120, false},     {"other.txt.Ab12Cd", 120, false},
      {"quelt.fon.zZ9yY8", 5, false},    {"quelt.flt", 120, false},
  };
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const Case& c : cases) {
    dir.Write(c.name, "x");
    std::filesystem::last_write_time(dir / c.name, now - std::chrono::seconds(c.age_seconds));
  }
  // The link has a matching suffix, and a check that followed it would see a target an hour old.
  // It must survive all the same.
  std::filesystem::create_symlink(dir / "quelt.flt", dir / "quelt.flt.LinkIt");
  std::filesystem::last_write_time(dir / "quelt.flt", now - std::chrono::hours(1));
  const std::string names[] = {"quelt.flt", "quelt.fon", "quelt.ps3"};
  RemoveStaleTemporaries(dir.path(), names);
  for (const Case& c : cases) EXPECT_EQ(dir.Exists(c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "quelt.flt.LinkIt"));
}

}  // namespace
}  // namespace quelt
