#include "platform/posix/reach_checks.h"

#include <ares.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>

namespace quelt {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::uint64_t kResolverTag = std::uint64_t{1} << 63;  // an epoll event of c-ares
constexpr std::size_t kLongestFirstBytes = 512;
// After the first bytes, the rest of the first line may take this long (within the time limit).
constexpr double kLineGraceSeconds = 1.0;
constexpr int kEventsPerTurn = 256;
constexpr std::size_t kReadSize = 1024;

// Telnet's command bytes.
constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

double SecondsUntil(SteadyClock::time_point when, SteadyClock::time_point now) {
  return std::max(0.0, std::chrono::duration<double>(when - now).count());
}

SteadyClock::time_point After(SteadyClock::time_point from, double seconds) {
  return from +
         std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// The board's bytes without telnet's commands; what it asks for is refused, so that a board
// waiting for an answer to its offers goes on to its greeting.
class TelnetFilter {
 public:
  void Feed(std::string_view bytes, std::string& data, std::string& reply) {
    for (const char byte : bytes) Take(static_cast<unsigned char>(byte), data, reply);
  }

 private:
  enum class State { Data, Command, Option, Sub, SubCommand };

  void Take(unsigned char c, std::string& data, std::string& reply) {
    switch (state_) {
      case State::Data:
        if (c == kIac) {
          state_ = State::Command;
        } else {
          data += static_cast<char>(c);
        }
        return;
      case State::Command:
        command_ = c;
        if (c == kIac) data += static_cast<char>(c);
        state_ = c >= kWill && c <= kDont ? State::Option : c == kSb ? State::Sub : State::Data;
        return;
      case State::Option:
        if (command_ == kDo || command_ == kWill)
          reply += {static_cast<char>(kIac), static_cast<char>(command_ == kDo ? kWont : kDont),
                    static_cast<char>(c)};
        state_ = State::Data;
        return;
      case State::Sub:
        if (c == kIac) state_ = State::SubCommand;
        return;
      case State::SubCommand:
        state_ = c == kSe ? State::Data : State::Sub;
        return;
    }
  }

  State state_ = State::Data;
  unsigned char command_ = 0;
};

// A line end after some letter or digit outside escape sequences: the first line is whole.
bool HasTextLine(std::string_view heard) {
  bool text = false;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const char c = heard[i];
    if (c == '\x1b') {
      if (i + 1 < heard.size() && heard[i + 1] == '[') {
        for (i += 2; i < heard.size() && !(heard[i] >= '@' && heard[i] <= '~'); ++i) {
        }
      }
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c))) text = true;
    if ((c == '\n' || c == '\r') && text) return true;
  }
  return false;
}

ReachResult ResultOfConnectError(int error) {
  switch (error) {
    case ECONNREFUSED:
      return ReachResult::Refused;
    case ETIMEDOUT:
      return ReachResult::NoAnswer;
    case 0:
      return ReachResult::UnknownHost;  // the name gave no address at all
    default:
      return ReachResult::Unreachable;
  }
}

void InitialiseResolverLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

enum class Stage { Waiting, Resolving, Connecting, Listening, Over };

}  // namespace

struct ReachChecks::Engine {
  struct Check {
    Engine* engine = nullptr;
    std::size_t index = 0;
    Stage stage = Stage::Waiting;
    SteadyClock::time_point started;
    SteadyClock::time_point deadline;
    std::optional<SteadyClock::time_point> first_heard;
    ares_addrinfo* addresses = nullptr;
    ares_addrinfo_node* next_address = nullptr;
    int fd = -1;
    int last_error = 0;
    TelnetFilter telnet;
    std::string heard;
  };

  std::vector<ReachTarget> targets;
  ReachLimits limits;
  std::vector<Check> checks;
  std::vector<std::optional<ReachOutcome>> outcomes;
  std::size_t next_to_start = 0;
  int running = 0;
  std::size_t finished = 0;
  int epoll_fd = -1;
  ares_channel channel = nullptr;
  bool closing = false;
  std::string failure;

