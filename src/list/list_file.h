#pragma once
// A text file read strictly forward, one line at a time, in constant memory: lines end in
// CR LF or LF, and a line longer than kMaxLineLength keeps its first kMaxLineLength bytes
// (the rest of it is skipped), so a file that is not a list cannot make a line grow unbounded.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quelt {

class LineReader {
 public:
  static constexpr std::size_t kMaxLineLength = 64 * 1024;

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  bool AtEnd();                      // true when no further line can be read
  bool ReadLine(std::string& line);  // false at the end of the file

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

}  // namespace quelt
