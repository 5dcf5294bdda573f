/*
 * Checks how the raw codes, flags and name of a list entry become readable fields. CodeAt picks
 * one position of the code string, and the decoders look up names and rates from those positions;
 * flags are turned separately into answers and into a list of names. SplitSysop takes the sysop
 * out of the name or the continuation line, with ExtractSysop cutting it from a single text. The
 * decoders write into the same ListEntry, so a test that decodes twice also shows which fields are
 * renewed and which are left alone.
 */
#include "list/entry_decoding.h"

#include <gtest/gtest.h>

#include "core/code_tables.h"
#include "core/house_style.h"
#include "core/settings.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

class EntryDecoding : public ::testing::Test {
 protected:
  Settings settings;
  CodeTables tables;
  HouseStyle style;
  ListEntry e;
};

TEST_F(EntryDecoding, CodeAtSubstitutions) {
  // Positions count from 1, and what a blank becomes depends on the position: "O" at 1, 5, 7 and
  // 9, but "0" at 3. Position 4 goes the other way, turning "O" and "-" into a blank, while "-" at
  // 8 stays. Position 0 and positions past the end give an empty string.
  e.codes = "   O   - ";
  EXPECT_EQ(CodeAt(e, 1), "O");
  EXPECT_EQ(CodeAt(e, 3), "0");
  EXPECT_EQ(CodeAt(e, 4), " ");
  EXPECT_EQ(CodeAt(e, 5), "O");
  EXPECT_EQ(CodeAt(e, 7), "O");
  EXPECT_EQ(CodeAt(e, 8), "-");
  EXPECT_EQ(CodeAt(e, 9), "O");
  e.codes = "I VOA P B";
  EXPECT_EQ(CodeAt(e, 4), " ");
  e.codes = "I V-A";
  EXPECT_EQ(CodeAt(e, 4), " ");
  EXPECT_EQ(CodeAt(e, 7), "");
  EXPECT_EQ(CodeAt(e, 0), "");
}

TEST_F(EntryDecoding, AllCodesOfAnIbmPcBoard) {
  // Position 4 is blank and positions 5 and 9 hold "O", so modem maker, modem settings and mailer
  // show their fallback texts beside the known codes.
  e.codes = "I V O P O";
  DecodeAllCodes(e, tables);
  EXPECT_EQ(e.computer_type_name, "IBM/Clone");
  EXPECT_EQ(e.baud_class_name, "V.32 9600");
  EXPECT_EQ(e.baud_rate_text, "9600");
  EXPECT_EQ(e.baud_rate, 9600.0f);
  EXPECT_EQ(e.modem_maker_name, "Other or Unknown");
  EXPECT_EQ(e.modem_settings, "???");
  EXPECT_EQ(e.software_name, "PCBoard");
  EXPECT_EQ(e.mailer_name, "Other or Unknown");
  EXPECT_EQ(e.currently_active, "Y");
}

// Letter case matters: "V" is 9600 but "v" is 38400. A blank becomes "0" through CodeAt and so
// gives 300, while an unknown letter gives rate 0.
TEST_F(EntryDecoding, BaudRateOfEveryClass) {
  const struct {
    char code;
    std::string_view text;
    float rate;
  } cases[] = {
      {'O', "Other/Unknown", 0}, {'0', "300", 300},     {'1', "1200", 1200},   {'2', "2400", 2400},
      {'9', "9600", 9600},       {'D', "19200", 19200}, {'U', "19200", 19200}, {'V', "9600", 9600},
      {'B', "19200", 19200},     {'v', "38400", 38400}, {'f', "28800", 28800}, {' ', "300", 300},
      {'x', "Other/Unknown", 0},
  };
  for (const auto& c : cases) {
    e.codes = std::string("I ") + c.code + "UA P B";
    DecodeFilterFields(e, tables);
    EXPECT_EQ(e.baud_rate_text, c.text) << c.code;
    EXPECT_EQ(e.baud_rate, c.rate) << c.code;
  }
}

TEST_F(EntryDecoding, FilterFieldsLeaveTheOthersAlone) {
  e.codes = "A BUB u t";
  // Position 9 holds a mailer code, so the old text would be replaced if DecodeFilterFields
  // decoded the mailer too.
  e.mailer_name = "before";
  DecodeFilterFields(e, tables);
  // The class name and the rate come from separate texts: class "B" is named 14.4K here, yet its
  // rate is 19200.
  EXPECT_EQ(e.baud_class_name, "V.32bis 14.4K");
  EXPECT_EQ(e.modem_maker_name, "U.S. Robotics Courier");
  EXPECT_EQ(e.software_name, "Ultra");
  EXPECT_EQ(e.mailer_name, "before");
}

