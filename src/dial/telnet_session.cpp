#include "dial/telnet_session.h"

#include <libtelnet.h>

#include <new>
#include <utility>

namespace quelt {
namespace {

constexpr char kTerminalType[] = "ANSI";
constexpr unsigned char kWindow[] = {0, 80, 0, 25};  // NAWS: width, height as 16-bit pairs

// What we do ourselves and what we let the board do; everything else is refused.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},   {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT}, {-1, 0, 0},
};

struct Ask {
  unsigned char command;
  unsigned char option;
};

constexpr Ask kOpening[] = {
    {TELNET_WILL, TELNET_TELOPT_BINARY}, {TELNET_DO, TELNET_TELOPT_BINARY},
    {TELNET_DO, TELNET_TELOPT_SGA},      {TELNET_WILL, TELNET_TELOPT_SGA},
    {TELNET_DO, TELNET_TELOPT_ECHO},     {TELNET_WILL, TELNET_TELOPT_TTYPE},
    {TELNET_WILL, TELNET_TELOPT_NAWS},
};

}  // namespace

TelnetSession::TelnetSession() : telnet_(telnet_init(kOptions, &OnEvent, 0, this)) {
  if (telnet_ == nullptr) throw std::bad_alloc();
}

TelnetSession::~TelnetSession() { telnet_free(telnet_); }

std::string TelnetSession::Start() {
  for (const Ask& ask : kOpening) telnet_negotiate(telnet_, ask.command, ask.option);
  return std::exchange(send_, {});
}

TelnetInput TelnetSession::FromNetwork(std::string_view bytes) {
  if (!broken_) Receive(bytes);
  return TelnetInput{std::exchange(data_, {}), std::exchange(send_, {}), broken_};
}

// libtelnet inflates, unasked, whatever follows a compression start in the same call; so each
// call ends with the end of a subnegotiation (IAC SE), and none is made once compression began.
// What the board's bytes give is then never more than the bytes themselves.
void TelnetSession::Receive(std::string_view bytes) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size() && !broken_; ++at) {
    if (!after_iac_) {
      at = bytes.find(static_cast<char>(TELNET_IAC), at);
      if (at == std::string_view::npos) break;
      after_iac_ = true;
      continue;
    }
    after_iac_ = false;  // IAC IAC is a data byte
    if (static_cast<unsigned char>(bytes[at]) == TELNET_SE) {
      telnet_recv(telnet_, bytes.data() + start, at + 1 - start);
      start = at + 1;
    }
  }
  if (!broken_ && start < bytes.size())
    telnet_recv(telnet_, bytes.data() + start, bytes.size() - start);
}

std::string TelnetSession::ToNetwork(std::string_view data) {
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t cr = binary_out_ ? std::string_view::npos : data.find('\r', at);
    const std::size_t end = cr == std::string_view::npos ? data.size() : cr + 1;
    telnet_send(telnet_, data.data() + at, end - at);
    if (cr != std::string_view::npos) telnet_send(telnet_, "", 1);  // NVT: a bare CR is CR NUL
    at = end;
  }
  return std::exchange(send_, {});
}

// A NUL is a glyph of the board's, but not the padding of an NVT's bare CR.
void TelnetSession::TakeData(std::string_view bytes) {
  if (binary_in_) {
    data_ += bytes;
    return;
  }
  std::size_t start = 0;
  for (std::size_t nul = bytes.find('\0'); nul != std::string_view::npos;
       nul = bytes.find('\0', nul + 1)) {
    const bool padding = nul == 0 ? after_cr_ : bytes[nul - 1] == '\r';
    if (!padding) continue;
    data_.append(bytes.substr(start, nul - start));
    start = nul + 1;
  }
  data_.append(bytes.substr(start));
  if (!bytes.empty()) after_cr_ = bytes.back() == '\r';
}

void TelnetSession::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TelnetSession*>(self)->Handle(*event);
}

void TelnetSession::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      TakeData({event.data.buffer, event.data.size});
      break;
    case TELNET_EV_SEND:
      send_.append(event.data.buffer, event.data.size);
      break;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binary_out_ = true;
      if (event.neg.telopt == TELNET_TELOPT_NAWS) {
        telnet_begin_sb(telnet_, TELNET_TELOPT_NAWS);
        telnet_send(telnet_, reinterpret_cast<const char*>(kWindow), sizeof kWindow);
        telnet_finish_sb(telnet_);
      }
      break;
    case TELNET_EV_DONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binary_out_ = false;
      break;
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binary_in_ = event.type == TELNET_EV_WILL;
      break;
    case TELNET_EV_SUBNEGOTIATION:
      if (event.sub.telopt == TELNET_TELOPT_COMPRESS2) broken_ = true;
      break;
    case TELNET_EV_COMPRESS:
      broken_ = true;
      break;
    case TELNET_EV_TTYPE:
      if (event.ttype.cmd == TELNET_TTYPE_SEND) telnet_ttype_is(telnet_, kTerminalType);
      break;
    default:
      break;  // warnings and errors: libtelnet starts over with the next byte
  }
}

}  // namespace quelt
