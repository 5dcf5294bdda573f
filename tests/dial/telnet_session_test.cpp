#include "dial/telnet_session.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace quelt {
namespace {

using namespace std::string_literals;

// Telnet commands and options, spelled as bytes.
const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0", WILL = "\xfb", WONT = "\xfc", DO = "\xfd",
                  DONT = "\xfe";
// Without the s suffix BINARY would be an empty string, since its one byte is zero.
const std::string BINARY = "\x00"s, ECHO = "\x01", SGA = "\x03", TTYPE = "\x18", NAWS = "\x1f";
const std::string COMPRESS2 = "\x56";

// size bytes of text, deflated as a compressing board would send them.
std::string Deflated(std::size_t size) {
  // A run of one letter deflates to a small fraction of its size, so inflating it by mistake would
  // be hard to miss.
  const std::string text(size, 'A');
  uLongf length = compressBound(static_cast<uLong>(text.size()));
  std::string out(length, '\0');
  // On entry length is the room available, and compress replaces it with the bytes written; the
  // resize then cuts off the rest.
  compress(reinterpret_cast<Bytef*>(out.data()), &length,
           reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
  out.resize(length);
  return out;
}

TEST(TelnetSession, AsksForBinarySuppressGoAheadEchoTerminalTypeAndWindowSize) {
  TelnetSession telnet;
  EXPECT_EQ(telnet.Start(), IAC + WILL + BINARY + IAC + DO + BINARY + IAC + DO + SGA + IAC + WILL +
                                SGA + IAC + DO + ECHO + IAC + WILL + TTYPE + IAC + WILL + NAWS);
}

TEST(TelnetSession, AnswersTheBoardsQuestions) {
  // The window size is two bytes each, high byte first: 0x0050 is 80 columns and 0x0019 is 25
  // rows. An offer that Start already asked for gets no second reply, while unknown options are
  // refused with WONT for DO and DONT for WILL.
  const struct {
    const char* what;
    std::string from_board;
    std::string data;
    std::string reply;
  } cases[] = {
      {"window size", IAC + DO + NAWS, "", IAC + SB + NAWS + "\x00\x50\x00\x19"s + IAC + SE},
      {"terminal type", IAC + DO + TTYPE + IAC + SB + TTYPE + "\x01" + IAC + SE, "",
       IAC + SB + TTYPE + "\x00"s + "ANSI" + IAC + SE},
      {"its echo, already asked for", IAC + WILL + ECHO, "", ""},
      {"an option we refuse", IAC + DO + "\x27" + IAC + WILL + "\x2a", "",
       IAC + WONT + "\x27" + IAC + DONT + "\x2a"},
      {"an escaped IAC in the data", "a" + IAC + IAC + "b",
       "a\xff"
       "b",
       ""},
      {"data around a command", "x" + IAC + "\xf1" + "y", "xy", ""},
  };
  for (const auto& c : cases) {
    TelnetSession telnet;
    telnet.Start();
    const TelnetInput in = telnet.FromNetwork(c.from_board);
    EXPECT_EQ(in.data, c.data) << c.what;
    EXPECT_EQ(in.reply, c.reply) << c.what;
  }
}

TEST(TelnetSession, ACommandSplitAcrossReadsIsHeardWhole) {
  TelnetSession telnet;
  telnet.Start();
  const std::string stream = "ab" + IAC + IAC + "c" + IAC + DO + NAWS + "d";
  std::string data, reply;
  // One byte per call splits both the doubled IAC and the three-byte DO NAWS, so the parser has to
  // carry its place from call to call.
  for (char c : stream) {
    TelnetInput in = telnet.FromNetwork(std::string(1, c));
    data += in.data;
    reply += in.reply;
  }
  EXPECT_EQ(data,
            "ab\xff"
            "cd");
  EXPECT_EQ(reply, IAC + SB + NAWS + "\x00\x50\x00\x19"s + IAC + SE);
}

// Compression was never agreed: its start breaks the call, however the bytes arrive, and not one
// byte after it is inflated (a bomb of 16 MB would otherwise come out of one read).
TEST(TelnetSession, ACompressionStartBreaksTheCallAndNothingIsInflated) {
  const std::string start = IAC + SB + COMPRESS2 + IAC + SE;
  const std::string stream = "before" + start + Deflated(16 << 20);
  // In sevens, the first read is the six letters and the IAC, and the second holds the rest of the
  // start and three compressed bytes.
  for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}}) {
    TelnetSession telnet;
    telnet.Start();
    std::string data;
    bool broken = false;
    for (std::size_t at = 0; at < stream.size() && !broken; at += piece) {
      const TelnetInput in = telnet.FromNetwork(std::string_view(stream).substr(at, piece));
      data += in.data;
      broken = in.broken;
    }
    EXPECT_TRUE(broken) << "in pieces of " << piece;
    EXPECT_EQ(data, "before") << "in pieces of " << piece;
    // A broken session stays broken, and even plain text is no longer passed on.
    const TelnetInput later = telnet.FromNetwork("more");
    EXPECT_TRUE(later.broken);
    EXPECT_EQ(later.data, "");
  }
}

