#include "app/program.h"

#include "app/credits.h"
#include "export/tag_file.h"
#include "export/tags.h"

namespace quelt {

Program::Program(Platform& platform) : console(platform) {
  console.way_out.show_credits_and_save = [this] { ShowCreditsAndSave(); };
  console.way_out.close_files = [this] { CloseFiles(); };
}

void Program::ShowCreditsAndSave() { quelt::ShowCreditsAndSave(*this); }

// The untags a tag-all left waiting are written at the latest here; a failure is the run's.
void Program::CloseFiles() {
  browser.list.Close();
  const TagFileResult closed = tags.Close();
  if (!closed) return;
  console.run_failed = true;
  if (!farewell.empty()) farewell += "\n";
  farewell += TagFileFailureText(*closed, settings.reserved_names[kTagFile]) +
              "; the boards untagged last are still in it";
}

}  // namespace quelt
