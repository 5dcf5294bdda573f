#include "dial/hayes_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/key_codes.h"
#include "platform/wake.h"

namespace quelt {
namespace {

constexpr Key kAltX = Key::Extended(key::Scan::AltX);
constexpr std::optional<Key> kNoKey;
// Ten in the morning, far enough from midnight that the sums below do not wrap.
constexpr double kNow = 36000.0;

// A session past the reset pause, the dial command sent.
HayesSession Dialling(const std::string& number = "5551234") {
  HayesSession call(number, kNow);
  call.Start();
  // Exactly three seconds ends the pause, so the limit for the echo runs from kNow + 3.
  call.Turn(kNow + 3.0, "ATZ\r\r\nOK\r\n", kNoKey);
  return call;
}

TEST(HayesSession, StartGreetsTheConsoleAndResetsTheModem) {
  HayesSession call("5551234", kNow);
  const CallOutput out = call.Start();
  EXPECT_EQ(out.to_console, "\x1b[0;1m\r\nInitializing the modem..\r\n");
  EXPECT_EQ(out.to_modem, "ATZ\r");
  EXPECT_EQ(call.Phase(), CallPhase::Settling);
}

// The program's own modem on the network is dialed at once, and the call goes on as any.
TEST(HayesSession, AModemOfTheProgramsOwnIsDialedAtOnce) {
  HayesSession call("303-555-0142", kNow, ModemStart::DialAtOnce);
  const CallOutput out = call.Start();
  EXPECT_EQ(out.to_console, "\x1b[0;1m\r\nDialing 303-555-0142\r\n");
  EXPECT_EQ(out.to_modem, "ATDT303-555-0142\r");
  EXPECT_EQ(call.Phase(), CallPhase::AwaitingEcho);
  EXPECT_EQ(call.SecondsToTimer(kNow), HayesSession::kEchoTimeoutSeconds);
  EXPECT_EQ(call.Turn(kNow, "ATDT303-555-0142\r\r\nCONNECT 115200\r\n", kNoKey).to_console,
            "\r\r\nCONNECT 115200\r\n");
  EXPECT_EQ(call.Phase(), CallPhase::Talking);
}

TEST(HayesSession, DialsAfterThreeSecondsAndDropsTheResetAnswer) {
  HayesSession call("*67,5551234", kNow);
  call.Start();
  CallOutput out = call.Turn(kNow + 2.99, "ATZ\r\r\nOK\r\n", kNoKey);
  EXPECT_EQ(out.to_modem, "");
  EXPECT_EQ(out.to_console, "");
  EXPECT_EQ(call.Phase(), CallPhase::Settling);
  out = call.Turn(kNow + 3.0, "", kNoKey);
  EXPECT_EQ(out.to_modem, "ATDT*67,5551234\r");
  EXPECT_EQ(out.to_console, "Dialing *67,5551234\r\n");
  EXPECT_EQ(call.Phase(), CallPhase::AwaitingEcho);
}

// From 86399 to 1.0 is two seconds across midnight, too early to dial; at 2.0 the three seconds
// are complete.
TEST(HayesSession, TheResetPauseSpansMidnight) {
  HayesSession call("5551234", 86399.0);
  call.Start();
  EXPECT_EQ(call.Turn(1.0, "", kNoKey).to_modem, "");
  EXPECT_EQ(call.Turn(2.0, "", kNoKey).to_modem, "ATDT5551234\r");
}

// The pieces AT, DT555 and 1234 add up to the echo over three turns. The match ends at the last
// digit, so the carriage return after it already belongs to the console.
TEST(HayesSession, AnEchoSplitAcrossArrivalsIsFound) {
  HayesSession call = Dialling();
  call.Turn(kNow + 4, "noise AT", kNoKey);
  call.Turn(kNow + 5, "DT555", kNoKey);
  EXPECT_EQ(call.Phase(), CallPhase::AwaitingEcho);
  const CallOutput out = call.Turn(kNow + 6, "1234\r\r\nCONNECT 2400\r\n", kNoKey);
  EXPECT_EQ(call.Phase(), CallPhase::Talking);
  EXPECT_EQ(out.to_console, "\r\r\nCONNECT 2400\r\n");
}

TEST(HayesSession, KeysBeforeTheEchoAreNotSent) {
  HayesSession call = Dialling();
  EXPECT_EQ(call.Turn(kNow + 4, "", Key::Of('x')).to_modem, "");
  EXPECT_EQ(call.Phase(), CallPhase::AwaitingEcho);
}

TEST(HayesSession, ASilentModemIsGivenUpAfterSixtySeconds) {
  HayesSession call = Dialling();
  call.Turn(kNow + 3 + 59.9, "ATDT555123", kNoKey);
  EXPECT_EQ(call.Phase(), CallPhase::AwaitingEcho);
  call.Turn(kNow + 3 + 60.0, "", kNoKey);
  EXPECT_EQ(call.Phase(), CallPhase::Abandoned);
  EXPECT_TRUE(call.Over());
}

TEST(HayesSession, TheTimerIsThePhasesTimeLimit) {
  HayesSession call("5551234", kNow);
  call.Start();
  EXPECT_DOUBLE_EQ(call.SecondsToTimer(kNow + 1), 2.0);
  // Dialling half a second late moves the limit to kNow + 63.5. One second beyond that the timer
  // reads 0, not -1.
  call.Turn(kNow + 3.5, "", kNoKey);
  ASSERT_EQ(call.Phase(), CallPhase::AwaitingEcho);
  EXPECT_DOUBLE_EQ(call.SecondsToTimer(kNow + 3.5), 60.0);
  EXPECT_DOUBLE_EQ(call.SecondsToTimer(kNow + 63.5 + 1), 0.0);
  // Asking for the timer past the limit did not end the phase, so the echo is still accepted here.
  call.Turn(kNow + 4, "ATDT5551234\r", kNoKey);
  ASSERT_EQ(call.Phase(), CallPhase::Talking);
  EXPECT_EQ(call.SecondsToTimer(kNow + 4), Wake::kNoTimer);
}

// Before the connection ALT-X is not passed to the modem, unlike during the talk.
TEST(HayesSession, AltXBeforeTheConnectionAbandonsTheCall) {
  HayesSession settling("5551234", kNow);
  settling.Start();
  settling.Turn(kNow + 1, "", kAltX);
  EXPECT_EQ(settling.Phase(), CallPhase::Abandoned);

  HayesSession waiting = Dialling();
  EXPECT_EQ(waiting.Turn(kNow + 4, "", kAltX).to_modem, "");
  EXPECT_EQ(waiting.Phase(), CallPhase::Abandoned);
}

TEST(HayesSession, TalkingRelaysBothWays) {
  HayesSession call = Dialling();
  call.Turn(kNow + 4, "ATDT5551234\r", kNoKey);
  ASSERT_EQ(call.Phase(), CallPhase::Talking);
  struct Case {
    std::string from_modem;
    std::optional<Key> key;
    std::string to_console, to_modem;
  };
  // Backspace goes out as back, blank, back, which erases the character on the far screen. The
  // extended key needs an explicit length of 2, as its leading NUL would otherwise end the string.
  const Case cases[] = {
      {"\x1b[1;33mHi \xB0\xDB", kNoKey, "\x1b[1;33mHi \xB0\xDB", ""},
      {"", Key::Of('a'), "", "a"},
      {"", Key::Of('\b'), "", "\b \b"},
      {"", Key::Extended(key::Scan::F2), "", std::string("\0<", 2)},  // code 0 and the scan code
      {"x", Key::Of('\r'), "x", "\r"},
  };
  for (const Case& c : cases) {
    const CallOutput out = call.Turn(kNow + 5, c.from_modem, c.key);
    EXPECT_EQ(out.to_console, c.to_console) << c.from_modem;
    EXPECT_EQ(out.to_modem, c.to_modem) << c.to_modem;
  }
  EXPECT_EQ(call.Phase(), CallPhase::Talking);
}

TEST(HayesSession, AltXEndsTheTalkAfterGoingToTheModem) {
  HayesSession call = Dialling();
  call.Turn(kNow + 4, "ATDT5551234\r", kNoKey);
  // Bytes arriving in the same turn as ALT-X are still shown; once the call has ended, keys are no
  // longer sent.
  const CallOutput out = call.Turn(kNow + 5, "bye", kAltX);
  EXPECT_EQ(out.to_modem, std::string("\0-", 2));  // ALT-X as DOS sends it
  EXPECT_EQ(out.to_console, "bye");
  EXPECT_EQ(call.Phase(), CallPhase::Ended);
  EXPECT_EQ(call.Turn(kNow + 6, "more", Key::Of('a')).to_modem, "");
}

}  // namespace
}  // namespace quelt
