/*
 * Polls both streams and compares libssh's byte count before and after, to choose between waking
 * at once and waiting.
 */
#include "platform/posix/ssh_wake.h"

namespace quelt {

Wake SshWake(SshHoldings& libssh, int socket) {
  const std::uint64_t before = libssh.BytesTakenIn();
  if (libssh.Poll(false) != 0 || libssh.Poll(true) != 0) return Wake{0};
  if (libssh.BytesTakenIn() != before) return Wake{0};
  return Wake{Wake::kNoTimer, socket, libssh.OutputWaiting()};
}

}  // namespace quelt
