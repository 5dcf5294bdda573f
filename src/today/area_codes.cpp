/*
 * Answers two questions from one constant table: which region an area code serves and which region
 * a free-text location names, both as postal codes that a caller can compare for equality. The
 * first is a lookup in an array indexed by the code's number, built from the table on the first
 * call. The second turns the location into lower-case words, takes the table's names, the other
 * names and pairs of capitals found in it as candidates, and keeps the one that ends last. The
 * codes handed out by both are views of string literals, so they outlive the text passed in.
 */
#include "today/area_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace quelt {
namespace {

struct Region {
  std::string_view code;
  std::string_view name;
  // Three digits a code and exactly one blank between codes: the reader steps four characters at a
  // time, so "303 719" is read at 0 and 4, and a second blank would shift what follows. A list
  // split over two literals needs the blank at the end of the first.
  std::string_view area_codes;  // blank-separated
};

// Each state, district, province and territory with the area codes it is served by.
constexpr std::array kRegions = std::to_array<Region>({
    {"AL", "Alabama", "205 251 256 334 659 938"},
    {"AK", "Alaska", "907"},
    {"AZ", "Arizona", "480 520 602 623 928"},
    {"AR", "Arkansas", "327 479 501 870"},
    {"CA", "California",
     "209 213 279 310 323 341 350 408 415 424 442 510 530 559 562 619 626 628 650 657 661 669 "
     "707 714 747 760 805 818 820 831 840 858 909 916 925 949 951"},
    {"CO", "Colorado", "303 719 720 970 983"},
    {"CT", "Connecticut", "203 475 860 959"},
    {"DE", "Delaware", "302"},
    {"DC", "District of Columbia", "202 771"},
    {"FL", "Florida",
     "239 305 321 352 386 407 448 561 645 656 689 727 728 754 772 786 813 850 863 904 941 954"},
    {"GA", "Georgia", "229 404 470 478 678 706 762 770 912 943"},
    {"HI", "Hawaii", "808"},
    {"ID", "Idaho", "208 986"},
    {"IL", "Illinois", "217 224 309 312 331 447 464 618 630 708 730 773 779 815 847 861 872"},
    {"IN", "Indiana", "219 260 317 463 574 765 812 930"},
    {"IA", "Iowa", "319 515 563 641 712"},
    {"KS", "Kansas", "316 620 785 913"},
    {"KY", "Kentucky", "270 364 502 606 859"},
    {"LA", "Louisiana", "225 318 337 504 985"},
    {"ME", "Maine", "207"},
    {"MD", "Maryland", "227 240 301 410 443 667"},
    {"MA", "Massachusetts", "339 351 413 508 617 774 781 857 978"},
    {"MI", "Michigan", "231 248 269 313 517 586 616 679 734 810 906 947 989"},
    {"MN", "Minnesota", "218 320 507 612 651 763 924 952"},
    {"MS", "Mississippi", "228 471 601 662 769"},
    {"MO", "Missouri", "235 314 417 557 573 636 660 816 975"},
    {"MT", "Montana", "406"},
    {"NE", "Nebraska", "308 402 531"},
    {"NV", "Nevada", "702 725 775"},
    {"NH", "New Hampshire", "603"},
    {"NJ", "New Jersey", "201 551 609 640 732 848 856 862 908 973"},
    {"NM", "New Mexico", "505 575"},
    {"NY", "New York",
     "212 315 329 332 347 363 516 518 585 607 624 631 646 680 716 718 838 845 914 917 929 934"},
    {"NC", "North Carolina", "252 336 472 704 743 828 910 919 980 984"},
    {"ND", "North Dakota", "701"},
    {"OH", "Ohio", "216 220 234 283 326 330 380 419 436 440 513 567 614 740 937"},
    {"OK", "Oklahoma", "405 539 572 580 918"},
    {"OR", "Oregon", "458 503 541 971"},
    {"PA", "Pennsylvania", "215 223 267 272 412 445 484 570 582 610 717 724 814 835 878"},
    {"RI", "Rhode Island", "401"},
    {"SC", "South Carolina", "803 821 839 843 854 864"},
    {"SD", "South Dakota", "605"},
    {"TN", "Tennessee", "423 615 629 731 865 901 931"},
    {"TX", "Texas",
     "210 214 254 281 325 346 361 409 430 432 469 512 682 713 726 737 806 817 830 832 903 915 "
     "936 940 945 956 972 979"},
    {"UT", "Utah", "385 435 801"},
    {"VT", "Vermont", "802"},
    {"VA", "Virginia", "276 434 540 571 686 703 757 804 826 948"},
    {"WA", "Washington", "206 253 360 425 509 564"},
    {"WV", "West Virginia", "304 681"},
    {"WI", "Wisconsin", "262 274 353 414 534 608 715 920"},
    {"WY", "Wyoming", "307"},
    {"PR", "Puerto Rico", "787 939"},
    {"VI", "U.S. Virgin Islands", "340"},
    {"GU", "Guam", "671"},
    {"AS", "American Samoa", "684"},
    {"MP", "Northern Mariana Islands", "670"},
    {"AB", "Alberta", "368 403 587 780 825"},
    {"BC", "British Columbia", "236 250 257 604 672 778"},
    {"MB", "Manitoba", "204 431 584"},
    {"NB", "New Brunswick", "428 506"},
    {"NL", "Newfoundland and Labrador", "709 879"},
    {"NS", "Nova Scotia", "782 902"},
    {"ON", "Ontario",
     "226 249 289 343 365 382 416 437 519 548 613 647 683 705 742 753 807 905 942"},
    {"PE", "Prince Edward Island", "782 902"},
    {"QC", "Quebec", "263 354 367 418 438 450 468 514 579 581 819 873"},
    {"SK", "Saskatchewan", "306 474 639"},
    {"NT", "Northwest Territories", "867"},
    {"NU", "Nunavut", "867"},
    {"YT", "Yukon", "867"},
});

// Names a location may use besides the table's own.
struct OtherName {
  // Already in the form LowerWords gives, since it is searched for as it stands: "Washington,
  // D.C." becomes "washington d c".
  std::string_view name;
  // Spelled as in kRegions, or it could not equal the region found for an area code.
  std::string_view code;
};
constexpr std::array kOtherNames = std::to_array<OtherName>({
    {"washington dc", "DC"},
    {"washington d c", "DC"},
    {"newfoundland", "NL"},
    {"labrador", "NL"},
    {"pei", "PE"},
    {"quebec city", "QC"},
    {"quebec", "QC"},
    {"yukon territory", "YT"},
    {"virgin islands", "VI"},
});

// Each run of other characters becomes one blank, with none at either end, so "Denver, CO" gives
// "denver co" and a word's bounds are just blanks or the ends of the text.
std::string LowerWords(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The character functions are undefined for negative values, which a plain char may hold for
    // bytes from 0x80 up.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      out += static_cast<char>(std::tolower(u));
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Where a whole-word phrase last stands in blank-separated words; npos when it does not.
std::size_t LastWordsAt(std::string_view words, std::string_view phrase) {
  // Searches from the right and moves on left after a hit inside a longer word: "kansas" stands at
  // 2 in "arkansas", after an "r", and is refused. A refused hit at 0 ends the search, since at -
  // 1 would wrap around to npos and start again from the end.
  for (std::size_t at = words.rfind(phrase); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : words.rfind(phrase, at - 1)) {
    const bool starts = at == 0 || words[at - 1] == ' ';
    const std::size_t end = at + phrase.size();
    if (starts && (end == words.size() || words[end] == ' ')) return at;
  }
  return std::string_view::npos;
}

// False past the end, so a postal code that closes the location still counts as a word of its own.
bool IsAlphaAt(std::string_view text, std::size_t at) {
  return at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]));
}

