// When a secure shell is due, against a libssh of the test's that files packets the way the
// real one does: a look at a stream with an empty buffer takes in what has arrived on the socket,
// whichever stream it is for.
#include "platform/posix/ssh_wake.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>

namespace quelt {
namespace {

constexpr int kSocket = 7;
constexpr int kAtEnd = -127;  // SSH_EOF

struct Packet {
  int stream = 0;  // 0 the board's output, 1 its errors; -1 no data (a window adjust)
  int bytes = 0;
};

class FakeLibssh final : public SshHoldings {
 public:
  // arrivals[i] is on the socket by the i-th look that takes in (none: nothing arrived yet).
  explicit FakeLibssh(std::deque<std::deque<Packet>> arrivals) : arrivals_(std::move(arrivals)) {}

  std::array<int, 2> buffered{};
  bool at_end = false;
  bool output_waiting = false;

  int Poll(bool is_stderr) override {
    const int stream = is_stderr ? 1 : 0;
    if (buffered[stream] == 0 && !at_end) TakeIn();
    if (buffered[stream] > 0) return buffered[stream];
    return at_end ? kAtEnd : 0;
  }
  std::uint64_t BytesTakenIn() override { return taken_in_; }
  bool OutputWaiting() override { return output_waiting; }

 private:
  void TakeIn() {
    if (arrivals_.empty()) return;
    for (const Packet& packet : arrivals_.front()) {
      taken_in_ += static_cast<std::uint64_t>(packet.bytes) + 36;  // a packet's own bytes
      if (packet.stream >= 0) buffered[static_cast<std::size_t>(packet.stream)] += packet.bytes;
    }
    arrivals_.pop_front();
  }

  std::deque<std::deque<Packet>> arrivals_;
  std::uint64_t taken_in_ = 0;
};

struct WakeCase {
  std::string what;
  std::deque<std::deque<Packet>> arrivals;
  std::array<int, 2> buffered;
  bool at_end;
  bool output_waiting;
  bool due_at_once;
};

TEST(SshWake, IsDueAtOnceWheneverLibsshHoldsWhatTheSocketNoLongerHas) {
  const WakeCase cases[] = {
      {"nothing arrived", {}, {0, 0}, false, false, false},
      {"output buffered", {}, {5, 0}, false, false, true},
      {"errors buffered", {}, {0, 5}, false, false, true},
      {"the output at its end", {}, {0, 0}, true, false, true},
      {"output taken in by the look at the output", {{{0, 21}}}, {0, 0}, false, false, true},
      // The board's answer arrives between the two looks: the one at the errors takes it in
      // and files it under the output, already looked at, and the socket is drained.
      {"output taken in by the look at the errors", {{}, {{0, 21}}}, {0, 0}, false, false, true},
      {"errors taken in by the look at the output", {{{1, 9}}}, {0, 0}, false, false, true},
      // A packet with no data for either stream costs one turn more, never a wait.
      {"no data taken in", {{{-1, 0}}}, {0, 0}, false, false, true},
      {"nothing arrived, output waiting to go", {}, {0, 0}, false, true, false},
  };
  for (const WakeCase& c : cases) {
    FakeLibssh libssh(c.arrivals);
    libssh.buffered = c.buffered;
    libssh.at_end = c.at_end;
    libssh.output_waiting = c.output_waiting;
    const Wake wake = SshWake(libssh, kSocket);
    if (c.due_at_once) {
      EXPECT_EQ(wake.timer_seconds, 0) << c.what;
      continue;
    }
    EXPECT_EQ(wake.timer_seconds, Wake::kNoTimer) << c.what;
    EXPECT_EQ(wake.descriptor, kSocket) << c.what;
    EXPECT_EQ(wake.for_writing, c.output_waiting) << c.what;
  }
}

// Once nothing more arrives, the next look waits on the socket again: no turn after turn.
TEST(SshWake, WaitsOnTheSocketOnceALookTakesNothingIn) {
  FakeLibssh libssh({{{-1, 0}}});
  EXPECT_EQ(SshWake(libssh, kSocket).timer_seconds, 0);
  const Wake next = SshWake(libssh, kSocket);
  EXPECT_EQ(next.timer_seconds, Wake::kNoTimer);
  EXPECT_EQ(next.descriptor, kSocket);
}

}  // namespace
}  // namespace quelt
