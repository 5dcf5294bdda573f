#include "transfer/zmodem_detect.h"

#include <algorithm>
#include <utility>

namespace quelt {
namespace {

constexpr unsigned char kPad = '*';
constexpr unsigned char kDle = 0x18;
constexpr unsigned char kHexHeader = 'B';
constexpr unsigned char kCr = 0x0d;
constexpr unsigned char kParity = 0x80;
constexpr unsigned char kXon = 0x11;
constexpr unsigned char kXoff = 0x13;
constexpr std::uint8_t kFin = 8;
constexpr int kHexDigits = 14;  // type, four bytes of position, CRC-16

std::uint16_t WithByte(std::uint16_t crc, std::uint8_t byte) {
  crc ^= static_cast<std::uint16_t>(byte << 8);
  for (int bit = 0; bit < 8; ++bit)
    crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
  return crc;
}

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr std::string_view kHexStart =
    "**\x18"
    "B";
constexpr std::string_view kRequestHeader =
    "**\x18"
    "B00";
constexpr unsigned char kEot = 0x04;

// The length of the longest end of text that is a beginning of a hex header.
std::size_t HeaderStartAtEnd(std::string_view text) {
  for (std::size_t n = std::min(text.size(), kHexStart.size() - 1); n > 0; --n)
    if (kHexStart.starts_with(text.substr(text.size() - n))) return n;
  return 0;
}

bool IsXon(char c) { return (static_cast<unsigned char>(c) & ~kParity) == kXon; }

enum class Seen { Header, Part, No };

// Is text, which starts "**" ZDLE "B", a whole hex header with its CR and LF (parity on them
// or not), the start of one, or none? The length of a whole one.
Seen HexHeaderAt(std::string_view text, std::size_t& length) {
  std::size_t at = kHexStart.size();
  for (; at < kHexStart.size() + kHexDigits; ++at) {
    if (at >= text.size()) return Seen::Part;
    if (HexValue(static_cast<unsigned char>(text[at])) < 0) return Seen::No;
  }
  for (const unsigned char end : {kCr, static_cast<unsigned char>('\n')}) {
    if (at >= text.size()) return Seen::Part;
    if ((static_cast<unsigned char>(text[at]) & ~kParity) != end) return Seen::No;
    ++at;
  }
  length = at;
  return Seen::Header;
}

}  // namespace

// The board's own text is drawn; a ZMODEM request starts a download; any other hex header (a
// receiver's ZRINIT while the board waits for an upload) and the XON after it are transfer
// bytes, as is an arrival of nothing but EOT (an XMODEM sender trying its end again).
ZmodemScan ZmodemDetector::Scan(std::string_view bytes) {
  std::string text = std::exchange(held_, {});
  text += bytes;
  ZmodemScan scan;
  if (text.find_first_not_of(static_cast<char>(kEot)) == std::string::npos) return scan;
  std::size_t from = 0;
  if (std::exchange(after_header_, false) && IsXon(text[0])) from = 1;
  for (;;) {
    const std::size_t at = text.find(kHexStart, from);
    if (at == std::string::npos) {
      const std::size_t keep = HeaderStartAtEnd(std::string_view(text).substr(from));
      scan.before += text.substr(from, text.size() - from - keep);
      held_ = text.substr(text.size() - keep);
      return scan;
    }
    scan.before += text.substr(from, at - from);
    const std::string_view rest = std::string_view(text).substr(at);
    std::size_t length = 0;
    if (rest.starts_with(kRequestHeader)) {
      scan.started = true;
      scan.from_header = std::string(rest);
      return scan;
    }
    switch (HexHeaderAt(rest, length)) {
      case Seen::Part:
        held_ = std::string(rest);
        return scan;
      case Seen::No:
        scan.before += text[at];
        from = at + 1;
        break;
      case Seen::Header:
        from = at + length;
        if (from == text.size()) {
          after_header_ = true;
        } else if (IsXon(text[from])) {
          ++from;
        }
        break;
    }
  }
}

std::string ZmodemDetector::Release() { return std::exchange(held_, {}); }

// The session's bytes go in runs: from `from` up to the byte at hand, all the session's.
// Held bytes only follow a run that was ended for them, so they come before the next run.
EndSplit ZmodemEndWatch::Split(std::string_view bytes) {
  EndSplit split;
  if (ended_) {
    split.after = bytes;
    return split;
  }
  std::size_t from = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    const Verdict verdict = Take(static_cast<unsigned char>(c));
    if (verdict == Verdict::Session) {
      if (!held_.empty()) split.session += std::exchange(held_, {});
      continue;
    }
    split.session += bytes.substr(from, at - from);
    from = at + 1;
    switch (verdict) {
      case Verdict::Hold:
        held_ += c;
        break;
      case Verdict::EndWith:
        split.session += std::exchange(held_, {}) + c;
        split.after = bytes.substr(at + 1);
        ended_ = true;
        return split;
      case Verdict::EndBefore:
        split.after = std::exchange(held_, {}) + std::string(bytes.substr(at));
        ended_ = true;
        return split;
      default:
        break;  // dropped
    }
  }
  split.session += bytes.substr(from);
  return split;
}

