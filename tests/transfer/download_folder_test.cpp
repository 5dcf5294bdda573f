#include "transfer/download_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

TEST(KeptName, IsTheLastPartOfTheNameWithoutControlCharacters) {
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
  fs::create_symlink("nowhere", root_ / "FILE.2.ZIP");
  Write(root_ / "README", "");
  EXPECT_EQ(FreeName(root_, "FILE.ZIP"), "FILE.3.ZIP");
  EXPECT_EQ(FreeName(root_, "README"), "README.1");
  EXPECT_EQ(FreeName(root_, "NEW.ZIP"), "NEW.ZIP");
}

TEST_F(DownloadsTest, FilesMoveOutUnderNamesOfTheirOwnAndAPartIsMarked) {
  const fs::path downloads = root_ / "made" / "Downloads";
  std::vector<KeptFile> files;
  {
    ReceivingFolder folder(downloads);
    ASSERT_TRUE(folder.Made()) << folder.Failure();
    Write(downloads / "GAME.ZIP", "the user's own");
    Write(folder.Path() / "GAME.ZIP", "new game");
    Write(folder.Path() / "HALF.ZIP", "half");
    Write(folder.Path() / "bad\x01name", "x");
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
  EXPECT_EQ(entries, 3);
}

TEST_F(DownloadsTest, WhatIsLeftWhenTheFolderGoesIsKeptAsPartial) {
  const fs::path downloads = root_ / "Downloads";
  {
    ReceivingFolder folder(downloads);
    ASSERT_TRUE(folder.Made());
    Write(folder.Path() / "CUT.ZIP", "cut");
  }
  EXPECT_EQ(Read(downloads / "CUT.ZIP.part"), "cut");
  EXPECT_FALSE(fs::exists(downloads / "CUT.ZIP"));
}

TEST(DownloadsFolder, ComesFromTheEnvironment) {
  const char* own = getenv("QUELT_DOWNLOADS");
  const std::string saved = own ? own : "";
  setenv("QUELT_DOWNLOADS", "/tmp/mine", 1);
  EXPECT_EQ(DownloadsFolder(), fs::path("/tmp/mine"));
  unsetenv("QUELT_DOWNLOADS");
  setenv("XDG_DOWNLOAD_DIR", "/tmp/xdg", 1);
  EXPECT_EQ(DownloadsFolder(), fs::path("/tmp/xdg"));
  unsetenv("XDG_DOWNLOAD_DIR");
  EXPECT_EQ(DownloadsFolder(), fs::path(getenv("HOME")) / "Downloads");
  if (own) setenv("QUELT_DOWNLOADS", saved.c_str(), 1);
}

}  // namespace
}  // namespace quelt
