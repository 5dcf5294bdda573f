#pragma once
// What a line to a board may ask the user before it is open: whether to trust a host key it
// has never seen, or a line to type, a password among them.
#include <optional>
#include <string>

#include "platform/secret_text.h"

namespace quelt {

struct LinkQuestion {
  enum class Kind {
    YesNo,  // answered "Y", or refused
    Line,
  };
  Kind kind = Kind::Line;
  std::string text;  // what to show first, lines ended by "\n"; the last is the prompt
  bool echo = true;  // a line: whether what is typed may be shown

  bool operator==(const LinkQuestion&) const = default;
};

// A line that may ask: by default it never does.
class AsksUser {
 public:
  // The question waiting for the user's answer, if any.
  virtual std::optional<LinkQuestion> Question() { return std::nullopt; }
  virtual void Answer(const SecretText& /*answer*/) {}
  virtual void Refuse() {}  // "N", Escape, or the user leaving the call

 protected:
  ~AsksUser() = default;
};

}  // namespace quelt
