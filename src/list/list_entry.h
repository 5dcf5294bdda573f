#pragma once
// The current entry of the list: the fields cut from its line, the decoded texts, the call
// class and the flag list. One instance, overwritten for every entry line.
#include <array>
#include <string>
#include <string_view>

#include "list/call_class.h"

namespace quelt {

// The 60 flag letters in their fixed order (also the order of the mail-merge flag lines).
inline constexpr std::string_view kFlagAnswerLetters =
    "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz=!+-$&#%";
inline constexpr std::string_view kCountLetters = "CFGKkLMNR";
inline constexpr std::string_view kReservedLetters = "fmnquy";

// One answer per flag letter; the six reserved letters share one field.
class FlagAnswers {
 public:
  std::string& operator[](char letter);
  const std::string& operator[](char letter) const;
  void Clear();
  std::string reserved_answer;

 private:
  std::array<std::string, kFlagAnswerLetters.size()> answers_{};
  std::string unknown_;  // what a letter outside the list writes to, cleared on every use
};

struct ListEntry {
  // Cut from the line (list layout).
  std::string line;
  bool inactive = false;
  std::string name;
  std::string ibecc_mark;
  std::string phone;       // rewritten in place into its dialing form
  std::string list_phone;  // the phone as cut from the line, before the rewrite
  std::string rating;
  std::string flags;
  std::string codes;
  std::string next_line;
  bool next_line_pending = false;

  // Decoded.
  std::string sysop;
  std::string sysop_note;
  std::string computer_type_name;
  std::string baud_class_name;
  std::string baud_rate_text;
  float baud_rate = 0;
  std::string modem_maker_name;
  std::string modem_settings;
  std::string software_name;
  std::string mailer_name;
  std::string currently_active;
  FlagAnswers flag_answers;

  CallClass call_class;  // of list_phone

  // The names of the flags carried, flag_count of them; "None" alone when there is none.
  std::array<std::string, 61> flag_names{};
  int flag_count = 0;
};

// The text the program holds for the entry, for the free-space figure of row 25.
std::size_t HeldTextBytes(const ListEntry& e);

}  // namespace quelt
