#include "platform/posix/tcp_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/posix/line_io.h"
#include "platform/posix/ssh_link.h"
#include "platform/posix/unique_fd.h"

namespace quelt {
namespace {

constexpr double kLookupLookSeconds = 0.01;  // when the lookup has no pipe to announce its answer

using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

// Null stands for failure, with getaddrinfo's code in *error. The stream hint keeps an address
// from being listed once for each socket type.
AddressList Resolve(const std::string& host, std::uint16_t port, int flags, int* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo* found = nullptr;
  *error = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  return AddressList(*error == 0 ? found : nullptr, &::freeaddrinfo);
}

// The answer of a name lookup, shared by the connection and its helper thread; whichever
// lets go last frees it. The helper writes a byte to the pipe once done, so that a wait can
// end on the answer.
struct Lookup {
  Lookup() {
    // Lookups work without a pipe too: -1 makes Finish() skip the byte and NextWake() ask for a
    // look every 0.01 seconds.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) pipe[0] = pipe[1] = -1;
  }
  ~Lookup() {
    for (int end : pipe)
      if (end >= 0) ::close(end);
  }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  void Finish(AddressList found) {
    {
      const std::lock_guard<std::mutex> hold(mutex);
      addresses = std::move(found);
      done = true;
    }
    // The byte is written only after done is set, so a caller woken by it finds the answer. The
    // helper's share of the Lookup keeps both pipe ends open even if the link is gone.
    if (pipe[1] >= 0) {
      const char news = 1;
      [[maybe_unused]] const ssize_t n = ::write(pipe[1], &news, 1);
    }
  }

  std::mutex mutex;
  bool done = false;
  AddressList addresses{nullptr, &::freeaddrinfo};
  int pipe[2];
};

std::shared_ptr<Lookup> StartLookup(const std::string& host, std::uint16_t port) {
  auto lookup = std::make_shared<Lookup>();
  // The helper takes no signal: they are the main thread's to serve.
  sigset_t all, before;
  sigfillset(&all);
  // A new thread inherits the mask of its creator, so signals are blocked before it starts and
  // restored afterwards.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    // Everything is captured by value, because the detached thread may outlive both the caller's
    // strings and the link.
    std::thread([lookup, host, port] {
      int error = 0;
      lookup->Finish(Resolve(host, port, AI_ADDRCONFIG, &error));
    }).detach();
  } catch (const std::system_error&) {
    lookup->Finish(AddressList(nullptr, &::freeaddrinfo));  // no thread to be had: no host
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return lookup;
}

class PosixTcpLink final : public NetLink {
 public:
  // Takes either addresses or a lookup. With addresses it connects at once, so the link may
  // already be Open or Refused before the first State().
  PosixTcpLink(AddressList addresses, std::shared_ptr<Lookup> lookup)
      : addresses_(std::move(addresses)), lookup_(std::move(lookup)) {
    if (addresses_) TryFrom(addresses_.get());
  }
  ~PosixTcpLink() override { CloseSocket(); }
  PosixTcpLink(const PosixTcpLink&) = delete;
  PosixTcpLink& operator=(const PosixTcpLink&) = delete;

  NetState State() override {
    if (state_ == NetState::Connecting) Advance();
    return state_;
  }

  std::string Read() override {
    if (state_ != NetState::Open) return {};
    LineRead got = ReadAvailable(fd_);
    // The bytes that came before the end are still returned, though the state is now Closed.
    if (got.ended) Lose();
    return std::move(got.bytes);
  }

  bool Write(std::string_view bytes) override {
    if (state_ == NetState::Open && !WriteAll(fd_, bytes, LineKind::Socket)) Lose();
    return state_ == NetState::Open;
  }

  // Lends the descriptor; the link still owns and closes it.
  int Socket() const { return state_ == NetState::Open ? fd_ : -1; }

  Wake NextWake() override {
    if (lookup_) {
      if (lookup_->pipe[0] < 0) return Wake{kLookupLookSeconds};
      return Wake{Wake::kNoTimer, lookup_->pipe[0]};
    }
    // A non-blocking connect reports its outcome by making the socket writable.
    if (state_ == NetState::Connecting) return Wake{Wake::kNoTimer, fd_, true};
    if (state_ == NetState::Open) return Wake{Wake::kNoTimer, fd_};
    return {};
  }

 private:
  void Advance() {
    if (lookup_) return TakeLookup();
    if (fd_ < 0) return;
    pollfd waiting{fd_, POLLOUT, 0};
    if (::poll(&waiting, 1, 0) <= 0) return;
    int error = 0;
    socklen_t size = sizeof error;
    // A failed connect makes the socket ready too, so SO_ERROR has to tell success from failure.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error == 0) {
      state_ = NetState::Open;
      return;
    }
    CloseSocket();
    TryFrom(next_);
  }

  void TakeLookup() {
    const std::lock_guard<std::mutex> hold(lookup_->mutex);
    if (!lookup_->done) return;
    addresses_ = std::move(lookup_->addresses);
    lookup_.reset();
    TryFrom(addresses_.get());
  }

  // Starts a connection to the first address from `from` that takes one; Refused when none.
  void TryFrom(const addrinfo* from) {
    for (const addrinfo* a = from; a != nullptr; a = a->ai_next) {
      UniqueFd socket(
          ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
      if (!socket.IsOpen()) continue;
      const int on = 1;
      ::setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      // Urgent data stays in its place in the stream: a telnet Synch's DM is a command there,
      // never a byte lost from (or taken into) the board's data.
      ::setsockopt(socket.Get(), SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
      const bool at_once = ::connect(socket.Get(), a->ai_addr, a->ai_addrlen) == 0;
      if (at_once || errno == EINPROGRESS) {
        fd_ = socket.Release();
        next_ = a->ai_next;
        if (at_once) state_ = NetState::Open;
        return;
      }
    }
    state_ = NetState::Refused;
  }

  void Lose() {
    CloseSocket();
    state_ = NetState::Closed;
  }

  void CloseSocket() {
    if (fd_ >= 0) ::close(fd_);
    // The -1 makes a second call harmless, as when the destructor runs after Lose().
    fd_ = -1;
  }

  AddressList addresses_;
  std::shared_ptr<Lookup> lookup_;  // while a name is being looked up
  // Points into addresses_, so that list must be kept while addresses may still be tried.
  const addrinfo* next_ = nullptr;  // the addresses still to try after the current one
  int fd_ = -1;
  NetState state_ = NetState::Connecting;
};

}  // namespace

// Gives -1 for other kinds of link and for a TCP link that is not open.
int SocketOf(NetLink& link) {
  const auto* tcp = dynamic_cast<const PosixTcpLink*>(&link);
  return tcp ? tcp->Socket() : -1;
}

std::unique_ptr<NetLink> PosixNetwork::ConnectSsh(const SshLogin& login) {
  return MakeSshLink(Connect(login.host, login.port), login);
}

std::unique_ptr<NetLink> PosixNetwork::Connect(const std::string& host, std::uint16_t port) {
  int error = 0;
  AddressList numeric = Resolve(host, port, AI_NUMERICHOST, &error);
  if (numeric) return std::make_unique<PosixTcpLink>(std::move(numeric), nullptr);
  return std::make_unique<PosixTcpLink>(AddressList(nullptr, &::freeaddrinfo),
                                        StartLookup(host, port));
}

}  // namespace quelt
