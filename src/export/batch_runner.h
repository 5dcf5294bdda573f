#pragma once
// Runs a batch file as the DOS command interpreter would, with no shell: a line's words are
// an argument vector, "erase NAME" deletes the file, any other first word names a program,
// looked up in the work dir first (NAME, NAME.com, NAME.exe, any case), then on PATH.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelt {

struct Console;
struct Settings;

// Runs every line of the batch file in the work dir with the screen suspended; a command
// that names no program prints "Bad command or file name" and the batch goes on.
void RunBatchFile(Console& con, const Settings& settings, std::string_view batch_name);

// A line split at blanks and tabs.
std::vector<std::string> CommandWords(std::string_view line);
// The program a command word names, or nothing. path_list is PATH's value.
std::optional<std::filesystem::path> FindProgram(const std::filesystem::path& work_dir,
                                                 std::string_view word, std::string_view path_list);

}  // namespace quelt
