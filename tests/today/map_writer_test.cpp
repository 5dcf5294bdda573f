/*
 * Follows a line for quelt.tel from its text to the disk. MapLineText forms it so that the
 * dialer's parser reads the same target back, PlanMapLines sets aside numbers the map already
 * answers, and AddMapLines appends the rest and reports what it added, what it left and why it
 * failed. The last tests make the write fail and require the old content to be unchanged.
 */
#include "today/map_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/hostile_files.h"
#include "support/mounted_scratch.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

// One line for each carrier used here. The third has a tab and an escape character in its comment,
// which must not reach the file.
const std::vector<MapLineToAdd> kLines = {
    {"303-555-0142",
     {"castle.example.org", 2323, Carrier::Telnet, ""},
     "Castle Rock BBS (1), syncterm.lst of 2027-01-03"},
    {"719-555-0100", {"pit.example.org", 22, Carrier::Ssh, ""}, "Pit Stop, fonebook.txt"},
    {"212-555-0199", {"raw.example.org", 6400, Carrier::Raw, ""}, "Raw\tBoard\x1b[2J, b.csv"},
};

TEST(MapLine, IsAQueltTelLineWithTodaysBoardInItsComment) {
  EXPECT_EQ(MapLineText(kLines[0]),
            "303-555-0142 castle.example.org:2323 ; Castle Rock BBS (1), syncterm.lst of "
            "2027-01-03");
  // Telnet is what a line without a carrier word means, so only ssh and raw are written out.
  EXPECT_EQ(MapLineText(kLines[1]), "719-555-0100 pit.example.org:22 ssh ; Pit Stop, fonebook.txt");
  // Control characters of today's name go: the line stays one line, its words quelt.tel's.
  EXPECT_EQ(MapLineText(kLines[2]), "212-555-0199 raw.example.org:6400 raw ; Raw Board [2J, b.csv");
  for (const MapLineToAdd& line : kLines) {
    // The comment may say anything, but the parser must get back the target and the digits
    // exactly, or the dialer would call elsewhere.
    const std::optional<DialingMapLine> read = ParseDialingMapLine(MapLineText(line));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->target, line.target);
    EXPECT_EQ(read->digits, DigitsOf(line.number));
  }
}

// The user's 5550142 has no area code yet already answers 303-555-0142, so that number is left and
// two are added. The comment, the empty line and the line that is no entry stay byte for byte, and
// the new lines end in CR LF as the old ones do.
TEST(MapWriter, AddsAfterTheUsersLinesAndLeavesANumberThatHasOne) {
  test::ScratchDir dir;
  const std::string mine = "; my boards\r\n5550142 mine.example.org:23\r\n\r\n# odd line kept\r\n";
  dir.Write("quelt.tel", mine);
  const MapWriteOutcome outcome = AddMapLines(dir / "quelt.tel", kLines);
  ASSERT_TRUE(outcome.written) << outcome.failure;
  EXPECT_EQ(outcome.added, 2u);
  EXPECT_EQ(outcome.left, std::vector<std::string>{"303-555-0142"});
  EXPECT_EQ(dir.Read("quelt.tel"),
            mine + MapLineText(kLines[1]) + "\r\n" + MapLineText(kLines[2]) + "\r\n");
}

// A new file gets CR LF, while one with bare line feeds keeps to them. Its last line has no end,
// so one is added first; otherwise the new number would run on from "b.example.org".
TEST(MapWriter, ANewMapAndAFileWithoutALastLineEnd) {
  test::ScratchDir dir;
  ASSERT_TRUE(AddMapLines(dir / "quelt.tel", {kLines.data(), 1}).written);
  EXPECT_EQ(dir.Read("quelt.tel"), MapLineText(kLines[0]) + "\r\n");
  dir.Write("quelt.tel", "1 a.example.org\n2 b.example.org");
  ASSERT_TRUE(AddMapLines(dir / "quelt.tel", {kLines.data() + 1, 1}).written);
  EXPECT_EQ(dir.Read("quelt.tel"),
            "1 a.example.org\n2 b.example.org\n" + MapLineText(kLines[1]) + "\n");
}

