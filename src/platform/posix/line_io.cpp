/*
 * Moves bytes over descriptors expected to be non-blocking, calling again when a signal interrupts
 * a read or write. ReadAvailable takes what is there and returns. WriteAll stays, polling for
 * room, until the bytes are gone or the line stalls, while LineOutput keeps what did not fit and
 * returns, so its owner must call Flush or Send again once the line has room.
 */
#include "platform/posix/line_io.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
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
      // Zero is the far end's close, while EAGAIN only means the line is empty for now. Bytes read
      // before the end are still returned beside ended.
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
      // The limit is for one stall, not the whole write: progress starts it afresh.
      if (::poll(&waiting, 1, kWriteWaitMs) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool LineOutput::Send(int fd, std::string_view bytes) {
  // New bytes go out only behind those already waiting.
  if (!waiting_.empty()) {
    waiting_ += bytes;
    // From here bytes is a view into waiting_, which must stay unchanged until the loop is over.
    bytes = waiting_;
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = WriteSome(fd, bytes.substr(sent), kind_);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      return false;
    }
  }
  // With 10 bytes waiting, 5 added and 12 sent, the erase leaves 3; with none waiting, only the
  // caller's unsent tail is copied.
  if (waiting_.empty()) {
    waiting_ = bytes.substr(sent);
  } else {
    waiting_.erase(0, sent);
  }
  return true;
}

std::size_t SocketNotSent(int fd) {
  int bytes = 0;
  if (fd < 0 || ::ioctl(fd, SIOCOUTQNSD, &bytes) != 0 || bytes < 0) return 0;
  return static_cast<std::size_t>(bytes);
}

void SetRoomMark(int fd) {
  const int mark = static_cast<int>(kLineRoom);
  ::setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &mark, sizeof mark);
}

}  // namespace quelt
