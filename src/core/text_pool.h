#pragma once
// Texts kept for the length of a run in large blocks, so that many short ones (the names and
// addresses of a directory of 100,000 boards) cost their bytes and not an allocation each.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quelt {

class TextPool {
 public:
  // A copy of text that lives as long as the pool (moving the pool keeps it where it is).
  std::string_view Keep(std::string_view text);
  // The texts joined, kept as one.
  std::string_view KeepJoined(std::span<const std::string_view> texts);

 private:
  static constexpr std::size_t kBlock = std::size_t{256} * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::unique_ptr<char[]>> large_;  // texts longer than a block, one each
  std::size_t used_ = kBlock;                   // in the last block
};

// How much of a text a record holds: at most 65,535 bytes, never cut inside a UTF-8 character.
std::uint16_t HeldLength(std::string_view text);

// The N texts of a record kept one after another in a pool, held as one pointer and their
// lengths (HeldLength): a record of short texts in 8 + 2N bytes.
template <std::size_t N>
class JoinedTexts {
 public:
  JoinedTexts() = default;
  JoinedTexts(TextPool& pool, const std::array<std::string_view, N>& texts) {
    std::array<std::string_view, N> held;
    for (std::size_t i = 0; i < N; ++i) {
      lengths_[i] = HeldLength(texts[i]);
      held[i] = texts[i].substr(0, lengths_[i]);
    }
    if (const std::string_view kept = pool.KeepJoined(held); !kept.empty()) data_ = kept.data();
  }
  std::string_view operator[](std::size_t i) const {
    std::size_t at = 0;
    for (std::size_t k = 0; k < i; ++k) at += lengths_[k];
    return {data_ + at, lengths_[i]};
  }

 private:
  const char* data_ = "";
  std::array<std::uint16_t, N> lengths_{};
};

}  // namespace quelt
