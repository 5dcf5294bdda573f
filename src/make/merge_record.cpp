/*
 * Maps the 122 numbered lines of a mail-merge record to strings of a ListEntry and a MergeRecord,
 * in both directions. The layout table is put together at compile time from a head, one line per
 * flag letter and a tail, and LineAt looks a line up in it. RecordLineText turns a line's field
 * into text and StoreRecordLine puts text back, both by switching on the line's kind.
 * WriteMergeRecord dates the record first and then joins the lines in order.
 */
#include "make/merge_record.h"

#include <cmath>
#include <cstddef>

#include "core/text_helpers.h"
#include "list/entry_decoding.h"
#include "list/list_entry.h"
#include "make/record_field.h"
#include "platform/clock.h"

namespace quelt {
namespace {

// The kind decides which other member counts: field is null except on text lines, so check kind
// before calling it.
struct RecordLine {
  RecordLineKind kind = RecordLineKind::Unused;
  RecordField field = nullptr;  // text lines
  int position = 0;             // code lines: the position within codes
  char letter = 0;              // flag lines
};

constexpr RecordLine Text(RecordField f) { return {RecordLineKind::Text, f, 0, 0}; }
// Positions count from 1. The head has lines for 1, 3, 4, 5, 7 and 9; no line carries 2, 6 or 8.
constexpr RecordLine Code(int position) { return {RecordLineKind::Code, nullptr, position, 0}; }
constexpr RecordLine Unused() { return {}; }

// Lines 1-18.
constexpr std::array kHeadLines = {
    Text(QUELT_FIELD(e.name)),
    Text(QUELT_FIELD(r.is_sysop)),
    Text(QUELT_FIELD(r.record_date)),
    Unused(),
    Text(QUELT_FIELD(e.currently_active)),
    Text(QUELT_FIELD(r.active_again_date)),
    Text(QUELT_FIELD(e.sysop)),
    Text(QUELT_FIELD(e.sysop_note)),
    Text(QUELT_FIELD(r.business_name)),
    Text(QUELT_FIELD(r.hours)),
    Text(QUELT_FIELD(r.min_connect_baud)),
    Text(QUELT_FIELD(e.phone)),
    Code(1),
    Code(3),
    Code(4),
    Code(5),
    Code(7),
    Code(9),
};

// Lines 79-122.
constexpr std::array kTailLines = {
    Text(QUELT_FIELD(r.sub_levels[0])),
    Text(QUELT_FIELD(r.sub_levels[1])),
    Text(QUELT_FIELD(r.sub_levels[2])),
    Text(QUELT_FIELD(r.hd_megs)),
    Unused(),
    Unused(),
    Text(QUELT_FIELD(r.slogans[0])),
    Text(QUELT_FIELD(r.slogans[1])),
    Text(QUELT_FIELD(r.slogans[2])),
    Text(QUELT_FIELD(r.slogans[3])),
    Text(QUELT_FIELD(r.cosysop_handles[0])),
    Text(QUELT_FIELD(r.cosysop_names[0])),
    Text(QUELT_FIELD(r.cosysop_handles[1])),
    Text(QUELT_FIELD(r.cosysop_names[1])),
    Text(QUELT_FIELD(r.prior_names[0])),
    Text(QUELT_FIELD(r.prior_names[1])),
    Text(QUELT_FIELD(r.prior_names[2])),
    Text(QUELT_FIELD(r.prior_names[3])),
    Text(QUELT_FIELD(r.founded_date)),
    Text(QUELT_FIELD(r.religious_org)),
    Text(QUELT_FIELD(r.pagan_org)),
    Text(QUELT_FIELD(r.political_org)),
    Text(QUELT_FIELD(r.government_org)),
    Text(QUELT_FIELD(e.next_line)),  // comment 1 is the entry's continuation text
    Text(QUELT_FIELD(r.comments[0])),
    Text(QUELT_FIELD(r.comments[1])),
    Text(QUELT_FIELD(r.sysop_voices[0])),
    Text(QUELT_FIELD(r.sysop_voices[1])),
    Text(QUELT_FIELD(r.sysop_faxes[0])),
    Text(QUELT_FIELD(r.sysop_faxes[1])),
    Text(QUELT_FIELD(r.mail_address[0])),
    Text(QUELT_FIELD(r.mail_address[1])),
    Text(QUELT_FIELD(r.city)),
    Text(QUELT_FIELD(r.state)),
    Text(QUELT_FIELD(r.zip)),
    Unused(),
    Text(QUELT_FIELD(r.sysop_sex)),
    Text(QUELT_FIELD(r.sysop_birthday)),
    Text(QUELT_FIELD(r.new_user_password)),
    Text(QUELT_FIELD(r.cd_count)),
    Text(QUELT_FIELD(r.file_count)),
    Text(QUELT_FIELD(r.message_count)),
    Text(QUELT_FIELD(r.echo_area_count)),
    Text(QUELT_FIELD(e.rating)),
};

constexpr int kContinuationLine = 102;

// Lines 19-78: one per flag letter, in the fixed answer order.
constexpr RecordLine FlagLine(char letter) {
  const bool count = kCountLetters.find(letter) != std::string_view::npos;
  return {count ? RecordLineKind::Count : RecordLineKind::YesNo, nullptr, 0, letter};
}

constexpr auto BuildLayout() {
  std::array<RecordLine, kMergeRecordLines> lines{};
  std::size_t n = 0;
  for (const RecordLine& l : kHeadLines) lines[n++] = l;
  for (char letter : kFlagAnswerLetters) lines[n++] = FlagLine(letter);
  for (const RecordLine& l : kTailLines) lines[n++] = l;
  return lines;
}

// 18 head lines, 60 letters and 44 tail lines make 122. Without this check a missing entry would
// still compile: later lines would move up and the last would stay Unused.
static_assert(kHeadLines.size() + kFlagAnswerLetters.size() + kTailLines.size() ==
              kMergeRecordLines);
constexpr std::array<RecordLine, kMergeRecordLines> kLayout = BuildLayout();

const RecordLine& LineAt(int line) {
  static constexpr RecordLine kNone{};
  // A number outside the record acts as an unused line: it reads as empty text and storing to it
  // does nothing.
  if (line < 1 || line > kMergeRecordLines) return kNone;
  return kLayout[static_cast<std::size_t>(line - 1)];
}

// A count in the program's number format; whole numbers keep all their digits rather than
// turning into an exponent form that no reader would take for a count.
std::string CountText(std::string_view answer) {
  const double value = Val(answer);
  // 12 equals its floor and takes the whole-number path; 2.5 does not. The bound keeps the cast
  // within a 64-bit long.
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return NumberWithSign(static_cast<long>(value)) + " ";
  return RealWithSign(value) + " ";
}

bool CountIsSet(std::string_view answer) { return IsDigitText(answer) && Val(answer) > 0; }

// "!", "+" and "-" go in front of the letters already there, every other letter at the end.
void AddFlag(std::string& flags, char letter) {
  // With flags "Cd", '!' gives "!Cd" and 'L' gives "CdL". Of two front signs, the one stored later
  // stands first.
  if (letter == '!' || letter == '+' || letter == '-')
    flags.insert(flags.begin(), letter);
  else
    flags.push_back(letter);
}

}  // namespace

RecordLineKind KindOfRecordLine(int line) { return LineAt(line).kind; }

std::string RecordLineText(ListEntry& e, MergeRecord& record, int line) {
  const RecordLine& l = LineAt(line);
  switch (l.kind) {
    case RecordLineKind::Text:
      // Holds back the text on writing only; StoreRecordLine fills next_line whatever the pending
      // mark says.
      if (line == kContinuationLine && e.next_line_pending) return {};
      return l.field(e, record);
    case RecordLineKind::Code:
      return CodeAt(e, l.position);
    case RecordLineKind::YesNo:
      // The writer goes by flag_answers, not by flags. Whatever IsYes does not accept comes out as
      // "N".
      return IsYes(e.flag_answers[l.letter]) ? "Y" : "N";
    case RecordLineKind::Count:
      return CountText(e.flag_answers[l.letter]);
    case RecordLineKind::Unused:
      break;
  }
  return {};
}

void StoreRecordLine(ListEntry& e, MergeRecord& record, int line, std::string_view text) {
  const RecordLine& l = LineAt(line);
  switch (l.kind) {
    case RecordLineKind::Text:
      l.field(e, record).assign(text);
      break;
    case RecordLineKind::Code:
      // Makes room for position 9, at index 8, so that code lines can be stored in any order;
      // added positions are blank.
      if (e.codes.size() < 9) e.codes.resize(9, ' ');
      e.codes[static_cast<std::size_t>(l.position - 1)] = text.empty() ? ' ' : text[0];
      break;
    case RecordLineKind::YesNo:
      e.flag_answers[l.letter].assign(text);
      // The answer is kept either way, but only a yes adds the letter. AddFlag does not look for
      // duplicates, so store each line once per entry.
      if (IsYes(text)) AddFlag(e.flags, l.letter);
      break;
    case RecordLineKind::Count:
      e.flag_answers[l.letter].assign(text);
      if (CountIsSet(text)) AddFlag(e.flags, l.letter);
      break;
    case RecordLineKind::Unused:
      break;
  }
}

void WriteMergeRecord(ListEntry& e, MergeRecord& record, Clock& clock, std::ostream& out) {
  std::string date = clock.Date();
  std::erase(date, '-');
  record.record_date = date;
  std::string text;
  for (int line = 1; line <= kMergeRecordLines; ++line) {
    text += RecordLineText(e, record, line);
    text += "\r\n";
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace quelt
