/*
 * Checks how the probe log cleans, formats, parses, merges and stores its lines. The text tests
 * work on strings alone: a literal pins the exact layout once, and later tests use FormatLogLine()
 * to build both the input and the expected text. The file tests then send such lines through
 * AppendToProbeLog() and ReadLastChecks(), in a scratch directory that serves as the settings'
 * work directory.
 */
#include "today/probe_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "core/settings.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

struct FirstLineCase {
  const char* name;
  std::string bytes;
  std::string kept;
};

TEST(ProbeLog, TheFirstLineLosesControlsAndSequencesAndStopsAt80) {
  // Sequences go whole, so "\x1b[1;33mGold" leaves "Gold" and none of the digits. Blank lines
  // ahead of the first words are passed over and the spaces before those words are trimmed, while
  // bytes from 0x80 up stay. A hundred x's are cut to 80.
  const std::vector<FirstLineCase> cases = {
      {"Plain", "Welcome\r\nlogin: ", "Welcome"},
      {"ClearScreenFirst", "\x1b[2J\x1b[1;1H\r\n\r\n  Amiga City  \r\n", "Amiga City"},
      {"ColoursInside", "\x1b[1;33mGold\x1b[0m Coast\n", "Gold Coast"},
      {"ControlsDropped", "Be\x07ll\x01\x7f\tTab\n", "Bell Tab"},
      {"LoneEscapeAtTheEnd", "Half\x1b", "Half"},
      {"SshVersion", "SSH-2.0-OpenSSH_9.2p1 Debian\r\n", "SSH-2.0-OpenSSH_9.2p1 Debian"},
      {"Nothing", "", ""},
      {"TooLong", std::string(100, 'x') + "\n", std::string(80, 'x')},
      {"Cp437Kept", "\xc9\xcd Board \xcd\xbb\n", "\xc9\xcd Board \xcd\xbb"},
  };
  for (const FirstLineCase& c : cases) EXPECT_EQ(CleanFirstLine(c.bytes), c.kept) << c.name;
}

TEST(ProbeLog, ALineIsTabSeparatedAndReadBack) {
  const ProbeLogLine line{"2027-01-03T14:02:11Z", "3035550142", "[::1]:2323", "raw",
                          "unknown host",         12,           "First words"};
  const std::string text = FormatLogLine(line);
  EXPECT_EQ(text,
            "2027-01-03T14:02:11Z\t3035550142\t[::1]:2323\traw\tunknown host\t12\tFirst words");
  EXPECT_EQ(ParseLogLine(text), line);
  // Each text breaks one rule: no fields at all, three fields in place of seven, an x for the
  // milliseconds, an empty number, and an eighth field.
  for (const char* bad :
       {"", "a\tb\tc", "t\t1\th:1\ttelnet\tanswered\tx\t", "t\t\th:1\ttelnet\tanswered\t1\t",
        "t\t1\th:1\ttelnet\tanswered\t1\tone\textra"})
    EXPECT_FALSE(ParseLogLine(bad)) << bad;
}

TEST(ProbeLog, WordsOfResultsMethodsAddressesAndTimes) {
  EXPECT_EQ(ResultWords(ReachResult::Answered), "answered");
  EXPECT_EQ(ResultWords(ReachResult::Refused), "refused");
  EXPECT_EQ(ResultWords(ReachResult::NoAnswer), "no answer");
  EXPECT_EQ(ResultWords(ReachResult::UnknownHost), "unknown host");
  EXPECT_EQ(ResultWords(ReachResult::Unreachable), "unreachable");
  EXPECT_EQ(MethodName(Carrier::Ssh), "ssh");
  EXPECT_EQ(AddressText({"::1", 2323, Carrier::Raw, ""}), "[::1]:2323");
  EXPECT_EQ(AddressText({"bbs.example.org", 23, Carrier::Telnet, ""}), "bbs.example.org:23");
  EXPECT_EQ(UtcTimeText(1798984931), "2027-01-03T14:02:11Z");
}