bool IsUpperAt(std::string_view text, std::size_t at) {
  return at < text.size() && std::isupper(static_cast<unsigned char>(text[at]));
}

// A region named in a location, by where its name ends in the location's lower-case words
// and how long the name is: the last one named wins, and of two ending alike the longer
// ("West Virginia" over "Virginia").
struct Named {
  std::size_t end = 0;
  std::size_t length = 0;
  std::string_view code;
  bool operator<(const Named& other) const {
    return end != other.end ? end < other.end : length < other.length;
  }
};

// A tie keeps the candidate already held. "quebec" ties with itself, being in both tables, but
// with the same code.
void Consider(std::optional<Named>& best, const Named& named) {
  if (!best || *best < named) best = named;
}

// Two capitals standing as a word of their own ("Denver, CO").
void ConsiderPostalCodes(std::string_view location, std::optional<Named>& best) {
  for (std::size_t at = 0; at + 2 <= location.size(); ++at) {
    if ((at > 0 && IsAlphaAt(location, at - 1)) || IsAlphaAt(location, at + 2)) continue;
    // Capitals are required because "in", "or" and "me" are also everyday words.
    if (!IsUpperAt(location, at) || !IsUpperAt(location, at + 1)) continue;
    const std::string_view word = location.substr(at, 2);
    // The end is measured in the lower-case words, not in the raw text, to be comparable with the
    // ends of names: "Denver, CO" ends at 10 as written but at 9 as "denver co".
    for (const Region& region : kRegions)
      if (region.code == word)
        Consider(best, {LowerWords(location.substr(0, at + 2)).size(), 2, region.code});
  }
}

