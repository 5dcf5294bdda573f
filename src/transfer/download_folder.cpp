#include "transfer/download_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/text_helpers.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

constexpr int kMostNumbers = 9999;  // "FILE.9999.ZIP" is the last name tried
constexpr std::string_view kPartSuffix = ".part";
constexpr std::size_t kLongestName = 255;  // in bytes, as Linux's file systems take them
constexpr int kLongestCharacter = 4;       // UTF-8 bytes
constexpr std::uint64_t kLeastRoom = std::uint64_t{64} * 1024;  // a receiver's write buffer

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// At most `room` bytes of text, not cutting a UTF-8 character in two.
std::string_view CutTo(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text;
  std::size_t cut = room;
  for (int back = 1; back < kLongestCharacter && cut > 0; ++back) {
    if ((static_cast<unsigned char>(text[cut]) & 0xc0) != 0x80) break;
    --cut;
  }
  if ((static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) cut = room;  // no UTF-8
  return text.substr(0, cut);
}

// "FILE.ZIP" with n: "FILE.n.ZIP" (a name without a dot, or only a leading one, gets ".n"),
// then the suffix; the stem is cut so that the whole fits in a name.
std::string Numbered(std::string_view name, int n, std::string_view suffix) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  std::string_view stem = name.substr(0, dot);
  std::string_view extension = name.substr(dot);
  const std::string number = n > 0 ? "." + std::to_string(n) : "";
  if (extension.size() + number.size() + suffix.size() >= kLongestName / 2) {
    stem = name;  // an "extension" that long is no extension
    extension = {};
  }
  const std::size_t room = kLongestName - extension.size() - number.size() - suffix.size();
  return std::string(CutTo(stem, room)) + number + std::string(extension) + std::string(suffix);
}

// Never over a file that is there, even one that came about since the name was chosen.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Every receiver of lrzsz makes its files with a mode of its own: the user's umask decides.
void GiveUsersMode(const fs::path& file) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat got {};
  if (::fstat(fd, &got) == 0 && S_ISREG(got.st_mode)) ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
}

struct Moved {
  std::string kept;  // "" when it could not be moved
  std::string why;   // then
};

Moved MoveToFreeName(const fs::path& from, const fs::path& folder, const std::string& name,
                     std::string_view suffix) {
  for (int tries = 0; tries < 16; ++tries) {
    std::string kept = FreeName(folder, name, suffix);
    if (kept.empty())
      return {{}, "every name up to " + Numbered(name, kMostNumbers, suffix) + " is taken"};
    if (MoveWithoutReplacing(from, folder / kept)) return {kept, {}};
    if (errno != EEXIST) return {{}, std::strerror(errno)};
  }
  return {{}, std::strerror(EEXIST)};
}

}  // namespace

fs::path DownloadsFolder() {
  if (const std::string own = Environment("QUELT_DOWNLOADS"); !own.empty()) return own;
  if (const std::string xdg = Environment("XDG_DOWNLOAD_DIR"); !xdg.empty()) return xdg;
  return fs::path(Environment("HOME")) / "Downloads";
}

std::string ShownFolder(const fs::path& folder) {
  const std::string home = Environment("HOME");
  std::string text = folder.string();
  if (home.size() > 1 && text.starts_with(home) &&
      (text.size() == home.size() || text[home.size()] == '/'))
    return "~" + text.substr(home.size());
  return text;
}

std::optional<std::string> KeptName(std::string_view sent) {
  for (char c : sent)
    if (IsControl(c)) return std::nullopt;
  const std::size_t slash = sent.find_last_of("/\\");
  if (slash != std::string_view::npos) sent.remove_prefix(slash + 1);
  if (Trim(sent).empty() || sent == "." || sent == "..") return std::nullopt;
  return std::string(sent);
}

std::string FreeName(const fs::path& folder, std::string_view name, std::string_view suffix) {
  for (int n = 0; n <= kMostNumbers; ++n) {
    std::string numbered = Numbered(name, n, suffix);
    if (!Exists(folder / numbered)) return numbered;
  }
  return {};
}

ReceivingFolder::ReceivingFolder(fs::path downloads) : downloads_(std::move(downloads)) {
  std::error_code ec;
  if (!fs::create_directories(downloads_, ec) && ec) {
    failure_ = "cannot make " + ShownFolder(downloads_) + ": " + ec.message();
    return;
  }
  std::string pattern = (downloads_ / ".quelt-receiving-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    failure_ = "cannot write into " + ShownFolder(downloads_) + ": " + std::strerror(errno);
    return;
  }
  path_ = pattern;
}

ReceivingFolder::~ReceivingFolder() {
  if (path_.empty()) return;
  try {
    MoveOut([](std::string_view) { return false; });
  } catch (const std::bad_alloc&) {  // the folder is kept with all that is in it
    return;
  }
  std::error_code ec;
  fs::remove(path_, ec);  // only when empty: what could not be moved out stays in it
}

bool ReceivingFolder::DiskFull() const {
  struct statvfs disk {};
  if (path_.empty() || ::statvfs(path_.c_str(), &disk) != 0) return false;
  return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize < kLeastRoom;
}

void ReceivingFolder::RemoveEmpty(const std::string& name) const {
  const fs::path file = path_ / name;
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::regular && fs::file_size(file, ec) == 0)
    fs::remove(file, ec);
}

void ReceivingFolder::MakeFoldersOf(std::string_view sent) const {
  const std::size_t last = sent.find_last_of('/');
  if (path_.empty() || last == std::string_view::npos) return;
  fs::path folder = path_;
  for (const fs::path& part : fs::path(std::string(sent.substr(0, last)))) {
    const std::string name = part.string();
    if (name.empty() || name == "/" || name == "." || name == ".." || !KeptName(name).has_value())
      return;
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

std::vector<KeptFile> ReceivingFolder::MoveOut(
    const std::function<bool(std::string_view sent)>& whole) {
  std::vector<KeptFile> files;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  std::vector<fs::path> folders;
  for (fs::recursive_directory_iterator at(path_, ec);
       !ec && at != fs::recursive_directory_iterator(); at.increment(ec)) {
    entries.push_back(*at);
    if (at->is_directory(ec) && !at->is_symlink(ec)) folders.push_back(at->path());
  }
  for (const fs::directory_entry& entry : entries) {
    KeptFile file;
    file.sent = entry.path().lexically_relative(path_).string();
    std::error_code size_ec;
    if (!entry.is_regular_file(size_ec) || entry.is_symlink(size_ec)) continue;
    file.bytes = entry.file_size(size_ec);
    file.whole = whole(file.sent);
    const std::optional<std::string> name = KeptName(file.sent);
    if (!name) {
      fs::remove(entry.path(), size_ec);
    } else {
      GiveUsersMode(entry.path());  // while it is still in the folder that only we can enter
      Moved moved = MoveToFreeName(entry.path(), downloads_, *name, file.whole ? "" : kPartSuffix);
      file.kept = std::move(moved.kept);
      file.not_moved = std::move(moved.why);
    }
    files.push_back(std::move(file));
  }
  // The deepest first; one still holding a file stays.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) fs::remove(*folder, ec);
  return files;
}

}  // namespace quelt
