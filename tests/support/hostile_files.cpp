/*
 * Puts one chosen kind of obstacle under a file name in a scratch directory, and names the kinds
 * for test output.
 */
#include "support/hostile_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace quelt::test {

// Nothing is cleared first, so the name should be unused; Missing relies on that too.
// LinkToOutside does not create "victim", which is left to the caller.
void Plant(const ScratchDir& dir, std::string_view name, Hostile what) {
  const fs::path target = dir / name;
  switch (what) {
    case Hostile::Missing:
      return;
    case Hostile::Regular:
      return dir.Write(name, "old\n");
    case Hostile::Directory:
      fs::create_directory(target);
      return;
    case Hostile::Fifo:
      if (::mkfifo(target.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
      return;
    case Hostile::LinkToOutside:
      return fs::create_symlink(dir / "victim", target);
    case Hostile::DanglingLink:
      return fs::create_symlink(dir / "nowhere", target);
    case Hostile::LinkToZero:
      return fs::create_symlink("/dev/zero", target);
    case Hostile::Sparse:
      dir.Write(name, "");
      // Growing the file this way writes no data. The ull keeps 8 << 30 from overflowing an int.
      fs::resize_file(target, 8ull << 30);
      return;
  }
}

std::string HostileName(Hostile what) {
  // Indexed by the enum's value, so the order must follow Hostile exactly.
  static const char* const kNames[] = {"Missing",       "Regular",      "Directory",  "Fifo",
                                       "LinkToOutside", "DanglingLink", "LinkToZero", "Sparse"};
  return kNames[static_cast<int>(what)];
}

std::string FileCaseName(std::string file, Hostile what) {
  // gtest names may not contain dots.
  std::replace(file.begin(), file.end(), '.', '_');
  return file + "_" + HostileName(what);
}

}  // namespace quelt::test
