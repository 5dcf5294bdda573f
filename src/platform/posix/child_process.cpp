#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace fs = std::filesystem;

namespace quelt {
namespace {

bool IsExecutableFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const fs::perms perms = fs::status(path, ec).permissions();
  return (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
         fs::perms::none;
}

// Ignores the terminal's interrupt keys in this process for as long as it lives, as a shell
// does while a foreground command runs.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction old_int_ {
  }, old_quit_{};
};

// In the child after fork: only async-signal-safe calls. A failed start is reported through
// the close-on-exec pipe, so an exit status of 127 from a real program stays its own.
[[noreturn]] void StartChild(const char* program, char* const argv[], const char* dir,
                             int report_fd) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGINT, &default_action, nullptr);
  sigaction(SIGQUIT, &default_action, nullptr);
  if (chdir(dir) == 0) execv(program, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report_fd, &error, sizeof error);
  _exit(127);
}

int WaitFor(pid_t pid, const std::function<void()>& stop_self) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (!WIFSTOPPED(status)) break;
    // The child stopped alone would leave the shell waiting on us: stop with it.
    if (stop_self) stop_self();
    kill(pid, SIGCONT);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool StartFailed(int report_fd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(report_fd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

}  // namespace

std::optional<fs::path> ResolveProgram(const std::string& name, std::string_view path_list) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) return fs::path(name);
  while (!path_list.empty()) {
    const std::size_t end = path_list.find(':');
    const std::string_view dir = path_list.substr(0, end);
    path_list.remove_prefix(end == std::string_view::npos ? path_list.size() : end + 1);
    // An empty entry would mean the current directory, which a name alone never means here.
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

int RunChildProcess(const std::vector<std::string>& argv, const fs::path& dir,
                    const std::function<void()>& stop_self) {
  if (argv.empty()) return -1;
  const char* path_env = std::getenv("PATH");
  const auto program = ResolveProgram(argv[0], path_env ? path_env : "");
  if (!program) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const std::string dir_text = dir.empty() ? std::string(".") : dir.string();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  InterruptsIgnored interrupts;
  const pid_t pid = fork();
  if (pid == 0) StartChild(program->c_str(), args.data(), dir_text.c_str(), report[1]);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  const bool failed = StartFailed(report[0]);
  close(report[0]);
  const int status = WaitFor(pid, stop_self);
  return failed ? -1 : status;
}

}  // namespace quelt
