// Feeds arbitrary lines through the whole per-entry path of a pass: take (inactive marker,
// layout, phone, call class, dialing form, read-ahead), cut, filter, and the full decoding of
// the detail view. The first five bytes pick the settings; the rest is the entries section.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "core/code_tables.h"
#include "filter/filter_test.h"
#include "fuzz_work_dir.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "list/geography.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr std::size_t kSettingBytes = 5;

using quelt::fuzz::WorkDir;

// The trailer is always there, so every pass ends at the end marker as the list promises.
std::filesystem::path WriteList(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = WorkDir() / "plimsol.lst";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out << "\r\n  BBS TYPE\r\n";
  return path;
}

void ChooseSettings(quelt::Program& p, const std::uint8_t* s) {
  p.geo.home_area_choice = 1 + s[0] % 6;
  quelt::BuildAreaChoiceTexts(p);
  p.geo.dial_area_prefix = (s[0] & 0x80) ? "1-303" : "303";
  for (int bit = 0; bit < 6; ++bit)
    p.filter.avoid_classes[static_cast<std::size_t>(bit + 1)] = (s[1] >> bit) & 1;
  p.filter.min_baud = p.settings.baud_steps[static_cast<std::size_t>(1 + s[2] % 8)];
  p.filter.software_choice = static_cast<std::int16_t>(s[3] % 74);
  p.filter.skip_inactive = (s[4] & 1) ? -1 : 0;
  p.filter.avoid_flags[static_cast<std::size_t>(1 + s[4] % 61)] = 1;
  p.filter.must_flags[static_cast<std::size_t>(1 + s[2] % 61)] = (s[3] >> 7) & 1;
  p.filter.avoid_computer_types[static_cast<std::size_t>(1 + s[1] % 9)] = (s[1] >> 6) & 1;
  for (int prefix = 0; prefix < 1000; prefix += 1 + s[0] % 7)
    p.geo.local_prefix[static_cast<std::size_t>(prefix)] = true;
}

void DetailPath(quelt::Program& p) {
  quelt::SplitSysop(p);
  quelt::DecodeFlagAnswers(p.entry);
  quelt::DecodeAllCodes(p);
  quelt::EntryPassesFilter(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingBytes) return 0;
  // One program for the whole run keeps the list's read buffer; the state an input can
  // reach is reset each time.
  static quelt::HeadlessPlatform platform;
  static quelt::Program p(platform);
  static const bool started = [] {
    p.settings.work_dir = WorkDir();
    quelt::SetStartingValues(p);
    quelt::FillCodeTables(p.tables);
    return true;
  }();
  (void)started;
  p.entry = quelt::ListEntry{};
  p.browser.numbers_read = p.browser.numbers_passed = 0;
  p.filter = quelt::FilterSettings{};
  p.geo.local_prefix.fill(false);
  ChooseSettings(p, data);
  if (!p.browser.list.Open(WriteList(data + kSettingBytes, size - kSettingBytes))) std::abort();
  std::string& line = p.entry.line;
  for (;;) {
    while (line.empty() && p.browser.list.ReadLine(line)) {
    }
    if (line.empty() || quelt::IsEndMarker(line)) break;
    if (quelt::TakeEntryLine(p)) {
      quelt::FilterStep(p);
      DetailPath(p);
    }
    line = p.entry.next_line_pending ? p.entry.next_line : "";
  }
  // The appended end marker must end the entries, whatever came before it.
  if (!quelt::IsEndMarker(line)) std::abort();
  return 0;
}
