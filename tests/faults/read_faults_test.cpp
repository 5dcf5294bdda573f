// Every small file the program reads, replaced by what an adversary can leave under its name:
// the program never blocks on it, never reads without bound, and takes anything that is no
// regular file for a missing one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "app/startup.h"
#include "core/help_text.h"
#include "filter/filter_file.h"
#include "support/hostile_files.h"
#include "support/test_program.h"

namespace quelt {
namespace {

struct SmallFile {
  const char* name;
  const char* good_text;  // a text that changes what start-up loads
};

const SmallFile kSmallFiles[] = {
    {"compiler.dat", "Bob's\r\nkicked\r\nno new\r\n21\r\n"},
    {"acodes.dat", "212 718 212 1\r\n"},
    {"quelt.flt", ""},  // filled from FilterFileText below
    {"303.1", "555\r\n"},
    {"quelt.hlp", "Help yourself\r\n"},
};

// The filter's text comes from FilterFileText, so it stays in step with the format. Software 7 and
// home area 2 make the loaded state differ from that of a missing file.
std::string GoodText(const SmallFile& file) {
  if (std::string_view(file.name) != "quelt.flt") return file.good_text;
  FilterSettings filter;
  filter.software_choice = 7;
  return FilterFileText(filter, 2);
}

// What start-up made of the files, as one text.
std::string LoadedState(test::TestProgram& t) {
  // Loading has to come first, because the text below is put together from the fields it fills.
  // The local prefixes enter it only as a count.
  Program& program = t.program;
  LoadFilesAndTables(program);
  const auto prefixes =
      std::count(program.geo.local_prefix.begin(), program.geo.local_prefix.end(), true);
  return program.settings.compiler_name + "|" + program.settings.adult_age_text + "|" +
         program.geo.first_area_code + "|" +
         FilterFileText(program.filter, program.geo.home_area_choice) + "|" +
         std::to_string(prefixes) + "|" + HelpFileText(program.settings);
}

// Each call has a fresh program, so no state carries over. The good text goes into victim before
// the planting, which gives LinkToOutside something to be read through.
std::string StateWith(const SmallFile& file, test::Hostile what) {
  test::TestProgram t;
  t.dir.Write("victim", GoodText(file));
  test::Plant(t.dir, file.name, what);
  return LoadedState(t);
}

// On Linux ru_maxrss is the highest resident size of the process so far, in kilobytes. It never
// falls, so the difference of two calls is how far the peak rose between them.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void PrintTo(const SmallFile& file, std::ostream* out) { *out << file.name; }

using ReadCase = std::tuple<SmallFile, test::Hostile>;

class SmallFileFault : public ::testing::TestWithParam<ReadCase> {};

std::string CaseName(const ::testing::TestParamInfo<ReadCase>& info) {
  return test::FileCaseName(std::get<0>(info.param).name, std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SmallFileFault,
    ::testing::Combine(::testing::ValuesIn(kSmallFiles),
                       ::testing::Values(test::Hostile::Directory, test::Hostile::Fifo,
                                         test::Hostile::DanglingLink, test::Hostile::LinkToZero)),
    CaseName);

TEST_P(SmallFileFault, CountsAsMissingWithoutBlocking) {
  const auto& [file, what] = GetParam();
  // The state with nothing under the name is the measure, so no expected text is spelled out. A
  // read that blocked would hang here instead of failing.
  EXPECT_EQ(StateWith(file, what), StateWith(file, test::Hostile::Missing));
}

TEST(SmallFileFaults, ALinkToAFileOutsideIsReadAsThatFile) {
  for (const SmallFile& file : kSmallFiles) {
    SCOPED_TRACE(file.name);
    test::TestProgram t;
    t.dir.Write(file.name, GoodText(file));
    const std::string copied = LoadedState(t);
    // Shows that the good text reaches the state at all; otherwise the next comparison would hold
    // even if the link were ignored.
    EXPECT_NE(copied, StateWith(file, test::Hostile::Missing));
    EXPECT_EQ(StateWith(file, test::Hostile::LinkToOutside), copied);
  }
}

TEST(SmallFileFaults, AnEndlessFileIsReadOnlyAsFarAsTheLimit) {
  const long before = PeakKilobytes();
  for (const SmallFile& file : kSmallFiles) {
    for (test::Hostile what : {test::Hostile::LinkToZero, test::Hostile::Sparse}) {
      SCOPED_TRACE(file.name + (" " + test::HostileName(what)));
      StateWith(file, what);
    }
  }
  // Ten runs, five files by two kinds, may raise the peak by less than 64 MiB; a read without
  // bound would soon pass that.
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
}

}  // namespace
}  // namespace quelt
