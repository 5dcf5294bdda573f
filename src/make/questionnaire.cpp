#include "make/questionnaire.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the questionnaire lands.
void RunQuestionnaire(Program&) {}

}  // namespace quelt
