// The dialer over a real serial line: a pseudo-terminal whose master side plays a Hayes modem
// that connects, once dialled, to a board served on 127.0.0.1.
#include "platform/posix/serial_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "dial/dialer.h"
#include "platform/key_codes.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// Bounds the waits for the line, so that lost bytes end in a failed expectation and not in a hung
// test.
constexpr auto kLongestWait = std::chrono::seconds(5);
// Each server thread looks at its stop token between polls, so an idle one notices a stop within
// about this time.
constexpr int kPollMs = 20;

// The bytes C9 CD BB are the code page 437 box characters ╔═╗. On the screen they become UTF-8 of
// three bytes each, so the line's text is 15 + 9 = 24 bytes long, the length the dialling test
// cuts from the row.
const std::string kBanner = "\x1b[2J\x1b[1;36mThe Test Board \xC9\xCD\xBB\x1b[0m\r\n";

// A write may take only part of the bytes, so the rest is offered again until none is left; an
// error or a write of nothing gives up with false.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A board on 127.0.0.1: sends its banner to the caller, then echoes what it receives.
class Board {
 public:
  Board() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one at bind, and getsockname then tells
    // which. Parallel test runs therefore don't collide on a fixed number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("no board socket");
    port_ = ntohs(address.sin_port);
    // Started last, once the socket is listening: Serve uses listener_ from its first step, and a
    // caller may connect before accept is reached because the backlog holds it.
    thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
  }
  ~Board() {
    // The thread must be joined before the listener is closed, since Serve may still be polling
    // that descriptor.
    thread_.request_stop();
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  // Serves a single caller and then returns. Both loops poll with a time limit rather than block
  // in accept or read, or the destructor's join could wait for ever.
  void Serve(std::stop_token stop) {
    int caller = -1;
    while (caller < 0 && !stop.stop_requested()) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, kPollMs) > 0) caller = ::accept(listener_, nullptr, nullptr);
    }
    if (caller < 0) return;
    WriteAll(caller, kBanner);
    char chunk[256];
    while (!stop.stop_requested()) {
      pollfd waiting{caller, POLLIN, 0};
      if (::poll(&waiting, 1, kPollMs) <= 0) continue;
      const ssize_t n = ::read(caller, chunk, sizeof chunk);
      if (n <= 0) break;
      WriteAll(caller, std::string_view(chunk, static_cast<std::size_t>(n)));
    }
    ::close(caller);
  }

  int listener_ = -1;
  int port_ = 0;
  std::jthread thread_;
};

// A Hayes modem on the master side of a pseudo-terminal: echoes commands, answers "ATZ" with
// OK and "ATD..." with CONNECT 2400, then relays between the line and the board.
class Modem {
 public:
  explicit Modem(int board_port) : board_port_(board_port) {
    if (::openpty(&master_, &slave_, device_, nullptr, nullptr) != 0)
      throw std::runtime_error("no pseudo-terminal");
    // The thread starts after openpty has filled in master_, and thread_ is declared last so that
    // the members Run uses already exist.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~Modem() {
    thread_.request_stop();
    thread_.join();
    ::close(master_);
    ::close(slave_);
  }
  const char* device() const { return device_; }
  // Terminal settings belong to the line and not to one descriptor, so slave_ shows what the
  // dialer set through its own open.
  termios LineSettings() const {
    termios line{};
    ::tcgetattr(slave_, &line);
    return line;
  }

