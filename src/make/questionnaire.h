#pragma once
// "/q": the six-page sysop questionnaire, saved as one mail-merge record in a new file.
namespace quelt {

struct Program;

void RunQuestionnaire(Program& p);

}  // namespace quelt
