/*
 * Keeps the records of tagged boards in one locked file and takes single records out by rewriting
 * it. records_ lists them in file order with their sizes, which is how Rewrite finds where each
 * begins. RemoveLater only marks a record; Flush carries out all marked removals in one rewrite,
 * and both ways of closing flush first. A result that holds a value is a failure, an empty one
 * success.
 */
#include "export/tag_file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/text_helpers.h"

namespace quelt {
namespace {

constexpr int kOpenAttempts = 3;

constexpr std::string_view kInUse = "is in use by another quelt in this directory";
constexpr std::string_view kNotAFile = "is a link or no plain file and is left alone";

std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }

TagFileResult InUse(const std::filesystem::path& path) {
  return Failure{NameOf(path), EWOULDBLOCK, std::string(kInUse)};
}
TagFileResult CannotWrite(const std::filesystem::path& path, int error) {
  return Failure{NameOf(path), error, {}};
}

// What a failed open met: something that is no regular file, or the system's refusal.
TagFileResult OpenFailure(const std::filesystem::path& path, int sys_error) {
  struct stat st {};
  // lstat looks at the link itself, where stat would report the file it leads to.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Failure{NameOf(path), 0, std::string(kNotAFile)};
  // EIO fills in when no error number was left, so the message has one to explain.
  return CannotWrite(path, sys_error != 0 ? sys_error : EIO);
}

// The descriptor still stands for the name: nobody renamed another file over it meanwhile.
bool StillNamed(int fd, const std::filesystem::path& path) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A lock nobody else holds; a file system without locks cannot be shared, so it goes unlocked.
bool Lock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

// Reads n bytes of from, handing them to to unless it is closed.
bool CopyBytes(int from, SafeFile& to, std::uint64_t n) {
  // With to closed the bytes are read and dropped, which moves from past a removed record. A file
  // that ends before n bytes counts as a failure.
  char buffer[64 * 1024];
  while (n > 0) {
    const std::size_t want = n < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer;
    const ssize_t got = ::read(from, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (to.IsOpen() && !to.WriteAll(std::string_view(buffer, static_cast<std::size_t>(got))))
      return false;
    n -= static_cast<std::uint64_t>(got);
  }
  return true;
}

std::optional<off_t> SizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return st.st_size;
}

}  // namespace

TagFileResult TagFile::Open(const std::filesystem::path& path) {
  Close();
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Cleared so that an older error is not reported as this open's.
    errno = 0;
    SafeFile file = SafeFile::OpenToWrite(path, WriteMode::Append);
    if (!file.IsOpen()) return OpenFailure(path, errno);
    if (!Lock(file.Fd())) return InUse(path);
    // Another run's Rewrite may rename a new file into place between the open and the lock. The
    // lock would then hold a file without a name, so the open is tried again.
    if (!StillNamed(file.Fd(), path)) continue;
    // Emptied only once locked and still under its name; any earlier, another run's records could
    // be lost.
    if (!file.TruncateTo(0)) return CannotWrite(path, errno);
    path_ = path;
    file_ = std::move(file);
    return {};
  }
  return InUse(path);
}

TagFileResult TagFile::Append(long entry, std::string_view record) {
  if (!IsOpen()) return CannotWrite(path_, EBADF);
  const std::optional<off_t> before = SizeOf(file_.Fd());
  if (!before) return CannotWrite(path_, errno);
  if (!file_.WriteAll(record)) {
    // Saved first, as the truncation may set errno anew.
    const int sys_error = errno;
    file_.TruncateTo(*before);  // whole records only, also on a full disk
    return CannotWrite(path_, sys_error);
  }
  // Listed only after the whole record is written, so the sizes keep matching the file.
  records_.push_back({entry, record.size(), true});
  return {};
}

// The search starts behind the last record found and wraps around, so removals in file order each
// hit at the first look. With 5 records and search_from_ at 5, it begins at record 0.
bool TagFile::FindLive(long entry, std::size_t& at) {
  const std::size_t n = records_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = (search_from_ + i) % n;
    if (records_[k].live && records_[k].entry == entry) {
      at = k;
      search_from_ = k + 1;
      return true;
    }
  }
  return false;
}

void TagFile::RemoveLater(long entry) {
  std::size_t at = 0;
  if (!FindLive(entry, at)) return;
  // The entry stays in the list because its bytes are still in the file and Rewrite must know how
  // many to pass over.
  records_[at].live = false;
  removals_waiting_ = true;
}

