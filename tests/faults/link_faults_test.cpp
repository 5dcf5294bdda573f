// Every file the program writes, with a link, a FIFO or a directory already under its name:
// nothing is written through a link, a dangling link creates nothing, and nothing blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "browse/tagging.h"
#include "core/dos_files.h"
#include "export/export_tagged.h"
#include "export/fondir_input.h"
#include "filter/filter_file.h"
#include "make/import.h"
#include "make/merge_fixture.h"
#include "make/questionnaire.h"
#include "platform/key_codes.h"
#include "support/hostile_files.h"
#include "support/test_program.h"

namespace fs = std::filesystem;

namespace quelt {
namespace {

constexpr std::string_view kVictim = "the victim's own text\r\n";

// One row per written file: the name that gets the obstacle, and the call that makes the program
// write it. write runs after the planting, so any input it lays down itself needs another name
// than file; FondirInput, for one, writes quelt.fon while quelt.fo1 is the planted name.
struct Writer {
  const char* file;
  std::function<void(test::TestProgram&)> write;
};

void Import(test::TestProgram& t) {
  t.dir.Write("march.txt", test::MergeText().Text());
  t.program.settings.list_file_name = "march.txt";
  RunImport(t.program.console, t.program.entry, t.program.record, t.program.settings,
            t.program.tables);
}

void ExportBatch(test::TestProgram& t) {
  t.platform.Press(Key::Of(key::kEscape));
  ChooseDirectoryType(t.program.console, t.program.settings, Converter::Cvtfon);
}

void FondirInput(test::TestProgram& t) {
  t.dir.Write("quelt.fon", "\"Byte Me\",\"555-0100\",\"2400\",\"N81\",\r\n");
  MakeFondirInput(t.program.settings);
}

void Tag(test::TestProgram& t) {
  t.platform.Type(" ");  // for the notice
  // The tag goes under the number in numbers_read, and numbers below one are no entries, so 1 is
  // the least that works.
  t.program.browser.numbers_read = 1;
  t.program.entry.name = "Byte Me";
  ToggleTag(t.program.console, t.program.settings, t.program.entry, t.program.record,
            t.program.tags, t.program.browser);
}

void Questionnaire(test::TestProgram& t) {
  t.platform.Type("yes").Press(Key::Of(key::kEscape)).Press(Key::Of(key::kEscape));
  RunQuestionnaire(t.program.console, t.program.entry, t.program.record, t.program.settings);
}

const Writer kWriters[] = {
    {"quelt.lst", Import},
    {"quelt.flt",
     [](test::TestProgram& t) { SaveFilter(t.program.filter, t.program.geo, t.program.settings); }},
    {"quelt.fo1", FondirInput},
    {"runcvt.bat", ExportBatch},
    {"quelt.dat",
     [](test::TestProgram& t) {
       t.dir.Write("plimsol.lst", "list\r\n");
       WriteDirListing(t.dir / "plimsol.lst", t.dir / "quelt.dat");
     }},
    {"quelt.ps1", Questionnaire},
    {"quelt.fon", Tag},
};

// GoogleTest finds this overload by argument lookup and prints a failing case by its file name
// instead of its raw bytes.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.file; }

using LinkCase = std::tuple<Writer, test::Hostile>;

class WrittenFileFault : public ::testing::TestWithParam<LinkCase> {};

std::string CaseName(const ::testing::TestParamInfo<LinkCase>& info) {
  return test::FileCaseName(std::get<0>(info.param).file, std::get<1>(info.param));
}

// Seven writers times four kinds of obstacle give 28 cases, which CaseName must give distinct
// names.
INSTANTIATE_TEST_SUITE_P(
    Files, WrittenFileFault,
    ::testing::Combine(::testing::ValuesIn(kWriters),
                       ::testing::Values(test::Hostile::LinkToOutside, test::Hostile::DanglingLink,
                                         test::Hostile::Fifo, test::Hostile::Directory)),
    CaseName);

TEST_P(WrittenFileFault, NothingIsWrittenThroughTheLinkAndNothingBlocks) {
  const auto& [writer, what] = GetParam();
  test::TestProgram t;
  t.dir.Write("victim", kVictim);
  test::Plant(t.dir, writer.file, what);
  // There is no timer here: a writer that waited, say for a reader at the other end of the FIFO,
  // would hang the test rather than fail it.
  writer.write(t);
  EXPECT_EQ(t.dir.Read("victim"), kVictim);
  EXPECT_FALSE(t.dir.Exists("nowhere"));
  // Either left as it was or replaced by a file of the program's own.
  const fs::file_status status = fs::symlink_status(t.dir / writer.file);
  // symlink_status does not follow the link, so a dangling one still counts as existing. A FIFO or
  // directory that stays is neither a link nor a regular file, hence the exemption; a name that is
  // gone passes too.
  if (what != test::Hostile::Fifo && what != test::Hostile::Directory && fs::exists(status)) {
    EXPECT_TRUE(fs::is_symlink(status) || fs::is_regular_file(status));
  }
}

}  // namespace
}  // namespace quelt
