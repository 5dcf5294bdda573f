#include "transfer/download_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text_helpers.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

constexpr int kMostNumbers = 9999;  // "FILE.9999.ZIP" is the last name tried
constexpr std::string_view kPartSuffix = ".part";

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

// "FILE.ZIP" with n: "FILE.n.ZIP"; a name without a dot (or only a leading one) gets ".n".
std::string Numbered(std::string_view name, int n) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  return std::string(name.substr(0, dot)) + "." + std::to_string(n) + std::string(name.substr(dot));
}

// Never over a file that is there, even one that came about since the name was chosen.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

std::string MoveToFreeName(const fs::path& from, const fs::path& folder, const std::string& name) {
  for (int tries = 0; tries < 16; ++tries) {
    std::string kept = FreeName(folder, name);
    if (kept.empty()) return {};
    if (MoveWithoutReplacing(from, folder / kept)) return kept;
    if (errno != EEXIST) return {};
  }
  return {};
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

std::string FreeName(const fs::path& folder, std::string_view name) {
  if (!Exists(folder / std::string(name))) return std::string(name);
  for (int n = 1; n <= kMostNumbers; ++n) {
    std::string numbered = Numbered(name, n);
    if (!Exists(folder / numbered)) return numbered;
  }
  return {};
}

ReceivingFolder::ReceivingFolder(fs::path downloads) : downloads_(std::move(downloads)) {
  std::error_code ec;
  fs::create_directories(downloads_, ec);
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
  } catch (...) {  // the folder is left behind rather than the program brought down
  }
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::vector<KeptFile> ReceivingFolder::MoveOut(
    const std::function<bool(std::string_view sent)>& whole) {
  std::vector<KeptFile> files;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec))
    entries.push_back(entry);
  for (const fs::directory_entry& entry : entries) {
    KeptFile file;
    file.sent = entry.path().filename().string();
    std::error_code size_ec;
    if (!entry.is_regular_file(size_ec) || entry.is_symlink(size_ec)) continue;
    file.bytes = entry.file_size(size_ec);
    file.whole = whole(file.sent);
    if (const std::optional<std::string> name = KeptName(file.sent)) {
      file.kept = MoveToFreeName(entry.path(), downloads_,
                                 file.whole ? *name : *name + std::string(kPartSuffix));
    }
    if (file.kept.empty()) fs::remove(entry.path(), size_ec);
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace quelt
