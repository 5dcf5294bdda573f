#include "app/unix_options.h"

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace quelt {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  UnixOption option;
  std::string argument;
};

TEST(UnixOptions, HelpVersionAndUnknownOptions) {
  const OptionCase cases[] = {
      {{}, UnixOption::None, ""},
      {{"march"}, UnixOption::None, ""},
      {{"march.txt", "/i"}, UnixOption::None, ""},
      {{"/?"}, UnixOption::None, ""},  // the DOS switches are the program's own
      {{"./-x"}, UnixOption::None, ""},
      {{"lists/-x"}, UnixOption::None, ""},
      {{"a-b"}, UnixOption::None, ""},
      {{"--help"}, UnixOption::Help, ""},
      {{"-h"}, UnixOption::Help, ""},
      {{"march", "--help"}, UnixOption::Help, ""},
      {{"--bogus", "--help"}, UnixOption::Help, ""},
      {{"--version"}, UnixOption::Version, ""},
      {{"--version", "--help"}, UnixOption::Help, ""},
      {{"--bogus"}, UnixOption::Unknown, "--bogus"},
      {{"-x"}, UnixOption::Unknown, "-x"},
      {{"-"}, UnixOption::Unknown, "-"},
      {{"--"}, UnixOption::Unknown, "--"},
      {{"-H"}, UnixOption::Unknown, "-H"},
      {{"--Help"}, UnixOption::Unknown, "--Help"},
      {{"--help=all"}, UnixOption::Unknown, "--help=all"},
      {{"march", "-q", "-i"}, UnixOption::Unknown, "-q"},
      {{"march.txt", "/i", "-v"}, UnixOption::Unknown, "-v"},
  };
  for (const OptionCase& c : cases) {
    const UnixOptionFound found = FindUnixOption(c.args);
    EXPECT_EQ(found.option, c.option) << ::testing::PrintToString(c.args);
    EXPECT_EQ(found.argument, c.argument) << ::testing::PrintToString(c.args);
  }
}

// The sentence of refused names holds every name start-up refuses.
TEST(UnixOptions, TheUsageNamesEveryRefusedListName) {
  const std::string usage(UsageText());
  EXPECT_TRUE(usage.starts_with("Usage: quelt [LIST] [/i | /q]\n"));
  const std::size_t from = usage.find("The program's own files");
  ASSERT_NE(from, std::string::npos);
  const std::string sentence = usage.substr(from, usage.find("refused", from) - from);
  test::TestProgram t;
  std::size_t refused = 0;
  for (const std::string& name : t.program.settings.reserved_names) {
    ++refused;
    EXPECT_NE(sentence.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(refused, 10u);
  EXPECT_NE(usage.find("./-name"), std::string::npos);
}

}  // namespace
}  // namespace quelt
