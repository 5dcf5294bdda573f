/*
 * Finds files by name without regard to case, reads small ones whole, and replaces files so that a
 * reader meets either the old text or the new. The three forms of ReplaceFileSafely end in the
 * last, which fills a temporary file through a sink and renames it into place.
 * RemoveStaleTemporaries clears up after runs that were cut short. WriteDirListing formats one
 * file's details and writes them by the same replacement.
 */
#include "core/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "core/settings.h"
#include "core/text_helpers.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

constexpr auto kStaleAfter = std::chrono::minutes(1);

bool SameIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// Why a file is read-only as the user set it (0 when it is not): no write bit at all counts
// even for root, who could write; then whatever access() says (a read-only file system). A
// link is replaced, never written through, so what it points to does not matter.
int ReadOnlyError(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if ((st.st_mode & 0222) == 0) return EACCES;
  return ::access(path.c_str(), W_OK) != 0 ? errno : 0;
}

// A regular file keeps its permission bits when replaced. Anything else, a link included, gets
// those of a new file: with a umask of 022, 0644.
mode_t ModeFor(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  // The umask can be read only by setting it, so it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

fs::path FindFile(const Settings& settings, std::string_view name) {
  fs::path exact = settings.work_dir / std::string(name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  const fs::path dir = exact.parent_path();
  const std::string wanted = exact.filename().string();
  fs::path found;
  int matches = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!SameIgnoringCase(it->path().filename().string(), wanted)) continue;
    found = it->path();
    ++matches;
  }
  // Two names that differ only in case leave the choice open, so neither is taken.
  return matches == 1 ? found : exact;
}

std::istringstream OpenSmallFile(const fs::path& path) {
  OrFailure<std::string> text = ReadFileCapped(path, kSmallFileLimit);
  // A failed read still yields a stream, empty and with failbit set, so callers test the stream
  // and need no other error path.
  std::istringstream in(text ? std::move(*text) : std::string(), std::ios::binary);
  if (!text) in.setstate(std::ios::failbit);
  return in;
}

bool ReadTextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool ReplaceFileSafely(const fs::path& path, std::string_view text, Durability durability) {
  std::error_code ignored;
  return ReplaceFileSafely(path, text, ignored, durability);
}

bool ReplaceFileSafely(const fs::path& path, std::string_view text, std::error_code& error,
                       Durability durability) {
  return ReplaceFileSafely(
      path, [text](const TextSink& sink) { return sink(text); }, error, durability);
}

// Until the rename, path is not touched, so a failure at any earlier step leaves the old file as
// it was. Each failing step records its own error, and later steps run only while ok holds, except
// the close and the removal of the temporary file.
bool ReplaceFileSafely(const fs::path& path, const std::function<bool(const TextSink&)>& write,
                       std::error_code& error, Durability durability) {
  std::error_code ec;
  if (const int read_only = fs::exists(path, ec) ? ReadOnlyError(path) : 0; read_only != 0) {
    error = std::error_code(read_only, std::generic_category());
    return false;
  }
  const mode_t mode = ModeFor(path);
  fs::path temp;
  // Made beside path because rename cannot cross file systems.
  SafeFile out = SafeFile::CreateTemporary(path, temp);
  if (!out.IsOpen()) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  // Small pieces are gathered so that a file made of many goes out in few writes.
  constexpr std::size_t kFlushAt = std::size_t{64} * 1024;
  std::string pending;
  int sink_error = 0;
  const TextSink sink = [&](std::string_view bytes) {
    // After one failed write the sink refuses everything, so no later piece can land after a gap.
    if (sink_error != 0) return false;
    pending.append(bytes);
    if (pending.size() < kFlushAt) return true;
    if (!out.WriteAll(pending)) sink_error = errno;
    pending.clear();
    return sink_error == 0;
  };
  // sink_error is checked as well, in case write ignored a refusal from the sink and answered
  // true.
  bool ok = write(sink) && sink_error == 0;
  if (ok) {
    // Writes what is left below kFlushAt, then sets the mode before fsync so that the sync comes
    // last. The chain stops at the first failure, which leaves that step's errno to report.
    ok = out.WriteAll(pending) && ::fchmod(out.Fd(), mode) == 0 &&
         (durability == Durability::Scratch || ::fsync(out.Fd()) == 0);
    if (!ok) error = std::error_code(errno, std::generic_category());
  } else if (sink_error != 0) {
    error = std::error_code(sink_error, std::generic_category());
  }
  // The close always runs, but its error counts only when nothing failed before it, so the first
  // cause is the one reported.
  if (!out.Close() && ok) {
    error = std::error_code(errno, std::generic_category());
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::error_code(errno, std::generic_category());
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

void RemoveStaleTemporaries(const fs::path& dir, std::span<const std::string> names) {
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file_name = it->path().filename().string();
    const bool ours = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return !name.empty() && IsTemporaryName(file_name, name);
    });
    std::error_code stat_error;
    // is_regular_file follows links, so a link to a regular file has to be ruled out separately.
    if (!ours || !it->is_regular_file(stat_error) || it->is_symlink(stat_error)) continue;
    const auto written = it->last_write_time(stat_error);
    // A file whose time cannot be read is kept.
    if (!stat_error && now - written > kStaleAfter) fs::remove(it->path(), stat_error);
  }
}

std::string DirListingLine(std::string_view file_name, unsigned long long size, std::tm when) {
  const std::string upper = Upper(file_name);
  // The split is at the first full stop: "a.b.c" lists as A and B.C. A name without one is all
  // stem. The widths in the format pad short names but do not cut long ones.
  const std::size_t dot = upper.find('.');
  const std::string stem = upper.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : upper.substr(dot + 1);
  // Hours on a 12-hour clock: 0 becomes 12 with 'a', 12 stays 12 with 'p', and 13 becomes 1 with
  // 'p'.
  const int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  char line[600];
  std::snprintf(line, sizeof line, "%-8s %-3s %8llu %02d-%02d-%02d  %2d:%02d%c", stem.c_str(),
                ext.c_str(), size, when.tm_mon + 1, when.tm_mday, when.tm_year % 100, hour,
                when.tm_min, when.tm_hour < 12 ? 'a' : 'p');
  return line;
}

bool WriteDirListing(const fs::path& file, const fs::path& out) {
  struct stat st {};
  // stat follows a link, so the size and time listed are those of the file it points to, under the
  // link's name.
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::tm when{};
  if (::localtime_r(&st.st_mtime, &when) == nullptr) return false;
  const std::string line =
      DirListingLine(file.filename().string(), static_cast<unsigned long long>(st.st_size), when);
  // Every pass writes it and reads it back at once: waiting for the disk would only slow
  // each restart.
  return ReplaceFileSafely(out, line + "\r\n", Durability::Scratch);
}

}  // namespace quelt