  static void OnResolverSocket(void* data, ares_socket_t fd, int readable, int writable) {
    auto* engine = static_cast<Engine*>(data);
    epoll_event event{};
    event.events = (readable ? EPOLLIN : 0u) | (writable ? EPOLLOUT : 0u);
    event.data.u64 = kResolverTag | static_cast<std::uint64_t>(fd);
    if (event.events == 0) {
      ::epoll_ctl(engine->epoll_fd, EPOLL_CTL_DEL, fd, nullptr);
    } else if (::epoll_ctl(engine->epoll_fd, EPOLL_CTL_MOD, fd, &event) != 0) {
      ::epoll_ctl(engine->epoll_fd, EPOLL_CTL_ADD, fd, &event);
    }
  }

  static void OnAddresses(void* arg, int status, int /*timeouts*/, ares_addrinfo* found) {
    Check& check = *static_cast<Check*>(arg);
    Engine& engine = *check.engine;
    if (engine.closing || check.stage != Stage::Resolving) {
      if (found) ares_freeaddrinfo(found);
      return;
    }
    if (status != ARES_SUCCESS) {
      if (found) ares_freeaddrinfo(found);
      // A name server that says nothing in time leaves the board unheard from.
      engine.Finish(check,
                    status == ARES_ETIMEOUT ? ReachResult::NoAnswer : ReachResult::UnknownHost);
      return;
    }
    check.addresses = found;
    check.next_address = found ? found->nodes : nullptr;
    engine.TryNextAddress(check);
  }

