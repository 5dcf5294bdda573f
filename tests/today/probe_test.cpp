/*
 * Runs board probes over real sockets in a private network, then the two front ends built on them.
 * The first tests write a small dialing map whose ports come from the loopback boards and hand it
 * to Run(), which drives a BoardProbe to its end and returns the log lines. The later ones go
 * through RunProbeWithoutScreen() and RunProbeScreen() and compare what was shown with what
 * quelt.log holds afterwards. Each test has a fresh fixture, so the counts of connections and
 * queries start anew.
 */
#include "today/probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "app/startup.h"
#include "platform/program_end.h"
#include "support/console_fixture.h"
#include "support/loopback_net.h"

namespace quelt {
namespace {

using test::BoardKind;

// Every probe test runs in a network of its own, with its own name server: nothing is asked of
// the machine's resolver, and no address off the machine can be reached.
class ProbeTest : public testing::Test {
 protected:
  // The servers are made only after the private network is entered, because a socket belongs to
  // the network it is opened in. GTEST_SKIP() returns from here, so both optionals stay empty and
  // the test body does not run.
  void SetUp() override {
    if (!net.Entered()) GTEST_SKIP() << net.Why();
    dns.emplace();
    boards.emplace();
  }

  // Needs SetUp() to have made the name server. With the hosts file off, the machine's own entries
  // cannot answer for the test names.
  ReachLimits Limits(int concurrency = 64, double timeout = 1.0) const {
    ReachLimits limits;
    limits.concurrency = concurrency;
    limits.timeout_seconds = timeout;
    limits.name_servers = dns->Servers();
    limits.hosts_file = false;
    return limits;
  }

  std::string At(std::string_view host, BoardKind kind) const {
    return std::string(host) + ":" + std::to_string(boards->Port(kind));
  }

  // Done() is asked straight after each Advance(), so WaitForNews() is not entered once the last
  // check has ended and no news is left to come.
  static std::vector<ProbeLogLine> Run(std::string_view map, const ReachLimits& limits) {
    BoardProbe probe(BoardsToProbe(ParseDialingMap(map)), limits);
    EXPECT_EQ(probe.Failure(), "");
    for (probe.Advance(); !probe.Done(); probe.Advance()) probe.WaitForNews();
    return probe.Results();
  }

