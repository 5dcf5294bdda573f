// Feeds arbitrary tag-file text through the making of fondir's input: the header comes first,
// every line ends in CR LF, and no line holds a line end of its own.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/fondir_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view tag_file(reinterpret_cast<const char*>(data), size);
  const std::string out = quelt::FondirInputText(tag_file);
  if (out.compare(0, quelt::kFondirHeader.size(), quelt::kFondirHeader) != 0) std::abort();
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) std::abort();
  for (std::size_t pos = 0; pos < out.size(); ++pos) {
    if (out[pos] == '\n' && (pos == 0 || out[pos - 1] != '\r')) std::abort();
  }
  return 0;
}
