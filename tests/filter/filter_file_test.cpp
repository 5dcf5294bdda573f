/*
 * Checks that the filter survives a trip through quelt.flt and that bad files and failed saves do
 * limited harm. FilterFileText turns a FilterSettings and a home area choice into text, SaveFilter
 * puts such text in the work directory, and LoadFilter reads it back into both FilterSettings and
 * Geography. Each test works in its own scratch directory, so a file moves between two record sets
 * only when a test copies it. The tests cover the exact layout, freer layouts, values out of
 * range, input that breaks off, and saves that cannot finish.
 */
#include "filter/filter_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/settings.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

// The records the filter file is read into and written from, with the default geography in
// place, as start-up leaves it before LoadFilter.
struct FilterRecords {
  // The order matters: ReadAreaCodes is handed the settings, so work_dir must be set by then, and
  // the choice texts are built from the geography it fills.
  FilterRecords() {
    settings.work_dir = dir.path();
    ReadAreaCodes(settings, geo);
    BuildAreaChoiceTexts(geo);
  }
  test::ScratchDir dir;
  Settings settings;
  Geography geo;
  FilterSettings filter;
};

// Marks the first and last of the 61 avoid flags (cells 0 and 60), so a table read one cell short
// or shifted shows up. Only min_baud_index is set here; min_baud is left for LoadFilter to derive.
FilterSettings SomeSettings() {
  FilterSettings f;
  f.avoid_flags[0] = 1;
  f.avoid_flags[60] = 1;
  f.must_flags[23] = 1;
  f.must_flags[29] = -1;  // a hand-edited odd value survives as it is
  f.avoid_computer_types[5] = 1;
  f.avoid_classes[2] = 1;
  f.min_baud_index = 3;
  f.software_choice = 73;
  f.skip_inactive = 0;
  return f;
}

TEST(FilterFile, TextHasEightCrLfLinesInTheNumberFormat) {
  const std::string text = FilterFileText(SomeSettings(), 2);
  const std::vector<std::string> lines = test::CrlfLines(text);
  ASSERT_EQ(lines.size(), 8u);
  // Each of the 61 flags takes three characters: a sign or blank, the digit and a closing blank.
  // 61 * 3 = 183, so cell 29 starts at character 87.
  EXPECT_EQ(lines[0].size(), 183u);
  EXPECT_EQ(lines[0].substr(0, 6), " 1  0 ");
  EXPECT_EQ(lines[1].size(), 183u);
  EXPECT_EQ(lines[1].substr(29 * 3, 3), "-1 ");
  EXPECT_EQ(lines[2], " 0  0  0  0  0  1  0  0  0 ");
  EXPECT_EQ(lines[3], " 0  0  1  0  0  0 ");
  EXPECT_EQ(lines[4], " 2 ");
  // The baud index is stored one higher than it is held in memory: index 3 is written as 4. The
  // home area choice, the line before, is written unchanged.
  EXPECT_EQ(lines[5], " 4 ");
  EXPECT_EQ(lines[6], " 73 ");
  EXPECT_EQ(lines[7], " 0 ");
  EXPECT_EQ(text.size(), 183u * 2 + 27 + 18 + 3 * 2 + 4 + 3 + 8 * 2);
}

TEST(FilterFile, SaveThenLoadReproducesEverySetting) {
  FilterRecords t;
  t.filter = SomeSettings();
  t.geo.home_area_choice = 3;
  SaveFilter(t.filter, t.geo, t.settings);

  // A second set of records with its own directory, so nothing can match merely because it was
  // still in memory from the save.
  FilterRecords u;
  u.dir.Write("quelt.flt", t.dir.Read("quelt.flt"));
  LoadFilter(u.filter, u.geo, u.settings);
  const FilterSettings& f = u.filter;
  const FilterSettings want = SomeSettings();
  EXPECT_EQ(f.avoid_flags, want.avoid_flags);
  EXPECT_EQ(f.must_flags, want.must_flags);
  EXPECT_EQ(f.avoid_computer_types, want.avoid_computer_types);
  EXPECT_EQ(f.avoid_classes, want.avoid_classes);
  EXPECT_EQ(f.min_baud_index, 3);
  // The file holds just the index; the rate and the home area text are worked out again on
  // loading, here 3 to 9600 and choice 3 to "Long Distance".
  EXPECT_EQ(f.min_baud, 9600);
  EXPECT_EQ(f.software_choice, 73);
  EXPECT_EQ(f.skip_inactive, 0);
  EXPECT_EQ(u.geo.home_area_choice, 3);
  EXPECT_EQ(u.geo.home_area, "Long Distance");
}

