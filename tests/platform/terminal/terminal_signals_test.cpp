/*
 * Raises real signals in the test process and checks that SignalTraps records them instead of
 * letting them act. Each Take call hands a note over once and clears it. The traps last as long as
 * the object, whose destructor puts the former actions back.
 */
#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quelt {
namespace {

TEST(TerminalSignals, EndingSignalsAreNotedUntilTaken) {
  SignalTraps traps;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EQ(traps.TakeEndSignal(), 0);
    std::raise(signal_number);
    EXPECT_EQ(traps.TakeEndSignal(), signal_number);
    EXPECT_EQ(traps.TakeEndSignal(), 0);
  }
}

// The first signal noted wins until it is taken; only then can a later one be recorded.
TEST(TerminalSignals, CtrlCReadAsAKeyDoesNotHideAnEarlierSignal) {
  SignalTraps traps;
  std::raise(SIGTERM);
  traps.NoteEnd(SIGINT);
  EXPECT_EQ(traps.TakeEndSignal(), SIGTERM);
  traps.NoteEnd(SIGINT);
  EXPECT_EQ(traps.TakeEndSignal(), SIGINT);
}

TEST(TerminalSignals, StopAndContinueAreNotedNotActedOn) {
  SignalTraps traps;
  EXPECT_FALSE(traps.TakeStopRequest());
  std::raise(SIGTSTP);  // trapped: the test process keeps running
  EXPECT_TRUE(traps.TakeStopRequest());
  EXPECT_FALSE(traps.TakeStopRequest());
  std::raise(SIGCONT);
  EXPECT_TRUE(traps.TakeContinued());
  EXPECT_FALSE(traps.TakeContinued());
}

TEST(TerminalSignals, TheOldActionsComeBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  // Ignoring SIGHUP first gives the restored action a value that differs from the default.
  sigaction(SIGHUP, &ignore, &before);
  {
    SignalTraps traps;
    struct sigaction during {};
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  // Later tests in this process get the action they would have had.
  sigaction(SIGHUP, &before, nullptr);
}

}  // namespace
}  // namespace quelt
