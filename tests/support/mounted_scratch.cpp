/*
 * Mounts a size-limited tmpfs over a directory, so that tests can meet a full or read-only disk
 * without touching the real one.
 */
#include "support/mounted_scratch.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quelt::test {

MountedScratch::MountedScratch(std::filesystem::path dir, std::size_t bytes)
    : dir_(std::move(dir)) {
  if (::geteuid() != 0) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

MountedScratch::~MountedScratch() {
  // Detaching works even while a file in the mount is still open.
  if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

// Call only when Mounted() is true; otherwise the filler grows on the directory's own disk.
void MountedScratch::FillUp(std::size_t leave) const {
  const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // The last partial block, down to single bytes.
  while (::write(fd, block.data(), 1) > 0) {
  }
  if (leave > 0) {
    // Shortens the filler by `leave` bytes, or empties it when it holds no more than that.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (::ftruncate(fd, size > static_cast<off_t>(leave) ? size - static_cast<off_t>(leave) : 0) !=
        0) {
    }
  }
  ::close(fd);
}

void MountedScratch::MakeReadOnly() const {
  ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
}

}  // namespace quelt::test
