#include "export/native_export.h"

#include <map>
#include <system_error>
#include <vector>

#include "core/console_helpers.h"
#include "core/core_scope.h"
#include "core/dos_files.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "export/directory_format.h"
#include "platform/posix/error_words.h"
#include "platform/posix/safe_file.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

// A directory file beyond this is not one a terminal program wrote; it is left alone.
constexpr std::size_t kLargestDirectory = 16 << 20;

struct ExistingFile {
  std::string text;     // empty for a file that is not there
  std::string failure;  // why it cannot be read
};

// Never through a link, and never a device or pipe that could block the read.
ExistingFile ReadExisting(const fs::path& path) {
  FileText read = ReadFileText(path, kLargestDirectory + 1, Links::Refuse);
  if (read.failure && read.failure->kind == FileFailure::Kind::Missing) return {};
  if (read.failure) return {{}, FailureWords(*read.failure)};
  if (read.text.size() > kLargestDirectory) return {{}, "it is larger than 16 MiB"};
  return {std::move(read.text), {}};
}

std::vector<NewEntry> EntriesOf(const DirectoryFormat& f, std::span<const DirectoryBoard> boards,
                                std::string_view line_end) {
  std::vector<NewEntry> entries;
  for (const DirectoryBoard& board : boards)
    entries.push_back({f.key(board.name), f.entry(board, line_end)});
  return entries;
}

// The last board of each name, in the order the names first came.
std::vector<DirectoryBoard> OnePerName(const DirectoryFormat& f,
                                       std::span<const DirectoryBoard> boards) {
  std::vector<DirectoryBoard> unique;
  std::map<std::string, std::size_t> at;
  for (const DirectoryBoard& board : boards) {
    const auto [found, fresh] = at.try_emplace(f.key(board.name), unique.size());
    if (fresh)
      unique.push_back(board);
    else
      unique[found->second] = board;
  }
  return unique;
}

std::string Boards(int n) { return NumberWithSign(n) + (n == 1 ? " board" : " boards"); }

std::vector<std::string> OutcomeLines(const DirectoryFormat& f, std::string_view file,
                                      std::span<const DirectoryBoard> boards,
                                      const NativeOutcome& outcome) {
  if (!outcome.written)
    return {std::string(file) + " " + outcome.failure + ".",
            "The old " + std::string(file) + " is as it was; no board was exported."};
  std::string written =
      Boards(static_cast<int>(boards.size())) + " written to " + std::string(file);
  if (f.tells_network) {
    long network = 0;
    for (const DirectoryBoard& board : boards) network += board.network ? 1 : 0;
    written += ":" + NumberWithSign(network) + " over the network," +
               NumberWithSign(static_cast<long>(boards.size()) - network) + " by modem";
  }
  return {written + ".", NumberWithSign(outcome.replaced) + " replaced," +
                             NumberWithSign(outcome.added) + " added;" +
                             NumberWithSign(outcome.kept) +
                             (outcome.kept == 1 ? " other entry kept as it was."
                                                : " other entries kept as they were.")};
}

void DrawOutcome(CoreScope& p, const std::vector<std::string>& lines) {
  const HiddenPointer hidden(p, PointerAfter::Shown);
  Color(p, kTextPen);
  p.screen().Cls();
  for (const std::string& line : lines) PrintLine(p, line);
  PrintLine(p, "");
  PrintLine(p, "Hit Enter to Return" + QuipText(p));
}

void ShowOutcome(CoreScope& p, const std::vector<std::string>& lines) {
  DrawOutcome(p, lines);
  if (WaitKeyOrClick(p)) CreditsAndExit(p);
}

}  // namespace

std::string_view NativeFileName(NativeFormat format) { return FormatOf(format).file_name; }

NativeOutcome WriteNativeDirectory(const fs::path& path, NativeFormat format,
                                   std::span<const DirectoryBoard> boards) {
  const DirectoryFormat& f = FormatOf(format);
  ExistingFile existing = ReadExisting(path);
  NativeOutcome outcome;
  if (!existing.failure.empty()) {
    outcome.failure = "could not be read: " + existing.failure;
    return outcome;
  }
  const std::string text = existing.text.empty() ? f.head("\r\n") : std::move(existing.text);
  const std::string_view line_end = LineEndOf(text);
  const MergedDirectory merged = MergeEntries(f.split(text), EntriesOf(f, boards, line_end),
                                              {line_end, f.blank_line_between, f.closing});
  std::error_code error;
  if (!ReplaceFileSafely(path, merged.text, error)) {
    outcome.failure = "could not be written: " + ErrorWords(error.value());
    return outcome;
  }
  return {true, {}, merged.replaced, merged.added, merged.kept};
}

void ExportNative(CoreScope& p, const Geography& geo, const TaggedNumber& is_tagged,
                  NativeFormat format) {
  const DirectoryFormat& f = FormatOf(format);
  const fs::path path = FindFile(p, f.file_name);
  const std::string file = path.filename().string();
  const std::string& list = p.settings.list_file_name;
  const DialingMap map = LoadDialingMap(p);
  const TaggedBoards tagged = ReadTaggedBoards(
      p, geo, is_tagged, [&map](std::string_view dialed) { return LookUp(map, dialed); });
  if (!tagged.list_read)
    return ShowOutcome(p, {list + " could not be read; " + file + " is as it was."});
  if (tagged.boards.empty())
    return ShowOutcome(p,
                       {"No tagged board was found in " + list + "; " + file + " is as it was."});
  const std::vector<DirectoryBoard> boards = OnePerName(f, tagged.boards);
  const NativeOutcome outcome = WriteNativeDirectory(path, format, boards);
  ShowOutcome(p, OutcomeLines(f, file, boards, outcome));
}

}  // namespace quelt
