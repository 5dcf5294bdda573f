/*
 * Checks how the text that rz and sz write on standard error becomes a transfer's state and, at
 * its end, one line saying why it failed. Each case starts a fresh LrzszReport, since Feed adds to
 * what earlier calls left. State() is read after feeding, while Why() joins the fed text with the
 * exit status and a disk-full flag.
 */
#include "transfer/lrzsz_report.h"

#include <gtest/gtest.h>

#include <string>

namespace quelt {
namespace {

// What rz -vv writes on its standard error, as it writes it.
const std::string kReceiving =
    "rz waiting to receive.\r                                   \rReceiving: big.bin\n"
    "\rBytes received:    1024/3000000   BPS:161283 ETA 00:18  "
    "\rBytes received:   10240/3000000   BPS:1582931 ETA 00:01  ";

TEST(LrzszReport, FollowsTheFileAndItsBytesAcrossReads) {
  // Both ends of the range give one empty read. A cut inside a number, such as "102" and
  // "40/3000000", must still give 10240.
  for (std::size_t cut = 0; cut <= kReceiving.size(); ++cut) {
    LrzszReport report;
    report.Feed(kReceiving.substr(0, cut));
    report.Feed(kReceiving.substr(cut));
    EXPECT_EQ(report.State().file, "big.bin") << cut;
    // Counts are running totals: 10240 replaces the earlier 1024 and is not added to it.
    EXPECT_EQ(report.State().bytes, 10240u) << cut;
    EXPECT_EQ(report.State().total, 3000000u) << cut;
    EXPECT_EQ(report.State().files_started, 1) << cut;
  }
}

TEST(LrzszReport, ReadsTheSendersWordsAndANewFileStartsAtNothing) {
  LrzszReport report;
  // The total is padded here too, and no line end follows, yet the counts must already be
  // readable.
  report.Feed("Sending: one\n\rBytes Sent:   1024/   4096   BPS:472545   ETA 00:00  ");
  EXPECT_EQ(report.State().bytes, 1024u);
  EXPECT_EQ(report.State().total, 4096u);
  report.Feed("\nSending: two\n");
  EXPECT_EQ(report.State().file, "two");
  EXPECT_EQ(report.State().bytes, 0u);
  EXPECT_EQ(report.State().files_started, 2);
}

TEST(LrzszReport, KeepsTheReasonOfAFailure) {
  const struct {
    const char* errors;
    // Prefixes such as "rz:" and the waiting text are cut off, and a later signal or "Transfer
    // complete" line doesn't replace a reason already found.
    const char* why;
  } cases[] = {
      {"rz waiting to receive.\nReceiving: ../x\nrz:\tSecurity Violation\n"
       "rz: caught signal -1; exiting\n",
       "Security Violation"},
      {"rz waiting to receive.file exists, skipped: /etc/passwd\nSkipped\n\nTransfer complete\n",
       "file exists, skipped: /etc/passwd"},
      {"sz: caught signal 13; exiting\n", "caught signal 13; exiting"},
  };
  for (const auto& c : cases) {
    LrzszReport report;
    report.Feed(c.errors);
    EXPECT_EQ(report.State().last_words, c.why) << c.errors;
  }
}

// What happened comes first in quelt's words, lrzsz's last line after it: on a full disk rz
// only breaks down.
TEST(LrzszReport, SaysWhatHappenedBeforeLrzszsLastLine) {
  const struct {
    const char* errors;
    // By shell convention a status above 128 is 128 plus a signal: 134 is SIGABRT (6), 139 SIGSEGV
    // (11). 128 itself is no signal.
    int status;
    // Outranks the status: 134 with the same last line reads as a breakdown when this is false.
    bool disk_full;
    const char* why;
  } cases[] = {
      {"Sending: small\n\rYmodem sectors/kbytes sent:   0/ 0kRetry 0: Receiver Cancelled\n\n"
       "Transfer incomplete\n",
       128, false, "the board cancelled; lrzsz said: Transfer incomplete"},
      {"rz waiting to receive.\rReceiving: big\n\rBytes received:  188416/1000000   BPS:1 ETA "
       "00:00  \nfree(): double free detected in tcache 2\n",
       134, true, "the disk is full; lrzsz said: free(): double free detected in tcache 2"},
      {"rz waiting to receive.\nfree(): double free detected in tcache 2\n", 134, false,
       "lrzsz broke down; lrzsz said: free(): double free detected in tcache 2"},
      {"", 139, false, "lrzsz broke down"},
      {"", 3, false, "lrzsz ended with status 3"},
      {"rz waiting to receive.\nReceiving: x\nrz:\tSecurity Violation\n", 128, false,
       "Security Violation"},
  };
  for (const auto& c : cases) {
    LrzszReport report;
    report.Feed(c.errors);
    EXPECT_EQ(report.Why(c.status, c.disk_full), c.why) << c.errors;
  }
}

}  // namespace
}  // namespace quelt
