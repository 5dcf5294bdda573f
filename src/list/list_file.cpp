#include "list/list_file.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/safe_file.h"

namespace quelt {
namespace {

// Small enough to come from the allocator's pooled sizes: a list is opened on every pass.
constexpr std::size_t kBufferSize = 64 * 1024;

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
  buffer_.resize(kBufferSize);
  pos_ = end_ = 0;
  eof_ = false;
  return true;
}

void LineReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  pos_ = end_ = 0;
  eof_ = true;
}

bool LineReader::Fill() {
  if (eof_ || file_ == nullptr) return false;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  pos_ = 0;
  if (end_ == 0) eof_ = true;
  return end_ > 0;
}

bool LineReader::AtEnd() {
  if (file_ == nullptr) return true;
  if (pos_ < end_) return false;
  return !Fill();
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  for (;;) {
    if (pos_ >= end_ && !Fill()) break;
    const char* start = buffer_.data() + pos_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
    const std::size_t take = nl ? static_cast<std::size_t>(nl - start) : end_ - pos_;
    const std::size_t room = kMaxLineLength - std::min(line.size(), kMaxLineLength);
    line.append(start, std::min(take, room));
    pos_ += take;
    if (nl) {
      ++pos_;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace quelt
