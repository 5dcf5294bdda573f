#pragma once
// Which version of a file a name or a descriptor stands for: a file renamed over the name is
// another inode, and one written over in place has another change time, which no program can
// set back.
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace quelt {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

bool operator==(const FileIdentity& a, const FileIdentity& b);

std::optional<FileIdentity> IdentityOf(int fd);
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);  // links followed

}  // namespace quelt
