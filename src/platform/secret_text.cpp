#include "platform/secret_text.h"

#include <string.h>

namespace quelt {

SecretText::SecretText(std::string_view text) { Append(text.substr(0, kCapacity)); }

bool SecretText::Append(std::string_view bytes) {
  if (bytes.size() > kCapacity - size_) return false;
  bytes.copy(buffer_.data() + size_, bytes.size());
  size_ += bytes.size();
  buffer_[size_] = '\0';
  return true;
}

void SecretText::DropLastCharacter() {
  while (size_ > 0) {
    const auto byte = static_cast<unsigned char>(buffer_[--size_]);
    buffer_[size_] = '\0';
    if ((byte & 0xC0) != 0x80) return;  // not a continuation byte: the sequence is gone
  }
}

// explicit_bzero, unlike a plain fill, is not dropped as a store nobody reads.
void SecretText::Wipe() {
  explicit_bzero(buffer_.data(), buffer_.size());
  size_ = 0;
}

}  // namespace quelt
