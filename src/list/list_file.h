#pragma once
// A text file read strictly forward, one line at a time, in constant memory: lines end in
// CR LF or LF, and a line longer than kMaxLineLength keeps its first kMaxLineLength bytes
// (the rest of it is skipped), so a file that is not a list cannot make a line grow unbounded.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/safe_file.h"

namespace quelt {

class LineReader {
 public:
  static constexpr std::size_t kMaxLineLength = std::size_t{64} * 1024;

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  int Fd() const { return file_.Fd(); }  // -1 when closed
  bool AtEnd();                          // true when no further line can be read
  // The next line, without its line end, as a view into the read buffers; nothing at the end
  // of the file. A line stays valid while the one after it is read: the view holds until the
  // second call of NextLine, ReadLine or AtEnd after it.
  std::optional<std::string_view> NextLine();
  bool ReadLine(std::string& line);  // a copy of NextLine; false at the end of the file
  // Called for every buffer of an over-long line skipped, so that keys and signals are served
  // while a file without line ends is read through (it may end the program by throwing).
  void ServeWhileSkipping(std::function<void()> serve) { serve_while_skipping_ = std::move(serve); }

 private:
  // The unread bytes to the front of a buffer that does not hold the last line given out,
  // and more read behind them; false at the end of the file.
  bool Refill();
  void SkipLongRest();  // the part of an over-long line beyond kMaxLineLength
  std::string_view CutLine();
  std::optional<std::string_view> NextLineSearched();  // NextLine when the window holds no end
  char* Data() { return buffers_[current_].data(); }

  SafeFile file_;
  std::vector<char> buffers_[2];
  int current_ = 0;    // the buffer being read
  int last_line_ = 0;  // the buffer of the last line given out
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = true;
  bool skipping_ = false;  // the last line was cut short: its rest comes before the next
  std::function<void()> serve_while_skipping_;
};

}  // namespace quelt
