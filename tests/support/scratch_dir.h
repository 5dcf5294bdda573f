#pragma once
// A fresh temporary directory per test, removed afterwards, with small file helpers.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelt::test {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;  // "" when missing
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// Lines joined with CR LF, each line ended: Crlf({"a", "b"}) is "a\r\nb\r\n".
std::string Crlf(std::initializer_list<std::string_view> lines);
// The other way: the lines of text, each ended CR LF; bytes after the last CR LF are no line.
std::vector<std::string> CrlfLines(std::string_view text);

}  // namespace quelt::test