TEST(FilterFile, OneValuePerLineReadsLikeTheSavedFile) {
  FilterRecords t;
  t.filter = SomeSettings();
  t.geo.home_area_choice = 5;
  const std::string saved = FilterFileText(t.filter, 5);
  // Rebuild it one value per line, LF only, commas on some lines.
  std::string hand;
  std::istringstream values(saved);
  std::string value;
  // Every seventh of the 141 values is followed by a comma as well as the line feed, so the reader
  // has to accept both separators mixed in one file.
  int n = 0;
  while (values >> value) hand += value + (++n % 7 == 0 ? ",\n" : "\n");
  FilterRecords u;
  u.dir.Write("quelt.flt", hand);
  LoadFilter(u.filter, u.geo, u.settings);
  EXPECT_EQ(FilterFileText(u.filter, u.geo.home_area_choice), saved);
  EXPECT_EQ(u.geo.home_area, "303 With Prefixes Not In 303.1");
}

// The 137 zeros fill the four tables: 61 + 61 + 9 + 6. They stand on one line, which works because
// values are taken in sequence and line ends carry no meaning.
std::string FileWithScalars(const char* home, const char* baud, const char* software,
                            const char* skip) {
  std::string text;
  for (int i = 0; i < 137; ++i) text += " 0 ";
  return text + "\r\n" + home + "\r\n" + baud + "\r\n" + software + "\r\n" + skip + "\r\n";
}

struct RangeCase {
  const char* home;
  const char* baud;
  const char* software;
  const char* skip;
  int want_home, want_baud_index, want_min_baud, want_software, want_skip;
};

TEST(FilterFile, OutOfRangeValuesAreBroughtIntoRange) {
  // A home choice outside the range becomes 6 whether it is too low (1) or too high (9). Baud and
  // software go to the nearest end instead: a stored 9 gives index 7, a stored 0 gives index 0,
  // and software 80 gives 73. The skip value is kept as it is, even 5 or -1.
  const RangeCase cases[] = {
      {"9", "0", "80", "5", 6, 0, 300, 73, 5},
      {"1", "9", "-4", "-1", 6, 7, 24000, 0, -1},
      {"2", "3", "12", "0", 2, 2, 2400, 12, 0},
      {"-32768", "32767", "0", "7", 6, 7, 24000, 0, 7},
  };
  for (const auto& c : cases) {
    FilterRecords t;
    t.dir.Write("quelt.flt", FileWithScalars(c.home, c.baud, c.software, c.skip));
    LoadFilter(t.filter, t.geo, t.settings);
    const FilterSettings& f = t.filter;
    const std::string where = std::string(c.home) + " " + c.baud + " " + c.software + " " + c.skip;
    EXPECT_EQ(t.geo.home_area_choice, c.want_home) << where;
    EXPECT_EQ(f.min_baud_index, c.want_baud_index) << where;
    EXPECT_EQ(f.min_baud, c.want_min_baud) << where;
    EXPECT_EQ(f.software_choice, c.want_software) << where;
    EXPECT_EQ(f.skip_inactive, c.want_skip) << where;
  }
}

