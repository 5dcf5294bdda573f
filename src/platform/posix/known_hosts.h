#pragma once
// The host keys OpenSSH's known_hosts files hold for one host, read a slice at a time so that a
// file of a million lines leaves the call its turns, from files opened so that one that is no
// regular file (a FIFO, a device, a folder) is refused, never waited on. libssh is then handed
// only the lines found, and never opens the user's files itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/safe_file.h"

namespace quelt {

struct KnownHostsFile {
  std::filesystem::path path;
  std::string shown;  // its name in a reason: "~/.ssh/known_hosts"
};

// The name the files give the host: "host", or "[host]:port" on any port but 22.
std::string KnownHostsName(const std::string& host, std::uint16_t port);

class KnownHostsScan {
 public:
  static constexpr std::size_t kSliceBytes = 128 << 10;  // read per step
  static constexpr std::size_t kLongestLine = 64 << 10;  // a longer line names no host

  KnownHostsScan(std::vector<KnownHostsFile> files, std::string host_name);

  // Reads at most one slice; true once every file is read, or one could not be.
  bool Step();
  bool Done() const { return next_file_ >= files_.size(); }
  const std::string& Failure() const { return failure_; }  // why a file could not be read
  const std::string& Found() const { return found_; }      // the lines naming the host, ended

 private:
  bool OpenNext();
  void TakeLines(std::string_view bytes, bool at_end);
  void TakeLine(std::string_view line);
  bool Fail(std::string_view reason);

  std::vector<KnownHostsFile> files_;
  std::string host_name_;
  std::size_t next_file_ = 0;  // the file being read
  SafeFile file_;
  std::string partial_;    // a line begun in an earlier slice
  bool skipping_ = false;  // the rest of a line too long to be one
  std::string found_;
  std::string failure_;
};

// The lines a scan found, where libssh can open them by name: a file in memory of this
// process, or /dev/null when there are none.
class FoundHostsFile {
 public:
  explicit FoundHostsFile(const std::string& lines);
  ~FoundHostsFile();
  FoundHostsFile(const FoundHostsFile&) = delete;
  FoundHostsFile& operator=(const FoundHostsFile&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// A line added at the end of the user's file (its folder made, 0700, when missing), never
// through a link; false when it could not be written.
bool AppendKnownHost(const std::filesystem::path& path, const std::string& line);

}  // namespace quelt
