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

// The first three characters of a phone or an area code as one number.
constexpr std::uint32_t AreaKey(std::string_view code) {
  return static_cast<unsigned char>(code[0]) | static_cast<unsigned char>(code[1]) << 8 |
         static_cast<unsigned char>(code[2]) << 16;
}

// ClassifyNumber with the area codes taken once, for a pass that asks it of every entry. The
// first area code, or no area code at all, wins over the other two; a number in the second
// area or with area code 800 is never long distance. Without branches: the classes of a list
// come in no order a processor could guess.
class CallClassifier {
 public:
  explicit CallClassifier(const Geography& geo);
  CallClass Classify(std::string_view phone) const {  // a valid phone, as listed
    if (phone.size() < 8) return {};
    const std::uint32_t area = AreaKey(phone);
    const bool second = area == second_area_;
    const bool toll_free = area == kTollFree;
    CallClass c;
    c.in_home_area = (area == first_area_) | (phone.size() == 8);
    c.in_second_area = !c.in_home_area & second;
    c.toll_free = !c.in_home_area & toll_free;
    c.long_distance = !c.in_home_area & !second & !toll_free;
    return c;
  }

 private:
  static constexpr std::uint32_t kNoArea = 0xFFFFFFFF;  // an area code not three long
  static constexpr std::uint32_t kTollFree = AreaKey("800");
  std::uint32_t first_area_;
  std::uint32_t second_area_;
};
std::string RewriteForDialing(std::string_view phone, const Geography& geo);

// The exchange prefix of a number as the list writes it: characters 5-7 of a full number,
// 1-3 of a seven-digit one.
std::string_view ExchangePrefix(std::string_view phone);
// The leading number of prefix, rounded, is listed in local_prefix (outside 0..999: not).
bool PrefixListed(const Geography& geo, std::string_view prefix);

}  // namespace quelt