std::string ZmodemEndWatch::GiveUp() {
  ended_ = true;
  return std::exchange(held_, {});
}

ZmodemEndWatch::Verdict ZmodemEndWatch::Take(unsigned char c) {
  const unsigned char seven = c & ~kParity;
  const bool flow_control = seven == kXon || seven == kXoff;
  // Before the board's ZFIN every byte is the session's; after it only "OO" or the ZFIN again.
  const Verdict part = fin_seen_ ? Verdict::Hold : Verdict::Session;
  switch (step_) {
    case Step::Seek:
      if (seven == kPad) step_ = Step::Pad;
      return Verdict::Session;
    case Step::Pad:
      if (flow_control || seven == kPad) return part;
      if (seven != kDle) return NoHeader();
      step_ = Step::Dle;
      return part;
    case Step::Dle:
      if (flow_control) return part;
      if (seven != kHexHeader) return NoHeader();
      step_ = Step::Hex;
      digits_ = 0;
      crc_ = 0;
      return part;
    case Step::Hex:
      return flow_control ? part : TakeHex(seven);
    case Step::AfterCrc:
      if (c != kCr && c != (kCr | kParity)) return HeaderEnded();
      step_ = Step::AfterCr;
      return part;
    case Step::AfterCr:
      return HeaderEnded();
    case Step::AwaitO:
      if (c == 'O') {
        step_ = Step::AfterO;
        return Verdict::Hold;
      }
      if (seven == kPad) {
        step_ = Step::Pad;
        return Verdict::Hold;
      }
      return flow_control ? Verdict::Drop : Verdict::EndBefore;
    case Step::AfterO:
      return c == 'O' ? Verdict::EndWith : Verdict::EndBefore;
  }
  return Verdict::Session;
}

ZmodemEndWatch::Verdict ZmodemEndWatch::TakeHex(unsigned char c) {
  const int value = HexValue(c);
  if (value < 0) return NoHeader();
  byte_ = static_cast<std::uint8_t>((byte_ << 4) | value);
  if (++digits_ % 2 == 0) {
    if (digits_ == 2) type_ = byte_;
    crc_ = WithByte(crc_, byte_);
    if (digits_ == kHexDigits) {
      if (crc_ != 0) return NoHeader();
      step_ = Step::AfterCrc;
    }
  }
  return fin_seen_ ? Verdict::Hold : Verdict::Session;
}

// The byte that ends a header is lrzsz's last read of it.
ZmodemEndWatch::Verdict ZmodemEndWatch::HeaderEnded() {
  if (fin_seen_) {  // the ZFIN again, the answer not heard yet
    step_ = Step::AwaitO;
    return Verdict::Session;
  }
  if (type_ != kFin) {
    step_ = Step::Seek;
    return Verdict::Session;
  }
  if (ours_ == Ours::Sender) return Verdict::EndWith;
  fin_seen_ = true;
  step_ = Step::AwaitO;
  return Verdict::Session;
}

