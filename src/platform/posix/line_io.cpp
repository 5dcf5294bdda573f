#include "platform/posix/line_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace quelt {
namespace {

constexpr int kWriteWaitMs = 2000;           // a line that takes nothing for this long is gone
constexpr std::size_t kReadLimit = 1 << 16;  // per read, so a flood cannot hold the program

ssize_t WriteSome(int fd, std::string_view bytes, LineKind kind) {
  if (kind == LineKind::Socket) return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return ::write(fd, bytes.data(), bytes.size());
}

}  // namespace

LineRead ReadAvailable(int fd) {
  LineRead got;
  // Read straight into the answer: a busy line (a file transfer) fills it in one call.
  got.bytes.resize(kReadLimit);
  std::size_t have = 0;
  while (have < kReadLimit) {
    const ssize_t n = ::read(fd, got.bytes.data() + have, kReadLimit - have);
    if (n > 0) {
      have += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      got.ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
  }
  got.bytes.resize(have);
  return got;
}

bool WriteAll(int fd, std::string_view bytes, LineKind kind) {
  while (!bytes.empty()) {
    const ssize_t n = WriteSome(fd, bytes, kind);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waiting{fd, POLLOUT, 0};
      if (::poll(&waiting, 1, kWriteWaitMs) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace quelt
