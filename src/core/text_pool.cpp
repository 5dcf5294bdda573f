#include "core/text_pool.h"

#include <algorithm>

namespace quelt {

std::string_view TextPool::Keep(std::string_view text) { return KeepJoined({text}); }

std::string_view TextPool::KeepJoined(std::initializer_list<std::string_view> texts) {
  std::size_t size = 0;
  for (const std::string_view text : texts) size += text.size();
  if (size == 0) return {};
  char* at = nullptr;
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

}  // namespace quelt
