/*
 * Gives a failure's own reason first, else the errno's words.
 */
#include "platform/posix/failure.h"

#include "platform/posix/error_words.h"

namespace quelt {

std::string Failure::Words() const { return reason.empty() ? ErrorWords(error) : reason; }

}  // namespace quelt
