#pragma once
// The six pages of the sysop questionnaire: each question, its row and where its answer goes.
#include <span>
#include <string>
#include <string_view>

#include "make/record_field.h"

namespace quelt {

struct Settings;

inline constexpr int kQuestionnairePages = 6;

enum class AnswerKind { Field, Flag, IsSysop, Nothing };

struct Question {
  int row = 0;
  std::string_view text;  // "{keeper}" stands for the list keeper's name
  AnswerKind kind = AnswerKind::Nothing;
  RecordField field = nullptr;  // AnswerKind::Field
  char letter = 0;              // AnswerKind::Flag
};

std::span<const Question> PageQuestions(int page);  // 1..6
std::string QuestionText(const Settings& settings, const Question& q);
// Puts a trimmed answer where its question says.
void StoreAnswer(ListEntry& e, MergeRecord& record, const Question& q, std::string_view answer);

}  // namespace quelt
