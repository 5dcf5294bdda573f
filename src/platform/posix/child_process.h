#pragma once
// Outside programs, started from an argument vector (never through a shell) and waited for.
#include <filesystem>
#include <string>
#include <vector>

namespace quelt {

// Runs argv[0] (a path, or a name looked up on PATH) with argv in dir, sharing this
// process's terminal, and waits for its end. Answers its exit status, 128 + the signal that
// ended it, or -1 when it could not be started (no such program, dir unusable, no argv).
// While it runs, SIGINT and SIGQUIT from the terminal are the child's alone.
int RunChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir);

}  // namespace quelt
