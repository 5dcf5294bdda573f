#include "platform/posix/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/posix/error_words.h"
#include "platform/posix/line_io.h"
#include "platform/posix/unique_fd.h"
#include "platform/wake.h"

namespace quelt {
namespace {

constexpr const char* kDefaultDevices[] = {"/dev/ttyS0", "/dev/ttyS1"};
constexpr const char* kDeviceVariables[] = {"QUELT_COM1", "QUELT_COM2"};
constexpr const char* kDefaultLockDir = "/var/lock";
constexpr std::string_view kNetworkWord = "telnet";
constexpr time_t kLockWriteSeconds = 5;  // a lock without a PID younger than this is being written

struct Rate {
  long bits_per_second;
  speed_t speed;
};

// The rates termios takes.
constexpr Rate kRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Why a device did not open, with what to do about the usual cause.
std::string OpenFailure(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
      return "permission denied -- see the README on the dialout group";
    case EBUSY:
      return "in use by another program";
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "no such device";
    default:
      return ErrorWords(error_number);
  }
}

std::optional<speed_t> SpeedFor(std::string_view typed_text) {
  const std::string typed = Trimmed(typed_text);
  if (typed.empty() || typed.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : typed) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  for (const Rate& r : kRates) {
    if (r.bits_per_second == value) return r.speed;
  }
  return std::nullopt;
}

std::string EnvironmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::string DevicePath(int port) {
  return EnvironmentOr(kDeviceVariables[port - 1], kDefaultDevices[port - 1]);
}

std::string LockPath(const std::string& device) {
  const std::string dir = EnvironmentOr("QUELT_LOCK_DIR", kDefaultLockDir);
  const auto slash = device.find_last_of('/');
  const std::string base = slash == std::string::npos ? device : device.substr(slash + 1);
  return dir + "/LCK.." + base;
}

bool WrittenJustNow(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && ::time(nullptr) - st.st_mtime < kLockWriteSeconds;
}

// A lock names a process that still runs, or is being written right now: its owner creates
// it empty and writes the PID after.
bool LockIsLive(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;
  char text[32] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
  const bool young = WrittenJustNow(fd);
  ::close(fd);
  if (pid <= 0) return young;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The device lock of the UUCP convention: LCK..<device> holding the owner's PID, ten
// characters and a newline.
class DeviceLock {
 public:
  // Fails (held() false) when another live process holds the device.
  explicit DeviceLock(std::string path) : path_(std::move(path)) {
    for (int attempt = 0; attempt < 2 && !held_; ++attempt) {
      const int fd =
          ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0) {
        held_ = WritePid(fd);
        ::close(fd);
        if (!held_) ::unlink(path_.c_str());
      } else if (errno == EEXIST) {
        if (LockIsLive(path_)) return;
        ::unlink(path_.c_str());  // stale: its process is gone
      } else {
        // A lock directory that is missing or closed to this user: TIOCEXCL still guards.
        unlocked_ = errno == ENOENT || errno == EACCES || errno == EROFS || errno == EPERM;
        return;
      }
    }
  }
  ~DeviceLock() {
    if (held_) ::unlink(path_.c_str());
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

  bool Usable() const { return held_ || unlocked_; }

 private:
  static bool WritePid(int fd) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(::getpid()));
    return n > 0 && ::write(fd, text, static_cast<std::size_t>(n)) == n;
  }

  std::string path_;
  bool held_ = false;
  bool unlocked_ = false;
};

class PosixSerialLink final : public SerialLink {
 public:
  PosixSerialLink(int fd, std::unique_ptr<DeviceLock> lock) : fd_(fd), lock_(std::move(lock)) {}
  // HUPCL drops DTR on this close, which hangs the modem up; the lock goes after the port.
  // Exclusive use ends with the call: the flag stays on the device after a close.
  ~PosixSerialLink() override {
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  PosixSerialLink(const PosixSerialLink&) = delete;
  PosixSerialLink& operator=(const PosixSerialLink&) = delete;

  std::string Read() override {
    LineRead got = ReadAvailable(fd_);
    if (got.bytes.empty()) hung_up_ = HungUp();
    return std::move(got.bytes);
  }

  Wake NextWake() override { return hung_up_ ? Wake{} : Wake{Wake::kNoTimer, fd_}; }

  bool Write(std::string_view bytes) override { return WriteAll(fd_, bytes, LineKind::Device); }

 private:
  // A read of nothing is also what a line that hung up gives; only poll tells them apart. A
  // hung-up line would end every wait at once, so it is no longer waited on.
  bool HungUp() const {
    pollfd line{fd_, POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

  int fd_;
  std::unique_ptr<DeviceLock> lock_;
  bool hung_up_ = false;
};

// Raw 8N1 at the given speed, reads that never wait, the modem's control lines ignored
// except that closing drops DTR.
bool SetUpLine(int fd, speed_t speed) {
  termios line{};
  if (::tcgetattr(fd, &line) != 0) return false;
  ::cfmakeraw(&line);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  line.c_cflag |= CLOCAL | CREAD | CS8 | HUPCL;
  line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  if (::cfsetispeed(&line, speed) != 0 || ::cfsetospeed(&line, speed) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &line) != 0) return false;
  ::tcflush(fd, TCIOFLUSH);
  return true;
}

}  // namespace

bool PosixSerialPorts::OnNetwork(int port) {
  return (port == 1 || port == 2) && DevicePath(port) == kNetworkWord;
}

PortOpening PosixSerialPorts::Open(int port, std::string_view baud_text) {
  const std::string com = "COM" + std::to_string(port);
  if (port != 1 && port != 2) return {nullptr, com + ": no such port"};
  if (OnNetwork(port)) return {nullptr, com + ": set to the network modem (telnet)"};
  const std::string device = DevicePath(port);
  const std::string named = com + " (" + device + "): ";
  const std::optional<speed_t> speed = SpeedFor(baud_text);
  if (!speed)
    return {nullptr, named + "the system does not support " + Trimmed(baud_text) + " bit/s"};
  const std::string lock_path = LockPath(device);
  auto lock = std::make_unique<DeviceLock>(lock_path);
  if (!lock->Usable()) return {nullptr, named + "locked by another program (" + lock_path + ")"};
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsOpen()) return {nullptr, named + OpenFailure(errno)};
  std::string failure;
  if (!::isatty(fd.Get())) {
    failure = "not a serial device";
  } else if (::ioctl(fd.Get(), TIOCEXCL) != 0) {
    failure = OpenFailure(errno);
  } else if (!SetUpLine(fd.Get(), *speed)) {
    failure = "cannot be set up (" + ErrorWords(errno) + ")";
  }
  if (!failure.empty()) return {nullptr, named + failure};
  return {std::make_unique<PosixSerialLink>(fd.Release(), std::move(lock)), {}};
}

}  // namespace quelt