  // Answers a copy made under the lock, as the modem's thread may be appending at the same moment.
  std::string Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // Waits, bounded, until the line has carried what ends with tail.
  std::string ReceivedEndingWith(std::string_view tail) const {
    // When time runs out the text so far is still returned, so the caller's comparison shows what
    // did arrive.
    const auto give_up = Clock::now() + kLongestWait;
    while (!Received().ends_with(tail) && Clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Received();
  }

 private:
  // One thread carries both directions. With no board connected only the first poll entry is
  // passed; with one connected, board bytes go to the line unchanged.
  void Run(std::stop_token stop) {
    char chunk[256];
    while (!stop.stop_requested()) {
      pollfd waiting[2] = {{master_, POLLIN, 0}, {board_, POLLIN, 0}};
      if (::poll(waiting, board_ >= 0 ? 2 : 1, kPollMs) <= 0) continue;
      if (waiting[0].revents & POLLIN) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n > 0) FromLine(std::string_view(chunk, static_cast<std::size_t>(n)));
      }
      // FromLine may have connected the board during this same pass. The second entry was not
      // polled then, and its revents is still the zero it was initialised with, so the new socket
      // waits for the next round.
      if (board_ >= 0 && (waiting[1].revents & (POLLIN | POLLHUP))) {
        const ssize_t n = ::read(board_, chunk, sizeof chunk);
        if (n > 0) {
          WriteAll(master_, std::string_view(chunk, static_cast<std::size_t>(n)));
        } else {
          ::close(board_);
          // Going back to -1 returns the modem to command mode: later bytes from the line are
          // echoed and parsed again, and the poll drops its second entry.
          board_ = -1;
          WriteAll(master_, "\r\nNO CARRIER\r\n");
        }
      }
    }
    if (board_ >= 0) ::close(board_);
  }

  // Bytes are recorded before they are acted on, in either mode. While a board is connected they
  // are passed on without a local echo, since the board echoes them itself.
  void FromLine(std::string_view bytes) {
    {
      std::lock_guard lock(mutex_);
      received_ += bytes;
    }
    if (board_ >= 0) {
      WriteAll(board_, bytes);
      return;
    }
    // The echo goes out ahead of any reply, so "ATZ\r" comes back as "ATZ\r\r\nOK\r\n".
    // EchoPacedLink depends on commands being echoed.
    WriteAll(master_, bytes);
    for (char c : bytes) {
      // A command may arrive in pieces: "AT" and then "Z\r" in another read still make "ATZ",
      // because command_ keeps the unfinished part between calls. Commands other than these two
      // get an echo but no answer.
      if (c != '\r') {
        command_ += c;
        continue;
      }
      if (command_ == "ATZ") WriteAll(master_, "\r\nOK\r\n");
      if (command_.starts_with("ATD")) Connect();
      command_.clear();
    }
  }

  void Connect() {
    board_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(board_port_));
    if (::connect(board_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(board_);
      board_ = -1;
      WriteAll(master_, "\r\nNO CARRIER\r\n");
      return;
    }
    // Written before Run next reads the board, so the banner always follows the CONNECT line.
    WriteAll(master_, "\r\nCONNECT 2400\r\n");
  }

  int board_port_;
  int master_ = -1;
  int slave_ = -1;  // held open so the line stays up between the dialer's opens
  int board_ = -1;
  char device_[128] = {};
  // Touched by the modem's thread alone, like board_, and so needs no lock; received_ is the one
  // the test's thread reads too.
  std::string command_;
  mutable std::mutex mutex_;
  std::string received_;
  std::jthread thread_;
};

// The dialer's view of the line, paced to real time: after each write, the next read waits
// (bounded) until the bytes written have come back, as modem and board both echo. The
// headless clock costs nothing, so without this the dialer would race ahead of the line.
class EchoPacedLink final : public SerialLink {
 public:
  EchoPacedLink(std::unique_ptr<SerialLink> line, std::function<void()> on_first_write,
                std::function<void()> on_close)
      : line_(std::move(line)),
        on_first_write_(std::move(on_first_write)),
        on_close_(std::move(on_close)) {}
  // The callback runs before the members are destroyed, so it sees the state of the call while the
  // wrapped line is still open.
  ~EchoPacedLink() override { on_close_(); }
  EchoPacedLink(const EchoPacedLink&) = delete;
  EchoPacedLink& operator=(const EchoPacedLink&) = delete;

  // Without a write to wait for, this is a plain read. After Write("ATZ\r") it gathers until
  // "ATZ\r" appears anywhere in the text, which may by then hold some of the reply as well. The
  // expectation is cleared even when the wait times out, so one lost echo costs one wait.
  std::string Read() override {
    std::string got = line_->Read();
    if (expected_.empty()) return got;
    const auto give_up = Clock::now() + kLongestWait;
    while (got.find(expected_) == std::string::npos && Clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      got += line_->Read();
    }
    expected_.clear();
    return got;
  }

  Wake NextWake() override { return line_->NextWake(); }

  bool Write(std::string_view bytes) override {
    // The exchange empties the callback before it is called, so it runs for the first write only.
    if (on_first_write_) std::exchange(on_first_write_, nullptr)();
    // Replaces an earlier expectation that no read has met yet. That is enough, because echoes
    // come back in the order written: once the later one is there, so is the earlier.
    expected_ = bytes;
    return line_->Write(bytes);
  }

