#pragma once
// Names for parameterised test cases (gtest name generators): short, stable and readable, so
// that a ctest line says which case it runs instead of printing the bytes of its value.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quelt::test {

// A text as a test name: letters and digits as they are, a blank or a run of blanks as "_",
// other characters by name ("+" Plus, "|" Bar, a control byte as x0D); "Empty" for "".
// At most 40 characters.
std::string CaseWords(std::string_view text);

// A generator that names each case by words(param), which must differ between the cases.
template <typename Case, typename Words>
auto NamedBy(Words words) {
  return
      [words](const ::testing::TestParamInfo<Case>& info) { return CaseWords(words(info.param)); };
}

}  // namespace quelt::test
