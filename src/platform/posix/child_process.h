#pragma once
// Outside programs, started from an argument vector (never through a shell) and waited for.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelt {

// Runs argv[0] (a path, or a name looked up on PATH) with argv in dir, sharing this
// process's terminal, and waits for its end. Answers its exit status, 128 + the signal that
// ended it, or -1 when it could not be started (no such program, dir unusable, no argv, or a
// file the system cannot run: it is never handed to a shell instead).
// While it runs, SIGINT and SIGQUIT from the terminal are the child's alone. When the child
// stops (Ctrl-Z), stop_self is called to stop this process too, so the shell gets the whole
// job back; once it returns (the job was continued) the child is continued as well.
// When a SIGTERM or SIGHUP arrives and end_requested then answers true, the child is ended:
// SIGTERM, then SIGKILL after kEndGraceSeconds.
inline constexpr double kEndGraceSeconds = 1.0;
int RunChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                    const std::function<void()>& stop_self = {},
                    const std::function<bool()>& end_requested = {});

// After a fork whose child writes its errno to report_fd when exec fails (and nothing when it
// succeeds, the descriptor closing on exec): true when the program did not start.
bool ChildStartFailed(int report_fd);
// argv as execv takes it, ending in a null pointer; valid while argv is.
std::vector<char*> ExecArguments(const std::vector<std::string>& argv);

// The file a program name stands for: a name holding "/" is taken as it is, any other is
// looked up on path_list (PATH's value) for an executable regular file.
std::optional<std::filesystem::path> ResolveProgram(const std::string& name,
                                                    std::string_view path_list);

}  // namespace quelt
