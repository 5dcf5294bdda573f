/*
 * Copies small texts one behind another into the newest block and gives large ones their own
 * allocation; neither is ever resized, so views handed out earlier stay good as the pool grows.
 */
#include "core/text_pool.h"

#include <algorithm>

namespace quelt {

std::string_view TextPool::Keep(std::string_view text) { return KeepJoined({&text, 1}); }

std::string_view TextPool::KeepJoined(std::span<const std::string_view> texts) {
  std::size_t size = 0;
  for (const std::string_view text : texts) size += text.size();
  if (size == 0) return {};
  char* at = nullptr;
  // Above 65,536 bytes a text goes alone, so opening a new block abandons less than a quarter of
  // the old one.
  if (size > kBlock / 4) {
    large_.push_back(std::make_unique_for_overwrite<char[]>(size));
    at = large_.back().get();
  } else {
    if (kBlock - used_ < size) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
      used_ = 0;
    }
    at = blocks_.back().get() + used_;
    used_ += size;
  }
  char* end = at;
  for (const std::string_view text : texts) end = std::copy(text.begin(), text.end(), end);
  return {at, size};
}

std::uint16_t HeldLength(std::string_view text) {
  std::size_t length = std::min<std::size_t>(text.size(), UINT16_MAX);
  // text[length] is the first byte left out: while it is a continuation byte, the cut would split
  // a character.
  if (length < text.size())
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) --length;
  return static_cast<std::uint16_t>(length);
}

}  // namespace quelt
