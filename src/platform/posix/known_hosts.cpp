#include "platform/posix/known_hosts.h"

#include <libssh/libssh.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <utility>

namespace quelt {

std::string KnownHostsName(const std::string& host, std::uint16_t port) {
  std::string name = host;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (port == 0 || port == 22) return name;
  return "[" + name + "]:" + std::to_string(port);
}

KnownHostsScan::KnownHostsScan(std::vector<KnownHostsFile> files, std::string host_name)
    : files_(std::move(files)), host_name_(std::move(host_name)) {}

bool KnownHostsScan::Step() {
  if (Done()) return true;
  if (!file_.IsOpen() && !OpenNext()) return Done();
  char slice[kSliceBytes];
  ssize_t got;
  do {
    got = ::read(file_.Fd(), slice, sizeof slice);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return Fail(FailureWords({FileFailure::Kind::System, errno}));
  TakeLines({slice, static_cast<std::size_t>(got)}, got == 0);
  if (got == 0) {
    file_.Close();
    ++next_file_;
  }
  return Done();
}

// A missing file holds no keys, as a new user has none.
bool KnownHostsScan::OpenNext() {
  OpenedToRead opened = SafeFile::TryOpenToRead(files_[next_file_].path, Links::Follow);
  if (opened.file.IsOpen()) {
    file_ = std::move(opened.file);
    return true;
  }
  if (opened.failure.kind == FileFailure::Kind::Missing) {
    ++next_file_;
  } else {
    Fail(FailureWords(opened.failure));
  }
  return false;
}

// A line may begin in one slice and end in another; one longer than any key's is passed over
// whole, so a file of no line ends holds no more than a line in memory.
void KnownHostsScan::TakeLines(std::string_view bytes, bool at_end) {
  for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;
       bytes.remove_prefix(end + 1)) {
    if (!skipping_ && partial_.size() + end <= kLongestLine) {
      partial_.append(bytes.substr(0, end));
      TakeLine(partial_);
    }
    partial_.clear();
    skipping_ = false;
  }
  if (!skipping_ && partial_.size() + bytes.size() <= kLongestLine) {
    partial_.append(bytes);
  } else {
    partial_.clear();
    skipping_ = true;
  }
  if (!at_end) return;
  if (!skipping_) TakeLine(partial_);
  partial_.clear();
  skipping_ = false;
}

void KnownHostsScan::TakeLine(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line[start] == '#') return;
  const std::string text(line.substr(start));
  ssh_knownhosts_entry* entry = nullptr;
  // Another host's line, or one of this host's that libssh cannot read, is passed over.
  if (ssh_known_hosts_parse_line(host_name_.c_str(), text.c_str(), &entry) != SSH_OK) return;
  ssh_knownhosts_entry_free(entry);
  found_ += text;
  found_ += '\n';
}

bool KnownHostsScan::Fail(std::string_view reason) {
  failure_ = files_[next_file_].shown + " cannot be read: " + std::string(reason);
  file_.Close();
  next_file_ = files_.size();
  return true;
}

FoundHostsFile::FoundHostsFile(const std::string& lines) {
  if (lines.empty()) {
    path_ = "/dev/null";
    return;
  }
  fd_ = ::memfd_create("known_hosts", MFD_CLOEXEC);
  if (fd_ < 0 || !WriteAllTo(fd_, lines)) return;
  // Without /proc libssh would find no file, and take a known host for one never seen.
  const std::string path = "/proc/self/fd/" + std::to_string(fd_);
  if (SafeFile::OpenToRead(path).IsOpen()) path_ = path;
}

FoundHostsFile::~FoundHostsFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool AppendKnownHost(const std::filesystem::path& path, const std::string& line) {
  ::mkdir(path.parent_path().c_str(), 0700);  // when it exists, the open below tells
  SafeFile file = SafeFile::OpenToWrite(path, WriteMode::Append);
  return file.WriteAll(line) && file.Close();
}

}  // namespace quelt
