#pragma once
// TCP connections through POSIX sockets, made without blocking the program: a numeric
// address connects at once, a host name is looked up on a helper thread of its own, which
// is left to finish alone when the connection is given up before the answer comes.
#include "platform/network.h"

namespace quelt {

class PosixNetwork final : public Network {
 public:
  std::unique_ptr<NetLink> Connect(const std::string& host, std::uint16_t port) override;
  std::unique_ptr<NetLink> ConnectSsh(const SshLogin& login) override;
};

// The socket of an open link that Connect made, for a library that does its own reads and
// writes on it; -1 for any other link. The link keeps it and closes it.
int SocketOf(NetLink& link);

}  // namespace quelt
