#pragma once
// The start of a ZMODEM send in the board's bytes: the ZRQINIT header, "**" CAN "B00", which a
// sender puts out when the user asks for a download. Bytes that may be the first part of a
// header split between two arrivals are held back until the next arrival tells.
// And the end of a session, after which the board's bytes are the call's again.
#include <cstddef>
#include <cstdint>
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

// Where the board's side of a ZMODEM session ends, by lrzsz's reading of it: the board's ZFIN
// hex header (a "*", ZDLE, "B", fourteen lowercase hex digits with a good CRC, parity, XON and
// XOFF ignored, then one byte more, two when it is a CR); to a receiver of ours the board then
// says "OO", and it reads the first "O" and one byte more. File data never holds a bare ZDLE,
// so no header is seen inside it. The state carries over between arrivals.
class ZmodemEndWatch {
 public:
  enum class Ours { Receiver, Sender };
  explicit ZmodemEndWatch(Ours ours) : ours_(ours) {}
  // How many of these bytes are still the session's: all of them until its end.
  std::size_t SessionPart(std::string_view bytes);

 private:
  enum class Step { Seek, Pad, Dle, Hex, AfterCrc, AfterCr, AwaitO, AfterO, Ended };
  void Take(unsigned char c);
  void TakeHex(unsigned char c);
  void HeaderEnded();

  Ours ours_;
  Step step_ = Step::Seek;
  int digits_ = 0;  // of the hex header read so far
  std::uint8_t byte_ = 0;
  std::uint8_t type_ = 0;
  std::uint16_t crc_ = 0;
};

}  // namespace quelt
