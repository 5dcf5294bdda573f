#include "platform/terminal/ncurses_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/terminal_signals.h"

namespace quelt {
namespace {

// A pipe whose ends close with the test.
struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0); }
  ~Pipe() {
    for (int end : ends) ::close(end);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int ends[2] = {-1, -1};
};

// The terminal is a pipe nobody writes to for the test's length: only the line can end a wait.
struct QuietTerminal {
  QuietTerminal() : saved(::dup(STDIN_FILENO)) { ::dup2(terminal.ends[0], STDIN_FILENO); }
  ~QuietTerminal() {
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
  }
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;
  Pipe terminal;
  int saved;
};

constexpr int kLongWait = 30000;  // far beyond any test's length: only what is ready ends it

TEST(TerminalInput, AWaitEndsWhenTheLineIsReadyLongBeforeItsTime) {
  QuietTerminal quiet;
  SignalTraps traps;
  TerminalInput input(traps);
  Pipe line;
  ASSERT_EQ(::write(line.ends[1], "x", 1), 1);
  EXPECT_TRUE(input.WaitForInput(kLongWait, {line.ends[0], POLLIN, 0})) << "a byte to read";
  EXPECT_TRUE(input.WaitForInput(kLongWait, {line.ends[1], POLLOUT, 0})) << "room to write";
}

TEST(TerminalInput, AWaitOnAQuietLineRunsOutOfTime) {
  QuietTerminal quiet;
  SignalTraps traps;
  TerminalInput input(traps);
  Pipe line;
  EXPECT_FALSE(input.WaitForInput(0, {line.ends[0], POLLIN, 0}));
  EXPECT_FALSE(input.WaitForInput(0));
}

}  // namespace
}  // namespace quelt