 private:
  std::unique_ptr<SerialLink> line_;
  std::function<void()> on_first_write_;
  std::function<void()> on_close_;
  std::string expected_;
};

// Joins the dialer, the real serial ports and the modem: the environment points COM1 at the
// modem's terminal and the locks at a scratch directory, and the console's request to open a port
// is sent to PosixSerialPorts. What holds only during a call is copied by the link's callbacks,
// since the tests can look only after DialNumber has returned or thrown.
class SerialLine : public ::testing::Test {
 protected:
  SerialLine() {
    ::setenv("QUELT_COM1", modem.device(), 1);
    ::setenv("QUELT_LOCK_DIR", locks.path().c_str(), 1);
    // The lock is named after the last part of the device path: /dev/pts/5 gives "LCK..5".
    lock_name =
        "LCK.."s + std::string(modem.device()).substr(std::string(modem.device()).rfind('/') + 1);
    t.platform.on_open_serial = [this](int port, std::string_view baud) {
      PortOpening opened = ports.Open(port, baud);
      // A failed opening is passed on unwrapped, so the dialer gets its reason.
      if (!opened.link) return opened;
      opened.link = std::make_unique<EchoPacedLink>(
          std::move(opened.link),
          [this] {
            // At the first write the port is open, locked and set up, but nothing has been dialled
            // yet.
            lock_during_call = locks.Read(lock_name);
            line_during_call = modem.LineSettings();
          },
          [this] { screen_during_call = t.platform.Screen(); });
      return opened;
    };
    dialer.dial_port = 1;
  }
  ~SerialLine() override {
    ::unsetenv("QUELT_COM1");
    ::unsetenv("QUELT_LOCK_DIR");
  }

  // Must stay above modem, which is built from its port; members are made in the order they are
  // declared.
  Board board;
  Modem modem{board.port()};
  test::ScratchDir locks;
  std::string lock_name;
  std::string lock_during_call;
  termios line_during_call{};
  CellBuffer screen_during_call;  // as the call hung up
  PosixSerialPorts ports;
  test::ConsoleFixture t;
  DialerState dialer;
};

// The expected lock text is the process number right-aligned in ten columns and a newline: 1234
// gives six spaces, "1234" and "\n".
std::string OwnLock() {
  char text[16];
  std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(::getpid()));
  return text;
}

TEST_F(SerialLine, DialsTheBoardAndTalksUntilAltX) {
  // The typed answers are the rate and then a prefix, "1,", which the modem receives in front of
  // the number as "ATDT1,5551234".
  t.platform.Type("2400\r1,\r").Type("hi").Press(Key::Of(key::kBackspace));
  t.platform.Press(Key::Extended(key::Scan::F2)).Press(Key::Extended(key::Scan::AltX));
  DialNumber(t.console, dialer, t.settings, "5551234");

  // After the two commands come the keys: "hi", the backspace as "\b \b", then F2 and Alt-X as a
  // NUL and a character each. The s suffix keeps those NULs in the string, which would otherwise
  // end at the first one.
  const std::string sent = "ATZ\rATDT1,5551234\rhi\b \b\0<\0-"s;
  EXPECT_EQ(modem.ReceivedEndingWith("\0-"s), sent);
  const CellBuffer& screen = screen_during_call;
  // The board cleared the screen and drew its banner and the echo from the top.
  EXPECT_EQ(screen.RowText(1).substr(0, 24), "The Test Board ╔═╗");
  EXPECT_EQ(screen.At(1, 1).colour, (Colour{11, 0, false}));
  // The echoed "\b \b" wipes the "i" of "hi", leaving "h"; the NUL and "<" follow it.
  EXPECT_EQ(screen.RowText(2).substr(0, 3), "h <");  // the echo of F2's NUL is a blank
  EXPECT_EQ(t.platform.console_bytes, "");
  EXPECT_EQ(lock_during_call, OwnLock());
  EXPECT_FALSE(locks.Exists(lock_name));
  EXPECT_EQ(t.platform.suspends, 0);

  // Raw 8N1 at the typed rate; closing drops DTR.
  const termios& line = line_during_call;
  EXPECT_EQ(cfgetospeed(&line), B2400);
  EXPECT_EQ(cfgetispeed(&line), B2400);
  EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD | HUPCL), static_cast<tcflag_t>(CLOCAL | CREAD | HUPCL));
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(line.c_oflag & OPOST, 0u);
  // With VMIN and VTIME both zero a read returns at once, even with nothing to give.
  EXPECT_EQ(line.c_cc[VMIN], 0);
  EXPECT_EQ(line.c_cc[VTIME], 0);
  EXPECT_EQ(t.Row(8), std::string(80, ' '));
}

