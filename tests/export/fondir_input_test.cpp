/*
 * Checks how a mail-merge tag file becomes fixed-column text: a header line, then one line for
 * each tag line long enough to keep. FondirDataLine converts a single line, FondirInputText joins
 * the header and the converted lines with CRLF ends, and MakeFondirInput applies that to quelt.fon
 * in the work directory and writes quelt.fo1. Later tests build their expected text from the
 * functions tested before them or from Padded.
 */
#include "export/fondir_input.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

using test::Crlf;

// Text already at or over width comes back whole, never cut.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

TEST(FondirInputTest, HeaderPutsTheFieldMarksAtColumns1And36And71) {
  // The marks at offsets 0, 35 and 70 are columns 1, 36 and 71: 4 characters of mark and 31 blanks
  // make 35, and 70 + 4 gives 74.
  ASSERT_EQ(kFondirHeader.size(), 74u);
  EXPECT_EQ(kFondirHeader.substr(0, 4), "|n35");
  EXPECT_EQ(kFondirHeader.substr(35, 4), "|#12");
  EXPECT_EQ(kFondirHeader.substr(70, 4), "|d40");
  EXPECT_EQ(kFondirHeader.substr(4, 31), std::string(31, ' '));
  EXPECT_EQ(kFondirHeader.substr(39, 31), std::string(31, ' '));
}

struct LineCase {
  const char* name;
  std::string tag_line;
  // std::nullopt means that the tag line yields no output line at all, not an empty one.
  std::optional<std::string> data_line;
};

class FondirLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(FondirLineTest, BuildsTheFixedColumnLine) {
  EXPECT_EQ(FondirDataLine(GetParam().tag_line), GetParam().data_line);
}

// The line is trimmed, its first and last characters are dropped, and each "," becomes blanks up
// to a column stop. The last field therefore keeps its closing quote. The 40-character name
// overruns offset 35, so the phone starts at 40 and takes 30 characters to reach 70, where the
// baud rate is back in its place.
const LineCase kLines[] = {
    {"FourFields", R"("Bob's BBS","555-1234","2400","N81",)",
     Padded("Bob's BBS", 35) + Padded("555-1234", 35) + Padded("2400", 35) + "N81\""},
    {"TwentySevenCharactersLeftOut", R"("A","555-1234","300","???",)", std::nullopt},
    {"TwentyEightCharactersKept", R"("AB","555-1234","300","???",)",
     Padded("AB", 35) + Padded("555-1234", 35) + Padded("300", 35) + "???\""},
    {"BlanksAroundAreTrimmedFirst", R"(   "A","555-1234","300","???",   )", std::nullopt},
    {"LongFieldPushesTheRestRight",
     R"("A Name Far Longer Than Thirty-Five Chars","1-303-555-1212","14400","E71",)",
     "A Name Far Longer Than Thirty-Five Chars" + Padded("1-303-555-1212", 30) +
         Padded("14400", 35) + "E71\""},
    {"NoSeparatorKeepsTheMiddle", "xThis mail-merge line has no quotes at ally",
     "This mail-merge line has no quotes at all"},
    {"QuoteInsideAFieldStays", R"("Say "Hi" BBS","555-1234","2400","N81",)",
     Padded("Say \"Hi\" BBS", 35) + Padded("555-1234", 35) + Padded("2400", 35) + "N81\""},
    {"ShortLine", "short", std::nullopt},
    {"EmptyLine", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Lines, FondirLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(FondirInputTest, SmallTagFileGivesTheExactBytes) {
  // The middle line has 27 characters, one too few, so only the first and third are expected.
  const std::string tag_file =
      Crlf({R"("Bob's BBS","555-1234","2400","N81",)", R"("A","555-1234","300","???",)",
            R"("Zed's Den","1-719-555-9876","9600","E71",)"});
  const std::string expected = std::string(kFondirHeader) + "\r\n" + Padded("Bob's BBS", 35) +
                               Padded("555-1234", 35) + Padded("2400", 35) + "N81\"\r\n" +
                               Padded("Zed's Den", 35) + Padded("1-719-555-9876", 35) +
                               Padded("9600", 35) + "E71\"\r\n";
  EXPECT_EQ(FondirInputText(tag_file), expected);
}

TEST(FondirInputTest, LfLinesAndAMissingLastLineEndAreRead) {
  const std::string first = R"("Bob's BBS","555-1234","2400","N81",)";
  const std::string second = R"("AB","555-1234","300","???",)";
  EXPECT_EQ(FondirInputText(first + "\n" + second), std::string(kFondirHeader) + "\r\n" +
                                                        *FondirDataLine(first) + "\r\n" +
                                                        *FondirDataLine(second) + "\r\n");
}

TEST(FondirInputTest, EmptyTagFileGivesTheHeaderOnly) {
  EXPECT_EQ(FondirInputText(""), std::string(kFondirHeader) + "\r\n");
  EXPECT_EQ(FondirInputText(Crlf({"", "tiny", "   "})), std::string(kFondirHeader) + "\r\n");
}

TEST(FondirInputTest, AVeryLongLineOfSeparatorsIsHandled) {
  // Without the outer characters there are 20000 one-letter fields of 35 columns and the 4
  // characters end", 700004 in all.
  std::string line = "\"";
  for (int i = 0; i < 20000; ++i) line += "x\",\"";
  line += "end\",";
  const auto data = FondirDataLine(line);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->substr(0, 2), "x ");
  EXPECT_EQ(data->substr(data->size() - 4), "end\"");
  EXPECT_EQ(data->size(), 20000u * 35u + 4u);
}

class MakeFondirInputTest : public ::testing::Test {
 protected:
  MakeFondirInputTest() { settings.work_dir = dir.path(); }
  test::ScratchDir dir;
  Settings settings;
};

TEST_F(MakeFondirInputTest, WritesQueltFo1FromQueltFon) {
  dir.Write("quelt.fon", Crlf({R"("Bob's BBS","555-1234","2400","N81",)"}));
  ASSERT_TRUE(MakeFondirInput(settings));
  EXPECT_EQ(dir.Read("quelt.fo1"), FondirInputText(dir.Read("quelt.fon")));
}

TEST_F(MakeFondirInputTest, AMissingTagFileKeepsTheOldQueltFo1) {
  // The old content shows that a failed call neither truncates nor removes the output.
  dir.Write("quelt.fo1", "old\r\n");
  EXPECT_FALSE(MakeFondirInput(settings));
  EXPECT_EQ(dir.Read("quelt.fo1"), "old\r\n");
}

}  // namespace
}  // namespace quelt
