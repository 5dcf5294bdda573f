#include "list/call_class.h"

#include <cstdint>

#include "core/text_helpers.h"
#include "list/geography.h"

namespace quelt {
namespace {

std::string_view FirstThree(std::string_view text) { return text.substr(0, 3); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    : first_area_(geo.first_area_code.size() == 3 ? AreaKey(geo.first_area_code) : kNoArea),
      second_area_(geo.second_area_code.size() == 3 ? AreaKey(geo.second_area_code) : kNoArea) {}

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
