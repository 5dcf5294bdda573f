#include "export/export_tagged.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the export lands.
ExportResult ExportTagged(Program&, bool) { return ExportResult::NothingTagged; }

}  // namespace quelt
