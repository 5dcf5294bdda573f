#pragma once
// One failure of the file and export paths: what failed, the errno behind it or the reason
// when no errno says it, and the words the user sees; and a value or the failure that kept it.
#include <string>
#include <utility>
#include <variant>

namespace quelt {

struct Failure {
  std::string what;    // the file or the step that failed: "syncterm.lst"
  int error = 0;       // the errno behind it; 0 when reason says why
  std::string reason;  // why, when no errno does: "it is a link"
  // The words the user sees after what failed: the reason, or the system's words for the errno
  // ("no space left on device").
  std::string Words() const;
};

// What a function answers when it answers either: its value, or why there is none.
template <typename T>
class OrFailure {
 public:
  OrFailure(T value) : held_(std::move(value)) {}            // NOLINT: a value is an answer
  OrFailure(Failure failure) : held_(std::move(failure)) {}  // NOLINT: so is a failure

  bool Ok() const { return held_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& operator*() { return std::get<0>(held_); }
  const T& operator*() const { return std::get<0>(held_); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }
  const Failure& failure() const { return std::get<1>(held_); }

 private:
  std::variant<T, Failure> held_;
};

}  // namespace quelt
