/*
 * Holds the questions of the six questionnaire pages and says where each answer goes. Every page
 * is a constant table of 22 questions, one for each screen row from 3 to 24, which PageQuestions
 * hands out by page number. The form prints each question through QuestionText, and once editing
 * is done it passes each row's answer to StoreAnswer, which picks the target by the question's
 * kind. The order on the screen is independent of the line order in the merge record, because a
 * question names its field or flag letter and not a record line.
 */
#include "make/questionnaire_pages.h"

#include <array>

#include "core/settings.h"
#include "list/list_entry.h"
#include "make/merge_record.h"

namespace quelt {
namespace {

// The field is kept as something to call with an entry and a record, so one constant table serves
// whichever pair StoreAnswer is given.
constexpr Question Ask(int row, std::string_view text, RecordField field) {
  return {row, text, AnswerKind::Field, field, 0};
}
// Letters are case-sensitive keys: 'C' is the number of CD-ROM drives and 'c' the callback
// verifier. The field is null here, which is why StoreAnswer goes by kind before it calls one.
constexpr Question Flag(int row, std::string_view text, char letter) {
  return {row, text, AnswerKind::Flag, nullptr, letter};
}
// The form finds where an answer starts from the last non-blank character of the row. On a blank
// row that start would stay 0, which is no screen column; "XXX" puts it at column 4. Whatever is
// typed on such a row is not stored.
constexpr Question Filler(int row) { return {row, "XXX", AnswerKind::Nothing, nullptr, 0}; }

// A blank at the end of a question does not move its answer. "BBS Name:" ends in column 9, so the
// answer is typed from column 11 with or without it. The first question is written out in full
// because neither Ask nor Flag makes its kind.
constexpr std::array kPage1 = {
    Question{3, "Are you the sysop? ", AnswerKind::IsSysop, nullptr, 0},
    Ask(4, "BBS Name: ", QUELT_FIELD(e.name)),
    Ask(5, "Sysop handle: ", QUELT_FIELD(e.sysop)),
    Ask(6, "Sysop real name: ", QUELT_FIELD(e.sysop_note)),
    Ask(7, "Main BBS phone number: ", QUELT_FIELD(e.phone)),
    Ask(8, "Hours (24,v,V): ", QUELT_FIELD(r.hours)),
    Ask(9, "Currently active? ", QUELT_FIELD(e.currently_active)),
    Ask(10, "If not, when will it be? (mmddyyyy) ", QUELT_FIELD(r.active_again_date)),
    Ask(11, "Max baud rate protocol (2400,V,B,v,f): ", QUELT_FIELD(e.baud_class_name)),
    Ask(12, "Modem type: ", QUELT_FIELD(e.modem_maker_name)),
    Ask(13, "Minimum Baud Req. to Connect: ", QUELT_FIELD(r.min_connect_baud)),
    Ask(14, "N81 Settings: ", QUELT_FIELD(e.modem_settings)),
    Ask(15, "Prior BBS Name1: ", QUELT_FIELD(r.prior_names[0])),
    Ask(16, "Prior BBS Name2: ", QUELT_FIELD(r.prior_names[1])),
    Ask(17, "Prior BBS Name3: ", QUELT_FIELD(r.prior_names[2])),
    Ask(18, "Prior BBS Name4: ", QUELT_FIELD(r.prior_names[3])),
    Ask(19, "CoSysop1 handle: ", QUELT_FIELD(r.cosysop_handles[0])),
    Ask(20, "CoSysop1 real name: ", QUELT_FIELD(r.cosysop_names[0])),
    Ask(21, "CoSysop2 handle: ", QUELT_FIELD(r.cosysop_handles[1])),
    Ask(22, "CoSysop2 real name: ", QUELT_FIELD(r.cosysop_names[1])),
    Flag(23, "Number of CD-ROM drives: ", 'C'),
    Flag(24, "Callback Verifier? ", 'c'),
};

constexpr std::array kPage2 = {
    Flag(3, "Number of BBS phone lines: ", 'L'),
    Flag(4, "If >1, are lines on a Hunt Group? ", 'h'),
    Ask(5, "Line 2 number: ", QUELT_FIELD(r.line_numbers[2])),
    Ask(6, "Line 2 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[2])),
    Ask(7, "Line 3 number: ", QUELT_FIELD(r.line_numbers[3])),
    Ask(8, "Line 3 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[3])),
    Ask(9, "Line 4 number: ", QUELT_FIELD(r.line_numbers[4])),
    Ask(10, "Line 4 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[4])),
    Ask(11, "Line 5 number: ", QUELT_FIELD(r.line_numbers[5])),
    Ask(12, "Line 5 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[5])),
    Ask(13, "Line 6 number: ", QUELT_FIELD(r.line_numbers[6])),
    Ask(14, "Line 6 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[6])),
    Ask(15, "Line 7 number: ", QUELT_FIELD(r.line_numbers[7])),
    Ask(16, "Line 7 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[7])),
    Ask(17, "Line 8 number: ", QUELT_FIELD(r.line_numbers[8])),
    Ask(18, "Line 8 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[8])),
    Ask(19, "Line 9 number: ", QUELT_FIELD(r.line_numbers[9])),
    Ask(20, "Line 9 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[9])),
    Ask(21, "Line 10 number: ", QUELT_FIELD(r.line_numbers[10])),
    Ask(22, "Line 10 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[10])),
    Ask(23, "Line 11 number: ", QUELT_FIELD(r.line_numbers[11])),
    Ask(24, "Line 11 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[11])),
};

// Row 15 is the one question with a {keeper} mark, so its length on the screen depends on the
// settings. The dates asked for here are stored as typed, with no check of the mmddyyyy form.
constexpr std::array kPage3 = {
    Ask(3, "Line 12 number: ", QUELT_FIELD(r.line_numbers[12])),
    Ask(4, "Line 12 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[12])),
    Ask(5, "Line 13 number: ", QUELT_FIELD(r.line_numbers[13])),
    Ask(6, "Line 13 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[13])),
    Ask(7, "Line 14 number: ", QUELT_FIELD(r.line_numbers[14])),
    Ask(8, "Line 14 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[14])),
    Ask(9, "Line 15 number: ", QUELT_FIELD(r.line_numbers[15])),
    Ask(10, "Line 15 max baud rate protocol: ", QUELT_FIELD(r.line_protocols[15])),
    Ask(11, "BBS Software: ", QUELT_FIELD(e.software_name)),
    Ask(12, "BBS Mailer Software: ", QUELT_FIELD(e.mailer_name)),
    Flag(13, "RIP graphics supported? ", 'd'),
    Flag(14, "Graphics term. required: ", 'g'),
    Flag(15, "Do you plan on carrying {keeper} BBS List online? ", 'b'),
    Flag(16, "Visiting sysop access? ", 'z'),
    Flag(17, "Private? ", 'P'),
    Flag(18, "NUP (not in logon bulletin) required? ", 'Y'),
    Ask(19, "NUP: ", QUELT_FIELD(r.new_user_password)),
    Flag(20, "No new users being accepted now? ", 'Z'),
    Ask(21, "Sysop Sex: ", QUELT_FIELD(r.sysop_sex)),
    Ask(22, "Sysop Birthday (mmddyyyy): ", QUELT_FIELD(r.sysop_birthday)),
    Ask(23, "Date BBS Founded (mmddyyyy): ", QUELT_FIELD(r.founded_date)),
    Filler(24),
};

// A yes/no question and the detail that follows it are stored separately: an answer to "Government
// Org.:" is kept even if "Government-Run?" was answered with no.
constexpr std::array kPage4 = {
    Flag(3, "Pay For Any Except Token Access? ", '$'),
    Flag(4, "Pay For More Access? ", '&'),
    Ask(5, "Sub level/months: ", QUELT_FIELD(r.sub_levels[0])),
    Ask(6, "Next level/months: ", QUELT_FIELD(r.sub_levels[1])),
    Ask(7, "Next level/months: ", QUELT_FIELD(r.sub_levels[2])),
    Flag(8, "900# Pay Line: ", '#'),
    Flag(9, "800# Credit Card Line: ", '%'),
    Flag(10, "Government-Run? ", 'E'),
    Ask(11, "Government Org.:", QUELT_FIELD(r.government_org)),
    Flag(12, "Dealer/Store-Run? ", 'D'),
    Flag(13, "Consulting Services? ", 'Q'),
    Ask(14, "Business Name:", QUELT_FIELD(r.business_name)),
    Flag(15, "Driver's License Req. for Access? ", 'l'),
    Flag(16, "Adult Access? ", 'X'),
    Flag(17, "Adults Only? ", 'O'),
    Flag(18, "Gay Access? ", 'o'),
    Flag(19, "Gay Only? ", 'x'),
    Flag(20, "Veterans Support? ", 'e'),
    Flag(21, "Handicapped Support? ", 'H'),
    Flag(22, "Post/Call Ratio (0 if none): ", 'k'),
    Flag(23, "Upload/Call Ratio (0 if none): ", 'K'),
    Ask(24, "Number of online HD megs: ", QUELT_FIELD(r.hd_megs)),
};

constexpr std::array kPage5 = {
    Ask(3, "Number of CDs: ", QUELT_FIELD(r.cd_count)),
    Ask(4, "Number of files: ", QUELT_FIELD(r.file_count)),
    Flag(5, "Number of file areas: ", 'F'),
    Flag(6, "Satellite feed? ", 's'),
    Flag(7, "Number of nets: ", 'N'),
    Ask(8, "Number of messages: ", QUELT_FIELD(r.message_count)),
    Flag(9, "Number of message areas: ", 'M'),
    Ask(10, "Number of echo areas: ", QUELT_FIELD(r.echo_area_count)),
    Flag(11, "Number of Online games: ", 'G'),
    Flag(12, "Number of RPGs: ", 'R'),
    Flag(13, "Religious? ", 'r'),
    Ask(14, "Religious Org.: ", QUELT_FIELD(r.religious_org)),
    Flag(15, "Pagan? ", 'p'),
    Ask(16, "Pagan Org.:", QUELT_FIELD(r.pagan_org)),
    Ask(17, "Political Org.:", QUELT_FIELD(r.political_org)),
    Flag(18, "Trekker/Sci-Fi board? ", 'S'),
    Flag(19, "User Group: ", 'U'),
    Flag(20, "Lots of online text files? ", 'J'),
    Flag(21, "Aliases/handles allowed? ", 'A'),
    Flag(22, "No Real Names Required? ", 'a'),
    Flag(23, "Women Only? ", 'W'),
    Flag(24, "Men Only? ", 'w'),
};

// Comment2 and Comment3 are elements 0 and 1 of r.comments, as Comment1 lives in the entry. The
// fillers keep rows 19 to 24 usable for the cursor, which walks through all rows from 3 to 24.
constexpr std::array kPage6 = {
    Ask(3, "Slogan1: ", QUELT_FIELD(r.slogans[0])),
    Ask(4, "Slogan2: ", QUELT_FIELD(r.slogans[1])),
    Ask(5, "Slogan3: ", QUELT_FIELD(r.slogans[2])),
    Ask(6, "Slogan4: ", QUELT_FIELD(r.slogans[3])),
    Ask(7, "Mailing Addr1:", QUELT_FIELD(r.mail_address[0])),
    Ask(8, "Mailing Addr2: ", QUELT_FIELD(r.mail_address[1])),
    Ask(9, "City: ", QUELT_FIELD(r.city)),
    Ask(10, "State: ", QUELT_FIELD(r.state)),
    Ask(11, "Zip: ", QUELT_FIELD(r.zip)),
    Ask(12, "Sysop voice1: ", QUELT_FIELD(r.sysop_voices[0])),
    Ask(13, "Sysop voice2: ", QUELT_FIELD(r.sysop_voices[1])),
    Ask(14, "Sysop fax1: ", QUELT_FIELD(r.sysop_faxes[0])),
    Ask(15, "Sysop fax2: ", QUELT_FIELD(r.sysop_faxes[1])),
    Ask(16, "Comment1: ", QUELT_FIELD(e.next_line)),  // comment 1 is the continuation text
    Ask(17, "Comment2: ", QUELT_FIELD(r.comments[0])),
    Ask(18, "Comment3: ", QUELT_FIELD(r.comments[1])),
    Filler(19),
    Filler(20),
    Filler(21),
    Filler(22),
    Filler(23),
    Filler(24),
};

constexpr std::string_view kKeeperMark = "{keeper}";

}  // namespace

// The span points into tables that last as long as the program, so callers may keep it. A page
// outside 1 to 6 has no questions, and a loop over it does nothing.
std::span<const Question> PageQuestions(int page) {
  switch (page) {
    case 1:
      return kPage1;
    case 2:
      return kPage2;
    case 3:
      return kPage3;
    case 4:
      return kPage4;
    case 5:
      return kPage5;
    case 6:
      return kPage6;
    default:
      return {};
  }
}

std::string QuestionText(const Settings& settings, const Question& q) {
  std::string text(q.text);
  const std::size_t at = text.find(kKeeperMark);
  // Only the first mark is replaced. A three-letter name makes the question five characters
  // shorter than its table text; the answer moves left with it, since its start is read off the
  // screen after printing.
  if (at != std::string::npos) text.replace(at, kKeeperMark.size(), settings.compiler_name);
  return text;
}

// Expects the answer already trimmed. An empty one is stored too and so clears the field, which is
// how a page that was never shown ends up blank.
void StoreAnswer(ListEntry& e, MergeRecord& record, const Question& q, std::string_view answer) {
  switch (q.kind) {
    case AnswerKind::Field:
      q.field(e, record).assign(answer);
      break;
    case AnswerKind::Flag:
      // Leaves e.flags alone, unlike StoreRecordLine; the record writer needs only flag_answers.
      // The pages ask for 42 different letters and the record has 60 flag lines, so at least 18 of
      // those lines get no answer from here.
      e.flag_answers[q.letter].assign(answer);
      break;
    case AnswerKind::IsSysop:
      record.is_sysop = !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y') ? "1" : "0";
      break;
    case AnswerKind::Nothing:
      break;
  }
}

}  // namespace quelt
