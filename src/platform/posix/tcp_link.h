#pragma once
// TCP connections through POSIX sockets, made without blocking the program: a numeric
// address connects at once, a host name is looked up on a helper thread of its own, which
// is left to finish alone when the connection is given up before the answer comes.
#include "platform/network.h"

namespace quelt {

class PosixNetwork final : public Network {
 public:
  std::unique_ptr<NetLink> Connect(const std::string& host, std::uint16_t port) override;
};

}  // namespace quelt
