/*
 * Checks how dialing map text becomes entries and how a dialed number then picks a host from them.
 * The tests follow the data upward: single lines go through ParseDialingMapLine, whole text
 * through ParseDialingMap and LookUp, and files on disk through ReadDialingMap and LoadDialingMap.
 * Input that can't be used is expected to yield an empty optional or an empty map rather than an
 * error. The larger tests are tables of literal input beside the expected result, so a new rule
 * usually needs just a new row.
 */
#include "dial/dialing_map.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

// Punctuation in the number is dropped, so "(303)555-0143" is kept as 3035550143. Telnet and port
// 23 apply when the line names neither carrier nor port, and raw also defaults to 23. Brackets let
// an IPv6 host hold colons and are not stored; without them "a:b:c" is refused. Ports run from 1
// to 65535, and a colon with no port after it rejects the line instead of falling back to 23.
TEST(DialingMap, ReadsLinesItCanAndSkipsTheRest) {
  const struct {
    std::string_view line;
    // Holds nullopt where the line must be refused.
    std::optional<DialingMapLine> read;
  } cases[] = {
      {"303-555-0142 bbs.example.org",
       DialingMapLine{"3035550142", {"bbs.example.org", 23, Carrier::Telnet, ""}}},
      {"555-0142\tbbs.example.org:2323",
       DialingMapLine{"5550142", {"bbs.example.org", 2323, Carrier::Telnet, ""}}},
      {"  (303)555-0143   10.0.0.7:23   raw  ",
       DialingMapLine{"3035550143", {"10.0.0.7", 23, Carrier::Raw, ""}}},
      {"5550144 board.example.net RAW ; old door",
       DialingMapLine{"5550144", {"board.example.net", 23, Carrier::Raw, ""}}},
      {"5550145 [::1]:6023", DialingMapLine{"5550145", {"::1", 6023, Carrier::Telnet, ""}}},
      {"5550146 [fe80::1%eth0]",
       DialingMapLine{"5550146", {"fe80::1%eth0", 23, Carrier::Telnet, ""}}},
      {"303 555-0142 bbs.example.org", std::nullopt},  // a number is one word
      {"5550147 host:65535", DialingMapLine{"5550147", {"host", 65535, Carrier::Telnet, ""}}},
      {"", std::nullopt},
      {"   ; a comment only", std::nullopt},
      {"5550142", std::nullopt},                         // no host
      {"no-digits bbs.example.org", std::nullopt},       // no number
      {"5550142 bbs.example.org telnet", std::nullopt},  // third word not raw
      {"5550142 bbs.example.org raw extra", std::nullopt},
      {"5550142 bbs.example.org:0", std::nullopt},
      {"5550142 bbs.example.org:65536", std::nullopt},
      {"5550142 bbs.example.org:23x", std::nullopt},
      {"5550142 bbs.example.org:", std::nullopt},
      {"5550142 :23", std::nullopt},
      {"5550142 a:b:c", std::nullopt},
      {"5550142 [::1", std::nullopt},
      {"5550142 [::1]x", std::nullopt},
      {"5550142 []:23", std::nullopt},
      {"5550142 b\\d", std::nullopt},
      {"5550142 b$d.example.org", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = ParseDialingMapLine(c.line);
    // Compared before any dereference: a mismatch ends the test here, so below this point both
    // optionals are either set or empty.
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.line;
    if (!read) continue;
    EXPECT_EQ(read->digits, c.read->digits) << c.line;
    EXPECT_EQ(read->target, c.read->target) << c.line;
  }
}

// The default port depends on the carrier, so it can be settled only once the third word is known:
// ssh without a port gives 22, while an explicit 23 stays 23. The carrier word matches in any
// case, but the user name keeps its own. A semicolon starts a comment even inside a word, which
// cuts "gu;est" to "gu".
TEST(DialingMap, ReadsTheWordSshWithAUserNameAndPort22WhenNone) {
  const struct {
    std::string_view line;
    std::optional<DialTarget> read;
  } cases[] = {
      {"303-555-0101 bbs.example.org:2222 ssh guest",
       DialTarget{"bbs.example.org", 2222, Carrier::Ssh, "guest"}},
      {"303-555-0101 bbs.example.org ssh", DialTarget{"bbs.example.org", 22, Carrier::Ssh, ""}},
      {"303-555-0101 bbs.example.org SSH New_User.2 ; a comment",
       DialTarget{"bbs.example.org", 22, Carrier::Ssh, "New_User.2"}},
      {"303-555-0101 [::1]:23 ssh", DialTarget{"::1", 23, Carrier::Ssh, ""}},
      {"303-555-0101 bbs.example.org:2222 ssh guest extra", std::nullopt},
      {"303-555-0101 bbs.example.org ssh gu$st", std::nullopt},
      {"303-555-0101 bbs.example.org ssh gu;est",
       DialTarget{"bbs.example.org", 22, Carrier::Ssh, "gu"}},
      {"303-555-0101 bbs.example.org raw guest", std::nullopt},  // only ssh takes a user
      {"303-555-0101 bbs.example.org raw ssh", std::nullopt},
      {"303-555-0101 bbs.example.org sshd", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = ParseDialingMapLine(c.line);
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.line;
    if (read) {
      EXPECT_EQ(read->target, *c.read) << c.line;
    }
  }
}

TEST(DialingMap, FindsANumberEqualOrEndingAlikeWithSevenDigits) {
  // The first line ends in CR LF to show that the CR doesn't become part of the host. The two
  // numbers ending in 5550144 are there to compete with each other.
  const DialingMap map = ParseDialingMap(
      "303-555-0142 denver.example.org\r\n"
      "0143 short.example.org\n"
      "719-555-0144 springs.example.org:2323 raw\n"
      "555-0144 local.example.org\n");
  const struct {
    std::string_view dialed;
    // The host is enough to tell which line was chosen, as the four differ.
    std::optional<std::string_view> host;
  } cases[] = {
      {"303-555-0142", "denver.example.org"},
      {"555-0142", "denver.example.org"},          // the local form
      {"9,1-303-555-0142", "denver.example.org"},  // with the user's prefix
      {"*67,1 (303) 555-0142", "denver.example.org"},
      {"55-0142", std::nullopt},  // six digits are too few to end alike
      {"0143", "short.example.org"},
      {"555-0143", std::nullopt},         // the line has fewer than 7 digits
      {"555-0144", "local.example.org"},  // an equal line wins over one ending alike
      {"1-719-555-0144", "springs.example.org"},
      {"303-555-0199", std::nullopt},
      {"", std::nullopt},
      {"ATDT", std::nullopt},
  };
  // Dialed text is reduced to digits first: "9,1-303-555-0142" becomes 913035550142, which ends in
  // 3035550142. The match also works the other way, with 5550142 ending the longer stored number.
  // Equality has no minimum length, so 0143 finds its line although 5550143 does not.
  for (const auto& c : cases) {
    const auto found = LookUp(map, c.dialed);
    ASSERT_EQ(found.has_value(), c.host.has_value()) << c.dialed;
    if (found) {
      EXPECT_EQ(found->host, *c.host) << c.dialed;
    }
  }
  // This number also ends in the local line's 5550144, but the equal line must win, and its port
  // and carrier must come along with the host.
  EXPECT_EQ(LookUp(map, "719-555-0144"),
            (DialTarget{"springs.example.org", 2323, Carrier::Raw, ""}));
}

TEST(DialingMap, AMissingFileOrADirectoryIsAnEmptyMap) {
  test::ScratchDir dir;
  EXPECT_TRUE(ReadDialingMap(dir / "quelt.tel").empty());
  EXPECT_TRUE(ReadDialingMap(dir.path()).empty());
  // The unusable first line and the bytes that aren't valid UTF-8 must not cost the good line
  // between them.
  dir.Write("quelt.tel", "junk\n5550142 bbs.example.org\n\xff\xfe\n");
  const DialingMap map = ReadDialingMap(dir / "quelt.tel");
  // Must stop the test on a wrong size, since map[0] is read next.
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[0].target.host, "bbs.example.org");
}

TEST(DialingMap, IsFoundInTheListsDirectoryWhateverItsCase) {
  test::ConsoleFixture t;
  // Written in upper case, unlike the quelt.tel of the test above, and found through the settings
  // without passing a path.
  t.dir.Write("QUELT.TEL", "5550142 bbs.example.org:2323\n");
  EXPECT_EQ(LookUp(LoadDialingMap(t.settings), "555-0142"),
            (DialTarget{"bbs.example.org", 2323, Carrier::Telnet, ""}));
}

}  // namespace
}  // namespace quelt
