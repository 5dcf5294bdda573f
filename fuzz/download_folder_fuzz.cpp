// Feeds arbitrary names, as a board's sender writes them, to the download name rules. A name
// kept is a file's own name: never empty, ".", "..", never a "/" or "\" (no path), never a
// control character; and the free name found for it in a folder that has it is another name
// the folder does not have, in that folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_work_dir.h"
#include "transfer/download_folder.h"

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool IsOwnName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || IsControl(c)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sent(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> kept = quelt::KeptName(sent);
  if (!kept) return 0;
  if (kept->size() > 250) return 0;  // no file of the name can be made to take it
  if (!IsOwnName(*kept)) std::abort();
  const std::filesystem::path folder = quelt::fuzz::WorkDir();
  std::ofstream(folder / *kept).put('x');
  const std::string free = quelt::FreeName(folder, *kept);
  std::error_code ignored;
  std::filesystem::remove(folder / *kept, ignored);
  if (free.empty()) return 0;  // every numbered name taken
  if (free == *kept || !IsOwnName(free) || free.size() > 255 ||
      std::filesystem::exists(folder / free))
    std::abort();
  return 0;
}
