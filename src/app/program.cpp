#include "app/program.h"

#include "app/credits.h"

namespace quelt {

void Program::ShowCreditsAndSave() { quelt::ShowCreditsAndSave(*this); }

void Program::CloseFiles() {
  browser.list.Close();
  if (browser.tag_file.is_open()) browser.tag_file.close();
  browser.tag_file_open = false;
}

}  // namespace quelt