  test::PrivateNetwork net;
  std::optional<test::StandInNameServer> dns;
  std::optional<test::LoopbackBoards> boards;
};

struct Expected {
  const char* number;
  std::string address;
  const char* method;
  const char* result;
  const char* first_line;
};

TEST_F(ProbeTest, EveryKindOfBoardGetsItsResultAndFirstLine) {
  const std::string refused = "board.test:" + std::to_string(boards->RefusedPort());
  // The method decides what counts as an answer: the silent board is "answered" over raw, where an
  // open connection is enough, but "no answer" over telnet.
  const std::vector<Expected> cases = {
      {"5550001", At("board.test", BoardKind::Telnet), "telnet", "answered",
       "Welcome to the Loopback Board"},
      {"5550002", At("board.test", BoardKind::Ssh), "ssh", "answered",
       test::LoopbackBoards::kSshLine},
      {"5550003", At("127.0.0.1", BoardKind::Silent), "raw", "answered", ""},
      {"5550004", refused, "telnet", "refused", ""},
      {"5550005", At("board.test", BoardKind::Silent), "telnet", "no answer", ""},
      {"5550006", "gone.test:23", "telnet", "unknown host", ""},
      {"5550007", "mute.test:23", "telnet", "no answer", ""},
      {"5550008", "192.0.2.1:23", "telnet", "unreachable", ""},
      {"5550009", At("board.test", BoardKind::Closing), "telnet", "no answer", ""},
  };
  // Telnet is left out of the map line, since a line without a method means telnet; the other
  // methods are written after the address.
  std::string map;
  for (const Expected& c : cases)
    map += std::string(c.number) + " " + c.address +
           (std::string(c.method) == "telnet" ? "" : " ") +
           (std::string(c.method) == "telnet" ? "" : c.method) + "\n";
  const std::vector<ProbeLogLine> lines = Run(map, Limits());
  ASSERT_EQ(lines.size(), cases.size());
  // Checks may run side by side, yet the results stand in the order of the map, so lines[i]
  // belongs to cases[i].
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Expected& c = cases[i];
    EXPECT_EQ(lines[i].number, c.number);
    EXPECT_EQ(lines[i].address, c.address) << c.number;
    EXPECT_EQ(lines[i].method, c.method) << c.number;
    EXPECT_EQ(lines[i].result, c.result) << c.number;
    EXPECT_EQ(lines[i].first_line, c.first_line) << c.number;
    EXPECT_TRUE(lines[i].when.ends_with("Z")) << lines[i].when;
  }
}

// Two numbers at one address are one check, and a number's second line is no board.
TEST_F(ProbeTest, EachAddressIsCheckedOnceAndEachNumberHasOneLine) {
  const std::string telnet = At("board.test", BoardKind::Telnet);
  const std::vector<ProbeLogLine> lines =
      Run("5550001 " + telnet + "\n5550002 " + telnet + "\n5550001 " +
              At("other.test", BoardKind::Ssh) + " ssh\n",
          Limits());
  // The third map line repeats the number 5550001 and is passed over, so three lines give two
  // results and the SSH board sees no connection. The two numbers left share an address, hence the
  // single connection to the telnet board.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, "5550001");
  EXPECT_EQ(lines[1].number, "5550002");
  EXPECT_EQ(lines[1].result, "answered");
  EXPECT_EQ(boards->Accepted(BoardKind::Telnet), 1);
  // What the telnet board offered and asked for was refused, so that it goes on to greet.
  boards->AwaitHangUps();
  // These are two Telnet commands of three bytes each, one refusal for the request and one for the
  // offer. They are compared after the hang-ups, when the board can hear nothing more.
  EXPECT_EQ(boards->Heard(BoardKind::Telnet), "\xff\xfc\x18\xff\xfe\x01");
  EXPECT_EQ(boards->Accepted(BoardKind::Ssh), 0);
}

TEST_F(ProbeTest, AnAddressWrittenAsOneAsksNoNameServer) {
  const std::vector<ProbeLogLine> lines =
      Run("5550001 " + At("127.0.0.1", BoardKind::Telnet) + "\n", Limits());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].result, "answered");
  EXPECT_EQ(dns->Queries(), 0);
}

TEST_F(ProbeTest, NoMoreChecksAtOnceThanTheConcurrency) {
  std::string map;
  // The host names differ so that each line is an address of its own; six equal addresses would be
  // checked only once.
  for (int i = 1; i <= 6; ++i)
    map += "555000" + std::to_string(i) + " " +
           At("s" + std::to_string(i) + ".test", BoardKind::Silent) + "\n";
  // A silent board holds its place until the timeout, so with two places and 0.3 seconds the six
  // need three rounds, about 0.9 seconds in all.
  const std::vector<ProbeLogLine> lines = Run(map, Limits(2, 0.3));
  ASSERT_EQ(lines.size(), 6u);
  for (const ProbeLogLine& line : lines) EXPECT_EQ(line.result, "no answer");
  EXPECT_EQ(boards->Accepted(BoardKind::Silent), 6);
  EXPECT_LE(boards->MostAtOnce(BoardKind::Silent), 2);
}