TEST_F(EntryDecoding, ModemSettingsAndActiveMark) {
  const struct {
    char position5;
    std::string_view settings;
  } cases[] = {{'A', "N81"}, {'B', "E71"}, {'a', "???"}, {'O', "???"}};
  // Just position 5 changes. Lower-case "a" is not taken for "A" and gives the unknown text.
  for (const auto& c : cases) {
    e.codes = std::string("I VU") + c.position5 + " P B";
    DecodeAllCodes(e, tables);
    EXPECT_EQ(e.modem_settings, c.settings) << c.position5;
  }
  e.inactive = true;
  DecodeAllCodes(e, tables);
  EXPECT_EQ(e.currently_active, "N");
  e.codes = "";
  DecodeAllCodes(e, tables);
  EXPECT_EQ(e.modem_settings, "???");
  EXPECT_EQ(e.computer_type_name, "Other/Unknown");
}

TEST_F(EntryDecoding, FlagAnswers) {
  // "L" and "C" carry a number: the digits after the letter are the answer, and with no digits it
  // is "1". A plain flag such as "A" answers "Y" or "N", and an absent "K" gives an empty string.
  e.flags = "L4C";
  DecodeFlagAnswers(e);
  EXPECT_EQ(e.flag_answers['L'], "4");
  EXPECT_EQ(e.flag_answers['C'], "1");
  EXPECT_EQ(e.flag_answers['A'], "N");
  EXPECT_EQ(e.flag_answers['K'], "");
  e.flags = "L";
  DecodeFlagAnswers(e);
  EXPECT_EQ(e.flag_answers['L'], "1");
  // "K" takes both digits and stops at the blank, giving "12". Upper and lower case are separate
  // flags, so "i" is "Y" while "I" stays "N".
  e.flags = "iAK12 L3";
  DecodeFlagAnswers(e);
  EXPECT_EQ(e.flag_answers['K'], "12");
  EXPECT_EQ(e.flag_answers['i'], "Y");
  EXPECT_EQ(e.flag_answers['I'], "N");
  EXPECT_EQ(e.flag_answers['A'], "Y");
}

TEST_F(EntryDecoding, FlagNamesInRowOrder) {
  e.flags = "*bA";
  // Slots past flag_count are not cleared, so a reader of flag_names must stop at the count.
  e.flag_names[3] = "left over";
  DecodeFlagNames(e, tables, style);
  EXPECT_EQ(e.flag_count, 3);
  EXPECT_EQ(e.flag_names[0], "9600+ Baud Callers Only");
  // The names follow the table rows, not the order of the letters: "*bA" comes out as "*", "A",
  // "b".
  EXPECT_EQ(e.flag_names[1], "Aliases/Handles Allowed");
  EXPECT_EQ(e.flag_names[2], "Carries This List");
  EXPECT_EQ(e.flag_names[3], "left over");
}

TEST_F(EntryDecoding, NoFlagsGiveNone) {
  e.flags = "";
  DecodeFlagNames(e, tables, style);
  EXPECT_EQ(e.flag_count, 0);
  // The count stays 0 although slot 0 is filled, so "None" is text to show and not a flag.
  EXPECT_EQ(e.flag_names[0], "None");
}

// Another keeper's list names flag "i" as its enemy; the other flags keep their names.
TEST_F(EntryDecoding, FlagINamedAsTheHouseStyleNamesIt) {
  e.flags = "iA";
  DecodeFlagNames(e, tables, style);
  EXPECT_EQ(e.flag_names[0].substr(0, 16), "IBECC-Affiliate!");
  style.enemy_list = true;
  DecodeFlagNames(e, tables, style);
  EXPECT_EQ(e.flag_count, 2);
  EXPECT_EQ(e.flag_names[0], "ENEMY LIST");
  EXPECT_EQ(e.flag_names[1], "Aliases/Handles Allowed");
  EXPECT_EQ(LookUpCode(tables.flag, "i").substr(0, 16), "IBECC-Affiliate!");  // the table's own
}

