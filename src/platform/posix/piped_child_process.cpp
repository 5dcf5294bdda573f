/*
 * Runs a program with its input and output on one socket pair and its errors on a pipe.
 * StartPipedChild forks, then blocks on a report pipe until exec closes it or an errno arrives,
 * and hands the parent's ends to a PosixPipedChild. The caller then sleeps on the epoll descriptor
 * NextWake gives and drains both streams. Once both have ended, Ended collects the exit status.
 */
#include "platform/posix/piped_child_process.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/posix/child_process.h"
#include "platform/posix/line_io.h"
#include "platform/posix/unique_fd.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

// An ended child whose exit is not yet to be had is looked at again this soon.
constexpr double kReapLookSeconds = 0.01;

// In the child after fork: only async-signal-safe calls. A failed start is reported through
// the close-on-exec pipe.
[[noreturn]] void StartChild(const char* program, char* const argv[], const char* dir, int line,
                             int errors, int report_fd) {
  // A session of its own leaves the child without a controlling terminal, so the terminal's keys
  // send it no signals.
  setsid();
  // The kernel kills the child if the thread that forked it ends first; the setting survives an
  // ordinary exec.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  // Exec resets handlers but keeps ignored signals ignored and the mask as it was, so both are put
  // back here.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU})
    sigaction(sig, &default_action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The copies on 0, 1 and 2 stay open across exec while the close-on-exec originals go. The first
  // step to fail ends the chain, so errno is still its own.
  if (dup2(line, 0) >= 0 && dup2(line, 1) >= 0 && dup2(errors, 2) >= 0 && chdir(dir) == 0)
    execv(program, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report_fd, &error, sizeof error);
  _exit(127);
}

// Both ends owned at once; none open when the system refused.
FdPair Owned(const int (&ends)[2]) { return {UniqueFd(ends[0]), UniqueFd(ends[1])}; }

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// A process's state as /proc gives it ('R' running, 'S' sleeping...); '?' where it cannot.
char StateOf(pid_t pid) {
  const UniqueFd stat(
      open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
  if (stat.Get() < 0) return '?';
  char text[512];
  const ssize_t got = read(stat.Get(), text, sizeof text);
  if (got <= 0) return '?';
  // The name in parentheses may hold any byte: the state follows the last ")".
  const std::string_view line(text, static_cast<std::size_t>(got));
  // In "42 (a) b) S 1" the last ")" is followed by a space, then the state, two places on.
  const std::size_t close = line.rfind(')');
  return close != std::string_view::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Owns the pid and three descriptors. A stream's descriptor turns -1 once it is read to its end,
// and status_ is set once, when the child is reaped; after that no signal is sent, as the pid may
// belong to another process.
class PosixPipedChild final : public PipedChild {
 public:
  PosixPipedChild(pid_t pid, int line, int errors)
      : pid_(pid), line_(line), errors_(errors), poll_(epoll_create1(EPOLL_CLOEXEC)) {
    SetNonBlocking(line_);
    SetNonBlocking(errors_);
    Watch(line_, EPOLLIN);
    Watch(errors_, EPOLLIN);
  }
  ~PosixPipedChild() override {
    // Killing comes first, as the Reap after it blocks until the child is gone.
    Kill();
    Reap(0);
    for (int fd : {line_, errors_, poll_})
      if (fd >= 0) close(fd);
  }
  PosixPipedChild(const PosixPipedChild&) = delete;
  PosixPipedChild& operator=(const PosixPipedChild&) = delete;

  std::string Read() override { return Drain(line_); }
  std::size_t Unread() override {
    int bytes = 0;
    if (line_ < 0 || ioctl(line_, FIONREAD, &bytes) != 0 || bytes < 0) return 0;
    return static_cast<std::size_t>(bytes);
  }
  std::string ReadErrors() override { return Drain(errors_); }
  bool AtRest() override {
    if (status_) return true;
    int unread = 0;
    // Input the child has not read yet is work still to do, even if it sleeps at this moment.
    if (line_ >= 0 && ioctl(line_, SIOCOUTQ, &unread) == 0 && unread > 0) return false;
    const char state = StateOf(pid_);
    return state == 'S' || state == 'Z' || state == '?';
  }

  bool Write(std::string_view bytes) override {
    return line_ >= 0 && WriteAll(line_, bytes, LineKind::Socket);
  }

  void CloseInput() override {
    // Only the sending half closes: the child reads an end of input, and its remaining output can
    // still be read.
    if (line_ >= 0) shutdown(line_, SHUT_WR);
  }
  void Stop() override {
    if (!status_) kill(pid_, SIGTERM);
  }
  void Kill() override {
    if (!status_) kill(pid_, SIGKILL);
  }

  std::optional<int> Ended() override {
    // The status is held back until both streams are read out, so no output comes after the exit
    // is reported.
    if (line_ >= 0 || errors_ >= 0) return std::nullopt;
    Reap(WNOHANG);
    return status_;
  }

  Wake NextWake(const Wake& also, bool its_output) override {
    // Output left unread would keep the epoll descriptor ready and wake the caller again and
    // again, so the line is taken out while its output is not wanted. The errors stay watched.
    if (line_ >= 0 && its_output != output_watched_) {
      if (its_output) {
        Watch(line_, EPOLLIN);
      } else {
        epoll_ctl(poll_, EPOLL_CTL_DEL, line_, nullptr);
      }
      output_watched_ = its_output;
    }
    if (also.descriptor != watched_ || also.for_writing != watched_for_writing_) {
      if (watched_ >= 0) epoll_ctl(poll_, EPOLL_CTL_DEL, watched_, nullptr);
      watched_ = also.descriptor;
      watched_for_writing_ = also.for_writing;
      if (watched_ >= 0) Watch(watched_, also.for_writing ? EPOLLIN | EPOLLOUT : EPOLLIN);
    }
    Wake wake{also.timer_seconds, poll_};
    // With both streams closed nothing of the child's is left to wake the poll, so a short timer
    // has the caller ask Ended again.
    if (line_ < 0 && errors_ < 0 && !status_) wake = wake.DueWithin(kReapLookSeconds);
    return wake;
  }

 private:
  void Watch(int fd, unsigned events) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    epoll_ctl(poll_, EPOLL_CTL_ADD, fd, &event);
  }

  // Everything waiting on fd; at its end the descriptor is closed and no longer watched.
  std::string Drain(int& fd) {
    if (fd < 0) return {};
    LineRead got = ReadAvailable(fd);
    if (got.ended) {
      // Taken out of the epoll set while the descriptor is still open, as its number means nothing
      // there after the close.
      epoll_ctl(poll_, EPOLL_CTL_DEL, fd, nullptr);
      close(fd);
      fd = -1;
    }
    return std::move(got.bytes);
  }

  void Reap(int options) {
    if (status_) return;
    int status = 0;
    pid_t got;
    do {
      got = waitpid(pid_, &status, options);
    } while (got < 0 && errno == EINTR);
    // With WNOHANG a child still running gives 0, and status_ stays unset for a later look.
    if (got != pid_) return;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid_;
  int line_;
  int errors_;
  int poll_;
  int watched_ = -1;
  bool output_watched_ = true;
  bool watched_for_writing_ = false;
  std::optional<int> status_;
};

}  // namespace

std::unique_ptr<PipedChild> StartPipedChild(const std::vector<std::string>& argv,
                                            const fs::path& dir) {
  if (argv.empty()) return nullptr;
  const char* path_env = std::getenv("PATH");
  const auto program = ResolveProgram(argv[0], path_env ? path_env : "");
  if (!program) return nullptr;
  // The argument array and the folder's text are built before the fork, as the child may not
  // allocate memory.
  std::vector<char*> args = ExecArguments(argv);
  const std::string dir_text = dir.empty() ? std::string(".") : dir.string();

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  FdPair line = Owned(ends);
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  FdPair errors = Owned(ends);
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  FdPair report = Owned(ends);
  const pid_t pid = fork();
  if (pid == 0)
    StartChild(program->c_str(), args.data(), dir_text.c_str(), line.second.Get(),
               errors.second.Get(), report.second.Get());
  // While the parent held these ends open, the read of the report below would not end after a good
  // exec, nor would the streams when the child closes them.
  for (UniqueFd* theirs : {&line.second, &errors.second, &report.second}) theirs->Reset();
  const bool failed = pid < 0 || ChildStartFailed(report.first.Get());
  report.first.Reset();
  // A child that could not exec has left through _exit, and is reaped here so that no zombie
  // stays.
  if (pid > 0 && failed) waitpid(pid, nullptr, 0);
  if (failed) return nullptr;
  return std::make_unique<PosixPipedChild>(pid, line.first.Release(), errors.first.Release());
}

}  // namespace quelt