// Without a terminal: a line per board on standard output, the same lines in quelt.log.
TEST_F(ProbeTest, WithoutATerminalEachBoardIsALineAndTheLogHoldsThem) {
  test::ScratchDir dir;
  dir.Write("quelt.tel",
            "303-555-0101 " + At("127.0.0.1", BoardKind::Ssh) +
                " ssh\n303-555-0102 127.0.0.1:" + std::to_string(boards->RefusedPort()) + "\n");
  std::ostringstream out, err;
  // This call takes no ReachLimits, so the map holds numeric addresses, which need no name server.
  // A refused board is a result and not a failure: the status is still 0.
  EXPECT_EQ(RunProbeWithoutScreen({"--probe", "--timeout", "2"}, dir.path(), out, err), 0);
  EXPECT_EQ(err.str(), "");
  std::istringstream printed(out.str());
  std::vector<ProbeLogLine> lines;
  for (std::string text; std::getline(printed, text);) {
    const std::optional<ProbeLogLine> line = ParseLogLine(text);
    ASSERT_TRUE(line) << text;
    lines.push_back(*line);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].result, "answered");
  EXPECT_EQ(lines[1].result, "refused");
  EXPECT_EQ(dir.Read("quelt.log"), out.str());
}

// Escape stops the checks; what was learned before is kept in the log.
TEST_F(ProbeTest, EscapeStopsTheChecksAndKeepsWhatWasLearned) {
  test::ConsoleFixture f;
  // Far longer than the 300 ms pause below, so the silent board is still being waited for when
  // Escape comes, while the refused one has had time to get its result.
  f.settings.probe.timeout_seconds = 30;
  f.dir.Write("quelt.tel", "5550001 127.0.0.1:" + std::to_string(boards->RefusedPort()) +
                               "\n5550002 " + At("127.0.0.1", BoardKind::Silent) + "\n");
  f.platform.Then([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); })
      .Type("x")
      .Press(Key::Of(key::kEscape))
      .Type("y");
  RunProbeScreen(f.console, f.settings);
  EXPECT_TRUE(f.platform.ScriptDone());
  EXPECT_NE(f.platform.Screen().Text().find("The checks were stopped."), std::string::npos);
  EXPECT_NE(f.platform.Screen().Text().find("1 result added to quelt.log."), std::string::npos);
  EXPECT_EQ(f.Row(16), test::Padded("  refused      5550001      127.0.0.1:" +
                                    std::to_string(boards->RefusedPort())));
  // The check that Escape cut short gets no row here and, by the count of line ends below, no line
  // in the log.
  EXPECT_EQ(f.Row(17), test::Padded(""));
  const std::string log = f.dir.Read("quelt.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  const std::optional<ProbeLogLine> line = ParseLogLine(log.substr(0, log.find('\n')));
  ASSERT_TRUE(line) << log;
  EXPECT_EQ(line->number, "5550001");
  EXPECT_EQ(line->result, "refused");
}

// F1 leaves the program in the middle of the checks; what was learned is in the log all the same.
TEST_F(ProbeTest, LeavingTheProgramKeepsWhatWasLearned) {
  test::ConsoleFixture f;
  f.CreditsWaitForAKey();
  f.settings.probe.timeout_seconds = 30;
  f.dir.Write("quelt.tel", "5550001 127.0.0.1:" + std::to_string(boards->RefusedPort()) +
                               "\n5550002 " + At("127.0.0.1", BoardKind::Silent) + "\n");
  f.platform.Then([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); })
      .Type("x")
      .Press(Key::Extended(key::Scan::F1))
      .Type("y");
  // Leaving is an exception thrown through RunProbeScreen(), so the result must reach the log
  // before the throw or while the stack unwinds.
  EXPECT_THROW(RunProbeScreen(f.console, f.settings), ProgramExit);
  const std::string log = f.dir.Read("quelt.log");
  const std::optional<ProbeLogLine> line = ParseLogLine(log.substr(0, log.find('\n')));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->result, "refused");
}

// No map to read: the reason on standard error, status 1, nothing contacted or written.
TEST(ProbeWithoutMap, SaysWhyAndFails) {
  test::ScratchDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(RunProbeWithoutScreen({"--probe"}, dir.path(), out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("quelt.tel"), std::string::npos) << err.str();
  EXPECT_EQ(dir.Read("quelt.log"), "");
}

}  // namespace
}  // namespace quelt