void ConsiderName(std::string_view words, std::string_view name, std::string_view code,
                  std::optional<Named>& best) {
  // The last occurrence is enough, since an earlier one of the same name would lose to it anyway.
  const std::size_t at = LastWordsAt(words, name);
  if (at != std::string_view::npos) Consider(best, {at + name.size(), name.size(), code});
}

}  // namespace

std::optional<std::string_view> RegionOfAreaCode(std::string_view code) {
  // The table turned around once: each code's one region, or none for a code two share (the
  // overlays of 902 and 867 serve several provinces and territories: no one place).
  static const std::array<std::string_view, 1000> kByCode = [] {
    std::array<std::string_view, 1000> by_code{};
    std::array<int, 1000> uses{};
    for (const Region& region : kRegions)
      for (std::size_t at = 0; at + 3 <= region.area_codes.size(); at += 4) {
        const int n = std::stoi(std::string(region.area_codes.substr(at, 3)));
        // The first region to list a number is stored and a later one blanks it: 902 holds NS
        // until PE makes its uses 2, and 867 stays blank at its third use.
        by_code[static_cast<std::size_t>(n)] =
            ++uses[static_cast<std::size_t>(n)] == 1 ? region.code : "";
      }
    return by_code;
  }();
  // Checked before std::stoi, which throws on text without a number; three digits also keep the
  // index within 0 to 999.
  if (code.size() != 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const std::string_view region = kByCode[static_cast<std::size_t>(std::stoi(std::string(code)))];
  // Empty both for a number no region lists and for a shared one.
  if (region.empty()) return std::nullopt;
  return region;
}

std::optional<std::string_view> RegionInLocation(std::string_view location) {
  const std::string words = LowerWords(location);
  std::optional<Named> best;
  // The order of the three passes does not decide the winner, the ends do: in "Kansas City, MO"
  // Kansas ends at 6 and MO at 14, so MO wins.
  for (const Region& region : kRegions)
    ConsiderName(words, LowerWords(region.name), region.code, best);
  for (const OtherName& other : kOtherNames) ConsiderName(words, other.name, other.code, best);
  ConsiderPostalCodes(location, best);
  if (!best) return std::nullopt;
  return best->code;
}

std::string_view RegionName(std::string_view region) {
  for (const Region& r : kRegions)
    if (r.code == region) return r.name;
  // This is the caller's own view, valid only as long as the text behind it.
  return region;
}

}  // namespace quelt
