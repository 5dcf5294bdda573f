#include "platform/posix/known_hosts.h"

#include <libssh/libssh.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace quelt {
namespace {

constexpr std::size_t kDigestBytes = 20;  // SHA-1's
using Digest = std::array<unsigned char, kDigestBytes>;

// 20 bytes in base64 as OpenSSH writes them (27 letters and one "="); none for anything else.
std::optional<Digest> DecodeDigest(std::string_view text) {
  constexpr std::size_t kLetters = 28;
  if (text.size() != kLetters || text[kLetters - 1] != '=') return std::nullopt;
  const bool letters = std::all_of(text.begin(), text.end() - 1, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/';
  });
  if (!letters) return std::nullopt;
  std::array<unsigned char, kDigestBytes + 1> decoded{};  // the "=" decodes to a zero byte
  if (EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(kLetters)) != static_cast<int>(decoded.size()))
    return std::nullopt;
  Digest digest{};
  std::copy_n(decoded.begin(), kDigestBytes, digest.begin());
  return digest;
}

// A hashed name, "|1|salt|hash" (the name's HMAC-SHA1 keyed by the salt), is checked here first,
// as libssh's own check costs five times as much; anything unusual is left to libssh.
bool SurelyAnotherHashedName(std::string_view line, const std::string& name) {
  constexpr std::string_view kHashed = "|1|";
  if (!line.starts_with(kHashed)) return false;
  const std::string_view token = line.substr(kHashed.size(), line.find(' ') - kHashed.size());
  const std::size_t bar = token.find('|');
  if (bar == std::string_view::npos) return false;
  const std::optional<Digest> salt = DecodeDigest(token.substr(0, bar));
  const std::optional<Digest> hash = DecodeDigest(token.substr(bar + 1));
  if (!salt || !hash) return false;
  Digest mac{};
  unsigned mac_size = 0;
  if (HMAC(EVP_sha1(), salt->data(), static_cast<int>(salt->size()),
           reinterpret_cast<const unsigned char*>(name.data()), name.size(), mac.data(),
           &mac_size) == nullptr ||
      mac_size != kDigestBytes)
    return false;
  return mac != *hash;
}

}  // namespace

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
  if (SurelyAnotherHashedName(line.substr(start), host_name_)) return;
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
