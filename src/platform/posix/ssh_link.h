#pragma once
// Secure shells through libssh, made without blocking the program: the TCP connection is one
// of PosixNetwork's (its name looked up on a helper thread), and libssh runs on that socket in
// non-blocking mode. The host key is checked against $HOME/.ssh/known_hosts in OpenSSH's
// format, read a slice a turn; a key never seen is asked about, a changed one refuses the call.
// The login tries "none", then keyboard-interactive and a password as the server lists them,
// asking the user for each prompt; a way is left once it asks nothing or is refused 3 times.
#include <memory>

#include "platform/network.h"

namespace quelt {

// tcp is the connection under way to login's host and port; the shell takes it over.
std::unique_ptr<NetLink> MakeSshLink(std::unique_ptr<NetLink> tcp, const SshLogin& login);

}  // namespace quelt
