#pragma once
// Reading and writing a non-blocking line of the dialer (a serial device or a socket) without
// letting a flood or a stuck peer hold the program.
#include <string>
#include <string_view>

#include "platform/serial.h"

namespace quelt {

struct LineRead {
  std::string bytes;   // everything that has arrived, up to a limit per read
  bool ended = false;  // the far end closed, or the line failed; not so for "nothing now"
};

enum class LineKind { Device, Socket };  // a socket is written without raising SIGPIPE

LineRead ReadAvailable(int fd);
// False when the line failed or took nothing for a while.
bool WriteAll(int fd, std::string_view bytes, LineKind kind);

// A line's bytes waiting on the way out: what it takes now goes, the rest waits for room;
// only an error of the line is a failure, never a board that reads slowly.
class LineOutput {
 public:
  explicit LineOutput(LineKind kind) : kind_(kind) {}
  // Adds bytes and writes what the line takes; false once the line failed.
  bool Send(int fd, std::string_view bytes);
  bool Flush(int fd) { return Send(fd, {}); }
  std::size_t Waiting() const { return waiting_.size(); }
  void Drop() { waiting_.clear(); }

 private:
  LineKind kind_;
  std::string waiting_;
};

// Bytes a TCP socket has been given but not yet sent; it wakes a writer once fewer than
// kLineRoom are (SetRoomMark).
std::size_t SocketNotSent(int fd);
void SetRoomMark(int fd);

}  // namespace quelt