// What looked like the start of a header was not one: before the board's ZFIN it is file data
// or noise of the session, after it the board's own words.
ZmodemEndWatch::Verdict ZmodemEndWatch::NoHeader() {
  if (fin_seen_) return Verdict::EndBefore;
  step_ = Step::Seek;
  return Verdict::Session;
}

namespace {

constexpr unsigned char kZfile = 4;
constexpr int kFlagBytes = 4;
constexpr std::size_t kLongestSentName = 4096;
constexpr int kFrameEnd = -1;  // ZDLE and one of "hijk": a data subpacket ends
constexpr int kNothing = -2;   // a byte that carries nothing (a ZDLE, XON or XOFF)

}  // namespace

std::vector<std::string> ZfileNames::Take(std::string_view bytes) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (step_ == Step::Seek) {  // file data, mostly: on to the next pad
      const std::size_t pad = bytes.find_first_of("*\xaa", at);
      if (pad == std::string_view::npos) break;
      at = pad;
    }
    TakeByte(static_cast<unsigned char>(bytes[at]), names);
  }
  return names;
}

void ZfileNames::TakeByte(unsigned char c, std::vector<std::string>& names) {
  const unsigned char seven = c & ~kParity;
  switch (step_) {
    case Step::Seek:
      if (seven == kPad) step_ = Step::Pad;
      return;
    case Step::Pad:
      step_ = seven == kPad ? Step::Pad : seven == kDle ? Step::Dle : Step::Seek;
      return;
    case Step::Dle:
      hex_ = seven == kHexHeader;
      crc_bytes_ = seven == 'C' ? 4 : 2;
      step_ = hex_ ? Step::HexType : seven == 'A' || seven == 'C' ? Step::Type : Step::Seek;
      escaped_ = false;
      hex_type_.clear();
      return;
    case Step::HexType:
      hex_type_ += static_cast<char>(seven);
      if (hex_type_.size() < 2) return;
      // Twelve more digits, CR and LF; the subpacket after it is binary.
      header_left_ = hex_type_ == "04" ? kHexDigits - 2 + 2 : 0;
      step_ = header_left_ > 0 ? Step::Header : Step::Seek;
      return;
    default:
      break;
  }
  if (step_ == Step::Header && hex_) {
    if (--header_left_ == 0) {
      step_ = Step::Name;
      name_.clear();
      hex_ = false;
    }
    return;
  }
  // Binary: ZDLE escapes, XON and XOFF passed over, as lrzsz reads it.
  int decoded = c;
  if (escaped_) {
    escaped_ = false;
    if (c >= 'h' && c <= 'k') {
      decoded = kFrameEnd;
    } else if (c == 'l') {
      decoded = 0x7f;
    } else if (c == 'm') {
      decoded = 0xff;
    } else if ((c & 0x60) == 0x40) {
      decoded = c ^ 0x40;
    }
  } else if (c == kDle) {
    escaped_ = true;
    decoded = kNothing;
  } else if (seven == kXon || seven == kXoff) {
    decoded = kNothing;
  }
  if (decoded != kNothing) TakeDecoded(decoded, names);
}

void ZfileNames::TakeDecoded(int c, std::vector<std::string>& names) {
  switch (step_) {
    case Step::Type:
      step_ = c == kZfile ? Step::Header : Step::Seek;
      header_left_ = kFlagBytes + crc_bytes_;
      return;
    case Step::Header:
      if (c == kFrameEnd) {
        step_ = Step::Seek;
      } else if (--header_left_ == 0) {
        step_ = Step::Name;
        name_.clear();
      }
      return;
    case Step::Name:
      if (c == 0) {
        names.push_back(std::exchange(name_, {}));
        step_ = Step::Seek;
      } else if (c == kFrameEnd || name_.size() >= kLongestSentName) {
        step_ = Step::Seek;
      } else {
        name_ += static_cast<char>(c);
      }
      return;
    default:
      return;
  }
}

}  // namespace quelt
