#include "platform/posix/ssh_link.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/link_question.h"
#include "platform/network.h"
#include "platform/posix/known_hosts.h"
#include "platform/posix/ssh_wake.h"
#include "platform/posix/tcp_link.h"
#include "platform/secret_text.h"
#include "platform/wake.h"

namespace quelt {
namespace {

constexpr int kLoginTries = 3;                  // refused tries of one way to log in, as OpenSSH's
constexpr std::size_t kLongestRead = 64 << 10;  // then the call loop has its turn again
constexpr int kTerminalCols = 80;
constexpr int kTerminalRows = 25;

// $HOME first, so that a user (or a test) can point it elsewhere; the account's own home else.
std::string KnownHostsPath() {
  std::string home;
  if (const char* env = std::getenv("HOME")) home = env;
  if (home.empty()) {
    if (const passwd* account = ::getpwuid(::geteuid())) home = account->pw_dir;
  }
  return home + "/.ssh/known_hosts";
}
constexpr const char* kGlobalKnownHosts = "/etc/ssh/ssh_known_hosts";  // libssh's, read as well

// The ways to log in, in the order they are tried, as OpenSSH's client tries them.
enum class Method { Kbdint, Password };
struct MethodRow {
  Method method;
  int flag;  // in the server's list
};
constexpr std::array<MethodRow, 2> kMethods{{
    {Method::Kbdint, SSH_AUTH_METHOD_INTERACTIVE},
    {Method::Password, SSH_AUTH_METHOD_PASSWORD},
}};
constexpr int kAllMethods = [] {
  int flags = 0;
  for (const MethodRow& row : kMethods) flags |= row.flag;
  return flags;
}();

std::string Tries(int count) {
  return std::to_string(count) + (count == 1 ? " more try" : " more tries");
}

// The disconnect still uses the session, so it comes before the free. unique_ptr skips its deleter
// on null, so a failed ssh_new() does not get here.
struct SessionEnd {
  void operator()(ssh_session session) const {
    ssh_disconnect(session);
    ssh_free(session);
  }
};
// The close message goes out through the session, so this has to run while the session is alive.
struct ChannelEnd {
  void operator()(ssh_channel channel) const {
    ssh_channel_close(channel);
    ssh_channel_free(channel);
  }
};
// libssh 0.10 leaves the socket it is given open, where another version may close it: it gets a
// copy of its own, closed after the session only while it still is that socket (the original,
// open meanwhile, keeps its inode from being anybody else's).
class SocketCopy {
 public:
  // The copy is a second descriptor for the same connection, so closing it leaves the original
  // working. A failed fcntl leaves copy_ negative, which AwaitTcp() turns into a refused call.
  explicit SocketCopy(int original)
      : original_(original), copy_(::fcntl(original, F_DUPFD_CLOEXEC, 0)) {}
  ~SocketCopy() {
    struct stat copy {
    }, original{};
    // Device and inode show whether the number still means the same socket. If libssh closed copy
    // 9 and the program then opened a file as 9, the inodes differ and the file stays open; if 9
    // is unused, fstat fails and nothing is closed.
    if (copy_ < 0 || ::fstat(copy_, &copy) != 0 || ::fstat(original_, &original) != 0) return;
    if (copy.st_dev == original.st_dev && copy.st_ino == original.st_ino) ::close(copy_);
  }
  SocketCopy(const SocketCopy&) = delete;
  SocketCopy& operator=(const SocketCopy&) = delete;
  socket_t Get() const { return copy_; }

 private:
  int original_;
  int copy_;
};

// The open channel's buffers and the session's socket, as the wake asks about them.
class ChannelHoldings final : public SshHoldings {
 public:
  // Borrows the handles and the counters from the link and frees none of them; NextWake() builds
  // one for a single look.
  ChannelHoldings(ssh_session session, ssh_channel channel, const ssh_counter_struct& taken_in)
      : session_(session), channel_(channel), taken_in_(taken_in) {}
  int Poll(bool is_stderr) override { return ssh_channel_poll(channel_, is_stderr ? 1 : 0); }
  std::uint64_t BytesTakenIn() override { return taken_in_.in_bytes; }
  bool OutputWaiting() override { return (ssh_get_status(session_) & SSH_WRITE_PENDING) != 0; }

