#include "export/dialer.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the dialer lands.
void DialNumber(Program&, const std::string&) {}

}  // namespace quelt
