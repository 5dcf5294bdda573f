#pragma once
// Text that must not outlive its use, a password: it lives in one fixed buffer, so no copy is
// left behind in freed memory, and the buffer is wiped when the text goes.
#include <array>
#include <cstddef>
#include <string_view>

namespace quelt {

class SecretText {
 public:
  static constexpr std::size_t kCapacity = 255;

  SecretText() = default;
  explicit SecretText(std::string_view text);
  ~SecretText() { Wipe(); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  bool Append(std::string_view bytes);  // false, and nothing added, when it would not fit
  void DropLastCharacter();             // a whole UTF-8 sequence
  void Wipe();

  bool Empty() const { return size_ == 0; }
  std::string_view View() const { return {buffer_.data(), size_}; }
  const char* CString() const { return buffer_.data(); }  // ends in NUL

 private:
  std::array<char, kCapacity + 1> buffer_{};
  std::size_t size_ = 0;
};

}  // namespace quelt
