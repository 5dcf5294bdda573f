// Feeds arbitrary bytes to the reader of lrzsz's standard error, in arrivals where the first
// byte says. The file name it takes from the board's words is one line: never a line end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "transfer/lrzsz_report.h"

namespace {

bool OneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view errors(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t piece = 1 + data[0] % 64;
  quelt::LrzszReport report;
  while (!errors.empty()) {
    report.Feed(errors.substr(0, piece));
    errors.remove_prefix(std::min(piece, errors.size()));
    const quelt::TransferState& state = report.State();
    if (!OneLine(state.file) || !OneLine(state.last_words)) std::abort();
    if (state.files_started < 0) std::abort();
  }
  return 0;
}