 private:
  ssh_session session_;
  ssh_channel channel_;
  // This must stay a reference: Poll() can raise the count, and SshWake() compares it before and
  // after. A copy would show no change.
  const ssh_counter_struct& taken_in_;
};

using SessionHandle = std::unique_ptr<ssh_session_struct, SessionEnd>;
using ChannelHandle = std::unique_ptr<ssh_channel_struct, ChannelEnd>;

class SshLink final : public NetLink {
 public:
  SshLink(std::unique_ptr<NetLink> tcp, const SshLogin& login)
      : tcp_(std::move(tcp)),
        login_(login),
        session_(ssh_new()),
        known_hosts_path_(KnownHostsPath()),
        known_hosts_(
            {{known_hosts_path_, "~/.ssh/known_hosts"}, {kGlobalKnownHosts, kGlobalKnownHosts}},
            KnownHostsName(login.host, login.port)) {
    if (!session_ || !tcp_) Fail("no secure shell could be made");
  }

  // Runs steps for as long as each one gets through, so one call can go from a finished handshake
  // to the first question. It stops when a step waits, a question is pending, or the state leaves
  // Connecting.
  NetState State() override {
    while (state_ == NetState::Connecting && !question_ && RunStep()) {
    }
    return state_;
  }

  std::string Read() override {
    if (state_ != NetState::Open) return {};
    // Output left over from an earlier Write() is retried here. When the server widens its window,
    // that message arrives on the socket, wakes the caller and leads to this call.
    Flush();
    std::string got;
    // Ordinary output comes first, then stderr, into one string with one size limit, so stderr
    // waits for the next call when the first stream has used it up.
    for (const int is_stderr : {0, 1}) ReadStream(is_stderr, got);
    // This check comes after the reads, so the call that turns the state to Closed still returns
    // what it read. An ordinary end leaves Failure() empty.
    if (state_ == NetState::Open &&
        (ssh_channel_is_eof(channel_.get()) || ssh_channel_is_closed(channel_.get())))
      Lose({});
    return got;
  }

  // True means the bytes were accepted, not that they were sent: what libssh does not take stays
  // in to_board_, behind anything already waiting there, so the order is kept.
  bool Write(std::string_view bytes) override {
    if (state_ != NetState::Open) return false;
    to_board_ += bytes;
    Flush();
    return state_ == NetState::Open;
  }

  Wake NextWake() override {
    if (step_ == Step::KnownHosts) return Wake{0};  // the next slice once the loop had its turn
    if (step_ == Step::Tcp) return tcp_->NextWake();
    if (state_ == NetState::Refused || state_ == NetState::Closed || question_) return {};
    const socket_t socket = ssh_get_fd(session_.get());
    if (state_ == NetState::Open) {
      ChannelHoldings holdings(session_.get(), channel_.get(), taken_in_);
      return SshWake(holdings, socket);
    }
    const bool writing = (ssh_get_poll_flags(session_.get()) & SSH_WRITE_PENDING) != 0;
    return Wake{Wake::kNoTimer, socket, writing};
  }

  std::string Failure() override { return failure_; }
  bool WorkingLocally() override { return step_ == Step::KnownHosts; }
  std::optional<LinkQuestion> Question() override { return question_; }

  void Answer(const SecretText& answer) override {
    if (!question_) return;
    question_.reset();
    switch (step_) {
      case Step::HostKey:
        if (answer.View() != "Y") return Refuse();
        AddHostKey();
        step_ = Step::AuthNone;
        break;
      case Step::KbdintAnswer:
        ssh_userauth_kbdint_setanswer(session_.get(), prompt_++, answer.CString());
        AskKbdintPrompt();
        break;
      case Step::Password:
        password_.Wipe();
        password_.Append(answer.View());
        step_ = Step::PasswordSend;
        break;
      default:
        break;
    }
  }

  void Refuse() override {
    question_.reset();
    // The message depends on step_, so it is built before Fail() sets step_ to Over.
    Fail(step_ == Step::HostKey ? "the host key of " + login_.host + " was not taken"
                                : "the login to " + login_.host + " was given up");
  }

 private:
  enum class Step {
    KnownHosts,
    Tcp,
    Handshake,
    HostKey,  // asking
    AuthNone,
    AuthChoice,
    Kbdint,
    KbdintAnswer,  // asking
    Password,      // asking
    PasswordSend,
    Channel,
    Pty,
    Shell,
    Open,
    Over,
  };

