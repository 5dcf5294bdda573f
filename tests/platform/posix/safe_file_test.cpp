/*
 * Plants one kind of thing at a time under the name "target", beside a file called "victim", and
 * checks which ways of opening it succeed and what the refused ones report. The table of cases
 * holds the expected answers, and the parameterised fixture runs each test body once per row in a
 * scratch directory of its own. Reads are tried with links followed and with links refused; writes
 * are tried in all three modes, and the victim is read back after the replacing and appending
 * ones. The plain tests at the end cover the read cap, the wording of failures, devices and
 * truncation.
 */
#include "platform/posix/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "support/hostile_files.h"

namespace quelt {
namespace {

constexpr std::string_view kVictim = "the victim's own text\n";

using Why = std::optional<FileFailure::Kind>;
// An empty optional stands for success, so one comparison checks both whether a file opened and,
// if not, why.
constexpr Why kOpened;
constexpr Why kMissing = FileFailure::Kind::Missing;
constexpr Why kLink = FileFailure::Kind::Link;
constexpr Why kNotPlain = FileFailure::Kind::NotPlainFile;

struct OpenCase {
  test::Hostile thing;
  bool writable;       // OpenToWrite opens it, in every mode but CreateNew
  Why followed_reads;  // what OpenToRead meets: opened, or why not
  Why no_link_reads;   // the same where links are refused
};

const OpenCase kOpenCases[] = {
    {test::Hostile::Missing, true, kMissing, kMissing},
    {test::Hostile::Regular, true, kOpened, kOpened},
    {test::Hostile::Directory, false, kNotPlain, kNotPlain},
    {test::Hostile::Fifo, false, kNotPlain, kNotPlain},
    {test::Hostile::LinkToOutside, false, kOpened, kLink},
    {test::Hostile::DanglingLink, false, kMissing, kLink},
    {test::Hostile::LinkToZero, false, kNotPlain, kLink},
};

class SafeFileOpen : public ::testing::TestWithParam<OpenCase> {
 protected:
  void SetUp() override {
    dir.Write("victim", kVictim);
    test::Plant(dir, "target", GetParam().thing);
  }
  test::ScratchDir dir;
};

std::string CaseName(const ::testing::TestParamInfo<OpenCase>& info) {
  return test::HostileName(info.param.thing);
}

INSTANTIATE_TEST_SUITE_P(Things, SafeFileOpen, ::testing::ValuesIn(kOpenCases), CaseName);

// Ask this of an open file only: on a bad descriptor fcntl returns -1, whose bits include
// FD_CLOEXEC, and the answer would be true.
bool ClosesOnExec(const SafeFile& file) { return (::fcntl(file.Fd(), F_GETFD) & FD_CLOEXEC) != 0; }

Why WhyNotOpened(const OpenedToRead& opened) {
  if (opened.file.IsOpen()) return kOpened;
  return opened.failure.kind;
}

// An ordinary read-only open of a FIFO waits for a writer, so a blocking open would hang the Fifo
// case here instead of failing it.
TEST_P(SafeFileOpen, ReadsOnlyARegularFileAndNeverBlocks) {
  const bool readable = GetParam().followed_reads == kOpened;
  const SafeFile file = SafeFile::OpenToRead(dir / "target");
  EXPECT_EQ(file.IsOpen(), readable);
  if (file.IsOpen()) {
    EXPECT_TRUE(ClosesOnExec(file));
  }
  EXPECT_EQ(ReadFileCapped(dir / "target", 100).Ok(), readable);
  EXPECT_EQ(WhyNotOpened(SafeFile::TryOpenToRead(dir / "target", Links::Follow)),
            GetParam().followed_reads);
}

TEST_P(SafeFileOpen, RefusingLinksTellsWhyNothingWasOpened) {
  const OpenedToRead opened = SafeFile::TryOpenToRead(dir / "target", Links::Refuse);
  EXPECT_EQ(WhyNotOpened(opened), GetParam().no_link_reads);
  if (opened.file.IsOpen()) {
    EXPECT_TRUE(ClosesOnExec(opened.file));
  }
  const OrFailure<std::string> read = ReadFileText(dir / "target", 100, Links::Refuse);
  EXPECT_EQ(!read.Ok(), GetParam().no_link_reads != kOpened);
  EXPECT_EQ(read ? *read : "", GetParam().no_link_reads == kOpened ? "old\n" : "");
}

TEST_P(SafeFileOpen, WritesNeverThroughALinkAndNeverIntoAnythingButARegularFile) {
  // The order matters: Replace leaves "new\n" whether or not "old\n" was there, and Append then
  // makes it "new\nnew\n". The other way round only one line would remain.
  for (WriteMode mode : {WriteMode::Replace, WriteMode::Append}) {
    SafeFile file = SafeFile::OpenToWrite(dir / "target", mode);
    ASSERT_EQ(file.IsOpen(), GetParam().writable);
    if (file.IsOpen()) {
      EXPECT_TRUE(ClosesOnExec(file));
      EXPECT_TRUE(file.WriteAll("new\n"));
    }
  }
  EXPECT_EQ(dir.Read("victim"), kVictim);
  EXPECT_FALSE(dir.Exists("nowhere"));
  if (GetParam().writable) {
    EXPECT_EQ(dir.Read("target"), "new\nnew\n");
  }
}

TEST_P(SafeFileOpen, CreatesNewOnlyWhereNothingIsNamed) {
  const SafeFile file = SafeFile::OpenToWrite(dir / "target", WriteMode::CreateNew);
  EXPECT_EQ(file.IsOpen(), GetParam().thing == test::Hostile::Missing);
  EXPECT_FALSE(dir.Exists("nowhere"));
}

TEST(SafeFile, ReadFileCappedStopsAtTheCap) {
  test::ScratchDir dir;
  dir.Write("big", std::string(200 * 1024, 'x'));
  // The file holds 204800 bytes, so a cap of 71680 cuts it, while a cap of 1048576 returns it
  // whole.
  EXPECT_EQ(ReadFileCapped(dir / "big", 70 * 1024)->size(), 70u * 1024);
  EXPECT_EQ(ReadFileCapped(dir / "big", 1 << 20)->size(), 200u * 1024);
}

TEST(SafeFile, FailuresInWordsAScreenCanShow) {
  using Kind = FileFailure::Kind;
  // For a link or a non-plain file the kind chooses the words, not the errno beside it; the other
  // two rows expect the system's text for the errno, in lower case.
  EXPECT_EQ(FailureWords({Kind::Link, ELOOP}), "it is a link");
  EXPECT_EQ(FailureWords({Kind::NotPlainFile, EPERM}), "it is not a plain file");
  EXPECT_EQ(FailureWords({Kind::System, EACCES}), "permission denied");
  EXPECT_EQ(FailureWords({Kind::Missing, ENOENT}), "no such file or directory");
}

TEST(SafeFile, ADeviceIsNoFile) {
  EXPECT_FALSE(SafeFile::OpenToRead("/dev/null").IsOpen());
  EXPECT_FALSE(SafeFile::OpenToWrite("/dev/null", WriteMode::Append).IsOpen());
}

TEST(SafeFile, TruncatesAndTellsItsOffset) {
  test::ScratchDir dir;
  SafeFile file = SafeFile::OpenToWrite(dir / "f", WriteMode::Replace);
  ASSERT_TRUE(file.WriteAll("12345"));
  EXPECT_EQ(file.Offset(), 5);
  // Truncation counts from the start of the file: of the five bytes written, the first two stay.
  EXPECT_TRUE(file.TruncateTo(2));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(dir.Read("f"), "12");
}

}  // namespace
}  // namespace quelt