// A signal ends the program the same way, by unwinding: the port closes and the lock goes.
TEST_F(SerialLine, AnEndOfTheProgramDuringACallHangsUpAndUnlocks) {
  // The second return leaves the prefix empty, so the number is dialled as "ATDT5551234".
  t.platform.Type("2400\r\r").Type("a").Press(Key::Extended(key::Scan::F1)).Type("x");
  t.CreditsWaitForAKey();  // x ends them
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"), ProgramExit);
  EXPECT_EQ(modem.ReceivedEndingWith("a"), "ATZ\rATDT5551234\ra");
  EXPECT_EQ(lock_during_call, OwnLock());
  EXPECT_FALSE(locks.Exists(lock_name));
}

TEST_F(SerialLine, AMissingDeviceSaysSoAndEndsTheCallWithoutOpeningAnything) {
  const std::string device = (locks.path() / "ttyNone").string();
  ::setenv("QUELT_COM1", device.c_str(), 1);
  t.platform.Type("2400\r\r");
  // The script holds no key for the message, so the wait for one throws and leaves the message on
  // the screen to be checked.
  EXPECT_THROW(DialNumber(t.console, dialer, t.settings, "5551234"),
               ScriptExhausted);  // the reason waits for a key
  EXPECT_EQ(TrimRight(t.Row(24) + t.Row(25)),
            "COM1 (" + device + "): no such device -- press a key");
  EXPECT_EQ(t.platform.serial_opens, std::vector<int>{1});
  EXPECT_EQ(t.platform.suspends, 0);
  EXPECT_TRUE(std::filesystem::is_empty(locks.path()));
}

// Each way a port fails to open, in the words shown to the user.
TEST_F(SerialLine, AFailedOpenSaysWhy) {
  const std::string dir = locks.path().string();
  locks.Write("plain-file", "");
  std::filesystem::create_directory(locks.path() / "a-directory");
  struct Case {
    std::string device, baud, failure;
  };
  const Case cases[] = {
      {dir + "/ttyNone", "2400", "no such device"},
      {dir + "/plain-file", "2400", "not a serial device"},
      {dir + "/a-directory", "2400", "is a directory"},
      {modem.device(), "2401", "the system does not support 2401 bit/s"},
      {modem.device(), " 9601 ", "the system does not support 9601 bit/s"},
  };
  for (const Case& c : cases) {
    ::setenv("QUELT_COM1", c.device.c_str(), 1);
    // The message gives the rate without the spaces typed round it: " 9601 " is reported as 9601.
    const PortOpening opened = ports.Open(1, c.baud);
    EXPECT_EQ(opened.link, nullptr) << c.device;
    EXPECT_EQ(opened.failure, "COM1 (" + c.device + "): " + c.failure);
  }
  ::setenv("QUELT_COM1", modem.device(), 1);
  // Held until the test ends, so the second opening meets a live lock. That this same process owns
  // it makes no difference to the answer.
  const std::unique_ptr<SerialLink> held = ports.Open(1, "2400").link;
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(
      ports.Open(1, "2400").failure,
      "COM1 ("s + modem.device() + "): locked by another program (" + dir + "/" + lock_name + ")");
}

TEST_F(SerialLine, AnUnsupportedRateEndsTheCallWithoutOpeningAnything) {
  // The final x answers the message about the rate, so DialNumber returns here instead of running
  // out of script.
  t.platform.Type("2401\r\rx");
  DialNumber(t.console, dialer, t.settings, "5551234");
  EXPECT_EQ(t.platform.serial_opens, std::vector<int>{1});
  EXPECT_EQ(t.platform.suspends, 0);
  EXPECT_TRUE(std::filesystem::is_empty(locks.path()));
  // Longer than the modem's poll, to give stray bytes time to be recorded before the check that
  // there are none.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(modem.Received(), "");
}

