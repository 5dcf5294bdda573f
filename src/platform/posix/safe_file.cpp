#include "platform/posix/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/error_words.h"

namespace quelt {
namespace {

constexpr std::string_view kTemporaryLetters = "XXXXXX";  // mkostemp's letters and digits

struct Opening {
  int fd = -1;
  FileFailure failure;
};

FileFailure::Kind KindOfOpenError(int error, int flags) {
  if (error == ENOENT) return FileFailure::Kind::Missing;
  // Without O_NOFOLLOW, ELOOP comes from a circular or overlong chain of links, so it stays a
  // system failure.
  if (error == ELOOP && (flags & O_NOFOLLOW) != 0) return FileFailure::Kind::Link;
  if (error == EISDIR) return FileFailure::Kind::NotPlainFile;
  return FileFailure::Kind::System;
}

// errno is left as the failure's, for callers that show the system's own words.
Opening Refused(int fd, FileFailure failure) {
  if (fd >= 0) ::close(fd);
  // Set after the close, which may change errno itself.
  errno = failure.error;
  return {-1, failure};
}

// O_NONBLOCK keeps a FIFO without a writer (or a modem line) from holding the open; once the
// file is known to be regular the flag is dropped again, though it means nothing there.
Opening OpenRegular(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Refused(fd, {KindOfOpenError(errno, flags), errno});
  // fstat asks about the file already open, so a rename after the open cannot change the answer.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    return Refused(fd, {FileFailure::Kind::System, errno});
  if (!S_ISREG(st.st_mode))  // the errno is what a caller tells the user
    return Refused(fd, {FileFailure::Kind::NotPlainFile, S_ISDIR(st.st_mode) ? EISDIR : EPERM});
  return {fd, {}};
}

int WriteFlags(WriteMode mode) {
  const int base = O_WRONLY | O_CREAT | O_NOFOLLOW;
  switch (mode) {
    case WriteMode::Replace:
      return base;  // emptied only once it is known to be a regular file
    case WriteMode::Append:
      return base | O_APPEND;
    case WriteMode::CreateNew:
      return base | O_EXCL;
  }
  return base;
}

}  // namespace

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
  // Without this test, moving a file onto itself would close it.
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

SafeFile SafeFile::OpenToRead(const std::filesystem::path& path) {
  return std::move(TryOpenToRead(path, Links::Follow).file);
}

OpenedToRead SafeFile::TryOpenToRead(const std::filesystem::path& path, Links links) {
  const Opening opened =
      OpenRegular(path, links == Links::Refuse ? O_RDONLY | O_NOFOLLOW : O_RDONLY);
  return {SafeFile(opened.fd), opened.failure};
}

SafeFile SafeFile::OpenToWrite(const std::filesystem::path& path, WriteMode mode) {
  // The mode matters only when the file is created, and the umask is taken from it.
  SafeFile file(OpenRegular(path, WriteFlags(mode), 0666).fd);
  // A file that cannot be emptied comes back closed, so new text is never laid over the start of
  // the old.
  if (file.IsOpen() && mode == WriteMode::Replace && !file.TruncateTo(0)) file.Close();
  return file;
}

SafeFile SafeFile::CreateTemporary(const std::filesystem::path& beside,
                                   std::filesystem::path& created) {
  // For "log.txt" the template is "log.txt.XXXXXX". mkostemp writes the chosen letters into name
  // itself, so created is set only after it succeeds, and the file is open to its owner alone.
  std::string name = beside.string() + "." + std::string(kTemporaryLetters);
  const int fd = ::mkostemp(name.data(), O_APPEND | O_CLOEXEC);
  if (fd >= 0) created = name;
  return SafeFile(fd);
}

bool IsTemporaryName(std::string_view file_name, std::string_view of_name) {
  // For "a.txt", the name "a.txt.k3Zp9Q" fits with 5 + 1 + 6 = 12 characters, while "a.txt.bak"
  // has 9 and fails. The length test also keeps the index below in range.
  if (file_name.size() != of_name.size() + 1 + kTemporaryLetters.size()) return false;
  if (!file_name.starts_with(of_name) || file_name[of_name.size()] != '.') return false;
  const std::string_view letters = file_name.substr(of_name.size() + 1);
  return std::all_of(letters.begin(), letters.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

int SafeFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool SafeFile::Close() {
  if (fd_ < 0) return true;
  // Release forgets the number before the close, so a close that fails is not tried again on a
  // descriptor that may since be another file's.
  const bool closed = ::close(Release()) == 0;
  return closed;
}

bool SafeFile::WriteAll(std::string_view bytes) { return fd_ >= 0 && WriteAllTo(fd_, bytes); }

bool WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or the loop could go round without progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SafeFile::TruncateTo(off_t size) { return fd_ >= 0 && ::ftruncate(fd_, size) == 0; }

std::optional<off_t> SafeFile::Offset() const {
  // On a file opened to append, this is 0 until the first write, whatever the file already holds.
  const off_t at = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return std::nullopt;
  return at;
}

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // flock ties the lock to this one open of the directory, so a second open conflicts even within
  // the same process.
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Other errors leave both Held and HeldElsewhere false. errno is read before the close can
    // change it.
    held_elsewhere_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FailureWords(const FileFailure& failure) {
  switch (failure.kind) {
    case FileFailure::Kind::Link:
      return "it is a link";
    case FileFailure::Kind::NotPlainFile:
      return "it is not a plain file";
    case FileFailure::Kind::Missing:
    case FileFailure::Kind::System:
      break;
  }
  // A missing file gets the system's words as well: "no such file or directory".
  return ErrorWords(failure.error);
}

Failure FailureOf(const std::filesystem::path& path, const FileFailure& failure) {
  const bool system =
      failure.kind == FileFailure::Kind::Missing || failure.kind == FileFailure::Kind::System;
  return {path.filename().string(),
          failure.kind == FileFailure::Kind::Missing ? ENOENT : failure.error,
          system ? std::string() : FailureWords(failure)};
}

OrFailure<std::string> ReadFileText(const std::filesystem::path& path, std::size_t max_bytes,
                                    Links links) {
  const OpenedToRead opened = SafeFile::TryOpenToRead(path, links);
  if (!opened.file.IsOpen()) return FailureOf(path, opened.failure);
  std::string text;
  char buffer[64 * 1024];
  while (text.size() < max_bytes) {
    const std::size_t want = std::min(sizeof buffer, max_bytes - text.size());
    const ssize_t n = ::read(opened.file.Fd(), buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailureOf(path, FileFailure{FileFailure::Kind::System, errno});
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

OrFailure<std::string> ReadFileCapped(const std::filesystem::path& path, std::size_t max_bytes) {
  return ReadFileText(path, max_bytes, Links::Follow);
}

}  // namespace quelt
