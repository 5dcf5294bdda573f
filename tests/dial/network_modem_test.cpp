/*
 * Drives a NetworkModem through whole calls against a fake network with one board and a clock set
 * by hand. Tests type with Write, then change the board's state or the clock, and the next Read
 * brings the outcome: echo, result code or the board's bytes. Since Read hands text over once, a
 * test has to take the echo or CONNECT away before it checks what follows. The later tests run the
 * same steps over ssh, where questions, answers and hang-up reasons pass between the link and the
 * caller.
 */
#include "dial/network_modem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_network.h"

namespace quelt {
namespace {

using test::FakeBoard;
using test::FakeNetwork;

using namespace std::string_literals;

// Time stands still unless a test moves it. The start is 5 seconds before midnight (86400), so a
// ten-second limit runs out at 5.0 of the next day: 86395 + 10 - 86400.
struct FakeClock final : Clock {
  double SecondsSinceMidnight() override { return now; }
  std::string Date() override { return "12-24-2026"; }
  double Random() override { return 0; }
  void Idle() override {}
  double now = 86395.0;  // a call that goes past midnight
};

const std::string kIac = "\xff";
// Seven commands of three bytes each. The s suffix is needed because the option byte 0 would
// otherwise end the string after two bytes.
const std::string kTelnetOpening =
    "\xff\xfb\x00\xff\xfd\x00\xff\xfd\x03\xff\xfb\x03\xff\xfd\x01"
    "\xff\xfb\x18\xff\xfb\x1f"s;

struct NetworkModemTest : ::testing::Test {
  // The first line names neither port nor carrier and the second names both, so the default map
  // covers a telnet call as well as a raw one.
  NetworkModem Modem(std::string_view map =
                         "303-555-0142 denver.example.org\n"
                         "555-0199 raw.example.org:6400 raw\n") {
    return NetworkModem(network, clock, ParseDialingMap(map), "2400");
  }
  // Dials the mapped board and waits; with online, the board answers and the modem connects.
  static void Call(NetworkModem& modem, FakeBoard& board, bool online) {
    modem.Write("ATDT3035550142\r");
    // Takes the echo, so that the test's next Read holds only what came after the dialing.
    modem.Read();
    if (!online) return;
    board.state = NetState::Open;
    // Takes the CONNECT text, and leaves the telnet opening in board.received when the line is a
    // telnet one.
    modem.Read();
  }
  FakeNetwork network;
  FakeClock clock;
  // Bound from network, so it has to stay declared after it: members are initialized in the order
  // of their declaration.
  FakeBoard& board = *network.board;
};

TEST_F(NetworkModemTest, EchoesCommandsAndAnswersEveryAtCommandWithOk) {
  NetworkModem modem = Modem();
  const struct {
    std::string sent;
    std::string answer;
  } cases[] = {
      {"ATZ\r", "ATZ\r\r\nOK\r\n"},
      {"at&d2 e1\r", "at&d2 e1\r\r\nOK\r\n"},
      {"ATX\bZ\r", "ATX\bZ\r\r\nOK\r\n"},
      {"hello\r", "hello\r"},  // no AT command: echoed, not answered
      {"AT", "AT"},            // not ended yet
      {"\r", "\r\r\nOK\r\n"},
  };
  // One modem serves all the cases, so their order counts: "AT" stays in the command line, and the
  // lone CR after it ends that command and earns the OK.
  for (const auto& c : cases) {
    EXPECT_TRUE(modem.Write(c.sent));
    EXPECT_EQ(modem.Read(), c.answer) << c.sent;
  }
  EXPECT_TRUE(network.asked.empty());
}

TEST_F(NetworkModemTest, ANumberInNoLineOfTheMapIsNoCarrier) {
  NetworkModem modem = Modem();
  modem.Write("ATDT5551234\r");
  EXPECT_EQ(modem.Read(), "ATDT5551234\r\r\nNO CARRIER\r\n");
  EXPECT_TRUE(network.asked.empty());
}

TEST_F(NetworkModemTest, DialsTheMappedHostWithWhateverPrefixAndConnects) {
  NetworkModem modem = Modem();
  modem.Write("ATDT9,1-303-555-0142\r");
  EXPECT_EQ(modem.Read(), "ATDT9,1-303-555-0142\r");
  // The digits 913035550142 end in the map's 3035550142, which is enough for a match; a line
  // without a port is dialed at 23.
  EXPECT_EQ(network.asked, std::vector<std::string>{"denver.example.org:23"});
  // These keys are dropped: the next Read does not echo them, and the board receives nothing but
  // the telnet opening.
  modem.Write("typed while dialing");
  board.state = NetState::Open;
  board.to_send = "Welcome" + kIac + kIac;
  // One Read notices the connection, sends the opening and returns the first data, with the
  // doubled IAC as a single byte.
  EXPECT_EQ(modem.Read(), "\r\nCONNECT 2400\r\nWelcome\xff");
  EXPECT_EQ(board.received, kTelnetOpening);
  modem.Write("hi\xff");
  EXPECT_EQ(board.received, kTelnetOpening + "hi" + kIac + kIac);
}

TEST_F(NetworkModemTest, ARawLineCarriesBytesUnchanged) {
  NetworkModem modem = Modem();
  modem.Write("ATD555-0199\r");
  modem.Read();
  EXPECT_EQ(network.asked, std::vector<std::string>{"raw.example.org:6400"});
  board.state = NetState::Open;
  // Split in two because a hex escape takes in every hex digit that follows, and the a of "art" is
  // one.
  board.to_send =
      "\xff\xfd\x01"
      "art";
  EXPECT_EQ(modem.Read(),
            "\r\nCONNECT 2400\r\n\xff\xfd\x01"
            "art");
  modem.Write("\xff\r");
  // Exactly the typed bytes: no opening went out, the 0xff is not doubled and no NUL follows the
  // CR.
  EXPECT_EQ(board.received, "\xff\r");
}

TEST_F(NetworkModemTest, ARefusedConnectionIsNoCarrier) {
  NetworkModem modem = Modem();
  Call(modem, board, false);
  board.state = NetState::Refused;
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  EXPECT_TRUE(board.closed_by_modem);
}

TEST_F(NetworkModemTest, NoConnectionInTenSecondsIsNoAnswer) {
  NetworkModem modem = Modem();
  Call(modem, board, false);
  clock.now = 4.99;  // 9.99 seconds on, past midnight
  EXPECT_EQ(modem.Read(), "");
  // The limit is inclusive: at ten seconds sharp the call is over.
  clock.now = 5.0;
  EXPECT_EQ(modem.Read(), "\r\nNO ANSWER\r\n");
  EXPECT_TRUE(board.closed_by_modem);
  // The failed call leaves the modem in command mode, ready for the next command.
  modem.Write("ATZ\r");
  EXPECT_EQ(modem.Read(), "ATZ\r\r\nOK\r\n");
}

TEST_F(NetworkModemTest, TheBoardHangingUpIsNoCarrierAfterItsLastBytes) {
  NetworkModem modem = Modem();
  Call(modem, board, true);
  board.to_send = "Goodbye\x1b[1;3";
  board.state = NetState::Closed;
  // The board has closed already, but the loss is held back while its last bytes are unread.
  EXPECT_FALSE(modem.TakeCarrierLoss());
  EXPECT_EQ(modem.Read(), "Goodbye\x1b[1;3");  // alone, so that the call can end the sequence
  EXPECT_TRUE(modem.TakeCarrierLoss());
  EXPECT_FALSE(modem.TakeCarrierLoss());
  // The result code comes one Read after the last bytes, which gives the caller room to act on the
  // loss in between.
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(modem.TakeCarrierLoss());
  modem.Write("AT\r");
  EXPECT_EQ(modem.Read(), "AT\r\r\nOK\r\n");
}

TEST_F(NetworkModemTest, ABoardThatTakesNothingMoreIsNoCarrier) {
  NetworkModem modem = Modem();
  Call(modem, board, true);
  board.takes_writes = false;
  // Write still returns true; the loss shows only after the next Read, which has no data to give.
  EXPECT_TRUE(modem.Write("x"));
  EXPECT_EQ(modem.Read(), "");
  EXPECT_TRUE(modem.TakeCarrierLoss());
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
}

// A compression start that was never agreed: the bytes before it are the board's, none after it
// is inflated, and the call ends with the reason.
TEST_F(NetworkModemTest, ABoardThatStartsCompressionIsHungUpWithTheReason) {
  NetworkModem modem = Modem();
  Call(modem, board, true);
  board.to_send = "Hello" + kIac + "\xfa\x56" + kIac + "\xf0" + "\x78\x9c\x4b\x04\x00";
  EXPECT_EQ(modem.Read(), "Hello");
  EXPECT_TRUE(modem.TakeCarrierLoss());
  EXPECT_EQ(modem.TakeHangUpReason(), "");  // not before the result code is read
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(modem.TakeHangUpReason(), "The board started compression, which was never agreed.");
  // The board's state is still Open here, so it is the modem that ends the call.
  EXPECT_TRUE(board.closed_by_modem);
}

// The call waits on these instead of looking every few milliseconds.
TEST_F(NetworkModemTest, NextWakeIsTheAnswerDueTheConnectionOrTheLineOfTheBoard) {
  // A socket that is still connecting turns writable once it is through, while an open one is
  // watched for bytes to read.
  const Wake connecting{Wake::kNoTimer, 5, true};
  const Wake open{Wake::kNoTimer, 5, false};
  NetworkModem modem = Modem();
  auto expect_wake = [&](const Wake& want, const char* when) {
    const Wake got = modem.NextWake();
    EXPECT_EQ(got.timer_seconds, want.timer_seconds) << when;
    EXPECT_EQ(got.descriptor, want.descriptor) << when;
    EXPECT_EQ(got.for_writing, want.for_writing) << when;
  };
  expect_wake(Wake{}, "in command mode");
  modem.Write("AT\r");
  // Zero seconds means at once: there is text for Read to hand over.
  expect_wake(Wake{0}, "with the echo and OK unread");
  modem.Read();
  board.wake = connecting;
  modem.Write("ATDT3035550142\r");
  modem.Read();
  // The board's descriptor, but for no longer than what is left of the ten seconds.
  expect_wake(connecting.DueWithin(10), "as the dial starts");
  clock.now = 4.0;  // 9 seconds on, past midnight
  expect_wake(connecting.DueWithin(1), "at 9 seconds");
  // 11 seconds on, the time left is held at 0 and does not go negative.
  clock.now = 6.0;
  expect_wake(connecting.DueWithin(0), "past the time");
  // NextWake alone ends no call. As no Read came at 6.0, the dial is still running and can connect
  // at 9 seconds.
  clock.now = 4.0;
  board.state = NetState::Open;
  board.wake = open;
  modem.Read();
  expect_wake(open, "online");
  board.state = NetState::Closed;
  modem.Read();
  expect_wake(Wake{0}, "with NO CARRIER unread");
  modem.Read();
  expect_wake(Wake{}, "after NO CARRIER was read");
}

TEST_F(NetworkModemTest, ClosingTheModemHangsUp) {
  {
    // The inner block destroys the modem while the fixture's board lives on to be asked.
    NetworkModem modem = Modem();
    Call(modem, board, true);
    EXPECT_FALSE(board.closed_by_modem);
  }
  EXPECT_TRUE(board.closed_by_modem);
}

// A line that says ssh: the secure shell carries the board's bytes as they are.
struct SshModemTest : NetworkModemTest {
  // The number is the one Call dials, so the helper serves this map too.
  NetworkModem SshModem() { return Modem("303-555-0142 bbs.example.org:2222 ssh guest\n"); }
  const LinkQuestion password{LinkQuestion::Kind::Line, "Password: ", false};
};

TEST_F(SshModemTest, DialsTheSecureShellAndRelaysWithoutTelnet) {
  NetworkModem modem = SshModem();
  Call(modem, board, false);
  EXPECT_EQ(network.asked, std::vector<std::string>{"ssh guest@bbs.example.org:2222"});
  board.state = NetState::Open;
  board.to_send = "\xff\xfd\x01art";
  EXPECT_EQ(modem.Read(), "\r\nCONNECT 2400\r\n\xff\xfd\x01art");
  modem.Write("\xff\r");
  EXPECT_EQ(board.received, "\xff\r");
  board.state = NetState::Closed;  // the board hangs up: nothing more to say
  EXPECT_EQ(modem.Read(), "");     // the board's last bytes: none
  EXPECT_TRUE(modem.TakeCarrierLoss());
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  // An ordinary hang-up by the board leaves no reason to tell.
  EXPECT_EQ(modem.TakeHangUpReason(), "");
}

TEST_F(SshModemTest, PassesTheQuestionsOnAndTheirTimeIsNotTheBoards) {
  NetworkModem modem = SshModem();
  // Two questions wait in turn, so the first answer leads to the second question and only the
  // second answer clears them.
  board.questions = {password, password};
  Call(modem, board, false);
  EXPECT_EQ(modem.Question(), password);
  clock.now = 55.0;  // a minute at the question, past midnight
  EXPECT_EQ(modem.Read(), "");
  modem.Answer(SecretText("wrong"));
  modem.Answer(SecretText("Secret"));
  EXPECT_EQ(board.answers, (std::vector<std::string>{"wrong", "Secret"}));
  EXPECT_FALSE(modem.Question().has_value());
  // The minute at the questions does not count: from 55.0 on, 64.9 is still quiet and 65.0 ends
  // the call.
  clock.now += 9.9;
  EXPECT_EQ(modem.Read(), "");
  clock.now += 0.1;
  // Over ssh a timeout is NO CARRIER with a reason, where the telnet call gets NO ANSWER.
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(modem.TakeHangUpReason(), "bbs.example.org did not answer in 10 seconds");
  EXPECT_EQ(modem.TakeHangUpReason(), "");  // said once
  EXPECT_TRUE(board.closed_by_modem);
}

// A known_hosts of a million lines takes its time to read; the board's ten seconds come after.
TEST_F(SshModemTest, TheLinksOwnWorkIsNotTheBoardsTime) {
  NetworkModem modem = SshModem();
  board.working_locally = true;
  Call(modem, board, false);
  clock.now += 60;
  EXPECT_EQ(modem.Read(), "");
  // Only now does the board's time run: the minute before is left out, 9.9 seconds bring nothing
  // and 10 end the call.
  board.working_locally = false;
  clock.now += 9.9;
  EXPECT_EQ(modem.Read(), "");
  clock.now += 0.1;
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(modem.TakeHangUpReason(), "bbs.example.org did not answer in 10 seconds");
}

TEST_F(SshModemTest, AFailureIsNoCarrierWithTheLinksReason) {
  NetworkModem modem = SshModem();
  board.questions = {password};
  Call(modem, board, false);
  // Set before Refuse, so that the next Read finds the link already failed.
  board.state = NetState::Refused;  // what the link does with the refusal
  board.failure = "the login to bbs.example.org was given up";
  modem.Refuse();
  EXPECT_EQ(board.answers, std::vector<std::string>{"<refused>"});
  EXPECT_EQ(modem.Read(), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(modem.TakeHangUpReason(), "the login to bbs.example.org was given up");
  EXPECT_FALSE(modem.Question().has_value());
  modem.Answer(SecretText("late"));  // no call, nothing to answer
  EXPECT_EQ(modem.Read(), "");
}

}  // namespace
}  // namespace quelt
