// The lines of known_hosts files that name a host: OpenSSH's forms of a name, the file read in
// slices, and what lies under the name when it is no regular file.
#include "platform/posix/known_hosts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hostile_files.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

// The key type and the key in base64. It has to be readable, since a line whose key cannot be
// decoded is passed over even when its name fits.
constexpr std::string_view kKey =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAINHs6nlsLaiKlnUxUFP4V96zCtuE3wHesfqyhLBoSRTR";

std::string Line(std::string_view names) { return std::string(names) + " " + std::string(kKey); }

// Scans to the end, and counts the steps it took.
struct Scanned {
  std::string found;
  std::string failure;
  int steps = 0;
};
// Step answers true once the scan is over, so the loop takes at least one step. What was found and
// what failed are read only after that.
Scanned ScanAll(KnownHostsScan& scan) {
  Scanned result;
  do {
    ++result.steps;
  } while (!scan.Step());
  result.found = scan.Found();
  result.failure = scan.Failure();
  return result;
}

// One line of a known_hosts file, the host and port asked for, and whether the line names them.
struct NameCase {
  const char* name;
  std::string line;
  std::string host;
  std::uint16_t port;
  bool names_it;
};

const NameCase kNameCases[] = {
    {"Plain", Line("board.example.org"), "board.example.org", 22, true},
    {"OtherHost", Line("other.example.org"), "board.example.org", 22, false},
    {"HostCase", Line("board.example.org"), "Board.Example.ORG", 22, true},
    {"WithPort", Line("[127.0.0.1]:2222"), "127.0.0.1", 2222, true},
    {"OtherPort", Line("[127.0.0.1]:2222"), "127.0.0.1", 2223, false},
    {"NoPortOn22", Line("[127.0.0.1]:2222"), "127.0.0.1", 22, false},
    {"ListAndWildcard", Line("a.example.net,*.example.org"), "board.example.org", 22, true},
    {"LeadingBlanks", "  \t" + Line("board.example.org"), "board.example.org", 22, true},
    {"Comment", "#" + Line("board.example.org"), "board.example.org", 22, false},
    {"HashedWithPort", Line("|1|NeTZaEZwPnCnxzM44AYf+4TeU9g=|cXKXodH62uy0CLf0T2kZ0QtWMRs="),
     "127.0.0.1", 2222, true},
    {"Hashed", Line("|1|Kj9x31JwX816MPmYUO1Ukc1yeME=|no8KCIwROrISkgIb2pKGdL310Tk="),
     "board.example.org", 22, true},
    {"HashedOther", Line("|1|Kj9x31JwX816MPmYUO1Ukc1yeME=|no8KCIwROrISkgIb2pKGdL310Tk="),
     "other.example.org", 22, false},
    // A salt of another length than OpenSSH's is no business of quelt's own check.
    {"HashedOtherSalt", Line("|1|AAECAwQFBgcICQoLDA0ODw==|wXgwfhEw/J9Ui8FPOmMhOtmQwws="),
     "board.example.org", 22, true},
    {"UnreadableKey", "board.example.org ssh-ed25519 not-base64", "board.example.org", 22, false},
};

class KnownHostsNames : public ::testing::TestWithParam<NameCase> {};

// The names become part of the test names, where googletest takes only letters, digits and
// underscores; hence spellings such as "NoPortOn22".
std::string NameCaseName(const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Lines, KnownHostsNames, ::testing::ValuesIn(kNameCases), NameCaseName);

TEST_P(KnownHostsNames, FindsTheLinesThatNameTheHost) {
  const NameCase& c = GetParam();
  test::ScratchDir dir;
  // A line for another host comes first, so the scan has to get past it and must leave it out of
  // what it finds.
  dir.Write("known_hosts", Line("first.example.org") + "\n" + c.line + "\n");
  KnownHostsScan scan({{dir / "known_hosts", "known_hosts"}}, KnownHostsName(c.host, c.port));
  const Scanned scanned = ScanAll(scan);
  // A line found is handed back without its leading blanks and with a line end: "  \t" before the
  // name is cut off at index 3.
  EXPECT_EQ(scanned.found, c.names_it ? c.line.substr(c.line.find_first_not_of(" \t")) + "\n" : "");
  EXPECT_EQ(scanned.failure, "");
}

// A large file is read a slice a step, the call loop having its turn between them; a line
// split between two slices, and a last line without its end, are still found.
TEST(KnownHostsScan, ReadsALargeFileInSlices) {
  test::ScratchDir dir;
  std::string text;
  while (text.size() < 5 * KnownHostsScan::kSliceBytes) text += Line("other.example.org") + "\n";
  text.resize(KnownHostsScan::kSliceBytes - 10);  // the next line begins in this slice
  // The line end falls on byte kSliceBytes - 10, so 9 bytes of the next line, "board.exa", lie in
  // the first slice and the rest in the second.
  text += "\n" + Line("board.example.org") + "\n";
  while (text.size() < 3 * KnownHostsScan::kSliceBytes) text += Line("other.example.org") + "\n";
  // Without a line end in the file, this line still comes back with one, like the others.
  text += Line("*.example.org");
  dir.Write("known_hosts", text);
  KnownHostsScan scan({{dir / "known_hosts", "known_hosts"}}, "board.example.org");
  const Scanned scanned = ScanAll(scan);
  EXPECT_EQ(scanned.found, Line("board.example.org") + "\n" + Line("*.example.org") + "\n");
  // The text is longer than three slices, so at one slice a step it takes at least four.
  EXPECT_GE(scanned.steps, 4);
}