TEST_F(SerialLine, OnlyTheRatesTermiosTakesOpenThePort) {
  struct Case {
    const char* typed;
    bool opens;
  };
  // Spaces round the number and a leading zero are accepted. Refused are numbers that are no
  // termios rate, an empty text, letters O in place of zeros, a fraction and a sign.
  const Case cases[] = {{"150", true},   {"2400", true},    {"19200", true},  {" 9600 ", true},
                        {"02400", true}, {"2401", false},   {"32762", false}, {"", false},
                        {"24OO", false}, {"2400.5", false}, {"-2400", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ports.Open(1, c.typed).link != nullptr, c.opens) << c.typed;
    // An opened link is a temporary that dies at the end of the statement above, so its lock must
    // be gone by now; a refused rate must leave none either.
    EXPECT_TRUE(std::filesystem::is_empty(locks.path())) << c.typed;
  }
  EXPECT_EQ(ports.Open(3, "2400").failure, "COM3: no such port");
}

// A modem that takes nothing for a while (a slow line, flow control) is waited for: what the
// port does not take waits in the link, and a drop throws away the link's and the port's queue.
TEST(SerialPort, ALineThatTakesNothingIsWaitedForAndWhatWaitsCanBeDropped) {
  int master = -1, slave = -1;
  char device[64];
  ASSERT_EQ(::openpty(&master, &slave, device, nullptr, nullptr), 0);
  test::ScratchDir locks;
  ::setenv("QUELT_COM1", device, 1);
  ::setenv("QUELT_LOCK_DIR", locks.path().c_str(), 1);
  PosixSerialPorts ports;
  std::unique_ptr<SerialLink> line = ports.Open(1, "2400").link;
  ::unsetenv("QUELT_COM1");
  ::unsetenv("QUELT_LOCK_DIR");
  ASSERT_NE(line, nullptr);
  // Nobody reads the master yet, so the terminal's own queue fills up. The sixteen writes make 1
  // MiB, and each must be accepted even though the port cannot take it all.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(line->Write(std::string(64 << 10, 'u')));
  // At least one write's worth, 65536 bytes, must still be waiting in the link.
  EXPECT_GE(line->Unsent(), 64u << 10);
  EXPECT_TRUE(line->NextWake().for_writing);
  line->DropUnsent();
  EXPECT_EQ(line->Unsent(), 0u);
  ASSERT_TRUE(line->Write("END"));
  std::string got;
  char chunk[4096];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  for (int i = 0; i < 1000 && !got.ends_with("END"); ++i) {
    line->Read();
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(got.ends_with("END"));
  // The limit, 1048576, is exactly what the sixteen writes held. Receiving less, "END" included,
  // shows that the drop really discarded bytes.
  EXPECT_LT(got.size(), 16u << 16);
  // Closes the link while its terminal and lock directory still exist.
  line.reset();
  ::close(master);
  ::close(slave);
}

TEST_F(SerialLine, TheLockHoldsThePortUntilTheLinkCloses) {
  {
    std::unique_ptr<SerialLink> line = ports.Open(1, "2400").link;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(locks.Read(lock_name), OwnLock());
    // The lock carries this process's own number and still counts as taken.
    EXPECT_EQ(ports.Open(1, "2400").link, nullptr);  // a live lock: busy
  }
  EXPECT_FALSE(locks.Exists(lock_name));
  EXPECT_NE(ports.Open(1, "2400").link, nullptr);
}

TEST_F(SerialLine, AStaleLockIsReplacedAndALiveOneIsNot) {
  // Far above any pid_max: no process has it.
  locks.Write(lock_name, "2147483000\n");
  {
    std::unique_ptr<SerialLink> line = ports.Open(1, "2400").link;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(locks.Read(lock_name), OwnLock());
  }
  // The parent is a live process other than this one, so its lock must be respected and its text
  // left untouched.
  char parent[16];
  std::snprintf(parent, sizeof parent, "%10ld\n", static_cast<long>(::getppid()));
  locks.Write(lock_name, parent);
  EXPECT_EQ(ports.Open(1, "2400").link, nullptr);
  EXPECT_EQ(locks.Read(lock_name), parent);
}

// A lock created a moment ago but not yet written is its owner's; an empty one left for
// longer is stale.
TEST_F(SerialLine, AnEmptyLockIsLiveOnlyWhileItIsFresh) {
  struct Case {
    const char* text;
    int age_seconds;
    bool opens;
  };
  // Blanks count as empty. At age 0 the owner may still be about to write its number, so the port
  // stays shut; at 30 seconds the lock is given up as stale.
  const Case cases[] = {{"", 0, false}, {"", 30, true}, {"   ", 0, false}, {"   ", 30, true}};
  for (const Case& c : cases) {
    locks.Write(lock_name, c.text);
    // Backdating the file stands in for waiting out the age.
    const auto when =
        std::filesystem::file_time_type::clock::now() - std::chrono::seconds(c.age_seconds);
    std::filesystem::last_write_time(locks.path() / lock_name, when);
    EXPECT_EQ(ports.Open(1, "2400").link != nullptr, c.opens)
        << '"' << c.text << "\" " << c.age_seconds;
    // A refused opening leaves the lock behind, which would spoil the next row. After a successful
    // one it is already gone, and remove accepts a missing file.
    std::filesystem::remove(locks.path() / lock_name);
  }
}

TEST_F(SerialLine, ExclusiveUseEndsWithTheCall) {
  // Opened before the port is, because once a terminal is in exclusive use further opens are
  // normally refused. O_NOCTTY keeps it from becoming the test's controlling terminal.
  const int watcher = ::open(modem.device(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(watcher, 0);
  int exclusive = -1;
  {
    std::unique_ptr<SerialLink> line = ports.Open(1, "2400").link;
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(::ioctl(watcher, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
  }
  // The flag belongs to the terminal, and the watcher and the modem still hold that open, so it
  // would outlast the link's descriptor if closing the link did not clear it.
  ASSERT_EQ(::ioctl(watcher, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  ::close(watcher);
}

// A line whose far end the test holds alone, so that it can hang up.
class BareLine : public ::testing::Test {
 protected:
  // The slave is closed straight away, so the link opened later is the sole user of that side; the
  // open master keeps the device in being until then.
  BareLine() {
    int slave = -1;
    if (::openpty(&master, &slave, device, nullptr, nullptr) != 0)
      throw std::runtime_error("no pseudo-terminal");
    ::close(slave);
    ::setenv("QUELT_COM1", device, 1);
    ::setenv("QUELT_LOCK_DIR", locks.path().c_str(), 1);
  }
  ~BareLine() override {
    // A test that has hung up leaves -1 here, which prevents a second close.
    if (master >= 0) ::close(master);
    ::unsetenv("QUELT_COM1");
    ::unsetenv("QUELT_LOCK_DIR");
  }
  // Whether the descriptor the line names becomes ready to read, bounded.
  static bool BecomesReadable(const Wake& wake) {
    pollfd line{wake.descriptor, POLLIN, 0};
    // Dividing one duration by another gives a plain number: 5 s over 1 ms is 5000, the
    // milliseconds poll expects.
    return ::poll(&line, 1, static_cast<int>(kLongestWait / std::chrono::milliseconds(1))) > 0;
  }

  int master = -1;
  char device[128] = {};
  test::ScratchDir locks;
  PosixSerialPorts ports;
};

TEST_F(BareLine, ALineIsWaitedOnUntilItsFarEndHangsUp) {
  std::unique_ptr<SerialLink> line = ports.Open(1, "2400").link;
  ASSERT_NE(line, nullptr);
  const Wake quiet = line->NextWake();
  EXPECT_GE(quiet.descriptor, 0);
  EXPECT_FALSE(quiet.for_writing);
  EXPECT_EQ(quiet.timer_seconds, Wake::kNoTimer);
  ASSERT_TRUE(WriteAll(master, "x"));
  EXPECT_TRUE(BecomesReadable(quiet));
  EXPECT_EQ(line->Read(), "x");
  // An empty read here means only that nothing has come yet, so the line must go on naming its
  // descriptor.
  EXPECT_EQ(line->Read(), "");
  EXPECT_EQ(line->NextWake().descriptor, quiet.descriptor) << "nothing to read is no hang-up";
  ::close(std::exchange(master, -1));
  // Looks the same as the empty read above. The hang-up shows in NextWake, whose descriptor
  // becomes -1, a value poll ignores.
  EXPECT_EQ(line->Read(), "");
  EXPECT_EQ(line->NextWake().descriptor, -1) << "a hung-up line would end every wait at once";
}

}  // namespace
}  // namespace quelt
