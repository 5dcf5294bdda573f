#pragma once
// What lrzsz says on its standard error while it runs with -vv, read as it comes: the file
// under way ("Receiving: NAME", "Sending: NAME"), its bytes so far of the total ("Bytes
// received: N/T", "Bytes Sent: N/T"), and the latest other line, which holds the reason
// when it fails.
#include <cstdint>
#include <string>
#include <string_view>

namespace quelt {

struct TransferState {
  std::string file;  // as lrzsz names it, "" before the first
  std::uint64_t bytes = 0;
  std::uint64_t total = 0;  // 0 when not told
  int files_started = 0;
  std::string last_words;  // the latest line that was neither
};

class LrzszReport {
 public:
  void Feed(std::string_view errors);
  const TransferState& State() const { return state_; }

 private:
  void Line(std::string_view line);

  std::string partial_;
  TransferState state_;
};

}  // namespace quelt
