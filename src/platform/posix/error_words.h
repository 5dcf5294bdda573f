#pragma once
// What the system says of a failed call, in words to show the user.
#include <string>

namespace quelt {

// The system's text for an errno value, begun in lower case: "permission denied".
std::string ErrorWords(int error_number);

}  // namespace quelt
