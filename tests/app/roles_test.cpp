// The import (/i) and the questionnaire (/q) run as roles of the whole program, from its
// command line to its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "make/merge_fixture.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "support/scratch_dir.h"
#include "support/test_program.h"

namespace quelt {
namespace {

using test::Crlf;

TEST(ImportRun, WholeProgramWithTheSwitch) {
  test::ScratchDir dir;
  HeadlessPlatform platform;
  test::MergeText r;
  r[1] = "WHOLE RUN";
  dir.Write("march.txt", r.Text());
  EXPECT_EQ(test::RunWhole(platform, dir, {"march.txt", "/i"}), 0);
  EXPECT_EQ(
      dir.Read("quelt.lst"),
      Crlf({"WHOLE RUN                   | 303-555-0142 7                    | I VHA P B |"}));
}

TEST(QuestionnaireRun, WholeProgramWithTheSwitch) {
  test::ScratchDir dir;
  HeadlessPlatform platform;
  platform.Type("yes").Press(Key::Of(key::kEscape));
  EXPECT_EQ(test::RunWhole(platform, dir, {"/q"}), 0);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename() != "quelt.flt") files.push_back(entry.path());  // saved on exit
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.size(), 12u);
  EXPECT_EQ(name.substr(0, 6), "122326");
  EXPECT_EQ(name[8], '.');
  EXPECT_EQ(dir.Read(name).substr(0, 5), "\r\n1\r\n");
}

// --probe is a role of its own: its screen, then the credits. A map that cannot be read fails
// the run; an empty one contacts nothing and writes nothing.
TEST(ProbeRun, WholeProgramWithTheOption) {
  struct ProbeRunCase {
    bool map_present;
    const char* said;
    int status;
  };
  for (const ProbeRunCase& c : {ProbeRunCase{false, "quelt.tel: ", 1},
                                ProbeRunCase{true, "Nothing was added to quelt.log.", 0}}) {
    test::ScratchDir dir;
    if (c.map_present) dir.Write("quelt.tel", "; no boards yet\n");
    HeadlessPlatform platform;
    std::string screen;
    platform.Then([&] { screen = platform.Screen().Text(); }).Type("xx");
    EXPECT_EQ(test::RunWhole(platform, dir, {"--probe"}), c.status) << c.said;
    EXPECT_NE(screen.find(c.said), std::string::npos) << screen;
    EXPECT_EQ(dir.Read("quelt.log"), "");
  }
}

}  // namespace
}  // namespace quelt
