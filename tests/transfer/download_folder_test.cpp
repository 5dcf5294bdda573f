/*
 * Checks how received files get from a folder of their own into the downloads folder. KeptName()
 * cuts a sent name to its last part or refuses it, and FreeName() finds a name that is not taken
 * and fits. The ReceivingFolder tests write files into Path() as a transfer would, and some call
 * MoveOut() with a function that says which arrived whole. The destructor moves and clears up as
 * well, so several tests hold the folder in an inner block and look at the disk after it.
 */
#include "transfer/download_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/mounted_scratch.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

TEST(KeptName, IsTheLastPartOfTheNameWithoutControlCharacters) {
  // nullopt means that no usable name is left, as with "dir/", ".." or blanks alone. Both kinds of
  // slash part the folders. A control character, 0x7f included, refuses the whole name instead of
  // being dropped from it, while the byte 0x82 is kept.
  const struct {
    const char* sent;
    std::optional<std::string> kept;
  } cases[] = {
      {"FILE.ZIP", "FILE.ZIP"},
      {"../../etc/passwd", "passwd"},
      {"/etc/passwd", "passwd"},
      {"C:\\FILES\\GAME.ZIP", "GAME.ZIP"},
      {"two words.txt", "two words.txt"},
      {"caf\x82.txt", "caf\x82.txt"},
      {"bad\x01name", std::nullopt},
      {"bell\x7f", std::nullopt},
      {"dir/", std::nullopt},
      {"..", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptName(c.sent), c.kept) << c.sent;
}

class DownloadsTest : public testing::Test {
 protected:
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  test::ScratchDir scratch_;
  const fs::path& root_ = scratch_.path();
};

TEST_F(DownloadsTest, AFreeNameNeverMeetsAFileOrALink) {
  Write(root_ / "FILE.ZIP", "");
  Write(root_ / "FILE.1.ZIP", "");
  // A link to nothing still takes its name, though a check that follows links would find no file
  // there.
  fs::create_symlink("nowhere", root_ / "FILE.2.ZIP");
  Write(root_ / "README", "");
  EXPECT_EQ(FreeName(root_, "FILE.ZIP"), "FILE.3.ZIP");
  EXPECT_EQ(FreeName(root_, "README"), "README.1");
  EXPECT_EQ(FreeName(root_, "NEW.ZIP"), "NEW.ZIP");
}

// Linux takes names of up to 255 bytes: the stem gives way to the number, the extension and
// ".part", never in the middle of a UTF-8 character.
TEST_F(DownloadsTest, AFreeNameFitsInTheLongestName) {
  const std::string a251(251, 'A');
  std::string accents;
  for (int i = 0; i < 126; ++i) accents += "\xc3\xa9";  // 252 bytes of "é"
  Write(root_ / (a251 + ".ZIP"), "");
  Write(root_ / (accents + ".Z"), "");
  // 251 A's and ".ZIP" make 255 bytes and are taken, so 249 A's and ".1.ZIP" make 255 again.
  // ".1.Z" leaves 251 bytes for the accents, which would split a two-byte character, so 250 are
  // kept and the name has 254. The D's are too long to be spared as an extension and are cut at
  // their end: 2 + 248 + 5 = 255. A free name of 255 bytes stays as it is.
  const struct {
    std::string name, suffix, free;
  } cases[] = {
      {a251 + ".ZIP", "", std::string(249, 'A') + ".1.ZIP"},
      {a251 + ".ZIP", ".part", std::string(246, 'A') + ".ZIP.part"},
      {std::string(255, 'B'), ".part", std::string(250, 'B') + ".part"},
      {"." + std::string(254, 'C'), "", "." + std::string(254, 'C')},
      {accents + ".Z", "", accents.substr(0, 250) + ".1.Z"},
      {"x." + std::string(253, 'D'), ".part", "x." + std::string(248, 'D') + ".part"},
  };
  for (const auto& c : cases) {
    const std::string free = FreeName(root_, c.name, c.suffix);
    EXPECT_EQ(free, c.free) << c.name.size() << " bytes, suffix " << c.suffix;
    EXPECT_LE(free.size(), 255u);
  }
}

// A file that cannot be moved out is kept where it was received, with the reason; so is the
// folder, when it goes.
TEST_F(DownloadsTest, AFileThatCannotBeMovedOutIsKeptInTheReceivingFolder) {
  test::MountedScratch disk(root_, std::size_t{64} * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  // Outlives the block, so that the folder can be looked into after its destructor has run.
  fs::path left;
  std::vector<KeptFile> files;
  {
    ReceivingFolder folder(root_);
    ASSERT_TRUE(folder.Made()) << folder.Failure();
    left = folder.Path();
    Write(left / "GAME.ZIP", "new game");
    // Comes after the file is written: on a read-only disk neither the folder nor the file could
    // have been made.
    disk.MakeReadOnly();
    files = folder.MoveOut([](std::string_view) { return true; });
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].kept, "");
  EXPECT_EQ(files[0].not_moved, "Read-only file system");
  EXPECT_EQ(Read(left / "GAME.ZIP"), "new game");
}

TEST_F(DownloadsTest, AFullDiskIsSeen) {
  test::MountedScratch disk(root_, std::size_t{256} * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  ReceivingFolder folder(root_);
  ASSERT_TRUE(folder.Made());
  EXPECT_FALSE(folder.DiskFull());
  disk.FillUp(4096);
  EXPECT_TRUE(folder.DiskFull());
}

// The reason a folder cannot be made is its own, not that of a later step.
TEST_F(DownloadsTest, AFolderThatCannotBeMadeSaysWhy) {
  Write(root_ / "file", "");
  ReceivingFolder in_a_file(root_ / "file" / "Downloads");
  EXPECT_FALSE(in_a_file.Made());
  EXPECT_NE(in_a_file.Failure().find("cannot make "), std::string::npos) << in_a_file.Failure();
  EXPECT_NE(in_a_file.Failure().find(": Not a directory"), std::string::npos)
      << in_a_file.Failure();

  // The part above needs no mount, so it is checked before this test may skip itself.
  fs::create_directory(root_ / "disk");
  test::MountedScratch disk(root_ / "disk", std::size_t{64} * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  disk.MakeReadOnly();
  ReceivingFolder read_only(root_ / "disk" / "Downloads");
  EXPECT_NE(read_only.Failure().find(": Read-only file system"), std::string::npos)
      << read_only.Failure();
}

TEST_F(DownloadsTest, FilesMoveOutUnderNamesOfTheirOwnAndAPartIsMarked) {
  const fs::path downloads = root_ / "made" / "Downloads";
  std::vector<KeptFile> files;
  {
    ReceivingFolder folder(downloads);
    ASSERT_TRUE(folder.Made()) << folder.Failure();
    // The user's file can only go in now, as the constructor has just made the downloads folder.
    // It holds the name GAME.ZIP, so the received one has to become GAME.1.ZIP.
    Write(downloads / "GAME.ZIP", "the user's own");
    Write(folder.Path() / "GAME.ZIP", "new game");
    Write(folder.Path() / "HALF.ZIP", "half");
    Write(folder.Path() / "bad\x01name", "x");
    // The function gets the name as it was sent and says whether the file arrived whole; false
    // earns it the ".part".
    files = folder.MoveOut([](std::string_view sent) { return sent != "HALF.ZIP"; });
  }
  EXPECT_EQ(Read(downloads / "GAME.ZIP"), "the user's own");
  EXPECT_EQ(Read(downloads / "GAME.1.ZIP"), "new game");
  EXPECT_EQ(Read(downloads / "HALF.ZIP.part"), "half");
  EXPECT_FALSE(fs::exists(downloads / "HALF.ZIP"));
  EXPECT_FALSE(fs::exists(downloads / "bad\x01name"));
  ASSERT_EQ(files.size(), 3u);
  int refused = 0;
  for (const KeptFile& file : files) refused += file.kept.empty() ? 1 : 0;
  EXPECT_EQ(refused, 1);
  // The receiver's own folder is gone with it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(downloads)) ++entries;
  // The three are the user's GAME.ZIP, GAME.1.ZIP and HALF.ZIP.part.
  EXPECT_EQ(entries, 3);
}

// A name with folders is written in folders made for it, and kept under its last part.
TEST_F(DownloadsTest, ANameWithFoldersIsReceivedUnderItsLastPart) {
  std::vector<KeptFile> files;
  fs::path receiving;
  {
    ReceivingFolder folder(root_);
    ASSERT_TRUE(folder.Made());
    receiving = folder.Path();
    folder.MakeFoldersOf("area/sub/FOO.ZIP");
    // Names that lead out of the folder or hold a control character must make no folders. Seen
    // from the receiving folder, "a/../../out2" goes down one and up two, so it would land beside
    // it.
    for (const char* outside : {"../out/X", "/abs/X", "a/../../out2/X", "bad\x01/X"})
      folder.MakeFoldersOf(outside);
    Write(folder.Path() / "area" / "sub" / "FOO.ZIP", "foo");
    files = folder.MoveOut([](std::string_view sent) { return sent == "area/sub/FOO.ZIP"; });
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].kept, "FOO.ZIP");
  EXPECT_EQ(Read(root_ / "FOO.ZIP"), "foo");
  for (const char* never : {"out", "abs", "out2"}) EXPECT_FALSE(fs::exists(root_ / never)) << never;
  EXPECT_FALSE(fs::exists(receiving));
}

// XMODEM's rx makes its files 0600, rz 0644: whole or part, they get the user's umask.
TEST_F(DownloadsTest, FilesGetTheModeOfTheUsersUmask) {
  // The usual 0666 of a new file less 027 is 0640: the owner reads and writes, the group reads.
  // The mask belongs to the whole process, so it is put back after the block.
  const mode_t before = ::umask(027);
  {
    ReceivingFolder folder(root_);
    ASSERT_TRUE(folder.Made());
    Write(folder.Path() / "X.BIN", "x");
    Write(folder.Path() / "Z.BIN", "z");
    // Written under this umask the file already has 0640, so it is narrowed to 0600 by hand to
    // give MoveOut() a mode to change.
    fs::permissions(folder.Path() / "X.BIN", fs::perms::owner_read | fs::perms::owner_write);
    folder.MoveOut([](std::string_view sent) { return sent == "X.BIN"; });
  }
  ::umask(before);
  for (const char* name : {"X.BIN", "Z.BIN.part"})
    EXPECT_EQ(fs::status(root_ / name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << name;
}

TEST_F(DownloadsTest, WhatIsLeftWhenTheFolderGoesIsKeptAsPartial) {
  const fs::path downloads = root_ / "Downloads";
  {
    ReceivingFolder folder(downloads);
    ASSERT_TRUE(folder.Made());
    // No MoveOut() follows, so the destructor alone moves the file, and with nothing to say that
    // it is whole it gets ".part".
    Write(folder.Path() / "CUT.ZIP", "cut");
  }
  EXPECT_EQ(Read(downloads / "CUT.ZIP.part"), "cut");
  EXPECT_FALSE(fs::exists(downloads / "CUT.ZIP"));
}

TEST(DownloadsFolder, ComesFromTheEnvironment) {
  const char* own = getenv("QUELT_DOWNLOADS");
  // Copied, since the pointer from getenv() may not stay valid once setenv() changes the variable.
  const std::string saved = own ? own : "";
  setenv("QUELT_DOWNLOADS", "/tmp/mine", 1);
  EXPECT_EQ(DownloadsFolder(), fs::path("/tmp/mine"));
  // With the program's own variable gone XDG_DOWNLOAD_DIR decides, and without that one Downloads
  // under HOME.
  unsetenv("QUELT_DOWNLOADS");
  setenv("XDG_DOWNLOAD_DIR", "/tmp/xdg", 1);
  EXPECT_EQ(DownloadsFolder(), fs::path("/tmp/xdg"));
  unsetenv("XDG_DOWNLOAD_DIR");
  EXPECT_EQ(DownloadsFolder(), fs::path(getenv("HOME")) / "Downloads");
  if (own) setenv("QUELT_DOWNLOADS", saved.c_str(), 1);
}

}  // namespace
}  // namespace quelt