// n gives both the seconds, as 10 + n, and the milliseconds, so two checks of one number differ by
// n alone. Keep n below 50 for a real time of day.
ProbeLogLine Check(std::string number, int n) {
  return {"2027-01-03T14:02:" + std::to_string(10 + n) + "Z",
          std::move(number),
          "h.test:23",
          "telnet",
          "answered",
          n,
          ""};
}

// Each board keeps its last ten checks, the others' lines and what is no check stay put.
TEST(ProbeLog, EachBoardKeepsItsLastTenChecks) {
  std::string old;
  for (int n = 0; n < 10; ++n) old += FormatLogLine(Check("111", n)) + "\n";
  old += "a line of the user's own\n";
  old += FormatLogLine(Check("222", 0)) + "\r\n";
  // Board 111 now has ten old checks and two new ones, twelve in all, so its two oldest, n = 0 and
  // n = 1, must go. Boards 222 and 333 have one each and lose nothing.
  const std::vector<ProbeLogLine> added = {Check("111", 10), Check("111", 11), Check("333", 0)};
  const std::string merged = MergedLog(old, added);
  std::string expected;
  for (int n = 2; n < 10; ++n) expected += FormatLogLine(Check("111", n)) + "\n";
  expected += "a line of the user's own\n";
  // The line came in with CR LF and goes out with LF alone.
  expected += FormatLogLine(Check("222", 0)) + "\n";
  for (const ProbeLogLine& line : added) expected += FormatLogLine(line) + "\n";
  EXPECT_EQ(merged, expected);
  EXPECT_EQ(MergedLog("", {}), "");
}

class ProbeLogFile : public testing::Test {
 protected:
  ProbeLogFile() { settings.work_dir = dir.path(); }
  test::ScratchDir dir;
  Settings settings;
  std::vector<ProbeLogLine> lines{Check("111", 1)};
  std::string failure;
};

TEST_F(ProbeLogFile, AppendsToTheLogInTheListsDirectory) {
  dir.Write("quelt.log", FormatLogLine(Check("222", 0)) + "\n");
  ASSERT_TRUE(AppendToProbeLog(settings, lines, failure)) << failure;
  EXPECT_EQ(dir.Read("quelt.log"),
            FormatLogLine(Check("222", 0)) + "\n" + FormatLogLine(Check("111", 1)) + "\n");
  const LastChecks last = ReadLastChecks(settings);
  // Fatal, because the next line dereferences the pointer. A check is looked up by number and
  // address together, so the same number at another address gives null.
  ASSERT_NE(last.Find("111", "h.test:23"), nullptr);
  EXPECT_EQ(last.Find("111", "h.test:23")->milliseconds, 1);
  EXPECT_EQ(last.Find("111", "other.test:23"), nullptr);
}

// A log that is a link is neither followed nor replaced; a read-only one stays as it is.
TEST_F(ProbeLogFile, ALinkOrAReadOnlyLogIsLeftWholeWithTheReason) {
  dir.Write("elsewhere", "not a log\n");
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "quelt.log");
  EXPECT_FALSE(AppendToProbeLog(settings, lines, failure));
  EXPECT_EQ(failure, "quelt.log: it is a link");
  EXPECT_EQ(dir.Read("elsewhere"), "not a log\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "quelt.log"));
  EXPECT_TRUE(ReadLastChecks(settings).empty());

  // remove() takes away the link itself, not its target, which frees the name for a plain file.
  std::filesystem::remove(dir.path() / "quelt.log");
  dir.Write("quelt.log", "old\n");
  ::chmod((dir.path() / "quelt.log").c_str(), 0444);
  failure.clear();
  EXPECT_FALSE(AppendToProbeLog(settings, lines, failure));
  EXPECT_NE(failure.find("quelt.log could not be written"), std::string::npos) << failure;
  EXPECT_EQ(dir.Read("quelt.log"), "old\n");
}

}  // namespace
}  // namespace quelt
