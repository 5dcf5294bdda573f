#pragma once
// "/q": the six-page sysop questionnaire, saved as one mail-merge record in a new file whose
// name is made from the date, the time and a random number. The pages not on the screen
// wait in the page files quelt.ps1..quelt.ps6.
#include <string>

namespace quelt {

class Clock;
struct Console;
struct ListEntry;
struct MergeRecord;
struct Settings;

// The answers become the entry and its record before they are written.
void RunQuestionnaire(Console& con, ListEntry& e, MergeRecord& record, const Settings& settings);

std::string PageFileName(int page);  // 1..6: quelt.ps1 ..

// A name of eight characters, a full stop and three, made anew on every call.
std::string MakeQuestionnaireName(Clock& clock);

}  // namespace quelt
