#include "platform/posix/piped_child_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace quelt {
namespace {

constexpr int kPatienceMs = 10000;  // a hung child fails the test instead of hanging it

// Waits through the child's own wake until it has ended; answers what it wrote to each stream.
struct Heard {
  std::string output, errors;
  int status = -1;
};

Heard HearToTheEnd(PipedChild& child) {
  Heard heard;
  for (;;) {
    heard.output += child.Read();
    heard.errors += child.ReadErrors();
    if (const std::optional<int> status = child.Ended()) {
      heard.status = *status;
      return heard;
    }
    const Wake wake = child.NextWake({}, true);
    pollfd waiting{wake.descriptor, POLLIN, 0};
    const int ms =
        wake.timer_seconds >= 0 ? static_cast<int>(wake.timer_seconds * 1000) + 1 : kPatienceMs;
    if (poll(&waiting, 1, ms) == 0 && wake.timer_seconds < 0) return heard;  // hung
  }
}

TEST(PipedChild, CarriesInputOutputAndErrorsApartAndAnswersTheStatus) {
  test::ScratchDir dir;
  const auto child = StartPipedChild(
      {"sh", "-c", "read line; echo \"got $line in $(pwd)\"; echo oops >&2; exit 3"}, dir.path());
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(child->Write("hello\n"));
  const Heard heard = HearToTheEnd(*child);
  EXPECT_EQ(heard.output, "got hello in " + dir.path().string() + "\n");
  EXPECT_EQ(heard.errors, "oops\n");
  EXPECT_EQ(heard.status, 3);
}

// A line with no room leaves the child's output where it is: no wake, but counted.
TEST(PipedChild, OutputLeftWaitingWakesNothingAndIsCountedUnread) {
  test::ScratchDir dir;
  const auto child = StartPipedChild({"sh", "-c", "printf abc; exec sleep 600"}, dir.path());
  ASSERT_NE(child, nullptr);
  const auto ready = [&](bool its_output, int ms) {
    pollfd waiting{child->NextWake({}, its_output).descriptor, POLLIN, 0};
    return poll(&waiting, 1, ms) == 1;
  };
  ASSERT_TRUE(ready(true, kPatienceMs));
  for (int i = 0; i < 100 && child->Unread() < 3; ++i) ready(true, 10);
  EXPECT_EQ(child->Unread(), 3u);
  EXPECT_FALSE(ready(false, 0));
  EXPECT_TRUE(ready(true, 0));
  EXPECT_EQ(child->Read(), "abc");
  EXPECT_EQ(child->Unread(), 0u);
}

TEST(PipedChild, IsNothingWhenTheProgramCannotStart) {
  test::ScratchDir dir;
  EXPECT_EQ(StartPipedChild({"no-such-program-anywhere"}, dir.path()), nullptr);
  EXPECT_EQ(StartPipedChild({"true"}, dir.path() / "missing"), nullptr);
  EXPECT_EQ(StartPipedChild({}, dir.path()), nullptr);
}

// The pid a child started as "sh -c 'echo $$; exec sleep 600'" tells; 0 when it tells none.
pid_t ToldPid(PipedChild& child) {
  std::string told;
  for (int i = 0; i < 1000 && told.find('\n') == std::string::npos; ++i) {
    const Wake wake = child.NextWake({}, true);
    pollfd waiting{wake.descriptor, POLLIN, 0};
    poll(&waiting, 1, kPatienceMs);
    told += child.Read();
  }
  return told.find('\n') == std::string::npos ? 0 : std::stoi(told);
}

TEST(PipedChild, IsKilledAtOnceAndNeverOutlivesItsHolder) {
  test::ScratchDir dir;
  const std::vector<std::string> sleeper{"sh", "-c", "echo $$; exec sleep 600"};
  auto child = StartPipedChild(sleeper, dir.path());
  ASSERT_NE(child, nullptr);
  ASSERT_GT(ToldPid(*child), 0);
  child->Kill();
  EXPECT_EQ(HearToTheEnd(*child).status, 128 + SIGKILL);

  child = StartPipedChild(sleeper, dir.path());
  ASSERT_NE(child, nullptr);
  const pid_t pid = ToldPid(*child);
  ASSERT_GT(pid, 0);
  child.reset();  // killed and reaped: no process of that number is left
  EXPECT_EQ(kill(pid, 0), -1);
}

}  // namespace
}  // namespace quelt
