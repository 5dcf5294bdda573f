#include "core/help_text.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/dos_files.h"
#include "platform/cell_buffer.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr int kTabWidth = 8;
constexpr char kEndOfText = 26;  // DOS text files may end in Ctrl-Z

// Where the program was installed, found from the program itself, so that an install under
// any prefix (or moved elsewhere whole) finds its data; else where the build meant to put it.
std::vector<std::filesystem::path> InstalledDataDirs() {
  std::vector<std::filesystem::path> dirs;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back(self.parent_path() / QUELT_DATADIR_FROM_BINDIR);
  dirs.emplace_back(QUELT_DATADIR);
  return dirs;
}

void Tab(CellBuffer& screen) {
  do {
    screen.Print(" ");
  } while ((screen.CursorCol() - 1) % kTabWidth != 0 && screen.CursorCol() <= kScreenCols);
}

}  // namespace

std::string HelpFileText(const Settings& settings) {
  if (OrFailure<std::string> text =
          ReadFileCapped(FindFile(settings, "quelt.hlp"), kSmallFileLimit))
    return std::move(*text);
  for (const std::filesystem::path& dir : InstalledDataDirs())
    if (OrFailure<std::string> text = ReadFileCapped(dir / "quelt.hlp", kSmallFileLimit))
      return std::move(*text);
  return std::string(BuiltinHelpText());
}

void TypeText(CellBuffer& screen, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEndOfText) return;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '\r')
      screen.Locate(screen.CursorRow(), 1);
    else if (c == '\n')
      screen.NewLine();
    else if (c == '\t')
      Tab(screen);
    else
      screen.Print(std::string_view(&bytes[i], 1));
  }
}

}  // namespace quelt
