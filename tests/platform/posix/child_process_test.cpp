#include "platform/posix/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "list/list_file.h"
#include "platform/posix/safe_file.h"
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

// A file the system cannot run is never handed to a shell instead.
TEST(ChildProcess, RunsOnlyWhatTheSystemCanRun) {
  struct Case {
    const char* name;
    const char* text;
    int status;
  };
  const Case cases[] = {
      {"script", "#!/bin/sh\ntouch ran\nexit 3\n", 3},
      {"no-hash-bang", "touch ran\nexit 3\n", -1},
      {"cvtfon.exe", "MZ\x90\x00\x03touch ran\n", -1},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    dir.Write(c.name, c.text);
    std::filesystem::permissions(dir / c.name, std::filesystem::perms::owner_all);
    EXPECT_EQ(RunChildProcess({(dir / c.name).string()}, dir.path()), c.status) << c.name;
    EXPECT_EQ(dir.Exists("ran"), c.status != -1) << c.name;
  }
}

TEST(ChildProcess, AStoppedChildStopsTheCallerAndGoesOnWhenItGoesOn) {
  int stops = 0;
  EXPECT_EQ(RunChildProcess({"sh", "-c", "kill -STOP $$; exit 4"}, ".", [&] { ++stops; }), 4);
  EXPECT_EQ(stops, 1);
}

// Asked to end while a child runs: the child is asked to end too, and made to if it will not
// (a SIGTERM ignored by the caller is ignored by the child as well).
TEST(ChildProcess, AnEndAskedForEndsTheChild) {
  const auto asked = [] { return true; };
  EXPECT_EQ(RunChildProcess({"sleep", "30"}, ".", {}, asked), 128 + SIGTERM);
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTERM, &ignore, &old);
  EXPECT_EQ(RunChildProcess({"sleep", "30"}, ".", {}, asked), 128 + SIGKILL);
  sigaction(SIGTERM, &old, nullptr);
  EXPECT_EQ(RunChildProcess({"true"}, ".", {}, [] { return false; }), 0);
}

TEST(ChildProcess, TheChildGetsNoneOfTheCallersFiles) {
  test::ScratchDir dir;
  dir.Write("list", "line\n");
  const SafeFile read = SafeFile::OpenToRead(dir / "list");
  const SafeFile written = SafeFile::OpenToWrite(dir / "written", WriteMode::Append);
  LineReader lines;
  ASSERT_TRUE(read.IsOpen() && written.IsOpen() && lines.Open(dir / "list"));
  const std::string script = "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done >fds; exit 0";
  ASSERT_EQ(RunChildProcess({"sh", "-c", script}, dir.path()), 0);
  const std::string fds = dir.Read("fds");
  EXPECT_FALSE(fds.empty());
  EXPECT_EQ(fds.find((dir / "list").string()), std::string::npos) << fds;
  EXPECT_EQ(fds.find((dir / "written").string()), std::string::npos) << fds;
}

}  // namespace
}  // namespace quelt
