#include "transfer/zmodem_detect.h"

#include <algorithm>
#include <utility>

namespace quelt {
namespace {

constexpr std::string_view kRequestHeader =
    "**\x18"
    "B00";

// The length of the longest end of text that is a beginning of the header.
std::size_t HeaderStartAtEnd(std::string_view text) {
  for (std::size_t n = std::min(text.size(), kRequestHeader.size() - 1); n > 0; --n)
    if (kRequestHeader.starts_with(text.substr(text.size() - n))) return n;
  return 0;
}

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

}  // namespace

ZmodemScan ZmodemDetector::Scan(std::string_view bytes) {
  std::string text = std::exchange(held_, {});
  text += bytes;
  ZmodemScan scan;
  const std::size_t at = text.find(kRequestHeader);
  if (at != std::string::npos) {
    scan.before = text.substr(0, at);
    scan.started = true;
    scan.from_header = text.substr(at);
    return scan;
  }
  const std::size_t keep = HeaderStartAtEnd(text);
  held_ = text.substr(text.size() - keep);
  text.resize(text.size() - keep);
  scan.before = std::move(text);
  return scan;
}

std::string ZmodemDetector::Release() { return std::exchange(held_, {}); }

std::size_t ZmodemEndWatch::SessionPart(std::string_view bytes) {
  std::size_t taken = 0;
  while (taken < bytes.size() && step_ != Step::Ended)
    Take(static_cast<unsigned char>(bytes[taken++]));
  return taken;
}

void ZmodemEndWatch::Take(unsigned char c) {
  const unsigned char seven = c & ~kParity;
  const bool flow_control = seven == kXon || seven == kXoff;
  switch (step_) {
    case Step::Seek:
      if (seven == kPad) step_ = Step::Pad;
      return;
    case Step::Pad:
      if (!flow_control) step_ = seven == kPad ? Step::Pad : seven == kDle ? Step::Dle : Step::Seek;
      return;
    case Step::Dle:
      if (flow_control) return;
      step_ = seven == kHexHeader ? Step::Hex : Step::Seek;
      digits_ = 0;
      crc_ = 0;
      return;
    case Step::Hex:
      if (!flow_control) TakeHex(seven);
      return;
    case Step::AfterCrc:
      if (c == kCr || c == (kCr | kParity)) {
        step_ = Step::AfterCr;
      } else {
        HeaderEnded();
      }
      return;
    case Step::AfterCr:
      HeaderEnded();
      return;
    case Step::AwaitO:
      if (c == 'O') step_ = Step::AfterO;
      return;
    case Step::AfterO:
    case Step::Ended:
      step_ = Step::Ended;
      return;
  }
}

void ZmodemEndWatch::TakeHex(unsigned char c) {
  const int value = HexValue(c);
  if (value < 0) {
    step_ = Step::Seek;
    return;
  }
  byte_ = static_cast<std::uint8_t>((byte_ << 4) | value);
  if (++digits_ % 2 != 0) return;
  if (digits_ == 2) type_ = byte_;
  crc_ = WithByte(crc_, byte_);
  if (digits_ == kHexDigits) step_ = crc_ == 0 ? Step::AfterCrc : Step::Seek;
}

void ZmodemEndWatch::HeaderEnded() {
  if (type_ != kFin) {
    step_ = Step::Seek;
    return;
  }
  step_ = ours_ == Ours::Sender ? Step::Ended : Step::AwaitO;
}

}  // namespace quelt
