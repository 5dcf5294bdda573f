#pragma once
// Reading and writing a non-blocking line of the dialer (a serial device or a socket) without
// letting a flood or a stuck peer hold the program.
#include <string>
#include <string_view>

namespace quelt {

struct LineRead {
  std::string bytes;   // everything that has arrived, up to a limit per read
  bool ended = false;  // the far end closed, or the line failed; not so for "nothing now"
};

enum class LineKind { Device, Socket };  // a socket is written without raising SIGPIPE

LineRead ReadAvailable(int fd);
// False when the line failed or took nothing for a while.
bool WriteAll(int fd, std::string_view bytes, LineKind kind);

}  // namespace quelt
