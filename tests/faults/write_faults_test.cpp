// Every file the program writes, on a full disk and on a read-only one: what was on the disk
// before stays whole, and the program goes on as it would after any failed write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browse/tagging.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "export/export_tagged.h"
#include "export/native_export.h"
#include "filter/filter_file.h"
#include "list/geography.h"
#include "make/import.h"
#include "make/merge_fixture.h"
#include "make/questionnaire.h"
#include "platform/key_codes.h"
#include "support/list_lines.h"
#include "support/mounted_scratch.h"
#include "support/scratch_dir.h"
#include "support/tags_for_test.h"
#include "support/test_program.h"

namespace quelt {
namespace {

enum class Fault { FullDisk, ReadOnly };

class WriteFault : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  }
  // leave: the bytes a full disk still takes.
  void Break(std::size_t leave = 0) const {
    if (GetParam() == Fault::FullDisk)
      disk.FillUp(leave);
    else
      disk.MakeReadOnly();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.path()))
      if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  Program& program() { return t.program; }

  test::TestProgram t;
  test::MountedScratch disk{t.dir.path(), 256 * 1024};
};

std::string PrintFault(const ::testing::TestParamInfo<Fault>& info) {
  return info.param == Fault::FullDisk ? "FullDisk" : "ReadOnly";
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFault, ::testing::Values(Fault::FullDisk, Fault::ReadOnly),
                         PrintFault);

