#pragma once
// What the probe's tests stand on, all on loopback in a network of their own: nothing they do
// can reach the machine's resolver or any address off the machine.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace quelt::test {

// The calling thread (and the threads it starts) in a network namespace of its own with only
// loopback up; back in the old one at the end. Entered() is false, Why() says why, where that
// cannot be (it takes root).
class PrivateNetwork {
 public:
  PrivateNetwork();
  ~PrivateNetwork();
  PrivateNetwork(const PrivateNetwork&) = delete;
  PrivateNetwork& operator=(const PrivateNetwork&) = delete;
  bool Entered() const { return entered_; }
  const std::string& Why() const { return why_; }

 private:
  int old_ = -1;
  bool entered_ = false;
  std::string why_;
};

// A stop pipe and a thread that serves until the end.
class Served {
 public:
  Served();
  virtual ~Served();
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

 protected:
  void Begin();  // starts the thread; call at the end of the derived constructor
  void End();    // stops it; call first in the derived destructor
  virtual void Serve(int stop_fd) = 0;

 private:
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// A name server on 127.0.0.1 (UDP): NAME.test is 127.0.0.1, except gone*.test, which is no
// host, and mute*.test, which it never answers; any other name is no host.
class StandInNameServer final : public Served {
 public:
  StandInNameServer();
  ~StandInNameServer() override;
  std::string Servers() const { return "127.0.0.1:" + std::to_string(port_); }
  int Queries() const { return queries_; }

 private:
  void Serve(int stop_fd) override;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<int> queries_{0};
};

enum class BoardKind { Telnet, Ssh, Silent, Closing };
inline constexpr int kBoardKinds = 4;

// Boards on 127.0.0.1, a port for each kind: telnet (offers options, then a greeting after a
// clear screen), ssh (its version line), silent (takes the connection, says nothing), closing
// (takes it and hangs up at once); and a port where nothing listens.
class LoopbackBoards final : public Served {
 public:
  static constexpr const char* kTelnetLine = "Welcome to the \x01Loopback\x7f Board";
  static constexpr const char* kSshLine = "SSH-2.0-LoopbackSSH_1.0";

  LoopbackBoards();
  ~LoopbackBoards() override;
  std::uint16_t Port(BoardKind kind) const { return ports_[static_cast<int>(kind)]; }
  std::uint16_t RefusedPort() const { return refused_; }
  int Accepted(BoardKind kind) const;
  int MostAtOnce(BoardKind kind) const;     // connections open at one time, at the most
  std::string Heard(BoardKind kind) const;  // what its callers sent
  // Until every caller has hung up and been heard to the end (5 s at the most).
  void AwaitHangUps() const;

 private:
  void Serve(int stop_fd) override;
  int listeners_[kBoardKinds] = {-1, -1, -1, -1};
  std::uint16_t ports_[kBoardKinds] = {};
  std::uint16_t refused_ = 0;
  mutable std::mutex mutex_;
  int accepted_[kBoardKinds] = {};
  int most_[kBoardKinds] = {};
  std::string heard_[kBoardKinds];
  int open_ = 0;
  mutable std::condition_variable hung_up_;
};

}  // namespace quelt::test
