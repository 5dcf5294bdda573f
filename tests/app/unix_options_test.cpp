/*
 * Checks the dash options, which are read apart from the program's own slash switches.
 * FindUnixOption names the one option that decides the run, TakeProbeOptions takes --probe and its
 * settings out and hands back the remaining words, and UsageText is compared with the names
 * start-up refuses.
 */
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
  // Only a word that begins with a dash is an option, so "a-b" and "./-x" are list names. Spelling
  // and case must match exactly: "-H" and "--help=all" are unknown. Help wins over the other
  // options wherever it stands; of several unknown ones the first is reported.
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

// --probe and its settings leave the other words to the list and the other options.
TEST(UnixOptions, ProbeAndItsSettingsAreTakenOut) {
  struct ProbeCase {
    std::vector<std::string> args;
    bool requested;
    int concurrency;
    double timeout;
    std::vector<std::string> rest;
    std::string error;
  };
  // Without settings the values are 64 and 5. A setting needs a whole number text within its
  // range, so "5s" is refused and not read as 5. Everything from --map on is left alone, even a
  // later --probe, because those words are file names; --probe before --map is an error.
  const std::vector<ProbeCase> cases = {
      {{"march.lst"}, false, 64, 5, {"march.lst"}, ""},
      {{"march.lst", "--probe"}, true, 64, 5, {"march.lst"}, ""},
      {{"--timeout", "2.5", "--probe", "--concurrency", "8", "x"}, true, 8, 2.5, {"x"}, ""},
      {{"--probe", "--help"}, true, 64, 5, {"--help"}, ""},
      {{"--probe", "--concurrency"}, true, 64, 5, {}, "--concurrency needs a value"},
      {{"--probe", "--concurrency", "0"},
       true,
       64,
       5,
       {},
       "--concurrency takes a number from 1 to 512, not 0"},
      {{"--probe", "--timeout", "5s"},
       true,
       64,
       5,
       {},
       "--timeout takes a number from 1 to 600, not 5s"},
      {{"--timeout", "3"}, false, 64, 3, {}, "--concurrency and --timeout go with --probe"},
      {{"x", "--map", "--probe", "--timeout"},
       false,
       64,
       5,
       {"x", "--map", "--probe", "--timeout"},
       ""},
      {{"--probe", "--map", "a.lst"},
       true,
       64,
       5,
       {},
       "--probe and --map are two runs: give one of them"},
  };
  for (const ProbeCase& c : cases) {
    const ProbeOptions found = TakeProbeOptions(c.args);
    const std::string which = ::testing::PrintToString(c.args);
    EXPECT_EQ(found.error, c.error) << which;
    // After an error only its text counts, so the other columns of those rows are not compared.
    if (!c.error.empty()) continue;
    EXPECT_EQ(found.settings.requested, c.requested) << which;
    EXPECT_EQ(found.settings.concurrency, c.concurrency) << which;
    EXPECT_EQ(found.settings.timeout_seconds, c.timeout) << which;
    EXPECT_EQ(found.rest, c.rest) << which;
  }
}

// The sentence of refused names holds every name start-up refuses.
TEST(UnixOptions, TheUsageNamesEveryRefusedListName) {
  const std::string usage(UsageText());
  EXPECT_TRUE(usage.starts_with("Usage: quelt [LIST] [/i | /q]\n"));
  const std::size_t from = usage.find("The program's own files");
  ASSERT_NE(from, std::string::npos);
  // The piece ends before "refused", so a name mentioned elsewhere in the usage does not count.
  // Without that word it would run on to the end of the text.
  const std::string sentence = usage.substr(from, usage.find("refused", from) - from);
  test::TestProgram t;
  std::size_t refused = 0;
  for (const std::string& name : t.program.settings.reserved_names) {
    ++refused;
    EXPECT_NE(sentence.find(name), std::string::npos) << name;
  }
  // The count keeps the loop from passing on an empty list; a new reserved name needs this number
  // and the usage sentence changed together.
  EXPECT_EQ(refused, 10u);
  EXPECT_NE(usage.find("./-name"), std::string::npos);
}

}  // namespace
}  // namespace quelt
