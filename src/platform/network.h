#pragma once
// Outgoing TCP connections and secure shells, for the modem on the network. Nothing here
// waits: a connection is made while the program goes on, and NextWake says when there is news
// of it. A secure shell may stop on the way to ask the user (a host key, a password).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link_question.h"
#include "platform/wake.h"

namespace quelt {

enum class NetState {
  Connecting,  // the name being looked up or the connection being made
  Open,
  Refused,  // no connection came about: refused, unreachable, or a name that is no host
  Closed,   // the peer closed an open connection, or it broke
};

class NetLink : public AsksUser {
 public:
  virtual ~NetLink() = default;                    // closes the connection
  virtual NetState State() = 0;                    // advances a connection under way
  virtual std::string Read() = 0;                  // everything that has arrived, "" when nothing
  virtual bool Write(std::string_view bytes) = 0;  // false once the connection is gone
  // What to wait on for State or Read to have news: none once the connection is over, or
  // while a question waits for the user.
  virtual Wake NextWake() = 0;
  // Why the connection was refused or broke, in words for the user; "" when there is nothing
  // to add to the fact.
  virtual std::string Failure() { return {}; }
  // Whether the link is at work of the program's own (reading known_hosts): that time is not
  // the board's to answer in.
  virtual bool WorkingLocally() { return false; }
};

// A secure shell to a board: a PTY of type "ansi", 80 x 25, and a shell.
struct SshLogin {
  std::string host;
  std::uint16_t port = 22;
  std::string user;  // empty: the user's own login name
};

class Network {
 public:
  virtual ~Network() = default;
  virtual std::unique_ptr<NetLink> Connect(const std::string& host, std::uint16_t port) = 0;
  virtual std::unique_ptr<NetLink> ConnectSsh(const SshLogin& login) = 0;
};

}  // namespace quelt
