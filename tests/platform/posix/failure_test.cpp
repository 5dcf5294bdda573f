/*
 * Checks how a failed file operation is reported: a Failure names what failed and puts the reason
 * into words, and an OrFailure holds either a value or such a Failure. Callers test it first, then
 * take the value with * or the cause with failure(). ReadFileText shows both ways out on real
 * files.
 */
#include "platform/posix/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/posix/safe_file.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

TEST(Failure, TheWordsAreTheReasonOrTheSystemsWordsForTheErrno) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Failure{"quelt.csv", 0, "has a header row of its own"}.Words()),
            "has a header row of its own");
  // With no reason given, the words come from the errno, beginning in lower case.
  EXPECT_EQ((Failure{"quelt.fon", ENOSPC, {}}.Words()), "no space left on device");
}

TEST(OrFailure, HoldsTheValueOrTheFailure) {
  const OrFailure<std::string> value = std::string("text");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, "text");
  const OrFailure<std::string> failed = Failure{"quelt.hlp", EACCES, {}};
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.failure().what, "quelt.hlp");
  EXPECT_EQ(failed.failure().error, EACCES);
}

// A read that finds nothing names the file; a missing one has the errno ENOENT, a link the
// reason the screens give.
TEST(OrFailure, AFileReadAnswersWhatFailedAndWhy) {
  const test::ScratchDir dir;
  const OrFailure<std::string> missing = ReadFileText(dir / "gone.lst", 100, Links::Refuse);
  ASSERT_FALSE(missing);
  // Only the file's own name is given, without its folder.
  EXPECT_EQ(missing.failure().what, "gone.lst");
  EXPECT_EQ(missing.failure().error, ENOENT);
  dir.Write("real", "x");
  std::filesystem::create_symlink(dir / "real", dir / "link.lst");
  const OrFailure<std::string> link = ReadFileText(dir / "link.lst", 100, Links::Refuse);
  ASSERT_FALSE(link);
  EXPECT_EQ(link.failure().Words(), "it is a link");
  EXPECT_EQ(*ReadFileText(dir / "link.lst", 100, Links::Follow), "x");
}

}  // namespace
}  // namespace quelt
