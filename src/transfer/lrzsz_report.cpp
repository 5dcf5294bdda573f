/*
 * Turns lrzsz's error output, arriving in pieces of any size, into a running state and, at the
 * end, a reason for failure. Feed joins the pieces into lines and hands each to Line, which
 * updates the file and its byte counts or keeps the words left over. Why reads what has gathered
 * there, so it belongs after the last Feed.
 */
#include "transfer/lrzsz_report.h"

#include <charconv>
#include <csignal>
#include <span>
#include <string>

#include "core/text_helpers.h"

namespace quelt {
namespace {

constexpr std::size_t kLongestLine = 4096;  // a line longer than this is cut
constexpr std::string_view kFileStarts[] = {"Receiving: ", "Sending: "};
constexpr std::string_view kGreeting = "waiting to receive.";
constexpr std::string_view kPrograms[] = {"rz", "rb", "rx", "sz", "sb", "sx"};
constexpr std::string_view kProgressStarts[] = {"Bytes received:", "Bytes Sent:"};
constexpr std::string_view kCancelled[] = {"Cancelled", "Canceled"};  // "Sender Canceled"
// glibc's words as it aborts a program whose memory went wrong.
constexpr std::string_view kCrashes[] = {"free(): ",
                                         "double free",
                                         "malloc(): ",
                                         "realloc(): ",
                                         "corrupted ",
                                         "munmap_chunk(): ",
                                         "malloc_consolidate(): ",
                                         "*** stack smashing"};

bool HasAny(std::string_view line, std::span<const std::string_view> words) {
  for (std::string_view word : words)
    if (line.find(word) != std::string_view::npos) return true;
  return false;
}

// Leaves `at` just past the digits, where the caller looks for the slash. With no digits, or a
// number too big for 64 bits, the result is 0.
std::uint64_t NumberAt(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  at = static_cast<std::size_t>(end - text.data());
  return error == std::errc() ? value : 0;
}

}  // namespace

// A progress line still without its line end is parsed early and again when the end comes,
// harmlessly, since its counts replace the old ones. Waiting for "BPS" keeps a number cut between
// two arrivals from being read as whole.
void LrzszReport::Feed(std::string_view errors) {
  for (char c : errors) {
    if (c == '\r' || c == '\n') {
      Line(partial_);
      partial_.clear();
    } else if (partial_.size() < kLongestLine) {
      partial_ += c;
    }
  }
  // Progress is written over itself with a CR at its start, not its end.
  for (std::string_view start : kProgressStarts)
    if (std::string_view(partial_).starts_with(start) && partial_.find('/') != std::string::npos &&
        partial_.find("BPS") != std::string::npos)
      Line(partial_);
}

void LrzszReport::Line(std::string_view line) {
  for (std::string_view start : kFileStarts) {
    if (!line.starts_with(start)) continue;
    state_.file = std::string(line.substr(start.size()));
    state_.bytes = state_.total = 0;
    ++state_.files_started;
    return;
  }
  for (std::string_view start : kProgressStarts) {
    if (!line.starts_with(start)) continue;
    std::size_t at = start.size();
    state_.bytes = NumberAt(line, at);
    // "Bytes received: 1024/4096" gives bytes 1024, stops at the slash, then gives total 4096.
    if (at < line.size() && line[at] == '/') state_.total = NumberAt(line, ++at);
    return;
  }
  // The receiver's greeting has no line end of its own.
  if (const std::size_t greeting = line.find(kGreeting); greeting != std::string_view::npos)
    line.remove_prefix(greeting + kGreeting.size());
  // "rz:\tSecurity Violation" says why; "rz: caught signal -1; exiting" that follows it does not.
  for (std::string_view program : kPrograms) {
    if (line.starts_with(program) && line.substr(program.size()).starts_with(":")) {
      line.remove_prefix(program.size() + 1);
      break;
    }
  }
  // With nothing but tabs the search gives npos, so replace empties the string and the next test
  // drops it.
  const std::string words = Trim(std::string(line).replace(0, line.find_first_not_of('\t'), ""));
  if (words.empty() || words == "Transfer complete" || words == "Skipped") return;
  if (words.starts_with("caught signal") && !state_.last_words.empty()) return;
  // Both flags stay set once raised, so a later line that replaces last_words does not lose the
  // cause.
  if (HasAny(words, kCancelled)) state_.board_cancelled = true;
  if (HasAny(words, kCrashes)) state_.crashed = true;
  state_.last_words = words;
}

// The first cause that holds wins: a full disk hides a cancel, and a cancel hides a crash. 128
// plus the signal number is how a shell reports a death by signal.
std::string LrzszReport::Why(int status, bool disk_full) const {
  std::string what;
  if (disk_full) {
    what = "the disk is full";
  } else if (state_.board_cancelled) {
    what = "the board cancelled";
  } else if (state_.crashed || status == 128 + SIGSEGV || status == 128 + SIGABRT) {
    what = "lrzsz broke down";
  }
  if (state_.last_words.empty())
    return what.empty() ? "lrzsz ended with status " + std::to_string(status) : what;
  return what.empty() ? state_.last_words : what + "; lrzsz said: " + state_.last_words;
}

}  // namespace quelt
