/*
 * Runs a small DNS responder and four kinds of TCP listener on loopback, each server on a thread
 * of its own. PrivateNetwork has to be entered before a server is built, because a socket stays in
 * the namespace it was created in. Each Serve loop sleeps in poll on its sockets and a stop pipe;
 * End wakes and joins it before the derived destructor closes those sockets. What the boards count
 * and hear passes to the test's thread under mutex_.
 */
#include "support/loopback_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quelt::test {
namespace {

std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

int BoundSocket(int type) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("no socket");
  sockaddr_in address{};
  // The port is left zero, so the kernel picks a free one, which BoundPort reads back.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot bind on loopback");
  return fd;
}

// A new namespace starts with loopback down. The present flags are read first so that adding
// IFF_UP keeps the others.
bool LoopbackUp() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  ::close(fd);
  return up;
}

void SendAll(int fd, std::string_view bytes) {
  // Without MSG_NOSIGNAL, a caller that has already hung up could end the whole test with SIGPIPE.
  [[maybe_unused]] const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// The name asked in a query, lower case, and where its question ends.
std::string QueryName(const unsigned char* packet, std::size_t size, std::size_t& end) {
  std::string name;
  // The name follows the 12-byte header as labels, each led by its length. For "host.test" the
  // steps go 12, 17, 22, where the zero byte stands, and end is 27.
  std::size_t at = 12;
  while (at < size && packet[at] != 0) {
    const std::size_t length = packet[at];
    if (!name.empty()) name += '.';
    for (std::size_t i = 1; i <= length && at + i < size; ++i)
      name += static_cast<char>(std::tolower(packet[at + i]));
    at += 1 + length;
  }
  end = at + 1 + 4;  // the zero byte, the type and the class
  return name;
}

}  // namespace

PrivateNetwork::PrivateNetwork() {
  if (::geteuid() != 0) {
    why_ = "needs root: its boards live in a network namespace of their own (unshare -n)";
    return;
  }
  // unshare moves only the calling thread, hence thread-self; the old namespace must be opened
  // before leaving it.
  old_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (old_ < 0 || ::unshare(CLONE_NEWNET) != 0) {
    why_ = std::string("no network namespace of its own: ") + std::strerror(errno);
    return;
  }
  entered_ = true;
  if (!LoopbackUp()) why_ = "loopback does not come up in the new network namespace";
  entered_ = why_.empty();
}

PrivateNetwork::~PrivateNetwork() {
  // Tests old_ and not entered_: when loopback fails to come up the thread has still moved and
  // must go back. setns too acts on the calling thread alone, so destroy the object where it was
  // made.
  if (old_ >= 0) {
    ::setns(old_, CLONE_NEWNET);
    ::close(old_);
  }
}

Served::Served() {
  if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
}

Served::~Served() {
  for (int end : stop_) ::close(end);
}

void Served::Begin() {
  // The thread calls the virtual Serve at once, so the derived object's sockets must be ready by
  // then.
  thread_ = std::thread([this] { Serve(stop_[0]); });
}

void Served::End() {
  const char stop = 1;
  // The byte is never read, so the pipe stays readable and the stop is seen even if Serve is not
  // in poll yet.
  [[maybe_unused]] const ssize_t n = ::write(stop_[1], &stop, 1);
  if (thread_.joinable()) thread_.join();
}

StandInNameServer::StandInNameServer() : fd_(BoundSocket(SOCK_DGRAM)), port_(BoundPort(fd_)) {
  Begin();
}

StandInNameServer::~StandInNameServer() {
  End();
  ::close(fd_);
}

void StandInNameServer::Serve(int stop_fd) {
  for (;;) {
    pollfd watched[2] = {{stop_fd, POLLIN, 0}, {fd_, POLLIN, 0}};
    ::poll(watched, 2, -1);
    if (watched[0].revents) return;
    unsigned char packet[512];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    const ssize_t n =
        ::recvfrom(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n < 12) continue;
    ++queries_;
    std::size_t end = 0;
    const std::string name = QueryName(packet, static_cast<std::size_t>(n), end);
    // A question cut short puts end beyond the bytes received; no reply is built from it.
    if (end > static_cast<std::size_t>(n)) continue;
    const std::string first = name.substr(0, name.find('.'));
    const bool test_name = name.ends_with(".test");
    if (test_name && first.starts_with("mute")) continue;
    const bool known = test_name && !first.starts_with("gone");
    // Type 1 is an A record. In the 27-byte "host.test" query its two bytes are 23 and 24.
    const bool wants_a = packet[end - 4] == 0 && packet[end - 3] == 1;
    // Copying the header and question keeps the query's id; records after the question are left
    // out and their counts zeroed below.
    std::vector<unsigned char> reply(packet, packet + end);
    reply[2] = 0x81;
    // Code 3 means no such host. A known name asked for another type, such as AAAA, gets code 0
    // with no answers.
    reply[3] = static_cast<unsigned char>(0x80 | (known ? 0 : 3));
    reply[6] = reply[8] = reply[9] = reply[10] = reply[11] = 0;
    reply[7] = known && wants_a ? 1 : 0;
    if (known && wants_a) {
      // 0xc0 0x0c points back to the name at offset 12; then come type A, class IN, 60 seconds to
      // live and four address bytes.
      const unsigned char answer[] = {0xc0, 0x0c, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
      reply.insert(reply.end(), std::begin(answer), std::end(answer));
    }
    ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), from_size);
  }
}

