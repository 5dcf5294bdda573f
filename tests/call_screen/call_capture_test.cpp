/*
 * Runs CallCapture against a real scratch directory and reads the files back, to check that they
 * hold the call's bytes unchanged and that no existing name is written over. Start picks a free
 * name from a stamp, Take appends and reports a failure if there is one, and Stop ends the file;
 * On tells whether a capture is running. The naming functions are also tested alone, with the
 * clock of a headless platform.
 */
#include "call_screen/call_capture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/posix/failure.h"
#include "support/mounted_scratch.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStamp = "20261225-174501";
const std::string kFirst = "quelt-20261225-174501.ans";
const std::string kSecond = "quelt-20261225-174501-2.ans";

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Seconds are counted from midnight and the fraction is cut off, not rounded: 63901 is 17 h, 45
// min and 1 s, and 86399.99 stays 235959 and does not run over into the next day.
struct StampCase {
  const char* date;
  double seconds;
  const char* stamp;
};

TEST(CaptureName, ComesFromTheClocksDateAndTime) {
  for (const StampCase& c : {StampCase{"12-25-2026", 63901.0, "20261225-174501"},
                             StampCase{"01-02-2027", 3725.75, "20270102-010205"},
                             StampCase{"12-31-2026", 86399.99, "20261231-235959"},
                             StampCase{"07-04-2026", 0.0, "20260704-000000"}}) {
    HeadlessPlatform platform;
    platform.date = c.date;
    platform.now_seconds = c.seconds;
    EXPECT_EQ(CaptureStamp(platform.Time()), c.stamp) << c.date << " " << c.seconds;
  }
  EXPECT_EQ(CaptureFileName(kStamp, 1), kFirst);
  EXPECT_EQ(CaptureFileName(kStamp, 2), kSecond);
  EXPECT_EQ(CaptureFileName(kStamp, 12), "quelt-20261225-174501-12.ans");
}

// Members are destroyed in reverse order, so the capture goes before the directory its file is in.
struct CallCaptureTest : ::testing::Test {
  test::ScratchDir dir;
  CallCapture capture;
};

// Whatever the board sends, and however it arrives, the file holds it unchanged.
TEST_F(CallCaptureTest, TheFileHoldsTheBytesAsTheyCame) {
  EXPECT_EQ(capture.Start(dir.path(), kStamp), "Capturing to " + kFirst);
  EXPECT_TRUE(capture.On());
  // All 256 byte values twice, 523 bytes in all. In steps of 7 that makes 74 full pieces and a
  // last one of 5, with cuts falling inside the escape sequence too.
  const std::string bytes = EveryByte() + "\x1b[1;33m\r\n\xff\xff" + EveryByte();
  for (std::size_t at = 0; at < bytes.size(); at += 7)
    EXPECT_EQ(capture.Take(std::string_view(bytes).substr(at, 7)), std::nullopt);
  EXPECT_EQ(capture.Stop(), "Capture saved: " + kFirst);
  EXPECT_FALSE(capture.On());
  EXPECT_EQ(dir.Read(kFirst), bytes);
  // With no capture running, Take drops the bytes and reports no failure, so a caller need not ask
  // On first.
  EXPECT_EQ(capture.Take("late"), std::nullopt);
  EXPECT_EQ(dir.Read(kFirst), bytes);
}

TEST_F(CallCaptureTest, TwoStartsInOneSecondMakeTwoFiles) {
  capture.Start(dir.path(), kStamp);
  capture.Take("first");
  capture.Stop();
  EXPECT_EQ(capture.Start(dir.path(), kStamp), "Capturing to " + kSecond);
  capture.Take("second");
  capture.Stop();
  EXPECT_EQ(dir.Read(kFirst), "first");
  EXPECT_EQ(dir.Read(kSecond), "second");
}

// A start while one runs ends the first before it makes the next.
TEST_F(CallCaptureTest, AStartWhileOnEndsTheFirst) {
  capture.Start(dir.path(), kStamp);
  capture.Take("one");
  capture.Start(dir.path(), kStamp);
  capture.Take("two");
  capture.Stop();
  EXPECT_EQ(dir.Read(kFirst), "one");
  EXPECT_EQ(dir.Read(kSecond), "two");
}

// A name taken by a link, even one that leads nowhere, is left as it is.
TEST_F(CallCaptureTest, ANameTakenByALinkIsNeverWrittenThrough) {
  dir.Write("target", "keep me");
  fs::create_symlink(dir / "target", dir / kFirst);
  fs::create_symlink(dir / "nowhere", dir / kSecond);
  // Both links count as taken names, so the number goes on to 3. The second one leads nowhere; a
  // check that followed links would find no file there, take the name for free and create
  // "nowhere" through it.
  EXPECT_EQ(capture.Start(dir.path(), kStamp), "Capturing to quelt-20261225-174501-3.ans");
  capture.Take("board");
  capture.Stop();
  EXPECT_EQ(dir.Read("target"), "keep me");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(dir.Read("quelt-20261225-174501-3.ans"), "board");
}

TEST_F(CallCaptureTest, ADirectoryThatCannotTakeItSaysWhy) {
  EXPECT_EQ(capture.Start(dir / "gone", kStamp),
            "Cannot capture: " + kFirst + ": no such file or directory");
  EXPECT_FALSE(capture.On());
  // A failed start leaves nothing to end, and Stop answers with an empty string.
  EXPECT_EQ(capture.Stop(), "");
}

TEST_F(CallCaptureTest, AFullDiskStopsTheCaptureAndKeepsWhatWasWritten) {
  const test::MountedScratch disk(dir.path(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  capture.Start(dir.path(), kStamp);
  EXPECT_EQ(capture.Take("before"), std::nullopt);
  // The disk is filled after "before" is written, so the failure comes in the middle of a capture
  // and there is something to keep.
  disk.FillUp();
  const std::optional<Failure> stopped = capture.Take(std::string(8192, 'x'));
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->what, kFirst);
  EXPECT_EQ(stopped->error, ENOSPC);
  EXPECT_EQ(stopped->Words(), "no space left on device");
  EXPECT_FALSE(capture.On());
  // A prefix is compared, not the whole file, because part of the large piece may have been
  // written before the space ran out.
  EXPECT_TRUE(dir.Read(kFirst).starts_with("before"));
}

}  // namespace
}  // namespace quelt
