#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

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

extern "C" void NoteChildChange(int) {}

// For as long as it lives, the signals a wait must not miss are held back except inside
// Wait: a child's change of state (SIGCHLD) and the ends asked of the program. One arriving
// between a look and the wait then ends the wait instead of waiting behind it.
class ChildWatch {
 public:
  ChildWatch() {
    struct sigaction note {};
    note.sa_handler = NoteChildChange;
    sigemptyset(&note.sa_mask);
    sigaction(SIGCHLD, &note, &old_chld_);
    sigset_t held = Watched();
    sigprocmask(SIG_BLOCK, &held, &old_mask_);
  }
  ~ChildWatch() {
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(SIGCHLD, &old_chld_, nullptr);
  }
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;

  const sigset_t& OldMask() const { return old_mask_; }
  void Wait() const {
    sigset_t open = old_mask_;
    for (int signal_number : kWatched) sigdelset(&open, signal_number);
    sigsuspend(&open);
  }

 private:
  static constexpr int kWatched[] = {SIGCHLD, SIGTERM, SIGHUP};
  static sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kWatched) sigaddset(&set, signal_number);
    return set;
  }

  struct sigaction old_chld_ {};
  sigset_t old_mask_{};
};

// In the child after fork: only async-signal-safe calls. A failed start is reported through
// the close-on-exec pipe, so an exit status of 127 from a real program stays its own.
[[noreturn]] void StartChild(const char* program, char* const argv[], const char* dir,
                             int report_fd, const sigset_t& mask) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGINT, &default_action, nullptr);
  sigaction(SIGQUIT, &default_action, nullptr);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (chdir(dir) == 0) execv(program, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report_fd, &error, sizeof error);
  _exit(127);
}

int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Asked to end, then made to: a child that takes no notice of SIGTERM is killed after the grace.
int EndChild(pid_t pid) {
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);
  constexpr long kLookNanoseconds = 10'000'000;
  const int looks = static_cast<int>(kEndGraceSeconds * 1e9 / kLookNanoseconds);
  int status = 0;
  for (int look = 0; look < looks; ++look) {
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitStatus(status);
    const timespec pause{0, kLookNanoseconds};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitStatus(status);
}

int WaitFor(pid_t pid, const ChildWatch& watch, const std::function<void()>& stop_self,
            const std::function<bool()>& end_requested) {
  int status = 0;
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (got < 0 && errno != EINTR) return -1;
    if (got == pid && !WIFSTOPPED(status)) return ExitStatus(status);
    if (got == pid) {
      // The child stopped alone would leave the shell waiting on us: stop with it.
      if (stop_self) stop_self();
      kill(pid, SIGCONT);
      continue;
    }
    if (end_requested && end_requested()) return EndChild(pid);
    watch.Wait();
  }
}

}  // namespace

bool ChildStartFailed(int report_fd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(report_fd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

std::vector<char*> ExecArguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  return args;
}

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
                    const std::function<void()>& stop_self,
                    const std::function<bool()>& end_requested) {
  if (argv.empty()) return -1;
  const char* path_env = std::getenv("PATH");
  const auto program = ResolveProgram(argv[0], path_env ? path_env : "");
  if (!program) return -1;
  std::vector<char*> args = ExecArguments(argv);
  const std::string dir_text = dir.empty() ? std::string(".") : dir.string();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  InterruptsIgnored interrupts;
  const ChildWatch watch;
  const pid_t pid = fork();
  if (pid == 0)
    StartChild(program->c_str(), args.data(), dir_text.c_str(), report[1], watch.OldMask());
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  const bool failed = ChildStartFailed(report[0]);
  close(report[0]);
  const int status = WaitFor(pid, watch, stop_self, end_requested);
  return failed ? -1 : status;
}

}  // namespace quelt
