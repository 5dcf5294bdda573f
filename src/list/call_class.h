#pragma once
// The call class of an entry's number and its rewriting into the form to dial.
#include <cstdint>
#include <string>
#include <string_view>

namespace quelt {

struct Geography;

// Exactly one is true for a valid phone.
struct CallClass {
  bool in_home_area = false;
  bool in_second_area = false;
  bool long_distance = false;
  bool toll_free = false;
};

CallClass ClassifyNumber(std::string_view phone, const Geography& geo);  // a valid phone, as listed

// ClassifyNumber with the area codes taken once, for a pass that asks it of every entry.
class CallClassifier {
 public:
  explicit CallClassifier(const Geography& geo);
  CallClass Classify(std::string_view phone) const;  // a valid phone, as listed

 private:
  std::uint32_t first_area_;  // the area codes' three characters as one number each
  std::uint32_t second_area_;
};

std::string RewriteForDialing(std::string_view phone, const Geography& geo);

// The exchange prefix of a number as the list writes it: characters 5-7 of a full number,
// 1-3 of a seven-digit one.
std::string_view ExchangePrefix(std::string_view phone);
// The leading number of prefix, rounded, is listed in local_prefix (outside 0..999: not).
bool PrefixListed(const Geography& geo, std::string_view prefix);

}  // namespace quelt
