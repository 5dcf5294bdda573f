#pragma once
// The telnet protocol of one call, through libtelnet: binary both ways, suppress-go-ahead,
// the board's echo, terminal type "ANSI" and a window of 80 x 25; IAC bytes escaped both
// ways; a board that does not send binary sends a bare CR as CR NUL, and the NUL is dropped.
// Bytes in, bytes out: it knows no socket. Compression is never agreed, so a board
// that starts it anyway breaks the protocol: nothing after the start is inflated.
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace quelt {

struct TelnetInput {
  std::string data;     // the board's own bytes
  std::string reply;    // protocol answers for the network
  bool broken = false;  // the board started compression; the call must end
};

class TelnetSession {
 public:
  TelnetSession();
  ~TelnetSession();
  TelnetSession(const TelnetSession&) = delete;
  TelnetSession& operator=(const TelnetSession&) = delete;

  std::string Start();  // the options asked for, to send first
  // Once broken, every later call gives nothing and is broken again.
  TelnetInput FromNetwork(std::string_view bytes);
  std::string ToNetwork(std::string_view data);  // escaped; CR as CR NUL unless binary

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);
  void Receive(std::string_view bytes);
  void TakeData(std::string_view bytes);

  telnet_t* telnet_;
  std::string data_;
  std::string send_;
  bool binary_out_ = false;  // the board agreed that we send binary
  bool binary_in_ = false;   // the board agreed to send binary
  bool after_cr_ = false;    // the board's last data byte was CR
  bool broken_ = false;      // the board started compression
  bool after_iac_ = false;   // the last byte seen was an IAC not yet paired
};

}  // namespace quelt
