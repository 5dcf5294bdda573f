#pragma once
// A small tmpfs mounted over a directory, for the faults of a full or read-only disk. Only
// root can mount; elsewhere Mounted() is false and the test skips.
#include <cstddef>
#include <filesystem>

namespace quelt::test {

class MountedScratch {
 public:
  MountedScratch(std::filesystem::path dir, std::size_t bytes);
  ~MountedScratch();
  MountedScratch(const MountedScratch&) = delete;
  MountedScratch& operator=(const MountedScratch&) = delete;

  bool Mounted() const { return mounted_; }
  void FillUp(std::size_t leave = 0) const;  // a filler file takes all but `leave` bytes
  void MakeReadOnly() const;                 // remounted read-only, its files kept

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
};

}  // namespace quelt::test