// The map is empty at the start, so the second number can be found only among the lines added in
// this run. The leading 1 does not make it a different number.
TEST(MapWriter, TheSameNumberTwiceInOneRunGetsOneLine) {
  test::ScratchDir dir;
  std::vector<MapLineToAdd> lines = {kLines[0], kLines[1]};
  lines[1].number = "1-303-555-0142";
  const MapWriteOutcome outcome = AddMapLines(dir / "quelt.tel", lines);
  EXPECT_EQ(outcome.added, 1u);
  EXPECT_EQ(outcome.left, std::vector<std::string>{"1-303-555-0142"});
}

// A number has a line when the dialer's look-up would find one for it.
TEST(MapWriter, ANumberHasALineWhenTheDialerWouldFindOne) {
  const DialingMap existing =
      ParseDialingMap("5550142 a.example.org\n1-719-555-0100 b.example.org\n");
  struct Case {
    std::string number;
    bool has_line;
  };
  // Seven digits match the end of a longer number, and a leading 1 may be absent, but the six
  // digits of "55-0142" are too few. "no digits" is left because it has nothing to dial; LookUp
  // finds no line for it, which is why the check below asks for empty digits separately.
  const std::vector<Case> cases = {
      {"303-555-0142", true}, {"555-0142", true}, {"719-555-0100", true},  {"555-0100", true},
      {"555-0199", false},    {"55-0142", false}, {"212-555-0199", false}, {"no digits", true}};
  for (const Case& c : cases) {
    const MapLineToAdd line{c.number, {"x.example.org", 23, Carrier::Telnet, ""}, ""};
    // Planned one at a time, so that no case is left because of another.
    const MapLinesPlanned plan = PlanMapLines(existing, {&line, 1});
    EXPECT_EQ(plan.left.size(), c.has_line ? 1u : 0u) << c.number;
    EXPECT_EQ(LookUp(existing, c.number).has_value() || DigitsOf(c.number).empty(), c.has_line)
        << c.number;
  }
}

// Both ends of the link are checked: the file it leads to keeps its bytes, and the link itself is
// not replaced by a new file.
TEST(MapWriter, NeverWritesThroughALinkAndSaysWhy) {
  test::ScratchDir dir;
  test::Plant(dir, "quelt.tel", test::Hostile::LinkToOutside);
  const std::string victim = dir.Read("victim");
  const MapWriteOutcome outcome = AddMapLines(dir / "quelt.tel", kLines);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure, "cannot be read: it is a link");
  EXPECT_EQ(dir.Read("victim"), victim);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "quelt.tel"));
}

// The directory stays writable, so putting a new file in the old one's place would be possible;
// the map's own permission has to prevent it.
TEST(MapWriter, AReadOnlyMapIsLeftAsItIsAndSaysWhy) {
  test::ScratchDir dir;
  dir.Write("quelt.tel", "5550100 old.example.org\n");
  std::filesystem::permissions(dir / "quelt.tel", std::filesystem::perms::owner_read);
  const MapWriteOutcome outcome = AddMapLines(dir / "quelt.tel", kLines);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.added, 0u);
  EXPECT_EQ(outcome.failure, "could not be written: permission denied");
  EXPECT_EQ(dir.Read("quelt.tel"), "5550100 old.example.org\n");
}

TEST(MapWriter, AFullDiskLeavesTheOldFileWhole) {
  test::ScratchDir dir;
  // Mounted before the map is written, because the mount hides what the directory held. Declared
  // after dir, it is also destroyed first, before the directory is removed.
  test::MountedScratch disk{dir.path(), 64 * 1024};
  if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small disk";
  dir.Write("quelt.tel", "5550100 old.example.org\n");
  disk.FillUp();
  std::vector<MapLineToAdd> many(2000, kLines[0]);
  // Distinct numbers keep the lines from being left as repeats. At some 80 characters each, 2000
  // of them exceed even the whole 64 KiB disk.
  for (std::size_t i = 0; i < many.size(); ++i) many[i].number = std::to_string(3035550000 + i);
  const MapWriteOutcome outcome = AddMapLines(dir / "quelt.tel", many);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure, "could not be written: no space left on device");
  EXPECT_EQ(dir.Read("quelt.tel"), "5550100 old.example.org\n");
}

}  // namespace
}  // namespace quelt
