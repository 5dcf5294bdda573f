/*
 * Copies texts into heap blocks that are never resized, so the views handed out stay valid as more
 * are kept.
 */
#include "today/text_pool.h"

#include <algorithm>

namespace quelt {

std::string_view TextPool::Keep(std::string_view text) {
  if (text.empty()) return {};
  // Texts over a quarter block stand alone, so a block left for a new one wastes under a quarter.
  if (text.size() > kBlock / 4) {
    large_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
    std::copy(text.begin(), text.end(), large_.back().get());
    return {large_.back().get(), text.size()};
  }
  if (kBlock - used_ < text.size()) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), at);
  used_ += text.size();
  return {at, text.size()};
}

}  // namespace quelt