TagFileResult TagFile::Flush(std::vector<long>* revived) {
  if (!removals_waiting_) return {};
  removals_waiting_ = false;
  TagFileResult result = Rewrite();
  if (result) {
    // The old file still holds these records, so they count as live again, and revived names their
    // entries to the caller.
    for (Record& r : records_) {
      if (r.live) continue;
      r.live = true;
      if (revived != nullptr) revived->push_back(r.entry);
    }
    return result;
  }
  std::erase_if(records_, [](const Record& r) { return !r.live; });
  // Erasing moved the records to new indexes.
  search_from_ = 0;
  return {};
}

// Writes the live records to a temporary file and renames it over the old one, so the name stands
// for either the old file or the complete new one.
TagFileResult TagFile::Rewrite() {
  std::filesystem::path temp;
  SafeFile out = SafeFile::CreateTemporary(path_, temp);
  if (!out.IsOpen()) return CannotWrite(path_, errno);
  // Locked before it takes the name, so the file under the name is never free for another.
  ::flock(out.Fd(), LOCK_EX | LOCK_NB);
  const SafeFile in = SafeFile::OpenToRead(path_);
  // Both the held descriptor and the new one must be the file under the name, or the sizes in
  // records_ would not fit what is read.
  bool copied = in.IsOpen() && StillNamed(file_.Fd(), path_) && StillNamed(in.Fd(), path_);
  for (const Record& r : records_) {
    if (!copied) break;
    SafeFile skip;
    // With sizes 100, 80 and 120 and the second removed, 100 bytes are copied, 80 passed over and
    // 120 copied.
    copied = CopyBytes(in.Fd(), r.live ? out : skip, r.size);
  }
  struct stat st {};
  // The new file takes over the old one's permissions and is synced before the rename, so that the
  // name does not pass to data not yet on disk.
  const bool written = copied && ::fstat(file_.Fd(), &st) == 0 &&
                       ::fchmod(out.Fd(), st.st_mode & 07777) == 0 && ::fsync(out.Fd()) == 0;
  const int sys_error = errno;
  if (!written || std::rename(temp.c_str(), path_.c_str()) != 0) {
    const int rename_error = written ? errno : sys_error;
    ::unlink(temp.c_str());
    return CannotWrite(path_, rename_error != 0 ? rename_error : EIO);
  }
  // Later records go to the new file; the old descriptor stands for one that has lost its name.
  file_ = std::move(out);
  return {};
}

TagFileResult TagFile::RemoveAll() {
  if (!IsOpen()) return CannotWrite(path_, EBADF);
  if (!file_.TruncateTo(0)) return CannotWrite(path_, errno);
  records_.clear();
  removals_waiting_ = false;
  search_from_ = 0;
  return {};
}

void TagFile::Disown() {
  // Sizes and live marks stay, so a later rewrite still copies these records.
  for (Record& r : records_) r.entry = kNoEntry;
}

TagFileResult TagFile::CloseForExport(const std::filesystem::path& path, SafeFile& hold,
                                      std::vector<long>* revived) {
  if (IsOpen()) {
    // The converters would take the records the tag set no longer has.
    if (TagFileResult flushed = Flush(revived); flushed) return flushed;
    // Turned shared in place, so no other run can take the file between the tags and the export.
    if (::flock(file_.Fd(), LOCK_SH) == 0) hold = std::move(file_);
  }
  Close();
  // With the file handed over to hold, Close above had only the bookkeeping left to clear.
  if (hold.IsOpen()) return {};
  hold = SafeFile::OpenToRead(path);
  // Only a lock held elsewhere is a failure. A file that cannot be opened leaves hold closed, and
  // one that cannot be locked is held unlocked.
  if (hold.IsOpen() && ::flock(hold.Fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    hold.Close();
    return InUse(path);
  }
  return {};
}

TagFileResult TagFile::Close() {
  // Flushing needs the open file and the records, so it comes first; if it fails, the file is
  // closed all the same.
  TagFileResult flushed = Flush();
  file_.Close();
  records_.clear();
  removals_waiting_ = false;
  search_from_ = 0;
  return flushed;
}

std::string TagFileFailureText(const Failure& failure, std::string_view file_name) {
  const std::string name(file_name);
  // A reason given in words goes before the error number, which is 0 for a link.
  if (!failure.reason.empty()) return name + " " + failure.reason;
  return "Can't write " + name + ": " + Lower(std::strerror(failure.error));
}

}  // namespace quelt
