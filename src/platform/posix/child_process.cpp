#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quelt {
namespace {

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
[[noreturn]] void StartChild(char* const argv[], const char* dir, int report_fd) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGINT, &default_action, nullptr);
  sigaction(SIGQUIT, &default_action, nullptr);
  if (chdir(dir) == 0) execvp(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report_fd, &error, sizeof error);
  _exit(127);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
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

int RunChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const std::string dir_text = dir.empty() ? std::string(".") : dir.string();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  InterruptsIgnored interrupts;
  const pid_t pid = fork();
  if (pid == 0) StartChild(args.data(), dir_text.c_str(), report[1]);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  const bool failed = StartFailed(report[0]);
  close(report[0]);
  const int status = WaitFor(pid);
  return failed ? -1 : status;
}

}  // namespace quelt
