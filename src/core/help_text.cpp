#include "core/help_text.h"

#include <fstream>
#include <sstream>

#include "core/dos_files.h"
#include "core/program.h"
#include "core/startup.h"

namespace quelt {
namespace {

constexpr int kTabWidth = 8;
constexpr char kEndOfText = 26;  // DOS text files may end in Ctrl-Z

bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return !in.bad();
}

void Tab(CellBuffer& screen) {
  do {
    screen.Print(" ");
  } while ((screen.CursorCol() - 1) % kTabWidth != 0 && screen.CursorCol() <= kScreenCols);
}

}  // namespace

std::string HelpFileText(const Program& p) {
  std::string text;
  if (ReadWholeFile(FindFile(p, "quelt.hlp"), text)) return text;
  if (ReadWholeFile(std::filesystem::path(QUELT_DATADIR) / "quelt.hlp", text)) return text;
  return std::string(BuiltinHelpText());
}

void TypeText(CellBuffer& screen, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEndOfText) return;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '\r') screen.Locate(screen.CursorRow(), 1);
    else if (c == '\n') screen.NewLine();
    else if (c == '\t') Tab(screen);
    else screen.Print(std::string_view(&bytes[i], 1));
  }
}

}  // namespace quelt
