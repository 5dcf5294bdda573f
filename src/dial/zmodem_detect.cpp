/*
 * Finds the request header in bytes that arrive in pieces: each scan puts the tail held from the
 * last one before the new bytes and, finding no header, holds back the longest end that could
 * still begin one.
 */
#include "dial/zmodem_detect.h"

#include <algorithm>
#include <utility>

namespace quelt {
namespace {

constexpr std::string_view kRequestHeader =
    "**\x18"
    "B00";

// The length of the longest end of text that is a beginning of the header.
std::size_t HeaderStartAtEnd(std::string_view text) {
  // Starts one short of the whole header, as Scan has found no full match; "***" gives 2, so the
  // first asterisk goes on.
  for (std::size_t n = std::min(text.size(), kRequestHeader.size() - 1); n > 0; --n)
    if (kRequestHeader.starts_with(text.substr(text.size() - n))) return n;
  return 0;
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

}  // namespace quelt
