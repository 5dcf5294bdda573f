#pragma once
// A capture of a call: the board's bytes as they arrive, into a new file named from the date
// and time, quelt-20261225-174501.ans. A name that exists in any form (a file, a link) is
// never opened; the next copy's name is taken instead (quelt-20261225-174501-2.ans).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace quelt {

class Clock;

// The date and time of the clock as the capture names write them: "20261225-174501".
std::string CaptureStamp(Clock& clock);
// The file name of a capture's copy, from 1: copy 1 has no number.
std::string CaptureFileName(std::string_view stamp, int copy);

class CallCapture {
 public:
  static constexpr int kMostCopies = 99;  // of one second's name

  bool On() const { return file_.IsOpen(); }
  const std::string& FileName() const { return name_; }

  // Each answers the words that tell the user what happened.
  std::string Start(const std::filesystem::path& dir, std::string_view stamp);
  std::string Stop();
  // The board's bytes, written at once. A write that fails stops the capture and answers why.
  std::optional<Failure> Take(std::string_view bytes);

 private:
  SafeFile file_;
  std::string name_;
};

}  // namespace quelt
