#include "list/list_file.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/safe_file.h"

namespace quelt {
namespace {

// Each buffer holds a line of the longest kept length, so the line after one at the end of a
// buffer is always decided in the other. No larger: a read into memory the allocator maps
// on its own (from 128 KiB on) costs the kernel's copy about three times as much.
constexpr std::size_t kBufferSize = LineReader::kMaxLineLength;

std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::filesystem::path& path) {
  Close();
  // A directory opens but reads nothing, and a pipe would block the open: neither is a file.
  SafeFile opened = SafeFile::OpenToRead(path);
  if (!opened.IsOpen()) return false;
  file_ = ::fdopen(opened.Fd(), "rb");
  if (file_ == nullptr) return false;
  opened.Release();
  // Reads go straight into the buffers below, without a second one in between.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  for (auto& buffer : buffers_) buffer.resize(kBufferSize);
  current_ = last_line_ = 0;
  pos_ = end_ = 0;
  eof_ = skipping_ = false;
  return true;
}

void LineReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  pos_ = end_ = 0;
  eof_ = true;
  skipping_ = false;
}

bool LineReader::Refill() {
  if (eof_ || file_ == nullptr) return false;
  const int into = current_ == last_line_ ? 1 - current_ : current_;
  std::memmove(buffers_[into].data(), Data() + pos_, end_ - pos_);
  current_ = into;
  end_ -= pos_;
  pos_ = 0;
  const std::size_t got = std::fread(Data() + end_, 1, kBufferSize - end_, file_);
  end_ += got;
  if (got == 0) eof_ = true;
  return got > 0;
}

void LineReader::SkipLongRest() {
  while (skipping_) {
    const char* start = Data() + pos_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
    if (nl != nullptr) {
      pos_ += static_cast<std::size_t>(nl - start) + 1;
      skipping_ = false;
    } else {
      pos_ = end_;
      if (serve_while_skipping_) serve_while_skipping_();
      if (!Refill()) skipping_ = false;
    }
  }
}

bool LineReader::AtEnd() {
  if (file_ == nullptr) return true;
  SkipLongRest();
  return pos_ >= end_ && !Refill();
}

std::optional<std::string_view> LineReader::NextLine() {
  if (AtEnd()) return std::nullopt;
  const std::string_view line = CutLine();
  last_line_ = current_;
  return WithoutCr(line);
}

// The next line as it stands in the buffer, cut at kMaxLineLength; there is one.
std::string_view LineReader::CutLine() {
  for (;;) {
    const char* start = Data() + pos_;
    const std::size_t held = end_ - pos_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', held));
    if (nl != nullptr) {
      const auto length = static_cast<std::size_t>(nl - start);
      pos_ += length + 1;
      return {start, std::min(length, kMaxLineLength)};
    }
    if (held >= kMaxLineLength) {
      pos_ += kMaxLineLength;
      skipping_ = true;
      return {start, kMaxLineLength};
    }
    if (!Refill()) {  // the last line, without a line end
      const std::string_view rest(Data() + pos_, end_ - pos_);
      pos_ = end_;
      return rest;
    }
  }
}

bool LineReader::ReadLine(std::string& line) {
  const std::optional<std::string_view> next = NextLine();
  if (!next) {
    line.clear();
    return false;
  }
  line.assign(*next);
  return true;
}

}  // namespace quelt
