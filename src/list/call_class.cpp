#include "list/call_class.h"

#include "app/program.h"
#include "core/text_helpers.h"

namespace quelt {
namespace {

std::string_view FirstThree(std::string_view text) { return text.substr(0, 3); }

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
  const long value = RoundEven(Val(FirstThree(prefix)));
  return value >= 0 && value <= 999 && geo.local_prefix[static_cast<std::size_t>(value)];
}

void ClassifyNumber(Program& p) {
  ListEntry& e = p.entry;
  const std::string_view area = FirstThree(e.phone);
  e.in_home_area = area == p.geo.first_area_code;
  e.in_second_area = area == p.geo.second_area_code;
  e.toll_free = area == "800";
  e.long_distance = false;
  if (!e.in_home_area) {
    if (e.phone.size() == 8)
      e.in_home_area = true;
    else
      e.long_distance = true;
  }
  if (e.in_home_area) e.in_second_area = e.toll_free = e.long_distance = false;
  if (e.long_distance && (e.toll_free || e.in_second_area)) e.long_distance = false;
}

void RewriteForDialing(Program& p) {
  ListEntry& e = p.entry;
  const Geography& geo = p.geo;
  const std::string_view home = FirstThree(geo.home_area);
  if (e.phone.size() > 8) {
    if (FirstThree(e.phone) == home &&
        DialedAsLocal(geo, PrefixListed(geo, ExchangePrefix(e.phone))))
      e.phone.erase(0, 4);
    return;
  }
  if (e.phone.size() != 8) return;
  bool local = home == geo.first_area_code;
  if (local) local = DialedAsLocal(geo, PrefixListed(geo, ExchangePrefix(e.phone)));
  if (!local) e.phone.insert(0, geo.dial_area_prefix + "-");
}

}  // namespace quelt
