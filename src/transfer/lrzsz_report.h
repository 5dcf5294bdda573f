#pragma once
// What lrzsz says on its standard error while it runs with -vv, read as it comes: the file
// under way ("Receiving: NAME", "Sending: NAME"), its bytes so far of the total ("Bytes
// received: N/T", "Bytes Sent: N/T"), and the latest other line, which holds the reason
// when it fails, and whether the other end cancelled or lrzsz itself broke.
#include <cstdint>
#include <string>
#include <string_view>

namespace quelt {

struct TransferState {
  std::string file;  // as lrzsz names it, "" before the first
  std::uint64_t bytes = 0;
  std::uint64_t total = 0;  // 0 when not told
  int files_started = 0;
  std::string last_words;        // the latest line that was neither
  bool board_cancelled = false;  // lrzsz heard the other end cancel
  bool crashed = false;          // the C library's words as it ends a program that broke
};

class LrzszReport {
 public:
  void Feed(std::string_view errors);
  const TransferState& State() const { return state_; }
  // Why it failed with this exit status: what happened, where it is known, in words of ours
  // (the disk full, the other end cancelling, lrzsz broken), then lrzsz's last line.
  std::string Why(int status, bool disk_full) const;

 private:
  void Line(std::string_view line);

  std::string partial_;
  TransferState state_;
};

}  // namespace quelt