TEST(KnownHostsScan, PassesOverALineTooLongToBeOne) {
  test::ScratchDir dir;
  const std::string padding(KnownHostsScan::kLongestLine + 1, 'x');
  // The first line does name the host, but its length rules it out, and the good line after it
  // must still be found. The padding at the end is a line too long that also lacks its end.
  dir.Write("known_hosts", Line("board.example.org," + padding) + "\n" + Line("board.example.org") +
                               "\n" + padding);
  KnownHostsScan scan({{dir / "known_hosts", "known_hosts"}}, "board.example.org");
  EXPECT_EQ(ScanAll(scan).found, Line("board.example.org") + "\n");
}

// Both files are read, the user's first; one missing holds nothing.
TEST(KnownHostsScan, ReadsEveryFile) {
  test::ScratchDir dir;
  dir.Write("global", Line("board.example.org") + "\n");
  // The second text of each pair is the name used in messages, separate from the path that is
  // opened.
  KnownHostsScan scan({{dir / "missing", "mine"}, {dir / "global", "global"}}, "board.example.org");
  const Scanned scanned = ScanAll(scan);
  EXPECT_EQ(scanned.found, Line("board.example.org") + "\n");
  EXPECT_EQ(scanned.failure, "");
}

struct ThingCase {
  test::Hostile thing;
  // Empty where the scan must end without a failure. A missing file and a link that leads nowhere
  // count as holding nothing, and a link to a regular file is followed.
  std::string failure;
};

const ThingCase kThingCases[] = {
    {test::Hostile::Missing, ""},
    {test::Hostile::Regular, ""},
    {test::Hostile::LinkToOutside, ""},
    {test::Hostile::DanglingLink, ""},
    {test::Hostile::Fifo, "~/.ssh/known_hosts cannot be read: it is not a plain file"},
    {test::Hostile::Directory, "~/.ssh/known_hosts cannot be read: it is not a plain file"},
    {test::Hostile::LinkToZero, "~/.ssh/known_hosts cannot be read: it is not a plain file"},
};

class KnownHostsThings : public ::testing::TestWithParam<ThingCase> {};

// Names each case after what is planted, so a failing test tells which kind of file it met.
std::string ThingCaseName(const ::testing::TestParamInfo<ThingCase>& info) {
  return test::HostileName(info.param.thing);
}

INSTANTIATE_TEST_SUITE_P(Things, KnownHostsThings, ::testing::ValuesIn(kThingCases), ThingCaseName);

// A FIFO with no writer would hold an open to read forever: it is refused at once, and the
// scan ends there.
TEST_P(KnownHostsThings, RefusesWhatIsNoRegularFile) {
  test::ScratchDir dir;
  dir.Write("victim", Line("board.example.org") + "\n");
  dir.Write("global", Line("board.example.org") + "\n");
  test::Plant(dir, "known_hosts", GetParam().thing);
  // The message must show the name given here, "~/.ssh/known_hosts", and not the scratch path
  // behind it.
  KnownHostsScan scan({{dir / "known_hosts", "~/.ssh/known_hosts"}, {dir / "global", "global"}},
                      "board.example.org");
  EXPECT_EQ(ScanAll(scan).failure, GetParam().failure);
}

// The lines go out through a path that can be opened like any file. Reading them back with the
// scan shows that they arrive whole and still in a form that names the host.
TEST(FoundHostsFile, HandsTheLinesOverByName) {
  const std::string lines = Line("board.example.org") + "\n";
  const FoundHostsFile found(lines);
  // Making the file can fail, so Made is asked before the path is used.
  ASSERT_TRUE(found.Made());
  KnownHostsScan scan({{found.Path(), "found"}}, "board.example.org");
  EXPECT_EQ(ScanAll(scan).found, lines);
  EXPECT_EQ(FoundHostsFile("").Path(), "/dev/null");
}

// The first call finds no .ssh folder and has to make it; the second finds folder and file in
// place and must add to the end, not start the file again.
TEST(AppendKnownHost, AddsTheLineAndMakesTheFolder) {
  test::ScratchDir dir;
  ASSERT_TRUE(AppendKnownHost(dir / ".ssh" / "known_hosts", "one\n"));
  ASSERT_TRUE(AppendKnownHost(dir / ".ssh" / "known_hosts", "two\n"));
  EXPECT_EQ(dir.Read(".ssh/known_hosts"), "one\ntwo\n");
  // The mask leaves the nine read, write and search bits, which must be those of the owner alone
  // (0700).
  EXPECT_EQ(std::filesystem::status(dir / ".ssh").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// The call must answer false and leave the other file as it was. Opening a FIFO to write normally
// waits for a reader, and none comes here, so the refusal must not depend on one.
TEST(AppendKnownHost, NeverWritesThroughALinkOrIntoAFifo) {
  for (const test::Hostile thing : {test::Hostile::LinkToOutside, test::Hostile::Fifo}) {
    test::ScratchDir dir;
    dir.Write("victim", "mine\n");
    test::Plant(dir, "known_hosts", thing);
    EXPECT_FALSE(AppendKnownHost(dir / "known_hosts", "theirs\n")) << test::HostileName(thing);
    EXPECT_EQ(dir.Read("victim"), "mine\n");
  }
}

}  // namespace
}  // namespace quelt
