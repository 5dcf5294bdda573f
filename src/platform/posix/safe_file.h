#pragma once
// Files opened so that what lies on the disk under a name can neither hang nor redirect the
// program: a FIFO or a device never blocks an open and counts as missing, a file written is
// never reached through a symbolic link, and no descriptor outlives an exec.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/failure.h"

namespace quelt {

// Whether an open to read goes through a symbolic link under the name.
enum class Links {
  Follow,  // a dangling link counts as missing
  Refuse,  // a link counts as a link, whatever it points to
};

// Why a name gave no file.
struct FileFailure {
  enum class Kind {
    Missing,       // nothing under the name
    Link,          // a symbolic link, where links are refused
    NotPlainFile,  // a directory, FIFO, device or socket
    System,        // the system refused the open or the read: see error
  };
  Kind kind = Kind::System;
  int error = 0;  // the errno behind it
};

// In words a screen can show after the file's name: "it is a link", "it is not a plain file",
// or the system's own words ("permission denied").
std::string FailureWords(const FileFailure& failure);

struct OpenedToRead;

enum class WriteMode {
  Replace,    // created or emptied
  Append,     // created or written at its end
  CreateNew,  // created; fails when the name exists in any form
};

class SafeFile {
 public:
  SafeFile() = default;
  ~SafeFile() { Close(); }
  SafeFile(SafeFile&& other) noexcept : fd_(other.Release()) {}
  SafeFile& operator=(SafeFile&& other) noexcept;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // A regular file to read, links followed; a missing file, a directory, a FIFO or a device
  // gives a closed SafeFile.
  static SafeFile OpenToRead(const std::filesystem::path& path);
  // The same, telling why no file was opened, and refusing a link when asked to.
  static OpenedToRead TryOpenToRead(const std::filesystem::path& path, Links links);
  // A regular file to write, never through a link: a link (even a dangling one), a FIFO, a
  // device or a directory gives a closed SafeFile, and nothing is created or emptied.
  static SafeFile OpenToWrite(const std::filesystem::path& path, WriteMode mode);
  // A new regular file beside path, named after it with six random characters added, open to
  // append; its name goes to created. A closed SafeFile when none can be made.
  static SafeFile CreateTemporary(const std::filesystem::path& beside,
                                  std::filesystem::path& created);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  int Release();  // the descriptor is the caller's to close
  bool Close();   // false when the close reported an error (a write that failed late)

  bool WriteAll(std::string_view bytes);  // false on any failed or short write
  bool TruncateTo(off_t size);
  std::optional<off_t> Offset() const;

 private:
  explicit SafeFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct OpenedToRead {
  SafeFile file;
  FileFailure failure;  // why not, when file is closed
};

// An advisory lock on a directory for as long as the object lives: a second holder, in this
// process or another, is refused at once rather than made to wait, and the lock ends with
// its process however that ends.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::filesystem::path& dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Another holder has it; false also when the directory cannot be opened at all.
  bool HeldElsewhere() const { return held_elsewhere_; }

 private:
  int fd_ = -1;
  bool held_elsewhere_ = false;
};

// Whether file_name is one CreateTemporary made beside of_name (a file name, no directory).
bool IsTemporaryName(std::string_view file_name, std::string_view of_name);

// Every byte to the descriptor, through interrupted and partial writes; false on a failure.
bool WriteAllTo(int fd, std::string_view bytes);

// The failure of the file at path (its name is what failed); a missing file's error is ENOENT.
Failure FailureOf(const std::filesystem::path& path, const FileFailure& failure);

// At most max_bytes from the start of a regular file (TryOpenToRead's rules), or why none.
OrFailure<std::string> ReadFileText(const std::filesystem::path& path, std::size_t max_bytes,
                                    Links links);
// The same with links followed.
OrFailure<std::string> ReadFileCapped(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace quelt
