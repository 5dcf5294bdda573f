#pragma once
// When a secure shell has news. libssh takes in what its socket holds only when one stream is
// asked about while its own buffer is empty, and files what it took under whichever stream it
// is for: a look at the second stream can fill the first, and the socket is drained by then.
#include <cstdint>

#include "platform/wake.h"

namespace quelt {

// What libssh is asked, none of it blocking.
class SshHoldings {
 public:
  virtual ~SshHoldings() = default;
  // The bytes buffered for the stream (ssh_channel_poll): 0 none, negative at its end or on an
  // error; with none buffered it first takes in what the socket has.
  virtual int Poll(bool is_stderr) = 0;
  virtual std::uint64_t BytesTakenIn() = 0;  // read from the socket so far
  virtual bool OutputWaiting() = 0;          // bytes libssh could not write yet
};

// Due at once while a stream holds data or is at its end, or when the look took bytes in
// (they may be filed under a stream already looked at); else once the socket has more, or can
// take what waits to be written.
Wake SshWake(SshHoldings& libssh, int socket);

}  // namespace quelt
