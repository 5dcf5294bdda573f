/*
 * Checks on the descriptors of real pipes that a UniqueFd closes what it still owns and leaves
 * alone what it has released, by asking the kernel about each number after ownership ends or
 * moves.
 */
#include "platform/posix/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace quelt {
namespace {

// F_GETFD fails on a closed number. Ask before anything else opens a descriptor, since the kernel
// hands freed numbers out again.
bool IsOpenFd(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A fresh pipe's two descriptors, owned by nobody yet.
std::pair<int, int> RawPipe() {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  return {ends[0], ends[1]};
}

TEST(UniqueFd, ClosesWhatItHoldsWhenItGoesAndNotWhatItHandedOn) {
  const auto [kept, handed] = RawPipe();
  {
    UniqueFd a(kept);
    UniqueFd b(handed);
    EXPECT_EQ(b.Release(), handed);
    EXPECT_FALSE(b.IsOpen());
  }
  EXPECT_FALSE(IsOpenFd(kept));
  EXPECT_TRUE(IsOpenFd(handed));
  ::close(handed);
}

TEST(UniqueFd, AMoveHandsTheOwnershipOverAndAResetClosesTheOldOne) {
  const auto [first, second] = RawPipe();
  UniqueFd a(first);
  UniqueFd b(std::move(a));
  EXPECT_FALSE(a.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from owns nothing
  EXPECT_EQ(b.Get(), first);
  b = UniqueFd(second);
  EXPECT_FALSE(IsOpenFd(first));
  EXPECT_EQ(b.Get(), second);
  b.Reset();
  EXPECT_FALSE(IsOpenFd(second));
  EXPECT_FALSE(b.IsOpen());
}

}  // namespace
}  // namespace quelt
