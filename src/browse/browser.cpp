#include "browse/browser.h"

#include "core/credits.h"
#include "core/program.h"

namespace quelt {

// Placeholder until the browser lands.
void RunBrowser(Program& p) { CreditsAndExit(p); }

}  // namespace quelt