LoopbackBoards::LoopbackBoards() {
  for (int k = 0; k < kBoardKinds; ++k) {
    listeners_[k] = BoundSocket(SOCK_STREAM);
    ::listen(listeners_[k], 128);
    ports_[k] = BoundPort(listeners_[k]);
  }
  const int refused = BoundSocket(SOCK_STREAM);  // bound, never listening: refused
  refused_ = BoundPort(refused);
  ::close(refused);
  Begin();
}

LoopbackBoards::~LoopbackBoards() {
  End();
  for (int fd : listeners_) ::close(fd);
}

int LoopbackBoards::Accepted(BoardKind kind) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return accepted_[static_cast<int>(kind)];
}

int LoopbackBoards::MostAtOnce(BoardKind kind) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return most_[static_cast<int>(kind)];
}

std::string LoopbackBoards::Heard(BoardKind kind) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return heard_[static_cast<int>(kind)];
}

void LoopbackBoards::AwaitHangUps() const {
  std::unique_lock<std::mutex> hold(mutex_);
  // The wait releases mutex_ so that Serve can count down. It returns at once if no caller has
  // been accepted yet.
  hung_up_.wait_for(hold, std::chrono::seconds(5), [this] { return open_ == 0; });
}

void LoopbackBoards::Serve(int stop_fd) {
  // open and open_of belong to the serving thread alone and need no lock.
  std::map<int, int> open;  // a caller's socket, and its board's kind
  int open_of[kBoardKinds] = {};
  for (;;) {
    // Rebuilt each turn: the stop pipe at 0, the listeners at 1 to 4, callers from 5. A caller
    // accepted in this turn is first watched in the next.
    std::vector<pollfd> watched{{stop_fd, POLLIN, 0}};
    for (int fd : listeners_) watched.push_back({fd, POLLIN, 0});
    for (const auto& [fd, kind] : open) watched.push_back({fd, POLLIN, 0});
    ::poll(watched.data(), watched.size(), -1);
    if (watched[0].revents) break;
    for (int k = 0; k < kBoardKinds; ++k) {
      if (!watched[1 + k].revents) continue;
      const int caller = ::accept4(listeners_[k], nullptr, nullptr, SOCK_CLOEXEC);
      if (caller < 0) continue;
      const auto kind = static_cast<BoardKind>(k);
      // Counted before the greeting: a probe that has its answer may ask at once.
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        ++accepted_[k];
        // Closing boards count only as accepted, so MostAtOnce stays 0 for them.
        if (kind != BoardKind::Closing) {
          ++open_;
          most_[k] = std::max(most_[k], ++open_of[k]);
        }
      }
      if (kind == BoardKind::Closing) {
        ::close(caller);
        continue;
      }
      open[caller] = k;
      if (kind == BoardKind::Telnet)
        SendAll(caller, std::string("\xff\xfd\x18\xff\xfb\x01\xff\xfa\x18\x01\xff\xf0") +
                            "\x1b[2J\x1b[1;1H\r\n" + kTelnetLine + "\r\nlogin: ");
      if (kind == BoardKind::Ssh) SendAll(caller, std::string(kSshLine) + "\r\n");
    }
    for (std::size_t i = 1 + kBoardKinds; i < watched.size(); ++i) {
      if (!watched[i].revents) continue;
      char buffer[256];
      const ssize_t n = ::recv(watched[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        const std::lock_guard<std::mutex> hold(mutex_);
        heard_[open[watched[i].fd]].append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      // Zero bytes or an error ends the caller. Its kind is looked up before the erase that
      // forgets it.
      --open_of[open[watched[i].fd]];
      open.erase(watched[i].fd);
      ::close(watched[i].fd);
      const std::lock_guard<std::mutex> hold(mutex_);
      --open_;
      hung_up_.notify_all();
    }
  }
  for (const auto& [fd, kind] : open) ::close(fd);
}

}  // namespace quelt::test
