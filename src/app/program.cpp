#include "app/program.h"

#include "app/credits.h"

namespace quelt {

void Program::ShowCreditsAndSave() { quelt::ShowCreditsAndSave(*this); }

void Program::CloseFiles() {
  browser.list.Close();
  tag_file.Close();
}

}  // namespace quelt
