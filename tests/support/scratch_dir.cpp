/*
 * Gives each test its own directory, created in the constructor and removed with its contents in
 * the destructor, plus helpers for files and CR LF text.
 */
#include "support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quelt::test {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quelt-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so pattern holds the real path only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  // A test may leave a read-only directory behind; open it up so it can be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(std::string_view name, std::string_view bytes) const {
  // Binary mode keeps line ends as given; an existing file is replaced.
  std::ofstream out(path_ / std::string(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::Read(std::string_view name) const {
  std::ifstream in(path_ / std::string(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScratchDir::Exists(std::string_view name) const {
  // Links are followed, so a dangling one counts as absent.
  return std::filesystem::exists(path_ / std::string(name));
}

std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (auto line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> CrlfLines(std::string_view text) {
  std::vector<std::string> lines;
  // For "a\r\nb" the first find ends at 1 and yields "a"; the next, from 3, finds nothing, so "b"
  // is left out.
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string_view::npos;
       at = end + 2)
    lines.emplace_back(text.substr(at, end - at));
  return lines;
}

}  // namespace quelt::test