TEST_P(WriteFault, FilterSavedAtExitKeepsTheOldFileAndTheRunFailsSayingSo) {
  t.dir.Write("quelt.flt", "old filter\r\n");
  program().filter_loaded = true;
  program().settings.switch_seen = true;  // no key wait on the credits
  program().filter.software_choice = 7;
  Break();
  int status = -1;
  try {
    CreditsAndExit(program().console);
  } catch (const ProgramExit& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_THAT(program().farewell, ::testing::StartsWith("quelt.flt could not be saved: "));
  EXPECT_THAT(program().farewell, ::testing::EndsWith("; the filter you set is lost"));
  EXPECT_EQ(t.dir.Read("quelt.flt"), "old filter\r\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"quelt.flt"});  // no temporary file left
}

// No board is drawn as tagged that the tag file does not hold; the bottom rows say why.
TEST_P(WriteFault, ATagTheFileCannotTakeIsNoTagAndTheScreenSaysWhy) {
  // On the full disk an old file would free the room the tag needs.
  const std::string old_line =
      GetParam() == Fault::ReadOnly ? "\"Old\",\"555-0000\",\"2400\",\"N81\",\r\n" : "";
  t.dir.Write("quelt.fon", old_line);
  program().browser.numbers_read = 5;
  program().entry.name = "Byte Me";
  program().entry.phone = "555-0100";
  Break();
  t.platform.Type(" ");
  EXPECT_FALSE(ToggleTag(program().console, program().settings, program().entry, program().record,
                         program().tags, program().browser));
  EXPECT_FALSE(program().tags.IsTagged(5));
  const std::string why =
      GetParam() == Fault::FullDisk ? "no space left on device" : "read-only file system";
  EXPECT_EQ(t.Row(24).substr(0, 50),
            ("Can't write quelt.fon: " + why + " -- the board").substr(0, 50));
  EXPECT_NE((t.Row(24) + t.Row(25)).find("the board is not tagged -- press a key"),
            std::string::npos);
  EXPECT_EQ(t.dir.Read("quelt.fon"), old_line);
  EXPECT_EQ(Files(), std::vector<std::string>{"quelt.fon"});
}

// A tag-all's untags wait to be written at its end; a failure to write them must not pass in
// silence on the way to an export, nor at the exit.
TEST_P(WriteFault, UntagsThatCannotBeWrittenStopTheExportAndFailTheExit) {
  if (GetParam() == Fault::ReadOnly)
    GTEST_SKIP() << "the tag file held open for writing keeps the disk from turning read-only";
  program().entry.name = "Byte Me";
  program().entry.phone = "555-0100";
  for (const long n : {5L, 6L}) {
    program().browser.numbers_read = n;
    ASSERT_TRUE(ToggleTag(program().console, program().settings, program().entry, program().record,
                          program().tags, program().browser));
  }
  const std::string tagged = t.dir.Read("quelt.fon");
  program().tags.BeginTagAll();
  program().browser.numbers_read = 5;
  ASSERT_TRUE(ToggleTag(program().console, program().settings, program().entry, program().record,
                        program().tags, program().browser));  // the untag waits for the pass's end
  Break();
  const std::string why =
      GetParam() == Fault::FullDisk ? "no space left on device" : "read-only file system";
  t.platform.Type(" ");
  EXPECT_EQ(ExportTagged(program().console, program().tags, program().geo, program().settings,
                         program().tables, program().browser.style, true),
            ExportResult::MenuLeft);
  EXPECT_NE((t.Row(24) + t.Row(25)).find("Can't write quelt.fon: " + why + " -- nothing exported"),
            std::string::npos);
  EXPECT_TRUE(t.platform.runs.empty());
  EXPECT_EQ(t.dir.Read("quelt.fon"), tagged);
  EXPECT_TRUE(program().tags.IsTagged(5));  // still in the file, so still tagged

  program().tags.BeginTagAll();  // the next tag-all's untag waits, and the exit comes first
  ASSERT_TRUE(ToggleTag(program().console, program().settings, program().entry, program().record,
                        program().tags, program().browser));
  int status = -1;
  try {
    FinalExit(program().console, 0);
  } catch (const ProgramExit& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(program().farewell,
            "Can't write quelt.fon: " + why + "; the boards untagged last are still in it");
}

// Room for a few entries only: the output holds whole entries, the last one written complete.
TEST_P(WriteFault, ImportOutputHoldsOnlyWholeEntries) {
  std::string input;
  for (int i = 0; i < 200; ++i) input += test::MergeText().Text();
  t.dir.Write("march.txt", input);
  t.dir.Write("quelt.lst", "older list\r\n");
  program().settings.list_file_name = "march.txt";
  Break(1000);
  const ImportSummary summary = RunImport(program().console, program().entry, program().record,
                                          program().settings, program().tables);
  EXPECT_TRUE(summary.Failed());
  EXPECT_TRUE(program().console.run_failed);  // exit status 1
  const std::string out = t.dir.Read("quelt.lst");
  const std::string said = TrimRight(t.Row(24)) + TrimRight(t.Row(25));
  if (GetParam() == Fault::ReadOnly) {
    EXPECT_EQ(out, "older list\r\n");
    EXPECT_EQ(said, "Can't write quelt.lst: read-only file system. Nothing was imported.");
    return;
  }
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
  const std::vector<std::string> lines = test::CrlfLines(out);
  for (std::size_t n = 0; n < lines.size(); ++n) EXPECT_EQ(lines[n].size(), 77u) << "line " << n;
  EXPECT_EQ(said, "Disk full: " + std::to_string(lines.size()) +
                      " boards written to quelt.lst, each one whole; the records after them are "
                      "left out.");
}

TEST_P(WriteFault, ExportKeepsRuncvtWholeAndLeavesTheMenu) {
  t.dir.Write("quelt.fon", "\"Byte Me\",\"555-0100\",\"2400\",\"N81\",\r\n");
  // Every export starts by emptying the batch; on a full disk an older one would free the
  // room the new one needs, so there it is empty already.
  const std::string old_batch = GetParam() == Fault::ReadOnly ? "old batch\r\n" : "";
  t.dir.Write("runcvt.bat", old_batch);
  TagsForTest::Mark(program().tags, 5);
  t.platform.Press(Key::Of(key::kEnter));
  Break();
  t.platform.Type(" ");
  EXPECT_EQ(ExportTagged(program().console, program().tags, program().geo, program().settings,
                         program().tables, program().browser.style, true),
            ExportResult::MenuLeft);
  EXPECT_EQ(t.dir.Read("runcvt.bat"), old_batch);
  EXPECT_TRUE(t.platform.runs.empty());
  EXPECT_EQ(t.Row(24).substr(0, 55), "Can't write runcvt.bat: disk full or write-protected? -");
}

TEST_P(WriteFault, NativeExportKeepsTheOldDirectoryAndSaysSo) {
  BuildAreaChoiceTexts(program().geo);
  t.dir.Write("plimsol.lst",
              test::ListWithBody(test::Crlf({test::EntryLine({.name = "Byte Me"}), "  BBS TYPE"})));
  const std::string old = "[Old]\r\n\tAddress=old.example\r\n";
  t.dir.Write("syncterm.lst", old);
  Break();
  t.platform.Press(Key::Of(key::kEnter));
  ExportNative(
      program().console, program().settings, program().tables, program().browser.style,
      program().geo, [](long n) { return n == 1; }, NativeFormat::SyncTerm);
  EXPECT_EQ(t.dir.Read("syncterm.lst"), old);
  EXPECT_EQ(Files(), (std::vector<std::string>{"plimsol.lst", "syncterm.lst"}));
  const std::string why =
      GetParam() == Fault::FullDisk ? "no space left on device" : "read-only file system";
  EXPECT_EQ(t.Row(1), test::Padded("syncterm.lst could not be written: " + why + "."));
  EXPECT_EQ(t.Row(2), test::Padded("The old syncterm.lst is as it was; no board was exported."));
}

TEST_P(WriteFault, QuestionnaireSaysItCannotWriteAndKeepsWhatItWrote) {
  t.platform.Type("yes").Press(Key::Of(key::kEscape)).Press(Key::Of(key::kEscape));
  Break(GetParam() == Fault::FullDisk ? 600 : 0);
  RunQuestionnaire(program().console, program().entry, program().record, program().settings);
  EXPECT_NE(t.Row(1).find("CAN'T WRITE"), std::string::npos) << t.Row(1);
  EXPECT_NE(t.Row(1).find("DISK FULL OR WRITE-PROTECTED?"), std::string::npos) << t.Row(1);
  EXPECT_TRUE(program().console.run_failed);  // exit status 1
}

}  // namespace
}  // namespace quelt
