#pragma once
// Texts kept for the length of a run in large blocks, so that many short ones (the names and
// addresses of a directory of 100,000 boards) cost their bytes and not an allocation each.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace quelt {

class TextPool {
 public:
  // A copy of text that lives as long as the pool (moving the pool keeps it where it is).
  std::string_view Keep(std::string_view text);
  // The texts joined, kept as one: a record keeps one pointer and the lengths of its texts.
  std::string_view KeepJoined(std::initializer_list<std::string_view> texts);
  std::size_t BytesHeld() const { return blocks_.size() * kBlock; }

 private:
  static constexpr std::size_t kBlock = std::size_t{256} * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::unique_ptr<char[]>> large_;  // texts longer than a block, one each
  std::size_t used_ = kBlock;                   // in the last block
};

}  // namespace quelt
