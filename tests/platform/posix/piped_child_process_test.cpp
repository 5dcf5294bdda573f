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

// At rest only once it has read all it was given and sleeps: given bytes it has not read, or
// running, it is not (a signal then could find it in the midst of writing its file).
TEST(PipedChild, IsAtRestOnlyWhenItHasReadAllItWasGivenAndSleeps) {
  test::ScratchDir dir;
  const auto rests_within = [](PipedChild& child, int ms) {
    for (int waited = 0; waited < ms; waited += 5) {
      if (child.AtRest()) return true;
      poll(nullptr, 0, 5);
    }
    return false;
  };
  const auto unread = StartPipedChild({"sh", "-c", "exec sleep 600"}, dir.path());
  ASSERT_NE(unread, nullptr);
  ASSERT_TRUE(unread->Write("never read\n"));
  EXPECT_FALSE(rests_within(*unread, 200));
  const auto reader = StartPipedChild({"sh", "-c", "exec cat >/dev/null"}, dir.path());
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(reader->Write(std::string(100000, 'x')));
  EXPECT_TRUE(rests_within(*reader, kPatienceMs));
  const auto busy = StartPipedChild({"sh", "-c", "echo go; while :; do :; done"}, dir.path());
  ASSERT_NE(busy, nullptr);
  std::string said;
  for (int waited = 0; said.empty() && waited < kPatienceMs; waited += 5) {
    said = busy->Read();
    poll(nullptr, 0, 5);
  }
  ASSERT_EQ(said, "go\n");  // past its start, which may sleep
  EXPECT_FALSE(rests_within(*busy, 200));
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
