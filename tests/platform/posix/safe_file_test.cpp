#include "platform/posix/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/hostile_files.h"

namespace quelt {
namespace {

constexpr std::string_view kVictim = "the victim's own text\n";

struct OpenCase {
  test::Hostile thing;
  bool readable;  // OpenToRead opens it
  bool writable;  // OpenToWrite opens it, in every mode but CreateNew
};

const OpenCase kOpenCases[] = {
    {test::Hostile::Missing, false, true},       {test::Hostile::Regular, true, true},
    {test::Hostile::Directory, false, false},    {test::Hostile::Fifo, false, false},
    {test::Hostile::LinkToOutside, true, false}, {test::Hostile::DanglingLink, false, false},
    {test::Hostile::LinkToZero, false, false},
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

bool ClosesOnExec(const SafeFile& file) { return (::fcntl(file.Fd(), F_GETFD) & FD_CLOEXEC) != 0; }

TEST_P(SafeFileOpen, ReadsOnlyARegularFileAndNeverBlocks) {
  const SafeFile file = SafeFile::OpenToRead(dir / "target");
  EXPECT_EQ(file.IsOpen(), GetParam().readable);
  if (file.IsOpen()) {
    EXPECT_TRUE(ClosesOnExec(file));
  }
  EXPECT_EQ(ReadFileCapped(dir / "target", 100).has_value(), GetParam().readable);
}

TEST_P(SafeFileOpen, WritesNeverThroughALinkAndNeverIntoAnythingButARegularFile) {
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
  EXPECT_EQ(ReadFileCapped(dir / "big", 70 * 1024)->size(), 70u * 1024);
  EXPECT_EQ(ReadFileCapped(dir / "big", 1 << 20)->size(), 200u * 1024);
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
  EXPECT_TRUE(file.TruncateTo(2));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(dir.Read("f"), "12");
}

}  // namespace
}  // namespace quelt
