#include "list/call_class.h"

#include <cstdint>

#include "core/text_helpers.h"
#include "list/geography.h"

namespace quelt {
namespace {

std::string_view FirstThree(std::string_view text) { return text.substr(0, 3); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first three characters of a phone or an area code as one number.
constexpr std::uint32_t AreaKey(std::string_view code) {
  return static_cast<unsigned char>(code[0]) | static_cast<unsigned char>(code[1]) << 8 |
         static_cast<unsigned char>(code[2]) << 16;
}

constexpr std::uint32_t kNoArea = 0xFFFFFFFF;  // an area code not three long matches no phone
constexpr std::uint32_t kTollFree = AreaKey("800");

std::uint32_t AreaCodeKey(const std::string& code) {
  return code.size() == 3 ? AreaKey(code) : kNoArea;
}

// Choice 5 dials the listed prefixes long, choice 6 the unlisted ones.
bool DialedAsLocal(const Geography& geo, bool listed) {
  if (geo.home_area_choice == 5 && listed) return false;
  if (geo.home_area_choice == 6 && !listed) return false;
  return true;
}

}  // namespace

std::string_view ExchangePrefix(std::string_view phone) {
  if (phone.size() > 8) return phone.substr(4, 3);
  return FirstThree(phone);
}

bool PrefixListed(const Geography& geo, std::string_view prefix) {
  const std::string_view three = FirstThree(prefix);
  // Three digits, as every listed number has them, are their own index.
  if (three.size() == 3 && IsDigit(three[0]) && IsDigit(three[1]) && IsDigit(three[2]))
    return geo.local_prefix[static_cast<std::size_t>(three[0] - '0') * 100 +
                            static_cast<std::size_t>(three[1] - '0') * 10 +
                            static_cast<std::size_t>(three[2] - '0')];
  const long value = RoundEven(Val(three));
  return value >= 0 && value <= 999 && geo.local_prefix[static_cast<std::size_t>(value)];
}

CallClassifier::CallClassifier(const Geography& geo)
    : first_area_(AreaCodeKey(geo.first_area_code)),
      second_area_(AreaCodeKey(geo.second_area_code)) {}

// The first area code, or no area code at all, wins over the other two; a number in the
// second area or with area code 800 is never long distance. Without branches: the classes
// of a list come in no order a processor could guess.
CallClass CallClassifier::Classify(std::string_view phone) const {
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

CallClass ClassifyNumber(std::string_view phone, const Geography& geo) {
  return CallClassifier(geo).Classify(phone);
}

std::string RewriteForDialing(std::string_view phone, const Geography& geo) {
  const std::string_view home = FirstThree(geo.home_area);
  if (phone.size() > 8) {
    if (FirstThree(phone) == home && DialedAsLocal(geo, PrefixListed(geo, ExchangePrefix(phone))))
      phone.remove_prefix(4);
    return std::string(phone);
  }
  if (phone.size() != 8) return std::string(phone);
  bool local = home == geo.first_area_code;
  if (local) local = DialedAsLocal(geo, PrefixListed(geo, ExchangePrefix(phone)));
  if (!local) return geo.dial_area_prefix + "-" + std::string(phone);
  return std::string(phone);
}

}  // namespace quelt
