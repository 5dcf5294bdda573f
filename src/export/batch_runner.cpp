/*
 * Reads a batch file line by line, splits each line into words and either deletes the named files
 * or starts a program with the words as its arguments. RunCommand makes that choice and prints a
 * message when it fails, which does not stop the lines after it. The console and the program
 * runner are one object, so messages and programs go through the same suspended screen.
 */
#include "export/batch_runner.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "core/console.h"
#include "core/dos_files.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "list/list_file.h"
#include "platform/children.h"
#include "platform/posix/child_process.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

constexpr std::string_view kBadCommand = "Bad command or file name\r\n";
constexpr std::string_view kFileNotFound = "File not found\r\n";
// What DOS tries after the bare name, in its order.
constexpr std::string_view kProgramExtensions[] = {"", ".com", ".exe"};

// A slash would let a word lead out of the directory it is joined to, and the two dot names are
// directories.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// With the error code a path that can't be examined counts as no file instead of throwing.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The file in dir named name, exactly or else in any case.
std::optional<fs::path> FileInAnyCase(const fs::path& dir, const std::string& name) {
  if (IsFile(dir / name)) return dir / name;
  std::error_code ec;
  const std::string wanted = Lower(name);
  std::optional<fs::path> found;
  // A directory that can't be opened gives an iterator already at its end, so nothing is found.
  for (const auto& item : fs::directory_iterator(dir, ec)) {
    const fs::path& candidate = item.path();
    if (Lower(candidate.filename().string()) != wanted || !IsFile(candidate)) continue;
    if (!found || candidate < *found) found = candidate;  // the same choice on every run
  }
  return found;
}

void Erase(Console& con, const Settings& settings, const std::vector<std::string>& words) {
  Children& console = con.platform.Programs();
  if (words.size() < 2) {
    console.WriteConsole(kFileNotFound);
    return;
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::error_code ec;
    const fs::path target = FindFile(settings, words[i]);
    // The tests run left to right, so remove is reached only for a plain name that is a regular
    // file; one bad name does not keep the others from being deleted.
    if (!IsPlainName(words[i]) || !IsFile(target) || !fs::remove(target, ec))
      console.WriteConsole(kFileNotFound);
  }
}

// Needs at least one word; RunBatchFile skips blank lines before it gets here.
void RunCommand(Console& con, const Settings& settings, std::vector<std::string> words) {
  if (Lower(words[0]) == "erase") {
    Erase(con, settings, words);
    return;
  }
  const char* path_env = std::getenv("PATH");
  const auto program = FindProgram(settings.work_dir, words[0], path_env ? path_env : "");
  if (!program) {
    con.platform.Programs().WriteConsole(kBadCommand);
    return;
  }
  words[0] = program->string();
  if (con.platform.Programs().Run(words, settings.work_dir) == -1)
    con.platform.Programs().WriteConsole(kBadCommand);
}

}  // namespace

std::vector<std::string> CommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    // The last word has no blank after it, and min turns the npos into the line's length. Quotes
    // have no meaning here: "a b" in quotes is two words.
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.emplace_back(line.substr(start, end - start));
    pos = end;
  }
  return words;
}

std::optional<fs::path> FindProgram(const fs::path& work_dir, std::string_view word,
                                    std::string_view path_list) {
  if (!IsPlainName(word)) return std::nullopt;
  // Each extension is tried in any case before the next, so LIST wins over list.com for "list".
  for (std::string_view extension : kProgramExtensions)
    if (auto found = FileInAnyCase(work_dir, std::string(word) + std::string(extension)))
      return found;
  return ResolveProgram(std::string(word), path_list);
}

void RunBatchFile(Console& con, const Settings& settings, std::string_view batch_name) {
  LineReader batch;
  if (!batch.Open(FindFile(settings, batch_name))) return;
  SuspendedScreen suspended(con.platform.Programs());
  std::string line;
  while (batch.ReadLine(line)) {
    std::vector<std::string> words = CommandWords(line);
    if (!words.empty()) RunCommand(con, settings, std::move(words));
  }
}

}  // namespace quelt
