/*
 * Finds the answer that belongs to a flag letter. The letter's position in kFlagAnswerLetters is
 * its slot, and a letter found nowhere gets an empty string instead of an error.
 */
#include "list/list_entry.h"

namespace quelt {
namespace {

std::size_t SlotOf(char letter) {
  const std::size_t at = kFlagAnswerLetters.find(letter);
  return at == std::string_view::npos ? kFlagAnswerLetters.size() : at;
}

}  // namespace

std::string& FlagAnswers::operator[](char letter) {
  // Tested before the slots, because the reserved letters also stand in kFlagAnswerLetters and
  // would find one there.
  if (kReservedLetters.find(letter) != std::string_view::npos) return reserved_answer;
  const std::size_t slot = SlotOf(letter);
  if (slot >= answers_.size()) {
    unknown_.clear();
    return unknown_;
  }
  return answers_[slot];
}

const std::string& FlagAnswers::operator[](char letter) const {
  static const std::string none;
  if (kReservedLetters.find(letter) != std::string_view::npos) return reserved_answer;
  const std::size_t slot = SlotOf(letter);
  return slot >= answers_.size() ? none : answers_[slot];
}

void FlagAnswers::Clear() {
  for (auto& a : answers_) a.clear();
  reserved_answer.clear();
}

std::size_t HeldTextBytes(const ListEntry& e) {
  return e.line.size() + e.next_line.size() + e.name.size();
}

}  // namespace quelt
