#pragma once
// Whether many boards still answer, checked at once: name lookups through c-ares and
// connections made without blocking, all waited on through one descriptor (an epoll set), so
// that a screen's own wait can take it. A bounded number of checks run at a time, each within
// its time; nothing is tried twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wake.h"

namespace quelt {

enum class ReachMethod {
  Telnet,  // answered once the board sends its first bytes
  Ssh,     // answered once the board sends its version line
  Raw,     // answered once the connection is taken
};

enum class ReachResult { Answered, Refused, NoAnswer, UnknownHost, Unreachable };

struct ReachTarget {
  std::string host;
  std::uint16_t port = 23;
  ReachMethod method = ReachMethod::Telnet;
};

struct ReachOutcome {
  ReachResult result = ReachResult::NoAnswer;
  long milliseconds = 0;
  std::string first_bytes;  // what the board sent first, telnet commands taken out
};

struct ReachLimits {
  int concurrency = 64;
  double timeout_seconds = 5;
  // "host:port,..." of the name servers to ask; empty: the system's own.
  std::string name_servers;
  // Whether /etc/hosts is read before the name servers are asked.
  bool hosts_file = true;
};

class ReachChecks {
 public:
  // Fails (Failure() says why) only when the resolver or the epoll set cannot be had.
  ReachChecks(std::vector<ReachTarget> targets, const ReachLimits& limits);
  ~ReachChecks();
  ReachChecks(const ReachChecks&) = delete;
  ReachChecks& operator=(const ReachChecks&) = delete;

  // Takes what is ready without waiting, ends the checks whose time is up and starts new ones.
  void Advance();
  // The epoll set and the nearest time limit; none once every check is over.
  Wake NextWake() const;
  // Blocks until NextWake has news, for a caller without a screen.
  void WaitForNews() const;
  bool Done() const;
  std::size_t FinishedCount() const;
  // By the targets' order; none for a check not over (yet, or stopped).
  const std::vector<std::optional<ReachOutcome>>& Outcomes() const;
  std::string Failure() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace quelt