// An IAC SE that is no end of a subnegotiation cuts nothing short.
TEST(TelnetSession, SubnegotiationEndsAndEscapedIacsAroundThemKeepTheData) {
  TelnetSession telnet;
  telnet.Start();
  // The first IAC SE is the second half of a doubled IAC followed by a data byte 0xf0. The second
  // closes the subnegotiation, and the last one closes nothing and is dropped alone.
  const TelnetInput in = telnet.FromNetwork("a" + IAC + IAC + SE + "b" + IAC + SB + TTYPE + "\x01" +
                                            IAC + SE + "c" + IAC + SE + "d");
  EXPECT_FALSE(in.broken);
  EXPECT_EQ(in.data,
            "a\xff\xf0"
            "bcd");
}

// telnetd's Synch after it flushed: the DM is a command, no data.
TEST(TelnetSession, TheSynchsDataMarkIsNoData) {
  TelnetSession telnet;
  telnet.Start();
  EXPECT_EQ(telnet.FromNetwork("OO" + IAC + "\xf2" + "files> ").data, "OOfiles> ");
  EXPECT_EQ(telnet.FromNetwork(IAC).data, "");
  EXPECT_EQ(telnet
                .FromNetwork("\xf2"
                             "O")
                .data,
            "O");
}

// A NUL is the board's own glyph, except after a CR from a board that does not send binary.
TEST(TelnetSession, ACrNulIsACrUntilTheBoardSendsBinary) {
  TelnetSession telnet;
  telnet.Start();
  // The NUL after the first carriage return goes, and the one after b stays. The final carriage
  // return is remembered, so the NUL opening the next read goes too.
  EXPECT_EQ(telnet.FromNetwork("a\r\0b\0\r"s).data, "a\rb\0\r"s);
  EXPECT_EQ(telnet.FromNetwork("\0c"s).data, "c");
  EXPECT_EQ(telnet.FromNetwork("\r\0\0d\0"s).data, "\r\0d\0"s) << "only the NUL right after the CR";
  telnet.FromNetwork(IAC + WILL + BINARY);
  EXPECT_EQ(telnet.FromNetwork("a\r\0b"s).data, "a\r\0b"s);
}

TEST(TelnetSession, EscapesIacAndSendsCrAsCrNulUntilBinaryIsAgreed) {
  TelnetSession telnet;
  telnet.Start();
  EXPECT_EQ(telnet.ToNetwork("a\xff\rb"), "a" + IAC + IAC + "\r\x00"s + "b");
  // DO BINARY changes what we send, as WILL BINARY changes what we receive. The carriage return
  // loses its NUL, but IAC is still doubled.
  telnet.FromNetwork(IAC + DO + BINARY);
  EXPECT_EQ(telnet.ToNetwork("a\xff\rb"), "a" + IAC + IAC + "\rb");
}

}  // namespace
}  // namespace quelt
