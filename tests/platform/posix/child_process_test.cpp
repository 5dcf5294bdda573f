#include "platform/posix/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace quelt {
namespace {

TEST(ChildProcess, AnswersTheExitStatus) {
  EXPECT_EQ(RunChildProcess({"true"}, "."), 0);
  EXPECT_EQ(RunChildProcess({"false"}, "."), 1);
  EXPECT_EQ(RunChildProcess({"sh", "-c", "exit 127"}, "."), 127);
}

TEST(ChildProcess, RunsInTheGivenDirectoryWithItsArgumentsUntouched) {
  test::ScratchDir dir;
  // A name a shell would take apart: it must arrive as one argument.
  EXPECT_EQ(RunChildProcess({"touch", "a b;rm -rf x"}, dir.path()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "a b;rm -rf x"));
}

TEST(ChildProcess, AnswersMinusOneWhenItCannotStart) {
  test::ScratchDir dir;
  EXPECT_EQ(RunChildProcess({"no-such-program-anywhere"}, dir.path()), -1);
  EXPECT_EQ(RunChildProcess({"true"}, dir.path() / "missing"), -1);
  EXPECT_EQ(RunChildProcess({}, dir.path()), -1);
}

TEST(ChildProcess, ASignalEndingTheChildIsReportedAs128Plus) {
  EXPECT_EQ(RunChildProcess({"sh", "-c", "kill -TERM $$"}, "."), 128 + 15);
}

}  // namespace
}  // namespace quelt
