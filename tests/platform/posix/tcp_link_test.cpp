// Connections to listeners on the loopback address, made and watched without blocking.
#include "platform/posix/tcp_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/serial.h"

namespace quelt {
namespace {

constexpr auto kLongestWait = std::chrono::seconds(5);

// A socket listening on 127.0.0.1 at a free port; closed with the object.
class Listener {
 public:
  Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no listener";
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { Close(); }
  std::uint16_t port() const { return port_; }
  int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::uint16_t port_ = 0;
};

// Polls until done() or the wait runs out; answers done().
bool Eventually(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + kLongestWait;
  while (!done() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return done();
}

// A link to a listener of the test's, connected, and the listener's end of it (which each test
// closes).
class OpenTcpLink : public ::testing::Test {
 protected:
  void SetUp() override {
    link = network.Connect("127.0.0.1", board.port());
    ASSERT_TRUE(Eventually([&] { return link->State() != NetState::Connecting; }));
    peer = board.Accept();
    ASSERT_GE(peer, 0);
  }

  Listener board;
  PosixNetwork network;
  std::unique_ptr<NetLink> link;
  int peer = -1;
};

TEST_F(OpenTcpLink, ConnectsCarriesBytesBothWaysAndSeesThePeerClose) {
  ASSERT_EQ(link->State(), NetState::Open);

  EXPECT_TRUE(link->Write("ATDT\xff"));
  char got[16] = {};
  EXPECT_EQ(::read(peer, got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), "ATDT\xff");
  EXPECT_EQ(link->Read(), "");
  ASSERT_EQ(::write(peer, "Welcome", 7), 7);
  std::string heard;
  EXPECT_TRUE(Eventually([&] { return (heard += link->Read()) == "Welcome"; })) << heard;

  ::close(peer);
  EXPECT_TRUE(Eventually([&] {
    link->Read();
    return link->State() == NetState::Closed;
  }));
  EXPECT_FALSE(link->Write("more"));
}

// A board that reads slowly or not at all is no dead line: what the socket does not take
// waits in the link, in order, and a drop throws away only what the link still holds.
TEST_F(OpenTcpLink, APeerThatStopsReadingIsWaitedForAndWhatWaitsCanBeDropped) {
  constexpr std::size_t kChunk = 64 << 10;
  std::string sent;
  for (int i = 0; i < 256; ++i) {  // more than the system's buffers on both ends hold
    const std::string chunk(kChunk, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(link->Write(chunk)) << "after " << sent.size() << " bytes";
    sent += chunk;
  }
  EXPECT_GE(link->Unsent(), kLineRoom);
  EXPECT_TRUE(link->NextWake().for_writing);
  const std::size_t held = link->Unsent();
  link->DropUnsent();
  EXPECT_LT(link->Unsent(), held);
  ASSERT_TRUE(link->Write("END"));

  std::string got;
  char chunk[1 << 16];
  ASSERT_TRUE(Eventually([&] {
    link->Read();  // each turn sends on what waits
    pollfd waiting{peer, POLLIN, 0};
    if (::poll(&waiting, 1, 0) == 1) {
      const ssize_t n = ::read(peer, chunk, sizeof chunk);
      if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
    }
    return got.ends_with("END");
  }));
  EXPECT_LT(got.size(), sent.size());
  EXPECT_EQ(got.substr(0, got.size() - 3), sent.substr(0, got.size() - 3));
  EXPECT_EQ(link->Unsent(), 0u);
  EXPECT_FALSE(link->NextWake().for_writing);
  ::close(peer);
}

// telnetd's Synch: IAC, then the DM sent as urgent data, then more. All of it comes in order.
TEST_F(OpenTcpLink, UrgentDataStaysInItsPlace) {
  ASSERT_EQ(::send(peer, "OO\xff", 3, 0), 3);
  ASSERT_EQ(::send(peer, "\xf2", 1, MSG_OOB), 1);
  ASSERT_EQ(::send(peer, "files> ", 7, 0), 7);
  std::string heard;
  EXPECT_TRUE(Eventually([&] { return (heard += link->Read()).size() >= 11; })) << heard;
  EXPECT_EQ(heard,
            "OO\xff\xf2"
            "files> ");
  ::close(peer);
}

TEST(TcpLink, APortWithNoListenerIsRefused) {
  std::uint16_t port = 0;
  {
    Listener gone;
    port = gone.port();
  }
  PosixNetwork network;
  std::unique_ptr<NetLink> link = network.Connect("127.0.0.1", port);
  ASSERT_TRUE(Eventually([&] { return link->State() != NetState::Connecting; }));
  EXPECT_EQ(link->State(), NetState::Refused);
  EXPECT_EQ(link->Read(), "");
  EXPECT_FALSE(link->Write("x"));
}

TEST(TcpLink, AHostNameIsLookedUpWithoutWaiting) {
  Listener board;
  PosixNetwork network;
  std::unique_ptr<NetLink> link = network.Connect("localhost", board.port());
  ASSERT_TRUE(Eventually([&] { return link->State() != NetState::Connecting; }));
  // localhost may name ::1 first, where nothing listens: the next address is tried.
  EXPECT_EQ(link->State(), NetState::Open);
}

// Whether what the link says to wait on becomes ready, bounded.
bool BecomesReady(const Wake& wake) {
  pollfd waiting{wake.descriptor, static_cast<short>(wake.for_writing ? POLLOUT : POLLIN), 0};
  const int limit = static_cast<int>(kLongestWait / std::chrono::milliseconds(1));
  return wake.descriptor >= 0 && ::poll(&waiting, 1, limit) > 0;
}

// Every step, the name's answer, each address tried, the board's bytes and its hang-up, ends a
// wait on what the link names: nothing needs looking at on a timer.
TEST(TcpLink, EveryStepOfAConnectionEndsAWaitOnWhatItNames) {
  Listener board;
  PosixNetwork network;
  std::unique_ptr<NetLink> link = network.Connect("localhost", board.port());
  for (int step = 0; step < 8 && link->State() == NetState::Connecting; ++step) {
    const Wake wake = link->NextWake();
    EXPECT_EQ(wake.timer_seconds, Wake::kNoTimer);
    ASSERT_TRUE(BecomesReady(wake)) << "step " << step;
  }
  ASSERT_EQ(link->State(), NetState::Open);
  const int peer = board.Accept();
  ASSERT_GE(peer, 0);
  const Wake open = link->NextWake();
  EXPECT_FALSE(open.for_writing);
  ASSERT_EQ(::write(peer, "Hi", 2), 2);
  ASSERT_TRUE(BecomesReady(open));
  EXPECT_EQ(link->Read(), "Hi");
  ::close(peer);
  ASSERT_TRUE(BecomesReady(open));
  EXPECT_EQ(link->Read(), "");
  EXPECT_EQ(link->State(), NetState::Closed);
  EXPECT_EQ(link->NextWake().descriptor, -1);
}

TEST(TcpLink, ANameThatIsNoHostIsRefused) {
  PosixNetwork network;
  std::unique_ptr<NetLink> link = network.Connect("no such host", 23);
  ASSERT_TRUE(Eventually([&] { return link->State() != NetState::Connecting; }));
  EXPECT_EQ(link->State(), NetState::Refused);
}

}  // namespace
}  // namespace quelt
