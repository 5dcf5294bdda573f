// A line read to what has arrived, and told apart from one whose far end is gone.
#include "platform/posix/line_io.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quelt {
namespace {

// Both ends of a local stream socket, non-blocking; closed with the object.
struct SocketPair {
  SocketPair() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
      ADD_FAILURE() << "no socket pair";
  }
  ~SocketPair() {
    for (int end : ends)
      if (end >= 0) ::close(end);
  }
  void CloseFar() {
    ::close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

TEST(LineIo, WhatIsWrittenIsReadAndNothingNowIsNoEnd) {
  SocketPair line;
  for (const LineKind kind : {LineKind::Device, LineKind::Socket}) {
    ASSERT_TRUE(WriteAll(line.ends[1], "ATZ\r", kind));
    const LineRead got = ReadAvailable(line.ends[0]);
    EXPECT_EQ(got.bytes, "ATZ\r");
    EXPECT_FALSE(got.ended);
  }
  const LineRead nothing = ReadAvailable(line.ends[0]);
  EXPECT_EQ(nothing.bytes, "");
  EXPECT_FALSE(nothing.ended);
}

TEST(LineIo, AFarEndThatClosedEndsTheLineAfterItsLastBytes) {
  SocketPair line;
  ASSERT_TRUE(WriteAll(line.ends[1], "NO CARRIER\r\n", LineKind::Socket));
  line.CloseFar();
  const LineRead got = ReadAvailable(line.ends[0]);
  EXPECT_EQ(got.bytes, "NO CARRIER\r\n");
  EXPECT_TRUE(got.ended);
  EXPECT_FALSE(WriteAll(line.ends[0], "AT\r", LineKind::Socket));  // and no SIGPIPE
}

}  // namespace
}  // namespace quelt
