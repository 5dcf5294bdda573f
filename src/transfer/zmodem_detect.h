#pragma once
// The start of a ZMODEM send in the board's bytes: the ZRQINIT header, "**" CAN "B00", which a
// sender puts out when the user asks for a download; other headers of a transfer are no text.
// Bytes that may be the first part of a header split between two arrivals are held back until
// the next arrival tells.
// And the end of a session, after which the board's bytes are the call's again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  bool after_header_ = false;  // an arrival ended with a header: an XON may follow
};

// Where the board's side of a ZMODEM session ends, by lrzsz's reading of it: the board's ZFIN
// hex header (a "*", ZDLE, "B", fourteen lowercase hex digits with a good CRC, parity, XON and
// XOFF ignored, then one byte more, two when it is a CR); to a receiver of ours the board then
// says "OO". File data never holds a bare ZDLE, so no header is seen inside it. The state
// carries over between arrivals. Past a ZFIN to our receiver, what may be "OO" or the ZFIN
// again is held until the next byte tells; anything else is the board speaking as itself.
struct EndSplit {
  std::string session;  // for our program
  std::string after;    // the board's own, past the session's end
};

class ZmodemEndWatch {
 public:
  enum class Ours { Receiver, Sender };
  explicit ZmodemEndWatch(Ours ours) : ours_(ours) {}
  EndSplit Split(std::string_view bytes);
  // Nothing more of the session will come: the bytes held are the board's.
  std::string GiveUp();
  bool Ended() const { return ended_; }
  bool FinSeen() const { return fin_seen_; }  // a receiver of ours awaits "OO"

 private:
  enum class Step { Seek, Pad, Dle, Hex, AfterCrc, AfterCr, AwaitO, AfterO };
  enum class Verdict { Session, Hold, Drop, EndWith, EndBefore };
  Verdict Take(unsigned char c);
  Verdict TakeHex(unsigned char c);
  Verdict HeaderEnded();
  Verdict NoHeader();

  Ours ours_;
  Step step_ = Step::Seek;
  bool fin_seen_ = false;
  bool ended_ = false;
  std::string held_;
  int digits_ = 0;  // of the hex header read so far
  std::uint8_t byte_ = 0;
  std::uint8_t type_ = 0;
  std::uint16_t crc_ = 0;
};

// The names of the files a ZMODEM sender offers, read from its ZFILE frames (a binary or hex
// header of type 4, then a data subpacket that starts with the name and a NUL) on their way
// to our receiver, which needs the folder of a name like "area/FOO.ZIP" made before it opens
// the file. The state carries over between arrivals.
class ZfileNames {
 public:
  std::vector<std::string> Take(std::string_view bytes);

 private:
  enum class Step { Seek, Pad, Dle, Type, HexType, Header, Name };
  void TakeByte(unsigned char c, std::vector<std::string>& names);
  void TakeDecoded(int c, std::vector<std::string>& names);

  Step step_ = Step::Seek;
  bool hex_ = false;      // the header is in hex digits
  bool escaped_ = false;  // a ZDLE came: the next byte is escaped
  int header_left_ = 0;   // bytes of the header still to pass
  int crc_bytes_ = 0;
  std::string hex_type_;
  std::string name_;
};

}  // namespace quelt
