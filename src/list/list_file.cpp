#include "list/list_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelt {
namespace {

// Each buffer holds a line of the longest kept length, so the line after one at the end of a
// buffer is always decided in the other. No larger: buffers of twice the size, which the
// allocator maps on their own, make a pass over a large list only about 1% faster.
constexpr std::size_t kBufferSize = LineReader::kMaxLineLength;

// A list line is shorter than this: its end is looked for in one window of bytes, compared
// all at once, so that lines of any mix of lengths cost the same and no guess of one.
constexpr std::size_t kWindow = 128;

std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

#if defined(__SSE2__)
// Bit i is set when at[i] is a line end, for 64 bytes.
std::uint64_t LineEndsIn(const char* at) {
  const __m128i nl = _mm_set1_epi8('\n');
  std::uint64_t ends = 0;
  for (std::size_t i = 0; i < 64; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, nl)));
    ends |= std::uint64_t{found} << i;
  }
  return ends;
}

// The offset of the first line end in the kWindow bytes from at, or kWindow when none.
std::size_t LineEndInWindow(const char* at) {
  const std::uint64_t first = LineEndsIn(at);
  const std::uint64_t second = LineEndsIn(at + 64);
  if ((first | second) == 0) return kWindow;
  // Chosen without a branch: the half that holds the end depends on the line's length.
  const std::uint64_t in_second = -std::uint64_t{first == 0};  // all ones, or none
  const std::uint64_t half = first | (second & in_second);
  return (in_second & 64) + static_cast<std::size_t>(__builtin_ctzll(half));
}
#else
// Where the bytes cannot be compared sixteen at once, the C library's search does it.
std::size_t LineEndInWindow(const char* at) {
  const auto* nl = static_cast<const char*>(std::memchr(at, '\n', kWindow));
  return nl != nullptr ? static_cast<std::size_t>(nl - at) : kWindow;
}
#endif

}  // namespace

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::filesystem::path& path) {
  Close();
  // A directory opens but reads nothing, and a pipe would block the open: neither is a file.
  file_ = SafeFile::OpenToRead(path);
  if (!file_.IsOpen()) return false;
  for (auto& buffer : buffers_) buffer.resize(kBufferSize);
  current_ = last_line_ = 0;
  pos_ = end_ = 0;
  eof_ = skipping_ = false;
  return true;
}

void LineReader::Close() {
  file_.Close();
  pos_ = end_ = 0;
  eof_ = true;
  skipping_ = false;
}

bool LineReader::Refill() {
  if (eof_ || !file_.IsOpen()) return false;
  const int into = current_ == last_line_ ? 1 - current_ : current_;
  std::memmove(buffers_[into].data(), Data() + pos_, end_ - pos_);
  current_ = into;
  end_ -= pos_;
  pos_ = 0;
  ssize_t got = 0;
  do {
    got = ::read(file_.Fd(), Data() + end_, kBufferSize - end_);
  } while (got < 0 && errno == EINTR);
  // A read that fails ends the file, as its end does.
  if (got <= 0) {
    eof_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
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
  if (!file_.IsOpen()) return true;
  SkipLongRest();
  return pos_ >= end_ && !Refill();
}

std::optional<std::string_view> LineReader::NextLine() {
  if (!skipping_ && end_ - pos_ >= kWindow) {
    const char* start = Data() + pos_;
    const std::size_t length = LineEndInWindow(start);
    if (length < kWindow) {
      pos_ += length + 1;
      last_line_ = current_;
      return WithoutCr({start, length});
    }
  }
  return NextLineSearched();
}

// Out of line, so that the usual line saves none of the registers this one needs.
[[gnu::noinline]] std::optional<std::string_view> LineReader::NextLineSearched() {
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
