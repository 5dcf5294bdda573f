// A secure shell's way to its board before the board is reached: the user's known_hosts read a
// slice a turn, so the call loop serves keys meanwhile, and one that is no regular file
// refusing the call at once.
#include "platform/posix/ssh_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/posix/known_hosts.h"
#include "support/fake_network.h"
#include "support/hostile_files.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

// $HOME in the scratch directory for as long as the test runs.
class ScratchHome {
 public:
  ScratchHome() {
    if (const char* home = std::getenv("HOME")) old_ = home;
    ::setenv("HOME", dir.path().c_str(), 1);
    std::filesystem::create_directory(dir / ".ssh");
  }
  ~ScratchHome() {
    if (old_) {
      ::setenv("HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  test::ScratchDir dir;

 private:
  std::optional<std::string> old_;
};

// The connection under the shell is refused: the shell says so once it has read known_hosts.
std::unique_ptr<NetLink> RefusedShell() {
  auto board = std::make_shared<test::FakeBoard>();
  board->state = NetState::Refused;
  return MakeSshLink(std::make_unique<test::FakeLink>(board), {"127.0.0.1", 2222, "guest"});
}

TEST(SshLink, ReadsKnownHostsASliceATurnWithTheLoopDueBackAtOnce) {
  ScratchHome home;
  std::string lines;
  const std::string line =
      "other.example.org ssh-ed25519 "
      "AAAAC3NzaC1lZDI1NTE5AAAAINHs6nlsLaiKlnUxUFP4V96zCtuE3wHesfqyhLBoSRTR\n";
  while (lines.size() < 6 * KnownHostsScan::kSliceBytes) lines += line;
  home.dir.Write(".ssh/known_hosts", lines);
  const std::unique_ptr<NetLink> shell = RefusedShell();
  int turns = 0;
  while (shell->State() == NetState::Connecting) {
    ++turns;
    EXPECT_EQ(shell->NextWake().timer_seconds, 0);
    ASSERT_LT(turns, 100);
  }
  EXPECT_GE(turns, 6);
  EXPECT_EQ(shell->Failure(), "no connection to 127.0.0.1 on port 2222");
}

TEST(SshLink, RefusesTheCallWhenKnownHostsIsNoRegularFile) {
  for (const test::Hostile thing : {test::Hostile::Fifo, test::Hostile::Directory}) {
    ScratchHome home;
    test::Plant(home.dir, ".ssh/known_hosts", thing);
    const std::unique_ptr<NetLink> shell = RefusedShell();
    EXPECT_EQ(shell->State(), NetState::Refused) << test::HostileName(thing);
    EXPECT_EQ(shell->Failure(), "~/.ssh/known_hosts cannot be read: it is not a plain file");
  }
}

}  // namespace
}  // namespace quelt