  // One step of the way to the shell; false when it waits (the server, or the user).
  bool RunStep() {
    switch (step_) {
      case Step::KnownHosts:
        return ReadKnownHosts();
      case Step::Tcp:
        return AwaitTcp();
      case Step::Handshake:
        return Handshake();
      case Step::AuthNone:
        return TakeLoginResult(ssh_userauth_none(session_.get(), nullptr));
      case Step::AuthChoice:
        return ChooseLogin();
      case Step::Kbdint:
        return Kbdint();
      case Step::PasswordSend:
        return SendPassword();
      case Step::Channel:
        return OpenChannel();
      case Step::Pty:
        return Request(
            ssh_channel_request_pty_size(channel_.get(), "ansi", kTerminalCols, kTerminalRows),
            Step::Shell);
      case Step::Shell:
        return Request(ssh_channel_request_shell(channel_.get()), Step::Open);
      default:
        return false;
    }
  }

  // A slice of the files a turn; libssh is then pointed at the lines found, so that it never
  // opens the user's files itself.
  bool ReadKnownHosts() {
    if (!known_hosts_.Step()) return false;
    if (!known_hosts_.Failure().empty()) return Fail(known_hosts_.Failure());
    if (!found_hosts_.emplace(known_hosts_.Found()).Made())
      return Fail("the host key of " + login_.host + " could not be checked");
    step_ = Step::Tcp;
    return true;
  }

  bool AwaitTcp() {
    const NetState tcp = tcp_->State();
    if (tcp == NetState::Connecting) return false;
    const int socket = SocketOf(*tcp_);
    if (tcp != NetState::Open || socket < 0)
      return Fail("no connection to " + login_.host + " on port " + std::to_string(login_.port));
    socket_t own = socket_copy_.emplace(socket).Get();
    if (own < 0) return Fail("no secure shell could be made");
    ssh_session s = session_.get();
    const int quiet = SSH_LOG_NOLOG;
    const bool no_config = false;
    const unsigned port = login_.port;
    ssh_options_set(s, SSH_OPTIONS_FD, &own);
    ssh_options_set(s, SSH_OPTIONS_LOG_VERBOSITY, &quiet);
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &no_config);
    ssh_options_set(s, SSH_OPTIONS_HOST, login_.host.c_str());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, found_hosts_->Path().c_str());
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    if (!login_.user.empty()) ssh_options_set(s, SSH_OPTIONS_USER, login_.user.c_str());
    ssh_set_blocking(s, 0);
    ssh_set_counters(s, &taken_in_, nullptr);
    step_ = Step::Handshake;
    return true;
  }

  bool Handshake() {
    const int done = ssh_connect(session_.get());
    if (done == SSH_AGAIN) return false;
    if (done != SSH_OK) return Fail("the secure shell of " + login_.host + " failed: " + Error());
    const ssh_known_hosts_e known = ssh_session_is_known_server(session_.get());
    found_hosts_.reset();
    switch (known) {
      case SSH_KNOWN_HOSTS_OK:
        step_ = Step::AuthNone;
        return true;
      case SSH_KNOWN_HOSTS_CHANGED:
      case SSH_KNOWN_HOSTS_OTHER:
        return Fail("the host key of " + login_.host + " has changed");
      case SSH_KNOWN_HOSTS_NOT_FOUND:
      case SSH_KNOWN_HOSTS_UNKNOWN:
        return AskAboutHostKey();
      default:
        return Fail("the host key of " + login_.host + " could not be checked: " + Error());
    }
  }

