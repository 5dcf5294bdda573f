/*
 * Writes a call's bytes to a new file and turns each outcome into words for the user. CaptureStamp
 * supplies the time part of the name, Start opens the file under it, Take appends to it and Stop
 * closes it. Whether a capture is on is simply whether file_ is open; name_ outlives the file so
 * that later messages can still name it.
 */
#include "call_screen/call_capture.h"

#include <cerrno>
#include <cstdio>

#include "platform/clock.h"
#include "platform/posix/error_words.h"

namespace quelt {
namespace {

// "mm-dd-yyyy" as "yyyymmdd".
std::string DateDigits(const std::string& date) {
  if (date.size() != 10) return "00000000";
  return date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2);
}

std::string TimeDigits(double seconds) {
  // The remainder keeps the hour below 24; 63901 seconds give 17, 45 and 01, so "174501".
  const long whole = static_cast<long>(seconds) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld%02ld%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

// errno of a failed write or close; a write that took nothing sets none.
int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

std::string CaptureStamp(Clock& clock) {
  const double before = clock.SecondsSinceMidnight();
  std::string date = clock.Date();
  const double after = clock.SecondsSinceMidnight();
  if (after < before) date = clock.Date();  // midnight came between: the date may be the old one
  return DateDigits(date) + "-" + TimeDigits(after);
}

std::string CaptureFileName(std::string_view stamp, int copy) {
  std::string name = "quelt-" + std::string(stamp);
  if (copy > 1) name += "-" + std::to_string(copy);
  return name + ".ans";
}

std::string CallCapture::Start(const std::filesystem::path& dir, std::string_view stamp) {
  Stop();
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    name_ = CaptureFileName(stamp, copy);
    errno = 0;
    file_ = SafeFile::OpenToWrite(dir / name_, WriteMode::CreateNew);
    if (file_.IsOpen()) return "Capturing to " + name_;
    // Only a name already taken is worth another copy number; any other error would meet the next
    // name too.
    if (errno != EEXIST) break;
  }
  return "Cannot capture: " + name_ + ": " + ErrorWords(LastError());
}

std::string CallCapture::Stop() {
  if (!On()) return {};
  errno = 0;
  if (!file_.Close()) return "Capture stopped: " + name_ + ": " + ErrorWords(LastError());
  return "Capture saved: " + name_;
}

std::optional<Failure> CallCapture::Take(std::string_view bytes) {
  if (!On() || bytes.empty()) return std::nullopt;
  errno = 0;
  if (file_.WriteAll(bytes)) return std::nullopt;
  // Read before Close, which may change errno.
  const int error = LastError();
  file_.Close();
  return Failure{name_, error, {}};
}

}  // namespace quelt