TEST(FilterFile, ReadingStopsAtTheFirstErrorKeepingWhatWasRead) {
  FilterRecords t;
  t.filter.avoid_flags[4] = 1;  // cleared before the file is read
  // A marker that tells two things apart: 9 is still there afterwards, so the 5 behind the bad
  // value was not read and the software choice is not cleared up front as the flags are.
  t.filter.software_choice = 9;
  t.geo.home_area_choice = 2;
  std::string text = " 1  1 ";
  for (int i = 0; i < 135; ++i) text += " 0 ";
  text += "\r\n 4 \r\n 99999 \r\n 5 \r\n";  // min baud index overflows 16 bits
  t.dir.Write("quelt.flt", text);
  LoadFilter(t.filter, t.geo, t.settings);
  const FilterSettings& f = t.filter;
  EXPECT_EQ(f.avoid_flags[0], 1);
  EXPECT_EQ(f.avoid_flags[1], 1);
  EXPECT_EQ(f.avoid_flags[4], 0);
  EXPECT_EQ(t.geo.home_area_choice, 4);
  EXPECT_EQ(f.min_baud_index, 0);
  EXPECT_EQ(f.software_choice, 9);

  // A file that ends early counts as an error too: the three flags read are kept, and the later
  // settings are expected at 6 and -1.
  FilterRecords s;
  s.dir.Write("quelt.flt", " 1  1  1 \r\n");
  LoadFilter(s.filter, s.geo, s.settings);
  EXPECT_EQ(s.filter.avoid_flags[2], 1);
  EXPECT_EQ(s.filter.avoid_flags[3], 0);
  EXPECT_EQ(s.geo.home_area_choice, 6);
  EXPECT_EQ(s.filter.skip_inactive, -1);
}

TEST(FilterFile, AFailedSaveKeepsTheOldFile) {
  FilterRecords t;
  t.dir.Write("quelt.flt", "old filter\r\n");
  ::chmod((t.dir / "quelt.flt").c_str(), 0444);
  // Renaming a new file over an old one needs write permission on the directory only, so the old
  // file's read-only mode must be respected in its own right.
  t.filter.software_choice = 3;
  SaveFilter(t.filter, t.geo, t.settings);
  EXPECT_EQ(t.dir.Read("quelt.flt"), "old filter\r\n");
}

TEST(FilterFile, AFailedSaveInAReadOnlyDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  FilterRecords t;
  t.dir.Write("quelt.flt", "old filter\r\n");
  ::chmod(t.dir.path().c_str(), 0555);
  // Write permission comes back right after the save, since entries of a 0555 directory cannot be
  // removed.
  SaveFilter(t.filter, t.geo, t.settings);
  ::chmod(t.dir.path().c_str(), 0755);
  EXPECT_EQ(t.dir.Read("quelt.flt"), "old filter\r\n");
}

// A file-size limit makes every write past a few bytes fail, as a full disk does.
TEST(FilterFile, AFailedWriteKeepsTheOldFile) {
  FilterRecords t;
  t.dir.Write("quelt.flt", "old filter\r\n");
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns an
  // error that SaveFilter can handle.
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  // Only the soft limit is lowered, because an unprivileged process cannot raise a hard limit
  // again. The old file is written earlier and the new text is far longer than 16 bytes.
  tiny.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  SaveFilter(t.filter, t.geo, t.settings);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(t.dir.Read("quelt.flt"), "old filter\r\n");
  // One directory entry means that no partly written file is left beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir.path()),
                          std::filesystem::directory_iterator{}),
            1);
}

TEST(FilterFile, SaveReplacesTheCaseVariantItLoaded) {
  FilterRecords t;
  t.dir.Write("QUELT.FLT", "old\r\n");
  // There is no LoadFilter call before this, so SaveFilter has to find the upper-case name by
  // itself.
  SaveFilter(t.filter, t.geo, t.settings);
  EXPECT_FALSE(t.dir.Exists("quelt.flt"));
  EXPECT_EQ(t.dir.Read("QUELT.FLT").substr(0, 3), " 0 ");
}

}  // namespace
}  // namespace quelt