TEST_F(EntryDecoding, ReservedLettersShareTheAnswerOfY) {
  e.flags = "y";
  DecodeFlagAnswers(e);
  EXPECT_EQ(e.flag_answers.reserved_answer, "Y");
  // These letters do not set the shared answer, so "f" reads as "N" even while it is among the
  // flags. The "Y" from the first call is also reset.
  e.flags = "fmnqu";
  DecodeFlagAnswers(e);
  EXPECT_EQ(e.flag_answers.reserved_answer, "N");
  EXPECT_EQ(e.flag_answers['f'], "N");
}

// One name before and after the split, with the sysop and the bracketed note expected from it.
struct SysopCase {
  std::string name;
  std::string name_after;
  std::string sysop;
  std::string note;
};

TEST_F(EntryDecoding, SplitSysopExamples) {
  // A period normally ends the sysop, but not as the third character after the mark: "Dr. Who."
  // gives "Dr. Who". In " Dr. Jones" the leading blank makes it the fourth, so the sysop is just
  // "Dr". The blanks on both sides of the cut stay, hence the double blank in "Byte Me  2 nodes".
  const SysopCase cases[] = {
      {"Cheap Talk w/Bob Smith", "Cheap Talk", "Bob Smith", ""},
      {"Byte Me w/Dr. Who.", "Byte Me", "Dr. Who", ""},
      {"The Pit w/Al (Alan Lee)", "The Pit", "Al", "Alan Lee"},
      {"Byte Me w/Dr. Who. 2 nodes", "Byte Me  2 nodes", "Dr. Who", ""},
      {"Loft w/ Dr. Jones. Fun", "Loft  Jones. Fun", "Dr", ""},
      {"Shouting W/JOE", "Shouting", "JOE", ""},
      {"Board w/.x", "Board x", ".x", ""},
      {"No sysop here", "No sysop here               ", "", ""},
      {"w/", "", "", ""},
  };
  for (const auto& c : cases) {
    e.name = c.name;
    // Short names are filled with blanks to 28 characters, except the bare "w/". The filling is
    // trimmed when a sysop is taken out and kept when there is none.
    if (e.name.size() < 28 && c.name.size() > 2) e.name.resize(28, ' ');
    // An empty continuation line, so a sysop can come from the name alone.
    e.next_line = "";
    e.next_line_pending = false;
    SplitSysop(e, settings);
    EXPECT_EQ(e.name, c.name_after) << c.name;
    EXPECT_EQ(e.sysop, c.sysop) << c.name;
    EXPECT_EQ(e.sysop_note, c.note) << c.name;
  }
}

TEST_F(EntryDecoding, SysopFromTheContinuationLine) {
  e.name = "Plain Board";
  // The name has no mark, so this line is searched. The bar ends the sysop and is removed with it,
  // and the text behind stays.
  e.next_line = "Call w/Joe | 2400 only. Be nice.";
  e.next_line_pending = false;
  SplitSysop(e, settings);
  EXPECT_EQ(e.sysop, "Joe");
  EXPECT_EQ(e.next_line, "Call  2400 only. Be nice.");
  EXPECT_EQ(e.name, "Plain Board");
}

TEST_F(EntryDecoding, PendingNextLineIsNotTouched) {
  e.name = "Plain Board";
  e.next_line = "Next Board w/Ann";
  // A pending line is left whole: "w/Ann" is neither taken as this entry's sysop nor cut out.
  e.next_line_pending = true;
  SplitSysop(e, settings);
  EXPECT_EQ(e.sysop, "");
  EXPECT_EQ(e.next_line, "Next Board w/Ann");
}

TEST_F(EntryDecoding, ExtractSysopLeavesShortTextAlone) {
  // ExtractSysop leaves a bare "w/" where it is, while SplitSysop turns a name of just "w/" into
  // an empty one.
  std::string text = "w/";
  EXPECT_EQ(ExtractSysop(settings, text), "");
  EXPECT_EQ(text, "w/");
  text = "ab";
  EXPECT_EQ(ExtractSysop(settings, text), "");
}

TEST_F(EntryDecoding, ExtractSysopIsUntrimmed) {
  std::string text = "Loft w/ Dr. Jones. Fun";
  // The text is cut in place and the leading blank is returned with the sysop; SplitSysop gives
  // "Dr" for the same input.
  EXPECT_EQ(ExtractSysop(settings, text), " Dr");
  EXPECT_EQ(text, "Loft  Jones. Fun");
}

}  // namespace
}  // namespace quelt
