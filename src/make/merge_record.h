#pragma once
// The File Express mail-merge record: 122 lines, one field per line. The fields that a list
// entry also has live in ListEntry; these are the rest. One layout table serves both the
// writer and the reader, so the two directions cannot drift apart.
#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace quelt {

class Clock;
struct ListEntry;

struct MergeRecord {
  std::string is_sysop;
  std::string record_date;
  std::string active_again_date;
  std::string business_name;
  std::string hours;
  std::string min_connect_baud;
  std::array<std::string, 3> sub_levels{};
  std::string hd_megs;
  std::array<std::string, 4> slogans{};
  std::array<std::string, 2> cosysop_handles{};
  std::array<std::string, 2> cosysop_names{};
  std::array<std::string, 4> prior_names{};
  std::string founded_date;
  std::string religious_org;
  std::string pagan_org;
  std::string political_org;
  std::string government_org;
  std::array<std::string, 2> comments{};  // comments 2 and 3: comment 1 is the entry's next_line
  std::array<std::string, 2> sysop_voices{};
  std::array<std::string, 2> sysop_faxes{};
  std::array<std::string, 2> mail_address{};
  std::string city;
  std::string state;
  std::string zip;
  std::string sysop_sex;
  std::string sysop_birthday;
  std::string new_user_password;
  std::string cd_count;
  std::string file_count;
  std::string message_count;
  std::string echo_area_count;
  bool sysop_placed = false;
  // Asked by the questionnaire, never written to a record.
  std::array<std::string, 16> line_numbers{};    // 2..15
  std::array<std::string, 16> line_protocols{};  // 2..15
};

inline constexpr int kMergeRecordLines = 122;

// How a record line holds its field.
enum class RecordLineKind { Text, Code, YesNo, Count, Unused };
RecordLineKind KindOfRecordLine(int line);  // 1..122

// Line n (1..122) as the writer puts it, without its line end.
std::string RecordLineText(ListEntry& e, MergeRecord& record, int line);
// Takes the text of line n of a record being read (blanks already trimmed) into its field;
// a code line sets its position of codes, a flag line its letter in flags when answered.
void StoreRecordLine(ListEntry& e, MergeRecord& record, int line, std::string_view text);

// Dates record_date today and writes the entry and its record as 122 CR LF lines.
// Comment 1 is written empty while next_line_pending (the line belongs to the next entry).
void WriteMergeRecord(ListEntry& e, MergeRecord& record, Clock& clock, std::ostream& out);

}  // namespace quelt
