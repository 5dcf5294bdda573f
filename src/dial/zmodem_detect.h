#pragma once
// The start of a ZMODEM send in the board's bytes: the ZRQINIT header, "**" CAN "B00", which a
// sender puts out when the user asks for a download. Bytes that may be the first part of a
// header split between two arrivals are held back until the next arrival tells.
#include <string>
#include <string_view>

namespace quelt {

struct ZmodemScan {
  std::string before;  // the board's bytes ahead of the header (or all of them), to draw
  bool started = false;
  std::string from_header;  // the header and all that followed it, for the receiver
};

class ZmodemDetector {
 public:
  ZmodemScan Scan(std::string_view bytes);
  // The bytes held back, given up when nothing more came to complete them.
  std::string Release();
  bool Holding() const { return !held_.empty(); }

 private:
  std::string held_;
};

}  // namespace quelt