  bool Open() {
    InitialiseResolverLibrary();
    epoll_fd = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_fd < 0) {
      failure = "no epoll set to be had";
      return false;
    }
    ares_options options{};
    int mask = ARES_OPT_SOCK_STATE_CB | ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES;
    options.sock_state_cb = &Engine::OnResolverSocket;
    options.sock_state_cb_data = this;
    options.timeout = static_cast<int>(std::lround(limits.timeout_seconds * 1000));
    options.tries = 1;  // no retries
    std::string lookups = "b";
    if (!limits.hosts_file) {
      options.lookups = lookups.data();
      mask |= ARES_OPT_LOOKUPS;
    }
    if (ares_init_options(&channel, &options, mask) != ARES_SUCCESS) {
      channel = nullptr;
      failure = "the name resolver could not be started";
      return false;
    }
    if (!limits.name_servers.empty() &&
        ares_set_servers_ports_csv(channel, limits.name_servers.c_str()) != ARES_SUCCESS) {
      failure = "the name servers " + limits.name_servers + " cannot be used";
      return false;
    }
    return true;
  }

  void Close() {
    closing = true;
    for (Check& check : checks) Release(check);
    if (channel) ares_destroy(channel);
    channel = nullptr;
    if (epoll_fd >= 0) ::close(epoll_fd);
    epoll_fd = -1;
  }

  void Release(Check& check) {
    if (check.fd >= 0) ::close(check.fd);  // which also takes it out of the epoll set
    check.fd = -1;
    if (check.addresses) ares_freeaddrinfo(check.addresses);
    check.addresses = nullptr;
    check.next_address = nullptr;
  }

  void Finish(Check& check, ReachResult result) {
    if (check.stage == Stage::Over || check.stage == Stage::Waiting) return;
    Release(check);
    const auto taken =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - check.started);
    outcomes[check.index] =
        ReachOutcome{result, static_cast<long>(taken.count()), std::move(check.heard)};
    check.stage = Stage::Over;
    --running;
    ++finished;
  }

  void Watch(Check& check, std::uint32_t events, int operation) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = check.index;
    ::epoll_ctl(epoll_fd, operation, check.fd, &event);
  }

  void Start(Check& check) {
    const ReachTarget& target = targets[check.index];
    check.stage = Stage::Resolving;
    check.started = SteadyClock::now();
    check.deadline = After(check.started, limits.timeout_seconds);
    ++running;
    if (StartNumeric(check)) return;
    ares_addrinfo_hints hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = ARES_AI_NUMERICSERV;
    const std::string service = std::to_string(target.port);
    ares_getaddrinfo(channel, target.host.c_str(), service.c_str(), &hints, &Engine::OnAddresses,
                     &check);
  }

  // The addresses of one name are one check: the next is tried when one will not take it.
  void TryNextAddress(Check& check) {
    while (ares_addrinfo_node* node = check.next_address) {
      check.next_address = node->ai_next;
      if (TryAddress(check, node->ai_family, node->ai_addr, node->ai_addrlen)) return;
    }
    Finish(check, ResultOfConnectError(check.last_error));
  }

  // True when the connection is made or under way; false with last_error set.
  bool TryAddress(Check& check, int family, const sockaddr* address, socklen_t size) {
    check.fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (check.fd < 0) {
      check.last_error = errno;
      return false;
    }
    if (::connect(check.fd, address, size) == 0) {
      Watch(check, EPOLLIN, EPOLL_CTL_ADD);
      Connected(check);
      return true;
    }
    if (errno == EINPROGRESS) {
      check.stage = Stage::Connecting;
      Watch(check, EPOLLOUT, EPOLL_CTL_ADD);
      return true;
    }
    check.last_error = errno;
    ::close(check.fd);
    check.fd = -1;
    return false;
  }

  // An address written as one needs no name server (which c-ares would ask all the same).
  bool StartNumeric(Check& check) {
    const ReachTarget& target = targets[check.index];
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* address = nullptr;
    socklen_t size = 0;
    if (::inet_pton(AF_INET, target.host.c_str(), &v4.sin_addr) == 1) {
      v4.sin_family = AF_INET;
      v4.sin_port = htons(target.port);
      address = reinterpret_cast<const sockaddr*>(&v4);
      size = sizeof v4;
    } else if (::inet_pton(AF_INET6, target.host.c_str(), &v6.sin6_addr) == 1) {
      v6.sin6_family = AF_INET6;
      v6.sin6_port = htons(target.port);
      address = reinterpret_cast<const sockaddr*>(&v6);
      size = sizeof v6;
    } else {
      return false;
    }
    if (!TryAddress(check, address->sa_family, address, size))
      Finish(check, ResultOfConnectError(check.last_error));
    return true;
  }

  void Connected(Check& check) {
    if (targets[check.index].method == ReachMethod::Raw)
      return Finish(check, ReachResult::Answered);
    check.stage = Stage::Listening;
  }

  void OnSocket(Check& check, std::uint32_t events) {
    if (check.stage == Stage::Connecting) {
      int error = 0;
      socklen_t size = sizeof error;
      if (::getsockopt(check.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      if (error == 0) {
        Watch(check, EPOLLIN, EPOLL_CTL_MOD);
        return Connected(check);
      }
      check.last_error = error;
      ::close(check.fd);
      check.fd = -1;
      return TryNextAddress(check);
    }
    if (check.stage == Stage::Listening && (events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
      Listen(check);
  }

  void Listen(Check& check) {
    char buffer[kReadSize];
    for (;;) {
      const ssize_t n = ::recv(check.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
      if (n <= 0) {  // the board hung up: it answered only if it said something first
        return Finish(check, check.first_heard ? ReachResult::Answered : ReachResult::NoAnswer);
      }
      Hear(check, std::string_view(buffer, static_cast<std::size_t>(n)));
      if (check.stage == Stage::Over) return;
    }
  }

  void Hear(Check& check, std::string_view bytes) {
    if (!check.first_heard) check.first_heard = SteadyClock::now();
    std::string reply;
    if (targets[check.index].method == ReachMethod::Telnet) {
      check.telnet.Feed(bytes, check.heard, reply);
    } else {
      check.heard += bytes;
    }
    if (!reply.empty()) ::send(check.fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (check.heard.size() >= kLongestFirstBytes || HasTextLine(check.heard)) {
      check.heard.resize(std::min(check.heard.size(), kLongestFirstBytes));
      Finish(check, ReachResult::Answered);
    }
  }

  SteadyClock::time_point EndOf(const Check& check) const {
    if (!check.first_heard) return check.deadline;
    return std::min(check.deadline, After(*check.first_heard, kLineGraceSeconds));
  }

  void EndOverdue() {
    const auto now = SteadyClock::now();
    for (std::size_t i = 0; i < next_to_start; ++i) {
      Check& check = checks[i];
      if (check.stage == Stage::Over || EndOf(check) > now) continue;
      Finish(check, check.first_heard ? ReachResult::Answered : ReachResult::NoAnswer);
    }
  }

  void TakeEvents() {
    epoll_event events[kEventsPerTurn];
    const int count = ::epoll_wait(epoll_fd, events, kEventsPerTurn, 0);
    for (int i = 0; i < count; ++i) {
      const std::uint64_t tag = events[i].data.u64;
      if (tag & kResolverTag) {
        const auto fd = static_cast<ares_socket_t>(tag & ~kResolverTag);
        const bool in = events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR);
        const bool out = events[i].events & EPOLLOUT;
        ares_process_fd(channel, in ? fd : ARES_SOCKET_BAD, out ? fd : ARES_SOCKET_BAD);
      } else if (tag < checks.size()) {
        OnSocket(checks[tag], events[i].events);
      }
    }
    ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);  // the resolver's time limits
  }

  void StartMore() {
    while (running < limits.concurrency && next_to_start < checks.size())
      Start(checks[next_to_start++]);
  }

  double SecondsToNextLimit() const {
    const auto now = SteadyClock::now();
    double soonest = Wake::kNoTimer;
    for (std::size_t i = 0; i < next_to_start; ++i) {
      if (checks[i].stage == Stage::Over) continue;
      const double left = SecondsUntil(EndOf(checks[i]), now);
      soonest = soonest < 0 ? left : std::min(soonest, left);
    }
    timeval left{};
    if (channel && ares_timeout(channel, nullptr, &left) != nullptr) {
      const double resolver =
          static_cast<double>(left.tv_sec) + static_cast<double>(left.tv_usec) / 1e6;
      soonest = soonest < 0 ? resolver : std::min(soonest, resolver);
    }
    return soonest;
  }
};

ReachChecks::ReachChecks(std::vector<ReachTarget> targets, const ReachLimits& limits)
    : engine_(std::make_unique<Engine>()) {
  Engine& e = *engine_;
  e.targets = std::move(targets);
  e.limits = limits;
  e.limits.concurrency = std::max(1, limits.concurrency);
  e.checks.resize(e.targets.size());
  e.outcomes.resize(e.targets.size());
  for (std::size_t i = 0; i < e.checks.size(); ++i) {
    e.checks[i].engine = &e;
    e.checks[i].index = i;
  }
  if (!e.Open()) e.next_to_start = e.checks.size();  // nothing will be checked
}

ReachChecks::~ReachChecks() { engine_->Close(); }

void ReachChecks::Advance() {
  Engine& e = *engine_;
  if (!e.failure.empty()) return;
  e.TakeEvents();
  e.EndOverdue();
  e.StartMore();
}

Wake ReachChecks::NextWake() const {
  if (Done()) return {};
  return Wake{engine_->SecondsToNextLimit(), engine_->epoll_fd};
}

void ReachChecks::WaitForNews() const {
  const Wake wake = NextWake();
  if (wake.descriptor < 0) return;
  pollfd watched{wake.descriptor, POLLIN, 0};
  const int ms =
      wake.timer_seconds < 0 ? -1 : static_cast<int>(std::ceil(wake.timer_seconds * 1000));
  ::poll(&watched, 1, ms);
}

bool ReachChecks::Done() const {
  return !engine_->failure.empty() || engine_->finished == engine_->checks.size();
}

std::size_t ReachChecks::FinishedCount() const { return engine_->finished; }

const std::vector<std::optional<ReachOutcome>>& ReachChecks::Outcomes() const {
  return engine_->outcomes;
}

std::string ReachChecks::Failure() const { return engine_->failure; }

}  // namespace quelt