  bool AskAboutHostKey() {
    ssh_key key = nullptr;
    unsigned char* hash = nullptr;
    std::size_t hash_size = 0;
    // If the first call fails, the second is not made and key is still null, which ssh_key_free()
    // accepts.
    if (ssh_get_server_publickey(session_.get(), &key) != SSH_OK ||
        ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hash_size) != 0) {
      ssh_key_free(key);
      return Fail("the host key of " + login_.host + " could not be read");
    }
    char* fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hash_size);
    question_ = LinkQuestion{LinkQuestion::Kind::YesNo,
                             "The host key of " + login_.host + " is not known.\n" +
                                 ssh_key_type_to_char(ssh_key_type(key)) + " " +
                                 (fingerprint ? fingerprint : "") +
                                 "\nTrust it and add it to ~/.ssh/known_hosts (Y/N)? ",
                             true};
    // The question has its own copy of the text by now, so libssh's fingerprint, hash and key can
    // be freed, each by its own function.
    ssh_string_free_char(fingerprint);
    ssh_clean_pubkey_hash(&hash);
    ssh_key_free(key);
    step_ = Step::HostKey;
    return false;
  }

  // A key that cannot be written is still taken for this call, as OpenSSH does.
  void AddHostKey() {
    char* entry = nullptr;
    if (ssh_session_export_known_hosts_entry(session_.get(), &entry) != SSH_OK) return;
    AppendKnownHost(known_hosts_path_, entry);
    ssh_string_free_char(entry);
  }

  // Boards log in with keyboard-interactive or a password, never a key of the user's: the
  // first way the server lists that has tries left.
  bool ChooseLogin() {
    const int listed = ssh_userauth_list(session_.get(), nullptr);
    for (std::size_t way = 0; way < kMethods.size(); ++way) {
      if ((listed & kMethods[way].flag) == 0 || tries_left_[way] == 0) continue;
      method_ = way;
      asked_ = false;
      if (kMethods[way].method == Method::Password) return AskPassword();
      step_ = Step::Kbdint;
      return true;
    }
    if ((listed & kAllMethods) != 0)  // each of them refused, or with nothing to ask
      return Fail("the login to " + login_.host + " was refused");
    return Fail(login_.host + " takes no password or keyboard-interactive login");
  }

  bool AskPassword() {
    question_ = LinkQuestion{LinkQuestion::Kind::Line, TakeRefusal() + "Password: ", false};
    refused_what_ = "the password";
    asked_ = true;
    step_ = Step::Password;
    return false;
  }

  // Over the ways the server lists.
  int TriesLeft(int listed) const {
    int left = 0;
    for (std::size_t way = 0; way < kMethods.size(); ++way)
      if ((listed & kMethods[way].flag) != 0) left += tries_left_[way];
    return left;
  }

  // A refused try of a way that asked the user is one of its tries; a way that asked nothing
  // would not let the user in however often it is tried.
  void CountRefusal() {
    if (!asked_) {
      tries_left_[method_] = 0;
      return;
    }
    --tries_left_[method_];
    const int more = TriesLeft(ssh_userauth_list(session_.get(), nullptr));
    if (more > 0) refusal_ = login_.host + " refused " + refused_what_ + ": " + Tries(more) + ".\n";
  }

  std::string TakeRefusal() { return std::exchange(refusal_, {}); }

  // The same libssh call starts a round, sends its answers and fetches the next round.
  // SSH_AUTH_INFO means there are prompts to show; other results are judged like those of any
  // login.
  bool Kbdint() {
    const int result = ssh_userauth_kbdint(session_.get(), nullptr, nullptr);
    if (result != SSH_AUTH_INFO) return TakeLoginResult(result);
    prompt_ = 0;
    return AskKbdintPrompt();
  }

  // The server's prompts one by one; once all are answered, the answers go back to it.
  bool AskKbdintPrompt() {
    ssh_session s = session_.get();
    if (prompt_ >= static_cast<unsigned>(std::max(ssh_userauth_kbdint_getnprompts(s), 0))) {
      step_ = Step::Kbdint;
      return true;
    }
    std::string text;
    if (prompt_ == 0) {
      text = TakeRefusal();
      for (const char* head :
           {ssh_userauth_kbdint_getname(s), ssh_userauth_kbdint_getinstruction(s)})
        if (head && *head) text += std::string(head) + "\n";
    }
    char echo = 0;
    const char* prompt = ssh_userauth_kbdint_getprompt(s, prompt_, &echo);
    text += prompt ? prompt : "";
    question_ = LinkQuestion{LinkQuestion::Kind::Line, text, echo != 0};
    if (prompt_ == 0)
      refused_what_ =
          echo == 0 && ssh_userauth_kbdint_getnprompts(s) == 1 ? "the password" : "the answers";
    asked_ = true;
    step_ = Step::KbdintAnswer;
    return false;
  }

  bool SendPassword() {
    const int result = ssh_userauth_password(session_.get(), nullptr, password_.CString());
    // While the server has not answered, the call must be repeated with the same password, so it
    // is wiped only after a final result.
    if (result != SSH_AUTH_AGAIN) password_.Wipe();
    return TakeLoginResult(result);
  }

  bool TakeLoginResult(int result) {
    switch (result) {
      case SSH_AUTH_AGAIN:
        if (Disconnected()) return Fail(login_.host + " ended the login: " + DisconnectReason());
        return false;
      case SSH_AUTH_SUCCESS:
        step_ = Step::Channel;
        return true;
      case SSH_AUTH_DENIED:
        if (step_ != Step::AuthNone) CountRefusal();
        [[fallthrough]];
      case SSH_AUTH_PARTIAL:
        step_ = Step::AuthChoice;
        return true;
      default:
        return Fail("the login to " + login_.host + " failed: " + Error());
    }
  }

  bool OpenChannel() {
    // The channel is made once and kept, because opening it may take several calls on the same
    // channel.
    if (!channel_) channel_.reset(ssh_channel_new(session_.get()));
    if (!channel_) return Fail("no shell could be opened on " + login_.host);
    return Request(ssh_channel_open_session(channel_.get()), Step::Pty);
  }

  bool Request(int result, Step next) {
    if (result == SSH_AGAIN && !Disconnected()) return false;
    if (result != SSH_OK) return Fail(login_.host + " opened no shell: " + Error());
    step_ = next;
    if (next == Step::Open) state_ = NetState::Open;
    return true;
  }

  void ReadStream(int is_stderr, std::string& got) {
    char chunk[16384];
    // The limit is tested before each read, so a call can go past 65536 bytes: from 65535, one
    // more full chunk gives 81919.
    while (state_ == NetState::Open && got.size() < kLongestRead) {
      const int n = ssh_channel_read_nonblocking(channel_.get(), chunk, sizeof chunk, is_stderr);
      // Lose() also ends the loop for the second stream, so a broken session is not read again.
      if (n == SSH_ERROR) Lose("the connection to " + login_.host + " broke: " + Error());
      if (n <= 0) return;
      got.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // What the board's window does not take yet waits for the next turn.
  void Flush() {
    while (!to_board_.empty() && state_ == NetState::Open) {
      const auto size =
          static_cast<std::uint32_t>(std::min<std::size_t>(to_board_.size(), 1 << 20));
      // libssh may take only part, say 1000 of 3000 bytes; those are erased and the loop offers
      // the other 2000. Zero means the window is full.
      const int n = ssh_channel_write(channel_.get(), to_board_.data(), size);
      if (n == SSH_ERROR) return Lose("the connection to " + login_.host + " broke: " + Error());
      if (n <= 0) return;
      to_board_.erase(0, static_cast<std::size_t>(n));
    }
  }

  std::string Error() { return ssh_get_error(session_.get()); }
  // A server's disconnect (after too many refused tries) leaves libssh answering "again".
  bool Disconnected() { return ssh_is_connected(session_.get()) == 0; }
  // The server's own words, which libssh puts after "Received SSH_MSG_DISCONNECT: 2:".
  std::string DisconnectReason() {
    constexpr std::string_view kHead = "Received SSH_MSG_DISCONNECT: ";
    std::string error = Error();
    const std::size_t colon = error.find(':', kHead.size());
    if (!error.starts_with(kHead) || colon == std::string::npos) return error;
    return error.substr(colon + 1);
  }

  // Ends a call that never opened. It returns false so that a step can return it directly and stop
  // the loop in State().
  bool Fail(std::string reason) {
    failure_ = std::move(reason);
    state_ = NetState::Refused;
    step_ = Step::Over;
    question_.reset();
    password_.Wipe();
    return false;
  }

  // Ends a shell that was open, hence Closed where Fail() gives Refused.
  void Lose(std::string reason) {
    failure_ = std::move(reason);
    state_ = NetState::Closed;
    step_ = Step::Over;
  }

  std::unique_ptr<NetLink> tcp_;  // keeps the socket libssh has a copy of
  std::optional<SocketCopy> socket_copy_;
  ssh_counter_struct taken_in_{};  // what libssh read from its socket; it outlives the session
  SshLogin login_;
  SessionHandle session_;  // before the copy goes
  std::filesystem::path known_hosts_path_;
  KnownHostsScan known_hosts_;
  std::optional<FoundHostsFile> found_hosts_;  // until the host key is checked
  ChannelHandle channel_;                      // before the session goes
  Step step_ = Step::KnownHosts;
  NetState state_ = NetState::Connecting;
  std::optional<LinkQuestion> question_;
  unsigned prompt_ = 0;  // the keyboard-interactive prompt being asked
  std::array<int, kMethods.size()> tries_left_{kLoginTries, kLoginTries};
  std::size_t method_ = 0;         // the way being tried
  bool asked_ = false;             // whether its try asked the user anything
  const char* refused_what_ = "";  // what the user gave it: "the password"
  std::string refusal_;            // said before the next question
  SecretText password_;            // until the server has it
  std::string to_board_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<NetLink> MakeSshLink(std::unique_ptr<NetLink> tcp, const SshLogin& login) {
  return std::make_unique<SshLink>(std::move(tcp), login);
}

}  // namespace quelt
