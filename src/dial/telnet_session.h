#pragma once
// The telnet protocol of one call, through libtelnet: binary both ways, suppress-go-ahead,
// the board's echo, terminal type "ANSI" and a window of 80 x 25; IAC bytes escaped both
// ways. Bytes in, bytes out: it knows no socket.
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace quelt {

struct TelnetInput {
  std::string data;   // the board's own bytes
  std::string reply;  // protocol answers for the network
};

class TelnetSession {
 public:
  TelnetSession();
  ~TelnetSession();
  TelnetSession(const TelnetSession&) = delete;
  TelnetSession& operator=(const TelnetSession&) = delete;

  std::string Start();  // the options asked for, to send first
  TelnetInput FromNetwork(std::string_view bytes);
  std::string ToNetwork(std::string_view data);  // escaped; CR as CR NUL unless binary

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);

  telnet_t* telnet_;
  std::string data_;
  std::string send_;
  bool binary_out_ = false;  // the board agreed that we send binary
};

}  // namespace quelt
