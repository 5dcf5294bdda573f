#include "export/fondir_input.h"

#include <filesystem>

#include "core/dos_files.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace quelt {
namespace {

constexpr std::size_t kShortestLine = 28;
constexpr std::size_t kFieldWidth = 35;
constexpr std::string_view kSeparator = "\",\"";
constexpr std::string_view kLineEnd = "\r\n";
// Twenty million boards' lines: more than any list holds, less than memory.
constexpr std::size_t kMostTagFileBytes = std::size_t{1} << 30;

}  // namespace

std::optional<std::string> FondirDataLine(std::string_view tag_line) {
  const std::string line = Trim(tag_line);
  if (line.size() < kShortestLine) return std::nullopt;
  // Without the opening quote of the first field and the comma after the last.
  std::string_view rest = std::string_view(line).substr(1, line.size() - 2);
  std::string out;
  std::size_t col = kFieldWidth;
  for (std::size_t k = rest.find(kSeparator); k != std::string_view::npos;
       k = rest.find(kSeparator)) {
    out += rest.substr(0, k);
    rest.remove_prefix(k + kSeparator.size());
    // Blanks only lengthen a line: a field wider than its columns pushes the rest along.
    if (col > out.size()) out.resize(col, ' ');
    col += kFieldWidth;
  }
  out += rest;
  return out;
}

std::string FondirInputText(std::string_view tag_file_text) {
  std::string out(kFondirHeader);
  out += kLineEnd;
  while (!tag_file_text.empty()) {
    const std::size_t end = tag_file_text.find('\n');
    std::string_view line = tag_file_text.substr(0, end);
    tag_file_text.remove_prefix(end == std::string_view::npos ? tag_file_text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const auto data = FondirDataLine(line)) {
      out += *data;
      out += kLineEnd;
    }
  }
  return out;
}

bool MakeFondirInput(const Settings& settings) {
  const OrFailure<std::string> text =
      ReadFileCapped(FindFile(settings, settings.reserved_names[kTagFile]), kMostTagFileBytes);
  if (!text) return false;
  return ReplaceFileSafely(FindFile(settings, settings.reserved_names[kFondirInputFile]),
                           FondirInputText(*text));
}

}  // namespace quelt
